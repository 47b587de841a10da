#include "objects/Conveyor.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

void Conveyor::Apply() {
    for (Collider2D* collider : gameObject().GetComponents<Collider2D>())
        if (!collider->isTrigger()) collider->SetSurfaceSpeed(speed);
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->flipX = speed < 0;
}

}  // namespace lumeko
