// What a renderer draws with during the render step: the back end's SDL renderer, the picture and text
// caches, and the screen size. Handed out by the RenderSystem; valid only during the call it is passed to.
#pragma once

#include <SDL.h>

#include "platform/engine/Math.h"
#include "platform/render/Material.h"

namespace lumeko {

class TextureCache;
class TextRenderer;

struct DrawContext {
    SDL_Renderer* sdl = nullptr;
    TextureCache* textures = nullptr;
    TextRenderer* text = nullptr;
    int width = 0;  // screen pixels
    int height = 0;

    /// Bottom-left screen pixels (the game's convention) -> SDL's top-left ones.
    SDL_FPoint ToSdl(Vec2 p) const { return {p.x, static_cast<float>(height) - p.y}; }
};

/// Colour components to bytes, rounded, clamped to 0..255.
inline Uint8 ColorByte(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<Uint8>(v * 255.f + 0.5f);
}
inline SDL_Color ToSdlColor(Color c) { return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a)}; }
inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
SDL_BlendMode ToSdlBlend(BlendMode mode);
/// The blend mode to draw a cached picture with: a plain copy when blending could not change the result
/// (an opaque picture, drawn opaque with alpha blending).
SDL_BlendMode BlendFor(const TextureCache& cache, SDL_Texture* texture, BlendMode mode, Uint8 alpha);

}  // namespace lumeko
