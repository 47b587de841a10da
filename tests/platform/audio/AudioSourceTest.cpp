#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace lumeko::test {
namespace {

/// An output that writes down what it is told, at which frame.
class RecordingOutput final : public AudioOutput {
public:
    explicit RecordingOutput(std::vector<std::string>& log) : log_(log) {}
    const char* name() const override { return "recording"; }
    int Start(const std::shared_ptr<const AudioClip>& clip, bool loop, float gain) override {
        log_.push_back(Frame() + " start " + clip->name + (loop ? " loop" : "") + " gain " + Gain(gain));
        // A new number for every start, so a log line shows which start a stop or gain belongs to,
        // even after a restart.
        return next_++;
    }
    void SetGain(int voice, float gain) override {
        log_.push_back(Frame() + " gain " + std::to_string(voice) + " " + Gain(gain));
    }
    void Stop(int voice) override { log_.push_back(Frame() + " stop " + std::to_string(voice)); }

private:
    static std::string Frame() { return "f" + std::to_string(Engine::Current().frameCount()); }
    // Rounds to whole hundredths. Adding a half first keeps a gain of 0.2499 at 25, where plain
    // truncation would print 24.
    static std::string Gain(float g) { return std::to_string(static_cast<int>(g * 100 + 0.5f)); }
    std::vector<std::string>& log_;
    int next_ = 0;
};

// Half a second of A4.
std::shared_ptr<const AudioClip> HalfSecond() {
    auto r = AudioClip::Synthesize(
        Json::parse(R"({"voices": [{"notes": [{"at": 0, "length": 0.45, "pitch": "A4"}]}]})"), "test.json", "Beep");
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_FALSE(r.error);
    return r.clip;
}

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterAudioTypes(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }
    AudioSource& Source(bool withClip = true) {
        AudioSource& s = GameObject::Create("Speaker").AddComponent<AudioSource>();
        if (withClip) s.clip = {"Beep", HalfSecond()};
        return s;
    }
    std::vector<std::string> out;  // before the engine: its teardown stops the sources still playing
    Engine engine;
    // Initialised last, since it needs the engine to exist and hands the output a reference to the
    // log.
    AudioSystem& audio = engine.AddSubsystem(std::make_unique<AudioSystem>(std::make_unique<RecordingOutput>(out)));
};

using Lines = std::vector<std::string>;

TEST_F(AudioSourceTest, AStartDelayInSamplesCountsGameTimeThenTheSoundPlaysToItsEnd) {
    AudioSource& s = Source();
    ASSERT_NEAR(s.clip.clip->length(), 0.5, 1e-4);
    s.Play(44100);  // one second at 44,100 Hz
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.isScheduled());
    Frames(59);
    EXPECT_FALSE(s.isPlaying()) << "59 frames are short of a second";
    EXPECT_TRUE(out.empty());
    Frames(1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(out, (Lines{"f60 start Beep gain 100"})) << "the output starts in the frame the delay ends";
    // The frame that ends the delay leaves the position at 0, so 29 more frames give 29/60 = 0.483
    // s and the 30th reaches the clip's 0.5 s.
    Frames(29);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 29 / 60.0, 1e-3);
    Frames(1);
    EXPECT_FALSE(s.isPlaying()) << "ended after its half second";
    EXPECT_FALSE(s.isScheduled());
    EXPECT_EQ(s.time(), 0);
    EXPECT_EQ(audio.activeSources(), 0u);
}

TEST_F(AudioSourceTest, ALoopingSourcePlaysOnUntilStopped) {
    AudioSource& s = Source();
    s.loop = true;
    s.PlayDelayed(0.25f);
    // The position is the time played less the whole loops: 1.4 - 2 × 0.5 = 0.4 s here, and 1.6 -
    // 3 × 0.5 = 0.1 s twelve frames later. The output hears of a single start, because the wraps
    // are not sent to it.
    Frames(15 + 84);  // the delay, then 1.4 s: into the third loop
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 0.4, 1e-3);
    Frames(12);
    EXPECT_NEAR(s.time(), 0.1, 1e-3) << "wrapped into the fourth loop";
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(out, (Lines{"f15 start Beep loop gain 100", "f111 stop 0"}));
}

TEST_F(AudioSourceTest, ShortDelaysAndRestarts) {
    AudioSource& s = Source();
    s.Play(500);  // about 11.3 ms: under one frame
    EXPECT_FALSE(s.isPlaying());
    Frames(1);
    EXPECT_TRUE(s.isPlaying());
    Frames(10);
    // Playing a source that already plays stops the old voice before starting a new one, both
    // within the same frame, and resets the position without waiting for the next frame.
    s.Play();  // from the start again, at once
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
    EXPECT_EQ(out, (Lines{"f1 start Beep gain 100", "f11 stop 0", "f11 start Beep gain 100"}));
}

