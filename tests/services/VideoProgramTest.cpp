// The real program, headless, on the ad network's check scene: a player's presses, then the event journal
// and the scene as the run left them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include <SDL_image.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Starts the built application as a separate process, lets a script play it without a window, and
// judges the run by the files it leaves: the journal, the scene dump, the log and screenshots.
// Each test has its own folder, and Run must come before anything is read from it. A missing file
// reads as empty text, which Journal turns into an empty list, whereas Offer fails to parse it.
// Picture turns a screenshot into plain pixels, so the overlays can be recognised by colour alone.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A screenshot's pixels, as RGB.
struct Picture {
    using Rgb = std::array<int, 3>;
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    // Gives nothing when the file cannot be read or converted; the tests then print the image
    // library's message.
    static std::optional<Picture> Load(const fs::path& file) {
        SDL_Surface* loaded = IMG_Load(file.c_str());
        if (!loaded) return std::nullopt;
        // Brings any file format to three bytes a pixel in the order red, green, blue, which the
        // offsets below rely on.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
        SDL_FreeSurface(loaded);
        if (!rgb) return std::nullopt;
        Picture p;
        p.width = rgb->w;
        p.height = rgb->h;
        for (int y = 0; y < rgb->h; ++y)
            for (int x = 0; x < rgb->w; ++x) {
                // Rows lie pitch bytes apart, which can be more than three times the width because
                // of padding. With a width of 5 and a pitch of 16, pixel (2, 1) starts at byte 16
                // + 6 = 22.
                const Uint8* at = static_cast<const Uint8*>(rgb->pixels) + y * rgb->pitch + x * 3;
                p.pixels.push_back({at[0], at[1], at[2]});
            }
        SDL_FreeSurface(rgb);
        return p;
    }
    // Pixels are stored row by row; x and y must lie inside the picture.
    const Rgb& At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    // Each channel is judged by itself: with the default tolerance {16, 13, 23} still passes for
    // the backdrop, {17, 13, 23} does not.
    static bool Near(const Rgb& a, const Rgb& b, int tolerance = 6) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(a[i] - b[i]) > tolerance) return false;
        return true;
    }
    int LongestRunInRow(int y, const Rgb& colour) const {
        int longest = 0, run = 0;
        for (int x = 0; x < width; ++x) {
            // Any other pixel sets the run back to 0, so a row matching yes, yes, no, yes, yes,
            // yes gives 3, where CountInRow gives 5.
            run = Near(At(x, y), colour) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }
    int CountInRow(int y, const Rgb& colour) const {
        int n = 0;
        for (int x = 0; x < width; ++x) n += Near(At(x, y), colour) ? 1 : 0;
        return n;
    }
};

// The overlays' colours: the backdrop, the accent of the video's progress bar, an unlocked achievement.
const Picture::Rgb kBackdrop{10, 13, 23};
const Picture::Rgb kAccent{255, 194, 51};
const Picture::Rgb kUnlocked{51, 77, 56};

class VideoProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep runs at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("lumeko-video-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        // After a failure the folder stays, with its screenshots, journal and error output for
        // inspection.
        if (!HasFailure()) fs::remove_all(dir);
    }

    // Runs a script of tests/services/scripts with $OUT standing for this test's folder.
    int Run(const std::string& script) {
        std::string text = Read(LUMEKO_TEST_DIR "/services/scripts/" + script);
        // Replaces the marks one at a time, searching from the start again, until none is left;
        // this relies on the folder's own path not containing the mark.
        for (size_t at; (at = text.find("$OUT")) != std::string::npos;) text.replace(at, 4, dir.string());
        std::ofstream(dir / script) << text;
        // Every word is ours: fixed options and this test's own temporary paths.
        std::string cmd = std::string(LUMEKO_BINARY_DIR "/app/lumeko --headless --scene VideoTest --content '") +
                          LUMEKO_CONTENT_DIR + "' --data-dir '" + (dir / "data").string() + "' --script '" +
                          (dir / script).string() + "' 2> '" + (dir / "stderr.txt").string() + "'";
        int status = std::system(cmd.c_str());
        // -1 stands for a program that did not exit by itself, for instance one ended by a signal,
        // so it cannot pass for success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> Journal() const {
        std::vector<std::string> out;
        std::istringstream lines(Read(dir / "data" / "events.jsonl"));
        // The file holds one JSON object on each line. Only service and name are kept, so
        // parameters play no part in the comparisons.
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
                    if (c["type"] == "RewardedVideoOffer") return c["fields"];
        // A null value when the scene has no such component; callers assert against it before they
        // read fields.
        return {};
    }

    fs::path dir;
};

