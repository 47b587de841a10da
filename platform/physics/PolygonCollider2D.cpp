/*
 * Keeps the outline exactly as given, reports each change of it, and emits it as one uncut polygon
 * shape.
 */
#include "platform/physics/PolygonCollider2D.h"

namespace lumeko {

void PolygonCollider2D::SetPoints(const std::vector<Vec2>& points) {
    points_ = points;
    ShapeChanged();
}

void PolygonCollider2D::GetShapes(std::vector<ColliderShape2D>& out) const {
    out.push_back({ColliderShape2D::Kind::Polygon, points_, {}, 0});
}

}  // namespace lumeko
