// Kills a writer process at random moments, many times over one store, and checks after each kill that every
// write the writer saw return is still there and that the file is intact.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/support/StoreCheck.h"
#include "tests/support/TempDir.h"

extern char** environ;

namespace lumeko {
namespace {

using Clock = std::chrono::steady_clock;
using test::QuickCheck;

// Starts the writer with stdout on a pipe; returns its pid and the pipe's reading end.
pid_t StartWriter(const std::string& dataDir, int run, int& readEnd) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string runText = std::to_string(run);
    char* argv[] = {const_cast<char*>(LUMEKO_CRASH_WRITER), const_cast<char*>(dataDir.c_str()),
                    const_cast<char*>(runText.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, LUMEKO_CRASH_WRITER, &actions, nullptr, argv, environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    readEnd = fds[0];
    return pid;
}

// Reads what the writer printed until `delay` has passed (counted from its first reported write when
// afterFirstWrite is set, so that a slow start, as under sanitizers, does not turn every kill into an early
// one), kills it, then drains the pipe: a line in the pipe is a write that had returned, even if we read it
// after the kill.
std::string RunUntil(pid_t pid, int readEnd, std::chrono::microseconds delay, bool afterFirstWrite) {
    std::string out;
    char buffer[4096];
    auto deadline = Clock::now() + (afterFirstWrite ? std::chrono::seconds(10) : delay);
    bool started = !afterFirstWrite;
    for (;;) {
        if (!started && out.find('\n') != std::string::npos) {
            started = true;
            deadline = Clock::now() + delay;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{readEnd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        const ssize_t n = read(readEnd, buffer, sizeof buffer);
        if (n <= 0) break;  // the writer ended on its own: a failed write, reported below
        out.append(buffer, static_cast<std::size_t>(n));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ssize_t n;
    while ((n = read(readEnd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    close(readEnd);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    return out;
}

long StoredValue(SettingsStore& store, const std::string& key) {
    if (key[0] == 'i') return store.GetInt(key, -1);
    const std::string text = store.GetString(key);
    return text.rfind("value-", 0) == 0 ? std::atol(text.c_str() + 6) : -1;
}

TEST(SettingsStoreCrash, KilledWriterLosesNoReturnedWrite) {
    constexpr int kKills = 200;
    testing::TempDir dir;
    const std::string dataDir = dir.path().string();
    const unsigned seed = std::getenv("LUMEKO_CRASH_SEED") ? std::atoi(std::getenv("LUMEKO_CRASH_SEED")) : 20240611u;
    std::mt19937 random(seed);
    // A quarter of the kills land while the store is still opening (and, the first time, creating its file);
    // the rest up to 20 ms after the first write has been reported, among the writes.
    std::uniform_int_distribution<int> early(0, 3000), late(0, 20000);  // microseconds

    std::map<std::string, long> reported;  // key -> newest value a returned write reported
    int runsWithWrites = 0;
    Log::SetEcho(false);
    Log::StartCapture();
    for (int run = 1; run <= kKills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + ", seed " + std::to_string(seed));
        const bool duringOpen = run % 4 == 0;
        const int delay = duringOpen ? early(random) : late(random);
        int readEnd = -1;
        const pid_t pid = StartWriter(dataDir, run, readEnd);
        ASSERT_GT(pid, 0);
        const std::string out = RunUntil(pid, readEnd, std::chrono::microseconds(delay), !duringOpen);

        std::size_t lines = 0;
        for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = out.substr(start, end - start);
            const auto equals = line.find('=');
            ASSERT_NE(equals, std::string::npos) << line;
            reported[line.substr(0, equals)] = std::atol(line.c_str() + equals + 1);
            ++lines;
        }
        if (lines > 0) ++runsWithWrites;

        ASSERT_EQ(QuickCheck(dir.path() / "settings.sqlite3"), "ok");
        auto store = SettingsStore::Open(dataDir);
        ASSERT_EQ(store->File(), dir.path() / "settings.sqlite3") << "the store fell back to memory";
        for (const auto& [key, value] : reported) {
            ASSERT_GE(StoredValue(*store, key), value) << key << " lost its write";
        }
    }
    const std::vector<std::string> logged = Log::Captured();
    Log::StopCapture();
    Log::SetEcho(true);
    EXPECT_TRUE(logged.empty()) << logged.front();
    for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(item.path().filename().string().find("corrupt"), std::string::npos) << item.path();
    }
    EXPECT_GE(runsWithWrites, kKills * 3 / 4) << "too few kills came after a write to test anything";
}

}  // namespace
}  // namespace lumeko
