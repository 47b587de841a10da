/*
 * Any contact opens the panel, if one is set, while only a body tagged "movable" also plays the
 * animation that the first frame looked up on this same object.
 */
#include "level/Target.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/physics/Collision2D.h"

namespace lumeko {

void target::Start() { _animation.Reset(GetComponent<Animation>()); }

void target::OnCollisionEnter2D(const Collision2D& collision) {
    Log::Info("collide");
    if (gameOverPanel) gameOverPanel->SetActive(true);
    if (collision.gameObject && collision.gameObject->CompareTag("movable")) {
        Log::Info("movable");
        if (_animation) _animation->Play();
    }
}

void target::end() {
    Log::Info("Destroy");
    GameObject::Destroy(&gameObject());
}

}  // namespace lumeko
