// Builds object trees from content (scene files and templates) and copies trees. What it builds is detached:
// no hook runs until the engine puts it into the world, so a file with an error leaves nothing behind.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"

namespace lumeko {

class Engine;

class SceneBuilder {
public:
    /// Objects with a rigid body or a collider that one scene may hold: a level has tens; thousands load
    /// and then play at a few frames a second. A scene over it is refused with its count.
    static constexpr size_t kMaxSceneBodies = 500;

    struct SceneResult {
        std::vector<std::unique_ptr<GameObject>> roots;
        std::optional<ContentError> error;  // the first of `errors`
        std::vector<ContentError> errors;   // every error found, in file order; none: the scene is built
    };
    struct TemplateResult {
        std::unique_ptr<GameObject> root;
        std::optional<ContentError> error;
        std::vector<ContentError> errors;
    };

    /// A scene file: {"objects": [ ... ]}. References are paths from the scene's roots.
    static SceneResult BuildScene(Engine& engine, const std::filesystem::path& file);
    /// The same from text already read (fuzzing, tests); `file` names it in errors.
    static SceneResult BuildSceneText(Engine& engine, const std::string& text, const std::string& file);
    /// A template file: one object. References are paths relative to the template's root ("." for itself).
    static TemplateResult BuildTemplate(Engine& engine, const std::filesystem::path& file);

    /// A deep copy: children, components and every registered field; references into the copied tree are
    /// moved onto the copy, others kept.
    static std::unique_ptr<GameObject> CopyTree(const GameObject& original);
};

}  // namespace lumeko
