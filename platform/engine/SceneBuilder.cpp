#include "platform/engine/SceneBuilder.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/engine/JsonDepth.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

namespace {
const char* const kObjectKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                   "scale", "components", "children", "template", "overrides"};

// Objects nest at most this deep, templates inside templates included: building, copying and destroying a
// tree recurse once a level. The game's own trees are under ten deep.
constexpr int kMaxObjectDepth = 64;
constexpr const char* kObjectsTooDeep = "objects nested deeper than 64 levels";
// Objects being built on this thread, across the files of nested templates.
thread_local int gBuildDepth = 0;

struct DepthGuard {
    DepthGuard() { ++gBuildDepth; }
    ~DepthGuard() { --gBuildDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

int Height(const GameObject& g) {
    int below = 0;
    for (const auto& child : g.children()) below = std::max(below, Height(*child));
    return below + 1;
}
}  // namespace

class SceneBuilderImpl final : public LoadContext {
public:
    SceneBuilderImpl(Engine& engine, std::string file) : engine_(engine), file_(std::move(file)) {}

    void RequestReference(std::string path, Binder bind) override {
        refs_.push_back({std::move(path), std::move(bind), objectPath_, field_});
    }
    GameObject* LoadTemplate(std::string_view resourcePath, std::string& error) override {
        return engine_.LoadTemplate(resourcePath, error);
    }
    const Content& content() const override { return engine_.content(); }

    const std::optional<ContentError>& error() const { return error_; }

    std::unique_ptr<GameObject> BuildObject(const Json& node, const std::string& parentPath) {
        objectPath_ = parentPath;
        field_.clear();
        const DepthGuard depth;
        if (gBuildDepth > kMaxObjectDepth) return Fail(kObjectsTooDeep);
        if (!node.is_object()) return Fail("expected an object");
        std::unique_ptr<GameObject> g;
        if (node.contains("template")) {
            const Json& t = node["template"];
            field_ = "template";
            if (!t.is_string()) return Fail("expected a template resource path");
            std::string err;
            GameObject* proto = engine_.LoadTemplate(t.get<std::string>(), err);
            if (!proto) return Fail(err);
            if (gBuildDepth - 1 + Height(*proto) > kMaxObjectDepth) return Fail(kObjectsTooDeep);
            g = SceneBuilder::CopyTree(*proto);
            field_.clear();
        } else {
            if (!node.contains("name") || !node["name"].is_string()) {
                field_ = "name";
                return Fail("an object needs a name");
            }
            g = GameObject::MakeDetached(node["name"].get<std::string>());
        }
        if (node.contains("name") && node["name"].is_string()) g->SetName(node["name"].get<std::string>());
        std::string path = parentPath.empty() ? g->name() : parentPath + "/" + g->name();
        if (!ApplyNode(*g, node, path)) return nullptr;
        if (node.contains("overrides")) {
            objectPath_ = path;
            field_ = "overrides";
            const Json& o = node["overrides"];
            if (!o.is_object()) return Fail("expected an object of child paths");
            for (const auto& [childPath, childNode] : o.items()) {
                GameObject* target = g->FindChild(childPath);
                objectPath_ = path;
                field_ = "overrides";
                if (!target) return Fail("the template has no child \"" + childPath + "\"");
                if (!childNode.is_object()) return Fail("expected an object for \"" + childPath + "\"");
                if (childNode.contains("template") || childNode.contains("overrides"))
                    return Fail("an override cannot hold a template or overrides");
                if (!ApplyNode(*target, childNode, path + "/" + childPath)) return nullptr;
            }
        }
        return g;
    }

