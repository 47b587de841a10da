/*
 * Keeps a circle's radius and describes it as one unscaled circle at the local origin.
 */
#include "platform/physics/CircleCollider2D.h"

namespace lumeko {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CircleCollider2D::GetShapes(std::vector<ColliderShape2D>& out) const {
    out.push_back({ColliderShape2D::Kind::Circle, {}, {}, radius_});
}

}  // namespace lumeko
