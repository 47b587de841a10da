/*
 * Turns a clip's JSON into checked curves and events, and samples a curve at a given time.
 * AnimationClip::Parse hands each list entry to ParseCurve or ParseEvent, and the work stops at
 * the first problem. One Parser is passed through every step and carries the error, so the helpers
 * need only return false. Sample relies on what the parsing ensures: key times that do not
 * decrease, and exactly width numbers for each key.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string_view>

#include "platform/engine/ContentReader.h"

namespace lumeko {

// Times outside the keys are clamped to the first or last value; between keys the two neighbours
// are blended. With keys 10 at 0 s and 30 at 2 s, time 0.5 gives t = 0.25 and the value 15. A
// curve without keys leaves `out` untouched, so the caller's numbers stay.
void AnimationCurve::Sample(float time, float* out) const {
    const size_t n = times.size();
    const size_t w = static_cast<size_t>(width);
    if (n == 0) return;
    if (time <= times.front() || n == 1) {
        std::copy_n(values.begin(), w, out);
        return;
    }
    if (time >= times.back()) {
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>((n - 1) * w), w, out);
        return;
    }
    // The first key after `time`; the segment is [hi - 1, hi].
    size_t hi = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    // The early returns leave only times strictly between the first and last key, so hi is at
    // least 1 and at most n - 1. Two keys at the same time make a jump: for times 0, 1, 1, 2 and
    // time 1, hi is 3 and lo is 2, so the later of the pair applies.
    size_t lo = hi - 1;
    const float* a = &values[lo * w];
    const float* b = &values[hi * w];
    if (step) {
        std::copy_n(a, w, out);
        return;
    }
    float span = times[hi] - times[lo];
    float t = span > 0 ? (time - times[lo]) / span : 1.f;
    for (size_t i = 0; i < w; ++i) out[i] = a[i] + (b[i] - a[i]) * t;
}

namespace {

struct Parser : ContentReader {
    bool Number(const Json& j, const std::string& field, float& out, bool nonNegative) {
        if (!j.is_number()) return Fail(field, "expected a number");
        out = j.get<float>();
        // Tested after the conversion, because a number that fits a double, such as 1e60, is too
        // large for a float.
        if (!std::isfinite(out)) return Fail(field, "expected a finite number");
        if (nonNegative && out < 0) return Fail(field, "expected a number of 0 or more");
        return true;
    }
};

// Both sets of letters share one index, so "position.r" is read as "position.x". The result is -1
// for anything else, which is also the value a curve uses for "all channels", so callers must
// refuse it and not store it as a choice.
int ChannelIndex(std::string_view c) {
    if (c == "x" || c == "r") return 0;
    if (c == "y" || c == "g") return 1;
    if (c == "z" || c == "b") return 2;
    if (c == "w" || c == "a") return 3;
    return -1;
}

// "position", "scale.x", "rotation", "active", "color", "alpha", "Image.color", "Image.color.a".
bool ParseProperty(Parser& p, const std::string& field, const std::string& text, AnimationCurve& c) {
    std::vector<std::string> parts;
    // Splits at every dot and keeps empty parts: "Image..a" gives "Image", "" and "a", so the
    // check after the loop can refuse doubled, leading or trailing dots.
    size_t start = 0;
    while (true) {
        size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    for (const auto& part : parts)
        if (part.empty()) return p.Fail(field, "expected a property like \"position\" or \"Image.color.a\"");
    const std::string& head = parts[0];
    auto channel = [&](const std::string& name) {
        c.channel = ChannelIndex(name);
        if (c.channel < 0) return p.Fail(field, "unknown channel \"" + name + "\" (x, y, z, w or r, g, b, a)");
        return true;
    };
    if (head == "position" || head == "scale") {
        c.target = head == "position" ? CurveTarget::Position : CurveTarget::Scale;
        if (parts.size() > 2) return p.Fail(field, "expected \"" + head + "\" or \"" + head + ".x\"");
        if (parts.size() == 2) {
            if (!channel(parts[1])) return false;
            // "w" and "a" are known channels with index 3, so they pass the lookup and have to be
            // refused here.
            if (c.channel > 2) return p.Fail(field, "a transform has only x, y and z");
        }
        return true;
    }
    if (head == "rotation" || head == "active") {
        if (parts.size() != 1) return p.Fail(field, "\"" + head + "\" has no channels");
        c.target = head == "rotation" ? CurveTarget::Rotation : CurveTarget::Active;
        return true;
    }
    // "color" and "alpha" key whichever component of the object has a colour field named "color" (a
    // sprite, an image, a text), so clips need not know which kind of picture they fade.
    if (head == "color" || head == "alpha") {
        c.target = CurveTarget::Field;
        c.field = "color";
        if (head == "alpha") {
            if (parts.size() != 1) return p.Fail(field, "\"alpha\" has no channels");
            // Channel 3 makes "alpha" the same as "color.a".
            c.channel = 3;
            return true;
        }
        if (parts.size() > 2) return p.Fail(field, "expected \"color\" or \"color.r\" (r, g, b, a)");
        return parts.size() == 2 ? channel(parts[1]) : true;
    }
    // A single word that is none of the names above ends here. Two or three parts are taken as
    // component, field and channel; whether such a component or field exists is not checked while
    // parsing.
    if (parts.size() < 2 || parts.size() > 3)
        return p.Fail(field, "expected position, rotation, scale, active, color, alpha or \"Component.field\"");
    c.target = CurveTarget::Field;
    c.component = parts[0];
    c.field = parts[1];
    if (parts.size() == 3) return channel(parts[2]);
    return true;
}

// A key's value as numbers: a number, a bool, a list of 2 to 4 numbers or a "#RRGGBB(AA)" colour.
bool ParseValue(Parser& p, const std::string& field, const Json& v, std::vector<float>& out, bool& isBool) {
    // The caller passes the same vector for every key, so the previous key's numbers must go
    // first.
    out.clear();
    isBool = false;
    if (v.is_boolean()) {
        // A bool is stored as 1 or 0 like other values; the flag is what still tells true from the
        // number 1.
        isBool = true;
        out.push_back(v.get<bool>() ? 1.f : 0.f);
        return true;
    }
    if (v.is_number()) {
        float f = 0;
        if (!p.Number(v, field, f, false)) return false;
        out.push_back(f);
        return true;
    }
    if (v.is_string()) {
        Color col;
        if (!Color::FromHex(v.get_ref<const std::string&>().c_str(), col))
            return p.Fail(field, "expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
        // A colour gives four numbers even without an alpha part, so it can share a curve with
        // four-number lists.
        out = {col.r, col.g, col.b, col.a};
        return true;
    }
    // A list of one number is refused; a single value is written bare.
    if (v.is_array() && v.size() >= 2 && v.size() <= 4) {
        for (size_t i = 0; i < v.size(); ++i) {
            float f = 0;
            if (!p.Number(v[i], field + "[" + std::to_string(i) + "]", f, false)) return false;
            out.push_back(f);
        }
        return true;
    }
    return p.Fail(field, "expected a number, true or false, a list of 2 to 4 numbers or a colour");
}

// The property is read before the keys, but whether the two fit together is checked last, once the
// target, channel and width are all known.
bool ParseCurve(Parser& p, const std::string& field, const Json& j, AnimationCurve& c) {
    if (!j.is_object()) return p.Fail(field, "expected an object");
    if (!p.OnlyKeys(j, field, {"path", "property", "keys", "step"})) return false;
    if (j.contains("path")) {
        if (!j["path"].is_string()) return p.Fail(field + ".path", "expected a child path (text)");
        c.path = j["path"].get<std::string>();
        // "." and a missing path both mean the animated object itself, stored as an empty path.
        if (c.path == ".") c.path.clear();
    }
    if (!j.contains("property") || !j["property"].is_string())
        return p.Fail(field + ".property", "expected a property name (text)");
    if (!ParseProperty(p, field + ".property", j["property"].get<std::string>(), c)) return false;
    if (j.contains("step")) {
        if (!j["step"].is_boolean()) return p.Fail(field + ".step", "expected true or false");
        c.step = j["step"].get<bool>();
    }
    const std::string keysField = field + ".keys";
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
        return p.Fail(keysField, "expected a list of [time, value] keys");
    const Json& keys = j["keys"];
    std::vector<float> value;
    bool anyBool = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string kf = keysField + "[" + std::to_string(i) + "]";
        const Json& k = keys[i];
        if (!k.is_array() || k.size() != 2) return p.Fail(kf, "expected [time, value]");
        float t = 0;
        if (!p.Number(k[0], kf + "[0]", t, true)) return false;
        // Equal times are allowed, since they make a jump; only going backwards is refused, as
        // Sample searches the times as a sorted list.
        if (!c.times.empty() && t < c.times.back()) return p.Fail(kf + "[0]", "key times must not decrease");
        bool isBool = false;
        if (!ParseValue(p, kf + "[1]", k[1], value, isBool)) return false;
        if (i == 0) c.width = static_cast<int>(value.size());
        // The first key sets the width and the kind for the whole curve. Width alone is not
        // enough: true followed by 1 has width 1 both times, but is refused because only one of
        // them is a bool.
        if (static_cast<int>(value.size()) != c.width || (i > 0 && isBool != anyBool))
            return p.Fail(kf + "[1]", "every key of a curve needs the same kind of value");
        anyBool = isBool;
        c.times.push_back(t);
        // Values lie in one flat list: key i starts at i * width, which is how Sample finds it.
        c.values.insert(c.values.end(), value.begin(), value.end());
    }
    // Overrides a "step" of false, as there is nothing between true and false to blend.
    if (anyBool) c.step = true;
    // All keys have the same width by now, so a mismatch with the property is reported at the
    // first key.
    const std::string vf = keysField + "[0][1]";
    switch (c.target) {
        case CurveTarget::Position:
        case CurveTarget::Scale:
            if (c.channel >= 0 && c.width != 1) return p.Fail(vf, "a single channel takes numbers");
            if (c.channel < 0 && c.target == CurveTarget::Position && (c.width < 2 || c.width > 3))
                return p.Fail(vf, "a position takes [x, y] or [x, y, z]");
            // Unlike a position, a scale may be a single number, so only four numbers are refused
            // here.
            if (c.channel < 0 && c.target == CurveTarget::Scale && c.width > 3)
                return p.Fail(vf, "a scale takes a number, [x, y] or [x, y, z]");
            break;
        case CurveTarget::Rotation:
            // A bool also has width 1, so it needs its own test.
            if (c.width != 1 || anyBool) return p.Fail(vf, "a rotation takes degrees (a number)");
            break;
        case CurveTarget::Active:
            if (!anyBool) return p.Fail(vf, "\"active\" takes true or false");
            break;
        case CurveTarget::Field:
            // With no channel, any width passes: the field's own type is not looked up here.
            if (c.channel >= 0 && c.width != 1) return p.Fail(vf, "a single channel takes numbers");
            break;
    }
    return true;
}

bool ParseEvent(Parser& p, const std::string& field, const Json& j, AnimationEvent& e) {
    if (!j.is_object()) return p.Fail(field, "expected an object");
    if (!p.OnlyKeys(j, field, {"time", "method", "int", "float", "string", "object"})) return false;
    if (!j.contains("time")) return p.Fail(field + ".time", "expected a time in seconds");
    if (!p.Number(j["time"], field + ".time", e.time, true)) return false;
    if (!j.contains("method") || !j["method"].is_string() || j["method"].get_ref<const std::string&>().empty())
        return p.Fail(field + ".method", "expected a method name");
    e.method = j["method"].get<std::string>();
    // Counts the arguments given. Each one found overwrites e.given, so without the check at the
    // end the last kind read would win unnoticed.
    int given = 0;
    if (j.contains("int")) {
        ++given;
        if (!j["int"].is_number_integer()) return p.Fail(field + ".int", "expected a whole number");
        e.given = ArgKind::Int;
        e.intArg = j["int"].get<int>();
        // The number is kept in both forms, whichever was written: int 3 also gives 3.0, and float
        // 2.7 also gives 2, as the conversion cuts towards zero.
        e.floatArg = static_cast<float>(e.intArg);
    }
    if (j.contains("float")) {
        ++given;
        if (!p.Number(j["float"], field + ".float", e.floatArg, false)) return false;
        e.given = ArgKind::Float;
        e.intArg = static_cast<int>(e.floatArg);
    }
    if (j.contains("string")) {
        ++given;
        if (!j["string"].is_string()) return p.Fail(field + ".string", "expected a text");
        e.given = ArgKind::String;
        e.stringArg = j["string"].get<std::string>();
    }
    if (j.contains("object")) {
        ++given;
        if (!j["object"].is_string()) return p.Fail(field + ".object", "expected a child path (text)");
        e.given = ArgKind::Object;
        e.objectPath = j["object"].get<std::string>();
    }
    if (given > 1) return p.Fail(field, "an event takes at most one of int, float, string and object");
    return true;
}

}  // namespace

// The length is settled last, because it depends on the latest key or event found in the lists. An
// empty object is a valid clip of length 0 with nothing in it.
AnimationClip::ParseResult AnimationClip::Parse(const Json& json, const std::string& file, std::string name,
                                                const std::string& fieldPrefix) {
    Parser p{{file, std::nullopt}};
    auto f = [&](const std::string& key) { return fieldPrefix.empty() ? key : fieldPrefix + "." + key; };
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    // Returns the error that the failing step left in p, with no clip, so a half-built clip never
    // reaches the caller.
    auto fail = [&]() { return ParseResult{nullptr, p.error}; };

    if (!json.is_object()) {
        p.Fail(fieldPrefix, "expected a clip (an object with \"curves\" or \"events\")");
        return fail();
    }
    if (!p.OnlyKeys(json, fieldPrefix, {"length", "loop", "curves", "events"})) return fail();
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) {
            p.Fail(f("loop"), "expected true or false");
            return fail();
        }
        clip->loop = json["loop"].get<bool>();
    }
    float lastTime = 0;
    if (json.contains("curves")) {
        const Json& curves = json["curves"];
        if (!curves.is_array()) {
            p.Fail(f("curves"), "expected a list");
            return fail();
        }
        for (size_t i = 0; i < curves.size(); ++i) {
            AnimationCurve c;
            if (!ParseCurve(p, f("curves[" + std::to_string(i) + "]"), curves[i], c)) return fail();
            // ParseCurve refuses an empty key list and decreasing times, so back() exists and is
            // the curve's latest time.
            lastTime = std::max(lastTime, c.times.back());
            clip->curves.push_back(std::move(c));
        }
    }
    if (json.contains("events")) {
        const Json& events = json["events"];
        if (!events.is_array()) {
            p.Fail(f("events"), "expected a list");
            return fail();
        }
        for (size_t i = 0; i < events.size(); ++i) {
            AnimationEvent e;
            if (!ParseEvent(p, f("events[" + std::to_string(i) + "]"), events[i], e)) return fail();
            lastTime = std::max(lastTime, e.time);
            clip->events.push_back(std::move(e));
        }
        // Events may be written in any order, unlike keys. A stable sort is needed to keep the
        // written order of events at the same time.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
    // Without "length", the clip ends at its last key or event: keys up to 1.5 and an event at 2
    // give 2. A written 3 would add a second after that event, and a written 1 is refused, as it
    // would cut content off.
    clip->length = lastTime;
    if (json.contains("length")) {
        if (!p.Number(json["length"], f("length"), clip->length, true)) return fail();
        if (clip->length < lastTime) {
            p.Fail(f("length"), "shorter than the clip's last key or event");
            return fail();
        }
    }
    // Reached, for example, by a looping clip whose keys are all at time 0 and which gives no
    // length: it would have no duration to repeat.
    if (clip->loop && clip->length <= 0) {
        p.Fail(f("length"), "a looping clip needs a length above 0");
        return fail();
    }
    return ParseResult{std::move(clip), std::nullopt};
}

}  // namespace lumeko
