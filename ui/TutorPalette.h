// The first level's pages that work with the palette.
// TutorPalette: on a page that explains items and prices, it opens the level's palette for a slot while the
// page shows, so the page can point at a real item and its price, and closes it again, without a choice,
// when the page hides (a palette the player opened just before the page showed is closed the same way: the
// pages after it point at what the sheet would cover).
// TutorSlotTap: on a page that asks the player to tap a slot, that tap turns the page: the player did what
// it asked, and the next page is the one about the palette the tap opened.
#pragma once

#include "level/ButtonAddController.h"
#include "platform/engine/Component.h"
#include "ui/OnBoardingController.h"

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

class TutorSlotTap : public Component {
public:
    Ref<ButtonAddController> slot;
    Ref<OnBoardingController> tutorial;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Tapped(Object* sender, GameObject* tapped);
};

}  // namespace lumeko
