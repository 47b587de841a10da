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
    bool opaque = true, white = true;
    for (int y = 0; y < p->height; ++y) {
        std::uint32_t* row = bitmap.Row(y);
        for (int x = 0; x < p->width; ++x) {
            std::uint32_t v = row[x], a = v >> 24;
            std::uint32_t r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
            opaque = opaque && a == 255;
            white = white && r == 255 && g == 255 && b == 255;
            if (a != 255) {
                r = (r * a + 127) / 255;
                g = (g * a + 127) / 255;
                b = (b * a + 127) / 255;
                row[x] = a << 24 | r << 16 | g << 8 | b;
            }
        }
    }
    p->pixels_ = std::move(bitmap);
    p->image = pixman_image_create_bits(PIXMAN_a8r8g8b8, p->width, p->height, p->pixels_.data(), p->width * 4);
    if (!p->image) return nullptr;
    p->opaque = opaque;
    p->coverage = white && !opaque;
    p->id = nextPictureId++;
    return p;
}

}  // namespace lumeko
