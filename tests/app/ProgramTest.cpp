// The lumeko program run as a player's machine runs it: headless, with a script, a data directory of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// What one run leaves to check: its exit status, or -1 when the command did not exit normally, and
// all it wrote to standard error.
struct Outcome {
    int code;
    std::string err;
};

// Each test works in a directory of its own, which holds the scripts it writes, the program's data
// directory and the captured standard error.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the test's name
        // keeps tests within one process apart.
        dir = fs::temp_directory_path() / ("lumeko-program-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier process with the same id would bring its settings and log
        // along. Removing a path that does not exist is no error.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Returns the path as text, ready to go into a command line. The name may hold a subdirectory,
    // but that directory must exist already, because opening a stream creates none.
    std::string Write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the program can read it.
        std::ofstream(p) << text;
        return p.string();
    }
    // Arguments are our own fixed words and temp paths; nothing from outside reaches the shell.
    Outcome Lumeko(const std::string& args) {
        std::string errFile = (dir / "stderr.txt").string();
        // The paths made here are quoted, but `args` goes in as it is, so a caller quotes its own
        // words that contain spaces. The redirection empties stderr.txt on each run, which keeps
        // one case's messages out of the next.
        std::string cmd =
            std::string(LUMEKO_BINARY_DIR "/app/lumeko --headless --data-dir '") + (dir / "data").string() +
            "' --content '" LUMEKO_TEST_DIR "/platform/engine/fixtures/content' " + args + " 2> '" + errFile + "'";
        // This blocks until the command ends, so the error file is complete when it is read below.
        int status = std::system(cmd.c_str());
        std::ifstream in(errFile);
        std::stringstream ss;
        ss << in.rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
    }
    fs::path dir;
};

// The wheel turns 45 degrees per second and the script runs 120 frames, two seconds at 60 frames a
// second, so the dump should show it at 90 degrees.
TEST_F(ProgramTest, RunsASceneFor120FramesAndDumpsTheTree) {
    std::string dump = (dir / "tree.json").string();
    std::string script = Write("s.txt", "# two seconds\nframes 120\nexpect scene Spinner\ndump \"" + dump + "\"\n");
    Outcome r = Lumeko("--scene Spinner --script " + script);
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json tree = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(tree["scene"], "Spinner");
    // The program's own surviving objects (overlays, notices) sit beside the scene's: find ours by tag.
    nlohmann::json board;
    // Looks at the top level of the dump only. The board stays null if no object carries the tag,
    // and the assertion after the loop then prints the whole tree.
    for (const auto& o : tree["objects"])
        if (o["tag"] == "board") board = o;
    ASSERT_FALSE(board.is_null()) << tree.dump(1);
    // Stops the test here if the count differs, since the next line takes the first child without
    // asking.
    ASSERT_EQ(board["children"].size(), 1u) << "the spark destroyed itself after a second";
    const auto& wheel = board["children"][0];
    // Placement is local, as in a scene file: the wheel sits at its board's [1, 2].
    EXPECT_EQ(board["position"], nlohmann::json::array({1.0, 2.0, 0.0}));
    EXPECT_EQ(wheel["position"], nlohmann::json::array({0.0, 0.0, 0.0}));
    // The angle builds up over many small steps, so it is compared with a tolerance, while the
    // placements above must match exactly.
    EXPECT_NEAR(wheel["rotation"][2].get<double>(), 90.0, 1e-3);
    EXPECT_EQ(wheel["components"][0]["type"], "Rotator");
    EXPECT_EQ(wheel["components"][0]["degreesPerSecond"], 45.0);
    EXPECT_TRUE(fs::exists(dir / "data" / "settings.sqlite3"));
    EXPECT_TRUE(fs::exists(dir / "data" / "lumeko.log"));
}

// A failed expectation and an unusable configuration end with 1; a script that does not parse, an
// unknown scene and a bad option end with 2.
TEST_F(ProgramTest, ExitCodesAndMessages) {
    fs::create_directories(dir / "noPass");
    const std::string noPass = (dir / "noPass").string();
    Write("noPass/settings.json", "{\"securePrefsPass\": \"\"}");
    // The scripts are written while this table is being filled, so they all exist before the first
    // run. The number after a script's name in a message counts blank lines too: "fly" comes after
    // two of them and is reported at 3.
    struct Case {
        std::string args;
        int code;
        std::string message;
    } cases[] = {
        {"--scene Spinner --script " + Write("fail.txt", "frames 2\nexpect scene Home\n"), 1,
         "fail.txt:2: expected scene \"Home\", saw \"Spinner\""},
        {"--scene Spinner --script " + Write("bad.txt", "wait soon\n"), 2,
         "bad.txt:1: expected a number of seconds, got \"soon\""},
        {"--scene Spinner --script " + Write("unknown.txt", "\n\nfly 3\n"), 2,
         "unknown.txt:3: unknown command \"fly\""},
        {"--scene Spinner --script " + Write("quote.txt", "dump \"open\n"), 2,
         "quote.txt:1: a quoted word is not closed"},
        {"--scene \"Level 77\"", 2, "the build has no scene named \"Level 77\""},
        {"--size 12", 2, "--size takes WIDTHxHEIGHT"},
        {"--frobnicate", 2, "--frobnicate"},
        {"--scene Spinner --config '" + noPass + "'", 1, "\"securePrefsPass\" is missing or empty"},
    };
    for (const auto& c : cases) {
        Outcome r = Lumeko(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
        // The message is searched for as a part of the output, which leaves room for the directory
        // before a script's name and for other lines.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
    }
}

}  // namespace

// A window on a machine without a sound card: one line says the sounds are silent, and nothing of the system
// audio library's own error output reaches the player's terminal.
TEST(ProgramAudio, WithoutASoundCardOneLineSaysTheSoundsAreSilent) {
    fs::path dir = fs::temp_directory_path() / ("lumeko-audio-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "two-frames.txt") << "frames 2\n";
    // There is no --headless here, because the run has to try to open real sound. Unsetting
    // SDL_AUDIODRIVER keeps an inherited choice, such as a dummy driver, from hiding the missing
    // card, and the dummy video driver removes the need for a display.
    std::string cmd = "env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=dummy " LUMEKO_BINARY_DIR "/app/lumeko --data-dir '" +
                      (dir / "data").string() +
                      "' --content '" LUMEKO_TEST_DIR "/platform/engine/fixtures/content' --scene Spinner --script '" +
                      (dir / "two-frames.txt").string() + "' 2> '" + (dir / "stderr.txt").string() + "'";
    int status = std::system(cmd.c_str());
    std::ifstream in(dir / "stderr.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string err = ss.str();
    // The text is already in `err`, so the directory can go now. A failed assertion or the skip
    // below leaves the test early and would otherwise leave it behind.
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    if (err.find("cannot open the sound card") == std::string::npos) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    std::istringstream lines(err);
    int audioLines = 0;
    // Adds 1 for a line that mentions audio however often it does so, which makes this a count of
    // lines and not of words.
    for (std::string line; std::getline(lines, line);) audioLines += line.find("audio") != std::string::npos;
    EXPECT_EQ(audioLines, 1) << err;
    // The line break in the searched text shows that the message ends its line there.
    EXPECT_NE(err.find("; sounds are silent\n"), std::string::npos) << err;
}
