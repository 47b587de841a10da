// StartControl: the Play switch of a level. The scene opens in the placing phase (no gravity, play mode
// off); a press on Play, once every necessary slot holds an item, switches gravity to (0, -50), turns play
// mode on and tells the level controller that play has started. A press before then is refused with the
// alert, and the empty necessary slots glow for a moment, so that the player sees which one it means. The
// play-mode sound runs from then until the results open or the scene is left.
//
// During play the same button is the Stop control (its label says so): a press ends the attempt as Retry
// does and loads the level again with the same placement. Once the level has ended (its results on their
// way) the button fades and a press does nothing.
#pragma once

#include <vector>
#include "core/PlayMode.h"

#include "level/ButtonAddController.h"
#include "level/GameControl.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"

namespace lumeko {

class StartControl : public Component {
public:
    Ref<GameControl> gameControl;
    Ref<AudioSource> audioSource;  ///< the play-mode sound; may be unset
    Ref<Text> label;               ///< the button's caption: "Play", then "Stop"; may be unset
    SpriteRef stopSprite;          ///< the button's picture while it stops; unset: the picture stays

    static constexpr const char* kStopLabel = "Stop";

    static constexpr float kPointOutSeconds = 2.4f;  ///< how long a refused Play makes the empty slots glow

    static constexpr Vec2 kPlacingGravity{0, 0};
    static constexpr Vec2 kPlayGravity{0, -50};

    /// The program-wide play-mode flag (one truth, shared with the level objects).
    static bool inPlayMode() { return PlayMode::inPlayMode(); }

    void play();

protected:
    void Start() override;
    void Update() override;
    /// At rest but in the frame that fades it after the attempt ended.
    bool Resting() const override;
    void OnDestroy() override;

private:
    void bindEndGame();
    void GameControl_gameEnded(Object* sender, EventArgs e);
    void PlayingModeAudioPlay();
    void PlayingModeAudioStop();
    void PointOut(float glow);

    std::vector<Ref<ButtonAddController>> pointedOut_;  // the empty necessary slots of a refused Play
    float pointOutLeft_ = 0;

    bool playing_ = false;  // this scene's Play has succeeded: the button stops
    bool faded_ = false;
};

}  // namespace lumeko
