/*
 * Draws a debugging layer over the game: a grid of whole world units, the outlines of the Box2D
 * fixtures, the motion of the bodies that are not static, and what two screen shapes would show.
 * The helpers turn world positions into pixel triangles through one shared Lines object, which
 * collects them until Submit hands them over together. Triangles are added in drawing order, so
 * the order of calls in DrawPhysicsOverlay decides what lies on top. Without a main camera nothing
 * is drawn; without Physics2D the grid and the screen frames still are.
 */
#include "app/presentation/PhysicsOverlay.h"

#include "platform/render/Compositor.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"

namespace lumeko {

namespace {

// Everything is drawn as coloured triangles in top-left pixels, one submission a frame.
class Lines {
public:
    // Keeps references to both arguments, so they must outlive this object.
    Lines(DrawContext& ctx, const Camera& camera) : ctx_(ctx), camera_(camera) {
        // Thin on a small screen, still visible on a large one.
        unit_ = std::max(1.f, static_cast<float>(ctx.height) / 960.f);
    }

    // Goes from world to screen and then to top-left pixels, where y grows downwards: a higher
    // world point gets a smaller y.
    Vec2 ToScreen(b2Vec2 w) const { return ctx_.ToTopLeft(camera_.WorldToScreenPoint({w.x, w.y, 0}).xy()); }
    // The pixel width that sizes are multiplied by: 1 up to a height of 960 pixels, 2 at 1920.
    float unit() const { return unit_; }

