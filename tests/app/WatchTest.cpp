// --watch as a level designer uses it: the real program runs headless on a copy of the content while the
// test edits a scene file under it, the way an editor saves. The script waits for each reload and checks what
// the game shows; the log tells what the watch did.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty text, so this can be used in failure messages even
// before the game has written anything.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Saves as the docs advise editors to: the whole new text to a file beside it, renamed over the old one, so
// that the watch never sees it half-written.
void Save(const fs::path& file, const std::string& text) {
    const fs::path part = file.string() + ".part";
    std::ofstream(part, std::ios::binary | std::ios::trunc) << text;
    fs::rename(part, file);
}

// Changes the first occurrence only and returns a new text, leaving the caller's original as it
// was. A missing `from` is reported as a failure, since saving the text unchanged would make the
// test wait for a reload that tests nothing. It uses EXPECT because gtest's ASSERT macros need a
// function that returns void.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Polls for a file the script dumps, up to 600 times 50 ms, about 30 seconds. The file is a signal
// that the script has got that far; its contents are not read. False means the game ended first or
// the time ran out.
bool WaitForFile(const fs::path& file, pid_t game) {
    for (int i = 0; i < 600; ++i) {
        // Looked at before the process, so a game that writes the file and then ends at once still
        // counts as having reached it.
        if (fs::exists(file)) return true;
        int status = 0;
        // WNOHANG makes this a question and not a wait: it returns 0 while the game runs. Once it
        // returns the process id, the child has been collected and cannot be waited for again.
        if (waitpid(game, &status, WNOHANG) == game) return false;  // the game ended early: the script failed
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Gives each test a private copy of the content to edit, beside the data directory, the script and
// the captured standard error.
class WatchTest : public ::testing::Test {
protected:
    // Starts the game on the copy, headless, watching, with `script`; returns its process.
    pid_t Start(const std::string& script) {
        const std::string d = dir.string();
        // Written and closed before the fork, so the game finds the whole script.
        std::ofstream(dir / "script.txt") << script;
        // Arguments are our own fixed words and temp paths; nothing from outside reaches the shell.
        std::string cmd = "SDL_AUDIODRIVER=dummy exec " LUMEKO_BINARY_DIR
                          "/app/lumeko --headless --watch --data-dir '" +
                          d + "/data' --content '" + content.string() + "' --scene Bench --script '" + d +
                          "/script.txt' 2> '" + d + "/stderr.txt'";
        // The game has to run beside the test, which edits files meanwhile, so it is forked and
        // not run through a blocking call. The `exec` in the command replaces the shell with the
        // game, so this process id is the game's own and its exit status arrives directly.
        pid_t game = fork();
        if (game == 0) {
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            // Reached only if the shell could not be started. _exit leaves the child without
            // running the test process's exit handlers or flushing its copied buffers, and 127 is
            // what shells report for a command that cannot be run.
            _exit(127);
        }
        return game;
    }
    // Waits without a time limit for the game to end. A game ended by a signal, or one already
    // collected by WaitForFile, gives -1.
    int ExitCode(pid_t game) {
        int status = 0;
        if (waitpid(game, &status, 0) != game || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }

    void SetUp() override {
        dir = fs::temp_directory_path() / ("lumeko-watch-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        content = dir / "content";
        // The tests overwrite scene files, so they work on a copy and leave the fixture in the
        // source tree unchanged.
        fs::copy(LUMEKO_TEST_DIR "/app/fixtures/bench-content", content, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir, content;
};

// Script and test move in step. The script checks a state, dumps a file to say so and waits for a
// reload; the test waits for that file before it saves the next edit, so no edit can overtake the
// checks made before it.
TEST_F(WatchTest, AnEditReloadsTheSceneAndABrokenEditKeepsTheLastGoodSceneWithTheErrorShown) {
    const std::string d = dir.string();
    // The suggestion in the expected message is escaped twice: C++ turns the three backslashes and
    // the quote into a backslash and a quote, which the script then reads as a quote inside a
    // quoted word.
    const std::string script =
        "frames 30\n"
        "expect text Canvas/Label \"Roll the ball into the box\"\n"
        "dump \"" +
        d +
        "/ready.json\"\n"
        "reloaded 20\n"
        "expect text Canvas/Label \"Into the box, quickly\"\n"
        "expect position World/Ball -8 12 0.001\n"
        "expect missing \"Content Error\"\n"
        "dump \"" +
        d +
        "/edited.json\"\n"
        "reloaded 20\n"
        "expect text Canvas/Label \"Into the box, quickly\"\n"
        "expect active \"Content Error\" true\n"
        "expect text \"Content Error/Panel/Message\" "
        "\"content/scenes/Bench.json: World/Ball: CircleCollider2D.raduis: unknown "
        "field (did you mean \\\"radius\\\"?)\"\n"
        "screenshot \"" +
        d +
        "/error.png\"\n"
        "dump \"" +
        d +
        "/broken.json\"\n"
        "reloaded 20\n"
        "expect active \"Content Error\" false\n"
        "expect text Canvas/Label \"Fixed\"\n";
    const fs::path scene = content / "scenes" / "Bench.json";
    // The edits below all start from this text, so none of them depends on what an earlier one
    // left in the file.
    const std::string original = Read(scene);
    pid_t game = Start(script);
    ASSERT_GE(game, 0);

    ASSERT_TRUE(WaitForFile(dir / "ready.json", game)) << Read(dir / "stderr.txt");
    Save(scene, Replaced(original, "Roll the ball into the box", "Into the box, quickly"));
    ASSERT_TRUE(WaitForFile(dir / "edited.json", game)) << Read(dir / "stderr.txt");
    // Keeps the label of the previous save, so the misspelt field is the only difference between
    // the good scene and the broken one.
    Save(scene, Replaced(Replaced(original, "Roll the ball into the box", "Into the box, quickly"), "\"radius\": 1",
                         "\"raduis\": 1"));
    ASSERT_TRUE(WaitForFile(dir / "broken.json", game)) << Read(dir / "stderr.txt");
    // Starting from the original brings the correct field back, and the new label shows that this
    // text was loaded and not the kept scene.
    Save(scene, Replaced(original, "Roll the ball into the box", "Fixed"));

    // The checks inside the script are judged here: one that fails makes the game exit with a code
    // other than 0.
    EXPECT_EQ(ExitCode(game), 0) << Read(dir / "stderr.txt");

    // Read after the game has ended, when the log is complete.
    std::string log = Read(dir / "data" / "lumeko.log");
    EXPECT_NE(log.find("watch: content/scenes/Bench.json changed; reloaded the scene \"Bench\""), std::string::npos)
        << log;
    EXPECT_NE(log.find("watch: content/scenes/Bench.json changed; the scene \"Bench\" stays as it was: "
                       "content/scenes/Bench.json: World/Ball: CircleCollider2D.raduis"),
              std::string::npos)
        << log;
    EXPECT_TRUE(fs::exists(dir / "error.png"));
}

TEST_F(WatchTest, AGameStartedOnABrokenSceneShowsTheErrorAndLoadsTheSceneOnceItIsFixed) {
    const fs::path scene = content / "scenes" / "Bench.json";
    const std::string original = Read(scene);
    // Saved before the start, so there is no last good scene to fall back on: the script expects
    // the error to be shown and the ball to be missing.
    Save(scene, Replaced(original, "\"radius\": 1", "\"raduis\": 1"));
    pid_t game = Start(
        "expect active \"Content Error\" true\n"
        "expect missing World/Ball\n"
        "dump \"" +
        dir.string() +
        "/ready.json\"\n"
        "reloaded 20\n"
        "expect active \"Content Error\" false\n"
        "expect scene Bench\n"
        "expect position World/Ball -8 12 0.001\n");
    ASSERT_GE(game, 0);
    ASSERT_TRUE(WaitForFile(dir / "ready.json", game)) << Read(dir / "stderr.txt");
    // The game has already checked the error state by now, so this save is the reload that the
    // script waits for.
    Save(scene, original);
    EXPECT_EQ(ExitCode(game), 0) << Read(dir / "stderr.txt");
    EXPECT_NE(Read(dir / "stderr.txt").find("(watching the content for a fix)"), std::string::npos);
}

}  // namespace
