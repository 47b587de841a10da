/*
 * Turns small JSON sound descriptors into samples and measures them: level by RMS, pitch by
 * counting sign changes, and unwanted tones with the DFT from Spectrum.h. Descriptors with
 * mistakes must instead come back with an error naming the exact field. The last two tests load
 * the shipped sounds through SoundAssets and check when a clip is rendered as well as how it
 * sounds. Those two share the process-wide sound cache and audible switch, so they clear the cache
 * before loading and put the switch back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/SoundAssets.h"
#include "tests/platform/audio/Spectrum.h"

namespace lumeko::test {
namespace {

AudioClip::ParseResult Synth(const char* json) { return AudioClip::Synthesize(Json::parse(json), "s.json", "s"); }

// Covers from up to but not including to, and the caller must keep to within the samples. An empty
// range gives 0 instead of a division by zero. A square wave of level 0.4 measures 0.4, while a
// sine of that peak measures about 0.28.
double Rms(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0;
}

TEST(SynthTest, NoteNames) {
    struct Case {
        const char* note;
        double hz;  // 0: not a note
    };
    const Case cases[] = {{"A4", 440},       {"A5", 880},     {"C4", 261.6256}, {"C#5", 554.3653},
                          {"Bb3", 233.0819}, {"C-1", 8.1758}, {"H4", 0},        {"C", 0},
                          {"C10", 0},        {"A#", 0},       {"a4", 0},        {"", 0}};
    for (const Case& c : cases) {
        auto f = NoteFrequency(c.note);
        EXPECT_EQ(f.has_value(), c.hz != 0) << c.note;
        if (f && c.hz != 0) {
            EXPECT_NEAR(*f, c.hz, 1e-3) << c.note;
        }
    }
}

TEST(SynthTest, NotesSequencesAndTempoPlaceTheSound) {
    // At 120 beats a minute a beat is 0.5 s: a rest of one beat, then A4 for one beat, then the release.
    auto r = Synth(R"({"tempo": 120, "voices": [{"wave": "square",
        "envelope": {"attack": 0.001, "decay": 0.001, "sustain": 1, "release": 0.1}, "sequence": "r:1 A4:1"}]})");
    ASSERT_FALSE(r.error) << r.error->ToString();
    const auto& s = r.clip->samples();
    // Two beats of 0.5 s plus 0.1 s of release, 48,510 samples at 44,100 Hz.
    EXPECT_EQ(r.clip->sampleCount(), 44100 + 4410);
    // Compared with exactly 0: not even a faint sound may leak into the rest.
    EXPECT_EQ(Rms(s, 0, 22050), 0) << "silent during the rest";
    // The range starts after the attack and decay, which end about 88 samples into the note at
    // 22,050, and stops before the release at 44,100. The descriptor names no volume, so the 0.4
    // also pins the defaults.
    EXPECT_NEAR(Rms(s, 23000, 44000), 0.5 * 0.8, 0.01) << "a square wave at the voice's volume times the sound's";
    // A square wave at 440 Hz changes sign 880 times a second.
    int crossings = 0;
    // The note lasts half a second, so half of the 880 changes are expected. The tolerance of 2
    // allows for the edges of the range.
    for (size_t i = 22051; i < 44100; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
    EXPECT_NEAR(crossings, 440, 2);
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 0.981f) << "loud mixes are scaled down, not clipped";

    auto again = Synth(R"({"tempo": 120, "voices": [{"wave": "square",
        "envelope": {"attack": 0.001, "decay": 0.001, "sustain": 1, "release": 0.1}, "sequence": "r:1 A4:1"}]})");
    EXPECT_EQ(again.clip->samples(), s) << "the same descriptor gives the same samples";
}

TEST(SynthTest, WaveformsWithCornersCarryOnlyTheHarmonicsBelowHalfTheSampleRate) {
    // High notes are where folding shows: the harmonics of 2,500 Hz above 22,050 Hz would come back at
    // 21,600, 19,100 ... Hz, between the true ones. Bins of 10 Hz put every harmonic on a bin.
    const struct {
        // Pitches must be multiples of 10 Hz to land on a bin. A saw's harmonics fall as 1/n, so
        // the second is 20 * log10(1/2) = -6.02 dB. For a square of duty d they go as sin(pi * n *
        // d) / n: at 0.25 that is 0.5 against 0.707, or -3.01 dB, and at 0.5 the second vanishes.
        const char* wave;
        double duty;
        double pitch;
        double secondDb;  // the second harmonic against the fundamental; none (-200) for symmetric waves
    } rows[] = {{"saw", 0.5, 2500, -6.02},     {"square", 0.25, 2500, -3.01}, {"square", 0.5, 2500, -200},
                {"triangle", 0.5, 2500, -200}, {"saw", 0.5, 5000, -6.02},     {"saw", 0.5, 310, -6.02},
                {"triangle", 0.5, 7000, -200}};
    for (const auto& row : rows) {
        std::string json = std::string(R"({"volume": 1, "voices": [{"wave": ")") + row.wave + R"(", "duty": )" +
                           std::to_string(row.duty) +
                           R"(, "volume": 0.5, "envelope": {"attack": 0.01, "decay": 0.01, "sustain": 1},
            "notes": [{"at": 0, "length": 1, "pitch": )" +
                           std::to_string(row.pitch) + "}]}]}";
        auto r = AudioClip::Synthesize(Json::parse(json), "s.json", "s");
        ASSERT_FALSE(r.error) << r.error->ToString();
        const size_t bins = 4410;  // 10 Hz each
        const auto spectrum = MagnitudeSpectrum(r.clip->samples(), 11025, bins);
        const auto fundamental = static_cast<size_t>(row.pitch / 10);
        // Bins within 3 of a harmonic are not counted, which leaves room for the spread of the
        // Hann window. -60 dB is a thousandth of the fundamental's magnitude.
        EXPECT_LT(InharmonicFloorDb(spectrum, fundamental), -60) << row.wave << " at " << row.pitch << " Hz";
        // The -200 rows skip this, as a ratio to a harmonic that is absent has no steady value.
        // The size check keeps the index inside the 2,206 bins for pitches above about 11 kHz.
        if (row.secondDb > -100 && 2 * fundamental < spectrum.size()) {
            EXPECT_NEAR(20 * std::log10(spectrum[2 * fundamental] / spectrum[fundamental]), row.secondDb, 0.5)
                << row.wave << ": still its own timbre, not a sine";
        }
    }
}

// The note ends at 1.0 s, the loop's length, and its release would run on to 1.5 s. The clip must
// stay 44,100 samples long, and since nothing else plays at the start, any level found there is
// the tail.
TEST(SynthTest, ALoopingSoundRingsItsTailsIntoItsStart) {
    auto r = Synth(R"({"length": 1, "loop": true, "voices": [{"wave": "sine",
        "envelope": {"release": 0.5}, "notes": [{"at": 0.8, "length": 0.2, "pitch": "A4"}]}]})");
    ASSERT_FALSE(r.error) << r.error->ToString();
    EXPECT_EQ(r.clip->sampleCount(), 44100);
    EXPECT_GT(Rms(r.clip->samples(), 0, 4410), 0.01) << "the release wrapped to the start";
}

// Array positions in the field path count from 0, but the steps of a sequence count from 1 and are
// quoted. Unknown fields are errors too, and a loop must give its length.
TEST(SynthTest, BadDescriptorsAreRefusedWithTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"voices": []})", "voices"},
        {R"({"voices": [{"wave": "organ", "sequence": "A4:1"}]})", "voices[0].wave"},
        {R"({"voices": [{"wave": "sine"}]})", "voices[0]"},
        {R"({"voices": [{"sequence": "A4:1 Q2:1"}]})", "voices[0].sequence step 2 \"Q2:1\""},
        {R"({"voices": [{"sequence": "A4"}]})", "voices[0].sequence step 1 \"A4\""},
        {R"({"voices": [{"notes": [{"at": 0, "pitch": "A4"}]}]})", "voices[0].notes[0].length"},
        {R"({"voices": [{"notes": [{"at": 0, "length": 1, "pitch": -3}]}]})", "voices[0].notes[0].pitch"},
        {R"({"voices": [{"envelope": {"sustain": 2}, "sequence": "A4:1"}]})", "voices[0].envelope.sustain"},
        {R"({"loop": true, "voices": [{"sequence": "A4:1"}]})", "length"},
        {R"({"length": 500, "voices": [{"sequence": "A4:1"}]})", "length"},
        {R"({"voices": [{"sequence": "A4:1"}], "reverb": 1})", "reverb"},
    };
    for (const Case& c : cases) {
        auto r = Synth(c.json);
        ASSERT_TRUE(r.error) << c.json;
        EXPECT_EQ(r.error->field, c.field) << c.json << ": " << r.error->ToString();
    }
}

TEST(SynthTest, EveryShippedSoundRendersAudiblyWithinRange) {
    std::optional<ContentError> error;
    Content content = Content::Load(LUMEKO_CONTENT_DIR, error);
    ASSERT_FALSE(error);
    const auto names = content.Names("sounds");
    for (const char* expected : {"Tap", "Boing", "Explosion", "Coin", "Win", "Lose", "Music"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
    // A clip left in the cache by another test might already be rendered, which would break the
    // check below.
    SoundAssets::ClearCache();
    for (const std::string& name : names) {
        auto r = SoundAssets::Load(content, name);
        ASSERT_FALSE(r.error) << r.error->ToString();
        // Must come before samples(), which does the rendering.
        EXPECT_FALSE(r.clip->rendered()) << name << ": nobody can hear it yet";
        const auto& s = r.clip->samples();
        EXPECT_EQ(static_cast<std::int64_t>(s.size()), r.clip->sampleCount()) << name << ": its length, known before";
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, 1.f) << name;
        EXPECT_GT(Rms(s, 0, s.size()), 0.01) << name << " is too quiet";
        EXPECT_LT(r.clip->length(), name == "Music" ? 30.0 : 4.0) << name;
    }
    EXPECT_NEAR(SoundAssets::Load(content, "Music").clip->length(), 19.2, 1e-3) << "32 beats at 100 a minute";
}

// The switch works both ways in time: turning it on renders the clips already loaded, seen here
// through the pointer taken earlier, and makes later loads render at once.
TEST(SynthTest, AnAudibleGameRendersItsSoundsAsTheyLoad) {
    std::optional<ContentError> error;
    Content content = Content::Load(LUMEKO_CONTENT_DIR, error);
    ASSERT_FALSE(error);
    SoundAssets::ClearCache();
    auto before = SoundAssets::Load(content, "Tap").clip;
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->rendered());
    SoundAssets::SetAudible(true);
    EXPECT_TRUE(before->rendered()) << "what was loaded before the output opened";
    EXPECT_TRUE(SoundAssets::Load(content, "Coin").clip->rendered()) << "what loads later";
    // The switch outlives the test. Left on, it would make the check for unrendered clips in the
    // test above fail if that ran later in the same process.
    SoundAssets::SetAudible(false);
    SoundAssets::ClearCache();
}

}  // namespace
}  // namespace lumeko::test
