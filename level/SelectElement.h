// SelectElement: the item palette, one per level scene, on an object whose parent is the palette window.
// Opened by a slot, it shows "Remove Item" and one button per allowed item (picture and price; an info
// button when the item explains itself). While it is shown, and for 0.3 s after it closes, taps on the
// world are held back, so the press that closes it cannot open a slot again.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Sprite.h"

namespace lumeko {

class ButtonAddController;

class SelectElement : public Component {
public:
    Ref<GameObject> content;  ///< holds the buttons
    Ref<GameObject> button;   ///< the button template (carries a SelectElementButton)
    SpriteRef removePicture;  ///< what the remove button shows; none: a button of text alone

    static constexpr const char* kRemoveCaption = "Remove Item";
    /// How long taps stay held back after the palette closes.
    static constexpr float kTapHoldAfterHide = 0.3f;

    ButtonAddController* buttonAddController() const;
    void SetButtonAddController(ButtonAddController* slot);
    bool isActive() const { return isActive_; }

    /// Rebuilds the buttons: the remove button, then one per usable template, whose code is the template's
    /// position in `gos` plus 1 (templates without a price or a picture get no button; later codes stay).
    void FillButtons(const std::vector<Ref<GameObject>>& gos);
    void Show();
    void Hide();
    /// A palette button's choice.
    void _selectElement(int elementId);

private:
    void FreeUpTap();

    Ref<ButtonAddController> buttonAddController_;
    bool isActive_ = false;
};

}  // namespace lumeko
