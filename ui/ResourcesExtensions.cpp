/*
 * Finds a template by joining folder and name into one resource path.
 */
#include "ui/ResourcesExtensions.h"

#include "platform/engine/Engine.h"

namespace lumeko {

GameObject* ResourcesExtensions::GetPrefabByName(const std::string& name, const std::string& path) {
    return Resources::Load(path + name);
}

}  // namespace lumeko
