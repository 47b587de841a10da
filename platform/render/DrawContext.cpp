#include "platform/render/DrawContext.h"

namespace lumeko {

SDL_BlendMode ToSdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        // Multiplies what is behind while keeping the picture's transparent parts transparent.
        case BlendMode::Multiply: return SDL_BLENDMODE_MUL;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace lumeko
