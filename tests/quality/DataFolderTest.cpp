// Where the real game keeps saved progress when no --data-dir is given: never in the working directory,
// a relative XDG_DATA_HOME ignored, and a working directory that was deleted is no reason to abort. And the
// files the game appends to in that folder do not grow without end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/quality/Process.h"
#include "tests/support/TempDir.h"

namespace lumeko {
namespace {

namespace fs = std::filesystem;

// Runs the game with HOME and XDG_DATA_HOME as given ("" leaves the variable out) from `cwd`, which is
// deleted first when `deleteCwd`.
quality::ProcessResult RunGame(const std::string& home, const std::string& xdg, const fs::path& cwd, bool deleteCwd,
                               std::vector<std::string> prefix = {}) {
    std::vector<std::string> argv = std::move(prefix);
    argv.insert(argv.end(), {"/usr/bin/env", "-u", "HOME", "-u", "XDG_DATA_HOME"});
    if (!home.empty()) argv.push_back("HOME=" + home);
    if (!xdg.empty()) argv.push_back("XDG_DATA_HOME=" + xdg);
    argv.insert(argv.end(), {LUMEKO_GAME, "--headless", "--frames", "3"});
    const fs::path back = fs::current_path();
    fs::create_directories(cwd);
    EXPECT_EQ(chdir(cwd.c_str()), 0);
    if (deleteCwd) fs::remove(cwd);
    quality::ProcessResult r = quality::RunProcess(argv, {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(chdir(back.c_str()), 0);
    return r;
}

TEST(DataFolder, ComesFromTheEnvironmentNeverFromTheWorkingDirectory) {
    const struct {
        const char* name;
        std::string home, xdg;  // "{root}" is the test's folder
        bool deleteCwd;
        const char* expected;  // where the log must appear, under {root}
    } cases[] = {
        {"XDG_DATA_HOME", "{root}/home", "{root}/xdg", false, "xdg/lumeko/lumeko.log"},
        {"HOME", "{root}/home", "", false, "home/.local/share/lumeko/lumeko.log"},
        {"relative XDG_DATA_HOME ignored", "{root}/home", "xdg", false, "home/.local/share/lumeko/lumeko.log"},
        {"deleted working directory", "{root}/home", "", true, "home/.local/share/lumeko/lumeko.log"},
        {"deleted working directory, relative XDG_DATA_HOME", "{root}/home", "xdg", true,
         "home/.local/share/lumeko/lumeko.log"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const auto expand = [&](std::string s) {
            if (auto at = s.find("{root}"); at != std::string::npos) s.replace(at, 6, dir.path().string());
            return s;
        };
        const fs::path cwd = dir.path() / "cwd";
        const quality::ProcessResult r = RunGame(expand(c.home), expand(c.xdg), cwd, c.deleteCwd);
        EXPECT_EQ(r.signal, 0) << r.err;
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(fs::exists(dir.path() / c.expected)) << r.err;
        if (!c.deleteCwd) {
            EXPECT_TRUE(fs::is_empty(cwd)) << "the game wrote into its working directory";
        }
    }
}

TEST(DataFolder, WithoutAHomeTheGameRefusesAndSaysWhy) {
    // Neither variable, and an account whose home folder does not exist (uid 65534's is /nonexistent).
    // As another user only: the test's own account has a real home the game would rightly use.
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv";
    if (const std::string why = quality::OtherUserCannotRead({LUMEKO_GAME}); !why.empty()) GTEST_SKIP() << why;
    testing::TempDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    const fs::path cwd = dir.path() / "cwd";
    fs::create_directories(cwd);
    fs::permissions(cwd, fs::perms::all);
    const quality::ProcessResult r =
        RunGame("", "", cwd, false, {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    EXPECT_EQ(r.signal, 0) << r.err;
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("data director"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_empty(cwd)) << "the game wrote into its working directory";
}

TEST(DataFolder, TheLogAndTheEventJournalAreRotatedAtOneMegabyte) {
    testing::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    // What earlier runs left: just over the limit.
    const std::string oldLog = std::string((1 << 20) + 10, 'L') + "\n";
    const std::string oldJournal =
        std::string(1 << 20, ' ') + R"({"service":"analytics","name":"old","parameters":null})" + "\n";
    std::ofstream(data / "lumeko.log", std::ios::binary) << oldLog;
    std::ofstream(data / "events.jsonl", std::ios::binary) << oldJournal;
    std::ofstream(data / "lumeko.log.1", std::ios::binary) << "the oldest log";

    std::ofstream(dir.path() / "s.txt") << "frames 2\n";
    const quality::ProcessResult r = quality::RunProcess(
        {LUMEKO_GAME, "--headless", "--data-dir", data.string(), "--script", (dir.path() / "s.txt").string()},
        {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(r.exitCode, 0) << r.err;

    std::ifstream rotated(data / "lumeko.log.1", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(rotated), {}), oldLog) << "the full log moves aside whole";
    EXPECT_LT(fs::file_size(data / "lumeko.log"), 64u * 1024) << "a fresh log begins";
    EXPECT_GT(fs::file_size(data / "lumeko.log"), 0u);
    std::ifstream journal(data / "events.jsonl.1", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(journal), {}), oldJournal);
    EXPECT_TRUE(fs::exists(data / "events.jsonl"));
    EXPECT_LT(fs::file_size(data / "events.jsonl"), 64u * 1024);

    // Within one run too: a game that logs a megabyte starts a fresh file.
    ASSERT_TRUE(Log::SetFile(data / "lumeko.log"));
    Log::SetEcho(false);
    for (int i = 0; i < 20000; ++i) Log::Info(std::string(100, 'x'));
    Log::SetEcho(true);
    Log::SetFile({});
    EXPECT_LT(fs::file_size(data / "lumeko.log.1"), (1u << 20) + 200);
    EXPECT_GE(fs::file_size(data / "lumeko.log.1"), 1u << 20);
    EXPECT_LT(fs::file_size(data / "lumeko.log"), 1u << 20);
}

}  // namespace
}  // namespace lumeko
