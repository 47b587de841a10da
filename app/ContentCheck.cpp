/*
 * Checks a whole content folder by running it through the game's own readers, adds rules those
 * readers do not have, and formats the result as a table. ValidateContent goes through scenes,
 * templates, animations, sounds and sprites, and each check appends to one shared list. For scenes
 * and templates, ObjectFileCheck first walks the JSON and notes where each object and field
 * stands, so that errors from the builder can be given a line and column afterwards. A scene whose
 * file has no errors is then loaded and measured as geometry. ListTypes stands apart and needs
 * only the type registry.
 */
#include "app/ContentCheck.h"

#include <array>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "level/ButtonAddController.h"
#include "objects/CanDestroy.h"
#include "platform/anim/AnimationAssets.h"
#include "platform/audio/SoundAssets.h"
#include "platform/engine/ContentHints.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"

namespace lumeko {

namespace {

using Json = nlohmann::json;

// Keys are escaped as JSON pointers require, character by character so that an added "~" is not
// escaped again: "a/b~c" becomes "a~1b~0c".
std::string Escape(const std::string& key) {
    std::string out;
    for (char c : key) out += c == '~' ? "~0" : c == '/' ? "~1" : std::string(1, c);
    return out;
}

// "curves[2].keys" (how the asset readers name a field) as a JSON pointer: "/curves/2/keys".
std::string FieldPointer(const std::string& field) {
    // An empty field would give "/", which points at a key with an empty name, so callers test for
    // an empty field first.
    std::string out = "/";
    for (char c : field) {
        if (c == '.' || c == '[')
            out += '/';
        else if (c != ']')
            out += c;
    }
    return out;
}

// "expected one of Dynamic, Kinematic, Static" for "Dynamc", or "expected "sine", ... or "noise"" for "sqare":
// the value in the file is one slip from a name the message lists.
void SuggestFromExpected(ContentError& e, const Json& doc, const std::string& pointer) {
    // A suggestion the reader already made is kept, and without a pointer there is no value to
    // compare.
    if (!e.suggestion.empty() || pointer.empty()) return;
    size_t expected = e.message.find("expected ");
    if (expected == std::string::npos) return;
    std::string value;
    try {
        // A malformed pointer throws, which the catch turns into no suggestion. Only a string can
        // be a misspelt name, so other values are left alone.
        Json::json_pointer at(pointer);
        if (!doc.contains(at) || !doc.at(at).is_string()) return;
        value = doc.at(at).get<std::string>();
    } catch (const Json::exception&) {
        return;
    }
    std::vector<std::string> names;
    static const std::regex kWord("[A-Za-z][A-Za-z0-9_]*");
    // 9 is the length of "expected ", so the scan starts at the list itself. Matching word by word
    // drops commas, quotes and the joining words, whichever way the reader wrote the list.
    std::string listed = e.message.substr(expected + 9);
    for (auto it = std::sregex_iterator(listed.begin(), listed.end(), kWord); it != std::sregex_iterator(); ++it)
        if (it->str() != "one" && it->str() != "of" && it->str() != "or") names.push_back(it->str());
    e.suggestion = NearestName(value, names);
}

// One scene or template file: where each object's keys and component fields are, by object path, and the
// checks that loading does not make.
class ObjectFileCheck {
public:
    // text and out are kept as references, so both must outlive the check. The offsets of the
    // whole text are worked out once, here.
    ObjectFileCheck(Engine& engine, std::string file, const std::string& text, std::vector<ContentError>& out)
        : engine_(engine), file_(std::move(file)), text_(text), offsets_(JsonOffsets(text)), out_(out) {}

    void WalkScene(const Json& doc) {
        // Keys of the scene itself are recorded under the empty object path. A document of another
        // shape records nothing, and errors about it then stay without a position.
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) return;
        for (const auto& [key, value] : doc.items()) Record("", key, "/" + Escape(key));
        for (size_t i = 0; i < doc["objects"].size(); ++i)
            WalkObject(doc["objects"][i], "/objects/" + std::to_string(i), "");
    }
    void WalkTemplate(const Json& doc) { WalkObject(doc, "", ""); }

