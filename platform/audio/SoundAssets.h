// Sounds by content name (content/sounds/NAME.json), read once on first use and shared (synthesised when
// they can be heard), and the
// field type through which components name them in scene data ("clip": "Coin").
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace lumeko {

namespace SoundAssets {
/// A sound by name. Errors name the file and the field. Cached until ClearCache.
AudioClip::ParseResult Load(const Content& content, const std::string& name);
/// Forgets every loaded sound (sources keep theirs); for tests that rewrite files.
void ClearCache();
/// Whether an output can be heard: then Load renders each sound at once (and this renders those loaded
/// before); otherwise a sound's samples wait for their first use, which a silent game never makes.
/// Silent until set. Main thread only.
void SetAudible(bool audible);
}  // namespace SoundAssets

/// A field naming a sound: the name as content writes it and the rendered clip.
struct SoundAsset {
    std::string name;
    std::shared_ptr<const AudioClip> clip;

    explicit operator bool() const { return clip != nullptr; }
};

/// Content: the sound's name, or null or "" for none. A missing or bad file fails the scene load.
template <>
struct FieldTraits<SoundAsset> {
    static constexpr const char* kind = "sound";
    static Json ToJson(const SoundAsset& a) { return a.name.empty() ? Json(nullptr) : Json(a.name); }
    static std::optional<std::string> FromJson(const Json& j, SoundAsset& out, LoadContext& ctx);
    static void Copy(const SoundAsset& s, SoundAsset& d, const CopyContext&) { d = s; }
};

}  // namespace lumeko
