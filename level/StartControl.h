// StartControl: the Play switch of a level. The scene opens in the placing phase (no gravity, play mode
// off); a press on Play, once every necessary slot holds an item, switches gravity to (0, -50), turns play
// mode on, fades the Play button and tells the level controller that play has started. The play-mode sound
// runs from then until the results open or the scene is left.
#pragma once

#include "core/PlayMode.h"
#include "level/GameControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace lumeko {

class StartControl : public Component {
public:
    Ref<GameControl> gameControl;
    Ref<AudioSource> audioSource;  ///< the play-mode sound; may be unset

    static constexpr Vec2 kPlacingGravity{0, 0};
    static constexpr Vec2 kPlayGravity{0, -50};

    /// The program-wide play-mode flag (one truth, shared with the level objects).
    static bool inPlayMode() { return PlayMode::inPlayMode(); }

    void play();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void bindEndGame();
    void GameControl_gameEnded(Object* sender, EventArgs e);
    void PlayingModeAudioPlay();
    void PlayingModeAudioStop();
};

}  // namespace lumeko
