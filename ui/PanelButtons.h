// The generic buttons that open and close panels (the settings panel, the exit dialog, a content panel):
// content binds their methods by name from a button's onClick, with the panel as the argument.
#pragma once

#include "platform/engine/Component.h"

namespace lumeko {

class GameObject;

class OpenButton : public Component {
public:
    static constexpr const char* kSettingsPanelName = "Settingd";
    /// Shows the panel and reports which one was opened.
    void Open(GameObject* target);
};

class CloseButton : public Component {
public:
    void Close(GameObject* target);
    void DestroyIt(GameObject* target);
};

}  // namespace lumeko
