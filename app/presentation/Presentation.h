// What the player sees and touches, wired into the program: a window (or, with --headless, an off-screen
// surface), the input, render and UI subsystems, presenting frames, the window's close button,
// screenshots, and the automation commands that drive input the way a player does.
//
// Automation commands (screen points are pixels from the TOP-LEFT of the screen, as a screenshot shows
// them; paths are object names joined by "/" from a root object of the loaded scenes):
//   tap X Y                 a touch of finger 0 that ends, unmoved, two frames after it began
//   touch PHASE FINGER X Y  one raw touch phase (Began, Moved, Stationary, Ended, Canceled) in the next frame
//   click X Y               a press and release of the primary pointer button
//   press PATH              a click at the centre of a UI element or scene object, through the same input
//   back                    a press and release of the back key
//   screenshot FILE         a PNG of what the screen shows
//   expect text PATH TEXT   expect active PATH true|false   expect exists PATH   expect missing PATH
//   expect position PATH X Y [TOLERANCE]   expect inside PATH AREA
// Input commands finish once the game has seen their last event, so the next line sees its effect. The
// whole language, with what each command waits for and the exit codes, is in docs/automation.md.
#pragma once

#include "app/App.h"

namespace lumeko {

/// Fills `hooks` with the SDL window / headless presentation.
void InstallSdlPresentation(PresentationHooks& hooks);

}  // namespace lumeko
