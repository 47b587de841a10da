/*
 * Turns sound names into parsed clips and keeps each result until the cache is cleared. Scene
 * fields come in through FromJson, which calls Load; Load reads and checks the descriptor, and the
 * flag set by SetAudible decides whether its samples are rendered at once. The cache and the flag
 * are shared without a lock.
 */
#include "platform/audio/SoundAssets.h"
#include "platform/engine/ContentHints.h"

#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine/JsonDepth.h"

namespace lumeko {

namespace {
std::map<std::string, AudioClip::ParseResult>& Cache() {
    static std::map<std::string, AudioClip::ParseResult> cache;
    return cache;
}
bool audible = false;
}  // namespace

AudioClip::ParseResult SoundAssets::Load(const Content& content, const std::string& name) {
    // The content root is part of the key, so one name under two roots gives two entries.
    const std::string key = (content.root() / "sounds" / name).string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    AudioClip::ParseResult r;
    auto file = content.Find("sounds", name);
    if (!file) {
        r.error = ContentError{"content/sounds/" + name + ".json", "", "",
                               "no sound named \"" + name + "\"" + DidYouMean(name, content.Names("sounds"))};
    } else {
        const std::string display = content.Display(*file);
        std::ifstream in(*file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const bool shallow = JsonDepthWithin(text.str());
        Json json = shallow ? Json::parse(text.str(), nullptr, false) : Json();
        // The order matters: a file that did not open leaves empty text, which would otherwise be
        // reported as invalid JSON, and text nested too deep was never parsed.
        if (!in)
            r.error = ContentError{display, "", "", "cannot be read"};
        else if (!shallow)
            r.error = ContentError{display, "", "", kJsonTooDeep};
        else if (json.is_discarded())
            r.error = ContentError{display, "", "", "is not valid JSON"};
        else
            r = AudioClip::Synthesize(json, display, name);
    }
    if (audible && r.clip) r.clip->samples();
    // Errors are kept too: a missing sound gives the same error until ClearCache, even if its file
    // appears meanwhile.
    cache[key] = r;
    return r;
}

void SoundAssets::ClearCache() { Cache().clear(); }

void SoundAssets::SetAudible(bool on) {
    audible = on;
    if (!on) return;
    for (const auto& [key, r] : Cache())
        if (r.clip) r.clip->samples();
}

std::optional<std::string> FieldTraits<SoundAsset>::FromJson(const Json& j, SoundAsset& out, LoadContext& ctx) {
    // Emptied first, so a failed load leaves no earlier sound in the field.
    out = {};
    if (j.is_null() || (j.is_string() && j.get_ref<const std::string&>().empty())) return std::nullopt;
    if (!j.is_string()) return "expected a sound name";
    auto r = SoundAssets::Load(ctx.content(), j.get<std::string>());
    if (r.error) return r.error->ToString();
    out = {j.get<std::string>(), r.clip};
    return std::nullopt;
}

}  // namespace lumeko
