// A picture ready to composite: premultiplied 32-bit ARGB pixels in a pixman image. Made from a bitmap
// (a rasterised sprite, a block of text), whose pixels it keeps, and owned by the cache that made it. Every picture
// gets an id that is never given again, so that a frame can tell a new picture from the one it drew last time even when
// the memory is reused. A picture can be made before its pixels (Reserve: a rasterisation under way on a helper
// thread) and drawn at once; its pixels come (SetPixels) before the frame is composited, and a picture whose
// pixels could not be made draws nothing. Main thread only, but for Premultiply.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <memory>

#include "platform/render/Pixels.h"

namespace lumeko {

struct Picture {
    pixman_image_t* image = nullptr;  // null while reserved, and for good when its pixels could not be made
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

    /// What Premultiply makes of a bitmap: its pixels premultiplied, and what they are throughout.
    struct Premultiplied {
        Bitmap bitmap;
        bool opaque = false;
        bool white = false;
    };
    /// `bitmap` (straight alpha) premultiplied in place: pure, for any thread.
    static Premultiplied Premultiply(Bitmap bitmap);
    /// A picture of `width` x `height` pixels with its id, whose pixels come later; nullptr below 1 pixel.
    static std::unique_ptr<Picture> Reserve(int width, int height);
    /// Gives the picture its pixels (its size becomes theirs); false, the picture left without, for none.
    bool SetPixels(Premultiplied pixels);

private:
    Bitmap pixels_;  // the image's pixels
};

}  // namespace lumeko