    // Widens the line into a quad by moving both ends half the width to each side along the
    // normal. From (0, 0) to (10, 0) with width 2, the corners lie at y = 1 and y = -1.
    void Segment(Vec2 a, Vec2 b, Rgba8 c, float width) {
        float dx = b.x - a.x, dy = b.y - a.y;
        float len = std::sqrt(dx * dx + dy * dy);
        // A segment without length has no direction, and the division below would be by zero.
        if (len < 1e-4f) return;
        float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
        Quad({a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}, c);
    }
    void WorldSegment(b2Vec2 a, b2Vec2 b, Rgba8 c, float width) { Segment(ToScreen(a), ToScreen(b), c, width); }
    // The modulo joins the last point to the first, so callers do not repeat the first point. An
    // empty list draws nothing.
    void Loop(const std::vector<b2Vec2>& points, Rgba8 c, float width) {
        for (size_t i = 0; i < points.size(); ++i) WorldSegment(points[i], points[(i + 1) % points.size()], c, width);
    }
    // The corners must go round the outline in order, because the quad is split along the diagonal
    // from a to c.
    void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Rgba8 color) {
        // Indices count from the start of the shared vertex list: a second quad starts at 4 and
        // adds 4, 5, 6, 4, 6, 7.
        int base = static_cast<int>(vertices_.size());
        for (Vec2 p : {a, b, c, d}) vertices_.push_back({p, color, {0, 0}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Rgba8 color) {
        int base = static_cast<int>(vertices_.size());
        for (Vec2 p : {a, b, c}) vertices_.push_back({p, color, {0, 0}});
        for (int i : {0, 1, 2}) indices_.push_back(base + i);
    }
    void Fill(float x0, float y0, float x1, float y1, Rgba8 c) { Quad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, c); }

    // Does not empty the lists, so it is called once, after everything has been added.
    void Submit() {
        if (indices_.empty()) return;
        ctx_.out->Triangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                            static_cast<int>(indices_.size()), BlendMode::Alpha);
    }

private:
    DrawContext& ctx_;
    const Camera& camera_;
    float unit_ = 1;
    std::vector<PixelVertex> vertices_;
    std::vector<int> indices_;
};

constexpr Rgba8 kGrid{255, 255, 255, 26}, kGridFive{255, 255, 255, 56}, kAxis{255, 255, 255, 110};
constexpr Rgba8 kDynamic{110, 255, 130, 255}, kAsleep{110, 255, 130, 130}, kKinematic{100, 181, 246, 255};
constexpr Rgba8 kStatic{255, 138, 101, 255}, kTrigger{255, 213, 79, 255}, kVelocity{255, 255, 255, 235};
constexpr Rgba8 kNarrow{255, 79, 216, 255}, kWide{79, 227, 255, 255}, kLost{0, 0, 0, 70};

// Lines stand on whole units inside the view: from -2.3 to 2.3 they are drawn at -2, -1, 0, 1 and
// 2.
void DrawGrid(Lines& lines, const Camera& camera) {
    Bounds view = camera.ViewBounds();
    for (float x = std::ceil(view.min.x); x <= view.max.x; ++x) {
        // x starts whole and moves by 1, so comparing it exactly works. The axis is tested first,
        // since 0 is also a multiple of five; fabs gives -10 the same colour as 10.
        Rgba8 c = x == 0 ? kAxis : std::fmod(std::fabs(x), 5.f) == 0 ? kGridFive : kGrid;
        lines.WorldSegment({x, view.min.y}, {x, view.max.y}, c, lines.unit());
    }
    for (float y = std::ceil(view.min.y); y <= view.max.y; ++y) {
        Rgba8 c = y == 0 ? kAxis : std::fmod(std::fabs(y), 5.f) == 0 ? kGridFive : kGrid;
        lines.WorldSegment({view.min.x, y}, {view.max.x, y}, c, lines.unit());
    }
}

// What a screen of the shape `widthOverHeight` shows around the camera, by the camera's own rule (its height,
// or more height where its fitWidth needs it).
Bounds ViewOnShape(const Camera& camera, float widthOverHeight) {
    Vec3 eye = camera.transform().position();
    float halfH = camera.orthographicSize;
    // With orthographicSize 5 and fitWidth 6, a 9:20 shape needs 3 / 0.45 = 6.67 and gets that
    // half height; a 3:4 shape needs only 4 and keeps 5.
    if (camera.fitWidth > 0) halfH = std::max(halfH, camera.fitWidth * 0.5f / widthOverHeight);
    float halfW = halfH * widthOverHeight;
    return {{eye.x - halfW, eye.y - halfH}, {eye.x + halfW, eye.y + halfH}};
}

// Outlines the views of a 9:20 and a 3:4 screen and darkens what lies outside their overlap. Both
// are centred on the camera, so the overlap is simply the smaller width and the smaller height.
void DrawSafeArea(Lines& lines, const Camera& camera, const DrawContext& ctx) {
    Bounds narrow = ViewOnShape(camera, 9.f / 20.f), wide = ViewOnShape(camera, 3.f / 4.f);
    auto frame = [&](const Bounds& b, Rgba8 c) {
        lines.Loop({{b.min.x, b.min.y}, {b.max.x, b.min.y}, {b.max.x, b.max.y}, {b.min.x, b.max.y}}, c,
                   2 * lines.unit());
    };
    frame(narrow, kNarrow);
    frame(wide, kWide);
    // Shade what one of the two shapes does not show: the safe area is what both keep.
    Bounds safe{{std::max(narrow.min.x, wide.min.x), std::max(narrow.min.y, wide.min.y)},
                {std::min(narrow.max.x, wide.max.x), std::min(narrow.max.y, wide.max.y)}};
    // The upper left corner pairs the smallest x with the largest world y, because y is flipped on
    // the way to the screen.
    Vec2 topLeft = lines.ToScreen({safe.min.x, safe.max.y}), bottomRight = lines.ToScreen({safe.max.x, safe.min.y});
    float w = static_cast<float>(ctx.width), h = static_cast<float>(ctx.height);
    // The real screen may show less than the safe area; clamping then puts the edge on the border
    // and its band is skipped.
    float left = std::clamp(topLeft.x, 0.f, w), right = std::clamp(bottomRight.x, 0.f, w);
    float top = std::clamp(topLeft.y, 0.f, h), bottom = std::clamp(bottomRight.y, 0.f, h);
    if (top > 0) lines.Fill(0, 0, w, top, kLost);
    if (bottom < h) lines.Fill(0, bottom, w, h, kLost);
    // The side bands reach only from top to bottom of the safe area. Overlapping the full-width
    // bands would blend the translucent shade twice in the corners.
    if (left > 0) lines.Fill(0, top, left, bottom, kLost);
    if (right < w) lines.Fill(right, top, w, bottom, kLost);
}

// The sensor test comes before the body type, so a trigger has its own colour on any body.
Rgba8 ColourOf(const b2Body& body, const b2Fixture& fixture) {
    if (fixture.IsSensor()) return kTrigger;
    switch (body.GetType()) {
        case b2_dynamicBody:
            return body.IsAwake() ? kDynamic : kAsleep;
        case b2_kinematicBody:
            return kKinematic;
        default:
            return kStatic;
    }
}

// Box2D stores shape points relative to the body, so each goes through GetWorldPoint, which
// applies the body's position and rotation.
void DrawFixture(Lines& lines, const b2Body& body, const b2Fixture& fixture) {
    Rgba8 c = ColourOf(body, fixture);
    float w = 2 * lines.unit();
    const b2Shape* shape = fixture.GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            auto* circle = static_cast<const b2CircleShape*>(shape);
            b2Vec2 centre = body.GetWorldPoint(circle->m_p);
            std::vector<b2Vec2> points;
            // 40 points, one every 9 degrees; Loop closes the ring.
            for (int i = 0; i < 40; ++i) {
                float a = static_cast<float>(i) * 2 * b2_pi / 40;
                points.push_back(centre + circle->m_radius * b2Vec2(std::cos(a), std::sin(a)));
            }
            lines.Loop(points, c, w);
            // A spoke, so that rolling shows.
            lines.WorldSegment(centre, centre + circle->m_radius * body.GetWorldVector({1, 0}), c, w);
            break;
        }
        case b2Shape::e_polygon: {
            auto* polygon = static_cast<const b2PolygonShape*>(shape);
            std::vector<b2Vec2> points;
            for (int i = 0; i < polygon->m_count; ++i) points.push_back(body.GetWorldPoint(polygon->m_vertices[i]));
            lines.Loop(points, c, w);
            break;
        }
        case b2Shape::e_edge: {
            auto* edge = static_cast<const b2EdgeShape*>(shape);
            lines.WorldSegment(body.GetWorldPoint(edge->m_vertex1), body.GetWorldPoint(edge->m_vertex2), c, w);
            break;
        }
        case b2Shape::e_chain: {
            auto* chain = static_cast<const b2ChainShape*>(shape);
            // Stops one vertex early because a chain is open. A chain made as a loop repeats its
            // first vertex at the end and so closes by itself.
            for (int i = 0; i + 1 < chain->m_count; ++i)
                lines.WorldSegment(body.GetWorldPoint(chain->m_vertices[i]),
                                   body.GetWorldPoint(chain->m_vertices[i + 1]), c, w);
            break;
        }
        default:
            break;
    }
}

