// What the presentation does differently on each target: the screen a windowed run draws to, what paces
// its frames, and how the window's events read. ScreenDesktop.cpp is the desktop's (an SDL window, paced
// to 60 frames a second), ScreenWeb.cpp the browser's (the page's canvas, paced by the page).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/render/Display.h"

namespace lumeko {

/// The screen of a windowed run; nullptr with `error` when there is none.
std::unique_ptr<Display> OpenWindowScreen(const std::string& title, int width, int height, std::string& error);
/// What keeps a windowed run at its frame rate; nullptr where the host calls each frame at its own pace.
std::unique_ptr<Subsystem> MakeFramePacer();
/// Puts an event from the window in the screen's pixels, where the window counts in other units.
void AdaptWindowEvent(SDL_Event& e, Display& screen);

}  // namespace lumeko
