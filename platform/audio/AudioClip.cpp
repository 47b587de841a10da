#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string_view>

#include "platform/engine/ContentReader.h"

namespace lumeko {

std::optional<double> NoteFrequency(std::string_view note) {
    if (note.size() < 2) return std::nullopt;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    const char letter = note[0];
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#')
        ++semitone, ++i;
    else if (note[i] == 'b')
        --semitone, ++i;
    if (i >= note.size()) return std::nullopt;
    bool negative = false;
    if (note[i] == '-') negative = true, ++i;
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return std::nullopt;
    const int octave = (negative ? -1 : 1) * (note[i] - '0');
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxSeconds = 120;  // a descriptor is a jingle or a loop, never an album

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Envelope {
    double attack = 0.005, decay = 0.05, sustain = 0.8, release = 0.05;

    double At(double t, double held) const {
        if (t < 0) return 0;
        double level;
        if (t < attack)
            level = t / attack;
        else if (t < attack + decay)
            level = 1 - (1 - sustain) * (t - attack) / decay;
        else
            level = sustain;
        if (t < held) return level;
        // The release starts from wherever the note was when it was let go.
        const double atRelease = At(held - 1e-12, held + 1);
        const double r = (t - held) / release;
        return r >= 1 ? 0 : atRelease * (1 - r);
    }
};

struct Note {
    double at = 0, length = 0;  // seconds
    double freq = 0, toFreq = 0;
    double volume = 1;
};

struct Voice {
    Wave wave = Wave::Sine;
    double volume = 0.5;
    double duty = 0.5;
    double lowpass = 0, lowpassTo = 0;  // Hz; 0: none
    double vibratoRate = 0, vibratoDepth = 0;
    Envelope env;
    std::vector<Note> notes;
};

// Deterministic noise: the same descriptor sounds the same on every run and machine.
struct Noise {
    std::uint32_t state = 0x2545F491u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

struct Reader : ContentReader {
    // An optional number within [lo, hi].
    bool Number(const Json& j, const char* key, const std::string& field, double& out, double lo, double hi) {
        if (!j.contains(key)) return true;
        const std::string f = field.empty() ? key : field + "." + key;
        if (!j[key].is_number()) return Fail(f, "expected a number");
        const double v = j[key].get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            std::ostringstream m;
            m << "expected a number from " << lo << " to " << hi;
            return Fail(f, m.str());
        }
        out = v;
        return true;
    }
    bool Pitch(const Json& v, const std::string& field, double& out) {
        if (v.is_number()) {
            const double f = v.get<double>();
            if (!std::isfinite(f) || f <= 0 || f > 20000) return Fail(field, "expected a frequency from 0 to 20000 Hz");
            out = f;
            return true;
        }
        if (v.is_string()) {
            if (auto f = NoteFrequency(v.get_ref<const std::string&>())) {
                out = *f;
                return true;
            }
        }
        return Fail(field, "expected a note name (\"A4\", \"C#5\", \"Bb3\") or a frequency in Hz");
    }
};

bool ReadVoice(Reader& r, const std::string& field, const Json& j, double beat, Voice& v) {
    if (!j.is_object()) return r.Fail(field, "expected an object");
    if (!r.OnlyKeys(
            j, field,
            {"wave", "volume", "duty", "envelope", "lowpass", "lowpassTo", "vibrato", "notes", "sequence", "start"}))
        return false;
    if (j.contains("wave")) {
        const Json& w = j["wave"];
        if (w == "sine")
            v.wave = Wave::Sine;
        else if (w == "triangle")
            v.wave = Wave::Triangle;
        else if (w == "square")
            v.wave = Wave::Square;
        else if (w == "saw")
            v.wave = Wave::Saw;
        else if (w == "noise")
            v.wave = Wave::Noise;
        else
            return r.Fail(field + ".wave", "expected \"sine\", \"triangle\", \"square\", \"saw\" or \"noise\"");
    }
    if (!r.Number(j, "volume", field, v.volume, 0, 4) || !r.Number(j, "duty", field, v.duty, 0.01, 0.99) ||
        !r.Number(j, "lowpass", field, v.lowpass, 0, 20000) || !r.Number(j, "lowpassTo", field, v.lowpassTo, 0, 20000))
        return false;
    if (v.lowpassTo > 0 && v.lowpass <= 0) return r.Fail(field + ".lowpassTo", "needs \"lowpass\" to start from");
    if (v.lowpassTo <= 0) v.lowpassTo = v.lowpass;
    if (j.contains("envelope")) {
        const Json& e = j["envelope"];
        const std::string ef = field + ".envelope";
        if (!e.is_object()) return r.Fail(ef, "expected {\"attack\", \"decay\", \"sustain\", \"release\"}");
        if (!r.OnlyKeys(e, ef, {"attack", "decay", "sustain", "release"})) return false;
        if (!r.Number(e, "attack", ef, v.env.attack, 0.0005, 10) ||
            !r.Number(e, "decay", ef, v.env.decay, 0.0005, 10) || !r.Number(e, "sustain", ef, v.env.sustain, 0, 1) ||
            !r.Number(e, "release", ef, v.env.release, 0.0005, 10))
            return false;
    }
    if (j.contains("vibrato")) {
        const Json& vib = j["vibrato"];
        const std::string vf = field + ".vibrato";
        if (!vib.is_object()) return r.Fail(vf, "expected {\"rate\": Hz, \"depth\": semitones}");
        if (!r.OnlyKeys(vib, vf, {"rate", "depth"})) return false;
        if (!r.Number(vib, "rate", vf, v.vibratoRate, 0, 40) || !r.Number(vib, "depth", vf, v.vibratoDepth, 0, 12))
            return false;
    }
    double start = 0;
    if (!r.Number(j, "start", field, start, 0, 1e6)) return false;
    if (j.contains("notes")) {
        const Json& notes = j["notes"];
        if (!notes.is_array()) return r.Fail(field + ".notes", "expected a list");
        for (size_t i = 0; i < notes.size(); ++i) {
            const std::string nf = field + ".notes[" + std::to_string(i) + "]";
            const Json& n = notes[i];
            if (!n.is_object()) return r.Fail(nf, "expected {\"at\", \"length\", \"pitch\"}");
            if (!r.OnlyKeys(n, nf, {"at", "length", "pitch", "to", "volume"})) return false;
            Note note;
            double at = 0, length = 0;
            if (!r.Number(n, "at", nf, at, 0, 1e6) || !r.Number(n, "volume", nf, note.volume, 0, 4)) return false;
            if (!n.contains("length")) return r.Fail(nf + ".length", "expected the note's length");
            if (!r.Number(n, "length", nf, length, 0.0001, 1e6)) return false;
            note.at = (start + at) * beat;
            note.length = length * beat;
            note.freq = 440;
            if (n.contains("pitch") && !r.Pitch(n["pitch"], nf + ".pitch", note.freq)) return false;
            if (!n.contains("pitch") && v.wave != Wave::Noise) return r.Fail(nf + ".pitch", "expected a pitch");
            note.toFreq = note.freq;
            if (n.contains("to") && !r.Pitch(n["to"], nf + ".to", note.toFreq)) return false;
            v.notes.push_back(note);
        }
    }
    if (j.contains("sequence")) {
        // "C4:1 E4:0.5 r:0.5 G4:2": notes one after the other; "r" rests.
        const std::string sf = field + ".sequence";
        if (!j["sequence"].is_string()) return r.Fail(sf, "expected a text of NOTE:LENGTH steps");
        std::istringstream in(j["sequence"].get<std::string>());
        std::string step;
        double at = start;
        for (int k = 0; in >> step; ++k) {
            const std::string stepField = sf + " step " + std::to_string(k + 1) + " \"" + step + "\"";
            const size_t colon = step.find(':');
            if (colon == std::string::npos) return r.Fail(stepField, "expected NOTE:LENGTH, e.g. \"C4:1\"");
            const std::string name = step.substr(0, colon);
            char* end = nullptr;
            const std::string lengthText = step.substr(colon + 1);
            const double length = std::strtod(lengthText.c_str(), &end);
            if (lengthText.empty() || *end != '\0' || !std::isfinite(length) || length <= 0 || length > 1e6)
                return r.Fail(stepField, "expected a length above 0 after ':'");
            if (name != "r") {
                Note note;
                if (!r.Pitch(Json(name), stepField, note.freq)) return false;
                note.toFreq = note.freq;
                note.at = at * beat;
                note.length = length * beat;
                v.notes.push_back(note);
            }
            at += length;
        }
    }
    if (v.notes.empty()) return r.Fail(field, "a voice needs \"notes\" or a \"sequence\"");
    return true;
}

// Band-limited oscillators. A waveform with corners (saw, square, triangle) computed sample by sample
// carries harmonics far above half the sample rate, and those fold back as inharmonic whistles. Each
// waveform is instead read from single-cycle tables, one per octave band of the pitch, that hold only the
// harmonics a note of that band can carry below kCeiling. Bands are a sixth of an octave wide, so a note
// loses at most the harmonics of its top 12 %; neighbouring bands are blended so that a glide changes its
// brightness smoothly.
class WaveTables {
public:
    static const WaveTables& Get() {
        static const WaveTables tables;
        return tables;
    }

    double Saw(double phase, double freq) const { return Read(saw_, phase, freq); }
    double Triangle(double phase, double freq) const { return Read(triangle_, phase, freq); }
    /// A pulse high for `duty` of the period: the difference of two saws, so it shares their band limit.
    double Square(double phase, double freq, double duty) const {
        double shifted = phase - duty;
        if (shifted < 0) shifted += 1;
        return Saw(shifted, freq) - Saw(phase, freq) + (2 * duty - 1);
    }

private:
    static constexpr int kSize = 4096;
    static constexpr double kLowest = 20;  // band b serves kLowest x 2^(b / 6) up to 2^(1 / 6) times that
    static constexpr int kPerOctave = 6;
    static constexpr int kBands = 11 * kPerOctave;  // the last ones reach past half the sample rate
    static constexpr double kCeiling = 20000;       // below half of 44,100 Hz, with room to spare
    using Table = std::vector<float>;               // kSize + 1 samples: the first repeated, for interpolation
    using Bands = std::vector<Table>;

    WaveTables() {
        std::vector<double> sine(kSize);
        for (int n = 0; n < kSize; ++n) sine[n] = std::sin(2 * kPi * n / kSize);
        auto cosine = [&](long long i) { return sine[static_cast<size_t>((i + kSize / 4) % kSize)]; };
        for (int b = 0; b < kBands; ++b) {
            const double top = kLowest * std::pow(2.0, static_cast<double>(b + 1) / kPerOctave);
            // The fundamental is always kept: a single sine below half the sample rate never folds.
            const int harmonics = std::max(1, static_cast<int>(kCeiling / top));
            std::vector<double> saw(kSize + 1, 0.0), tri(kSize + 1, 0.0);
            for (int k = 1; k <= harmonics; ++k) {
                for (int n = 0; n < kSize; ++n) {
                    const long long i = static_cast<long long>(k) * n % kSize;
                    // 2 phase - 1 = -2/pi sum sin(2 pi k phase) / k
                    saw[n] -= 2 / kPi * sine[static_cast<size_t>(i)] / k;
                    // -1 at phase 0, +1 at one half: -8/pi^2 sum over odd k of cos(2 pi k phase) / k^2
                    if (k % 2 == 1) tri[n] -= 8 / (kPi * kPi) * cosine(i) / (static_cast<double>(k) * k);
                }
            }
            saw[kSize] = saw[0];
            tri[kSize] = tri[0];
            saw_.emplace_back(saw.begin(), saw.end());
            triangle_.emplace_back(tri.begin(), tri.end());
        }
    }

    static double Lookup(const Table& t, double phase) {
        const double x = phase * kSize;
        const auto i = std::min(static_cast<int>(x), kSize - 1);
        const double f = x - i;
        return t[static_cast<size_t>(i)] * (1 - f) + t[static_cast<size_t>(i) + 1] * f;
    }
    static double Read(const Bands& bands, double phase, double freq) {
        const double position = freq > kLowest ? std::log2(freq / kLowest) * kPerOctave : 0;
        const int band = std::min(static_cast<int>(position), kBands - 1);
        const double blend = band + 1 < kBands ? std::min(1.0, position - band) : 0;
        const double a = Lookup(bands[static_cast<size_t>(band)], phase);
        if (blend <= 0) return a;
        return a * (1 - blend) + Lookup(bands[static_cast<size_t>(band) + 1], phase) * blend;
    }

    Bands saw_, triangle_;
};

double Oscillator(Wave wave, double phase, double freq, double duty) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * kPi * phase);
        case Wave::Triangle:
            return WaveTables::Get().Triangle(phase, freq);
        case Wave::Square:
            return WaveTables::Get().Square(phase, freq, duty);
        case Wave::Saw:
            return WaveTables::Get().Saw(phase, freq);
        case Wave::Noise:
            return 0;
    }
    return 0;
}

