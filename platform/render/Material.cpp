/*
 * Looks up the built-in materials and converts materials to and from JSON. BuiltIn serves both
 * directions: ToJson asks it whether a name alone is enough, and FromJson expands such a name
 * again. FromJson writes to `out` only on success, so a failed load leaves the earlier material in
 * place.
 */
#include "platform/render/Material.h"

namespace lumeko {

std::optional<Material> Material::BuiltIn(std::string_view name) {
    if (name == "Default") return Material{};
    if (name == "Additive") return Material{"Additive", BlendMode::Additive, Color::White()};
    if (name == "Multiply") return Material{"Multiply", BlendMode::Multiply, Color::White()};
    if (name == "Shadow") return Material{"Shadow", BlendMode::Alpha, Color::Black()};
    return std::nullopt;
}

Json FieldTraits<Material>::ToJson(const Material& m) {
    // The short form needs every field to match: a material named "Shadow" but coloured red is
    // written as an object, or loading would turn it black again.
    if (auto b = Material::BuiltIn(m.name); b && *b == m) return m.name;
    return Json{{"name", m.name},
                {"blend", FieldTraits<BlendMode>::ToJson(m.blend)},
                {"color", FieldTraits<Color>::ToJson(m.color)}};
}

std::optional<std::string> FieldTraits<Material>::FromJson(const Json& j, Material& out, LoadContext& ctx) {
    if (j.is_string()) {
        auto b = Material::BuiltIn(j.get_ref<const std::string&>());
        if (!b)
            return "unknown material \"" + j.get<std::string>() + "\" (built in: Default, Additive, Multiply, Shadow)";
        out = *b;
        return std::nullopt;
    }
    if (!j.is_object()) return "expected a material name or {\"name\", \"blend\", \"color\"}";
    // Keys that are left out keep these defaults, so {"blend": "Additive"} gives a white additive
    // material still named "Default".
    Material m;
    for (const auto& [key, value] : j.items()) {
        if (key == "name") {
            if (!value.is_string()) return "material name: expected a text";
            m.name = value.get<std::string>();
        } else if (key == "blend") {
            if (auto err = FieldTraits<BlendMode>::FromJson(value, m.blend, ctx)) return "material blend: " + *err;
        } else if (key == "color") {
            if (auto err = FieldTraits<Color>::FromJson(value, m.color, ctx)) return "material color: " + *err;
        } else {
            return "material: unknown key \"" + key + "\"";
        }
    }
    out = m;
    return std::nullopt;
}

}  // namespace lumeko