// Marks the centre of mass with a cross and the velocity with an arrow. The cross is measured in
// pixels and keeps its size when the camera zooms.
void DrawMotion(Lines& lines, const b2Body& body) {
    b2Vec2 centre = body.GetWorldCenter();
    Vec2 p = lines.ToScreen(centre);
    float s = 5 * lines.unit(), w = 2 * lines.unit();
    lines.Segment({p.x - s, p.y}, {p.x + s, p.y}, kVelocity, w);
    lines.Segment({p.x, p.y - s}, {p.x, p.y + s}, kVelocity, w);
    b2Vec2 v = body.GetLinearVelocity();
    // Below a speed of 0.01 units per second only the cross is drawn.
    if (v.LengthSquared() < 1e-4f) return;
    Vec2 tip = lines.ToScreen(centre + 0.1f * v);
    lines.Segment(p, tip, kVelocity, w);
    float dx = tip.x - p.x, dy = tip.y - p.y, len = std::sqrt(dx * dx + dy * dy);
    // The head is 3 * s long, so a shaft shorter than 4 * s stays a plain line. With unit 1 the
    // limit is 20 pixels for a head of 15.
    if (len < 4 * s) return;
    float ux = dx / len, uy = dy / len, head = 3 * s;
    // Both base corners lie `head` behind the tip and half of it to either side. For an arrow
    // pointing right with head 15 they are 15 pixels to the left of the tip, 7.5 above and below.
    lines.Triangle(tip, {tip.x - ux * head - uy * head * 0.5f, tip.y - uy * head + ux * head * 0.5f},
                   {tip.x - ux * head + uy * head * 0.5f, tip.y - uy * head - ux * head * 0.5f}, kVelocity);
}

}  // namespace

void DrawPhysicsOverlay(DrawContext& ctx, Engine& engine) {
    Camera* camera = Camera::main();
    if (!camera) return;
    Lines lines(ctx, *camera);
    DrawGrid(lines, *camera);
    if (auto* physics = engine.GetSubsystem<Physics2D>()) {
        b2World& world = physics->world();
        for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
            for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) DrawFixture(lines, *body, *f);
        // A second pass over the bodies, so that no fixture outline covers a cross or an arrow.
        // Static bodies do not move and get neither.
        for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
            if (body->GetType() != b2_staticBody) DrawMotion(lines, *body);
    }
    DrawSafeArea(lines, *camera, ctx);
    lines.Submit();
}

}  // namespace lumeko
