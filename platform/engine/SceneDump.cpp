/*
 * Walks the live tree from the roots down and writes each object in the shape the scene loader
 * reads.
 */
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
    node["active"] = g.activeSelf();
    node["position"] = Triple(g.transform().localPosition());
    // Three angles in degrees, the long form of "rotation" that the loader accepts.
    node["rotation"] = Triple(g.transform().localEulerAngles());
    node["scale"] = Triple(g.transform().localScale());
    // Made an array at once: an object without components then writes [], where a default value
    // would write null and be refused on loading.
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : g.components()) {
        if (!c->type().registered) continue;
        nlohmann::json cj;
        for (const auto& f : c->type().fields) cj[f.name] = f.get(*c);
        // Written after the fields, so the loader's two reserved keys win if a field shares their
        // name.
        cj["type"] = c->type().name;
        cj["enabled"] = c->enabled();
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
