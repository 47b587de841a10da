/*
 * Matches the other object's tag against a list; an empty list means nothing breaks the piece.
 */
#include "objects/CanDestroy.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace lumeko {

void CanDestroy::OnCollisionEnter2D(const Collision2D& collision) {
    const std::string& tag = collision.gameObject->tag();
    if (std::find(destroyBys.begin(), destroyBys.end(), tag) == destroyBys.end()) return;
    // The loop below still reads hookeds, so this relies on destruction being deferred.
    GameObject::Destroy(gameObject());
    for (const Ref<Rigidbody2D>& hooked : hookeds)
        if (hooked) hooked->SetBodyType(BodyType2D::Dynamic);  // one destroyed before us has nothing to release
}

}  // namespace lumeko
