/*
 * Turns taps and palette codes into the item standing in one slot, and keeps the level's coins,
 * the count of placed items and the marker in step with it. Start ties the slot to the tap event
 * and to the controller; a tap of its own opens the palette, and selectElement carries out a code.
 * GameControl also calls selectElement when it puts back the last try's items, so those are paid
 * for like a choice. The rest reads `element`: while it is set, the slot counts as filled.
 */
#include "level/ButtonAddController.h"

#include <algorithm>
#include <string_view>

#include "core/PlayMode.h"
#include "level/ItemPrice.h"
#include "level/SelectElement.h"
#include "level/TapHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace lumeko {

namespace {

// The picture that stands for an object: its own, else the first one below it.
SpriteRenderer* PictureOf(const GameObject& object) {
    if (auto* own = object.GetComponent<SpriteRenderer>()) return own;
    return object.GetComponentInChildren<SpriteRenderer>();
}

// substr stops at the end of s, so a name shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

void ButtonAddController::Start() {
    TapHandler::Instance().TapHappens.Add(this, &ButtonAddController::Instance_TapHappens);
    _image.Reset(GetComponent<SpriteRenderer>());
    if (GameObject* plus = gameObject().FindChild("Plus")) _plus.Reset(plus->GetComponent<SpriteRenderer>());
    if (!gameControl)
        if (GameObject* holder = GameObject::Find("GameControl"))
            gameControl.Reset(holder->GetComponent<GameControl>());
    if (!gameControl) {
        // Without a controller there is no budget and no palette: the slot stays as the scene made it.
        Log::Error("slot \"" + name() + "\": the scene has no \"GameControl\" with a GameControl");
        return;
    }
    _selectElement = gameControl->selectElement;
    gameControl->GameIsStarted.Add(this, &ButtonAddController::GameControl_GameIsStarted);
    // GameControl::CanStart refuses play while a slot on this list is empty.
    if (isNecessary) gameControl->AddToNecessaryObjects(this);
}

void ButtonAddController::OnDestroy() {
    // Instance would make a new handler if none were left, so Exists is asked first.
    if (TapHandler::Exists()) TapHandler::Instance().TapHappens.Remove(this, &ButtonAddController::Instance_TapHappens);
    if (gameControl) gameControl->GameIsStarted.Remove(this, &ButtonAddController::GameControl_GameIsStarted);
}

bool ButtonAddController::IsMine(const GameObject* tapped) const {
    if (!tapped) return false;
    if (tapped == &gameObject()) return true;
    // The item's own colliders may sit on its parts.
    for (const GameObject* o = tapped; o; o = o->parent())
        if (element && o == element.Get()) return true;
    return false;
}

void ButtonAddController::Instance_TapHappens(Object*, GameObject* tapped) {
    if (IsMine(tapped) && !PlayMode::inPlayMode()) ShowSelectElement();
}

void ButtonAddController::ShowSelectElement() {
    // While the palette is active, a tap on another slot does not hand it over: it keeps the slot
    // it was opened for.
    if (_selectElement && !_selectElement->isActive()) {
        _selectElement->SetButtonAddController(this);
        _selectElement->FillButtons(elements);
        _selectElement->Show();
    }
    Log::Info("show select panel");
}

int ButtonAddController::selectElement(int elementId) {
    if (!gameControl) return 0;
    if (elementId == 0) return 1;
    if (elementId == -1) {
        if (element) {
            gameControl->ItemRemoved();
            // With no new item, the change in coins is the old item's whole price, or 0 when it
            // has no ItemPrice. The price is read before the item is destroyed.
            gameControl->ChangeItem(nullptr, element->GetComponent<ItemPrice>());
            GameObject::Destroy(element.Get());
            element.Reset();
        }
        ShowMarker(true);
        return 1;
    }
    const auto index = static_cast<size_t>(elementId - 1);
    // elementId is tested as well as index, because a code below 1 wraps to a huge index in the
    // cast.
    if (elementId < 1 || index >= elements.size() || !elements[index]) {
        Log::Error("slot \"" + name() + "\": no item " + std::to_string(elementId));
        return 0;
    }
    GameObject& copy = GameObject::Instantiate(*elements[index]);
    const ItemPrice* current = element ? element->GetComponent<ItemPrice>() : nullptr;
    // The budget pays the difference: with 10 coins left, swapping an item of 30 for one of 50
    // needs 20 and is refused; with 20 left it leaves 0. A refusal destroys only the copy, and the
    // old item stays.
    if (!gameControl->ChangeItem(copy.GetComponent<ItemPrice>(), current)) {
        GameObject::Destroy(&copy);
        return -1;
    }
    // Only filling an empty slot raises the count; a swap leaves it alone. Both tests need the old
    // `element`, so they come before the Reset below.
    if (!element) gameControl->ItemPlaced();
    if (element) GameObject::Destroy(element.Get());

    Transform& t = copy.transform();
    // The pose is read before SetParent, while the copy still has the one Instantiate gave it.
    const Vec3 p = t.position();
    const Vec3 s = t.localScale();
    const Quat q = t.rotation();
    element.Reset(&copy);
    placedCode_ = elementId;
    copy.SetParent(&gameObject(), true);
    t.SetRotation(transform().rotation() * q);
    if (StartsWith(copy.name(), "Spring")) {
        // A spring keeps its template's offset and size, measured in the slot's frame.
        t.SetLocalPosition(p);
        t.SetLocalScale(s);
    } else {
        // Parent and rotation must be settled by now: newScale measures the copy as it stands in
        // the slot and writes a local scale.
        t.SetPosition(transform().position());
        newScale(copy);
    }
    ShowMarker(false);
    return 1;
}

void ButtonAddController::newScale(GameObject& child) {
    if (!_image) return;
    if (auto scale = FittedScale(child, *_image)) child.transform().SetLocalScale(*scale);
}

std::optional<Vec3> ButtonAddController::FittedScale(const GameObject& child, const SpriteRenderer& marker) {
    const SpriteRenderer* picture = PictureOf(child);
    if (!picture) return std::nullopt;
    // Measured in the outline's own frame: in a turned slot the world boxes of a wedge and of its outline
    // grow differently with the turn, and the item came out a size its outline does not show.
    const Transform& frame = marker.transform();
    const Vec2 c = picture->boundsIn(frame).size();
    const Vec2 m = marker.boundsIn(frame).size();
    if (c.x <= 0 || c.y <= 0) return std::nullopt;
    const Vec3 s = child.transform().localScale();
    // Scales by the ratio of the boxes: a 4 by 4 picture at scale 1 in a 2 by 1 marker gets sy
    // 0.25 and sx 0.5, while a "rectangle" gets 0.25 for both.
    const float sy = m.y * s.y / c.y;
    const float sx = StartsWith(child.name(), "rectangle") ? sy : m.x * s.x / c.x;
    return Vec3{sx, sy, s.z};
}

void ButtonAddController::MarkServed(float glow) {
    if (!_image) return;
    // From the marker's white to a warm yellow, the game's highlight colour.
    const float g = std::clamp(glow, 0.f, 1.f);
    // At g = 1 this is (1, 0.8, 0.15); at 0 it is plain white.
    TintMarker({1, 1 - 0.2f * g, 1 - 0.85f * g, 1});
    ShowMarker(true);
}

void ButtonAddController::UnmarkServed() {
    if (!_image) return;
    TintMarker(Color::White());
    ShowMarker(!element);
}

Bounds ButtonAddController::markerBounds() const {
    // Without a marker picture the box is a point at the slot's position.
    if (_image) return _image->bounds();
    const Vec3 p = transform().position();
    return Bounds{{p.x, p.y}, {p.x, p.y}};
}

// Changes only the tint, so the hidden marker of a filled slot stays hidden.
void ButtonAddController::GameControl_GameIsStarted(Object*, EventArgs) { TintMarker({1, 1, 1, 0.3f}); }

void ButtonAddController::ShowMarker(bool shown) {
    if (_image) _image->SetEnabled(shown);
    if (_plus) _plus->SetEnabled(shown);
}

void ButtonAddController::TintMarker(Color c) {
    if (_image) _image->SetColor(c);
    if (_plus) _plus->SetColor(c);
}

}  // namespace lumeko
