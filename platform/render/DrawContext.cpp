/*
 * Picks the SDL blend mode for a material, with a plain copy where blending would change nothing.
 */
#include "platform/render/DrawContext.h"

#include "platform/render/TextureCache.h"

namespace lumeko {

SDL_BlendMode ToSdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        // Multiplies what is behind while keeping the picture's transparent parts transparent.
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

SDL_BlendMode BlendFor(const TextureCache& cache, SDL_Texture* texture, BlendMode mode, Uint8 alpha) {
    // All three conditions matter: at alpha 128 even an opaque texture lets the background
    // through, and the other modes need the background at 255 too.
    if (mode == BlendMode::Alpha && alpha == 255 && cache.IsOpaque(texture)) return SDL_BLENDMODE_NONE;
    return ToSdlBlend(mode);
}

}  // namespace lumeko
