/*
 * Opens a choice panel outside play and swaps the slot's current copy for the chosen template. A
 * choice is checked in full before anything is destroyed, so a bad one leaves the slot and the
 * panel as they were.
 */
#include "level/PlaceElement.h"

#include "core/PlayMode.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"

namespace lumeko {

void PlaceElement::Start() { _image.Reset(GetComponent<Image>()); }

void PlaceElement::ClickToAdd() {
    Log::Info("clickme");
    if (!PlayMode::inPlayMode() && selectPanel) selectPanel->SetActive(true);
}

void PlaceElement::selectElement(int elementId) {
    if (elementId == 0) {
        if (selectPanel) selectPanel->SetActive(false);
        return;
    }
    if (elementId < 1 || elementId > 3) return;
    const auto index = static_cast<size_t>(elementId - 1);
    // Choices count from 1: choice 3 reads elements[2], so a list of two templates ends here with
    // the error.
    if (index >= elements.size() || !elements[index]) {
        Log::Error("slot \"" + name() + "\": no item " + std::to_string(elementId));
        return;
    }
    if (element) GameObject::Destroy(element.Get());
    GameObject& copy = GameObject::Instantiate(*elements[index]);
    element.Reset(&copy);
    copy.SetParent(&gameObject(), true);
    copy.transform().SetPosition(transform().position());
    copy.transform().SetLocalScale(elementId == 3 ? Vec3{-1, 1, 1} : transform().localScale());
    if (auto* rect = copy.GetComponent<RectTransform>()) rect->SetAnchors({0.5f, 0.5f});
    if (selectPanel) selectPanel->SetActive(false);
    // The slot's own picture gives way to the item; nothing in this class turns it on again.
    if (_image) _image->SetEnabled(false);
}

}  // namespace lumeko
