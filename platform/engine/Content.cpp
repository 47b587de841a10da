/*
 * Builds an index of a content folder: scenes come from manifest.json, and files in subfolders are
 * found by walking the tree. Load fills a fresh index through Read; AddSet reads a further folder
 * into an index of its own and merges it after checking for clashes. Lookups then use the maps
 * alone, without going to the disk. A refused manifest or a clash comes back as a ContentError,
 * which ToString turns into one line with long parts cut.
 */
#include "platform/engine/Content.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include <nlohmann/json.hpp>
#include "platform/engine/JsonDepth.h"

namespace lumeko {

namespace {
// Paths, fields and messages quote names from the file: a name of a megabyte must not make a line of one.
std::string Shortened(const std::string& text, std::size_t most) {
    if (text.size() <= most) return text;
    // Steps back over UTF-8 continuation bytes so that the cut does not split a character: with a
    // limit of 200 and a two-byte character at 199 and 200, the cut moves to 199. The dots come on
    // top of the limit.
    std::size_t end = most;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "...";
}
}  // namespace

std::string ContentError::ToString() const {
    std::string out = file;
    // Without a line number above 0 the column is left out as well.
    if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
    if (!objectPath.empty()) out += ": " + Shortened(objectPath, 200);
    if (!field.empty()) out += ": " + Shortened(field, 200);
    out += ": " + Shortened(message, 300);
    if (!suggestion.empty()) out += " (did you mean \"" + Shortened(suggestion, 200) + "\"?)";
    return out;
}

Content Content::Load(const std::filesystem::path& dir, std::optional<ContentError>& error) {
    Content c;
    c.root_ = dir;
    error.reset();
    // A failed read gives an empty Content, not the part filled so far.
    if (!Read(c, dir, "content", error)) return {};
    return c;
}

bool Content::AddSet(const std::filesystem::path& dir, std::string label, std::optional<ContentError>& error) {
    error.reset();
    // The new folder is read and checked in a separate object. This one changes only after the
    // last check, so a refused set leaves nothing behind.
    Content set;
    if (!Read(set, dir, label, error)) return false;
    for (const std::string& name : set.sceneOrder_)
        if (scenes_.count(name)) {
            error = ContentError{label + "/manifest.json", "", "scenes",
                                 "the scene \"" + name + "\" is already in " + Display(scenes_.at(name))};
            return false;
        }
    for (const auto& [folder, files] : set.files_)
        for (const auto& [name, path] : files)
            if (auto mine = Find(folder, name)) {
                error = ContentError{set.Display(path), "", "", "the build already has " + Display(*mine)};
                return false;
            }
    for (const std::string& name : set.sceneOrder_) {
        scenes_[name] = set.scenes_.at(name);
        sceneOrder_.push_back(name);
    }
    // merge leaves a key behind when the target already has it; the check above has ruled that
    // out, so every file moves over.
    for (auto& [folder, files] : set.files_) files_[folder].merge(files);
    // The label is moved from here, so this has to stay its last use.
    labels_.emplace_back(dir, std::move(label));
    return true;
}

bool Content::Read(Content& c, const std::filesystem::path& dir, const std::string& label,
                   std::optional<ContentError>& error) {
    namespace fs = std::filesystem;
    const std::string manifestName = label + "/manifest.json";
    c.labels_.emplace_back(dir, label);
    fs::path manifest = dir / "manifest.json";
    std::ifstream in(manifest, std::ios::binary);
    if (!in) {
        error = ContentError{manifestName, "", "", "cannot read " + manifest.string()};
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!JsonDepthWithin(text)) {
        error = ContentError{"manifest.json", "", "", kJsonTooDeep};
        return {};
    }
    // The false turns exceptions off: malformed JSON gives a discarded value, which the next test
    // catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = ContentError{manifestName, "", "", "not a valid JSON object"};
        return false;
    }
    if (!doc.contains("scenes") || !doc["scenes"].is_array()) {
        error = ContentError{manifestName, "", "scenes", "expected a list of {\"name\", \"file\"}"};
        return false;
    }
    for (const auto& s : doc["scenes"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
            !s["file"].is_string()) {
            error = ContentError{manifestName, "", "scenes", "each scene needs a \"name\" and a \"file\""};
            return false;
        }
        // The path is normalised before the test below: a/../b.json becomes b.json and passes,
        // while a/../../b.json becomes ../b.json and is refused.
        fs::path rel = s["file"].get<std::string>();
        // The manifest is ours, but a path that climbs out of the content folder is still refused.
        if (rel.is_absolute() || rel.lexically_normal().string().starts_with("..")) {
            error = ContentError{manifestName, "", "scenes", "a scene file must lie inside the content folder"};
            return false;
        }
        std::string name = s["name"].get<std::string>();
        if (c.scenes_.count(name)) {
            error = ContentError{manifestName, "", "scenes", "the scene \"" + name + "\" is listed twice"};
            return false;
        }
        // The path is recorded without checking that the file exists.
        c.scenes_[name] = dir / rel;
        c.sceneOrder_.push_back(name);
    }
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        fs::path rel = it->path().lexically_relative(dir);
        auto first = rel.begin();
        if (first == rel.end() || std::next(first) == rel.end()) continue;  // files at the top level
        // The first part of the path is the folder and the rest, without its extension, is the
        // name: art/ui/button.png is filed under "art" as "ui/button". Files that differ only in
        // extension share a name, and the one visited later replaces the earlier.
        std::string folder = first->string();
        fs::path inside;
        for (auto p = std::next(first); p != rel.end(); ++p) inside /= *p;
        inside.replace_extension();
        c.files_[folder][inside.generic_string()] = it->path();
    }
    return true;
}

bool Content::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::optional<std::filesystem::path> Content::ScenePath(std::string_view name) const {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return std::nullopt;
    return it->second;
}

// The name is given as Read files it: no extension, and forward slashes between inner folders.
std::optional<std::filesystem::path> Content::Find(std::string_view folder, std::string_view name) const {
    auto f = files_.find(folder);
    if (f == files_.end()) return std::nullopt;
    auto it = f->second.find(name);
    if (it == f->second.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> Content::Names(std::string_view folder) const {
    std::vector<std::string> out;
    // An unknown folder gives an empty list, not an error.
    auto f = files_.find(folder);
    if (f != files_.end())
        for (const auto& [name, path] : f->second) out.push_back(name);
    return out;
}

std::string Content::Display(const std::filesystem::path& file) const {
    for (const auto& [dir, label] : labels_) {
        if (dir.empty()) continue;
        // Compares the path texts only. A file outside this folder gives an empty result or one
        // starting with "..", and the next label is tried; if none fits, the path is shown as it
        // is.
        auto rel = file.lexically_relative(dir);
        if (!rel.empty() && !rel.string().starts_with("..")) return label + "/" + rel.generic_string();
    }
    return file.string();
}

void Content::AddScene(std::string name, std::filesystem::path file) {
    // A known name keeps its place in the order and only gets a new file. The order list copies
    // the name before the next line moves it away.
    if (!scenes_.count(name)) sceneOrder_.push_back(name);
    scenes_[std::move(name)] = std::move(file);
}

bool ReadTextFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    // When the file cannot be opened, out keeps its old content.
    if (!in) return false;
    // Through a stream, not iterators: reading a folder then fails quietly instead of throwing.
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

}  // namespace lumeko
