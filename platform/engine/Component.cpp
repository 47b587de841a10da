/*
 * Passes object queries on to the owning GameObject and delayed calls to the current Engine, and
 * keeps OnEnable and OnDisable paired. SetEnabled shares enableSent_ with the engine's Activate,
 * Deactivate and RetireComponent, so whichever acts first sends the hook and the others skip it.
 * Physics and rendering hooks come in through ComponentHooks.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace lumeko {

Component::~Component() {
    // A component freed with its object, without passing through the engine's destroy path (an object
    // added under a dying parent), must not leave its slot behind.
    if (updateSlot_ != static_cast<size_t>(-1)) {
        if (Engine* e = Engine::TryCurrent()) e->ForgetComponent(*this);
    }
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::CompareTag(std::string_view tag) const { return owner_->CompareTag(tag); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy() && !destroying_; }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->transform().NoteWatchedChange();
    // Outside the world only the flag changes, and Activate reads it later; a component being
    // destroyed gets any OnDisable it is owed from RetireComponent.
    if (!owner_->inWorld() || destroying_) return;
    if (enabled) {
        // Before Awake nothing is sent here: Activate runs Awake first, then OnEnable.
        if (owner_->activeInHierarchy() && awoken_ && !enableSent_) {
            // Set before the hook runs, so an OnEnable that calls SetEnabled(false) still gets its
            // OnDisable.
            enableSent_ = true;
            Engine::Current().NoteEnabled();
            OnEnable();
        }
    } else if (enableSent_) {
        enableSent_ = false;
        OnDisable();
    }
}

// Each bit makes ForEachLive skip one hook, so an override that calls its base is not called
// again.
void Component::NoteEmptyHook(std::uint8_t hook) {
    emptyHooks_ |= hook;
    if (Engine* engine = Engine::TryCurrent()) engine->NoteEmptyHook();
}

void Component::ScheduleCall(std::string name, std::function<void()> call, float seconds) {
    Engine::Current().ScheduleCall(*this, std::move(name), std::move(call), seconds);
}

bool Component::Invoke(std::string_view methodName, float seconds) {
    const MethodInfo* m = type_->FindMethod(methodName);
    if (!m || m->arg != ArgKind::None) {
        Log::Error(type_->name + " has no method " + std::string(methodName) + " to call later");
        return false;
    }
    auto call = m->call;
    // Capturing `this` relies on RunDueCalls, which checks the owner's life token before it runs
    // the call.
    ScheduleCall(
        std::string(methodName), [this, call] { call(*this, MethodArg{}); }, seconds);
    return true;
}

void Component::CancelInvoke() { Engine::Current().CancelCalls(*this, {}, true); }
// A non-empty name finds only calls made by name: the member-pointer Invoke stores an empty one.
void Component::CancelInvoke(std::string_view methodName) { Engine::Current().CancelCalls(*this, methodName, false); }
bool Component::IsInvoking() const { return Engine::Current().HasCalls(*this, {}, true); }
bool Component::IsInvoking(std::string_view methodName) const {
    return Engine::Current().HasCalls(*this, methodName, false);
}

namespace {
bool Live(const Component& c) { return c.isActiveAndEnabled(); }
}  // namespace

void ComponentHooks::CollisionEnter2D(Component& c, const Collision2D& collision) {
    if (Live(c)) c.OnCollisionEnter2D(collision);
}
void ComponentHooks::TriggerEnter2D(Component& c, Collider2D& other) {
    if (Live(c)) c.OnTriggerEnter2D(other);
}
void ComponentHooks::BecameVisible(Component& c) {
    if (Live(c)) c.OnBecameVisible();
}

}  // namespace lumeko
