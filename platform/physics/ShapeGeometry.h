// Geometry behind the colliders: cutting an outline into the convex pieces the solver accepts.
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace lumeko::detail {

/// Points closer than this are one point; the solver refuses shorter edges.
constexpr float kMinEdge = 0.005f;
/// Pieces with less area are dropped (the solver asserts on slivers).
constexpr float kMinArea = 1e-5f;

/// Twice the signed area; positive for anticlockwise outlines.
float TwiceSignedArea(const std::vector<Vec2>& outline);

/// The outline without repeated points (closer than kMinEdge, the closing point included), anticlockwise.
std::vector<Vec2> CleanOutline(const std::vector<Vec2>& outline);

/// Convex pieces of at most `maxCorners` corners covering a simple outline (convex or not, either winding):
/// the outline itself when it is convex and small enough, else triangles by ear clipping. Pieces without
/// area are left out; an outline without area gives none.
std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline, int maxCorners);

/// Whether a piece is safe to hand to the solver: 3 to maxCorners corners, all apart, with area, convex.
bool IsSolverReady(const std::vector<Vec2>& piece, int maxCorners);

}  // namespace lumeko::detail
