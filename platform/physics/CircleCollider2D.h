// A circle collider. Under a non-uniform scale it stays a circle, scaled by the larger of |x| and |y|.
#pragma once

#include "platform/physics/Collider2D.h"

namespace lumeko {

class CircleCollider2D : public Collider2D {
public:
    /// Local units, 0.5 by default.
    float radius() const { return radius_; }
    void SetRadius(float radius);

    void GetShapes(std::vector<ColliderShape2D>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace lumeko