    /// Gives a reader's error its line and column and, for an enum's value, the nearest name.
    void Add(ContentError e, bool objectField) {
        std::string pointer;
        if (objectField) {
            // A field absent from the file has no entry of its own, so the object's entry, the one
            // with an empty field, stands in and the error still points at the right object. This
            // works only after the walk has filled places_.
            auto it = places_.find({e.objectPath, e.field});
            if (it == places_.end()) it = places_.find({e.objectPath, ""});
            if (it != places_.end()) pointer = it->second;
        } else if (!e.field.empty()) {
            pointer = FieldPointer(e.field);
        }
        Locate(e, pointer);
        SuggestEnumValue(e, pointer);
        out_.push_back(std::move(e));
    }

private:
    // emplace does not replace, so the first place recorded for a path and field stands when two
    // siblings share a name or an object has two components of one type.
    void Record(const std::string& path, const std::string& field, const std::string& pointer) {
        places_.emplace(std::make_pair(path, field), pointer);
    }

    void Locate(ContentError& e, const std::string& pointer) {
        if (e.line > 0 || pointer.empty()) return;
        auto it = offsets_.find(pointer);
        if (it == offsets_.end()) return;
        TextPosition p = PositionAt(text_, it->second);
        e.line = p.line;
        e.column = p.column;
    }

    void SuggestEnumValue(ContentError& e, const std::string& pointer) { SuggestFromExpected(e, doc_, pointer); }

    // The object's own name wins over its template's. A template that fails to load gives an empty
    // name, and its message is dropped because only the name is wanted here.
    std::string NameOf(const Json& node) {
        if (node.contains("name") && node["name"].is_string()) return node["name"].get<std::string>();
        if (node.contains("template") && node["template"].is_string()) {
            std::string err;
            if (GameObject* proto = engine_.LoadTemplate(node["template"].get<std::string>(), err))
                return proto->name();
        }
        return {};
    }

    // The object path and the JSON pointer go down the tree in step: a "Door" that is the third
    // child of the first object, "Level", has the path "Level/Door" and the pointer
    // "/objects/0/children/2".
    void WalkObject(const Json& node, const std::string& pointer, const std::string& parent) {
        if (!node.is_object()) return;
        std::string name = NameOf(node);
        std::string path = parent.empty() ? name : parent + "/" + name;
        if (name.empty()) {
            // With no name to be had, errors about this object can only be filed under its parent,
            // so its place and its template key are noted there, unless the parent already has
            // such entries.
            Record(parent, "name", pointer);
            Record(parent, "template", pointer + "/template");
        }
        WalkNode(node, pointer, path);
        // An override's fields are recorded under the child they change but point at the
        // override's own text. The child key "a/b" stays as it is in the object path and becomes
        // "a~1b" in the pointer.
        if (node.contains("overrides") && node["overrides"].is_object())
            for (const auto& [child, childNode] : node["overrides"].items())
                if (childNode.is_object())
                    WalkNode(childNode, pointer + "/overrides/" + Escape(child), path + "/" + child);
        if (node.contains("children") && node["children"].is_array())
            for (size_t i = 0; i < node["children"].size(); ++i)
                WalkObject(node["children"][i], pointer + "/children/" + std::to_string(i), path);
    }

    // Records a node at each depth an error may name: the node itself under an empty field, its
    // keys, a component by its type, and a component's field as "Type.field", for example
    // "CircleCollider2D.radius".
    void WalkNode(const Json& node, const std::string& pointer, const std::string& path) {
        Record(path, "", pointer);
        for (const auto& [key, value] : node.items()) Record(path, key, pointer + "/" + Escape(key));
        if (!node.contains("components") || !node["components"].is_array()) return;
        const Json& list = node["components"];
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& c = list[i];
            // An entry without a type in text has no name to be recorded under, so it is passed
            // over.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
            std::string type = c["type"].get<std::string>();
            std::string at = pointer + "/components/" + std::to_string(i);
            Record(path, type, at + "/type");
            for (const auto& [key, value] : c.items()) Record(path, type + "." + key, at + "/" + Escape(key));
            CheckComponent(type, c, at, path);
        }
    }