TEST_F(VideoProgram, AVideoWatchedToItsEndIsRewardedAndJournalledInOrder) {
    // Two achievements the games service already holds from an earlier run, to show in the list.
    Json settings = Json::parse(Read(LUMEKO_CONFIG_DIR "/settings.json"));
    // Becomes an object whose "unlocked" is an array of two identifiers. They come from the same
    // settings the log check uses below.
    Json state = {{"unlocked", {settings["achievement_hitter_l5"], settings["achievement_king_of_chapter_1"]}}};
    std::ofstream(dir / "data" / "games-service.json") << state.dump();

    ASSERT_EQ(Run("watch-video.txt"), 0) << Read(dir / "stderr.txt");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"attribution af_login", "analytics watchARewardedAd",
                                                   "attribution watchARewardedAd", "analytics openAchivements",
                                                   "attribution openAchivements"}));
    Json offer = Offer();
    ASSERT_FALSE(offer.is_null());
    EXPECT_EQ(offer["rewardsGranted"], 1);

    // The video covers the game, 2 s of its 5 s gone: the bar is two fifths full.
    std::optional<Picture> video = Picture::Load(dir / "video.png");
    ASSERT_TRUE(video) << IMG_GetError();
    EXPECT_TRUE(Picture::Near(video->At(0, 0), kBackdrop));
    EXPECT_TRUE(Picture::Near(video->At(video->width - 1, video->height - 1), kBackdrop));
    // Finds the bar without knowing the layout: it is the row with the most accent pixels, and the
    // first such row on a tie.
    int barRow = 0;
    for (int y = 0; y < video->height; ++y)
        if (video->CountInRow(y, kAccent) > video->CountInRow(barRow, kAccent)) barRow = y;
    const int filled = video->CountInRow(barRow, kAccent);
    // Whatever is not backdrop in that row counts as bar, filled or not. In a row of 1000 pixels
    // with 200 of backdrop the bar is 800, and 320 accent pixels make 0.4.
    const int bar = video->width - video->CountInRow(barRow, kBackdrop);
    // Also guards the division below: a row of pure backdrop would give a bar of 0.
    ASSERT_GT(bar, video->width / 2) << "no progress bar across the screen";
    // The margin accepts 0.32 to 0.48, that is 1.6 to 2.4 seconds of the five.
    EXPECT_NEAR(static_cast<double>(filled) / bar, 0.4, 0.08) << filled << " of " << bar << " at row " << barRow;

    // The list marks exactly the two achievements already held.
    std::optional<Picture> list = Picture::Load(dir / "achievements.png");
    ASSERT_TRUE(list) << IMG_GetError();
    int marked = 0;
    bool inMark = false;
    for (int y = 0; y < list->height; ++y) {
        // A row belongs to a mark when its unbroken run of the colour is longer than a twentieth
        // of the width, 64 pixels at 1280; scattered matching pixels do not count.
        const bool row = list->LongestRunInRow(y, kUnlocked) > list->width / 20;
        // Counts only the step from an unmarked row to a marked one, so a mark many rows high adds
        // 1. Rows of no, yes, yes, no, yes give 2.
        marked += row && !inMark ? 1 : 0;
        inMark = row;
    }
    EXPECT_EQ(marked, 2);

    // No secret reaches the log: not the application key, not an achievement's identifier.
    std::string log = Read(dir / "data" / "lumeko.log");
    // These are names of settings; what is searched for in the log is the value each one has.
    for (const char* key : {"adNetworkAppKey", "achievement_hitter_l5", "cloudApiKey"})
        EXPECT_EQ(log.find(settings[key].get<std::string>()), std::string::npos) << key;
}

TEST_F(VideoProgram, AVideoClosedEarlyGivesNothingAndLeavesNoSubscriber) {
    ASSERT_EQ(Run("close-video-early.txt"), 0) << Read(dir / "stderr.txt");
    Json offer = Offer();
    ASSERT_FALSE(offer.is_null());
    // The video closed early counts as a request but not as a reward, hence two against one.
    EXPECT_EQ(offer["requests"], 2);
    EXPECT_EQ(offer["rewardsGranted"], 1);
    std::vector<std::string> journal = Journal();
    // Attribution is the service to count, since it gets the event whether or not the cloud
    // services are ready.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "attribution watchARewardedAd"), 1);
    std::string log = Read(dir / "data" / "lumeko.log");
    EXPECT_NE(log.find("video offer: no reward"), std::string::npos);
}

TEST_F(VideoProgram, AskingBeforeAVideoHasLoadedShowsTheAlert) {
    ASSERT_EQ(Run("no-video.txt"), 0) << Read(dir / "stderr.txt");
    Json offer = Offer();
    ASSERT_FALSE(offer.is_null());
    EXPECT_EQ(offer["requests"], 0);
    // The login entry may or may not have been written; any other event would mean the refused
    // request was treated as a video.
    EXPECT_TRUE(Journal().empty() || Journal() == std::vector<std::string>{"attribution af_login"});
}

}  // namespace
