// The real program, headless, on the ad network's check scene: a player's presses, then the event journal
// and the scene as the run left them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class VideoProgram : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("lumeko-video-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Runs a script of tests/services/scripts with $OUT standing for this test's folder.
    int Run(const std::string& script) {
        std::string text = Read(LUMEKO_TEST_DIR "/services/scripts/" + script);
        for (size_t at; (at = text.find("$OUT")) != std::string::npos;) text.replace(at, 4, dir.string());
        std::ofstream(dir / script) << text;
        // Every word is ours: fixed options and this test's own temporary paths.
        std::string cmd =
            std::string(LUMEKO_BINARY_DIR "/app/lumeko --headless --dev-content --scene VideoTest --content '") +
            LUMEKO_CONTENT_DIR + "' --data-dir '" + (dir / "data").string() + "' --script '" + (dir / script).string() +
            "' 2> '" + (dir / "stderr.txt").string() + "'";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> Journal() const {
        std::vector<std::string> out;
        std::istringstream lines(Read(dir / "data" / "events.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            Json j = Json::parse(line);
            out.push_back(j["service"].get<std::string>() + " " + j["name"].get<std::string>());
        }
        return out;
    }

    // The dumped RewardedVideoOffer of the scene.
    Json Offer() const {
        Json tree = Json::parse(Read(dir / "tree.json"));
        for (const Json& o : tree["objects"])
            if (o["name"] == "Services")
                for (const Json& c : o["components"])
                    if (c["type"] == "RewardedVideoOffer") return c;
        return {};
    }

    fs::path dir;
};

TEST_F(VideoProgram, AVideoWatchedToItsEndIsRewardedAndJournalledInOrder) {
    // Two achievements the games service already holds from an earlier run, to show in the list.
    Json settings = Json::parse(Read(LUMEKO_CONFIG_DIR "/settings.json"));
    Json state = {{"unlocked", {settings["achievement_hitter_l5"], settings["achievement_king_of_chapter_1"]}}};
    std::ofstream(dir / "data" / "games-service.json") << state.dump();

    ASSERT_EQ(Run("watch-video.txt"), 0) << Read(dir / "stderr.txt");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"attribution af_login", "analytics watchARewardedAd",
                                                   "attribution watchARewardedAd", "analytics openAchivements",
                                                   "attribution openAchivements"}));
    Json offer = Offer();
    ASSERT_FALSE(offer.is_null());
    EXPECT_EQ(offer["rewardsGranted"], 1);
    EXPECT_GT(fs::file_size(dir / "video.png"), 1000u);
    EXPECT_GT(fs::file_size(dir / "achievements.png"), 1000u);

    // No secret reaches the log: not the application key, not an achievement's identifier.
    std::string log = Read(dir / "data" / "lumeko.log");
    for (const char* key : {"adNetworkAppKey", "achievement_hitter_l5", "cloudApiKey"})
        EXPECT_EQ(log.find(settings[key].get<std::string>()), std::string::npos) << key;
}

TEST_F(VideoProgram, AVideoClosedEarlyGivesNothingAndLeavesNoSubscriber) {
    ASSERT_EQ(Run("close-video-early.txt"), 0) << Read(dir / "stderr.txt");
    Json offer = Offer();
    ASSERT_FALSE(offer.is_null());
    EXPECT_EQ(offer["requests"], 2);
    EXPECT_EQ(offer["rewardsGranted"], 1);
    std::vector<std::string> journal = Journal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "attribution watchARewardedAd"), 1);
    std::string log = Read(dir / "data" / "lumeko.log");
    EXPECT_NE(log.find("video offer: no reward"), std::string::npos);
}

// Networks report a watched video's reward and its close in either order: one reward, exactly once, in each.
class VideoCallbackOrder : public VideoProgram, public ::testing::WithParamInterface<const char*> {};

TEST_P(VideoCallbackOrder, AWatchedVideoRewardsOnceInEitherOrder) {
    const std::string order = GetParam();
    std::ofstream(dir / "data" / "services.json") << Json{{"ads", {{"callbackOrder", order}}}}.dump();
    ASSERT_EQ(Run("watch-to-the-end.txt"), 0) << Read(dir / "stderr.txt");
    Json offer = Offer();
    ASSERT_FALSE(offer.is_null());
    EXPECT_EQ(offer["requests"], 1);
    EXPECT_EQ(offer["rewardsGranted"], 1);
    std::vector<std::string> journal = Journal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "attribution watchARewardedAd"), 1);
    std::string log = Read(dir / "data" / "lumeko.log");
    EXPECT_EQ(log.find("video offer: no reward"), std::string::npos) << log;
    // The order asked for is the order the game heard.
    size_t rewarded = log.find("HandleRewardedAdRewarded event received"), closed = log.find("HandleRewardedAdClosed");
    ASSERT_NE(rewarded, std::string::npos);
    ASSERT_NE(closed, std::string::npos);
    EXPECT_EQ(closed < rewarded, order == "closeFirst") << log;
}

INSTANTIATE_TEST_SUITE_P(Orders, VideoCallbackOrder, ::testing::Values("rewardFirst", "closeFirst"));

TEST_F(VideoProgram, AskingBeforeAVideoHasLoadedShowsTheAlert) {
    ASSERT_EQ(Run("no-video.txt"), 0) << Read(dir / "stderr.txt");
    Json offer = Offer();
    ASSERT_FALSE(offer.is_null());
    EXPECT_EQ(offer["requests"], 0);
    EXPECT_TRUE(Journal().empty() || Journal() == std::vector<std::string>{"attribution af_login"});
}

}  // namespace
