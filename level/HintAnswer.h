// HintAnswer: a level's hint kept as data, the items of one winning placement and the slots they go in.
// The hint is shown as a picture of the level itself: while the hint panel is open, every uncovered answer
// is drawn on the real level, the item's own picture standing in its slot as a placed item would (turned
// and fitted the same way) with the item's name beside it. The panel's card moves to the screen's top or
// bottom, whichever leaves the shown answers in sight, and an alert opened over the panel (the "Unlocked!"
// of a spot) sits on the card rather than over the answer it reveals. Answer i shows once spot i (child i
// of `spots`) is hidden. The solver refuses a level whose hint does not win, so a hint never drifts away
// from the level it explains.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Bounds.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lumeko {

class HintAnswer : public Component {
public:
    std::vector<std::string> slots;   ///< slot objects by path from a scene root, as "World/Left Slot"
    std::vector<std::string> items;   ///< for each slot, the name of the item template it takes
    std::vector<std::string> labels;  ///< for each slot, what the hint calls the item; empty: its name
    std::vector<Ref<Text>> texts;     ///< the item names, one for each answer, placed beside its slot
    Ref<GameObject> spots;            ///< the spots' holder; none: the parent's child "Spots"
    Ref<RectTransform> card;          ///< the hint card, moved to keep the answers in sight

    /// What the name beside an answer says.
    static std::string Line(const std::string& slotPath, const std::string& item);
    /// Whether answer i shows now.
    bool Revealed(size_t i) const;
    /// The screen rectangle (bottom-left pixels) that answer i's picture covers; false when it is not shown.
    bool AnswerOnScreen(size_t i, Bounds& out) const;

protected:
    void Awake() override;
    void LateUpdate() override;
    /// It follows what the spots and the player change; it counts no time of its own.
    bool Resting() const override { return true; }
    void OnDisable() override;

private:
    GameObject* BuildGhost(size_t i);
    GameObject* NameTag(size_t i) const;
    void PlaceLabel(GameObject& tag, const Bounds& answer);
    void PlaceCard();
    void SettleAlert();
    std::vector<Ref<GameObject>> ghosts_;
    std::vector<Bounds> placedNames_;  // this frame's names so far, on screen
};

}  // namespace lumeko
