#include "ui/TutorPalette.h"

#include "level/SelectElement.h"

namespace lumeko {

void TutorPalette::OnEnable() {
    SelectElement* palette = slot && slot->controller() ? slot->controller()->selectElement.Get() : nullptr;
    if (!palette || palette->isActive()) return;
    slot->ShowSelectElement();
    opened_ = palette->isActive();
}

void TutorPalette::OnDisable() {
    if (!opened_) return;
    opened_ = false;
    SelectElement* palette = slot && slot->controller() ? slot->controller()->selectElement.Get() : nullptr;
    if (palette && palette->isActive()) palette->_selectElement(0);
}

}  // namespace lumeko
