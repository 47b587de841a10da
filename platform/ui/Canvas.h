// Canvas: the root of a user interface drawn over the world, in screen space.
//
// A Canvas on an object with no Canvas above it is a root: its rectangle is the whole screen and its
// children are laid out inside it. Units are screen pixels (`referenceWidth` 0), so that sizes computed
// from Screen::width() are right on any screen; with a `referenceWidth` the canvas is that many units wide
// and everything scales with the screen's width. Root canvases draw after the world, lowest `sortingOrder`
// first, then in hierarchy order; inside a canvas parents draw before children and earlier siblings first.
// Hit-testing goes the other way: the topmost element wins.
//
// CanvasGroup fades and locks a whole subtree; RectMask2D clips its subtree (drawing and hit-testing) to
// its own rectangle, as a scroll view's viewport needs.
#pragma once

#include "platform/engine/Component.h"

namespace lumeko {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    float referenceWidth = 0;  // canvas units across the screen; 0: one unit a pixel

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// Whether this is a root canvas (no Canvas above it).
    bool isRootCanvas() const;
    /// Brings the layout of every canvas up to date now (layout groups, fitters, scroll clamping).
    static void ForceUpdateCanvases();
};

class CanvasGroup : public Component {
public:
    float alpha = 1;             // multiplies the opacity of everything below
    bool interactable = true;    // false: no button below can be pressed
    bool blocksRaycasts = true;  // false: nothing below is hit by presses (they go to what lies under)
};

class RectMask2D : public Component {};

}  // namespace lumeko
