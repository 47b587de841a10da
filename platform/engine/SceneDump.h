// The scene tree as JSON: names, tags, active flags, world placement, components with their registered
// fields. What automation's "dump" writes and tests compare.
#pragma once

#include <nlohmann/json.hpp>

namespace lumeko {

class Engine;
class GameObject;

nlohmann::json DumpObject(const GameObject& object);
/// {"scene": active scene name, "objects": [every root in order]}.
nlohmann::json DumpWorld(const Engine& engine);

}  // namespace lumeko
