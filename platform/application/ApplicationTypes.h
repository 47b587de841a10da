// Registers ApplicationCommands with the type registry, so that buttons and animation events in content
// can quit, open an address or share without game code. Safe to call more than once.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace lumeko {

/// The application's operations as bindable methods: {"type": "ApplicationCommands"} on a button's object,
/// then "onClick" binds "Quit", "OpenURL" (an address) or "Share" (a text).
class ApplicationCommands : public Component {
public:
    void Quit();
    void OpenURL(std::string url);
    void Share(std::string text);
    void MoveTaskToBack();
};

void RegisterApplicationTypes();

}  // namespace lumeko
