#include "app/presentation/ScreenTarget.h"
#include "platform/render/PageDisplay.h"

namespace lumeko {

// The page's canvas, whatever size was asked: the page fills the phone's screen.
std::unique_ptr<Display> OpenWindowScreen(const std::string& title, int, int, std::string& error) {
    return PageDisplay::Create(title, error);
}

// SDL reports the mouse in the page's CSS pixels; the screen counts device pixels. Touches come as
// fractions of the canvas and need nothing.
void AdaptWindowEvent(SDL_Event& e, Display& screen) {
    const float ratio = static_cast<PageDisplay&>(screen).pixelRatio();
    if (ratio == 1.0f) return;
    auto scale = [ratio](Sint32& v) { v = static_cast<Sint32>(static_cast<float>(v) * ratio); };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            scale(e.motion.x);
            scale(e.motion.y);
            scale(e.motion.xrel);
            scale(e.motion.yrel);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            scale(e.button.x);
            scale(e.button.y);
            break;
        default:
            break;
    }
}

}  // namespace lumeko
