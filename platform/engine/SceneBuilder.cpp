/*
 * Turns scene and template text into detached object trees, and deep-copies such trees. Text is
 * checked for nesting depth, parsed, then built recursively: BuildObject makes an object or copies
 * a template, ApplyNode fills it in and calls BuildObject again for its children. References met
 * on the way are queued and bound once the whole tree stands, since a path may name an object
 * further down the file. A mistake is recorded against the object and field being read and
 * building goes on; the result then holds errors and no tree.
 */
#include "platform/engine/SceneBuilder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/engine/ContentHints.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonDepth.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

namespace {
// Serves both as the list of accepted keys and as the pool for spelling suggestions. "template"
// and "overrides" are read by BuildObject, the rest by ApplyNode; a new key has to be listed here
// as well as read, or it is reported as unknown.
const std::vector<std::string> kObjectKeys = {"name",  "tag",        "active",   "position", "rotation",
                                              "scale", "components", "children", "template", "overrides"};

// Objects nest at most this deep, templates inside templates included: building, copying and destroying a
// tree recurse once a level. The game's own trees are under ten deep.
constexpr int kMaxObjectDepth = 64;
// The limit is spelled out in the text, so this changes together with kMaxObjectDepth.
constexpr const char* kObjectsTooDeep = "objects nested deeper than 64 levels";
// Objects being built on this thread, across the files of nested templates.
thread_local int gBuildDepth = 0;

// Counts one level for as long as a BuildObject call lasts, so its many early returns all give the
// level back. Copying is deleted because a copy would decrement without having incremented.
struct DepthGuard {
    DepthGuard() { ++gBuildDepth; }
    ~DepthGuard() { --gBuildDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// Levels in the tree, counting `g` itself: 1 for an object without children, 3 for one with a
// grandchild.
int Height(const GameObject& g) {
    int below = 0;
    for (const auto& child : g.children()) below = std::max(below, Height(*child));
    return below + 1;
}
}  // namespace

// Builds one file. `objectPath_` and `field_` act as a cursor that Fail and RequestReference read,
// so the code moves them before each step that may report or queue something, and sets them back
// after a nested call has moved them.
class SceneBuilderImpl final : public LoadContext {
public:
    SceneBuilderImpl(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

    // Called by a field's setter while the tree is incomplete, so nothing is looked up yet. The
    // cursor is saved with the request; by the time Resolve runs it has moved on, and an error
    // must still name the field that asked.
    void RequestReference(std::string path, Binder bind) override {
        refs_.push_back({std::move(path), std::move(bind), objectPath_, field_});
    }
    GameObject* LoadTemplate(std::string_view resourcePath, std::string& error) override {
        return engine_.LoadTemplate(resourcePath, error);
    }
    const Content& content() const override { return engine_.content(); }

    /// The first error, and every error: the builder goes on after one, so that a designer sees them all.
    std::optional<ContentError> error() const {
        return errors_.empty() ? std::nullopt : std::optional<ContentError>(errors_.front());
    }
    const std::vector<ContentError>& errors() const { return errors_; }

    // Gives null only when no object could be made, with the error already recorded. Once
    // ApplyNode has run, each way out returns `g`, however many errors there are, so references
    // queued for its components still have their object when they are resolved.
    std::unique_ptr<GameObject> BuildObject(const Json& node, const std::string& parentPath) {
        objectPath_ = parentPath;
        field_.clear();
        const DepthGuard depth;
        // The guard has already counted this object, so level 64 is built and level 65 refused.
        if (gBuildDepth > kMaxObjectDepth) return Fail(kObjectsTooDeep);
        if (!node.is_object()) return Fail("expected an object");
        std::unique_ptr<GameObject> g;
        if (node.contains("template")) {
            const Json& t = node["template"];
            field_ = "template";
            if (!t.is_string()) return Fail("expected a template resource path");
            std::string err;
            GameObject* proto = engine_.LoadTemplate(t.get<std::string>(), err);
            if (!proto) {
                std::string name = t.get<std::string>();
                // A name that does exist among the resources was spelled right and the trouble
                // lies in loading it, so a similar name is suggested only when it is not found
                // there.
                return Fail(err, content().Find("resources", name) ? std::string()
                                                                   : NearestName(name, content().Names("resources")));
            }
            // This object is itself the copy's root, hence the minus one. At level 60 a template
            // of height 5 ends at 59 + 5 = 64 and passes; height 6 gives 65 and is refused before
            // anything is copied.
            if (gBuildDepth - 1 + Height(*proto) > kMaxObjectDepth) return Fail(kObjectsTooDeep);
            // The loaded object serves as a prototype and stays unchanged; the keys of this node
            // are applied to the copy.
            g = SceneBuilder::CopyTree(*proto);
            field_.clear();
        } else {
            if (!node.contains("name") || !node["name"].is_string()) {
                field_ = "name";
                return Fail("an object needs a name");
            }
            g = GameObject::MakeDetached(node["name"].get<std::string>());
        }
        // For a template copy this replaces the template's own name. It has to precede the path
        // below, which error messages for this object and its children use.
        if (node.contains("name") && node["name"].is_string()) g->SetName(node["name"].get<std::string>());
        // Roots have no leading slash: "Cannon" at the top, then "Cannon/Barrel" for its child.
        std::string path = parentPath.empty() ? g->name() : parentPath + "/" + g->name();
        ApplyNode(*g, node, path);
        if (node.contains("overrides")) {
            objectPath_ = path;
            field_ = "overrides";
            const Json& o = node["overrides"];
            // The comma records the error and still returns the object, unlike the plain `return
            // Fail(...)` above, because its components may already have queued references.
            if (!o.is_object()) return Fail("expected an object of child paths"), std::move(g);
            for (const auto& [childPath, childNode] : o.items()) {
                // Looked up after ApplyNode, so children that this node added itself can be
                // overridden too.
                GameObject* target = g->FindChild(childPath);
                // ApplyNode leaves the cursor on the child it changed, so each round points it
                // back at the template's user.
                objectPath_ = path;
                field_ = "overrides";
                if (!target) {
                    Fail("the template has no child \"" + childPath + "\"", NearestChild(*g, childPath));
                    continue;
                }
                if (!childNode.is_object()) {
                    Fail("expected an object for \"" + childPath + "\"");
                    continue;
                }
                if (childNode.contains("template") || childNode.contains("overrides")) {
                    Fail("an override cannot hold a template or overrides");
                    continue;
                }
                ApplyNode(*target, childNode, path + "/" + childPath);
            }
        }
        return g;
    }

    // Paths start with a root's name: "Cannon/Barrel" looks for "Barrel" below a root "Cannon",
    // and "Cannon" alone is the root itself. Where roots share a name, a bare name gives the
    // first, while a longer path goes on to the next root if the first lacks that child.
    bool ResolveScene(const std::vector<std::unique_ptr<GameObject>>& roots) {
        auto paths = [&] {
            std::vector<std::string> out;
            for (const auto& r : roots) {
                out.push_back(r->name());
                CollectPaths(*r, r->name(), out);
            }
            return out;
        };
        return Resolve(paths, [&](std::string_view path) -> GameObject* {
            size_t slash = path.find('/');
            std::string_view first = path.substr(0, slash);
            for (const auto& r : roots) {
                if (r->name() != first) continue;
                if (slash == std::string_view::npos) return r.get();
                if (GameObject* g = r->FindChild(path.substr(slash + 1))) return g;
            }
            return nullptr;
        });
    }

    // Here paths start below the root and leave out its name, so a template can be renamed by its
    // user without breaking them. "." is offered among the suggestions for the root itself.
    bool ResolveTemplate(GameObject& root) {
        auto paths = [&] {
            std::vector<std::string> out{"."};
            CollectPaths(root, "", out);
            return out;
        };
        return Resolve(paths, [&](std::string_view path) { return root.FindChild(path); });
    }

    // The null result lets BuildObject write `return Fail(...)` for an empty pointer; elsewhere it
    // is ignored and work continues. The place comes from the cursor, so the message need not
    // repeat it.
    std::nullptr_t Fail(std::string message, std::string suggestion = {}) {
        ContentError e{file_, objectPath_, field_, std::move(message)};
        e.suggestion = std::move(suggestion);
        errors_.push_back(std::move(e));
        return nullptr;
    }

private:
    struct PendingRef {
        std::string path;
        Binder bind;
        std::string objectPath;
        std::string field;
    };

    // Every object below `g`, by its path from `prefix`.
    static void CollectPaths(const GameObject& g, const std::string& prefix, std::vector<std::string>& out) {
        // Parents come before their children. With prefix "Cannon" a child "Barrel" is listed as
        // "Cannon/Barrel"; with an empty prefix, as "Barrel".
        for (int i = 0; i < g.transform().childCount(); ++i) {
            const GameObject& c = g.transform().GetChild(i).gameObject();
            std::string p = prefix.empty() ? c.name() : prefix + "/" + c.name();
            out.push_back(p);
            CollectPaths(c, p, out);
        }
    }

    template <class Paths, class Lookup>
    bool Resolve(Paths&& allPaths, Lookup&& lookup) {
        // Listing each path in the tree is needed just for suggestions, so files whose references
        // are all found skip that cost.
        std::optional<std::vector<std::string>> known;  // gathered at the first path that is not found
        for (auto& r : refs_) {
            objectPath_ = r.objectPath;
            field_ = r.field;
            std::string_view path = r.path;
            std::string_view comp;
            // The last colon splits off the component: "Cannon/Barrel:Joint" looks up
            // "Cannon/Barrel" and hands "Joint" to the binder. Without a colon the binder gets an
            // empty component name. Both views point into `r.path`, so refs_ must stay untouched
            // until the loop ends.
            if (auto colon = path.rfind(':'); colon != std::string_view::npos) {
                comp = path.substr(colon + 1);
                path = path.substr(0, colon);
            }
            GameObject* found = lookup(path);
            if (!found) {
                if (!known) known = allPaths();
                Fail("no object at \"" + std::string(path) + "\"", NearestName(path, *known));
            } else if (auto err = r.bind(*found, comp))
                Fail(*err);
        }
        refs_.clear();
        // False also when building had failed earlier, even if each reference was found.
        return errors_.empty();
    }

    // Takes two or three numbers and leaves `out` alone on failure. The default differs by use:
    // [2, 3] becomes (2, 3, 0) as a position but (2, 3, 1) as a scale, where a zero would flatten
    // z.
    static bool Vec(const Json& j, Vec3& out, float defaultZ) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
        for (const auto& e : j)
            if (!e.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : defaultZ};
        return true;
    }

