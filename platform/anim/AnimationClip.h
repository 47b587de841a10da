// An animation clip: keyed curves over the properties of an object and its children, and events that call
// components' registered methods by name at given times. Clips are content (content/anims/NAME.json, format
// in docs/content-format.md), parsed once and shared read-only by every player.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

enum class CurveTarget {
    Position,  // Transform local position
    Rotation,  // Transform local rotation about z, degrees
    Scale,     // Transform local scale
    Active,    // the object's own active flag
    Field,     // a registered field of a component on the object
};

/// One animated property. Keys hold `width` numbers each; values between keys are interpolated linearly,
/// or held until the next key for `step` curves (bools always step).
struct AnimationCurve {
    std::string path;  // child path from the animated object ("Panel/Title"); empty for the object itself
    CurveTarget target = CurveTarget::Position;
    std::string component;  // Field: the registered component type ("Image"); empty: the first component
                            // of the object that registers the field (how "color" and "alpha" key)
    std::string field;      // Field: the registered field ("color")
    int channel = -1;       // one element of a vector or colour (x y z w / r g b a = 0..3); -1 for all
    bool step = false;
    int width = 1;
    std::vector<float> times;   // ascending
    std::vector<float> values;  // width per key

    /// The value at `time` into `out` (width numbers); before the first key the first, after the last the
    /// last.
    void Sample(float time, float* out) const;
};

/// A call made when playback passes `time`: every component of the animated object that registers
/// `method` receives it, with the argument converted to what the method takes.
struct AnimationEvent {
    float time = 0;
    std::string method;
    ArgKind given = ArgKind::None;  // which argument the content gave
    int intArg = 0;
    float floatArg = 0;
    std::string stringArg;
    std::string objectPath;  // ArgKind::Object: a child path from the animated object ("." for itself)
};

struct AnimationClip {
    std::string name;  // the content name ("Alert/Close")
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationCurve> curves;
    std::vector<AnimationEvent> events;  // by time, in content order for equal times

    struct ParseResult {
        std::shared_ptr<const AnimationClip> clip;
        std::optional<ContentError> error;
    };
    /// A clip from its JSON. `file` names it in errors; `fieldPrefix` is put before field names (a clip
    /// written inside a controller reports "states[2].clip.curves[0]...").
    static ParseResult Parse(const Json& json, const std::string& file, std::string name,
                             const std::string& fieldPrefix = {});
};

}  // namespace lumeko
