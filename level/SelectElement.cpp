#include "level/SelectElement.h"

#include "level/ButtonAddController.h"
#include "level/ItemPrice.h"
#include "level/SelectElementButton.h"
#include "level/TapHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

ButtonAddController* SelectElement::buttonAddController() const { return buttonAddController_.Get(); }

void SelectElement::SetButtonAddController(ButtonAddController* slot) { buttonAddController_.Reset(slot); }

void SelectElement::FillButtons(const std::vector<Ref<GameObject>>& gos) {
    if (!content || !button) return;
    // Old buttons leave the layout now, though they are freed only at the end of the frame.
    for (const auto& child : content->children()) {
        child->SetActive(false);
        GameObject::Destroy(child.get());
    }
    // Each button is named after what it does, so a tester (or a script) can tell them apart.
    auto add = [this](const std::string& name) -> SelectElementButton* {
        GameObject& copy = GameObject::Instantiate(*button, content.Get(), false);
        copy.SetName(name);
        copy.SetActive(true);
        copy.transform().SetLocalScale({1, 1, 1});
        SelectElementButton* b = copy.GetComponent<SelectElementButton>();
        if (b) b->SetSelectElement(this);
        return b;
    };
    if (SelectElementButton* remove = add(kRemoveCaption))
        remove->SetElementCode(-1).SetElementInfoText("").SetButtonText(kRemoveCaption).SetImageSprit(removePicture);

    const ButtonAddController* slot = buttonAddController_.Get();
    for (size_t i = 0; i < gos.size(); ++i) {
        const GameObject* item = gos[i].Get();
        if (!item) continue;
        const ItemPrice* price = item->GetComponent<ItemPrice>();
        const SpriteRenderer* picture = item->GetComponent<SpriteRenderer>();
        if (!price || !picture) continue;
        SelectElementButton* b = add(item->name());
        if (!b) continue;
        b->SetElementCode(static_cast<int>(i) + 1)
            .SetElementInfoText(price->Info)
            .SetButtonText(std::to_string(price->Price))
            .SetImageRotate((slot ? slot->transform().rotation() : Quat{}) * item->transform().rotation())
            .SetImageSprit(picture->sprite);
        if (picture->flipX) b->SetImageScale({-1, 1, 1});
    }
}

void SelectElement::Show() {
    isActive_ = true;
    TapHandler::Instance().tapBlocked = true;
    CancelInvoke();  // a release still pending from an earlier close must not unblock the open palette
    if (GameObject* window = gameObject().parent()) window->SetActive(true);
}

void SelectElement::Hide() {
    isActive_ = false;
    if (GameObject* window = gameObject().parent()) window->SetActive(false);
    Invoke(&SelectElement::FreeUpTap, kTapHoldAfterHide);
}

void SelectElement::FreeUpTap() { TapHandler::Instance().tapBlocked = false; }

void SelectElement::_selectElement(int elementId) {
    ButtonAddController* slot = buttonAddController_.Get();
    const int r = slot ? slot->selectElement(elementId) : 0;
    if (r >= 0) Hide();
}

}  // namespace lumeko
