// SIGKILL at random moments of a scripted session of the real program while it writes plain and secure
// entries every frame: after each kill the store must open intact and hold every value whose write had
// returned (the program printed it), secure entries still decrypting.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "core/SecurePrefs.h"
#include "platform/config/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/quality/Process.h"
#include "tests/support/StoreCheck.h"
#include "tests/support/TempDir.h"

namespace lumeko {
namespace {

using Clock = std::chrono::steady_clock;
using test::QuickCheck;

// Reads the writer's lines until `delay` has passed (counted from its first reported write when
// afterFirstWrite is set, so that a slow start, as under sanitizers, does not make every kill an early
// one), kills it, then drains the pipe: a line in the pipe is a write that had returned, even if read after
// the kill.
std::string RunUntil(const quality::Child& child, std::chrono::microseconds delay, bool afterFirstWrite) {
    std::string out;
    char buffer[4096];
    auto deadline = Clock::now() + (afterFirstWrite ? std::chrono::seconds(20) : delay);
    bool started = !afterFirstWrite;
    for (;;) {
        if (!started && out.find('\n') != std::string::npos) {
            started = true;
            deadline = Clock::now() + delay;
        }
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd p{child.stdoutFd, POLLIN, 0};
        // Round up, so that a sub-millisecond delay still waits instead of spinning.
        if (poll(&p, 1, static_cast<int>((left + 999) / 1000)) <= 0) continue;
        const ssize_t n = read(child.stdoutFd, buffer, sizeof buffer);
        if (n <= 0) break;  // it ended by itself: reported below
        out.append(buffer, static_cast<std::size_t>(n));
    }
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    ssize_t n;
    while ((n = read(child.stdoutFd, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    close(child.stdoutFd);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the session stopped by itself, status " << status;
    return out;
}

TEST(PlayCrash, KilledSessionLosesNoReturnedWrite) {
    constexpr int kKills = 200;
    lumeko::testing::TempDir dir;
    const std::string dataDir = dir.path().string();
    auto settings = BuildSettings::Load(std::filesystem::path(LUMEKO_CONFIG_DIR) / "settings.json");
    ASSERT_TRUE(settings) << settings.error;
    const std::string pass = settings.settings->Get("securePrefsPass").value_or("");
    ASSERT_FALSE(pass.empty());

    const unsigned seed = std::getenv("LUMEKO_CRASH_SEED") ? std::atoi(std::getenv("LUMEKO_CRASH_SEED")) : 20240612u;
    std::mt19937 random(seed);
    // One kill in five lands during start-up (settings, store, content, scene load), the rest up to 25 ms
    // after the first reported write, among the frames.
    std::uniform_int_distribution<int> early(0, 30000), late(0, 25000);  // microseconds

    std::map<std::string, long> reported;  // key -> newest value whose write had returned
    int runsWithWrites = 0;
    long writes = 0;
    Log::SetEcho(false);
    for (int run = 1; run <= kKills; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + ", seed " + std::to_string(seed));
        const bool duringStart = run % 5 == 0;
        const int delay = duringStart ? early(random) : late(random);
        const quality::Child child =
            quality::StartWithPipe({LUMEKO_PLAY_WRITER, std::to_string(run), "--headless", "--data-dir", dataDir,
                                    "--content", LUMEKO_TEST_DIR "/quality/fixtures/play", "--scene", "Play",
                                    "--script", LUMEKO_TEST_DIR "/quality/fixtures/play/session.txt"},
                                   {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        ASSERT_GT(child.pid, 0);
        const std::string out = RunUntil(child, std::chrono::microseconds(delay), !duringStart);

        std::istringstream lines(out);
        std::string word, key;
        long value = 0;
        int count = 0;
        while (lines >> word >> key >> value) {
            ASSERT_EQ(word, "wrote") << out;
            reported[key] = value;
            ++count;
        }
        writes += count;
        if (count > 0) ++runsWithWrites;

        ASSERT_EQ(QuickCheck(dir.path() / SettingsStore::kFileName), "ok");
        SettingsStore::SetMain(SettingsStore::Open(dataDir));
        ASSERT_EQ(SettingsStore::Main().File(), dir.path() / SettingsStore::kFileName) << "fell back to memory";
        for (const auto& [k, v] : reported) {
            if (k.starts_with("play.i")) {
                ASSERT_GE(SettingsStore::Main().GetInt(k, -1), v) << k << " lost its write";
            } else {
                const std::string text = SecurePrefs::GetString(k, pass);
                ASSERT_FALSE(text.empty()) << k << " is unreadable after the kill";
                ASSERT_GE(std::atol(text.c_str()), v) << k << " lost its write";
            }
        }
        SettingsStore::SetMain(nullptr);
    }
    Log::SetEcho(true);
    for (const auto& item : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(item.path().filename().string().find("corrupt"), std::string::npos) << item.path();
    }
    EXPECT_EQ(reported.size(), 12u) << "every key of the writer was seen";
    EXPECT_GE(runsWithWrites, kKills * 3 / 4) << "too few kills came after a write to test anything";
    std::printf("%d kills, %ld returned writes checked\n", kKills, writes);
}

}  // namespace
}  // namespace lumeko