void Render(const Voice& v, std::vector<double>& mix, bool wrap) {
    const double rate = AudioClip::kSampleRate;
    const size_t total = mix.size();
    Noise noise;
    for (const Note& n : v.notes) {
        const auto first = static_cast<std::int64_t>(std::llround(n.at * rate));
        const auto count = static_cast<std::int64_t>(std::ceil((n.length + v.env.release) * rate));
        double phase = 0, held = 0, filtered = 0;
        // Most notes hold their pitch and most filters their cutoff: pow(1, x) is exactly 1, so skipping it
        // there gives the very same samples at a fraction of the cost (the music is rendered at start-up).
        const bool glides = n.toFreq != n.freq;
        const bool sweeps = v.lowpass > 0 && v.lowpassTo != v.lowpass;
        const double steadyA = v.lowpass > 0 ? 1 - std::exp(-2 * kPi * v.lowpass / rate) : 0;
        for (std::int64_t k = 0; k < count; ++k) {
            const double t = static_cast<double>(k) / rate;
            // Glides are exponential, so they sound even across octaves.
            const double progress = std::min(1.0, t / n.length);
            double freq = glides ? n.freq * std::pow(n.toFreq / n.freq, progress) : n.freq;
            if (v.vibratoDepth > 0) freq *= std::pow(2.0, v.vibratoDepth * std::sin(2 * kPi * v.vibratoRate * t) / 12);
            double s;
            if (v.wave == Wave::Noise) {
                // Sample and hold at the note's pitch: low notes rumble, high ones hiss.
                const double before = phase;
                phase += freq / rate;
                if (k == 0 || std::floor(phase) != std::floor(before)) held = noise.Next();
                s = held;
            } else {
                s = Oscillator(v.wave, phase - std::floor(phase), freq, v.duty);
                phase += freq / rate;
            }
            if (v.lowpass > 0) {
                double a = steadyA;
                if (sweeps) {
                    const double cutoff = v.lowpass * std::pow(v.lowpassTo / v.lowpass, progress);
                    a = 1 - std::exp(-2 * kPi * cutoff / rate);
                }
                filtered += a * (s - filtered);
                s = filtered;
            }
            s *= v.volume * n.volume * v.env.At(t, n.length);
            auto index = first + k;
            if (index >= static_cast<std::int64_t>(total)) {
                if (!wrap || total == 0) break;
                index %= static_cast<std::int64_t>(total);  // a loop's tails ring on at its start
            }
            mix[static_cast<size_t>(index)] += s;
        }
    }
}

}  // namespace

