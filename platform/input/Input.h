// Touch, pointer and key input as the game reads it: what happened in this frame.
//
// Screen points seen by the game are pixels with the origin at the BOTTOM-LEFT of the screen, x to the right
// and y up, the convention the camera's screen-to-world conversion expects. Platforms and scripts that speak
// top-left pixels convert once, at the edge (`FromTopLeft`), before pushing.
//
// Raw events (from a window's event queue, a script or a test) are pushed to the `InputSystem` at any time
// and become the frame's state at the input step (frame step 1) of the next frame. A finger, a pointer button
// or a key changes at most once per frame: a second change (a press and release within one frame) waits for
// the next frame, so the game sees both. Consecutive moves of one finger within a frame merge into one.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace lumeko {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // bottom-left pixels
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

/// Keys the game may ask about. The phone's back key arrives as Escape.
enum class KeyCode { None, Escape, Return, Space, Backspace, LeftArrow, RightArrow, UpArrow, DownArrow, Count };

/// One raw change, as pushed. For the UI's event system `synthetic` marks a mirror of another event (a
/// touch made from a mouse press in a window, or the reverse), which it ignores so nothing is pressed twice.
struct PointerEvent {
    enum class Kind { Touch, MouseButton, MouseMove, Key } kind = Kind::Touch;
    int id = 0;                            // finger id, mouse button (0 primary), or the KeyCode
    TouchPhase phase = TouchPhase::Began;  // Touch
    bool down = false;                     // MouseButton, Key
    Vec2 position;                         // bottom-left pixels (not for Key)
    bool synthetic = false;
};

class InputSystem final : public Subsystem {
public:
    /// Top-left pixel coordinates (of a window or a script) to the game's bottom-left ones.
    static Vec2 FromTopLeft(Vec2 topLeft, int screenHeight) {
        return {topLeft.x, static_cast<float>(screenHeight) - topLeft.y};
    }

    // Raw events; seen by the game from the next input step on. Positions in bottom-left pixels.
    void PushTouch(int fingerId, TouchPhase phase, Vec2 position, bool synthetic = false);
    void PushMouseButton(int button, bool down, Vec2 position, bool synthetic = false);
    void PushMouseMove(Vec2 position);
    void PushKey(KeyCode key, bool down);
    /// Called at the start of each input step, before the queue is read (a window's event pump).
    void SetEventSource(std::function<void(InputSystem&)> source) { source_ = std::move(source); }
    /// Forgets every held finger, button and key and anything queued (a lost window focus, a test).
    void Reset();

    void Input() override;
    /// Busy while anything is queued, held or changed in this frame (its release or follow-up is next).
    double IdleSeconds() const override;

    // This frame's state.
    const std::vector<Touch>& touches() const { return touches_; }
    Vec2 mousePosition() const { return mousePosition_; }
    bool mouseButton(int b) const { return Valid(b) && mouseHeld_[b]; }
    bool mouseButtonDown(int b) const { return Valid(b) && mouseDown_[b]; }
    bool mouseButtonUp(int b) const { return Valid(b) && mouseUp_[b]; }
    bool key(KeyCode k) const { return keyHeld_[Index(k)]; }
    bool keyDown(KeyCode k) const { return keyDown_[Index(k)]; }
    bool keyUp(KeyCode k) const { return keyUp_[Index(k)]; }
    /// The raw touch and mouse-button events applied in this frame, in order (for the UI's event system).
    const std::vector<PointerEvent>& frameEvents() const { return frameEvents_; }
    /// Whether anything is still queued for later frames.
    bool pending() const { return !queue_.empty(); }

private:
    static constexpr int kButtons = 3;
    static bool Valid(int b) { return b >= 0 && b < kButtons; }
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }

    struct Finger {
        int id = 0;
        Vec2 position;
        Vec2 lastPosition;
        TouchPhase phase = TouchPhase::Began;
        bool changed = false;
    };

    std::function<void(InputSystem&)> source_;
    std::deque<PointerEvent> queue_;
    std::vector<Finger> fingers_;  // in the order they went down
    std::vector<Touch> touches_;
    std::vector<PointerEvent> frameEvents_;
    Vec2 mousePosition_;
    bool mouseHeld_[kButtons] = {}, mouseDown_[kButtons] = {}, mouseUp_[kButtons] = {};
    bool keyHeld_[static_cast<size_t>(KeyCode::Count)] = {};
    bool keyDown_[static_cast<size_t>(KeyCode::Count)] = {};
    bool keyUp_[static_cast<size_t>(KeyCode::Count)] = {};
};

/// The game's view of input. Reads the current engine's InputSystem; with none, nothing is ever pressed.
namespace Input {
int touchCount();
/// Asserts on an index outside 0 .. touchCount() - 1.
Touch GetTouch(int index);
/// Bottom-left pixels; z is 0.
Vec3 mousePosition();
bool GetMouseButton(int button);
/// The button went down in this frame.
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);
/// The key was released in this frame.
bool GetKeyUp(KeyCode key);
}  // namespace Input

/// Input has no component types yet; kept so that every platform library registers the same way.
void RegisterInputTypes();

}  // namespace lumeko
