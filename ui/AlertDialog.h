// AlertDialog: the message box most screens use to tell the player something. It sits on the root of the
// "Prefabs/Alert" template; ShowAlert puts a copy under the scene's "Canvas". Nothing waits for an alert,
// several may be open at once (the newest on top), and each lives until its closing animation ends.
#pragma once

#include <string>

#include "platform/anim/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace lumeko {

class AlertDialog : public Component {
public:
    Ref<Animator> animator;  // has the trigger "close", which plays the closing animation
    Ref<Text> text;          // the message

    /// Bound to the alert's close button: starts the closing animation.
    void CloseDialog();
    /// Called by the closing animation when it ends.
    void DialogEnded();
};

/// Shows `message` in a new alert under the scene object "Canvas". Returns the alert, or none when the
/// scene has no "Canvas" or the template is missing (both logged).
AlertDialog* ShowAlert(const std::string& message);
/// Hands the alert to the code below the menus (level play, hints): SetGameAlertHooks with ShowAlert.
void ProvideGameAlerts();

}  // namespace lumeko
