// A kill at every write: the real game plays one purchase or reward the way a player does, and the store's
// fault hook (LUMEKO_STORE_FAULT="kill N") kills it right after its N-th write or sync to the store's files,
// for N = 1, 2, ... until the script runs to its end. After each kill the support tool reads the data folder
// back, as the next start of the game would find it: the watched entries must be one of the row's states
// (before the purchase, after it, or between two of them when a script makes several), never a mixture.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/SecurePrefs.h"
#include "platform/config/BuildSettings.h"
#include "platform/engine/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/quality/Process.h"
#include "tests/support/TempDir.h"

namespace lumeko {
namespace {

namespace fs = std::filesystem;

// Shows chapter 2's lock overlay: a finger drags the list up and rests before lifting.
constexpr const char* kScrollToChapter2 =
    "touch Began 0 270 800\ntouch Moved 0 270 700\ntouch Moved 0 270 500\ntouch Moved 0 270 350\n"
    "touch Moved 0 270 200\nwait 0.2\ntouch Ended 0 270 200\nwait 0.2\n";
// Level 1 won with both keys: the ramp in the slot.
constexpr const char* kWinLevel1 =
    "launch 1\nwait 2.5\ntap 126 408\nwait 0.1\npress Level/Canvas/Palette/Sheet/Buttons/Ramp\nwait 0.4\n"
    "press Level/Canvas/Play\nwait 7\n";

struct Row {
    const char* name;
    std::vector<std::pair<std::string, int>> plain;           // seeded before the run
    std::vector<std::pair<std::string, std::string>> secure;  // seeded, by logical key
    std::string script;                                       // started on the home scene
    std::vector<std::string> keys;                            // watched; secure ones by logical key
    std::vector<std::string> states;  // the allowed values of the keys, in order, "-" when absent
};

std::vector<Row> Rows() {
    // A player who has seen the tutorials, the home page's and the first level's.
    const std::vector<std::pair<std::string, int>> tutorSeen = {{"TutorSection_0", 1}, {"TutorSection_1_1", 1}};
    return {
        {"FirstStart",
         {},
         {},
         "frames 2\npress Canvas/Tutor/Prev\npress Canvas/Tutor/Page3/Hand\nwait 0.5\nexpect scene \"Level 1\"\n"
         "wait 1\n",
         {"TutorSection_0", "lastTryLevelNumber", "tryInLevel", "tryNumbers", "LevelKeysNumber1"},
         {"- - - - -", "1 - - - -", "1 1 1 1 -", "1 1 1 1 2"}},
        {"ChapterUnlockWithGems",
         tutorSeen,
         {{"GemNumbers", "10"}},
         std::string("frames 2\n") + kScrollToChapter2 +
             "press \"Canvas/Menu/Viewport/Content/Chapter 2/Lock/UseGems\"\nexpect gems 0\n"
             "expect secure IsChapterUnlooked2 1\n",
         {"GemNumbers", "IsChapterUnlooked2"},
         {"10 -", "0 1"}},
        // Without gems: the rewarded video pays for the chapter.
        {"ChapterUnlockWithAVideo",
         tutorSeen,
         {},
         std::string("frames 2\nwait 2.5\n") + kScrollToChapter2 +
             "press \"Canvas/Menu/Viewport/Content/Chapter 2/Lock/WatchVideo\"\nwait 6\n"
             "expect secure IsChapterUnlooked2 1\n",
         {"GemNumbers", "IsChapterUnlooked2"},
         {"- -", "- 1"}},
        {"HintSpotWithGems",
         tutorSeen,
         {{"GemNumbers", "5"}, {"LevelKeysNumber1", "2"}},
         "launch 1\nwait 2.5\npress Level/Canvas/HUD/Hint\n"
         "press Level/Canvas/HintPanel/Card/Picture/Spots/Spot0/WithGems\nexpect gems 2\n"
         "expect secure HintSpotUnlocked10 1\n",
         {"GemNumbers", "HintSpotUnlocked10"},
         {"5 -", "2 1"}},
        // Extra coins first (the level is then lost with the wrong item), then the skip.
        {"ExtraCoinsThenLevelSkipWithGems",
         tutorSeen,
         {{"GemNumbers", "20"}, {"LevelKeysNumber1", "2"}},
         "launch 1\nwait 2.5\ntap 126 408\nwait 0.1\npress Level/Canvas/Palette/Sheet/Buttons/Cup\nwait 0.1\n"
         "press Level/Canvas/ExtraCoins/Offer/WithGems\npress Level/Canvas/Palette/Sheet/Buttons/Cup\nwait 0.4\n"
         "press Level/Canvas/Play\nwait 23\npress Level/Canvas/Results/Card/Skip/WithGems\nexpect gems 0\n"
         "expect level 2 open\n",
         {"GemNumbers", "IsUserWinLevel1", "SkipsNumbers"},
         {"20 - -", "10 - -", "0 1 1"}},
        // The first win's gems with the win, its keys, the lifetime total and the streak; then the video
        // that doubles them.
        {"FirstWinThenVideoDoubling",
         tutorSeen,
         {{"LevelKeysNumber1", "2"}},
         std::string(kWinLevel1) + "expect gems 4\npress Level/Canvas/Results/Card/Earned/Double/Watch\nwait 5.5\n"
                                   "expect gems 8\n",
         {"GemNumbers", "CumulativeNumberOfGems", "IsUserWinLevel1", "LevelReceivedKeysNumber1", "winWithoutLoos"},
         {"- - - - -", "4 4 1 2 1", "8 8 1 2 1"}},
        // A later win that beats the level's best: one more key, one more gem.
        {"LevelWinWithAKeyMore",
         tutorSeen,
         {{"GemNumbers", "3"}, {"IsUserWinLevel1", "1"}, {"LevelKeysNumber1", "2"}, {"LevelReceivedKeysNumber1", "1"}},
         std::string(kWinLevel1) + "expect gems 4\n",
         {"GemNumbers", "CumulativeNumberOfGems", "LevelReceivedKeysNumber1", "winWithoutLoos"},
         {"3 - 1 -", "4 1 2 1"}},
    };
}

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

std::string PassPhrase() {
    auto loaded = BuildSettings::Load(fs::path(LUMEKO_CONFIG_DIR) / "settings.json");
    return loaded ? loaded.settings->Get("securePrefsPass").value_or("") : "";
}

// The watched entries as the support tool lists them, or why they cannot be read.
struct Reading {
    std::string state;
    std::string problem;
};

Reading Read(const fs::path& data, const std::vector<std::string>& keys) {
    const quality::ProcessResult r = quality::RunProcess({LUMEKO_STORE_TOOL, "--data-dir", data.string(), "list"});
    if (r.exitCode != 0) return {"", "lumeko-store list failed: " + r.err};
    std::map<std::string, std::string> values;
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        if (fields.size() != 3) return {"", "a listing line without three fields: " + line};
        if (fields[2].starts_with("(not readable)")) return {"", "an entry does not decrypt: " + line};
        const std::string name = fields[1].starts_with("secure ") ? fields[1].substr(7) : fields[0];
        values[name] = fields[2];
    }
    std::string state;
    for (const std::string& key : keys) {
        const auto found = values.find(key);
        state += (state.empty() ? "" : " ") + (found == values.end() ? std::string("-") : found->second);
    }
    for (const auto& item : fs::directory_iterator(data))
        if (item.path().filename().string().find("corrupt") != std::string::npos)
            return {state, "the store was set aside as damaged: " + item.path().filename().string()};
    return {state, ""};
}

class KillSweepTest : public ::testing::TestWithParam<Row> {};

TEST_P(KillSweepTest, EveryKillLeavesTheStateBeforeOrAfterNeverAMixture) {
    const Row& row = GetParam();
    lumeko::testing::TempDir dir;
    const fs::path seed = dir.path() / "seed", run = dir.path() / "run", script = dir.path() / "script.txt";
    fs::create_directories(seed);
    std::ofstream(script) << row.script;
    {
        Log::SetEcho(false);
        SettingsStore::SetMain(SettingsStore::Open(seed));
        const std::string pass = PassPhrase();
        ASSERT_FALSE(pass.empty());
        for (const auto& [key, value] : row.plain) ASSERT_TRUE(SettingsStore::Main().SetInt(key, value));
        for (const auto& [key, value] : row.secure) ASSERT_TRUE(SecurePrefs::SetString(key, value, pass));
        SettingsStore::SetMain(nullptr);
        Log::SetEcho(true);
    }
    const Reading before = Read(seed, row.keys);
    ASSERT_EQ(before.problem, "");
    ASSERT_EQ(before.state, row.states.front()) << "the seed is not the row's first state";

    int kills = 0;
    std::vector<std::string> mixtures;
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 400) << "the script never ran to its end";
        fs::remove_all(run);
        fs::copy(seed, run, fs::copy_options::recursive);
        const quality::ProcessResult r =
            quality::RunProcess({LUMEKO_GAME, "--headless", "--seed", "7", "--scene", "Home", "--data-dir",
                                 run.string(), "--script", script.string()},
                                {{"SDL_VIDEODRIVER", "dummy"},
                                 {"SDL_AUDIODRIVER", "dummy"},
                                 {"LUMEKO_STORE_FAULT", "kill " + std::to_string(n)}});
        const Reading after = Read(run, row.keys);
        ASSERT_EQ(after.problem, "") << "after the kill at write " << n;
        if (r.signal != SIGKILL) {
            // No N-th write: the script ran to its end, and the last state is the row's last.
            ASSERT_EQ(r.exitCode, 0) << "the script failed without a kill:\n" << r.err;
            EXPECT_EQ(after.state, row.states.back());
            break;
        }
        ++kills;
        bool allowed = false;
        for (const std::string& state : row.states) allowed = allowed || after.state == state;
        if (!allowed) mixtures.push_back("killed at write " + std::to_string(n) + ": " + after.state);
    }
    std::ostringstream found;
    for (const std::string& m : mixtures) found << "\n  " << m;
    std::cout << "[ sweep    ] " << row.name << ": " << kills << " kills, " << mixtures.size() << " mixtures\n";
    std::string keys;
    for (const std::string& k : row.keys) keys += (keys.empty() ? "" : " ") + k;
    EXPECT_TRUE(mixtures.empty()) << mixtures.size() << " of " << kills << " kills left a mixture of (" << keys
                                  << "):" << found.str();
}

INSTANTIATE_TEST_SUITE_P(Purchases, KillSweepTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lumeko
