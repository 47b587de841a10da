// Contact flashes: CollideEffect spawns a short flash where its body hits something hard enough, and
// CollisionLight, on the flash, silences it when sound effects are off.
//
// "Hard enough": an impact speed (see ImpactSpeed) strictly above 10 units/s against another body, strictly
// above 20 against fixed scenery. The flash is a copy of `light` at the first contact point, turned so that
// its up axis follows the contact normal, and it lives 0.1 s.
#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Rigidbody2D.h"

namespace lumeko {

class CollideEffect : public Component {
public:
    /// The flash to spawn (it carries a CollisionLight).
    Ref<GameObject> light;

    void ShowCollisionLight(const Collision2D& collision);

    /// The impact speed above which a contact flashes: 10 against a body, 20 against scenery.
    static float Threshold(bool otherHasBody) { return otherHasBody ? 10.f : 20.f; }

protected:
    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    Ref<Rigidbody2D> _rigidbody;
};

class CollisionLight : public Component {
public:
    /// The flash's sound; it starts by itself when the flash is made.
    Ref<AudioSource> audioSource;

protected:
    void Start() override;
};

}  // namespace lumeko
