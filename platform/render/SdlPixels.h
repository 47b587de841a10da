// The bridge between the renderer's own pixel types (Pixels.h) and the window and image libraries' ones.
// Included only by the render back end's own sources: nothing above the back end sees these types.
#pragma once

#include <SDL.h>

#include "platform/render/Pixels.h"

namespace lumeko::sdl {

/// An SDL surface over `bitmap`'s pixels, which it does not own (free it with SDL_FreeSurface before the
/// bitmap goes). nullptr for an empty bitmap or when SDL cannot make one.
SDL_Surface* Wrap(Bitmap& bitmap);
/// A copy of `surface` (any format) as a bitmap; empty when it cannot be converted.
Bitmap ToBitmap(SDL_Surface* surface);
/// The pixels of a 32-bit surface for drawing into (its rows, its size, the surface as its identity).
PixelTarget TargetOf(SDL_Surface* surface);

inline SDL_Rect ToRect(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }
inline SDL_Color ToColor(Rgba8 c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace lumeko::sdl
