#include "platform/render/Picture.h"

namespace lumeko {

namespace {
std::uint64_t nextPictureId = 1;
}  // namespace

Picture::~Picture() {
    if (image) pixman_image_unref(image);
}

std::unique_ptr<Picture> Picture::FromBitmap(Bitmap bitmap) {
    if (!bitmap) return nullptr;
    auto p = std::make_unique<Picture>();
    p->width = bitmap.width();
    p->height = bitmap.height();
    // Opaque and white are read off the AND of every pixel: one operation a pixel, where tests of each
    // channel cost a screen-sized picture (a backdrop) tens of millions of instructions.
    std::uint32_t all = 0xFFFFFFFFu;
    for (int y = 0; y < p->height; ++y) {
        std::uint32_t* row = bitmap.Row(y);
        for (int x = 0; x < p->width; ++x) all &= row[x];
        for (int x = 0; x < p->width; ++x) {
            const std::uint32_t v = row[x], a = v >> 24;
            if (a == 255) continue;
            if (a == 0) {  // most of a text's or an icon's picture: nothing to weigh
                row[x] = 0;
                continue;
            }
            std::uint32_t r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
            r = (r * a + 127) / 255;
            g = (g * a + 127) / 255;
            b = (b * a + 127) / 255;
            row[x] = a << 24 | r << 16 | g << 8 | b;
        }
    }
    const bool opaque = (all >> 24) == 255, white = (all & 0xFFFFFFu) == 0xFFFFFFu;
    p->pixels_ = std::move(bitmap);
    p->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, p->width, p->height, p->pixels_.data(), p->width * 4);
    if (!p->image) return nullptr;
    p->opaque = opaque;
    p->coverage = white && !opaque;
    p->id = nextPictureId++;
    return p;
}

}  // namespace lumeko
