// The item templates as a player sees them act, in the designers' gallery scene with gravity on: the spring
// throws a ball high and re-arms for every landing, the bomb clears its pile once, the accelerator sends a
// ball across the screen, the cannon breaks the glass whose crate then freezes on the ice. And the gallery
// run by the program, twice, gives the same scene.
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/GameTypes.h"
#include "objects/BlastEffect.h"
#include "objects/Spring.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsTypes.h"
#include "tests/objects/ObjectsFixture.h"

namespace lumeko::test {
namespace {

class GalleryTest : public ObjectsTest {
protected:
    void SetUp() override { Load("Gallery"); }
    void Load(const char* scene) {
        RegisterAllTypes();  // what the program knows: the items carry their prices, the gallery its labels
        engine.reset();
        engine = std::make_unique<Engine>(Engine::Options{LUMEKO_CONTENT_DIR, 1, LUMEKO_DEVCONTENT_DIR});
        ASSERT_FALSE(engine->contentError());
        auto error = engine->LoadSceneNow(scene);
        ASSERT_FALSE(error) << error->file << ": " << error->objectPath << ": " << error->field << ": "
                            << error->message;
    }
    GameObject& At(const char* path) {
        GameObject* g = engine->FindPath(path);
        EXPECT_NE(g, nullptr) << path;
        return *g;
    }
    static Vec2 Velocity(GameObject& g) { return g.GetComponent<Rigidbody2D>()->velocity(); }
};

TEST_F(GalleryTest, EveryItemActsAsAPlayerWouldExpect) {
    GameObject& springBall = At("Spring Station/BallC");
    auto& spring = *At("Spring Station/Spring").GetComponent<Spring>();
    GameObject& acceleratedBall = At("Accelerator Station/BallA");
    Ref<GameObject> bomb = &At("Bomb Station/Bomb");
    Ref<GameObject> glass = &At("Cannon Station/BreakableGlass/Glass");
    GameObject& hookedCrate = At("Cannon Station/BreakableGlass/Crate");
    std::map<std::string, Vec2> pile;
    for (const char* name : {"PileCrate1", "PileCrate2", "PileCrate3", "PileBall1", "PileBall2", "PileBall3"})
        pile[name] = At((std::string("Bomb Station/") + name).c_str()).transform().position().xy();

    int bounces = 0, blasts = 0;
    std::vector<int> disarmedAt, armedAt;
    bool armed = spring.JumpActive();
    float apex = -100, crossedAt = -1;
    const float start = Time::time();
    for (int step = 0; step < 250; ++step) {
        const float vyBefore = Velocity(springBall).y;
        Steps(*engine, 1);
        if (vyBefore <= 0 && Velocity(springBall).y > 30) ++bounces;
        if (spring.JumpActive() != armed) (armed ? disarmedAt : armedAt).push_back(step);
        armed = spring.JumpActive();
        apex = std::max(apex, springBall.transform().position().y);
        if (crossedAt < 0 && acceleratedBall.transform().position().x > 8) crossedAt = Time::time() - start;
        int shown = 0;
        for (const auto& root : engine->roots())
            if (root->name() == "Blast") ++shown;
        blasts = std::max(blasts, shown);
    }

    // The spring: thrown from the floor (-17.7) about 16 units up, once per arming, and armed again by the
    // end of its bounce clip for the next landing.
    EXPECT_GE(bounces, 2);
    EXPECT_EQ(disarmedAt.size(), static_cast<size_t>(bounces)) << "nothing else touched the spring";
    ASSERT_GE(armedAt.size() + 1, disarmedAt.size());
    for (size_t i = 0; i < armedAt.size(); ++i)
        EXPECT_NEAR(armedAt[i] - disarmedAt[i], 23, 1) << "re-armed at the end of the 0.45 s clip, bounce " << i;
    EXPECT_GT(apex, -4.f);
    // The accelerator: from the left shelf past x = 8 (17 units) within about half a second of the push.
    EXPECT_GT(crossedAt, 0);
    EXPECT_LT(crossedAt, 1.2f);
    // The bomb: one explosion, gone, every body of its pile thrown from where it lay.
    EXPECT_EQ(blasts, 1);
    EXPECT_FALSE(bomb);
    for (const auto& [name, before] : pile) {
        const Vec2 now = At((std::string("Bomb Station/") + name).c_str()).transform().position().xy();
        EXPECT_GT(Vec2::Distance(now, before), 1.f) << name;
    }
    // The cannon: its ball broke the glass, whose hooked crate fell onto the ice and froze there.
    EXPECT_FALSE(glass);
    EXPECT_EQ(hookedCrate.GetComponent<Rigidbody2D>()->bodyType(), BodyType2D::Static);
    EXPECT_NEAR(hookedCrate.transform().position().y, -5.75f + 0.7f, 0.1f);
}

// The fixed pieces' gallery: the crate rides the upper belt right, drops onto the lower one and rides it
// back left; the ball dropped into the floor mouth flies out of the wall mouth across the room as fast as
// it fell.
class PieceGalleryTest : public GalleryTest {
protected:
    void SetUp() override { Load("PieceGallery"); }
};

TEST_F(PieceGalleryTest, TheBeltsCarryTheCrateBothWaysAndTheMouthsPassTheBall) {
    GameObject& crate = At("Conveyor Station/Crate");
    GameObject& ball = At("Portal Station/Ball");
    const float wallMouthX = At("Portal Station/Wall Mouth").transform().position().x;
    float crateRight = -100, crateBack = 0, fallSpeed = 0, exitSpeed = 0;
    for (int step = 0; step < 200; ++step) {
        const Vec2 before = Velocity(ball);
        Steps(*engine, 1);
        const Vec2 crateAt = crate.transform().position().xy();
        crateRight = std::max(crateRight, crateAt.x);
        if (crateAt.y > 2.5f && crateAt.y < 4) crateBack = std::min(crateBack, Velocity(crate).x);
        if (exitSpeed == 0 && ball.transform().position().x > wallMouthX - 3) {
            fallSpeed = -before.y;
            exitSpeed = -Velocity(ball).x;
        }
    }
    EXPECT_GT(crateRight, 3.f) << "carried off the right end of the upper belt";
    EXPECT_LT(crateBack, -5.f) << "and back left along the lower one";
    EXPECT_GT(fallSpeed, 20.f);
    EXPECT_NEAR(exitSpeed, fallSpeed, 1.5f) << "out of the wall mouth as fast as it went into the floor mouth";
}

namespace fs = std::filesystem;

// The program, headless, as a designer runs it; the dump is the whole scene tree after 5 s.
std::string RunGallery(const fs::path& dir, const std::string& name) {
    const fs::path script = dir / (name + ".txt");
    const fs::path dump = dir / (name + ".json");
    std::ofstream(script) << "frames 300\ndump \"" << dump.string() << "\"\n";
    // Our own fixed words and temp paths; nothing from outside reaches the shell.
    const std::string cmd = std::string(LUMEKO_BINARY_DIR "/app/lumeko --headless --dev-content --scene Gallery") +
                            " --data-dir '" + (dir / (name + "-data")).string() + "' --script '" + script.string() +
                            "' 2> '" + (dir / (name + ".err")).string() + "'";
    const int status = std::system(cmd.c_str());
    std::ifstream err(dir / (name + ".err"));
    std::stringstream said;
    said << err.rdbuf();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd << "\n" << said.str();
    std::ifstream in(dump);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(GalleryProgramTest, FiveSecondsHeadlessGiveTheSameSceneTwice) {
    const fs::path dir = fs::temp_directory_path() / ("lumeko-gallery-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string first = RunGallery(dir, "first");
    const std::string second = RunGallery(dir, "second");
    fs::remove_all(dir);
    ASSERT_GT(first.size(), 1000u);
    EXPECT_NE(first.find("\"Gallery\""), std::string::npos);
    EXPECT_TRUE(first == second) << "the two runs differ";
}

}  // namespace
}  // namespace lumeko::test
