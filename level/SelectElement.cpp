#include "level/SelectElement.h"

#include <algorithm>
#include <cmath>

#include "level/ButtonAddController.h"
#include "level/ItemPrice.h"
#include "level/SelectElementButton.h"
#include "level/TapHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"

namespace lumeko {

ButtonAddController* SelectElement::buttonAddController() const { return buttonAddController_.Get(); }

void SelectElement::SetButtonAddController(ButtonAddController* slot) {
    if (buttonAddController_.Get() != slot) EndServing();
    buttonAddController_.Reset(slot);
}

void SelectElement::FillButtons(const std::vector<Ref<GameObject>>& gos) {
    if (!content || !button) return;
    if (infoPanel) infoPanel->SetActive(false);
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
        if (b && infoPanel) {
            b->infoPanel = infoPanel;
            b->InfoText = infoText;
        }
        return b;
    };
    if (SelectElementButton* remove = add(kRemoveCaption))
        remove->SetElementCode(-1).SetElementInfoText("").SetButtonText(kRemoveCaption).SetImageSprit(removePicture);

    const ButtonAddController* slot = buttonAddController_.Get();
    // What the budget could pay for an item here: the coins left plus the refund of the item in the slot.
    const GameControl* control = slot ? slot->controller() : nullptr;
    const ItemPrice* current =
        slot && slot->placedElement() ? slot->placedElement()->GetComponent<ItemPrice>() : nullptr;
    const int spendable = control ? control->levelCoin + (current ? current->Price : 0) : 0;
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
        b->SetAffordable(!control || price->Price <= spendable);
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
    EndServing();
    if (infoPanel) infoPanel->SetActive(false);
    if (GameObject* window = gameObject().parent()) window->SetActive(false);
    Invoke(&SelectElement::FreeUpTap, kTapHoldAfterHide);
}

void SelectElement::OnDisable() {
    // The window closed some other way (a scene change, a script): the slot and the camera go back.
    if (!isActive_) return;
    EndServing();
}

void SelectElement::Update() {
    if (!isActive_) return;
    ButtonAddController* slot = buttonAddController_.Get();
    if (!slot) return;
    markClock_ += Time::unscaledDeltaTime();
    // A slow pulse (1.2 s a cycle) that never goes fully dark, so the outline reads as the one in use.
    slot->MarkServed(0.5f + 0.5f * std::sin(markClock_ * 2 * 3.14159265f / 1.2f));
    const float wanted = WantedCameraShift();
    // Ease towards the wanted shift over about a fifth of a second, then settle exactly on it.
    const float step = std::min(1.f, Time::unscaledDeltaTime() * 14);
    float shift = cameraShift_ + (wanted - cameraShift_) * step;
    if (std::abs(wanted - shift) < 0.01f) shift = wanted;
    MoveCamera(shift);
}

float SelectElement::WantedCameraShift() const {
    const ButtonAddController* slot = buttonAddController_.Get();
    const auto* sheet = GetComponent<RectTransform>();
    Camera* camera = shiftedCamera_ ? shiftedCamera_.Get() : Camera::main();
    if (!slot || !sheet || !camera) return 0;
    const float ppu = camera->pixelsPerUnit();
    if (ppu <= 0) return 0;
    // Where the slot's lowest point stands with the camera at home: the shift in place has lifted it.
    const Bounds box = slot->markerBounds();
    const float bottom = camera->WorldToScreenPoint({box.min.x, box.min.y, 0}).y - cameraShift_ * ppu;
    const float sheetTop = sheet->ScreenBounds().max.y;
    return std::max(0.f, (sheetTop + kSlotClearance - bottom) / ppu);
}

void SelectElement::MoveCamera(float shift) {
    if (!shiftedCamera_) shiftedCamera_.Reset(Camera::main());
    Camera* camera = shiftedCamera_.Get();
    if (!camera) return;
    Vec3 p = camera->transform().position();
    p.y -= shift - cameraShift_;
    camera->transform().SetPosition(p);
    cameraShift_ = shift;
}

void SelectElement::EndServing() {
    if (ButtonAddController* slot = buttonAddController_.Get()) slot->UnmarkServed();
    if (cameraShift_ != 0) MoveCamera(0);
    shiftedCamera_.Reset();
    markClock_ = 0;
}

void SelectElement::FreeUpTap() { TapHandler::Instance().tapBlocked = false; }

void SelectElement::_selectElement(int elementId) {
    ButtonAddController* slot = buttonAddController_.Get();
    const int r = slot ? slot->selectElement(elementId) : 0;
    if (r >= 0) Hide();
}

}  // namespace lumeko
