// The same scene gives the same bits: twice in this process, once in another, and as the golden value
// recorded when the scene was written. A changed golden value means the simulation changed: a different
// build of the solver, compiler flags that fuse multiply-adds, or a change in how bodies are made.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/platform/physics/PhysicsTestSupport.h"

extern char** environ;

namespace lumeko::test {
namespace {

constexpr int kBodies = 60;
constexpr int kSteps = 1500;
constexpr std::uint64_t kGolden = 0xe9eaa2c610b926dcull;

std::string Hex(std::uint64_t h) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

/// Runs the hash tool in a process of its own and returns what it printed.
std::string HashInAnotherProcess() {
    int out[2];
    if (pipe(out) != 0) return "pipe failed";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string tool = LUMEKO_PILE_HASH_TOOL, bodies = std::to_string(kBodies), steps = std::to_string(kSteps);
    char* argv[] = {tool.data(), bodies.data(), steps.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buf[64];
    for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the tool failed";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

TEST(DeterminismTest, APileOfBodiesGivesTheGoldenStateEveryRun) {
    std::uint64_t first = PileHash(kBodies, kSteps);
    std::uint64_t second = PileHash(kBodies, kSteps);
    EXPECT_EQ(Hex(first), Hex(second)) << "two runs in one process";
    EXPECT_EQ(HashInAnotherProcess(), Hex(first)) << "a run in another process";
    EXPECT_EQ(Hex(first), Hex(kGolden)) << "the recorded state";
}

TEST(DeterminismTest, ThePileReallyMoves) {
    // A golden hash of a scene that fell asleep at once would prove little.
    SetUpPhysicsTypes();
    Engine engine;
    PileScene scene(kBodies);
    for (int i = 0; i < 30; ++i) scene.Step(engine);
    std::uint64_t early = Physics2D::Of(engine).StateHash();
    int awake = 0, stuck = 0;
    for (int i = 30; i < kSteps; ++i) {
        scene.Step(engine);
        if (i == 420) {
            for (const auto& root : engine.roots())
                if (auto* rb = root->GetComponent<Rigidbody2D>(); rb && rb->IsAwake()) ++awake;
        }
    }
    for (const auto& root : engine.roots())
        if (auto* rb = root->GetComponent<Rigidbody2D>(); rb && rb->bodyType() == BodyType2D::Static) ++stuck;
    EXPECT_NE(Physics2D::Of(engine).StateHash(), early);
    EXPECT_GT(awake, kBodies / 2) << "the bomb throws most of the pile about";
    EXPECT_GT(stuck, 0) << "some bodies reached the sticky border";
    EXPECT_GT(ContactLog::Journal().size(), 10u) << "the kicker and the border took part";
    int inPit = 0;
    for (const auto& root : engine.roots())
        if (root->GetComponent<Rigidbody2D>() && std::fabs(root->transform().position().x) < 12.5f &&
            root->transform().position().y > -1)
            ++inPit;
    EXPECT_GT(inPit, kBodies * 3 / 4) << "the pit holds its bodies: nothing tunnels out";
}

}  // namespace
}  // namespace lumeko::test
