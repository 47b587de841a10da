// The size of what the player sees, in pixels. The renderer sets it from its back end; with no renderer it
// is the default portrait phone screen, 540 x 960. Main thread only.
#pragma once

namespace lumeko {

namespace Screen {
int width();
int height();
/// Set by the renderer; sizes below 1 are taken as 1.
void SetSize(int width, int height);
}  // namespace Screen

}  // namespace lumeko
