// TutorPalette: on a tutorial page that explains items and prices, it opens the level's palette for a slot
// while the page shows, so the page can point at a real item and its price, and closes it again, without a
// choice, when the page hides.
#pragma once

#include "level/ButtonAddController.h"
#include "platform/engine/Component.h"

namespace lumeko {

class TutorPalette : public Component {
public:
    Ref<ButtonAddController> slot;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool opened_ = false;
};

}  // namespace lumeko