    // For faults found by this class, which knows the pointer already; places_ and the guess from
    // the message's wording are not needed.
    void Problem(const std::string& path, const std::string& field, const std::string& pointer, std::string message,
                 std::string suggestion = {}) {
        ContentError e{file_, path, field, std::move(message)};
        e.suggestion = std::move(suggestion);
        Locate(e, pointer);
        out_.push_back(std::move(e));
    }

    // Looks at values written in the file only: a field left to its default is not checked. The
    // type is compared as text, before any component exists.
    void CheckComponent(const std::string& type, const Json& c, const std::string& at, const std::string& path) {
        if (c.contains("sortingLayerName") && c["sortingLayerName"].is_string()) {
            std::string layer = c["sortingLayerName"].get<std::string>();
            const auto& layers = SortingLayers::Names();
            if (std::find(layers.begin(), layers.end(), layer) == layers.end())
                Problem(path, type + ".sortingLayerName", at + "/sortingLayerName",
                        "no sorting layer \"" + layer + "\"", NearestName(layer, layers));
        }
        if (type == "CircleCollider2D" && c.contains("radius") && c["radius"].is_number() &&
            c["radius"].get<double>() <= 0)
            Problem(path, type + ".radius", at + "/radius", "a radius must be above 0: the circle has no area");
        if (type == "BoxCollider2D" && c.contains("size") && c["size"].is_array()) {
            // Stops at the first bad side, so a size of [0, -1] gives one error and not two.
            for (const Json& side : c["size"])
                if (side.is_number() && side.get<double>() <= 0) {
                    Problem(path, type + ".size", at + "/size", "both sides must be above 0: the box has no area");
                    break;
                }
        }
    }

public:
    // To be set before Add is called, since the misspelt value is read back from it. While it is
    // null no suggestion can be found.
    Json doc_;

private:
    Engine& engine_;
    std::string file_;
    const std::string& text_;
    // From a JSON pointer to the offset of its value in text_.
    std::map<std::string, std::size_t> offsets_;
    // From an object path and field to a JSON pointer, which offsets_ then turns into a place in
    // the text. ("Door", "CircleCollider2D.radius") might hold "/objects/0/components/1/radius".
    std::map<std::pair<std::string, std::string>, std::string> places_;
    std::vector<ContentError>& out_;
};

// Spots are saved as "HintSpotUnlocked" + level + index with nothing between: an eleventh spot's index, 10,
// would read as another level's spot.
constexpr size_t kMaxHintSpots = 10;

// Goes through the whole tree below the given objects, adding 1 for each component whose type name
// is exactly this one.
size_t CountComponents(const std::vector<std::unique_ptr<GameObject>>& objects, const std::string& type) {
    size_t n = 0;
    for (const auto& object : objects) {
        for (const auto& c : object->components()) n += c->type().name == type;
        n += CountComponents(object->children(), type);
    }
    return n;
}

// An unreadable or unparsable file gives one error and ends here. Otherwise the walk always comes
// before the build errors are added, because they get their positions from what it recorded.
void CheckObjectFile(Engine& engine, const std::filesystem::path& file, bool isScene, std::vector<ContentError>& out) {
    std::string display = engine.content().Display(file);
    std::string text;
    if (!ReadTextFile(file, text)) {
        out.push_back(ContentError{display, "", "", "cannot read the file"});
        return;
    }
    Json doc;
    if (auto err = ParseContentJson(text, display, doc)) {
        out.push_back(*err);
        return;
    }
    ObjectFileCheck check(engine, display, text, out);
    check.doc_ = doc;
    std::vector<ContentError> errors;
    if (isScene) {
        check.WalkScene(doc);
        SceneBuilder::SceneResult built = SceneBuilder::BuildSceneText(engine, text, display);
        errors = std::move(built.errors);
        // Counted on the built scene, so spots that come in through templates count too. Ten pass;
        // with an eleventh, level 1 spot 10 and level 11 spot 0 would both save as
        // "HintSpotUnlocked110".
        if (const size_t spots = CountComponents(built.roots, "HintSpotController"); spots > kMaxHintSpots)
            out.push_back(ContentError{display, "", "HintSpotController",
                                       std::to_string(spots) + " hint spots; a level may have at most " +
                                           std::to_string(kMaxHintSpots) +
                                           " (a spot's saved key holds its index as one digit)"});
    } else {
        check.WalkTemplate(doc);
        errors = SceneBuilder::BuildTemplate(engine, file).errors;
    }
    for (ContentError& e : errors) check.Add(std::move(e), true);
}

