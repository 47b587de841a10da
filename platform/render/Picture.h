// A picture ready to composite: premultiplied 32-bit ARGB pixels in a pixman image. Made from a bitmap
// (a rasterised sprite, a block of text), whose pixels it keeps, and owned by the cache that made it. Every picture
// gets an id that is never given again, so that a frame can tell a new picture from the one it drew last time even when
// the memory is reused. Main thread only.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <memory>

#include "platform/render/Pixels.h"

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

    /// The picture of `bitmap` (straight alpha), premultiplied in place. nullptr for an empty bitmap.
    static std::unique_ptr<Picture> FromBitmap(Bitmap bitmap);

private:
    Bitmap pixels_;  // the image's pixels
};

}  // namespace lumeko
