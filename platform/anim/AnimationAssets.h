// Clips and controllers by content name (content/anims/NAME.json), loaded once and shared, and the field
// types through which components name them in scene data ("controller": "Alert", "clip": "Gems/Lose").
#pragma once

#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace lumeko {

namespace AnimationAssets {
/// A clip by name. Errors name the file and the field. Cached per file until ClearCache.
AnimationClip::ParseResult LoadClip(const Content& content, const std::string& name);
/// A controller by name, with the clips its states name.
AnimatorController::ParseResult LoadController(const Content& content, const std::string& name);
/// Forgets every loaded asset (players keep theirs); for tests that rewrite files.
void ClearCache();
}  // namespace AnimationAssets

/// A field naming a clip: the name as content writes it and the loaded clip (shared).
struct ClipAsset {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
};

/// A field naming a controller.
struct ControllerAsset {
    std::string name;
    std::shared_ptr<const AnimatorController> controller;
};

/// Content: the asset's name, or null or "" for none. A missing or bad file fails the scene load with the
/// asset's own error in the message.
template <>
struct FieldTraits<ClipAsset> {
    static constexpr const char* kind = "anim";
    static Json ToJson(const ClipAsset& a) { return a.name.empty() ? Json(nullptr) : Json(a.name); }
    static std::optional<std::string> FromJson(const Json& j, ClipAsset& out, LoadContext& ctx);
    static void Copy(const ClipAsset& s, ClipAsset& d, const CopyContext&) { d = s; }
};

template <>
struct FieldTraits<ControllerAsset> {
    static constexpr const char* kind = "animator";
    static Json ToJson(const ControllerAsset& a) { return a.name.empty() ? Json(nullptr) : Json(a.name); }
    static std::optional<std::string> FromJson(const Json& j, ControllerAsset& out, LoadContext& ctx);
    static void Copy(const ControllerAsset& s, ControllerAsset& d, const CopyContext&) { d = s; }
};

}  // namespace lumeko
