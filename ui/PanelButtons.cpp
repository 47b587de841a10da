/*
 * Shows, hides or destroys the panel a button passes in, doing nothing for null, and logs an
 * analytics event for each panel opened.
 */
#include "ui/PanelButtons.h"

#include "platform/engine/GameObject.h"
#include "services/AnalyticsEvents.h"
#include "services/EventHandler.h"

namespace lumeko {

void OpenButton::Open(GameObject* target) {
    if (!target) return;
    target->SetActive(true);
    // The settings panel has its own event; others are told apart by object name.
    if (target->name() == kSettingsPanelName)
        EventHandler::Instance().logEvent(AnalyticsEvents::OpenSettings());
    else
        EventHandler::Instance().logEvent(AnalyticsEvents::OpenGameObject(target->name()));
}

void CloseButton::Close(GameObject* target) {
    if (target) target->SetActive(false);
}

void CloseButton::DestroyIt(GameObject* target) {
    if (target) GameObject::Destroy(*target);
}

}  // namespace lumeko
