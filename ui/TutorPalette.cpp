/*
 * Ties tutorial pages to the level's palette: enabling a page opens the palette or starts
 * listening for taps, and disabling it undoes that.
 */
#include "ui/TutorPalette.h"

#include "core/PlayMode.h"
#include "level/SelectElement.h"
#include "level/TapHandler.h"

namespace lumeko {

void TutorPalette::OnEnable() {
    SelectElement* palette = slot && slot->controller() ? slot->controller()->selectElement.Get() : nullptr;
    if (!palette) return;
    if (!palette->isActive()) slot->ShowSelectElement();
    // Read back rather than assumed, so OnDisable closes nothing if the palette did not open.
    opened_ = palette->isActive();
}

void TutorPalette::OnDisable() {
    if (!opened_) return;
    opened_ = false;
    SelectElement* palette = slot && slot->controller() ? slot->controller()->selectElement.Get() : nullptr;
    if (palette && palette->isActive()) palette->_selectElement(0);
}

void TutorSlotTap::OnEnable() { TapHandler::Instance().TapHappens.Add(this, &TutorSlotTap::Tapped); }

void TutorSlotTap::OnDisable() {
    if (TapHandler::Exists()) TapHandler::Instance().TapHappens.Remove(this, &TutorSlotTap::Tapped);
}

void TutorSlotTap::Tapped(Object*, GameObject* tapped) {
    // TapHappens also reports taps on other objects, so IsMine filters for this slot.
    if (!slot || !tutorial || PlayMode::inPlayMode() || !slot->IsMine(tapped)) return;
    tutorial->Next();
}

}  // namespace lumeko
