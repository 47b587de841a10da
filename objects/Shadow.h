// Shadow: a drop shadow that follows its sprite. On the first frame a child "Shadow" with its own sprite
// renderer is made, drawn just behind the sprite (same sorting layer, order - 1) with `shadowMaterial` and
// `shadowColor`; after every frame's updates it sits at the sprite's world position + `offset` (depth 0)
// and shows the sprite's current picture, mirrored as the sprite is, so animated sprites keep their shadow
// in step. The shadow has the sprite's world scale and rotation, so it is always the sprite's size.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

class Shadow : public Component {
public:
    /// World-space displacement of the shadow from the sprite.
    Vec2 offset{-3, -3};
    Material shadowMaterial;
    Color shadowColor = Color::Black();

protected:
    void Start() override;
    void LateUpdate() override;
    bool Resting() const override { return true; }  // follows its object: moves only when that moves

private:
    Ref<SpriteRenderer> sprRndMain;
    Ref<SpriteRenderer> sprRndShadow;
    Ref<GameObject> shadowObject_;
    // The change stamp (Transform::Stamps) and the offset of the last placement: a shadow whose sprite
    // and itself have not moved since is where it should be.
    std::uint64_t placedStamp_ = 0;
    Vec2 placedOffset_;
};

}  // namespace lumeko