// An asset's error comes from its own reader; give it a position in its own file.
void AddAssetError(const Content& content, const std::string& folder, const std::string& name, ContentError e,
                   std::vector<ContentError>& out) {
    auto file = content.Find(folder, name);
    std::string text;
    // A position is looked up only if the error is about this very file, names a field and has no
    // line yet. An error that names another file keeps what it came with, since its field would be
    // sought in the wrong text.
    if (file && content.Display(*file) == e.file && ReadTextFile(*file, text) && e.line == 0 && !e.field.empty()) {
        // Parsed without exceptions: bad JSON comes back as a discarded value and the error is
        // passed on unplaced.
        Json doc = Json::parse(text, nullptr, false);
        if (!doc.is_discarded()) {
            auto offsets = JsonOffsets(text);
            if (auto it = offsets.find(FieldPointer(e.field)); it != offsets.end()) {
                TextPosition p = PositionAt(text, it->second);
                e.line = p.line;
                e.column = p.column;
            }
            SuggestFromExpected(e, doc, FieldPointer(e.field));
        }
    }
    out.push_back(std::move(e));
}

// The sprite rasteriser strokes the last dash of a dashed path without working out its joins, so that dash
// is drawn from memory it never wrote and its pixels change from run to run; a sprite draws its dashes as
// subpaths of their own instead.
void CheckDashes(const std::string& svg, const std::string& display, std::vector<ContentError>& out) {
    static const std::regex kDashes(R"re(stroke-dasharray\s*(=\s*["']|:)\s*(?!none\b))re");
    std::smatch m;
    if (!std::regex_search(svg, m, kDashes)) return;
    ContentError e{display, "", "",
                   "stroke-dasharray draws a path's last dash from uninitialised memory; draw each dash as a "
                   "subpath of its own"};
    // Only the first match is reported, so a sprite with several dashed paths gets one error at a
    // time.
    TextPosition p = PositionAt(svg, static_cast<size_t>(m.position(0)));
    e.line = p.line;
    e.column = p.column;
    out.push_back(std::move(e));
}

// A rectangle item's fitted box may differ from its slot's outline by this share in either axis.
constexpr float kMisfit = 0.15f;

// Two decimals for each side: a width of 1.5 and a height of 0.25 read "1.50 x 0.25".
std::string Units(Vec2 size) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f x %.2f", static_cast<double>(size.x), static_cast<double>(size.y));
    return text;
}

// A slot's outline as drawn: its corners in the world.
std::array<Vec2, 4> OutlineCorners(const ButtonAddController& slot, const SpriteRenderer& marker) {
    const Vec3 scale = slot.transform().lossyScale();
    // The half size is in world units, and the division by the scale below takes it back to local
    // ones before TransformPoint scales, turns and moves it. A sprite 2 wide at scale 3 has a half
    // width of 3, a local corner at 1 and a world corner 3 from the centre. Since only the half
    // size takes the absolute value, a mirrored slot keeps its corners in the same order.
    const Vec2 half{marker.sprite.size().x * std::abs(scale.x) * 0.5f,
                    marker.sprite.size().y * std::abs(scale.y) * 0.5f};
    std::array<Vec2, 4> out;
    const Vec2 local[4] = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 w = slot.transform().TransformPoint({local[i].x / scale.x, local[i].y / scale.y, 0});
        out[static_cast<size_t>(i)] = {w.x, w.y};
    }
    return out;
}

std::array<Vec2, 4> BoxCorners(const Bounds& b) {
    // The corners go round the box, as those of an outline do. Overlap takes each corner and the
    // next as an edge, so a crossed order would give it diagonals to test.
    return {Vec2{b.min.x, b.min.y}, Vec2{b.max.x, b.min.y}, Vec2{b.max.x, b.max.y}, Vec2{b.min.x, b.max.y}};
}

