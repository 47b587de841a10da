// Selectable and Button: elements that presses select and click.
//
// A press on a selectable element (or on anything drawn inside it) selects it (see EventSystem) and shows
// it pressed: its `targetGraphic` is tinted with `pressedColor` until the pointer lets go. Letting go over
// the same element clicks it. With `interactable` false (or under a CanvasGroup that is not interactable)
// it is tinted with `disabledColor`, is not pressed or clicked, and is not selected.
//
// A Button's onClick runs, in order, the calls bound in content and then the callbacks added in code:
//   "onClick": [ {"target": "Canvas/Menu:ChaptersMenu", "method": "Open"},
//                {"target": "Canvas/Status:TextSetter", "method": "SetText", "argument": "Hello"},
//                {"target": "Sparks", "method": "Emit", "argument": 30},
//                {"target": "Canvas/Panel:ActiveToggle", "method": "ToggleObject", "argument": {"object":
//                "Canvas/Help"}} ]
// A target path without ":Type" means the first component of that object whose type registers the method.
// The argument must suit the method (none, a whole number, a number, a text, or {"object": PATH}).
//   button.onClick.AddListener(this, [this] { Close(); });   // dropped once `this` is destroyed
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace lumeko {

/// One call bound in content: a registered method of a component, with its argument.
struct PersistentCall {
    Ref<Component> target;
    std::string method;
    MethodArg argument;
};

class ClickEvent {
public:
    std::vector<PersistentCall> persistentCalls;

    /// Adds a callback that runs while `owner` lives (nullptr: always).
    void AddListener(const Object* owner, std::function<void()> callback);
    void AddListener(std::function<void()> callback) { AddListener(nullptr, std::move(callback)); }
    /// Removes the callbacks added in code (not the content's calls).
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    /// Runs the content's calls, then the callbacks. Calls whose target has gone are skipped.
    void Invoke() const;

private:
    struct Listener {
        std::weak_ptr<detail::Life> owner;
        bool owned = false;
        std::function<void()> call;
    };
    std::vector<Listener> listeners_;
};

class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // unset: the object's own Graphic
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    /// Whether it can be pressed now: interactable here and in every CanvasGroup above, active and enabled.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }

    /// Called by the UI system for presses.
    virtual void OnPointerDown() { pressed_ = true; }
    virtual void OnPointerUp() { pressed_ = false; }
    virtual void OnPointerClick() {}
    /// Applies the state's tint to the target graphic (every frame, by the UI system).
    void UpdateTint();

protected:
    void OnDisable() override;

private:
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    ClickEvent onClick;

    void OnPointerClick() override;
    /// Clicks it from code, as a press would (nothing happens when it is not interactable).
    void Press();
};

template <>
struct FieldTraits<ClickEvent> {
    static constexpr const char* kind = "calls";
    static Json ToJson(const ClickEvent& e);
    static std::optional<std::string> FromJson(const Json& j, ClickEvent& out, LoadContext& ctx);
    static void Copy(const ClickEvent& s, ClickEvent& d, const CopyContext& ctx);
};

}  // namespace lumeko
