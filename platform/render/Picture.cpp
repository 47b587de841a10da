/*
 * Turns an SDL surface into a pixman image with premultiplied colour, and finds out on the way
 * whether the picture is opaque or merely an alpha mask. Pixels are first converted to straight
 * ARGB, then one pass classifies and premultiplies them in place. The id is taken last, so a
 * failed conversion uses none up.
 */
#include "platform/render/Picture.h"

namespace lumeko {

namespace {
std::uint64_t nextPictureId = 1;
}  // namespace

Picture::~Picture() {
    if (image) pixman_image_unref(image);
}

std::unique_ptr<Picture> Picture::FromSurface(SDL_Surface* surface) {
    if (!surface || surface->w < 1 || surface->h < 1) return nullptr;
    auto p = std::make_unique<Picture>();
    p->width = surface->w;
    p->height = surface->h;
    p->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, p->width, p->height, nullptr, 0);
    if (!p->image) return nullptr;
    auto* bits = reinterpret_cast<Uint8*>(pixman_image_get_data(p->image));
    int stride = pixman_image_get_stride(p->image);
    // From here on a failing return destroys p, whose destructor releases the image.
    if (SDL_LockSurface(surface) != 0) return nullptr;
    int failed = SDL_ConvertPixels(p->width, p->height, surface->format->format, surface->pixels, surface->pitch,
                                   SDL_PIXELFORMAT_ARGB8888, bits, stride);
    SDL_UnlockSurface(surface);
    if (failed != 0) return nullptr;
    bool opaque = true, white = true;
    for (int y = 0; y < p->height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(bits + y * stride);
        for (int x = 0; x < p->width; ++x) {
            Uint32 v = row[x], a = v >> 24;
            Uint32 r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
            opaque = opaque && a == 255;
            // Tested on the straight colour: once premultiplied, white at alpha 128 would read 128
            // and no longer count as white.
            white = white && r == 255 && g == 255 && b == 255;
            if (a != 255) {
                // Adding 127 rounds to the nearest value: red 100 at alpha 128 gives (12800 + 127)
                // / 255 = 50.
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
                row[x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
    }
    p->opaque = opaque;
    p->coverage = white && !opaque;
    p->id = nextPictureId++;
    return p;
}

}  // namespace lumeko