AudioClip::ParseResult AudioClip::Synthesize(const Json& json, const std::string& file, std::string name) {
    Reader r{{file, std::nullopt}};
    auto fail = [&] { return ParseResult{nullptr, r.error}; };
    if (!json.is_object()) return r.Fail("", "expected a sound: an object with \"voices\""), fail();
    if (!r.OnlyKeys(json, "", {"volume", "tempo", "length", "loop", "voices"})) return fail();
    double volume = 0.8, tempo = 0, length = -1;
    bool loop = false;
    if (!r.Number(json, "volume", "", volume, 0, 4) || !r.Number(json, "tempo", "", tempo, 1, 1000) ||
        !r.Number(json, "length", "", length, 0.001, 1e6))
        return fail();
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) return r.Fail("loop", "expected true or false"), fail();
        loop = json["loop"].get<bool>();
    }
    const double beat = tempo > 0 ? 60.0 / tempo : 1.0;
    if (!json.contains("voices") || !json["voices"].is_array() || json["voices"].empty())
        return r.Fail("voices", "expected a list of at least one voice"), fail();
    std::vector<Voice> voices;
    double end = 0;
    for (size_t i = 0; i < json["voices"].size(); ++i) {
        Voice v;
        if (!ReadVoice(r, "voices[" + std::to_string(i) + "]", json["voices"][i], beat, v)) return fail();
        for (const Note& n : v.notes) end = std::max(end, n.at + n.length + v.env.release);
        voices.push_back(std::move(v));
    }
    const double seconds = length > 0 ? length * beat : end;
    if (seconds > kMaxSeconds) return r.Fail(length > 0 ? "length" : "voices", "longer than 120 seconds"), fail();
    if (loop && length <= 0) return r.Fail("length", "a looping sound needs its length"), fail();

    // The slack keeps 1.1 s at 48,510 samples rather than one more for the rounding of the product.
    const auto count = static_cast<size_t>(std::ceil(seconds * kSampleRate - 1e-6));
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->count_ = static_cast<std::int64_t>(count);
    clip->render_ = [voices = std::move(voices), count, loop, volume] {
        std::vector<double> mix(count, 0.0);
        for (const Voice& v : voices) Render(v, mix, loop);
        // Loud mixes are scaled down as a whole rather than clipped: clipping crackles.
        double peak = 0;
        for (double s : mix) peak = std::max(peak, std::fabs(s * volume));
        const double gain = peak > 0.98 ? volume * 0.98 / peak : volume;
        std::vector<float> out(mix.size());
        for (size_t i = 0; i < mix.size(); ++i) out[i] = static_cast<float>(mix[i] * gain);
        return out;
    };
    return ParseResult{std::move(clip), std::nullopt};
}

const std::vector<float>& AudioClip::samples() const {
    std::call_once(rendered_, [this] {
        if (render_) samples_ = render_();
        // The descriptor is not needed any more.
        render_ = nullptr;
        rendered_flag_.store(true, std::memory_order_release);
    });
    return samples_;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->count_ = static_cast<std::int64_t>(samples.size());
    clip->samples_ = std::move(samples);
    clip->samples();
    return clip;
}

}  // namespace lumeko
