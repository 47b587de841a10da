// A picture ready to composite: premultiplied 32-bit ARGB pixels in a pixman image. Made from an SDL surface
// (a rasterised sprite, a block of text) and owned by the cache that made it. Every picture gets an id that
// is never given again, so that a frame can tell a new picture from the one it drew last time even when the
// memory is reused. Main thread only.
#pragma once

#include <SDL.h>
#include <pixman.h>

#include <cstdint>
#include <memory>

namespace lumeko {

struct Picture {
    pixman_image_t* image = nullptr;
    int width = 0, height = 0;
    std::uint64_t id = 0;
    bool opaque = false;    // no pixel lets anything through
    bool coverage = false;  // white everywhere: only its alpha matters (text), drawn as a mask of a colour

    Picture() = default;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    ~Picture();

    /// A copy of `surface` (any format, straight alpha). nullptr when the surface cannot be converted.
    static std::unique_ptr<Picture> FromSurface(SDL_Surface* surface);
};

}  // namespace lumeko