// Two convex quadrilaterals overlap unless an edge of one separates them (touching edges do not overlap).
bool Overlap(const std::array<Vec2, 4>& a, const std::array<Vec2, 4>& b) {
    // Both shapes' edges have to be tried, since the separating one may belong to either. An
    // outline shrunk to a point has edges of no length, whose axis is zero, and so overlaps
    // nothing.
    for (const auto* shape : {&a, &b})
        for (size_t i = 0; i < 4; ++i) {
            const Vec2 p = (*shape)[i], q = (*shape)[(i + 1) % 4];
            // Perpendicular to the edge. It is not brought to unit length because both shapes are
            // measured along the same axis and only the order of the values counts.
            const Vec2 axis{-(q.y - p.y), q.x - p.x};
            float amin = 1e30f, amax = -1e30f, bmin = 1e30f, bmax = -1e30f;
            for (const Vec2& v : a) {
                const float d = v.x * axis.x + v.y * axis.y;
                amin = std::min(amin, d);
                amax = std::max(amax, d);
            }
            for (const Vec2& v : b) {
                const float d = v.x * axis.x + v.y * axis.y;
                bmin = std::min(bmin, d);
                bmax = std::max(bmax, d);
            }
            // Unit squares from x 0 to 1 and from 1 to 2 share a single value on the axis of their
            // common side; the "or equal" makes that count as apart.
            if (amax <= bmin || bmax <= amin) return false;
        }
    return true;
}

// A slot drawn over another slot, a key or a treasure box hides what the player must see, and a tap on
// the spot could mean either.
void CheckSlotOverlaps(const std::vector<ButtonAddController*>& slots, const std::string& display,
                       std::vector<ContentError>& out) {
    // Outlines are worked out once and then compared in pairs. A slot without a picture draws
    // nothing and is left out.
    std::vector<std::pair<const ButtonAddController*, std::array<Vec2, 4>>> outlines;
    for (const ButtonAddController* slot : slots)
        if (const auto* marker = slot->GetComponent<SpriteRenderer>(); marker && marker->sprite)
            outlines.emplace_back(slot, OutlineCorners(*slot, *marker));
    for (size_t i = 0; i < outlines.size(); ++i)
        for (size_t j = i + 1; j < outlines.size(); ++j)
            if (Overlap(outlines[i].second, outlines[j].second))
                out.push_back(ContentError{display, outlines[i].first->gameObject().Path(), "",
                                           "its outline overlaps the slot \"" + outlines[j].first->gameObject().Path() +
                                               "\": move them apart"});
    // The search by tag looks in the loaded scene, so this must run while the level of these slots
    // is the current one.
    for (const char* tag : {"key", "treasureBox"})
        for (GameObject* piece : GameObject::FindGameObjectsWithTag(tag)) {
            const auto* picture = piece->GetComponent<SpriteRenderer>();
            if (!picture) continue;
            // These bounds are an upright box, so a turned key or treasure box is tested with
            // somewhat more room than its picture fills.
            const auto box = BoxCorners(picture->bounds());
            for (const auto& [slot, outline] : outlines)
                if (Overlap(outline, box))
                    out.push_back(ContentError{display, slot->gameObject().Path(), "",
                                               std::string("its outline overlaps the ") +
                                                   (std::string(tag) == "key" ? "key" : "treasure box") + " \"" +
                                                   piece->Path() + "\": move the slot off it"});
        }
}

