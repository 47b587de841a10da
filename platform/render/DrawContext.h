// What a renderer draws with during the render step: the frame's compositor, the picture and text caches,
// and the size of the game area. Handed out by the RenderSystem; valid only during the call it is passed to.
//
// Positions given to the compositor are game-area pixels from the TOP-left (the compositor's convention);
// ToTopLeft turns the game's bottom-left points into them.
#pragma once

#include <cstdint>

#include "platform/engine/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Pixels.h"

namespace lumeko {

class Compositor;
class TextureCache;
class TextRenderer;

struct DrawContext {
    Compositor* out = nullptr;
    TextureCache* textures = nullptr;
    TextRenderer* text = nullptr;
    int width = 0;  // game-area pixels
    int height = 0;

    /// Bottom-left screen pixels (the game's convention) -> top-left ones.
    Vec2 ToTopLeft(Vec2 p) const { return {p.x, static_cast<float>(height) - p.y}; }
};

/// Colour components to bytes, rounded, clamped to 0..255.
inline std::uint8_t ColorByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(v * 255.f + 0.5f);
}
inline Rgba8 ToRgba8(Color c) { return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}; }
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace lumeko