    // Applies what it can and records an error for each bad key, value, component or child.
    void ApplyNode(GameObject& g, const Json& node, const std::string& path) {
        objectPath_ = path;
        // Unknown keys are reported first and then passed over; the known ones are still applied
        // below, each tested with `contains`, so an absent key keeps the new object's or the
        // template's value.
        for (const auto& [key, value] : node.items()) {
            field_ = key;
            if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end())
                Fail("unknown key", NearestName(key, kObjectKeys));
        }
        field_ = "tag";
        if (node.contains("tag")) {
            if (!node["tag"].is_string())
                Fail("expected a text");
            else
                g.SetTag(node["tag"].get<std::string>());
        }
        field_ = "active";
        if (node.contains("active")) {
            if (!node["active"].is_boolean())
                Fail("expected true or false");
            else
                g.activeSelf_ = node["active"].get<bool>();
        }
        Transform& t = g.transform();
        field_ = "position";
        if (node.contains("position")) {
            Vec3 p;
            if (!Vec(node["position"], p, 0))
                Fail("expected [x, y] or [x, y, z]");
            else
                t.SetLocalPosition(p);
        }
        field_ = "rotation";
        if (node.contains("rotation")) {
            const Json& r = node["rotation"];
            Vec3 e;
            // A single number turns about z: 90 gives (0, 0, 90). Two numbers are refused, though
            // Vec would take them, because they would not say which axes are meant.
            if (r.is_number())
                t.SetLocalEulerAngles({0, 0, r.get<float>()});
            else if (Vec(r, e, 0) && r.size() == 3)
                t.SetLocalEulerAngles(e);
            else
                Fail("expected degrees about z, or [x, y, z]");
        }
        field_ = "scale";
        if (node.contains("scale")) {
            const Json& s = node["scale"];
            Vec3 v;
            // One number scales x and y alike and keeps z at 1: 2 gives (2, 2, 1).
            if (s.is_number())
                t.SetLocalScale({s.get<float>(), s.get<float>(), 1});
            else if (Vec(s, v, 1))
                t.SetLocalScale(v);
            else
                Fail("expected a number, [x, y] or [x, y, z]");
        }
        field_ = "components";
        if (node.contains("components")) {
            const Json& list = node["components"];
            if (!list.is_array()) Fail("expected a list");
            // How many components of each type the entries so far have used up. If a copy has two
            // of a type and the list names it three times, the first entry changes the first, the
            // second changes the second, and the third finds none left and adds one.
            std::unordered_map<const TypeInfo*, size_t> claimed;
            // The conditional yields a temporary that lives as long as the loop, so `cj` and its
            // values must not be kept past it. A value that is not a list was reported above and
            // runs zero rounds.
            for (const Json& cj : list.is_array() ? list : Json::array()) {
                objectPath_ = path;
                field_ = "components";
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    Fail("each component needs a \"type\"");
                    continue;
                }
                std::string typeName = cj["type"].get<std::string>();
                const TypeInfo* type = TypeRegistry::Global().Find(typeName);
                field_ = typeName;
                // A type that is registered but has no `make` counts as unknown; TypeNames leaves
                // such types out too, so a suggestion is a name that works here.
                if (!type || !type->make) {
                    Fail("unknown component type", NearestName(typeName, TypeNames()));
                    continue;
                }
                // On a template copy, a listed type that the object already has changes that component
                // (the first unclaimed one of the type); otherwise it is added.
                Component* c = nullptr;
                size_t seen = 0;
                for (const auto& existing : g.components_) {
                    if (existing->type_ != type) continue;
                    if (seen++ == claimed[type]) {
                        c = existing.get();
                        break;
                    }
                }
                // Added ones count as claimed too, so that two entries of one type make two components.
                if (!c) c = &g.AddDetachedComponent(*type);
                ++claimed[type];
                for (const auto& [key, value] : cj.items()) {
                    if (key == "type") continue;
                    // Set before the setter runs, since a reference requested inside it takes this
                    // "Type.key" text along for later errors.
                    field_ = typeName + "." + key;
                    // Each component has this flag without registering it. It is tested before
                    // FindField, so a registered field of the same name would not be reached from
                    // content.
                    if (key == "enabled") {
                        if (!value.is_boolean())
                            Fail("expected true or false");
                        else
                            c->enabled_ = value.get<bool>();
                        continue;
                    }
                    const FieldInfo* f = type->FindField(key);
                    if (!f) {
                        std::vector<std::string> names{"enabled"};
                        for (const FieldInfo& known : type->fields) names.push_back(known.name);
                        Fail("unknown field", NearestName(key, names));
                        continue;
                    }
                    // The builder is passed as the LoadContext, through which a setter can queue a
                    // reference, load a template or look at the content. An error leaves the
                    // remaining fields to be tried.
                    if (auto err = f->set(*c, value, *this)) Fail(*err);
                    objectPath_ = path;
                }
            }
        }
        field_ = "children";
        if (node.contains("children")) {
            const Json& list = node["children"];
            if (!list.is_array()) Fail("expected a list");
            for (const Json& child : list.is_array() ? list : Json::array()) {
                // Children are added to those a template copy already has; they do not replace
                // them. A child that could not be built is left out, its error recorded.
                if (auto built = BuildObject(child, path)) g.AddChildDetached(std::move(built));
            }
        }
        objectPath_ = path;
        field_.clear();
    }

