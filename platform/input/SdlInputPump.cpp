/*
 * Turns SDL events into pushes on an InputSystem, one at a time. Translate is the way in: it
 * converts positions through Point, gets small finger ids from FingerSlot and keys from
 * KeyFromScancode, then pushes the real event first and its mirror after it. Between events it
 * remembers whether the left button is held, which finger drives the pointer and which slot each
 * finger has. Since ids and mirrors depend on that memory, events must be fed in the order SDL
 * delivers them.
 */
#include "platform/input/SdlInputPump.h"

namespace lumeko {

namespace {
// The mouse stands in for a finger with this id; real fingers get ids from 0 in the order SDL numbers them.
constexpr int kMouseFinger = 0;
}  // namespace

// Scancodes name the physical key, so the keyboard layout does not matter. A key outside the table
// gives None, which Translate does not push.
KeyCode SdlInputPump::KeyFromScancode(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Escape;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        default:
            return KeyCode::None;
    }
}

// A known finger keeps its slot until it lifts. With slots 0 and 1 taken, lifting the first frees
// 0, and the next finger down gets 0 while the other stays 1. An unknown finger gets a slot only
// on a down event, otherwise -1.
int SdlInputPump::FingerSlot(SDL_FingerID id, bool down) {
    for (const auto& [sdl, ours] : fingers_)
        if (sdl == id) return ours;
    if (!down) return -1;
    // The mouse, while its button is held, is finger 0.
    int slot = leftHeld_ ? 1 : 0;
    auto taken = [this](int s) {
        for (const auto& f : fingers_)
            if (f.second == s) return true;
        return false;
    };
    while (taken(slot)) ++slot;
    fingers_.emplace_back(id, slot);
    return slot;
}

bool SdlInputPump::Translate(const SDL_Event& e, InputSystem& input) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;  // SDL's own mirror of a finger
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            Vec2 p = Point(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
            input.PushMouseButton(button, down, p);
            if (button == 0) {
                // Kept so that motion drags finger 0 only during a press, and so that FingerSlot
                // leaves slot 0 to the mouse.
                leftHeld_ = down;
                input.PushTouch(kMouseFinger, down ? TouchPhase::Began : TouchPhase::Ended, p, true);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Vec2 p = Point(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            input.PushMouseMove(p);
            if (leftHeld_) input.PushTouch(kMouseFinger, TouchPhase::Moved, p, true);
            return true;
        }
        // In a 1000 × 2000 window a finger at (0.5, 0.25) is at (500, 500) from the top-left; with
        // the area covering the window the game sees (500, 1500).
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // Finger coordinates are normalised to the window.
            Vec2 p = Point(e.tfinger.x * static_cast<float>(width_), e.tfinger.y * static_cast<float>(height_));
            int id = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return true;  // the end of a touch that began before we listened
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            input.PushTouch(id, phase, p);
            // The slot is freed only after the Ended push has used it.
            if (e.type == SDL_FINGERUP)
                std::erase_if(fingers_, [&](const auto& f) { return f.first == e.tfinger.fingerId; });
            // The first finger down drives the pointer until it lifts. Fingers still down do not
            // inherit it; the next new one does.
            if (e.type == SDL_FINGERDOWN && primaryFinger_ < 0) primaryFinger_ = e.tfinger.fingerId;
            if (e.tfinger.fingerId == primaryFinger_) {
                if (e.type == SDL_FINGERMOTION)
                    input.PushMouseMove(p);
                else
                    input.PushMouseButton(0, e.type == SDL_FINGERDOWN, p, true);
                if (e.type == SDL_FINGERUP) primaryFinger_ = -1;
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key repeats its down event; only the first is a change.
            if (e.key.repeat) return true;
            KeyCode k = KeyFromScancode(e.key.keysym.scancode);
            if (k != KeyCode::None) input.PushKey(k, e.type == SDL_KEYDOWN);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace lumeko
