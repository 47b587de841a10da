/*
 * Draws chains from a piece to its hooked bodies at the start, and on a matching contact breaks
 * the piece and lets those bodies go. Both steps walk the same hookeds list and skip entries whose
 * body is gone. The links are children of the piece, so breaking needs no separate clean-up of
 * them.
 */
#include "objects/CanDestroy.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

void CanDestroy::Start() {
    if (!linkSprite || linkSpacing <= 0) return;
    const Vec3 from = transform().position();
    for (const Ref<Rigidbody2D>& hooked : hookeds) {
        if (!hooked) continue;
        const Vec3 to = hooked->transform().position();
        const Vec2 d{to.x - from.x, to.y - from.y};
        const float length = d.Magnitude();
        // Rounds down, so links sit at least linkSpacing apart: length 2 at 0.42 gives 4, and the
        // loop places three at 0.25, 0.5 and 0.75 of the way. Neither end gets a link, and a body
        // nearer than two spacings gets none.
        const int links = static_cast<int>(length / linkSpacing);
        const Quat along = Quat::AngleZ(std::atan2(d.y, d.x) * Mathf::Rad2Deg);
        for (int i = 1; i < links; ++i) {
            // Children of the piece: they go when it breaks.
            GameObject& link = GameObject::Create("Link", &gameObject());
            const float t = static_cast<float>(i) / static_cast<float>(links);
            link.transform().SetPosition({from.x + d.x * t, from.y + d.y * t, 0});
            link.transform().SetRotation(along);
            auto& picture = link.AddComponent<SpriteRenderer>();
            picture.sprite = linkSprite;
            picture.sortingOrder = -40;
        }
    }
}

void CanDestroy::OnCollisionEnter2D(const Collision2D& collision) {
    const std::string& tag = collision.gameObject->tag();
    if (std::find(destroyBys.begin(), destroyBys.end(), tag) == destroyBys.end()) return;
    // The code below still reads this piece's transform and hookeds, so it relies on the
    // destruction not taking effect within this call.
    GameObject::Destroy(gameObject());
    if (breakEffect) {
        GameObject& effect = GameObject::Instantiate(*breakEffect);
        effect.transform().SetPosition(transform().position());
        effect.transform().SetRotation(transform().rotation());
    }
    for (const Ref<Rigidbody2D>& hooked : hookeds)
        if (hooked) hooked->SetBodyType(BodyType2D::Dynamic);  // one destroyed before us has nothing to release
}

}  // namespace lumeko
