// ResourcesExtensions: templates from the app's resources by folder and name.
#pragma once

#include <string>

namespace lumeko {

class GameObject;

class ResourcesExtensions {
public:
    /// The template stored under `path` + `name` (plain concatenation: callers pass the folder with its
    /// trailing slash, "Prefabs/"), or none when there is no such resource. Not in the world: copy it.
    static GameObject* GetPrefabByName(const std::string& name, const std::string& path);
};

}  // namespace lumeko
