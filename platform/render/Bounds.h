// An axis-aligned rectangle in world units (or pixels, for the UI): what a renderer covers.
#pragma once

#include <algorithm>

#include "platform/engine/Math.h"

namespace lumeko {

struct Bounds {
    Vec2 min, max;

    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    Vec2 extents() const { return size() * 0.5f; }
    /// Touching edges count as intersecting.
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    void Encapsulate(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    static Bounds Around(Vec2 p) { return {p, p}; }
};

}  // namespace lumeko
