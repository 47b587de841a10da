// CanDestroy: a piece that breaks when an object with one of the `destroyBys` tags touches it, releasing the
// bodies hooked on it (they become dynamic and fall or move). A `breakEffect` (a template, such as the
// glass's shards) is copied where the piece stood, turned as it was, so that the break reads as a hit.
// With a `linkSprite` each hooked body is shown tied to the piece while it holds it: a chain of that picture
// laid from the piece to the body, under the other pictures, gone when the piece breaks.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"

namespace lumeko {

class CanDestroy : public Component {
public:
    std::vector<std::string> destroyBys;
    std::vector<Ref<Rigidbody2D>> hookeds;
    Ref<GameObject> breakEffect;  ///< may be unset
    SpriteRef linkSprite;         ///< one link of the chain to each hooked body; unset: none drawn
    float linkSpacing = 0.42f;    ///< world units from one link to the next

    /// Hooked bodies farther than this from their holder must be shown tied to it.
    static constexpr float kNearHook = 3;

protected:
    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
};

}  // namespace lumeko
