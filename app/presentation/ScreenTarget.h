// What the presentation does differently on each target: the screen a windowed run draws to and how the
// window's events read. ScreenDesktop.cpp is the desktop's (an SDL window), ScreenWeb.cpp the browser's
// (the page's canvas; the page also paces the frames, so its program never waits between them).
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/render/Display.h"

namespace lumeko {

/// The screen of a windowed run; nullptr with `error` when there is none.
std::unique_ptr<Display> OpenWindowScreen(const std::string& title, int width, int height, std::string& error);
/// Puts an event from the window in the screen's pixels, where the window counts in other units.
void AdaptWindowEvent(SDL_Event& e, Display& screen);

}  // namespace lumeko
