// SIGKILL at random moments while the real game plays the chapter's levels as a player would (the tutorial,
// the slots, the palette, Play, Next; the script that the chapter run plays, made from the solver's
// placements; each start launches level 1, so that the first levels are replayed and the later
// ones reached on longer runs): after each kill the store must open intact, every secure entry must still decrypt, a
// level once saved as won stays won, and the gem wallet never shrinks, since nothing in the run spends gems.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "core/SecurePrefs.h"
#include "platform/config/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/quality/Process.h"
#include "tests/support/StoreCheck.h"
#include "tests/support/TempDir.h"

namespace lumeko {
namespace {

constexpr int kLevels = 15;

TEST(LevelCrash, KillsDuringTheChapterLoseNoWinAndNoGem) {
    lumeko::testing::TempDir dir;
    const std::string script = (dir.path() / "chapter1.txt").string();
    // The chapter's script, from this build's solver.
    auto made =
        quality::RunProcess({LUMEKO_PYTHON, LUMEKO_TEST_DIR "/e2e/chapters.py", "--script", LUMEKO_SOLVE, script}, {},
                            std::chrono::seconds(120));
    ASSERT_EQ(made.exitCode, 0) << made.err;

    auto settings = BuildSettings::Load(std::filesystem::path(LUMEKO_CONFIG_DIR) / "settings.json");
    ASSERT_TRUE(settings) << settings.error;
    const std::string pass = settings.settings->Get("securePrefsPass").value_or("");

    const std::filesystem::path data = dir.path() / "data";
    const unsigned seed = std::getenv("LUMEKO_CRASH_SEED") ? std::atoi(std::getenv("LUMEKO_CRASH_SEED")) : 20261224u;
    std::mt19937 random(seed);
    // A whole chapter takes about three seconds headless; kills land in its first half, start-up included.
    std::uniform_int_distribution<int> delay(0, 1500);  // milliseconds
    // A player who has seen the tutorials (home and level 1): every start goes from the menu into level 1.
    std::filesystem::create_directories(data);
    SettingsStore::SetMain(SettingsStore::Open(data));
    ASSERT_TRUE(SettingsStore::Main().SetInt("TutorSection_0", 1));
    ASSERT_TRUE(SettingsStore::Main().SetInt("TutorSection_1_1", 1));
    SettingsStore::SetMain(nullptr);
    std::map<int, bool> won;
    int gems = 0, killsAfterAWin = 0;
    Log::SetEcho(false);
    for (int run = 1; run <= 24; ++run) {
        SCOPED_TRACE("run " + std::to_string(run) + ", seed " + std::to_string(seed));
        const quality::Child child = quality::StartWithPipe(
            {LUMEKO_GAME, "--headless", "--data-dir", data.string(), "--scene", "Home", "--script", script},
            {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        ASSERT_GT(child.pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
        kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        close(child.stdoutFd);
        ASSERT_EQ(test::QuickCheck(data / SettingsStore::kFileName), "ok");
        SettingsStore::SetMain(SettingsStore::Open(data));
        const std::string wallet = SecurePrefs::GetString("GemNumbers", "0", pass);
        ASSERT_FALSE(wallet.empty()) << "the gem wallet does not decrypt";
        EXPECT_GE(std::atoi(wallet.c_str()), gems) << "gems were lost";
        gems = std::max(gems, std::atoi(wallet.c_str()));
        bool anyWin = false;
        for (int n = 1; n <= kLevels; ++n) {
            const bool now = SecurePrefs::GetString("IsUserWinLevel" + std::to_string(n), pass) == "1";
            EXPECT_FALSE(won[n] && !now) << "level " << n << " lost its win";
            won[n] = won[n] || now;
            anyWin = anyWin || now;
        }
        killsAfterAWin += anyWin ? 1 : 0;
        SettingsStore::SetMain(nullptr);
    }
    Log::SetEcho(true);
    for (const auto& item : std::filesystem::directory_iterator(data))
        EXPECT_EQ(item.path().filename().string().find("corrupt"), std::string::npos) << item.path();
    EXPECT_GE(killsAfterAWin, 8) << "too few kills came after a saved win to test anything";
}

}  // namespace
}  // namespace lumeko
