#include "objects/Shadow.h"

#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

void Shadow::Start() {
    // Made at the world origin and attached keeping its world placement, then given no rotation and no
    // scale of its own: it turns with the sprite and is as big as the sprite, also when the sprite is
    // scaled in the level's data or by an animation (a unit-scale shadow of a scaled crate would be
    // drawn at the crate's unscaled size).
    GameObject& shadow = GameObject::Create("Shadow");
    shadow.SetParent(&gameObject(), true);
    shadow.transform().SetLocalRotation(Quat::Identity());
    shadow.transform().SetLocalScale({1, 1, 1});
    shadowObject_ = &shadow;
    sprRndMain = GetComponent<SpriteRenderer>();
    auto& renderer = shadow.AddComponent<SpriteRenderer>();
    sprRndShadow = &renderer;
    renderer.material = shadowMaterial;
    renderer.SetColor(shadowColor);
    if (sprRndMain) {
        renderer.sortingLayerName = sprRndMain->sortingLayerName;
        renderer.sortingOrder = sprRndMain->sortingOrder - 1;
    }
}

void Shadow::LateUpdate() {
    if (!shadowObject_) return;
    Transform& shadow = shadowObject_->transform();
    // The sprite is the shadow's parent: its stamp covers a move of either.
    if (placedStamp_ == 0 || shadow.worldStamp() > placedStamp_ || !(offset == placedOffset_)) {
        const Vec3 main = transform().position();
        shadow.SetPosition({main.x + offset.x, main.y + offset.y, 0});
        placedStamp_ = Transform::Stamps();
        placedOffset_ = offset;
    }
    if (sprRndMain && sprRndShadow) {
        if (!(sprRndShadow->sprite == sprRndMain->sprite)) sprRndShadow->sprite = sprRndMain->sprite;
        // A mirrored sprite casts a mirrored shadow.
        sprRndShadow->flipX = sprRndMain->flipX;
        sprRndShadow->flipY = sprRndMain->flipY;
    }
}

}  // namespace lumeko
