// The content of the build: the scenes in it (from content/manifest.json) and every other file under
// content/ by folder and name. Lookups go through these tables only, so no name from data or a player can
// reach outside the content folder.
//
// A development set (devcontent/: the engine demo, the item gallery, test scenes) has the same layout and
// its own manifest; a program given --dev-content adds it beside the shipping set, which it may add to but
// never replace.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumeko {

/// An error in a content file: which file, which object, which field, and what was wrong.
struct ContentError {
    ContentError() = default;
    ContentError(std::string file_, std::string objectPath_, std::string field_, std::string message_)
        : file(std::move(file_)),
          objectPath(std::move(objectPath_)),
          field(std::move(field_)),
          message(std::move(message_)) {}

    std::string file;
    std::string objectPath;
    std::string field;
    std::string message;
    int line = 0;            // where in the file, from 1, when known
    int column = 0;          //
    std::string suggestion;  // the nearest known name to a mistyped one

    /// "content/scenes/Home.json: Canvas/Play: Button.onClick: expected a list", and with a position and a
    /// suggestion "content/scenes/Home.json:12:9: World/Ball: CircleCollider2D.raduis: unknown field (did you
    /// mean \"radius\"?)"
    std::string ToString() const;
};

class Content {
public:
    Content() = default;

    /// Reads `dir`/manifest.json and indexes the folder. On failure `error` says why and the result is empty.
    static Content Load(const std::filesystem::path& dir, std::optional<ContentError>& error);

    /// Adds the set in `dir` (a development set): its manifest's scenes after the build's, and its files.
    /// `label` ("devcontent") names its files in messages. A scene name or a file the content already has
    /// is an error naming both; on any error nothing is added.
    bool AddSet(const std::filesystem::path& dir, std::string label, std::optional<ContentError>& error);

    const std::filesystem::path& root() const { return root_; }

    bool HasScene(std::string_view name) const;
    /// The scene file, or nothing when the build has no such scene.
    std::optional<std::filesystem::path> ScenePath(std::string_view name) const;
    /// Scene names in build order.
    const std::vector<std::string>& SceneNames() const { return sceneOrder_; }

    /// A file under content/`folder`/ by its relative name without extension ("resources", "Prefabs/Alert").
    std::optional<std::filesystem::path> Find(std::string_view folder, std::string_view name) const;
    /// Every name of a folder, sorted.
    std::vector<std::string> Names(std::string_view folder) const;

    /// The path of a file relative to the content root, for messages.
    std::string Display(const std::filesystem::path& file) const;

    /// Adds a scene at run time (tests build scenes of their own).
    void AddScene(std::string name, std::filesystem::path file);

private:
    static bool Read(Content& c, const std::filesystem::path& dir, const std::string& label,
                     std::optional<ContentError>& error);

    std::filesystem::path root_;
    std::vector<std::pair<std::filesystem::path, std::string>> labels_;  // each set's folder and its label
    std::map<std::string, std::filesystem::path, std::less<>> scenes_;
    std::vector<std::string> sceneOrder_;
    // "folder" -> "name" -> file
    std::map<std::string, std::map<std::string, std::filesystem::path, std::less<>>, std::less<>> files_;
};

/// The whole of a file as text; false when it cannot be read.
bool ReadTextFile(const std::filesystem::path& file, std::string& out);

}  // namespace lumeko
