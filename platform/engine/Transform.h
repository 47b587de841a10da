// The placement of a scene object: local position, rotation and scale relative to its parent, and the
// world placement derived from the chain of parents. Every scene object has exactly one, owned by it.
#pragma once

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
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat q) { localRotation_ = q; }
    /// Degrees.
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::Euler(degrees); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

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
    void Rotate(Vec3 degrees) { localRotation_ = localRotation_ * Quat::Euler(degrees); }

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

private:
    GameObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace lumeko
