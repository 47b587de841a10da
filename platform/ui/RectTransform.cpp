/*
 * Derives element sizes, corners and hit tests from anchors, pivot and sizeDelta. UiNodeSize
 * climbs the parents on each call, so sizes follow the current fields at once, while world corners
 * and hit tests also go through the Transform and so depend on the position last written there.
 * Field changes pass through Set, which tells the layout.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace lumeko {

namespace {
Vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }
}  // namespace

// The recursion ends at a root canvas, or at the screen when there is no parent. In a parent 400
// wide, anchors 0 to 1 with a delta of -20 give 380.
Vec2 UiNodeSize(const GameObject& object) {
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas())
        return ScreenSize() / canvas->scaleFactor();
    Vec2 parent = object.parent() ? UiNodeSize(*object.parent()) : ScreenSize();
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt) return parent;
    const Vec2 min = rt->anchorMin(), max = rt->anchorMax(), delta = rt->sizeDelta();
    return {parent.x * (max.x - min.x) + delta.x, parent.y * (max.y - min.y) + delta.y};
}

Vec2 RectTransform::parentSize() const {
    const GameObject& g = gameObject();
    if (auto* canvas = g.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) return ScreenSize();
    return g.parent() ? UiNodeSize(*g.parent()) : ScreenSize();
}

Rect RectTransform::rect() const {
    Vec2 size = UiNodeSize(gameObject());
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Solves the size formula for sizeDelta: for size 250 in a parent of 400 with anchors 0 to 0.5,
// the delta becomes 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vec2 parent = parentSize();
    Vec2 d = sizeDelta_;
    if (axis == Axis::Horizontal)
        d.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
    else
        d.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
    SetSizeDelta(d);
}

void RectTransform::Set(Vec2& field, Vec2 v) {
    // Compared before the write, so that storing an equal value does not cause another layout.
    const bool changed = !(field == v);
    field = v;
    if (changed) UiLayout::SetDirty(gameObject());
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    Rect r = rect();
    const Transform& t = transform();
    corners[0] = t.TransformPoint({r.x, r.y, 0});
    corners[1] = t.TransformPoint({r.x, r.y + r.height, 0});
    corners[2] = t.TransformPoint({r.x + r.width, r.y + r.height, 0});
    corners[3] = t.TransformPoint({r.x + r.width, r.y, 0});
}

Bounds RectTransform::ScreenBounds() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Bounds b = Bounds::Around(c[0].xy());
    for (int i = 1; i < 4; ++i) b.Encapsulate(c[i].xy());
    return b;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    // Taking the point into the element's own space keeps the test exact for a turned element,
    // where ScreenBounds would also take in the empty corners.
    Vec3 local = transform().InverseTransformPoint({screen.x, screen.y, 0});
    return rect().Contains(local.xy());
}

}  // namespace lumeko
