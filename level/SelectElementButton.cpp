/*
 * Holds one palette entry, which the palette fills through chained setters. Start then hides the
 * parts that the stored code, text and picture leave without a use, so the setters have to run
 * before it. A click only passes the code back to the palette, which acts on the slot.
 */
#include "level/SelectElementButton.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace lumeko {

void SelectElementButton::Start() {
    if (infoTextString.empty() && showInfoButton) showInfoButton->SetActive(false);
    if (elementCode <= 0 && coinIcon) {
        coinIcon->SetActive(false);
        // The remove button's caption takes the coin's room as well.
        if (ButtonText)
            if (auto* rect = ButtonText->GetComponent<RectTransform>()) {
                // Only the horizontal values are cleared; the caption keeps its height and
                // vertical place.
                rect->SetAnchoredPosition({0, rect->anchoredPosition().y});
                rect->SetSizeDelta({0, rect->sizeDelta().y});
            }
    }
    // The remove button has no picture; an empty image would draw as a blank tile.
    if (Image && !Image->sprite) Image->SetEnabled(false);
}

void SelectElementButton::OnClickedButton() {
    // The palette closes after this unless the slot answers with a negative result.
    if (_selectElement) _selectElement->_selectElement(elementCode);
}

void SelectElementButton::SowInfoPanel() {
    // The panel may be shared by all the buttons, so the text is replaced on every opening.
    if (InfoText) InfoText->text = infoTextString;
    if (infoPanel) infoPanel->SetActive(true);
}

// Can be called repeatedly and in either direction, since each call sets every colour anew. The
// type is written lumeko::Image because the member Image hides it inside this class.
SelectElementButton& SelectElementButton::SetAffordable(bool affordable) {
    affordable_ = affordable;
    // Dimmed, not greyed out: the tile still reads as a button, since a tap offers the extra coins.
    if (auto* tile = GetComponent<lumeko::Image>()) tile->SetColor(affordable ? Color::White() : kDimmedTile);
    if (Image) Image->SetColor(affordable ? Color::White() : Color{1, 1, 1, 0.4f});
    if (ButtonText) {
        // The template's colour is read on the first call only; read again after an unaffordable
        // call, it would be the red, and the price could never return to its own colour.
        if (!priceColourKept_) priceColour_ = ButtonText->color();
        priceColourKept_ = true;
        ButtonText->SetColor(affordable ? priceColour_ : kUnaffordablePrice);
    }
    return *this;
}

SelectElementButton& SelectElementButton::SetElementCode(int code) {
    elementCode = code;
    return *this;
}

SelectElementButton& SelectElementButton::SetSelectElement(SelectElement* select) {
    _selectElement.Reset(select);
    return *this;
}

SelectElementButton& SelectElementButton::SetElementInfoText(const std::string& info) {
    infoTextString = info;
    return *this;
}

// Like the picture setters below, skips an unset part silently and still returns the button, so a
// chain carries on.
SelectElementButton& SelectElementButton::SetButtonText(const std::string& buttonText) {
    if (ButtonText) ButtonText->text = buttonText;
    return *this;
}

SelectElementButton& SelectElementButton::SetImageRotate(Quat rotate) {
    // Turning and mirroring act on ImageTransform, so the tile and the caption keep their own
    // orientation.
    if (ImageTransform) ImageTransform->transform().SetRotation(rotate);
    return *this;
}

SelectElementButton& SelectElementButton::SetImageSprit(const SpriteRef& sprite) {
    if (Image) Image->sprite = sprite;
    return *this;
}

SelectElementButton& SelectElementButton::SetImageScale(Vec3 scale) {
    if (ImageTransform) ImageTransform->transform().SetLocalScale(scale);
    return *this;
}

}  // namespace lumeko
