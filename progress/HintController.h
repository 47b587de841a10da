// HintController: the hint panel of a level. At the scene's start it numbers the hint spots (the children
// of hintSpotsHolder, from 0), prices them and hides those already uncovered; its button opens the panel.
// Without a current level or without spots it hides its own object.
//
// A spot's saved key joins the level number and the spot's index without a separator, so a level holds at
// most kMaxHintSpots spots (indexes 0 to 9, one digit): no two spots of any two levels then share a key.
// A holder with more is a content error; the spots beyond the limit get no index and stay covered.
#pragma once

#include "core/Level.h"
#include "platform/engine/Component.h"

namespace lumeko {

class HintController : public Component {
public:
    Ref<GameObject> hintPanel;
    Ref<GameObject> hintSpotsHolder;

    static constexpr int kMaxHintSpots = 10;

    void ShowHintPanel();

protected:
    void Awake() override;

private:
    LevelRef _level;
};

}  // namespace lumeko