    static std::vector<std::string> TypeNames() {
        std::vector<std::string> names;
        for (const TypeInfo* t : TypeRegistry::Global().All())
            if (t->make) names.push_back(t->name);
        return names;
    }

    // The child path of `root` nearest to a mistyped one.
    static std::string NearestChild(const GameObject& root, const std::string& wrong) {
        std::vector<std::string> paths;
        CollectPaths(root, "", paths);
        return NearestName(wrong, paths);
    }

    Engine& engine_;
    std::string file_;
    std::string objectPath_;
    std::string field_;
    std::vector<PendingRef> refs_;
    std::vector<ContentError> errors_;
};

namespace {

// Originals and their copies, sorted by original once the tree is cloned: a level copies a template of
// a thousand objects and components on every load, and one flat array costs no allocation per entry.
class TreeCopy final : public CopyContext {
public:
    // Gives the copy for an original inside the copied tree, and the pointer itself for anything
    // outside it, so outside references stay as they were. The binary search needs Sort to have
    // run after the last entry was added.
    Object* Map(Object* original) const override {
        auto it = std::lower_bound(map_.begin(), map_.end(), original,
                                   [](const std::pair<Object*, Object*>& e, Object* o) { return e.first < o; });
        return it != map_.end() && it->first == original ? it->second : original;
    }
    void Sort() {
        std::sort(map_.begin(), map_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    // Holds game objects and components alike, as a field may refer to either.
    std::vector<std::pair<Object*, Object*>> map_;
    // The pairs whose fields are still to be copied, in the order they were cloned.
    std::vector<std::pair<const Component*, Component*>> components_;
};

}  // namespace

namespace {

// Objects the physics will give a body: those with a rigid body or a collider of any shape.
size_t CountBodies(const std::vector<std::unique_ptr<GameObject>>& objects) {
    size_t n = 0;
    for (const auto& object : objects) {
        for (const auto& c : object->components()) {
            const std::string& type = c->type().name;
            if (type == "Rigidbody2D" || type.ends_with("Collider2D")) {
                ++n;
                // Objects are counted, not components: one with a rigid body and two colliders
                // adds 1.
                break;
            }
        }
        n += CountBodies(object->children());
    }
    return n;
}

}  // namespace

SceneBuilder::SceneResult SceneBuilder::BuildSceneText(Engine& engine, const std::string& text,
                                                       const std::string& file) {
    SceneResult result;
    SceneBuilderImpl b(engine, file);
    // The last text read is kept with its reading: a level that is retried (or played a thousand times by
    // the solver) is parsed once. Only the text decides the reading, so the same text gives the same scene.
    thread_local struct {
        std::string text;
        std::shared_ptr<const Json> doc;  // shared: held while building, whatever the building reads
    } last;
    // Text that fails either check below is not kept, so its errors are found anew and carry the
    // file name of the current call. Text that parses replaces the previous one, even if it then
    // turns out not to be a scene.
    if (!last.doc || last.text != text) {
        // Nesting is measured on the raw text, ahead of the parse, so overly deep text never
        // becomes a document.
        if (!JsonDepthWithin(text)) {
            result.error = ContentError{file, "", "", kJsonTooDeep};
            result.errors.push_back(*result.error);
            return result;
        }
        Json parsed;
        if (auto err = ParseContentJson(text, file, parsed)) {
            result.error = err;
            result.errors.push_back(*err);
            return result;
        }
        last.doc = std::make_shared<const Json>(std::move(parsed));
        last.text = text;
    }
    const std::shared_ptr<const Json> held = last.doc;
    const Json& doc = *held;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        result.error = ContentError{file, "", "objects", "a scene file is an object with a list \"objects\""};
        result.errors.push_back(*result.error);
        return result;
    }
    // Gathers top-level errors first, then the builder's, then the body count; the first of them
    // becomes `result.error`.
    std::vector<ContentError> errors;
    for (const auto& [key, value] : doc.items()) {
        // "scene": the name a dump was taken from, for the reader; the manifest names scenes.
        if (key == "scene" && value.is_string()) continue;
        if (key != "objects") {
            errors.push_back(ContentError{file, "", key, key == "scene" ? "expected a text" : "unknown key"});
            // A "scene" that is not a text is spelled right already, so it gets no suggestion.
            if (key != "scene") errors.back().suggestion = NearestName(key, {"objects", "scene"});
        }
    }
    for (const Json& node : doc["objects"])
        if (auto g = b.BuildObject(node, "")) result.roots.push_back(std::move(g));
    // Runs even after build errors, so bad references are reported in the same pass. The returned
    // bool is not needed, as the builder's errors are read next.
    b.ResolveScene(result.roots);
    errors.insert(errors.end(), b.errors().begin(), b.errors().end());
    // Counted on the finished trees, because templates bring in bodies that the file does not
    // show. 500 pass, 501 are refused.
    if (const size_t bodies = CountBodies(result.roots); bodies > kMaxSceneBodies)
        errors.push_back(ContentError{file, "", "objects",
                                      std::to_string(bodies) + " physics bodies; a scene may have at most " +
                                          std::to_string(kMaxSceneBodies) +
                                          " (more would slow every frame of play to a crawl)"});
    // All or nothing: a single error drops the roots that did build.
    if (!errors.empty()) {
        result.roots.clear();
        result.error = errors.front();
        result.errors = std::move(errors);
    }
    return result;
}

// Reading is all that happens here. A file loaded again with the same content reuses the parse
// kept by BuildSceneText, while an edited one differs in text and is parsed afresh.
SceneBuilder::SceneResult SceneBuilder::BuildScene(Engine& engine, const std::filesystem::path& file) {
    std::string text;
    std::string name = engine.content().Display(file);
    if (!ReadTextFile(file, text)) {
        SceneResult r;
        r.error = ContentError{name, "", "", "cannot read the file"};
        return r;
    }
    return BuildSceneText(engine, text, name);
}

// Follows the same steps as a scene, but with one root and without keeping the parsed text, so
// each call reads and parses the file again.
SceneBuilder::TemplateResult SceneBuilder::BuildTemplate(Engine& engine, const std::filesystem::path& file) {
    TemplateResult result;
    std::string name = engine.content().Display(file);
    std::string text;
    if (!ReadTextFile(file, text)) {
        result.error = ContentError{name, "", "", "cannot read the file"};
        return result;
    }
    if (!JsonDepthWithin(text)) {
        result.error = ContentError{name, "", "", kJsonTooDeep};
        result.errors.push_back(*result.error);
        return result;
    }
    Json doc;
    if (auto err = ParseContentJson(text, name, doc)) {
        result.error = err;
        result.errors.push_back(*err);
        return result;
    }
    SceneBuilderImpl b(engine, name);
    // With an empty parent path, errors name objects from the root's name on ("Cannon/Barrel"),
    // whereas references in the same file are written without it ("Barrel").
    result.root = b.BuildObject(doc, "");
    // A missing root means an error was recorded, so the queued references are dropped along with
    // the builder.
    if (result.root) b.ResolveTemplate(*result.root);
    if (!b.errors().empty()) {
        result.root.reset();
        result.error = b.error();
        result.errors = b.errors();
    }
    return result;
}

// Works in two passes: first the whole tree is cloned with its components still unfilled, then the
// registered fields are copied. In a single pass, a field referring to an object cloned later
// would find no copy yet and keep pointing into the original.
std::unique_ptr<GameObject> SceneBuilder::CopyTree(const GameObject& original) {
    TreeCopy copy;
    // A std::function rather than a plain lambda, because it calls itself for the children.
    std::function<std::unique_ptr<GameObject>(const GameObject&)> clone = [&](const GameObject& src) {
        auto g = GameObject::MakeDetached(src.name());
        g->SetTag(src.tag());
        g->activeSelf_ = src.activeSelf();
        g->transform().SetLocalPosition(src.transform().localPosition());
        g->transform().SetLocalRotation(src.transform().localRotation());
        g->transform().SetLocalScale(src.transform().localScale());
        copy.map_.emplace_back(const_cast<GameObject*>(&src), g.get());
        for (const auto& c : src.components()) {
            // A component being destroyed is not carried over. It has no entry in the map either,
            // so a reference to it is handed on unchanged by Map.
            if (c->destroying_) continue;
            Component& d = g->AddDetachedComponent(c->type());
            d.enabled_ = c->enabled_;
            copy.map_.emplace_back(c.get(), &d);
            copy.components_.emplace_back(c.get(), &d);
        }
        for (const auto& child : src.children()) g->AddChildDetached(clone(*child));
        return g;
    };
    auto root = clone(original);
    // Must stand between the last entry added by `clone` and the first field copy, which looks
    // references up through Map.
    copy.Sort();
    for (auto [src, dst] : copy.components_)
        for (const FieldInfo& f : src->type().fields) f.copy(*src, *dst, copy);
    return root;
}

}  // namespace lumeko
