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
    if (!p->SetPixels(Premultiply(std::move(bitmap)))) return nullptr;
    p->id = nextPictureId++;
    return p;
}

std::unique_ptr<Picture> Picture::Reserve(int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    auto p = std::make_unique<Picture>();
    p->width = width;
    p->height = height;
    p->id = nextPictureId++;
    return p;
}

Picture::Premultiplied Picture::Premultiply(Bitmap bitmap) {
    Premultiplied out;
    const int width = bitmap.width(), height = bitmap.height();
    // Opaque and white are read off the AND of every pixel: one operation a pixel, where tests of each
    // channel cost a screen-sized picture (a backdrop) tens of millions of instructions.
    std::uint32_t all = 0xFFFFFFFFu;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = bitmap.Row(y);
        for (int x = 0; x < width; ++x) all &= row[x];
        for (int x = 0; x < width; ++x) {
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
    out.opaque = bitmap && (all >> 24) == 255;
    out.white = bitmap && (all & 0xFFFFFFu) == 0xFFFFFFu;
    out.bitmap = std::move(bitmap);
    return out;
}

bool Picture::SetPixels(Premultiplied pixels) {
    if (image) pixman_image_unref(image);
    image = nullptr;
    opaque = coverage = false;
    if (!pixels.bitmap) return false;
    pixels_ = std::move(pixels.bitmap);
    width = pixels_.width();
    height = pixels_.height();
    image = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels_.data(), width * 4);
    if (!image) return false;
    opaque = pixels.opaque;
    coverage = pixels.white && !pixels.opaque;
    return true;
}

}  // namespace lumeko
