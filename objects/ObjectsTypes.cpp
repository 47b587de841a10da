/*
 * Binds the level objects' component types, and those of their members that data may reach, to
 * string names in the global TypeRegistry. The strings are the names content uses, and some differ
 * from the C++ ones, so renaming a class or member leaves its string as it is. Members not listed,
 * such as a portal's arrivals_, are not reachable through these entries.
 */
#include "objects/ObjectsTypes.h"

#include "objects/Accelerator.h"
#include "objects/BlastEffect.h"
#include "objects/Bomb.h"
#include "objects/Border.h"
#include "objects/BorderEffect.h"
#include "objects/CanDestroy.h"
#include "objects/Cannon.h"
#include "objects/CollideEffect.h"
#include "objects/Conveyor.h"
#include "objects/KeyScaleControl.h"
#include "objects/MeshCreator.h"
#include "objects/ParticleController.h"
#include "objects/Portal.h"
#include "objects/Shadow.h"
#include "objects/Spring.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

void RegisterObjectsTypes() {
    auto& r = TypeRegistry::Global();
    // SetJumpActive is overloaded, so each cast picks one: the property writes through the bool
    // version, while the method binds the version without arguments, which only arms the spring.
    r.Add<Spring>("Spring")
        .Field("playerTag", &Spring::playerTag)
        .Field("springForce", &Spring::springForce)
        .Field("drag", &Spring::drag)
        .Field("audioSource", &Spring::audioSource)
        .Property("JumpActive", &Spring::JumpActive, static_cast<void (Spring::*)(bool)>(&Spring::SetJumpActive))
        .Method("SetJumpActive", static_cast<void (Spring::*)()>(&Spring::SetJumpActive));
    r.Add<Accelerator>("Accelerator")
        .Field("force", &Accelerator::force)
        .Field("audioSource", &Accelerator::audioSource);
    r.Add<Bomb>("Bomb").Method("Explode", &Bomb::Explode);
    r.Add<BlastEffect>("BlastEffect").Field("effect", &BlastEffect::effect).Field("seconds", &BlastEffect::seconds);
    r.Add<Cannon>("Cannon")
        .Field("cannonBall", &Cannon::cannonBall)
        .Field("cannonTriger", &Cannon::cannonTrigger)
        .Field("hasGunBehaviour", &Cannon::hasGunBehaviour);
    // The registered name has one g fewer than the class; content must spell it this way, as it
    // must "cannonTriger" above.
    r.Add<CannonTrigger>("CannonTriger").Field("_cannon", &CannonTrigger::_cannon);
    r.Add<CannonBall>("CannonBall");
    r.Add<CannonLauncher>("CannonLauncher")
        .Field("speed", &CannonLauncher::speed)
        .Field("audioSource", &CannonLauncher::audioSource);
    r.Add<CanDestroy>("CanDestroy")
        .Field("destroyBys", &CanDestroy::destroyBys)
        .Field("hookeds", &CanDestroy::hookeds)
        .Field("breakEffect", &CanDestroy::breakEffect)
        .Field("linkSprite", &CanDestroy::linkSprite)
        .Field("linkSpacing", &CanDestroy::linkSpacing);
    r.Add<BorderEffect>("BorderEffect");
    // grip is not registered, so a belt made from data keeps the default 60 unless code sets it. A
    // speed changed after enabling reaches the colliders and the picture only through Apply.
    r.Add<Conveyor>("Conveyor").Field("speed", &Conveyor::speed);
    r.Add<Portal>("Portal").Field("exit", &Portal::exit).Field("audioSource", &Portal::audioSource);
    // Registered without the e of the class name; content must match the string.
    r.Add<CollideEffect>("CollidEffect").Field("light", &CollideEffect::light);
    r.Add<CollisionLight>("CollisionLight").Field("audioSource", &CollisionLight::audioSource);
    // No fields: the threshold is a compile-time constant and the references are private.
    r.Add<ParticleController>("ParticleController");
    // The material and colour are copied to the shadow's renderer once, in Start, so later changes
    // to them do not show; offset is compared in each LateUpdate and takes effect at once.
    r.Add<Shadow>("Shadow")
        .Field("offset", &Shadow::offset)
        .Field("shadowMaterial", &Shadow::shadowMaterial)
        .Field("shadowColor", &Shadow::shadowColor);
    r.Add<Border>("Border");
    r.Add<KeyScaleControl>("KeyScaleControl");
    // meshType relies on the LUMEKO_ENUM_FIELD names in MeshCreator.h, listed there in the order
    // of the enum's values.
    r.Add<MeshCreator>("MeshCreator")
        .Field("meshType", &MeshCreator::meshType)
        .Field("x", &MeshCreator::x)
        .Field("y", &MeshCreator::y)
        .Field("border", &MeshCreator::border)
        .Field("multipleX", &MeshCreator::multipleX)
        .Field("multipleY", &MeshCreator::multipleY)
        .Method("CreetaeCyrcle", &MeshCreator::CreetaeCyrcle);
}

}  // namespace lumeko
