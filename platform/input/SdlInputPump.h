// Turns a window's SDL events into raw input for the InputSystem, converting SDL's top-left window pixels
// into the game's bottom-left ones inside the game area (which may be a part of the window, see Screen). On a desktop
// the left mouse button also acts as finger 0 and a real finger also moves the pointer, as on a phone; those mirrors
// are marked synthetic. SDL's finger ids are mapped to small ids, the lowest free one first (0 to 9 for ten fingers),
// as a phone numbers its touches. Set the hints SDL_HINT_TOUCH_MOUSE_EVENTS and SDL_HINT_MOUSE_TOUCH_EVENTS to "0"
// before initialising video: SDL's own mirrors would duplicate ours.
#pragma once

#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/input/Input.h"

namespace lumeko {

class SdlInputPump {
public:
    /// The window's size in pixels; the game area is all of it until SetArea.
    SdlInputPump(int width, int height) { SetSize(width, height); }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
        SetArea(0, 0, width, height);
    }
    /// Where the game area lies in the window (top-left window pixels).
    void SetArea(int x, int y, int width, int height) {
        areaX_ = x;
        areaY_ = y;
        areaWidth_ = width;
        areaHeight_ = height;
    }
    int width() const { return width_; }
    int height() const { return height_; }
    /// A top-left point of the game area -> the same point in the window.
    Vec2 ToWindow(Vec2 topLeft) const {
        return {topLeft.x + static_cast<float>(areaX_), topLeft.y + static_cast<float>(areaY_)};
    }

    /// Pushes what the event means to `input`; returns false for events that are not input.
    bool Translate(const SDL_Event& event, InputSystem& input);

    static KeyCode KeyFromScancode(SDL_Scancode code);

private:
    Vec2 Point(float x, float y) const {
        return InputSystem::FromTopLeft({x - static_cast<float>(areaX_), y - static_cast<float>(areaY_)}, areaHeight_);
    }

    int FingerSlot(SDL_FingerID id, bool down);

    int width_ = 0;
    int height_ = 0;
    int areaX_ = 0, areaY_ = 0, areaWidth_ = 0, areaHeight_ = 0;
    bool leftHeld_ = false;
    SDL_FingerID primaryFinger_ = -1;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;  // SDL's id -> ours
};

}  // namespace lumeko
