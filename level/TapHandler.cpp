#include "level/TapHandler.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace lumeko {

namespace {

// Level cameras are orthographic, so the depth only gives the world point back its z.
constexpr float kTapDepth = 20;
constexpr float kTapRayLength = 150;

bool Tracked(int fingerId) { return fingerId >= 0 && fingerId < TapHandler::kTrackedFingers; }

bool ScreenToWorld(Vec2 screen, Vec2& world) {
    Camera* camera = Camera::main();
    if (!camera) return false;
    Vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, kTapDepth});
    world = {w.x, w.y};
    return true;
}

}  // namespace

void TapHandler::Start() { ClearTouches(); }

void TapHandler::ClearTouches() {
    timeTouchBegan.fill(0);
    touchDidMove.fill(false);
}

void TapHandler::Update() {
    const float now = Time::time();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        // Ids beyond the tracked range have no slot to time them: such a touch can never be judged a tap.
        if (!Tracked(touch.fingerId)) continue;
        const auto id = static_cast<size_t>(touch.fingerId);
        switch (touch.phase) {
            case TouchPhase::Began:
                timeTouchBegan[id] = now;
                touchDidMove[id] = false;
                break;
            case TouchPhase::Moved:
                touchDidMove[id] = true;
                break;
            case TouchPhase::Ended:
                if (now - timeTouchBegan[id] <= tapTimeThreshold && !touchDidMove[id]) {
                    Vec2 world;
                    if (ScreenToWorld(touch.position, world)) TapHappen(world);
                }
                break;
            case TouchPhase::Stationary:
            case TouchPhase::Canceled:
                break;
        }
    }
    if (Input::GetMouseButtonDown(0)) {
        const Vec3 pointer = Input::mousePosition();
        Vec2 world;
        if (ScreenToWorld({pointer.x, pointer.y}, world)) TapHappen(world);
    }
}

void TapHandler::TapHappen(Vec2 point) {
    if (GameObject* selected = EventSystem::currentSelectedGameObject()) {
        Log::Info("tap dropped, the interface has a selected element: " + selected->name());
        return;
    }
    // Where colliders overlap, the smallest one under the finger is what the player means: a slot or an
    // item, not the invisible area around another piece (a bomb's blast field) that happens to reach over
    // it. Equal sizes keep the physics' order.
    Collider2D* hit = nullptr;
    float smallest = 0;
    for (const RaycastHit2D& h : Physics2D::RaycastAll(point, {0, 0}, kTapRayLength)) {
        const float area = h.collider->area();
        if (!hit || area < smallest) {
            hit = h.collider;
            smallest = area;
        }
    }
    if (!hit) return;
    GameObject& tapped = hit->gameObject();
    Log::Info(tapped.name() + " " + tapped.tag());
    if (tapBlocked) return;
    Log::Info("TapHappens");
    TapHappens.Raise(this, &tapped);
}

void TapHandler::ResetTapHandler() {
    Log::Info("ResetTapHandler");
    Log::Info(std::string("tapBlocked: ") + (tapBlocked ? "True" : "False"));
    tapBlocked = false;
    ClearTouches();
    Log::Info("TapHappens: " + std::to_string(TapHappens.Count()) + " handlers");
    TapHappens = Event<GameObject*>();
}

}  // namespace lumeko
