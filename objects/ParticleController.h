// ParticleController: plays its object's particle effect when its body hits something at an impact speed
// strictly above 20 units/s (against a body or scenery alike).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

namespace lumeko {

class ParticleController : public Component {
public:
    static constexpr float kThreshold = 20;

protected:
    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    Ref<Rigidbody2D> _rigidbody;
    Ref<ParticleSystem> _particleSystem;
};

}  // namespace lumeko