// What the player reads from a level's picture: each slot's outline is the shape its rectangle items take
// (they keep their proportions and take the outline's height), and a hooked body far from what holds it is
// shown tied to it. Checked on the built scene, since both are geometry.
void CheckLevelLayout(Engine& engine, const std::string& scene, const std::string& display,
                      std::vector<ContentError>& out, std::vector<ContentError>* notes) {
    // A level's components wake as in the game; whatever they save goes to a store of the check's own.
    if (!SettingsStore::HasMain()) SettingsStore::SetMain(SettingsStore::OpenInMemory());
    if (engine.LoadSceneNow(scene)) return;  // its errors are reported with its file
    std::vector<ButtonAddController*> slots;
    std::vector<CanDestroy*> holders;
    for (const auto& root : engine.roots()) {
        for (ButtonAddController* slot : root->GetComponentsInChildren<ButtonAddController>(true))
            slots.push_back(slot);
        for (CanDestroy* holder : root->GetComponentsInChildren<CanDestroy>(true)) holders.push_back(holder);
    }
    for (ButtonAddController* slot : slots) {
        const SpriteRenderer* marker = slot->GetComponent<SpriteRenderer>();
        if (!marker || !marker->sprite) continue;
        const Vec3 slotScale = slot->transform().lossyScale();
        const Vec2 outline{marker->sprite.size().x * slotScale.x, marker->sprite.size().y * slotScale.y};
        // Only items whose name begins with "rectangle" are held to the outline's shape; empty
        // references are skipped.
        for (const Ref<GameObject>& element : slot->elements) {
            if (!element || !element->name().starts_with("rectangle")) continue;
            // Placed as the slot places it, then fitted by the slot's own rule.
            GameObject& copy = GameObject::Instantiate(*element);
            // The item's own rotation is read before it is put under the slot, because the next
            // steps replace it with the slot's rotation followed by this one.
            const Quat q = copy.transform().rotation();
            copy.SetParent(&slot->gameObject(), true);
            copy.transform().SetRotation(slot->transform().rotation() * q);
            copy.transform().SetPosition(slot->transform().position());
            // The fit and the picture's size are both taken before the copy is destroyed. The copy
            // is a live object in the loaded scene and must go on every path, hence the test for a
            // missing fit only after Destroy.
            const std::optional<Vec3> scale = ButtonAddController::FittedScale(copy, *marker);
            const SpriteRenderer* picture = copy.GetComponent<SpriteRenderer>();
            const Vec2 size = picture ? picture->sprite.size() : Vec2{};
            GameObject::Destroy(copy);
            if (!scale) continue;
            // The fitted scale is local to the slot, so the slot's own scale is applied as well to
            // compare like with like. An item of 1.60 x 1.00 in an outline of 2.00 x 1.00 has a
            // wide of 0.8, which is 0.2 off and beyond kMisfit, and is reported as 80% of its
            // width.
            const Vec2 fitted{size.x * scale->x * slotScale.x, size.y * scale->y * slotScale.y};
            const float wide = fitted.x / outline.x, high = fitted.y / outline.y;
            if (std::abs(wide - 1) <= kMisfit && std::abs(high - 1) <= kMisfit) continue;
            out.push_back(ContentError{
                display, slot->gameObject().Path(), "ButtonAddController.elements",
                "\"" + element->name() + "\" comes out " + Units(fitted) + " in an outline of " + Units(outline) +
                    " (" + std::to_string(static_cast<int>(std::lround(wide * 100))) +
                    "% of its width): make the outline the shape of its rectangle items (a slot cannot fit two of "
                    "different proportions)"});
        }
    }
    // Overlaps are notes and not errors: they do not fail the validation, and they are not looked
    // for when the caller passes no list.
    if (notes) CheckSlotOverlaps(slots, display, *notes);
    for (CanDestroy* holder : holders) {
        // A holder with a linkSprite shows the tie itself, so its bodies may hang at whatever
        // distance.
        if (holder->linkSprite) continue;
        const Vec3 at = holder->transform().position();
        for (const Ref<Rigidbody2D>& hooked : holder->hookeds) {
            if (!hooked) continue;
            const Vec3 body = hooked->transform().position();
            // Measured between the two positions in the plane, leaving depth out. A body exactly
            // kNearHook away still passes.
            const float far = Vec2::Distance({at.x, at.y}, {body.x, body.y});
            if (far <= CanDestroy::kNearHook) continue;
            char distance[16];
            std::snprintf(distance, sizeof distance, "%.1f", static_cast<double>(far));
            out.push_back(ContentError{display, holder->gameObject().Path(), "CanDestroy.hookeds",
                                       "\"" + hooked->gameObject().Path() + "\" hangs " + distance +
                                           " units from what holds it with nothing drawn between them: put it "
                                           "near, or give the holder a linkSprite"});
        }
    }
}

