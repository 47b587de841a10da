#include "platform/engine/SceneDump.h"

#include "platform/engine/Engine.h"

namespace lumeko {

namespace {
nlohmann::json Triple(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
}  // namespace

nlohmann::json DumpObject(const GameObject& g) {
    nlohmann::json node;
    node["name"] = g.name();
    node["tag"] = g.tag();
    node["activeSelf"] = g.activeSelf();
    node["activeInHierarchy"] = g.activeInHierarchy();
    node["position"] = Triple(g.transform().position());
    node["rotation"] = Triple(g.transform().eulerAngles());
    node["scale"] = Triple(g.transform().lossyScale());
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : g.components()) {
        nlohmann::json cj;
        cj["type"] = c->type().name;
        cj["enabled"] = c->enabled();
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& f : c->type().fields) fields[f.name] = f.get(*c);
        cj["fields"] = std::move(fields);
        comps.push_back(std::move(cj));
    }
    node["components"] = std::move(comps);
    nlohmann::json children = nlohmann::json::array();
    for (const auto& child : g.children()) children.push_back(DumpObject(*child));
    node["children"] = std::move(children);
    return node;
}

nlohmann::json DumpWorld(const Engine& engine) {
    nlohmann::json out;
    out["scene"] = engine.activeSceneName();
    nlohmann::json objects = nlohmann::json::array();
    for (const auto& r : engine.roots()) objects.push_back(DumpObject(*r));
    out["objects"] = std::move(objects);
    return out;
}

}  // namespace lumeko
