/*
 * Builds message boxes from a template, closes them, and offers both actions to other code as a
 * set of hooks. ShowAlert copies the template under the canvas and fills in the text. Closing
 * normally runs in two steps: CloseDialog fires the animation trigger, and DialogEnded destroys
 * the object afterwards. No list of open alerts is kept, so the newest one is found by searching
 * the canvas.
 */
#include "ui/AlertDialog.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "services/ServiceAlerts.h"
#include "ui/ResourcesExtensions.h"

namespace lumeko {

void AlertDialog::CloseDialog() {
    // A template without its animation must still be closable, or the player is stuck behind it.
    if (!animator || !animator->isActiveAndEnabled()) {
        DialogEnded();
        return;
    }
    animator->SetTrigger("close");
}

void AlertDialog::DialogEnded() { GameObject::Destroy(&gameObject()); }

AlertDialog* ShowAlert(const std::string& message) {
    GameObject* prefab = ResourcesExtensions::GetPrefabByName("Alert", "Prefabs/");
    if (!prefab) return nullptr;
    GameObject* canvas = GameObject::Find("Canvas");
    if (!canvas) {
        Log::Error("alert not shown (the scene has no \"Canvas\"): " + message);
        return nullptr;
    }
    // Layout stays relative to the parent: the template's rectangle is authored for the canvas.
    GameObject& copy = GameObject::Instantiate(*prefab, canvas, false);
    AlertDialog* dialog = copy.GetComponent<AlertDialog>();
    if (!dialog) {
        Log::Error("the template \"Prefabs/Alert\" has no AlertDialog");
        return nullptr;
    }
    if (dialog->text) dialog->text->text = message;
    return dialog;
}

void ProvideGameAlerts() {
    GameAlertHooks hooks;
    hooks.show = [](const std::string& message) -> Object* { return ShowAlert(message); };
    // The cast turns a null or an object of another type into a null dialog, which is then
    // ignored.
    hooks.close = [](Object* alert) {
        if (auto* dialog = dynamic_cast<AlertDialog*>(alert)) dialog->CloseDialog();
    };
    hooks.closeNewest = [] {
        GameObject* canvas = GameObject::Find("Canvas");
        if (!canvas) return false;
        auto open = canvas->GetComponentsInChildren<AlertDialog>();
        if (open.empty()) return false;
        // ShowAlert adds its copies to the canvas one after another, so the last one found is
        // taken as the newest.
        open.back()->CloseDialog();
        return true;
    };
    SetGameAlertHooks(std::move(hooks));
}

}  // namespace lumeko
