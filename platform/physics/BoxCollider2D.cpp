/*
 * Keeps a box's size and describes it as a four-corner polygon, counter-clockwise for positive
 * sizes, around the local origin.
 */
#include "platform/physics/BoxCollider2D.h"

namespace lumeko {

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::GetShapes(std::vector<ColliderShape2D>& out) const {
    Vec2 h = size_ * 0.5f;
    out.push_back({ColliderShape2D::Kind::Polygon, {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}}, {}, 0});
}

}  // namespace lumeko
