// The placement of a scene object: local position, rotation and scale relative to its parent, and the
// world placement derived from the chain of parents. Every scene object has exactly one, owned by it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/engine/Math.h"

namespace lumeko {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Touch();
    }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) {
        localRotation_ = q;
        Touch();
    }
    /// Degrees.
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Quat::Euler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touch();
    }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vec3 degrees) { SetRotation(Quat::Euler(degrees)); }
    /// The product of the scales up the chain; exact when no parent is rotated against a non-uniform scale.
    Vec3 lossyScale() const;

    /// Local point -> world point, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation().Rotate(local); }
    Vec3 right() const { return TransformDirection({1, 0, 0}); }
    Vec3 up() const { return TransformDirection({0, 1, 0}); }

    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
    /// Adds degrees about the local axes.
    void Rotate(Vec3 degrees) { SetLocalRotation(localRotation_ * Quat::Euler(degrees)); }

    /// Parent's transform, or nullptr for a root.
    Transform* parent() const;
    /// See GameObject::SetParent.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform& GetChild(int index) const;
    /// A descendant by relative path ("Panel/Title"), inactive ones included; nullptr when absent.
    Transform* Find(std::string_view path) const;
    /// Position among its siblings.
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    /// Change stamps: every change of a placement, or of the parent it hangs under, takes the next number of
    /// one counter. A reader that noted `Stamps()` after looking at the world placement knows it is still the
    /// same while `worldStamp()` is not newer: the physics skips the bodies nothing moved without computing
    /// their world placement, which is most of them in most steps.
    static std::uint64_t Stamps() { return stamps_; }
    /// The newest stamp of this placement and of its parents'.
    std::uint64_t worldStamp() const;
    /// Marks the placement changed; the owner calls it when the object moves under another parent.
    void Touch() {
        stamp_ = ++stamps_;
        NoteWatchedChange(WatchedChange::Placement);
    }

    // Watching. A part that places objects from state of its own (the UI's layout) and redoes only what
    // changed marks the objects it placed as watched, and is told through one hook, with the object, when a
    // watched object's placement changes, or its children (added, taken away, destroyed, reordered), its or
    // their activation, or its components (added, removed, enabled, disabled). Moving an object under another
    // parent ends the watch: whoever places it there watches it again.
    enum class WatchedChange {
        Placement,  // its own position, rotation or scale, or its parent
        Contents,   // its children, their order or activation, its activation or its components
    };
    using WatchHook = void (*)(GameObject& changed, WatchedChange what);
    /// Installs the hook (one for the program; nullptr: none).
    static void SetWatchHook(WatchHook hook) { watchHook_ = hook; }
    bool watched() const { return watched_; }
    void SetWatched(bool watched) { watched_ = watched; }
    /// Tells the hook that this object changed, if it is watched.
    void NoteWatchedChange(WatchedChange what = WatchedChange::Contents) {
        if (watched_ && watchHook_) watchHook_(*owner_, what);
    }

private:
    static thread_local std::uint64_t stamps_;
    static WatchHook watchHook_;
    GameObject* owner_;
    std::uint64_t stamp_ = 0;
    bool watched_ = false;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace lumeko
