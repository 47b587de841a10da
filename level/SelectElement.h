// SelectElement: the item palette, one per level scene, on an object whose parent is the palette window.
// Opened by a slot, it shows "Remove Item" and one button per allowed item (picture and price; an info
// button when the item explains itself). While it is shown, and for 0.3 s after it closes, taps on the
// world are held back, so the press that closes it cannot open a slot again.
//
// While it is open, the slot it serves pulses and stays in sight: when the sheet would cover the slot, the
// main camera slides down until the slot stands just above the sheet, and goes back when the palette closes.
// An item the budget cannot pay is shown as such before it is chosen: a dimmed tile, its price in red.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"

namespace lumeko {

class ButtonAddController;

class SelectElement : public Component {
public:
    Ref<GameObject> content;  ///< holds the buttons
    Ref<GameObject> button;   ///< the button template (carries a SelectElementButton)
    SpriteRef removePicture;  ///< what the remove button shows; none: a button of text alone
    /// The palette's one info bubble, which every button's info button opens (so one shows at a time, drawn
    /// over the buttons and inside the sheet); none: each button keeps its own.
    Ref<GameObject> infoPanel;
    Ref<Text> infoText;

    static constexpr const char* kRemoveCaption = "Remove Item";
    /// How long taps stay held back after the palette closes.
    static constexpr float kTapHoldAfterHide = 0.3f;
    /// Screen pixels kept free between the served slot and the sheet's top edge.
    static constexpr float kSlotClearance = 16;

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

    /// How far (world units) the main camera is now moved down to keep the served slot in sight.
    float cameraShift() const { return cameraShift_; }

protected:
    void Update() override;
    /// The served slot pulses while the palette is open.
    bool Resting() const override { return !isActive_; }
    void OnDisable() override;

private:
    void FreeUpTap();
    /// The camera shift that puts the served slot above the sheet (0 when it is already clear).
    float WantedCameraShift() const;
    void MoveCamera(float shift);
    void EndServing();

    Ref<ButtonAddController> buttonAddController_;
    bool isActive_ = false;
    Ref<Camera> shiftedCamera_;
    float cameraShift_ = 0;
    float markClock_ = 0;
};

}  // namespace lumeko
