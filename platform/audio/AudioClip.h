// A sound: mono samples at 44,100 Hz, synthesised once from a small descriptor (content/sounds/NAME.json:
// voices of oscillators or noise with envelopes, playing notes or sequences; format in
// docs/content-format.md). No recorded audio ships with the game. Shared read-only by every source.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

class AudioClip {
public:
    /// Every clip and every delay counted in samples uses this rate.
    static constexpr int kSampleRate = 44100;

    std::string name;

    /// The samples, mono, -1..1. A synthesised clip renders them on the first call (any thread; later
    /// calls wait for it), so that a game nobody can hear (headless, a solver's workers) never pays for
    /// them; an audible output asks at load (SoundAssets), not in the middle of play.
    const std::vector<float>& samples() const;
    /// Whether the samples are there already (a silent game never renders them).
    bool rendered() const { return rendered_flag_.load(std::memory_order_acquire); }
    /// Known without rendering.
    std::int64_t sampleCount() const { return count_; }
    double length() const { return static_cast<double>(count_) / kSampleRate; }

    /// A clip of ready samples (tests, tools).
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<float> samples);

    struct ParseResult {
        std::shared_ptr<const AudioClip> clip;
        std::optional<ContentError> error;
    };
    /// Reads a descriptor: every error is found here, the samples come on first use. `file` names it in
    /// errors. Deterministic: the same descriptor gives the same samples (noise comes from a fixed seed).
    static ParseResult Synthesize(const Json& json, const std::string& file, std::string name);

private:
    std::int64_t count_ = 0;
    mutable std::once_flag rendered_;
    mutable std::atomic<bool> rendered_flag_{false};
    mutable std::vector<float> samples_;
    mutable std::function<std::vector<float>()> render_;  // empty once rendered, or for ready samples
};

/// A frequency in Hz from a note name: "A4" is 440, "C#5", "Bb3"; nothing when it is not one.
std::optional<double> NoteFrequency(std::string_view note);

}  // namespace lumeko
