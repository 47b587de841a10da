// A polygon collider: one closed outline, convex or not (not self-intersecting), in either winding.
// Outlines that are concave or have more than 8 corners are cut into triangles.
#pragma once

#include "platform/physics/Collider2D.h"

namespace lumeko {

class PolygonCollider2D : public Collider2D {
public:
    /// Corners in local units; fewer than 3 (or no area) gives no shape and an error line in the log.
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(const std::vector<Vec2>& points);

    void GetShapes(std::vector<ColliderShape2D>& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace lumeko
