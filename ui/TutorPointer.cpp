/*
 * Places a pointing hand over a named target. Each LateUpdate advances the clock, looks the target
 * up again, converts its bounds to screen pixels, and then turns the fingertip position into the
 * parent's canvas units.
 */
#include "ui/TutorPointer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace lumeko {

bool TutorPointer::TargetOnScreen(Bounds& out) const {
    Engine* engine = Engine::TryCurrent();
    GameObject* object = engine && !target.empty() ? engine->FindPath(target) : nullptr;
    if (!object || !object->activeInHierarchy()) return false;
    if (auto* rect = object->GetComponent<RectTransform>()) {
        out = rect->ScreenBounds();
        return true;
    }
    const Renderer* renderer = object->GetComponent<Renderer>();
    const Camera* camera = Camera::main();
    if (!renderer || !camera) return false;
    const Bounds world = renderer->bounds();
    const Vec3 a = camera->WorldToScreenPoint({world.min.x, world.min.y, 0});
    const Vec3 b = camera->WorldToScreenPoint({world.max.x, world.max.y, 0});
    out = Bounds::Around({a.x, a.y});
    out.Encapsulate({b.x, b.y});
    return true;
}

void TutorPointer::LateUpdate() {
    clock_ += Time::unscaledDeltaTime();
    Place();
}

void TutorPointer::Place() {
    auto* rect = GetComponent<RectTransform>();
    GameObject* parent = gameObject().parent();
    auto* parentRect = parent ? parent->GetComponent<RectTransform>() : nullptr;
    Bounds box;
    const bool seen = TargetOnScreen(box);
    // Only the picture is disabled, not the object, so the component stays active and can show the
    // hand again.
    if (auto* picture = GetComponent<Graphic>()) picture->SetEnabled(seen);
    if (!seen || !rect || !parentRect) return;
    const Bounds area = parentRect->ScreenBounds();
    const float units = parentRect->rect().width;
    if (units <= 0 || area.size().x <= 0) return;
    const float scale = area.size().x / units;  // screen pixels a canvas unit

    // Low targets are pointed at from above, the hand turned over; the others from below.
    const float screenMid = area.min.y + area.size().y * 0.4f;
    const bool fromAbove = box.center().y < screenMid;
    // The tip goes a quarter of the way into the target, at most 24 canvas units: at scale 2, a
    // 40-pixel box gives 10 pixels and a 400-pixel box gives 48.
    const float inset = std::min(box.size().y * 0.25f, 24 * scale);
    tip_ = {box.center().x, fromAbove ? box.max.y - inset : box.min.y + inset};
    const float t = std::min(clock_, bobSeconds * static_cast<float>(bobs));
    // Runs from 0 to 1 and back once per bob. With 0.8 seconds and 3 bobs, it peaks at 0.4; the
    // clock is capped at 2.4, where the wave is 0 and the hand rests on tip_.
    const float wave = 0.5f - 0.5f * std::cos(t * 2 * 3.14159265f / bobSeconds);
    const float away = bob * wave * scale * (fromAbove ? 1.f : -1.f);

    // Anchored to the parent's bottom-left corner, matching the subtraction of area.min below.
    rect->SetAnchors({0, 0});
    rect->SetAnchoredPosition({(tip_.x - area.min.x) / scale, (tip_.y + away - area.min.y) / scale});
    transform().SetLocalEulerAngles({0, 0, fromAbove ? 180.f : 0.f});
}

}  // namespace lumeko
