#include "objects/Portal.h"

#include <algorithm>

#include "core/PlayerStatus.h"
#include "objects/ObjectTags.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace lumeko {

namespace {
// The arrival's entry is reported after the step that follows the move; two steps leave room for a
// contact that the world reports one step late.
constexpr std::int64_t kArrivalSteps = 3;

}  // namespace

void Portal::OnTriggerEnter2D(Collider2D& other) {
    if (!other.gameObject().CompareTag(tags::kMovable) || !exit) return;
    Rigidbody2D* body = other.attachedRigidbody();
    if (!body || body->bodyType() != BodyType2D::Dynamic) return;
    const std::int64_t step = Physics2D::Current().stepCount();
    arrivals_.erase(std::remove_if(arrivals_.begin(), arrivals_.end(),
                                   [step](const Arrival& a) { return !a.body || a.untilStep < step; }),
                    arrivals_.end());
    for (const Arrival& a : arrivals_)
        if (a.body.Get() == body) return;  // it has just come out of this mouth
    exit->Receive(*body, *this);
    if (audioSource && PlayerStatus::Instance().sfx()) audioSource->Play();
}

void Portal::Receive(Rigidbody2D& body, const Portal& from) {
    // The body keeps where it stands and how it moves relative to the mouths, each in its own frame (the
    // part into the mouth, along -up, comes out along the exit's up): two floor mouths keep a sideways
    // drift, and a body comes out as far from the exit as it went into the other, so nothing is lost.
    const Vec2 inUp = from.transform().up().xy(), inRight = from.transform().right().xy();
    const Vec2 outUp = transform().up().xy(), outRight = transform().right().xy();
    Transform& t = body.transform();
    const Vec2 offset = t.position().xy() - from.transform().position().xy();
    const Vec2 at =
        transform().position().xy() + outUp * Vec2::Dot(offset, inUp) + outRight * Vec2::Dot(offset, inRight);
    const Vec2 v = body.velocity();
    t.SetPosition({at.x, at.y, t.position().z});
    body.SetVelocity(outUp * -Vec2::Dot(v, inUp) + outRight * Vec2::Dot(v, inRight));
    arrivals_.push_back({&body, Physics2D::Current().stepCount() + kArrivalSteps});
}

}  // namespace lumeko
