// The automation language on a small level-like bench (a ramp, a ball under the scene's own gravity, a target
// box), driving the real program headless: the first-frame screenshot and the physics expectations.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int code;
    std::string err;
};

class AutomationTest : public ::testing::Test {
protected:
    // Arguments are our own fixed words and temp paths; nothing from outside reaches the shell.
    Outcome Run(const std::string& script, const std::string& options = "") {
        std::string scriptFile = (dir / "script.txt").string();
        std::ofstream(scriptFile) << script;
        std::string errFile = (dir / "stderr.txt").string();
        std::string cmd =
            std::string("SDL_AUDIODRIVER=dummy " LUMEKO_BINARY_DIR "/app/lumeko --headless --data-dir '") +
            (dir / "data").string() +
            "' --content '" LUMEKO_TEST_DIR "/app/fixtures/bench-content' --scene Bench --script '" + scriptFile +
            "' " + options + " 2> '" + errFile + "'";
        int status = std::system(cmd.c_str());
        std::ifstream in(errFile);
        std::stringstream ss;
        ss << in.rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
    }
    lumeko::testing::TempDir tmp;
    fs::path dir = tmp.path();
};

// The picture as RGB24, or nullptr.
SDL_Surface* LoadRgb(const std::string& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return nullptr;
    SDL_Surface* pic = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(raw);
    return pic;
}

SDL_Color PixelAt(const SDL_Surface* pic, int x, int y) {
    const Uint8* p = static_cast<const Uint8*>(pic->pixels) + y * pic->pitch + x * 3;
    return {p[0], p[1], p[2], 255};
}

TEST_F(AutomationTest, ThePhysicsOverlayDrawsTheSafeAreaAndTheCollidersIntoScreenshots) {
    std::string plain = (dir / "plain.png").string(), debug = (dir / "debug.png").string();
    // After the first physics step: the overlay shows the world as the solver has it, colliders included.
    ASSERT_EQ(Run("frames 2\nscreenshot \"" + plain + "\"\n").code, 0);
    Outcome r = Run("frames 2\nscreenshot \"" + debug + "\"\n", "--debug-physics");
    ASSERT_EQ(r.code, 0) << r.err;
    SDL_Surface* without = LoadRgb(plain);
    SDL_Surface* with = LoadRgb(debug);
    ASSERT_TRUE(without && with);
    // 540 x 960 with an orthographic size of 20: 24 pixels a unit, the world's origin at (270, 480).
    struct Probe {
        const char* what;
        int x, y;
        bool (*looks)(SDL_Color);
    } probes[] = {
        // A 20:9 phone shows 18 of the 22.5 units across: the frame at x = -9 and 9.
        {"the narrow phone's frame on the left", 54, 300,
         [](SDL_Color c) { return c.r > 200 && c.g < 140 && c.b > 180; }},
        {"the narrow phone's frame on the right", 486, 300,
         [](SDL_Color c) { return c.r > 200 && c.g < 140 && c.b > 180; }},
        // The target is a trigger from (4.5, -16) to (9.5, -13): its top edge in yellow.
        {"the trigger's outline", 420, 792, [](SDL_Color c) { return c.r > 200 && c.g > 170 && c.b < 140; }},
        // The ball starts at (-8, 12) with a radius of 1: its outline's top in green.
        {"the ball's outline", 78, 169, [](SDL_Color c) { return c.g > 200 && c.r < 180 && c.b < 180; }},
    };
    // Lines are a pixel or two wide: look within two pixels of where each should be.
    auto near = [](const SDL_Surface* pic, int x, int y, bool (*looks)(SDL_Color)) {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (looks(PixelAt(pic, x + dx, y + dy))) return true;
        return false;
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_FALSE(near(without, p.x, p.y, p.looks));
        EXPECT_TRUE(near(with, p.x, p.y, p.looks));
    }
    // What a 20:9 phone loses at the sides is shaded: darker than the same place without the overlay.
    SDL_Color lostWithout = PixelAt(without, 20, 300), lostWith = PixelAt(with, 20, 300);
    EXPECT_LT(lostWith.b, lostWithout.b);
    SDL_FreeSurface(without);
    SDL_FreeSurface(with);
}

