// The sound card's output as SDL's disk driver writes it: what a player would hear, sample for sample.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundAssets.h"
#include "platform/engine/Content.h"
#include "tests/platform/audio/Spectrum.h"

namespace lumeko::test {
namespace {

namespace fs = std::filesystem;

// Each test sends SDL to a raw file through the environment, then Record opens the output, lets it
// play and reads the file back. The variables must be set before OpenMixerOutput, because SDL
// looks at the driver name when audio starts.
class MixerOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from writing into the same
        // file.
        file = fs::temp_directory_path() / ("lumeko-disk-audio-" + std::to_string(::getpid()) + ".raw");
        fs::remove(file);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "4", 1);  // about five times faster than real time
    }
    // Later tests in this process get the silent driver instead of one that writes a file. The two
    // SDL_DISKAUDIO variables stay set, which matters only to the disk driver.
    void TearDown() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::remove(file);
    }
    static std::shared_ptr<const AudioClip> Shipped(const char* name) {
        // Loaded once, on the first call, and shared by the tests of this process, so a content
        // error shows up in whichever test asks first.
        static const Content content = [] {
            std::optional<ContentError> error;
            Content c = Content::Load(LUMEKO_CONTENT_DIR, error);
            EXPECT_FALSE(error);
            return c;
        }();
        auto r = SoundAssets::Load(content, name);
        EXPECT_FALSE(r.error) << name;
        return r.clip;
    }
    /// Plays the clips at full gain from the same moment and returns the left channel of what the device
    /// was given, from the first sound on, `seconds` long.
    std::vector<float> Record(const std::vector<std::pair<std::shared_ptr<const AudioClip>, bool>>& clips,
                              double seconds) {
        // Rendered before the device runs, as an audible game's load does: the recording starts with them.
        for (const auto& [clip, loop] : clips) clip->samples();
        std::string error;
        auto output = OpenMixerOutput(error);
        EXPECT_TRUE(output) << error;
        if (!output) return {};
        for (const auto& [clip, loop] : clips) output->Start(clip, loop, 1.f);
        // A frame is two 16-bit channels, 4 bytes. The extra half second covers the silence before
        // the first sound: for 1.0 s at 44,100 Hz the wait is for 264,600 bytes.
        const auto bytesWanted = static_cast<std::uintmax_t>((seconds + 0.5) * AudioClip::kSampleRate * 4);
        // A device that never writes ends in the size check below instead of hanging the test run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline && (!fs::exists(file) || fs::file_size(file) < bytesWanted))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The output goes before the file is read, so the file is no longer growing while it is
        // copied.
        output.reset();
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<float> left;
        // Takes the first two bytes of each frame, the left channel, and drops an incomplete frame
        // at the end.
        for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
            std::int16_t s;
            std::memcpy(&s, &bytes[i], 2);
            left.push_back(s / 32768.f);
        }
        // If the left channel is silent throughout, first ends at left.size(), the length check
        // fails and the result is empty.
        size_t first = 0;
        while (first < left.size() && left[first] == 0) ++first;
        const auto wanted = static_cast<size_t>(seconds * AudioClip::kSampleRate);
        EXPECT_GE(left.size(), first + wanted) << "the disk driver wrote too little";
        if (left.size() < first + wanted) return {};
        return {left.begin() + static_cast<long>(first), left.begin() + static_cast<long>(first + wanted)};
    }
    fs::path file;
};

// Gives 0 for no samples, which would pass an upper bound, so the tests assert that the recording
// is not empty first.
float Peak(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

TEST_F(MixerOutputTest, MusicAndEffectsAtFullVolumeKeepClearOfFullScale) {
    const auto music = Shipped("Music");
    for (const char* effect : {"Explosion", "Boing", "CannonShot", "Win"}) {
        const auto out = Record({{music, true}, {Shipped(effect), false}}, 1.0);
        ASSERT_FALSE(out.empty());
        EXPECT_LT(Peak(out), 0.9f) << "music with " << effect;
        EXPECT_GT(Peak(out), 0.2f) << "and still loud: music with " << effect;
    }
    // Everything at once is bent below the ceiling rather than clipped.
    const auto all = Record({{music, true},
                             {Shipped("Explosion"), false},
                             {Shipped("Boing"), false},
                             {Shipped("CannonShot"), false},
                             {Shipped("Coin"), false},
                             {Shipped("Win"), false}},
                            1.0);
    ASSERT_FALSE(all.empty());
    EXPECT_LE(Peak(all), 0.89f);
}

TEST_F(MixerOutputTest, AHighSawReachesTheCardWithoutFoldedHarmonics) {
    auto r = AudioClip::Synthesize(Json::parse(R"({"volume": 1, "voices": [{"wave": "saw", "volume": 0.5,
        "envelope": {"attack": 0.01, "decay": 0.01, "sustain": 1}, "notes": [{"at": 0, "length": 1, "pitch": 2500}]}]})"),
                                   "saw.json", "saw");
    ASSERT_FALSE(r.error);
    const auto out = Record({{r.clip, false}}, 0.6);
    ASSERT_FALSE(out.empty());
    // Covers 0.25 s to 0.35 s of the recording, well after the 0.02 s of attack and decay. The
    // pitch of 2,500 Hz falls exactly on bin 250.
    const auto spectrum = MagnitudeSpectrum(out, 11025, 4410);  // 10 Hz bins, in the steady part
    EXPECT_LT(InharmonicFloorDb(spectrum, 250), -60);
    // Accepts peaks from 0.2425 to 0.3025.
    EXPECT_NEAR(Peak(out), 0.25f * 1.09f, 0.03f) << "half level, below the limiter's knee, so untouched";
}

}  // namespace
}  // namespace lumeko::test
