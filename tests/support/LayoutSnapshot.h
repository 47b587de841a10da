// Where every element under an object is, whether it is on and what its layout fields say: two snapshots
// of the same tree compare equal only when a layout pass left every element where another pass would.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace lumeko::testing {

struct Placed {
    std::string path;
    bool active = false;
    Vec3 position;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 screenMin, screenMax;
    bool operator==(const Placed&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Placed& p) {
    return os << p.path << (p.active ? "" : " (off)") << " at " << p.position.x << ", " << p.position.y
              << ", anchored at " << p.anchoredPosition.x << ", " << p.anchoredPosition.y << ", size " << p.sizeDelta.x
              << ", " << p.sizeDelta.y << ", on screen " << p.screenMin.x << ", " << p.screenMin.y << " to "
              << p.screenMax.x << ", " << p.screenMax.y;
}

/// Appends g and everything under it (only what is switched on, with `onOnly`).
inline void Collect(const GameObject& g, std::vector<Placed>& out, bool onOnly = false) {
    Placed p;
    p.path = g.Path();
    p.active = g.activeInHierarchy();
    p.position = g.transform().localPosition();
    if (const auto* rt = g.GetComponent<RectTransform>()) {
        p.anchorMin = rt->anchorMin();
        p.anchorMax = rt->anchorMax();
        p.pivot = rt->pivot();
        p.sizeDelta = rt->sizeDelta();
        p.anchoredPosition = rt->anchoredPosition();
        const Bounds b = rt->ScreenBounds();
        p.screenMin = b.min;
        p.screenMax = b.max;
    }
    out.push_back(p);
    for (const auto& child : g.children())
        if (!onOnly || child->activeSelf()) Collect(*child, out, onOnly);
}

}  // namespace lumeko::testing
