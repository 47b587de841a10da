// Small UI components that belong to no game, for content to bind buttons to (demo scenes, tests, simple
// screens): setting a label, counting presses, showing and hiding panels.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace lumeko {

/// Sets the text of `target` (or of the Text on its own object).
class TextSetter : public Component {
public:
    Ref<Text> target;
    std::string prefix;  // put before numbers set by SetNumber and Count

    void SetText(std::string text);
    void SetNumber(int number);
    /// Adds one to its count and shows prefix + count.
    void Count();

private:
    Text* Target() const;
    int count_ = 0;
};

/// Shows and hides `target` (or its own object).
class ActiveToggle : public Component {
public:
    Ref<GameObject> target;

    void Toggle();
    void Show();
    void Hide();
    /// Toggles the given object instead of `target`.
    void ToggleObject(GameObject* object);

private:
    GameObject* Target() const;
};

}  // namespace lumeko
