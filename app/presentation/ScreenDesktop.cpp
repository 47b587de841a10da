#include "app/presentation/ScreenTarget.h"

namespace lumeko {

std::unique_ptr<Display> OpenWindowScreen(const std::string& title, int width, int height, std::string& error) {
    return WindowDisplay::Create(title, width, height, error);
}

void AdaptWindowEvent(SDL_Event&, Display&) {}  // the window counts in its own pixels

}  // namespace lumeko
