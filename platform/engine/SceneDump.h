// The scene tree as a scene file: what automation's "dump" writes and tests compare. It loads back as a
// scene (docs/content-format.md): objects with their local placement, active flags, components with
// `enabled` and every registered field, children, references as paths. Nothing that only holds at run time
// (world placement, whether an object is active in the hierarchy) is written; components of types that
// were never registered cannot be named in content and are left out.
#pragma once

#include <nlohmann/json.hpp>

namespace lumeko {

class Engine;
class GameObject;

/// One object and its children, as a scene file writes it.
nlohmann::json DumpObject(const GameObject& object);
/// {"scene": the active scene's name, "objects": [every root in order]}: a scene file ("scene" is only
/// informative: the manifest names scenes).
nlohmann::json DumpWorld(const Engine& engine);

}  // namespace lumeko
