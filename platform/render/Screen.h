// The size of what the player sees, in pixels: the game area. The renderer sets it from its back end; with
// no renderer it is the default portrait phone screen, 540 x 960.
//
// The game is portrait. A display (a phone, a window) whose shape lies between 9:21 and 3:4 (width to height)
// is the game area, all of it. A display of any other shape (a landscape desktop window, an odd square) shows
// the game area whole at the nearest of those two shapes, as large as fits and centred, on a backdrop; see
// docs/screens.md. Main thread only.
#pragma once

namespace lumeko {

/// A rectangle of display pixels, from the display's top-left corner.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

namespace Screen {
/// The narrowest and the widest shape of the game area, width over height.
constexpr int kNarrowW = 9, kNarrowH = 21;
constexpr int kWideW = 3, kWideH = 4;

int width();
int height();
/// Where the game area lies on the display (top-left display pixels).
ScreenRect area();
/// Set by the renderer; sizes below 1 are taken as 1. The game area then lies at the display's corner.
void SetSize(int width, int height);
void SetArea(ScreenRect area);
/// The game area on a display of `width` x `height` pixels (the rule above).
ScreenRect GameAreaFor(int width, int height);
}  // namespace Screen

}  // namespace lumeko
