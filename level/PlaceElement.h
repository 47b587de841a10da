// PlaceElement: the older slot of the user-interface layer, without prices: a button opens its panel, and
// choices 1 to 3 put a copy of elements[0..2] on the slot (3 mirrored, at unit size); 0 closes the panel.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Graphic.h"

namespace lumeko {

class PlaceElement : public Component {
public:
    Ref<GameObject> selectPanel;
    std::vector<Ref<GameObject>> elements;

    void ClickToAdd();
    void selectElement(int elementId);
    void ClickToRemove() {}

protected:
    void Start() override;

private:
    Ref<GameObject> element;
    Ref<Image> _image;
};

}  // namespace lumeko
