// A rectangle collider, centred on the object (plus offset), axis-aligned in the object's local space.
#pragma once

#include "platform/physics/Collider2D.h"

namespace lumeko {

class BoxCollider2D : public Collider2D {
public:
    /// Width and height in local units, 1 × 1 by default.
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

    void GetShapes(std::vector<ColliderShape2D>& out) const override;

private:
    Vec2 size_{1, 1};
};

}  // namespace lumeko
