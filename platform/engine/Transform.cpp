/*
 * Derives world placement by walking up the parent chain at each call; only local values are
 * stored. World setters convert through the parent, store the local result and then call Touch,
 * which advances the stamp that worldStamp compares. The tree itself belongs to GameObject, so
 * parent, child and sibling queries go through the owner.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cassert>

#include "platform/engine/GameObject.h"

namespace lumeko {

// Per thread, so stamps taken on different threads cannot be compared. The first Touch yields 1,
// leaving 0 for a placement never touched.
thread_local std::uint64_t Transform::stamps_ = 0;
Transform::WatchHook Transform::watchHook_ = nullptr;

std::uint64_t Transform::worldStamp() const {
    // An ancestor's change moves this object without touching its stamp, hence the maximum over
    // the chain: own 5 and parent 9 give 9.
    std::uint64_t newest = stamp_;
    for (const GameObject* g = owner_->parent(); g; g = g->parent()) newest = std::max(newest, g->transform().stamp_);
    return newest;
}

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    Touch();
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat world) {
    const Transform* p = parent();
    // Cancels the parent's rotation on the left, so that rotation() multiplies back to `world`.
    localRotation_ = p ? p->rotation().Inverse() * world : world;
    Touch();
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vec3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, rotate, then translate: with scale 2, no rotation and position (1,0,0), the point
    // (1,0,0) becomes (3,0,0).
    Vec3 v = localRotation_.Rotate(Vec3::Scale(local, localScale_)) + localPosition_;
    const Transform* p = parent();
    return p ? p->TransformPoint(v) : v;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    // Undoes the outermost ancestor first, the reverse of TransformPoint.
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 v = localRotation_.Inverse().Rotate(inParent - localPosition_);
    // An axis scaled to 0 cannot be inverted; it gives 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const { return owner_->childCount(); }

Transform& Transform::GetChild(int index) const { return owner_->GetChild(index).transform(); }

Transform* Transform::Find(std::string_view path) const {
    GameObject* g = owner_->FindChild(path);
    return g ? &g->transform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    GameObject* p = owner_->parent();
    if (!p) return 0;
    const auto& siblings = p->children();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == owner_) return static_cast<int>(i);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* p = owner_->parent();
    if (!p) return;
    auto& siblings = p->children_;
    int from = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
    auto moving = std::move(siblings[static_cast<size_t>(from)]);
    // `index` is the final place, counted after removal: moving A to 2 in [A,B,C] leaves [B,C],
    // then gives [B,C,A].
    siblings.erase(siblings.begin() + from);
    siblings.insert(siblings.begin() + index, std::move(moving));
    // Order is the parent's content, so its watcher is told; no placement changed, so nothing is
    // touched.
    if (index != from) p->transform().NoteWatchedChange();
}

void Transform::SetAsLastSibling() {
    GameObject* p = owner_->parent();
    if (p) SetSiblingIndex(p->childCount() - 1);
}

}  // namespace lumeko
