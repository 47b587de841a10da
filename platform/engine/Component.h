// Component: a piece of behaviour or data owned by one scene object.
//
// The engine calls the hooks below, and only while the object is active in the hierarchy and the component
// is enabled (Awake and OnDestroy only need the object to have been active once). The order within a frame:
//   Awake      when the component comes into the world on an active object, or when its object is first
//              activated; runs once.
//   OnEnable   right after Awake, and at every later change to active-and-enabled.
//   Start      once, at the start of the first frame in which the component is active and enabled, before
//              its first FixedUpdate or Update.
//   FixedUpdate, (physics step), OnCollisionEnter2D, OnTriggerEnter2D, Update, (delayed calls),
//   (animation), LateUpdate, (render), OnBecameVisible, then at the end of the frame OnDisable and
//   OnDestroy for what was destroyed.
//   OnDisable  at every change from active-and-enabled to not, and before OnDestroy.
// No hook needs to call its base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace lumeko {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
struct TypeInfo;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    /// The object's name.
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    /// Runs OnEnable or OnDisable at once when that changes active-and-enabled.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    /// The registered type of this component (its name, fields and bindable methods).
    const TypeInfo& type() const { return *type_; }
    /// Its type's index in the registry (TypeInfo::index): the key of per-type tables.
    std::uint32_t typeIndex() const { return typeIndex_; }

    template <class T>
    T* GetComponent() const;

    /// Calls `method` on this component after `seconds` of game time, on the main thread, in the frame's
    /// delayed-call step. Pending calls die with the component; several may be pending at once.
    template <class C>
    void Invoke(void (C::*method)(), float seconds) {
        C* self = static_cast<C*>(this);
        ScheduleCall(
            {}, [self, method] { (self->*method)(); }, seconds);
    }
    /// The same by the name of a registered method without argument. Returns false (and logs) when this
    /// component's type has no such method.
    bool Invoke(std::string_view methodName, float seconds);
    /// Cancels every pending call of this component, or those made by the given method name.
    void CancelInvoke();
    void CancelInvoke(std::string_view methodName);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view methodName) const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A per-frame hook that a component does not override notes so on its first call, and the engine stops
    // calling it: most components have none of the three, and a scene has hundreds of components.
    virtual void FixedUpdate() { NoteEmptyHook(kNoFixedUpdate); }
    virtual void Update() { NoteEmptyHook(kNoUpdate); }
    virtual void LateUpdate() { NoteEmptyHook(kNoLateUpdate); }
    /// Whether frames without input, while everything else rests too, would make this component's
    /// per-frame hooks change nothing: what lets an idle game skip frames (Engine::IdleSeconds). A hook
    /// that reacts only to input, or follows what others move, rests; one that counts time does not while
    /// it counts. Asked only of components that override a per-frame hook.
    virtual bool Resting() const { return false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnBecameVisible() {}

private:
    friend class GameObject;
    friend class Engine;
    friend struct ComponentHooks;
    friend class SceneBuilder;
    friend class SceneBuilderImpl;

    void ScheduleCall(std::string name, std::function<void()> call, float seconds);
    void NoteEmptyHook(std::uint8_t hook);

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    std::uint32_t typeIndex_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableSent_ = false;  // OnEnable ran and no OnDisable since
    bool started_ = false;
    bool destroying_ = false;
    enum : std::uint8_t { kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4 };
    std::uint8_t emptyHooks_ = 0;                  // the per-frame hooks found not overridden
    size_t updateSlot_ = static_cast<size_t>(-1);  // index in the engine's update list, or none
};

/// `c` as a T, or nullptr, as dynamic_cast would answer. The answer depends only on the type the registry
/// made the component as, so the cast runs once per component type and later calls read the result from a
/// table by the type's index: the searches that run every frame (GetComponent, layout, drawing) then cost a
/// load and a compare. Main thread only.
template <class T>
T* ComponentCast(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        constexpr std::ptrdiff_t kUnknown = PTRDIFF_MIN, kNone = PTRDIFF_MAX;
        // The offset from the Component to its T part (not always 0: an interface beside Component).
        static std::vector<std::ptrdiff_t> offsets;
        const size_t i = c->typeIndex();
        if (i >= offsets.size()) offsets.resize(i + 1, kUnknown);
        std::ptrdiff_t& offset = offsets[i];
        if (offset == kUnknown) {
            T* t = dynamic_cast<T*>(c);
            offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNone;
        }
        return offset == kNone ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
    }
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

/// How the engine's own subsystems (physics, rendering) call the hooks they are responsible for. Each call
/// checks active-and-enabled first.
struct ComponentHooks {
    static void CollisionEnter2D(Component& c, const Collision2D& collision);
    static void TriggerEnter2D(Component& c, Collider2D& other);
    static void BecameVisible(Component& c);
};

}  // namespace lumeko