// Moves a " (did you mean "x"?)" that a reader wrote into its message into the suggestion.
void SplitSuggestion(ContentError& e) {
    static const std::regex kHint(R"re( \(did you mean "([^"]*)"\?\))re");
    std::smatch m;
    if (!e.suggestion.empty() || !std::regex_search(e.message, m, kHint)) return;
    // The match points into e.message, so the suggestion is copied out first and the message is
    // replaced last. Text after the hint is kept: 'no type "Sprit" (did you mean "Sprite"?)'
    // leaves 'no type "Sprit"' and the suggestion "Sprite".
    e.suggestion = m[1];
    e.message = m.prefix().str() + m.suffix().str();
}

}  // namespace

// notes may be null, which leaves out the checks that only produce notes. The list is filled
// folder by folder, then suggestions are split off, then it is sorted and freed of repeats.
std::vector<ContentError> ValidateContent(Engine& engine, std::vector<ContentError>* notes) {
    std::vector<ContentError> out;
    const Content& content = engine.content();
    for (const std::string& scene : content.SceneNames()) {
        auto file = content.ScenePath(scene);
        // The size before the file check tells whether this scene added errors. Only one without
        // errors is laid out and measured, since geometry taken from a broken build would mislead.
        const size_t before = out.size();
        CheckObjectFile(engine, *file, true, out);
        if (out.size() == before) CheckLevelLayout(engine, scene, content.Display(*file), out, notes);
    }
    // Resources that are not JSON are no templates and are passed over.
    for (const std::string& name : content.Names("resources"))
        if (auto file = content.Find("resources", name); file && file->extension() == ".json")
            CheckObjectFile(engine, *file, false, out);
    for (const std::string& name : content.Names("anims")) {
        std::string text;
        ReadTextFile(*content.Find("anims", name), text);
        Json doc;
        // The syntax is checked first, so the asset's own reader is asked only about a file that
        // parses.
        std::optional<ContentError> err = ParseContentJson(text, content.Display(*content.Find("anims", name)), doc);
        // A file with "states" is a controller, any other a clip.
        if (!err)
            err = doc.is_object() && doc.contains("states") ? AnimationAssets::LoadController(content, name).error
                                                            : AnimationAssets::LoadClip(content, name).error;
        if (err) AddAssetError(content, "anims", name, *err, out);
    }
    for (const std::string& name : content.Names("sounds")) {
        auto file = content.Find("sounds", name);
        std::string text;
        ReadTextFile(*file, text);
        Json ignored;
        std::optional<ContentError> err = ParseContentJson(text, content.Display(*file), ignored);
        if (!err) err = SoundAssets::Load(content, name).error;
        if (err) AddAssetError(content, "sounds", name, *err, out);
    }
    for (const std::string& name : content.Names("sprites")) {
        if (content.Find("sprites", name)->extension() != ".svg") continue;
        std::string error;
        std::string display = content.Display(*content.Find("sprites", name));
        // The dash check needs the sprite's text and so runs only on one that loaded; a sprite
        // that did not load is reported with the loader's message.
        if (Sprite sprite = Sprite::Load(content, name, error)) {
            CheckDashes(sprite.data()->svg, display, out);
            continue;
        }
        // The file has a column of its own in the table, so a leading "name: " is cut from the
        // message; the 2 is for the colon and the space.
        if (error.starts_with(display + ": ")) error.erase(0, display.size() + 2);
        out.push_back(ContentError{display, "", "", error});
    }
    for (ContentError& e : out) SplitSuggestion(e);
    // Each file's problems top to bottom; a reader and a check may both see the same fault.
    std::stable_sort(out.begin(), out.end(), [](const ContentError& a, const ContentError& b) {
        return std::tie(a.file, a.line, a.column) < std::tie(b.file, b.line, b.column);
    });
    // unique compares neighbours, which is why it follows the sort. Two errors count as the same
    // when their full text is equal.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const ContentError& a, const ContentError& b) { return a.ToString() == b.ToString(); }),
              out.end());
    return out;
}

