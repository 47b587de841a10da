/*
 * Turns a simple outline into convex pieces that pass IsSolverReady. ConvexPieces first calls
 * CleanOutline, which drops near-duplicate points and makes the winding anticlockwise; the
 * convexity and ear tests rely on that winding. A convex outline within the corner limit comes out
 * whole, another one as triangles, and each piece is checked before it is kept.
 */
#include "platform/physics/ShapeGeometry.h"

#include <algorithm>

namespace lumeko::detail {

namespace {

// Twice the signed area of the triangle o, a, b: positive for a left turn, 0 for points in line.
// (0,0), (1,0), (0,1) give 1 × 1 − 0 × 0 = 1.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Straight corners pass, as only a right turn fails. The outline must be anticlockwise: a
// clockwise unit square turns by −1 at its corners and is refused.
bool IsConvex(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return true;
}

// Needs a, b, c anticlockwise. Points on an edge count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

}  // namespace

float TwiceSignedArea(const std::vector<Vec2>& outline) {
    float sum = 0;
    const size_t n = outline.size();
    // Shoelace sum, the last point joined to the first. The anticlockwise unit square from (0,0)
    // gives 0 + 1 + 1 + 0 = 2.
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

std::vector<Vec2> CleanOutline(const std::vector<Vec2>& outline) {
    std::vector<Vec2> out;
    // Compares with the last point kept, not the previous one given: of x = 0, 0.003, 0.006 the
    // second goes and the third stays.
    for (Vec2 p : outline)
        if (out.empty() || Vec2::Distance(out.back(), p) >= kMinEdge) out.push_back(p);
    while (out.size() > 1 && Vec2::Distance(out.front(), out.back()) < kMinEdge) out.pop_back();
    if (TwiceSignedArea(out) < 0) std::reverse(out.begin(), out.end());
    return out;
}

bool IsSolverReady(const std::vector<Vec2>& piece, int maxCorners) {
    const size_t n = piece.size();
    if (n < 3 || n > static_cast<size_t>(maxCorners)) return false;
    // Compares all pairs, not just neighbours, since an outline can pass close to itself.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (Vec2::Distance(piece[i], piece[j]) < kMinEdge) return false;
    return TwiceSignedArea(piece) * 0.5f > kMinArea && IsConvex(piece);
}

std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& outline, int maxCorners) {
    std::vector<Vec2> poly = CleanOutline(outline);
    std::vector<std::vector<Vec2>> pieces;
    if (poly.size() < 3 || TwiceSignedArea(poly) * 0.5f <= kMinArea) return pieces;
    if (IsSolverReady(poly, maxCorners)) {
        pieces.push_back(std::move(poly));
        return pieces;
    }
    // Ear clipping: quadratic in the corners, which hand-made outlines keep to a few dozen.
    std::vector<size_t> idx(poly.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    size_t guard = 0;
    while (idx.size() > 3 && guard++ < poly.size() * poly.size()) {
        bool clipped = false;
        const size_t n = idx.size();
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = poly[idx[(i + n - 1) % n]], b = poly[idx[i]], c = poly[idx[(i + 1) % n]];
            if (Cross(a, b, c) <= 0) continue;  // a reflex or flat corner is no ear
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                size_t k = idx[j];
                // The ear's own corners lie on its edges, so InTriangle would count them and no
                // ear would ever be empty.
                if (k == idx[(i + n - 1) % n] || k == idx[i] || k == idx[(i + 1) % n]) continue;
                if (InTriangle(poly[k], a, b, c)) empty = false;
            }
            if (!empty) continue;
            std::vector<Vec2> tri{a, b, c};
            // A sliver is not kept as a piece, but its corner is still removed so that the
            // clipping can go on.
            if (IsSolverReady(tri, maxCorners)) pieces.push_back(std::move(tri));
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple outline: keep what was cut so far
    }
    // Three corners left are the last triangle; after a break more than three remain and this is
    // skipped.
    if (idx.size() == 3) {
        std::vector<Vec2> tri{poly[idx[0]], poly[idx[1]], poly[idx[2]]};
        if (IsSolverReady(tri, maxCorners)) pieces.push_back(std::move(tri));
    }
    return pieces;
}

}  // namespace lumeko::detail
