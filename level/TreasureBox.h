// TreasureBox: a required goal holding a captive Lumeko. The first movable body to enter it frees the
// Lumeko: the closed box vanishes, its trigger switches off (so it reports once), the freeing animation and
// sound start, the controller is told, and the freed box glides to the world's origin. A box no controller
// has claimed ignores contacts.
#pragma once

#include "level/Objective.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace lumeko {

class TreasureBox : public Component, public Objective {
public:
    Ref<Animator> spriteAnimator;  ///< has the bool "IsFree"
    Ref<AudioSource> audioSource;  ///< the sound of freeing

    bool isCompleted() const override { return isCompleted_; }
    void SetIsCompleted(bool value) override { isCompleted_ = value; }
    /// Boxes are always required.
    bool isRequierd() const override { return isRequierd_; }
    void SetIsRequierd(bool) override {}
    GameControl* gameControl() const override { return gameControl_.Get(); }
    void SetGameControl(GameControl* control) override { gameControl_.Reset(control); }
    bool freed() const { return freeUpAnimat; }

    /// The delay of the freeing sound, in samples at 44,100 Hz: it lands just after the box opens.
    static constexpr int kSoundDelaySamples = 500;

protected:
    void Update() override;
    /// At rest until freed, and once back at the centre to within a hair nobody can see.
    bool Resting() const override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    bool isCompleted_ = false;
    bool isRequierd_ = true;
    bool freeUpAnimat = false;
    Ref<GameControl> gameControl_;
};

}  // namespace lumeko
