// ScrollRect: a scroll view. `content` (usually a child of `viewport`, which is usually the scroll view's
// own child with a RectMask2D) moves inside the viewport; its anchoredPosition is the scroll offset, readable
// and writable at any time. The content is clamped so that it always covers the viewport (a content smaller
// than the viewport stays where its pivot puts it), on every layout pass.
//
// A press inside the view that moves more than a few pixels drags the content along the allowed axes
// (`horizontal`, `vertical`) and cancels the press on any button under it; on release it glides on with its
// last speed, slowing by `decelerationRate` per second (the fraction of speed kept after one second), when
// `inertia` is set.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/RectTransform.h"

namespace lumeko {

class ScrollRect : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // unset: the scroll view's own rectangle
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;

    /// Canvas units a second.
    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    /// Moves the content back inside its limits; true when it moved. Called by the layout pass.
    bool Clamp();
    /// The viewport's rectangle owner (the viewport, else this object's RectTransform).
    RectTransform* ViewRect() const;

    // Called by the UI system; points are screen pixels from the bottom-left.
    void BeginDrag(Vec2 screen);
    void Drag(Vec2 screen);
    void EndDrag();
    /// Glides on after a drag; called once per frame.
    void Glide(float dt);

    /// The enabled scroll views, in the order they were enabled: what the UI glides every frame without
    /// searching the scene for them. Main thread only.
    static const std::vector<ScrollRect*>& Enabled() { return EnabledList(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<ScrollRect*>& EnabledList();

    // How far the content would have to move to sit inside its limits (content-parent units).
    Vec2 Overshoot() const;
    Vec2 ToContentUnits(Vec2 screenDelta) const;

    bool dragging_ = false;
    Vec2 dragStartScreen_, dragStartContent_;
    Vec2 lastScreen_;
    double lastTime_ = 0;
    Vec2 velocity_;
};

}  // namespace lumeko
