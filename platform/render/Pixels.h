// The renderer's own words for pixels: rectangles, points, colours and vertices in pixels from the top-left
// corner, the pixels a display shows and a block of pixels in memory. Only the few files that talk to the
// window and image libraries know those libraries' types (platform/render/SdlPixels.h): a renderer, a UI
// graphic or a test draws with these, so that a change to the back end rebuilds the back end alone and
// another back end needs no change above it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace lumeko {

/// Whole pixels from the top-left corner (of the display, or of the game area where said).
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

/// The pixels both rectangles hold; its width or height is 0 when they share none.
inline PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    const int x1 = a.x + a.w < b.x + b.w ? a.x + a.w : b.x + b.w, y1 = a.y + a.h < b.y + b.h ? a.y + a.h : b.y + b.h;
    return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
}

/// The same in fractions of a pixel, as drawing steps place pictures.
struct PixelRectF {
    float x = 0, y = 0, w = 0, h = 0;
};

/// One colour in bytes, straight (not premultiplied) alpha.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

/// A corner of a coloured triangle: `position` in pixels from the top-left. The compositor compares vertices
/// byte for byte, so the struct has no padding.
struct PixelVertex {
    Vec2 position;
    Rgba8 color;
    Vec2 texCoord;
};
static_assert(sizeof(PixelVertex) == 5 * 4, "PixelVertex must have no padding: the compositor compares its bytes");

/// Mirroring of a drawn picture; the two combine.
constexpr int kFlipNone = 0;
constexpr int kFlipHorizontal = 1;
constexpr int kFlipVertical = 2;

/// The pixels a display shows, 32-bit XRGB, `pitch` bytes a row; owned by the display and valid until it
/// is resized. `identity` changes whenever the display's pixels are a new block, even one of the same size at
/// the same address, so that the compositor knows it must draw everything again.
struct PixelTarget {
    std::uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    const void* identity = nullptr;

    explicit operator bool() const { return pixels != nullptr; }
    std::uint32_t* Row(int y) const { return reinterpret_cast<std::uint32_t*>(pixels + y * pitch); }
};

/// A block of pixels in memory, 32-bit ARGB (0xAARRGGBB) with straight alpha, rows without gaps: what a
/// sprite rasterises to, what a block of text is set in, what a screenshot reads.
class Bitmap {
public:
    Bitmap() = default;
    /// `width` x `height` transparent black pixels; sizes below 1 give an empty bitmap.
    Bitmap(int width, int height);
    /// `width` x `height` pixels holding whatever the memory held, for a caller that writes every one at
    /// once (a conversion): a screen-sized picture is not cleared only to be overwritten.
    static Bitmap Unset(int width, int height);

    explicit operator bool() const { return !pixels_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* Row(int y) {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    const std::uint32_t* Row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    /// The pixel at (`x`, `y`) from the top-left, in bytes.
    Rgba8 At(int x, int y) const;

private:
    // Resizing leaves new pixels as they are; the constructor clears them itself.
    template <typename T>
    struct Uncleared : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = Uncleared<U>;
        };
        Uncleared() = default;
        template <typename U>
        Uncleared(const Uncleared<U>&) {}
        template <typename U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;
        }
        template <typename U, typename... Args>
        void construct(U* p, Args&&... args) {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };

    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t, Uncleared<std::uint32_t>> pixels_;
};

}  // namespace lumeko
