// A sound: mono samples at 44,100 Hz, synthesised once from a small descriptor (content/sounds/NAME.json:
// voices of oscillators or noise with envelopes, playing notes or sequences; format in
// docs/content-format.md). No recorded audio ships with the game. Shared read-only by every source.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

struct AudioClip {
    /// Every clip and every delay counted in samples uses this rate.
    static constexpr int kSampleRate = 44100;

    std::string name;
    std::vector<float> samples;  // mono, -1..1

    std::int64_t sampleCount() const { return static_cast<std::int64_t>(samples.size()); }
    double length() const { return static_cast<double>(samples.size()) / kSampleRate; }

    struct ParseResult {
        std::shared_ptr<const AudioClip> clip;
        std::optional<ContentError> error;
    };
    /// Reads a descriptor and renders it. `file` names it in errors. Deterministic: the same descriptor
    /// gives the same samples (noise comes from a fixed seed).
    static ParseResult Synthesize(const Json& json, const std::string& file, std::string name);
};

/// A frequency in Hz from a note name: "A4" is 440, "C#5", "Bb3"; nothing when it is not one.
std::optional<double> NoteFrequency(std::string_view note);

}  // namespace lumeko
