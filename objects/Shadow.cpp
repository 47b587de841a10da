#include "objects/Shadow.h"

#include "platform/engine/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace lumeko {

void Shadow::Start() {
    // Made at the world origin and attached keeping its world placement: unit world scale whatever the
    // parent's, and no rotation of its own, so it turns with the sprite.
    GameObject& shadow = GameObject::Create("Shadow");
    shadow.SetParent(&gameObject(), true);
    shadow.transform().SetLocalRotation(Quat::Identity());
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
    const Vec3 main = transform().position();
    shadowObject_->transform().SetPosition({main.x + offset.x, main.y + offset.y, 0});
    if (sprRndMain && sprRndShadow) sprRndShadow->sprite = sprRndMain->sprite;
}

}  // namespace lumeko
