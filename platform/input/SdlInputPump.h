// Turns a window's SDL events into raw input for the InputSystem, converting SDL's top-left window pixels
// into the game's bottom-left ones. On a desktop the left mouse button also acts as finger 0 and a real
// finger also moves the pointer, as on a phone; those mirrors are marked synthetic so that the UI does not
// see one press twice. Set the hints SDL_HINT_TOUCH_MOUSE_EVENTS and SDL_HINT_MOUSE_TOUCH_EVENTS to "0"
// before initialising video: SDL's own mirrors would duplicate ours.
#pragma once

#include <SDL.h>

#include "platform/input/Input.h"

namespace lumeko {

class SdlInputPump {
public:
    /// `screenHeight` is the window's height in pixels.
    explicit SdlInputPump(int screenHeight) : height_(screenHeight) {}

    /// Pushes what the event means to `input`; returns false for events that are not input.
    bool Translate(const SDL_Event& event, InputSystem& input);

    static KeyCode KeyFromScancode(SDL_Scancode code);

private:
    Vec2 Point(float x, float y) const { return InputSystem::FromTopLeft({x, y}, height_); }

    int height_;
    bool leftHeld_ = false;
    SDL_FingerID primaryFinger_ = -1;
};

}  // namespace lumeko
