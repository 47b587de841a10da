/*
 * Loads clips and controllers from JSON files and keeps the results in one process-wide cache.
 * Both loaders look in the cache first, then read the file through ReadJson, parse it and store
 * the outcome. The FieldTraits readers sit on top: they turn a name in scene data into a name plus
 * a shared asset, or into an error text.
 */
#include "platform/anim/AnimationAssets.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine/JsonDepth.h"

namespace lumeko {

namespace {

struct Cache {
    std::map<std::string, AnimationClip::ParseResult> clips;
    std::map<std::string, AnimatorController::ParseResult> controllers;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// The file's JSON, or an error naming it.
std::optional<ContentError> ReadJson(const Content& content, const std::string& name, std::string& display, Json& out) {
    auto file = content.Find("anims", name);
    display = "content/anims/" + name + ".json";
    // Until the file is found, the error shows the path where it was expected; after that, the
    // display name of the real file is used.
    if (!file) return ContentError{display, "", "", "no animation named \"" + name + "\""};
    display = content.Display(*file);
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Copying through rdbuf changes the state of the text stream, not of this one, so the test
    // catches a file that did not open.
    if (!in) return ContentError{display, "", "", "cannot be read"};
    // Nesting is measured on the raw text, before the parser builds any values from it.
    if (!JsonDepthWithin(text.str())) return ContentError{display, "", "", kJsonTooDeep};
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested
    // next.
    out = Json::parse(text.str(), nullptr, false);
    if (out.is_discarded()) return ContentError{display, "", "", "is not valid JSON"};
    return std::nullopt;
}

}  // namespace

AnimationClip::ParseResult AnimationAssets::LoadClip(const Content& content, const std::string& name) {
    // The content root is part of the key, so the same name under two roots gives two entries.
    auto key = (content.root() / "anims" / name).string();
    auto& clips = TheCache().clips;
    if (auto it = clips.find(key); it != clips.end()) return it->second;
    std::string display;
    Json json;
    AnimationClip::ParseResult r;
    if (auto err = ReadJson(content, name, display, json)) {
        r.error = err;
    } else if (json.is_object() && json.contains("states")) {
        // A controller's "states" key is tested first, to give a clearer message than the clip
        // parser could.
        r.error = ContentError{display, "", "", "is a controller, not a clip"};
    } else {
        r = AnimationClip::Parse(json, display, name);
    }
    // Failures are stored too: a missing or bad file keeps giving the same error until ClearCache,
    // even if the file has changed since.
    clips[key] = r;
    return r;
}

AnimatorController::ParseResult AnimationAssets::LoadController(const Content& content, const std::string& name) {
    auto key = (content.root() / "anims" / name).string();
    auto& controllers = TheCache().controllers;
    if (auto it = controllers.find(key); it != controllers.end()) return it->second;
    std::string display;
    Json json;
    AnimatorController::ParseResult r;
    if (auto err = ReadJson(content, name, display, json)) {
        r.error = err;
    } else {
        // Clip names are resolved through LoadClip, so these clips come from the same cache as
        // those that fields name directly.
        r = AnimatorController::Parse(json, display, name,
                                      [&content](const std::string& clip) { return LoadClip(content, clip); });
    }
    controllers[key] = r;
    return r;
}

void AnimationAssets::ClearCache() {
    TheCache().clips.clear();
    TheCache().controllers.clear();
}

std::optional<std::string> FieldTraits<ClipAsset>::FromJson(const Json& j, ClipAsset& out, LoadContext& ctx) {
    // Cleared first, so null, an empty name and a failed load all leave a field without name or
    // clip.
    out = {};
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return std::nullopt;
    if (!j.is_string()) return "expected a clip name";
    auto r = AnimationAssets::LoadClip(ctx.content(), j.get<std::string>());
    if (r.error) return r.error->ToString();
    out = {j.get<std::string>(), r.clip};
    return std::nullopt;
}

std::optional<std::string> FieldTraits<ControllerAsset>::FromJson(const Json& j, ControllerAsset& out,
                                                                  LoadContext& ctx) {
    out = {};
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return std::nullopt;
    if (!j.is_string()) return "expected a controller name";
    auto r = AnimationAssets::LoadController(ctx.content(), j.get<std::string>());
    if (r.error) return r.error->ToString();
    out = {j.get<std::string>(), r.controller};
    return std::nullopt;
}

}  // namespace lumeko
