/*
 * Moves a scroll view's content by drag and glide, and pulls it back to its limits. BeginDrag
 * records the starting point, Drag moves the content and measures a speed, EndDrag decides whether
 * that speed survives, and Glide then spends it frame by frame. Drag and Glide set the position
 * without limits; Clamp corrects it afterwards and stops the speed on the corrected axis.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace lumeko {

RectTransform* ScrollRect::ViewRect() const {
    if (viewport) return viewport.Get();
    return GetComponent<RectTransform>();
}

Vec2 ScrollRect::Overshoot() const {
    RectTransform* view = ViewRect();
    if (!content || !view || !content->gameObject().parent()) return {};
    // Both rectangles in the viewport's space, through the transforms the layout wrote.
    const Transform& vt = view->transform();
    Vec3 corners[4];
    content->GetWorldCorners(corners);
    Bounds c = Bounds::Around(vt.InverseTransformPoint(corners[0]).xy());
    for (int i = 1; i < 4; ++i) c.Encapsulate(vt.InverseTransformPoint(corners[i]).xy());
    Rect vr = view->rect();
    Vec2 vmin = vr.min(), vmax = vr.max();
    Vec2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float cmin = axis ? c.min.y : c.min.x, cmax = axis ? c.max.y : c.max.x;
        float lo = axis ? vmin.y : vmin.x, hi = axis ? vmax.y : vmax.x;
        float viewSize = hi - lo, size = cmax - cmin;
        // In a view from 0 to 100, content from 60 to 90 with pivot 1 grows to -10 to 90. The
        // correction is then 10, which brings its upper edge to 100.
        if (size < viewSize) {
            // Too small to scroll: grow it about its pivot to the view's size, then hold that inside.
            float p = axis ? content->pivot().y : content->pivot().x;
            float extra = viewSize - size;
            cmin -= extra * p;
            cmax += extra * (1 - p);
        }
        // By now the content is at least as large as the view, so at most one edge can leave a
        // gap. The tolerance keeps rounding noise from counting as a move.
        float d = 0;
        if (cmin > lo + 1e-3f)
            d = lo - cmin;
        else if (cmax < hi - 1e-3f)
            d = hi - cmax;
        (axis ? out.y : out.x) = d;
    }
    // Viewport units to the content's parent units (they differ only if something between is scaled).
    Vec3 s = vt.lossyScale(), ps = content->gameObject().parent()->transform().lossyScale();
    // A parent scaled to zero gives no correction on that axis instead of a division by zero.
    return {ps.x != 0 ? out.x * s.x / ps.x : 0, ps.y != 0 ? out.y * s.y / ps.y : 0};
}

bool ScrollRect::Clamp() {
    if (!content) return false;
    Vec2 d = Overshoot();
    if (d.x == 0 && d.y == 0) return false;
    content->SetAnchoredPosition(content->anchoredPosition() + d);
    if (d.x != 0) velocity_.x = 0;
    if (d.y != 0) velocity_.y = 0;
    return true;
}

Vec2 ScrollRect::ToContentUnits(Vec2 screenDelta) const {
    if (!content || !content->gameObject().parent()) return screenDelta;
    Vec3 s = content->gameObject().parent()->transform().lossyScale();
    return {s.x != 0 ? screenDelta.x / s.x : 0, s.y != 0 ? screenDelta.y / s.y : 0};
}

void ScrollRect::BeginDrag(Vec2 screen) {
    if (!content) return;
    dragging_ = true;
    dragStartScreen_ = screen;
    dragStartContent_ = content->anchoredPosition();
    lastScreen_ = screen;
    lastTime_ = Time::timeAsDouble();
    velocity_ = {};
}

void ScrollRect::Drag(Vec2 screen) {
    if (!dragging_ || !content) return;
    // Measured from the start of the drag rather than from the last call, so corrections by Clamp
    // in between do not add up and the content stays under the pointer once back within its
    // limits.
    Vec2 d = ToContentUnits(screen - dragStartScreen_);
    Vec2 before = content->anchoredPosition();
    content->SetAnchoredPosition(
        {horizontal ? dragStartContent_.x + d.x : before.x, vertical ? dragStartContent_.y + d.y : before.y});
    double now = Time::timeAsDouble();
    double dt = now - lastTime_;
    // Calls at the same time value skip the speed but leave lastScreen_ alone, so their movement
    // counts in the next measured step.
    if (dt > 1e-6) {
        Vec2 step = ToContentUnits(screen - lastScreen_) / static_cast<float>(dt);
        if (!horizontal) step.x = 0;
        if (!vertical) step.y = 0;
        // Smoothed, so that one uneven frame does not decide the glide.
        velocity_ = velocity_ * 0.2f + step * 0.8f;
        lastTime_ = now;
        lastScreen_ = screen;
    }
}

void ScrollRect::EndDrag() {
    dragging_ = false;
    // A finger held still before letting go leaves no glide.
    if (Time::timeAsDouble() - lastTime_ > 0.1) velocity_ = {};
    if (!inertia) velocity_ = {};
}

std::vector<ScrollRect*>& ScrollRect::EnabledList() {
    static std::vector<ScrollRect*> list;
    return list;
}

void ScrollRect::OnEnable() { EnabledList().push_back(this); }

// The list holds plain pointers, so a disabled view has to take itself out.
void ScrollRect::OnDisable() { std::erase(EnabledList(), this); }

void ScrollRect::Glide(float dt) {
    if (dragging_ || !content || dt <= 0) return;
    if (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1) {
        velocity_ = {};
        return;
    }
    // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a speed
    // of 1000 is 135 after one second however the second is divided. The clamp keeps a rate above
    // 1 from speeding the glide up.
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
    content->SetAnchoredPosition(content->anchoredPosition() + velocity_ * dt);
}

}  // namespace lumeko
