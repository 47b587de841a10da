// Value types shared by the 2D physics components, and the registration of those components for content.
//
// Units: world units (see docs/content-format.md, "Physics"), seconds, degrees in the public surface.
#pragma once

#include <algorithm>

#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

/// How a body moves. Dynamic: forces, gravity and contacts; Kinematic: only its own velocity, pushes
/// dynamic bodies and is never pushed; Static: never moves.
enum class BodyType2D { Dynamic, Kinematic, Static };

/// How AddForce and force fields act. Force: over the next step, divided by mass (Δv = F / m × step);
/// Impulse: at once (Δv = J / m).
enum class ForceMode2D { Force, Impulse };

/// How a radial field's strength changes with the distance d (times the field's distanceScale) from its
/// centre. Inverse laws count distances below 0.1 as 0.1, so a body at the centre gets a finite push.
enum class ForceFalloff2D { Constant, InverseLinear, InverseSquared };

/// An axis-aligned rectangle in world units. Touching edges count as overlapping.
struct Bounds2D {
    Vec2 min, max;

    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool Intersects(const Bounds2D& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    void Encapsulate(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    void Encapsulate(const Bounds2D& o) {
        Encapsulate(o.min);
        Encapsulate(o.max);
    }
    static Bounds2D Around(Vec2 p) { return {p, p}; }
};

/// Registers Rigidbody2D, BoxCollider2D, CircleCollider2D, PolygonCollider2D, EdgeCollider2D and
/// RadialForceField2D with their fields. Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::BodyType2D, "Dynamic", "Kinematic", "Static");
LUMEKO_ENUM_FIELD(lumeko::ForceMode2D, "Force", "Impulse");
LUMEKO_ENUM_FIELD(lumeko::ForceFalloff2D, "Constant", "InverseLinear", "InverseSquared");
