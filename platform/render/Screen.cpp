#include "platform/render/Screen.h"

#include <algorithm>
#include <cstdint>

namespace lumeko {

namespace {
ScreenRect current{0, 0, 540, 960};
}  // namespace

namespace Screen {
int width() { return current.width; }
int height() { return current.height; }
ScreenRect area() { return current; }
void SetSize(int width, int height) { SetArea({0, 0, width, height}); }
void SetArea(ScreenRect area) {
    area.width = std::max(1, area.width);
    area.height = std::max(1, area.height);
    current = area;
}

ScreenRect GameAreaFor(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // Integer comparisons of the shapes, so that a display exactly at a bound counts as inside.
    const std::int64_t w = width, h = height;
    ScreenRect r{0, 0, width, height};
    if (w * kWideH > h * kWideW) {
        // Wider than the widest phone: full height, pillars left and right.
        r.width = std::max(1, static_cast<int>((h * kWideW + kWideH / 2) / kWideH));
        r.x = (width - r.width) / 2;
    } else if (w * kNarrowH < h * kNarrowW) {
        // Taller than the tallest phone: full width, bars above and below.
        r.height = std::max(1, static_cast<int>((w * kNarrowH + kNarrowW / 2) / kNarrowW));
        r.y = (height - r.height) / 2;
    }
    return r;
}
}  // namespace Screen

}  // namespace lumeko
