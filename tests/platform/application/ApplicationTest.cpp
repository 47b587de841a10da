/*
 * Exercises the application's links to the desktop: opening addresses, sharing text, quitting and
 * minimising, and starting detached programs. In the ApplicationTest cases the shell hooks are
 * replaced by recorders and a hand-moved clock, so no browser or clipboard is touched and no real
 * time passes. Calling Configure again with true switches a test to headless, where the same calls
 * must leave the hooks alone. The SpawnTest cases are the opposite: they start real processes and
 * poll for the outcome, because a detached program ends in its own time.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/application/Application.h"
#include "platform/application/ApplicationTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace lumeko::test {
namespace {

using Args = std::vector<std::string>;

// The hooks capture this fixture and Application is used through static calls, so the hooks have
// to be in place before a test body runs and be replaced before the fixture dies.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each attempt is recorded before the result is given, so failed starts count in spawned
        // too. An empty optional means the program started; a string is the reason it did not.
        hooks.spawn = [this](const Args& argv) -> std::optional<std::string> {
            spawned.push_back(argv);
            return spawnError;
        };
        hooks.setClipboard = [this](const std::string& text) {
            clipboard = text;
            return true;
        };
        hooks.minimise = [this] { return ++minimised, true; };
        // Time stands still unless a test adds to clock, which makes the wait between openers
        // exact.
        hooks.now = [this] { return clock; };
        Application::Configure(false, hooks);
    }
    // Drops the hooks that point into this fixture, so a later call cannot reach a destroyed
    // object.
    void TearDown() override { Application::Configure(true, {}); }

    ShellHooks hooks;
    std::vector<Args> spawned;
    std::optional<std::string> spawnError;
    std::string clipboard;
    int minimised = 0;
    std::chrono::steady_clock::time_point clock{};
};

TEST_F(ApplicationTest, VersionComesFromTheBuild) { EXPECT_EQ(Application::version(), LUMEKO_EXPECTED_VERSION); }

TEST_F(ApplicationTest, OpenUrlPassesTheAddressAsOneArgumentOfTheOpener) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://store.example/details?id=com.lumeko.game", true},
        {"HTTP://example.org", true},
        {"https://example.org/a;b$(touch${IFS}x)&c=`id`|cat", true},  // harmless: no shell ever sees it
        {"https://[::1]:8080/path", true},
        {"ftp://example.org/file", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.example", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nline", false},
        {"https://exämple.org", false},
        {"example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        spawned.clear();
        clock += std::chrono::seconds(3);  // each its own press, after the last opener started
        // OpenURL also returns true for a press it swallows during the wait, so the result alone
        // does not prove an opening; the recorded arguments below do.
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << c.url;
        if (c.opens)
            EXPECT_EQ(spawned, (std::vector<Args>{{"xdg-open", c.url}})) << c.url;
        else
            EXPECT_TRUE(spawned.empty()) << c.url;
    }
    // The address is well formed and 2,120 characters long, so its length is the one thing to
    // refuse it for.
    EXPECT_FALSE(Application::OpenURL("https://example.org/" + std::string(2100, 'a'))) << "too long";
    spawnError = "cannot start xdg-open: No such file or directory";
    clock += std::chrono::seconds(3);
    EXPECT_FALSE(Application::OpenURL("https://example.org")) << "the opener could not start";
}

TEST_F(ApplicationTest, PressesWhileTheLastOpenerIsStartingOpenNothingMore) {
    // The presses are 15 ms apart, so the last comes 1.485 s after the first and all fall within
    // the two-second wait. Swallowed presses still report success.
    for (int press = 0; press < 100; ++press) {
        EXPECT_TRUE(Application::OpenURL("https://store.example/dev")) << press;
        clock += std::chrono::milliseconds(15);
    }
    EXPECT_EQ(spawned.size(), 1u) << "one browser for a burst of presses";
    Application::OpenURL("https://store.example/other");
    EXPECT_EQ(spawned.size(), 1u) << "another address waits as well";
    // The clock now stands at 2.5 s. The previous press was only 1 s ago, so the opening that
    // follows shows that the wait runs from the last opener and that swallowed presses do not
    // extend it.
    clock += std::chrono::seconds(1);
    Application::OpenURL("https://store.example/dev");
    EXPECT_EQ(spawned.size(), 2u) << "two seconds after the last opener, a press opens again";
    // An opener that could not start is not waited for.
    clock += std::chrono::seconds(3);
    spawnError = "cannot start xdg-open: No such file or directory";
    EXPECT_FALSE(Application::OpenURL("https://store.example/dev"));
    spawnError.reset();
    EXPECT_TRUE(Application::OpenURL("https://store.example/dev"));
    // Four attempts: the first press, the one at 2.5 s, the failed start and the retry, which
    // needed no clock step.
    EXPECT_EQ(spawned.size(), 4u);
}

TEST_F(ApplicationTest, HeadlessRecordsAddressesInsteadOfOpeningThem) {
    // The hooks are still passed in, so an empty spawned list shows that headless mode does not
    // call them. Refused addresses are not recorded either.
    Application::Configure(true, hooks);
    EXPECT_TRUE(Application::OpenURL("https://example.org/dev?id=7"));
    EXPECT_FALSE(Application::OpenURL("mailto:someone@example.org"));
    EXPECT_TRUE(spawned.empty());
    EXPECT_EQ(Application::openedUrls(), (Args{"https://example.org/dev?id=7"}));
}

// Turns each notice into one line of title and text, so a test can compare both and count the
// notices.
struct ShareWatcher : Object {
    void On(Object*, ShareRequest r) { seen.push_back(r.title + "|" + r.text); }
    std::vector<std::string> seen;
};

TEST_F(ApplicationTest, ShareCopiesTheTextAndRaisesTheNotice) {
    ShareWatcher watcher;
    Application::shareRequested().Add(&watcher, &ShareWatcher::On);
    const std::string text = "Install Lumeko and challenge your mind.\nhttps://store.example/details?id=x";
    Application::Share("Challenge your mind", text);
    EXPECT_EQ(clipboard, text);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"Challenge your mind|" + text}));
    ASSERT_TRUE(Application::lastShare());
    EXPECT_EQ(Application::lastShare()->text, text);

    // Headless there is no clipboard to touch, but the notice still comes.
    clipboard.clear();
    // setClipboard is still among the hooks, so a clipboard that stays empty shows it was not
    // called.
    Application::Configure(true, hooks);
    Application::Share("t", "x");
    EXPECT_EQ(clipboard, "");
    EXPECT_EQ(watcher.seen.size(), 2u);
    // The watcher is a local object, so it has to leave the shared notice before it goes out of
    // scope.
    Application::shareRequested().Remove(&watcher, &ShareWatcher::On);
}

TEST_F(ApplicationTest, QuitAndBackgroundThroughTheEngineAndTheWindow) {
    RegisterApplicationTypes();
    Engine engine;
    auto& commands = GameObject::Create("Exit").AddComponent<ApplicationCommands>();
    // Quit is looked up by name and called through the type registry, which needs the registration
    // at the top of this test.
    const MethodInfo* quit = commands.type().FindMethod("Quit");
    ASSERT_TRUE(quit);
    quit->call(commands, MethodArg{});
    EXPECT_TRUE(engine.quitRequested());
    Application::MoveTaskToBack();
    EXPECT_EQ(minimised, 1);
    Application::Configure(true, hooks);
    Application::MoveTaskToBack();
    EXPECT_EQ(minimised, 1) << "headless: nothing to minimise";
}

TEST(SpawnTest, ArgumentsReachTheProgramUntouchedByAnyShell) {
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("lumeko-spawn-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // A shell would split this name at the semicolon and run the command inside the brackets.
    // Passed as one argument, it is just an odd file name.
    const auto odd = dir / "a;touch b $(touch c)";
    ASSERT_FALSE(SpawnDetached({"touch", odd.string()}));
    // SpawnDetached does not wait for the program to finish, so the file may appear late; the loop
    // allows about 2 s.
    for (int i = 0; i < 200 && !std::filesystem::exists(odd); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(odd));
    EXPECT_FALSE(std::filesystem::exists(dir / "b"));
    EXPECT_FALSE(std::filesystem::exists("c"));
    // A program that cannot be found is reported to the caller by the call itself, as is an empty
    // argument list.
    EXPECT_TRUE(SpawnDetached({"lumeko-no-such-program"}));
    EXPECT_TRUE(SpawnDetached({}));
    std::filesystem::remove_all(dir);
}

TEST(SpawnTest, AChildIsReapedAsItEndsWithoutAnotherSpawn) {
    ASSERT_FALSE(SpawnDetached({"true"}));
    // WNOWAIT looks without reaping, so the test never takes the child from the game.
    bool zombie = true;
    // Looks for about 5 s. A zero result with a process id is a child that has ended but is not
    // reaped, and one without an id is a child still running; both keep the loop going. Once the
    // process has no children left, waitid fails with ECHILD, and zombie is already false from the
    // line that computes it.
    for (int i = 0; i < 500 && zombie; ++i) {
        siginfo_t info{};
        const int rc = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT);
        zombie = rc == 0 && info.si_pid != 0;
        if (rc == 0 && info.si_pid == 0) zombie = true;  // still running: look again
        if (rc == -1 && errno == ECHILD) break;          // gone: reaped
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(zombie) << "a finished child is left unreaped";
}

}  // namespace
}  // namespace lumeko::test
