// An edge collider: an open chain of segments, solid from both sides, with no inside (a floor, a ramp, a
// frame). Segments shorter than 0.005 units are skipped.
#pragma once

#include "platform/physics/Collider2D.h"

namespace lumeko {

class EdgeCollider2D : public Collider2D {
public:
    /// The chain's points in local units, at least 2; (-0.5, 0) to (0.5, 0) by default.
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(const std::vector<Vec2>& points);

    void GetShapes(std::vector<ColliderShape2D>& out) const override;

private:
    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace lumeko
