/*
 * Allocates blocks of ARGB pixels and moves them between bitmaps and SDL surfaces. Wrap and
 * TargetOf lend out existing memory without copying, while ToBitmap converts a surface of another
 * format into a bitmap of its own. Null or empty input gives an empty result.
 */
#include "platform/render/Pixels.h"

#include "platform/render/SdlPixels.h"

namespace lumeko {

Bitmap::Bitmap(int width, int height) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
}

Bitmap Bitmap::Unset(int width, int height) {
    Bitmap b;
    if (width < 1 || height < 1) return b;
    b.width_ = width;
    b.height_ = height;
    // Resizing without a value goes through the allocator's empty construct, which skips the
    // clearing that assign does above.
    b.pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    return b;
}

Rgba8 Bitmap::At(int x, int y) const {
    const std::uint32_t v = Row(y)[x];
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v),
            static_cast<std::uint8_t>(v >> 24)};
}

namespace sdl {

// The surface points into the bitmap's memory, so the bitmap must outlive it and keep its size.
SDL_Surface* Wrap(Bitmap& bitmap) {
    if (!bitmap) return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(bitmap.data(), bitmap.width(), bitmap.height(), 32, bitmap.width() * 4,
                                              SDL_PIXELFORMAT_ARGB8888);
}

Bitmap ToBitmap(SDL_Surface* surface) {
    if (!surface || surface->w < 1 || surface->h < 1) return {};
    Bitmap out = Bitmap::Unset(surface->w, surface->h);  // the conversion writes every pixel
    if (SDL_LockSurface(surface) != 0) return {};
    const int failed = SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                                         surface->pitch, SDL_PIXELFORMAT_ARGB8888, out.data(), surface->w * 4);
    SDL_UnlockSurface(surface);
    if (failed != 0) return {};
    return out;
}

PixelTarget TargetOf(SDL_Surface* surface) {
    // Rows are addressed as 32-bit words, so other pixel sizes are refused.
    if (!surface || surface->format->BytesPerPixel != 4) return {};
    return {static_cast<std::uint8_t*>(surface->pixels), surface->w, surface->h, surface->pitch, surface};
}

}  // namespace sdl

}  // namespace lumeko
