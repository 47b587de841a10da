/*
 * Keeps a copy of the chain's points and hands them out as one open chain shape.
 */
#include "platform/physics/EdgeCollider2D.h"

namespace lumeko {

void EdgeCollider2D::SetPoints(const std::vector<Vec2>& points) {
    points_ = points;
    ShapeChanged();
}

void EdgeCollider2D::GetShapes(std::vector<ColliderShape2D>& out) const {
    out.push_back({ColliderShape2D::Kind::Chain, points_, {}, 0});
}

}  // namespace lumeko
