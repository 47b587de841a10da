// Key: an optional goal, shown as a star. The first movable body to enter its trigger area gets it: the
// controller is told (which may end the level) and the next heads-up star fills; a key touched again only
// repeats the controller's end check. A key no controller has claimed ignores contacts.
#pragma once

#include "level/Objective.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"

namespace lumeko {

class Key : public Component, public Objective {
public:
    Ref<AudioSource> audioSource;  ///< the sound of getting the key

    bool isCompleted() const override { return isCompleted_; }
    void SetIsCompleted(bool value) override { isCompleted_ = value; }
    /// Keys are never required.
    bool isRequierd() const override { return false; }
    void SetIsRequierd(bool) override {}
    GameControl* gameControl() const override { return gameControl_.Get(); }
    void SetGameControl(GameControl* control) override { gameControl_.Reset(control); }

protected:
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    bool isCompleted_ = false;
    Ref<GameControl> gameControl_;
};

}  // namespace lumeko
