// RectTransform: the rectangle of a user-interface element, placed inside its parent's rectangle.
//
// Units are canvas units: screen pixels unless the canvas scales (see Canvas). y goes up. Each of the four
// anchors is a fraction of the parent's rectangle; the element's size is the anchors' span plus `sizeDelta`,
// and its `pivot` (a fraction of its own rectangle) sits at the anchors' reference point (the point between
// the anchors at the pivot's fractions) plus `anchoredPosition`. Anchors together (the default, the parent's
// centre) make a fixed size; anchors apart stretch with the parent.
//
//   rt.SetAnchorMin({0, 1}); rt.SetAnchorMax({1, 1});   // along the parent's top edge, full width
//   rt.SetPivot({0.5f, 1});
//   rt.SetSizeDelta({-20, 80});                          // 10 units in from each side, 80 high
//   rt.SetAnchoredPosition({0, -10});                    // 10 below the top
//
// The layout pass (before the UI events and again before drawing) writes the pivot's position into the
// object's Transform (its local x and y), so world points of UI elements are screen pixels from the
// bottom-left and Transform::TransformPoint works on them. It redoes only what changed since the last pass:
// the fields are set through their setters so that it knows (see UiLayout). Moving the Transform's local x or y in code
// or an animation moves `anchoredPosition` by as much (unless a layout group places the element). Scale and rotation of
// the Transform scale and turn the element as drawn and hit-tested. An object under a canvas without a RectTransform
// fills its parent. Main thread only.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Bounds.h"

namespace lumeko {

/// A rectangle in an element's own space: x, y the bottom-left corner relative to the pivot.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

/// What the layout pass still has to redo at an element (see UiLayout).
struct LayoutMarks {
    bool self = true;    // the element and everything under it (a new element starts so)
    bool below = false;  // something under it
};

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal, Vertical };

    Vec2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vec2 v) { Set(anchorMin_, v); }
    Vec2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vec2 v) { Set(anchorMax_, v); }
    /// Both anchors at one point: a fixed size.
    void SetAnchors(Vec2 v) {
        SetAnchorMin(v);
        SetAnchorMax(v);
    }
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 v) { Set(pivot_, v); }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) { Set(sizeDelta_, v); }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vec2 v) { Set(anchoredPosition_, v); }

    /// The element's rectangle in its own space, from the current fields of it and its parents.
    Rect rect() const;
    /// The parent's size in canvas units (the screen's for a canvas or an element outside one).
    Vec2 parentSize() const;
    /// Sets the size along one axis while keeping the anchors (sizeDelta changes).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// The four corners in world space (screen pixels): bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 corners[4]) const;
    /// The screen rectangle that the element covers (bottom-left pixels, axis-aligned around the corners).
    Bounds ScreenBounds() const;
    /// Whether a screen point (bottom-left pixels) lies on the element as drawn, turned and scaled.
    bool ContainsScreenPoint(Vec2 screen) const;

private:
    friend class UiLayout;
    void Set(Vec2& field, Vec2 v);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
    Vec2 anchoredPosition_{0, 0};
    // The Transform position the last layout wrote, to tell a move made since by code or an animation.
    Vec2 written_;
    bool hasWritten_ = false;
    LayoutMarks marks_;
    Rect laidOut_;  // the rectangle in its own space that the last layout gave it
};

/// The size of an object's rectangle in canvas units (see RectTransform), with or without a RectTransform.
Vec2 UiNodeSize(const GameObject& object);

}  // namespace lumeko