TEST_F(AudioSourceTest, VolumeMuteAndTheGroupSettingsReachTheOutput) {
    AudioSource& s = Source();
    s.group = AudioGroup::Music;
    s.volume = 0.5f;
    s.loop = true;
    s.Play();
    // Set after the voice has started at gain 50, so it reaches the output as a gain change in the
    // next frame, not as a stop.
    s.mute = true;
    Frames(1);
    EXPECT_TRUE(s.isPlaying()) << "a muted source plays on without sound";
    s.mute = false;
    // Source and group volumes multiply: 0.5 × 0.5 = 0.25, logged as 25. Had the Sfx volume leaked
    // in, the number would differ.
    audio.SetVolume(AudioGroup::Music, 0.5f);
    audio.SetVolume(AudioGroup::Sfx, 0.1f);  // not this source's group
    Frames(1);
    audio.SetMuted(AudioGroup::Music, true);
    Frames(1);
    Frames(1);  // nothing changed: nothing sent
    EXPECT_EQ(out, (Lines{"f0 start Beep loop gain 50", "f1 gain 0 0", "f2 gain 0 25", "f3 gain 0 0"}));
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisablingOrHidingStops) {
    GameObject& g = GameObject::Create("Music");
    // Hidden before the source is added, so that the clip and loop flag are in place when
    // playOnAwake acts.
    g.SetActive(false);
    AudioSource& s = g.AddComponent<AudioSource>();
    s.clip = {"Beep", HalfSecond()};
    s.loop = true;
    Log::StartCapture();
    // Refused with one log message and no start, which is why the first line in the expected log
    // comes from the activation below.
    s.Play();
    EXPECT_EQ(Log::Captured().size(), 1u) << "a hidden source cannot play";
    Log::StopCapture();
    g.SetActive(true);  // playOnAwake
    EXPECT_TRUE(s.isPlaying());
    s.SetEnabled(false);
    EXPECT_FALSE(s.isPlaying());
    s.SetEnabled(true);
    EXPECT_TRUE(s.isPlaying());
    g.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    g.SetActive(true);
    // The source is playing again at this point, as voice 2. Its stop is logged at f1, so the
    // destruction takes effect during the next frame, not in this call.
    GameObject::Destroy(g);
    Frames(1);
    EXPECT_EQ(audio.activeSources(), 0u);
    EXPECT_EQ(out, (Lines{"f0 start Beep loop gain 100", "f0 stop 0", "f0 start Beep loop gain 100", "f0 stop 1",
                          "f0 start Beep loop gain 100", "f1 stop 2"}));
}

TEST(AudioSystemTest, HeadlessAndTheDummyDriverAreSilent) {
    Engine engine;
    EXPECT_STREQ(AudioSystem::Install(engine, true).output().name(), "silent");
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    // Not headless this time, yet the dummy driver alone is enough to get the silent output.
    EXPECT_STREQ(AudioSystem::Install(engine, false).output().name(), "silent");
    EXPECT_EQ(&AudioSystem::Of(engine), engine.GetSubsystem<AudioSystem>()) << "one system per engine";
}

// What the mixer hands to the sound card, watched on the mixer's own thread after every mix.
class MixMeter {
public:
    MixMeter() { SetMixObserver(&MixMeter::AfterMix, this); }
    ~MixMeter() { SetMixObserver(nullptr, nullptr); }
    MixMeter(const MixMeter&) = delete;
    MixMeter& operator=(const MixMeter&) = delete;

    /// The loudest sample of `mixes` whole mixes begun after this call (the one under way may still
    /// carry the old state and is left out); -1 when the driver stops mixing.
    int Peak(int mixes = 3) {
        if (!WaitForMixes(1)) return -1;
        peak_ = 0;
        return WaitForMixes(mixes) ? peak_.load() : -1;
    }

private:
    bool WaitForMixes(int n) {
        const int target = mixes_ + n;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (mixes_ < target) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static void AfterMix(void* self, const std::int16_t* samples, int count) {
        auto* meter = static_cast<MixMeter*>(self);
        int loudest = 0;
        for (int i = 0; i < count; ++i) loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
        for (int seen = meter->peak_; seen < loudest && !meter->peak_.compare_exchange_weak(seen, loudest);) {}
        ++meter->mixes_;
    }
    std::atomic<int> peak_{0};
    std::atomic<int> mixes_{0};
};

TEST(AudioSystemTest, TheMixerOutputPlaysThroughTheDummyDriver) {
    // The dummy driver takes the mixer's whole path (conversion, channels, gains) without a sound card, and
    // mixes in real time: what the voices do shows in the mixed samples.
    ASSERT_EQ(setenv("SDL_AUDIODRIVER", "dummy", 1), 0);
    std::string error;
    auto mixer = OpenMixerOutput(error);
    ASSERT_TRUE(mixer) << error;
    EXPECT_STREQ(mixer->name(), "mixer");
    MixMeter meter;
    EXPECT_EQ(meter.Peak(), 0) << "nothing plays yet";

    // A level half-scale signal, so that the loudest sample is the gain at work.
    auto level = AudioClip::FromSamples("Level", std::vector<float>(AudioClip::kSampleRate, 0.5f));
    const float full = 0.5f * 0.5f * 32767;  // the clip's level through the mixer's half-level headroom
    auto clip = HalfSecond();
    const int a = mixer->Start(level, false, 0.5f);
    EXPECT_GE(a, 0);
    EXPECT_NEAR(meter.Peak(), 0.5f * full, 0.02f * full) << "one voice at half gain";
    const int b = mixer->Start(clip, true, 1.f);
    EXPECT_NE(a, b) << "voices are never reused";
    mixer->Stop(a);
    mixer->Stop(a);  // twice is harmless
    mixer->Stop(12345);
    mixer->Stop(b);
    EXPECT_EQ(meter.Peak(), 0) << "both stopped";

    const int c = mixer->Start(level, true, 1.f);
    EXPECT_NEAR(meter.Peak(), full, 0.02f * full);
    mixer->SetGain(c, 0.2f);
    EXPECT_NEAR(meter.Peak(), 0.2f * full, 0.02f * full);
    mixer->SetGain(b, 0.9f);  // a stopped voice: nothing changes
    EXPECT_NEAR(meter.Peak(), 0.2f * full, 0.02f * full);
    mixer->Stop(c);
    EXPECT_EQ(meter.Peak(), 0);
    EXPECT_EQ(mixer->Start(nullptr, false, 1), -1);
}

}  // namespace
}  // namespace lumeko::test