    bool ResolveScene(const std::vector<std::unique_ptr<GameObject>>& roots) {
        return Resolve([&](std::string_view path) -> GameObject* {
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

    bool ResolveTemplate(GameObject& root) {
        return Resolve([&](std::string_view path) { return root.FindChild(path); });
    }

    std::nullptr_t Fail(std::string message) {
        if (!error_) error_ = ContentError{file_, objectPath_, field_, std::move(message)};
        return nullptr;
    }

private:
    struct PendingRef {
        std::string path;
        Binder bind;
        std::string objectPath;
        std::string field;
    };

    template <class Lookup>
    bool Resolve(Lookup&& lookup) {
        for (auto& r : refs_) {
            objectPath_ = r.objectPath;
            field_ = r.field;
            std::string_view path = r.path;
            std::string_view comp;
            if (auto colon = path.rfind(':'); colon != std::string_view::npos) {
                comp = path.substr(colon + 1);
                path = path.substr(0, colon);
            }
            GameObject* found = lookup(path);
            if (!found) {
                Fail("no object at \"" + std::string(path) + "\"");
                return false;
            }
            if (auto err = r.bind(*found, comp)) {
                Fail(*err);
                return false;
            }
        }
        refs_.clear();
        return true;
    }

    static bool Vec(const Json& j, Vec3& out, float defaultZ) {
        if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
        for (const auto& e : j)
            if (!e.is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : defaultZ};
        return true;
    }

    bool ApplyNode(GameObject& g, const Json& node, const std::string& path) {
        objectPath_ = path;
        for (const auto& [key, value] : node.items()) {
            field_ = key;
            bool known = false;
            for (const char* k : kObjectKeys) known = known || key == k;
            if (!known) return Fail("unknown key"), false;
        }
        field_ = "tag";
        if (node.contains("tag")) {
            if (!node["tag"].is_string()) return Fail("expected a text"), false;
            g.SetTag(node["tag"].get<std::string>());
        }
        field_ = "active";
        if (node.contains("active")) {
            if (!node["active"].is_boolean()) return Fail("expected true or false"), false;
            g.activeSelf_ = node["active"].get<bool>();
        }
        Transform& t = g.transform();
        field_ = "position";
        if (node.contains("position")) {
            Vec3 p;
            if (!Vec(node["position"], p, 0)) return Fail("expected [x, y] or [x, y, z]"), false;
            t.SetLocalPosition(p);
        }
        field_ = "rotation";
        if (node.contains("rotation")) {
            const Json& r = node["rotation"];
            Vec3 e;
            if (r.is_number())
                t.SetLocalEulerAngles({0, 0, r.get<float>()});
            else if (Vec(r, e, 0) && r.size() == 3)
                t.SetLocalEulerAngles(e);
            else
                return Fail("expected degrees about z, or [x, y, z]"), false;
        }
        field_ = "scale";
        if (node.contains("scale")) {
            const Json& s = node["scale"];
            Vec3 v;
            if (s.is_number())
                t.SetLocalScale({s.get<float>(), s.get<float>(), 1});
            else if (Vec(s, v, 1))
                t.SetLocalScale(v);
            else
                return Fail("expected a number, [x, y] or [x, y, z]"), false;
        }
        field_ = "components";
        if (node.contains("components")) {
            const Json& list = node["components"];
            if (!list.is_array()) return Fail("expected a list"), false;
            std::unordered_map<const TypeInfo*, size_t> claimed;
            for (const Json& cj : list) {
                field_ = "components";
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    return Fail("each component needs a \"type\""), false;
                std::string typeName = cj["type"].get<std::string>();
                const TypeInfo* type = TypeRegistry::Global().Find(typeName);
                field_ = typeName;
                if (!type || !type->make) return Fail("unknown component type"), false;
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
                    field_ = typeName + "." + key;
                    if (key == "enabled") {
                        if (!value.is_boolean()) return Fail("expected true or false"), false;
                        c->enabled_ = value.get<bool>();
                        continue;
                    }
                    const FieldInfo* f = type->FindField(key);
                    if (!f) return Fail("unknown field"), false;
                    if (auto err = f->set(*c, value, *this)) return Fail(*err), false;
                }
            }
        }
        field_ = "children";
        if (node.contains("children")) {
            const Json& list = node["children"];
            if (!list.is_array()) return Fail("expected a list"), false;
            for (const Json& child : list) {
                auto built = BuildObject(child, path);
                if (!built) return false;
                g.AddChildDetached(std::move(built));
            }
        }
        objectPath_ = path;
        field_.clear();
        return true;
    }

    Engine& engine_;
    std::string file_;
    std::string objectPath_;
    std::string field_;
    std::vector<PendingRef> refs_;
    std::optional<ContentError> error_;
};

namespace {

bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

class TreeCopy final : public CopyContext {
public:
    Object* Map(Object* original) const override {
        auto it = map_.find(original);
        return it == map_.end() ? original : it->second;
    }
    std::unordered_map<Object*, Object*> map_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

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
    if (!last.doc || last.text != text) {
        if (!JsonDepthWithin(text)) {
            result.error = ContentError{file, "", "", kJsonTooDeep};
            return result;
        }
        Json parsed = Json::parse(text, nullptr, false);
        if (parsed.is_discarded()) {
            result.error = ContentError{file, "", "", "not valid JSON"};
            return result;
        }
        last.doc = std::make_shared<const Json>(std::move(parsed));
        last.text = text;
    }
    const std::shared_ptr<const Json> held = last.doc;
    const Json& doc = *held;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        result.error = ContentError{file, "", "objects", "a scene file is an object with a list \"objects\""};
        return result;
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "objects") {
            result.error = ContentError{file, "", key, "unknown key"};
            return result;
        }
    }
    for (const Json& node : doc["objects"]) {
        auto g = b.BuildObject(node, "");
        if (!g) {
            result.error = b.error();
            result.roots.clear();
            return result;
        }
        result.roots.push_back(std::move(g));
    }
    if (!b.ResolveScene(result.roots)) {
        result.error = b.error();
        result.roots.clear();
    }
    return result;
}

SceneBuilder::SceneResult SceneBuilder::BuildScene(Engine& engine, const std::filesystem::path& file) {
    std::string text;
    std::string name = engine.content().Display(file);
    if (!ReadFile(file, text)) {
        SceneResult r;
        r.error = ContentError{name, "", "", "cannot read the file"};
        return r;
    }
    return BuildSceneText(engine, text, name);
}

SceneBuilder::TemplateResult SceneBuilder::BuildTemplate(Engine& engine, const std::filesystem::path& file) {
    TemplateResult result;
    std::string name = engine.content().Display(file);
    std::string text;
    if (!ReadFile(file, text)) {
        result.error = ContentError{name, "", "", "cannot read the file"};
        return result;
    }
    if (!JsonDepthWithin(text)) {
        result.error = ContentError{name, "", "", kJsonTooDeep};
        return result;
    }
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        result.error = ContentError{name, "", "", "not valid JSON"};
        return result;
    }
    SceneBuilderImpl b(engine, name);
    result.root = b.BuildObject(doc, "");
    if (result.root && !b.ResolveTemplate(*result.root)) result.root.reset();
    if (!result.root) result.error = b.error();
    return result;
}

std::unique_ptr<GameObject> SceneBuilder::CopyTree(const GameObject& original) {
    TreeCopy copy;
    std::function<std::unique_ptr<GameObject>(const GameObject&)> clone = [&](const GameObject& src) {
        auto g = GameObject::MakeDetached(src.name());
        g->SetTag(src.tag());
        g->activeSelf_ = src.activeSelf();
        g->transform().SetLocalPosition(src.transform().localPosition());
        g->transform().SetLocalRotation(src.transform().localRotation());
        g->transform().SetLocalScale(src.transform().localScale());
        copy.map_[const_cast<GameObject*>(&src)] = g.get();
        for (const auto& c : src.components()) {
            if (c->destroying_) continue;
            Component& d = g->AddDetachedComponent(c->type());
            d.enabled_ = c->enabled_;
            copy.map_[c.get()] = &d;
            copy.components_.emplace_back(c.get(), &d);
        }
        for (const auto& child : src.children()) g->AddChildDetached(clone(*child));
        return g;
    };
    auto root = clone(original);
    for (auto [src, dst] : copy.components_)
        for (const FieldInfo& f : src->type().fields) f.copy(*src, *dst, copy);
    return root;
}

}  // namespace lumeko