TEST_F(AutomationTest, AScreenshotAsTheFirstCommandShowsTheFirstDrawnFrame) {
    std::string png = (dir / "first.png").string();
    Outcome r = Run("screenshot \"" + png + "\"\n");
    ASSERT_EQ(r.code, 0) << r.err;
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_TRUE(raw) << IMG_GetError();
    SDL_Surface* pic = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(pic);
    // The camera's background (#2B3A67) fills most of the bench; a picture taken before the first frame
    // is all black.
    long background = 0;
    for (int y = 0; y < pic->h; ++y)
        for (int x = 0; x < pic->w; ++x) {
            const Uint8* p = static_cast<const Uint8*>(pic->pixels) + y * pic->pitch + x * 3;
            background += p[0] == 0x2B && p[1] == 0x3A && p[2] == 0x67;
        }
    EXPECT_GT(background, static_cast<long>(pic->w) * pic->h / 2);
    SDL_FreeSurface(pic);
}

TEST_F(AutomationTest, PhysicsExpectationsPassAndFailWithWhatWasSeen) {
    struct Case {
        const char* script;
        int code;
        const char* message;  // a part of the failure; nullptr when it passes
    } cases[] = {
        {"expect position World/Ball -8 12 0\nwait 3\nexpect position World/Ball 9 -15 0.1\n"
         "expect inside World/Ball World/Target\n",
         0, nullptr},
        {"wait 3\nexpect position World/Ball 0 -15\n", 1,
         "script.txt:2: expected \"World/Ball\" at (0, -15) within 0.050, saw (8.995, -14.995)"},
        {"expect inside World/Ball World/Target\n", 1,
         "expected \"World/Ball\" inside \"World/Target\", saw it at (-8.000, 12.000), outside"},
        {"expect inside World/Ball World/Nowhere\n", 1, "but there is no such area"},
        {"expect inside World/Ball Canvas\n", 1, "\"Canvas\" has no collider to be inside of"},
        {"expect position World/Gone 0 0\n", 1, "but there is no such object"},
        {"expect position World/Ball x 0\n", 2, "expected a number of world units, got \"x\""},
        {"expect position World/Ball 0 0 -1\n", 2, "a tolerance cannot be negative"},
        {"expect position World/Ball 0\n", 2, "takes 3 to 4 argument(s)"},
        {"expect inside World/Ball\n", 2, "takes 2 argument(s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = Run(c.script);
        EXPECT_EQ(r.code, c.code) << r.err;
        if (c.message) {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        }
    }
}

// Headless the overlay never changes, so the wait for F3 (tests/e2e/f3_toggles_the_physics.sh presses it in a
// window) ends at once or runs out its real time.
TEST_F(AutomationTest, WaitingForThePhysicsOverlayEndsWhenItIsAsAskedAndRunsOutOtherwise) {
    struct Case {
        const char* script;
        const char* options;
        int code;
        const char* message;  // a part of the failure; nullptr when it passes
    } cases[] = {
        {"physicsOverlay on\n", "--debug-physics", 0, nullptr},
        {"physicsOverlay off\n", "", 0, nullptr},
        {"frames 2\nphysicsOverlay on 0.2\n", "", 1,
         "script.txt:2: expected the physics overlay on within 0.2 s, saw it off (F3 in a window toggles it)"},
        {"physicsOverlay off 0.2\n", "--debug-physics", 1, "expected the physics overlay off within 0.2 s, saw it on"},
        {"physicsOverlay shown\n", "", 2, "expected on or off, got \"shown\""},
        {"physicsOverlay on 0\n", "", 2, "expected a number of seconds above 0, got \"0\""},
        {"physicsOverlay\n", "", 2, "takes 1 to 2 argument(s)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Outcome r = Run(c.script, c.options);
        EXPECT_EQ(r.code, c.code) << r.err;
        if (c.message) {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        }
    }
}

}  // namespace
