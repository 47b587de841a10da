/*
 * Start looks the particle system up once and the collision handler reuses it, so an object
 * without one takes hits with no effect; an impact of exactly 20 does not play.
 */
#include "objects/ParticleController.h"

#include "objects/ImpactSpeed.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

namespace lumeko {

void ParticleController::Start() {
    _rigidbody = GetComponent<Rigidbody2D>();
    _particleSystem = GetComponent<ParticleSystem>();
}

void ParticleController::OnCollisionEnter2D(const Collision2D& collision) {
    if (ImpactSpeed(collision) > kThreshold && _particleSystem) _particleSystem->Play();
}

}  // namespace lumeko
