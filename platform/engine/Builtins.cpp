/*
 * Turns by rate times frame time (90 over 0.02 s gives 1.8) and hands the delayed destruction over
 * at Start.
 */
#include "platform/engine/Builtins.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

void Rotator::Update() { transform().Rotate({0, 0, degreesPerSecond * Time::deltaTime()}); }

void TimedDestroy::Start() { GameObject::Destroy(gameObject(), seconds); }

}  // namespace lumeko
