// Cannon, its trigger and its ball.
//
// The ball waits in the cannon as a non-dynamic body. A "movable" body touching the trigger fires the
// cannon: the ball becomes dynamic, with gravity (it drops) or, with hasGunBehaviour, without (something
// else, such as a CannonLauncher, sets it in motion). The ball vanishes 0.1 s after touching a "movable"
// or "destroyable" object and 5 s after touching anything else but an object tagged "cannon".
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Rigidbody2D.h"

namespace lumeko {

class CannonTrigger;

class Cannon : public Component {
public:
    /// The ball's body.
    Ref<Rigidbody2D> cannonBall;
    /// The trigger that fires this cannon; told of its cannon on the cannon's first frame.
    Ref<CannonTrigger> cannonTrigger;
    /// The fired ball ignores gravity.
    bool hasGunBehaviour = false;

    /// Releases the ball (called by the trigger). Firing again re-applies the same settings; a ball that
    /// is gone is skipped.
    void fire();

protected:
    void Start() override;
};

class CannonTrigger : public Component {
public:
    Ref<Cannon> _cannon;

protected:
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

class CannonBall : public Component {
protected:
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

/// Sets a fired ball in motion: the first fixed step in which the ball is dynamic, its velocity becomes the
/// cannon's right direction x `speed` (units/s), and the shot sounds. What a gravity-free ball needs to
/// leave the barrel.
class CannonLauncher : public Component {
public:
    float speed = 30;
    /// The shot; may be empty.
    Ref<AudioSource> audioSource;

protected:
    void FixedUpdate() override;
    bool Resting() const override { return true; }  // waits for play to make its ball dynamic

private:
    bool launched_ = false;
};

}  // namespace lumeko
