// Canvas: the root of a user interface drawn over the world, in screen space.
//
// A Canvas on an object with no Canvas above it is a root: its rectangle is the whole screen (the game area)
// and its children are laid out inside it. Units are screen pixels unless the canvas scales:
//   referenceResolution [540, 960]   the screen the interface was designed for; its units scale with the
//                                     screen as `screenMatchMode` says:
//     "Expand"               (the game's choice) the reference fits inside the screen whole: units scale by
//                            the smaller of the two ratios, and the other side gains room;
//     "Shrink"               the screen fits inside the reference: the larger ratio;
//     "MatchWidthOrHeight"   between the width's ratio (`matchWidthOrHeight` 0) and the height's (1),
//                            geometrically.
//   referenceWidth 540               (older content) the canvas is that many units wide.
// Sizes and positions in canvas units keep their proportions on every screen; anchors spread what the
// extra room of a taller or wider screen gives. Root canvases draw after the world, lowest `sortingOrder`
// first, then in hierarchy order; inside a canvas parents draw before children and earlier siblings first.
// Hit-testing goes the other way: the topmost element wins.
//
// CanvasGroup fades and locks a whole subtree; RectMask2D clips its subtree (drawing and hit-testing) to
// its own rectangle, as a scroll view's viewport needs.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

namespace lumeko {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas : public Component {
public:
    int sortingOrder = 0;
    float referenceWidth = 0;        // canvas units across the screen; 0: see referenceResolution
    Vec2 referenceResolution{0, 0};  // the designed-for screen; 0 by 0: one unit a pixel
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0;  // with MatchWidthOrHeight: 0 the width, 1 the height

    /// Screen pixels per canvas unit on a screen of `width` x `height` pixels.
    float ScaleFactorFor(float width, float height) const;

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// Whether this is a root canvas (no Canvas above it).
    bool isRootCanvas() const;
    /// Brings the layout of every canvas up to date now (layout groups, fitters, scroll clamping).
    static void ForceUpdateCanvases();

    /// The canvases that are active and enabled, in the order they became so: what the UI looks for its
    /// root canvases in every frame, rather than in the whole scene. Main thread only.
    static const std::vector<Canvas*>& Enabled() { return EnabledList(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiLayout;
    static std::vector<Canvas*>& EnabledList();

    // What the last layout pass of it as a root canvas saw (see UiLayout): marks for a canvas without a
    // RectTransform, the screen's size and the scale it laid it out at, and the pass.
    LayoutMarks marks_;
    int laidWidth_ = 0, laidHeight_ = 0;
    float laidScale_ = 0;
    std::uint64_t laidPass_ = 0;
};

class CanvasGroup : public Component {
public:
    float alpha = 1;             // multiplies the opacity of everything below
    bool interactable = true;    // false: no button below can be pressed
    bool blocksRaycasts = true;  // false: nothing below is hit by presses (they go to what lies under)
};

class RectMask2D : public Component {};

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink");
