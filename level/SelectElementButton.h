// SelectElementButton: one button of the item palette. Code -1 removes the slot's item; 1 and up choose the
// slot's item of that position (from 1). The remove button has no coin symbol, a button without an
// explanation no info button. An item the budget cannot pay is drawn dimmed with its price in red; it can
// still be chosen (the budget then offers extra coins).
#pragma once

#include <string>

#include "level/SelectElement.h"
#include "platform/engine/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace lumeko {

class SelectElementButton : public Component {
public:
    int elementCode = -1;
    Ref<SelectElement> _selectElement;
    Ref<GameObject> infoPanel;
    Ref<GameObject> showInfoButton;
    Ref<GameObject> coinIcon;
    Ref<GameObject> ImageTransform;  ///< placement (turn, mirror) of the item picture
    Ref<lumeko::Image> Image;
    Ref<Text> InfoText;
    Ref<Text> ButtonText;
    std::string infoTextString;

    void OnClickedButton();
    void SowInfoPanel();

    SelectElementButton& SetElementCode(int code);
    SelectElementButton& SetSelectElement(SelectElement* select);
    SelectElementButton& SetElementInfoText(const std::string& info);
    SelectElementButton& SetButtonText(const std::string& buttonText);
    SelectElementButton& SetImageRotate(Quat rotate);
    SelectElementButton& SetImageSprit(const SpriteRef& sprite);
    SelectElementButton& SetImageScale(Vec3 scale);
    /// Whether the level's budget can pay the item: the tile, the picture and the price show it.
    SelectElementButton& SetAffordable(bool affordable);
    bool affordable() const { return affordable_; }

    /// The price's colour when the budget cannot pay it: a deep red that keeps 4.5:1 on the dimmed tile.
    static constexpr Color kUnaffordablePrice{0.70f, 0.11f, 0.09f, 1};
    /// The tile's tint when the budget cannot pay the item.
    static constexpr Color kDimmedTile{0.9f, 0.9f, 0.9f, 1};

protected:
    void Start() override;

private:
    bool affordable_ = true;
    bool priceColourKept_ = false;
    Color priceColour_;  // the price's colour as the template draws it
};

/// A plain holder of a picture, a caption and a key for lists; no behaviour.
class SelectableElement : public Component {
public:
    Ref<lumeko::Image> image;
    Ref<Text> text;
    std::string key;
};

}  // namespace lumeko