// The header is the first row and is measured with the rest, so no column is narrower than its
// title. An empty list gives the header alone.
std::string FormatContentErrors(const std::vector<ContentError>& errors) {
    std::vector<std::vector<std::string>> rows{{"FILE", "LINE", "COL", "OBJECT", "FIELD", "PROBLEM", "SUGGESTION"}};
    for (const ContentError& e : errors)
        rows.push_back({e.file, e.line ? std::to_string(e.line) : "", e.line ? std::to_string(e.column) : "",
                        e.objectPath, e.field, e.message, e.suggestion});
    std::vector<size_t> width(rows[0].size(), 0);
    for (const auto& row : rows)
        for (size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], row[i].size());
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            // Line and column are padded on the left so that their digits line up; the other
            // columns are padded on the right, except the last, which has nothing after it.
            bool number = i == 1 || i == 2;
            std::string pad(width[i] - row[i].size(), ' ');
            line += number ? pad + row[i] : row[i] + (i + 1 < row.size() ? pad : "");
            if (i + 1 < row.size()) line += "  ";
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    return out;
}

namespace {

// Asks an enum field for its names the way content learns them: by the error a value that is no name gets.
class NoContent final : public LoadContext {
public:
    // The binder is dropped without being run: no scene follows in which a reference could be
    // found.
    void RequestReference(std::string, Binder) override {}
    // Answers with an error and null, so a field that asks for a template is refused in the
    // ordinary way.
    GameObject* LoadTemplate(std::string_view, std::string& error) override {
        error = "no templates here";
        return nullptr;
    }
    const Content& content() const override { return content_; }

private:
    Content content_;
};

std::string NamesOfEnumField(const TypeInfo& type, const FieldInfo& field) {
    static const std::string kPrefix = "expected one of ";
    NoContent context;
    std::unique_ptr<Component> fresh = type.make();
    // A control character is no name, so an enum's setter refuses it and lists the real ones. The
    // component is made for this call alone, and whatever the setter does to it is thrown away.
    auto error = field.set(*fresh, Json("\x01"), context);
    // A message of another form gives an empty string, and the caller then prints the row without
    // names.
    if (!error || !error->starts_with(kPrefix)) return {};
    std::string names = error->substr(kPrefix.size());
    // "Dynamic, Kinematic, Static" becomes "Dynamic|Kinematic|Static". The loop ends because the
    // replacement never contains the text it looks for.
    for (size_t at; (at = names.find(", ")) != std::string::npos;) names.replace(at, 2, "|");
    return names;
}

}  // namespace

std::string ListTypes() {
    auto types = TypeRegistry::Global().All();
    // Sorted by name so that the listing does not depend on the order in which types were
    // registered.
    std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    // Indexed by the value of ArgKind, so the entries must keep that enum's order; the first, for
    // no argument, is not printed.
    static const char* const kArgs[] = {"", "int", "float", "string", "object"};
    std::string out;
    for (const TypeInfo* t : types) {
        // A type without a make function cannot be created, so it is not listed.
        if (!t->make) continue;
        out += t->name + "\n";
        Json defaults = t->Defaults();
        size_t width = 7;  // "enabled"
        for (const FieldInfo& f : t->fields) width = std::max(width, f.name.size());
        auto row = [&](const std::string& name, const std::string& kind, const std::string& value) {
            // Values line up in one column: with a width of 7, "size" is followed by 5 spaces. The
            // kind is filled up to 9 characters, and a longer one still gets a space after it.
            out += "  " + name + std::string(width - name.size() + 2, ' ') + kind +
                   std::string(kind.size() < 9 ? 9 - kind.size() : 1, ' ') + value + "\n";
        };
        // Written by hand for each type, ahead of the fields that the registry describes.
        row("enabled", "bool", "true");
        for (const FieldInfo& f : t->fields) {
            // The default is printed as JSON, so a string shows with its quotes, as it would stand
            // in a content file. A field without a default gets an empty value.
            std::string value = defaults.contains(f.name) ? defaults[f.name].dump() : "";
            if (f.kind == "enum")
                if (std::string names = NamesOfEnumField(*t, f); !names.empty()) value += "  (" + names + ")";
            row(f.name, f.kind, value);
        }
        if (!t->methods.empty()) {
            std::string methods;
            for (const MethodInfo& m : t->methods) {
                methods += (methods.empty() ? "" : ", ") + m.name;
                // A method that takes an argument shows its kind in brackets, as in "Open,
                // SetSpeed(float)".
                if (m.arg != ArgKind::None) methods += std::string("(") + kArgs[static_cast<int>(m.arg)] + ")";
            }
            out += "  methods: " + methods + "\n";
        }
    }
    return out;
}

}  // namespace lumeko
