// LevelName: the banner that opens a level with the previous, current and next level numbers; its
// entrance animation ends by calling DisplayingEnded, which removes it. It also writes the level's name on
// the results panel.
//
// The banner opens a level's first load only: a retry (the same placement put back) goes straight to the
// level. A tap or a click anywhere dismisses it, so that it never stands between the player and the slots.
#pragma once

#include "level/GameControl.h"
#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace lumeko {

class LevelName : public Component {
public:
    Ref<GameControl> gameControl;
    Ref<Text> PrevLevelName, levelName, nextLevelName;
    Ref<Text> gameoverLevelName;  ///< may be unset

    /// Waits this long for the controller's first frame to have taken its level.
    static constexpr float kShowDelay = 0.1f;

    void Show();
    void DisplayingEnded();

protected:
    void Awake() override;
    void Update() override;
    bool Resting() const override { return true; }  // acts on touches only

private:
    void RemoveBanner();
    /// Whether a level follows that may be played some day: one in a released chapter.
    static bool HasPlayableNext(const Level& level);

    bool shown_ = false;
};

}  // namespace lumeko
