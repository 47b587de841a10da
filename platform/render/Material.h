// How a renderer's pixels combine with what is behind them, and a colour every pixel is multiplied by.
// Content names a built-in material, or describes one:
//   "Default"     alpha blending, white
//   "Additive"    added to what is behind (glows, sparks)
//   "Multiply"    multiplies what is behind (darkening)
//   "Shadow"      alpha blending, black: a sprite drawn with it is its own silhouette (tint sets the opacity)
//   {"name": "Glow", "blend": "Additive", "color": "#FFD080"}
#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

enum class BlendMode { Alpha, Additive, Multiply };

struct Material {
    std::string name = "Default";
    BlendMode blend = BlendMode::Alpha;
    Color color = Color::White();

    /// A built-in material by name; nothing for an unknown name.
    static std::optional<Material> BuiltIn(std::string_view name);
    bool operator==(const Material&) const = default;
};

template <>
struct FieldTraits<Material> {
    static constexpr const char* kind = "material";
    static Json ToJson(const Material& m);
    static std::optional<std::string> FromJson(const Json& j, Material& out, LoadContext& ctx);
    static void Copy(const Material& s, Material& d, const CopyContext&) { d = s; }
};

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::BlendMode, "Alpha", "Additive", "Multiply");
