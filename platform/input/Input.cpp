/*
 * Queues raw touch, mouse and key changes and turns them into one consistent state per frame. The
 * Push methods append to a queue, and the per-frame step clears last frame's edges, then drains
 * the queue until an event would change the same finger, button or key a second time. What remains
 * is picked up by the next frame's drain. The namespace functions at the end read the resulting
 * state through the current engine, so they see what the last step produced and not what has been
 * pushed since.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <iterator>

#include "platform/engine/Assert.h"

namespace lumeko {

void InputSystem::PushTouch(int fingerId, TouchPhase phase, Vec2 position, bool synthetic) {
    PointerEvent e;
    e.kind = PointerEvent::Kind::Touch;
    e.id = fingerId;
    e.phase = phase;
    e.position = position;
    e.synthetic = synthetic;
    queue_.push_back(e);
}

void InputSystem::PushMouseButton(int button, bool down, Vec2 position, bool synthetic) {
    // The drain indexes its button arrays with this id and no further test, so a button outside 0
    // to 2 has to be dropped here.
    if (!Valid(button)) return;
    PointerEvent e;
    e.kind = PointerEvent::Kind::MouseButton;
    e.id = button;
    e.down = down;
    e.position = position;
    e.synthetic = synthetic;
    queue_.push_back(e);
}

void InputSystem::PushMouseMove(Vec2 position) {
    PointerEvent e;
    e.kind = PointerEvent::Kind::MouseMove;
    e.position = position;
    queue_.push_back(e);
}

void InputSystem::PushKey(KeyCode key, bool down) {
    // Count is one past the last slot of the key arrays, so letting it through would make the
    // drain write out of bounds.
    if (key == KeyCode::None || key == KeyCode::Count) return;
    PointerEvent e;
    e.kind = PointerEvent::Kind::Key;
    e.id = static_cast<int>(key);
    e.down = down;
    queue_.push_back(e);
}

// Held fingers and buttons vanish without an Ended phase or an up flag, so a reader that waits for
// a release won't get one from here. The pointer position and the event source are kept.
void InputSystem::Reset() {
    queue_.clear();
    fingers_.clear();
    touches_.clear();
    frameEvents_.clear();
    std::fill(std::begin(mouseHeld_), std::end(mouseHeld_), false);
    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    std::fill(std::begin(keyHeld_), std::end(keyHeld_), false);
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
}

// The down flags need no test of their own: the drain that sets one also sets the matching held
// flag, and the same button or key can't change again in that frame. Up flags are tested because
// the held flag is already false by then.
double InputSystem::IdleSeconds() const {
    auto any = [](const bool* b, size_t n) { return std::any_of(b, b + n, [](bool v) { return v; }); };
    const bool busy = !queue_.empty() || !touches_.empty() || !frameEvents_.empty() || !fingers_.empty() ||
                      any(mouseHeld_, kButtons) || any(keyHeld_, std::size(keyHeld_)) ||
                      any(keyUp_, std::size(keyUp_)) || any(mouseUp_, kButtons);
    return busy ? 0 : kIdleForever;
}

void InputSystem::Input() {
    // Runs before the drain, so what the source pushes now can still count for this frame.
    if (source_) source_(*this);

    std::fill(std::begin(mouseDown_), std::end(mouseDown_), false);
    std::fill(std::begin(mouseUp_), std::end(mouseUp_), false);
    std::fill(std::begin(keyDown_), std::end(keyDown_), false);
    std::fill(std::begin(keyUp_), std::end(keyUp_), false);
    frameEvents_.clear();
    // An ended finger stays listed for the frame that reports its end and goes here, one frame
    // later. A Began queued behind that end with the same id then finds no entry and starts a new
    // finger.
    std::erase_if(fingers_,
                  [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
    for (Finger& f : fingers_) {
        f.changed = false;
        // Taken before the drain, so the delta covers this frame's movement alone. A finger at x
        // 100 that gets moves to 104 and 110 reports a delta of 10.
        f.lastPosition = f.position;
    }

    bool buttonChanged[kButtons] = {};
    bool keyChanged[static_cast<size_t>(KeyCode::Count)] = {};
    // Strictly in order: the first event that would be a second change of something stops the drain, and
    // everything from it on waits for the next frame, so cause and effect keep their order across sources.
    while (!queue_.empty()) {
        // A reference into the queue, valid until pop_front below; the copy into frameEvents_ must
        // come before that.
        const PointerEvent& e = queue_.front();
        bool applied = true;
        switch (e.kind) {
            case PointerEvent::Kind::Touch: {
                auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == e.id; });
                if (it == fingers_.end()) {
                    // Both positions start equal, so a new finger reports a zero delta.
                    fingers_.push_back({e.id, e.position, e.position, e.phase, true});
                } else if (!it->changed) {
                    it->position = e.position;
                    it->phase = e.phase;
                    it->changed = true;
                } else if (it->phase == TouchPhase::Moved && e.phase == TouchPhase::Moved) {
                    it->position = e.position;
                } else {
                    // For example, an Ended that follows a Began in the same frame stays at the
                    // front of the queue and is applied next frame.
                    applied = false;
                }
                break;
            }
            case PointerEvent::Kind::MouseButton:
                if (buttonChanged[e.id]) {
                    applied = false;
                    break;
                }
                // Set even when the press or release changes nothing, so a repeated press still
                // uses up this button's one change for the frame.
                buttonChanged[e.id] = true;
                mousePosition_ = e.position;
                if (e.down) {
                    // A press of a button that is already held gives no new down edge.
                    mouseDown_[e.id] = !mouseHeld_[e.id];
                    mouseHeld_[e.id] = true;
                } else {
                    mouseUp_[e.id] = mouseHeld_[e.id];
                    mouseHeld_[e.id] = false;
                }
                break;
            case PointerEvent::Kind::MouseMove:
                // The pointer stays where it was pressed for the frame that reports the press.
                if (std::any_of(std::begin(buttonChanged), std::end(buttonChanged), [](bool b) { return b; })) {
                    applied = false;
                    break;
                }
                mousePosition_ = e.position;
                break;
            case PointerEvent::Kind::Key: {
                auto k = static_cast<size_t>(e.id);
                if (keyChanged[k]) {
                    applied = false;
                    break;
                }
                keyChanged[k] = true;
                if (e.down) {
                    // Repeated down events for a held key, as keyboards send them, leave this
                    // false, so a long press counts as one.
                    keyDown_[k] = !keyHeld_[k];
                    keyHeld_[k] = true;
                } else {
                    keyUp_[k] = keyHeld_[k];
                    keyHeld_[k] = false;
                }
                break;
            }
        }
        // Leaves the loop, not the switch; the refused event was not popped and is the first one
        // looked at next frame.
        if (!applied) break;
        if (e.kind == PointerEvent::Kind::Touch || e.kind == PointerEvent::Kind::MouseButton) frameEvents_.push_back(e);
        queue_.pop_front();
    }

    touches_.clear();
    // A finger with no event this frame reads as Stationary, though its entry still holds the
    // phase of its last event, such as Began.
    for (const Finger& f : fingers_)
        touches_.push_back(
            {f.id, f.position, f.position - f.lastPosition, f.changed ? f.phase : TouchPhase::Stationary});
}

namespace {
// Null without an engine or without an input subsystem; the readers below turn that into zero
// touches, a zero position or false.
const InputSystem* Current() {
    Engine* e = Engine::TryCurrent();
    return e ? e->GetSubsystem<InputSystem>() : nullptr;
}
}  // namespace

namespace Input {
int touchCount() {
    const InputSystem* in = Current();
    return in ? static_cast<int>(in->touches().size()) : 0;
}
Touch GetTouch(int index) {
    const InputSystem* in = Current();
    // Unlike the other readers, this one has no neutral value to return, so a missing input system
    // trips the assert as well.
    LUMEKO_ASSERT(in && index >= 0 && index < static_cast<int>(in->touches().size()),
                  "GetTouch: no touch at that index", "ask Input::touchCount() first; touches are numbered from 0");
    return in->touches()[static_cast<size_t>(index)];
}
Vec3 mousePosition() {
    const InputSystem* in = Current();
    return in ? Vec3(in->mousePosition(), 0) : Vec3{};
}
bool GetMouseButton(int b) { return Current() && Current()->mouseButton(b); }
bool GetMouseButtonDown(int b) { return Current() && Current()->mouseButtonDown(b); }
bool GetMouseButtonUp(int b) { return Current() && Current()->mouseButtonUp(b); }
bool GetKey(KeyCode k) { return Current() && Current()->key(k); }
bool GetKeyDown(KeyCode k) { return Current() && Current()->keyDown(k); }
bool GetKeyUp(KeyCode k) { return Current() && Current()->keyUp(k); }
}  // namespace Input

void RegisterInputTypes() {}

}  // namespace lumeko
