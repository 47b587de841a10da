/*
 * Draws the physics world over the game as one batch of coloured triangles. DrawPhysicsOverlay
 * passes a shared Lines object to the helpers, which read the camera and the Box2D bodies and turn
 * world points into screen pixels. Lines only gathers vertices and indices; nothing is handed to
 * the compositor until Submit, which comes last. The order of the calls is the order of the
 * layers: grid, outlines, motion marks, safe area.
 */
#include "app/presentation/PhysicsOverlay.h"

#include "platform/render/Compositor.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace lumeko {

namespace {

// Everything is drawn as coloured triangles in top-left pixels, one submission a frame.
class Lines {
public:
    // Only references are kept, so a Lines must not outlive the context and camera of the draw it
    // was made for. The unit is 1 pixel up to a height of 960 and grows from there: 1920 gives 2.
    Lines(DrawContext& ctx, const Camera& camera) : ctx_(ctx), camera_(camera) {
        // Thin on a small screen, still visible on a large one.
        unit_ = std::max(1.f, static_cast<float>(ctx.height) / 960.f);
    }

    SDL_FPoint ToScreen(b2Vec2 w) const { return ctx_.ToSdl(camera_.WorldToScreenPoint({w.x, w.y, 0}).xy()); }
    float unit() const { return unit_; }

    // Widens the line into a quad by shifting both ends half the width along the normal. From
    // (0,0) to (10,0) with width 2 the shift is (0,1), so the corners lie at y 1 and -1.
    void Segment(SDL_FPoint a, SDL_FPoint b, SDL_Color c, float width) {
        float dx = b.x - a.x, dy = b.y - a.y;
        float len = std::sqrt(dx * dx + dy * dy);
        // A segment this short has no usable direction, and the divisions below would blow up at
        // length 0.
        if (len < 1e-4f) return;
        float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
        Quad({a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}, c);
    }
    void WorldSegment(b2Vec2 a, b2Vec2 b, SDL_Color c, float width) { Segment(ToScreen(a), ToScreen(b), c, width); }
    // The modulo closes the outline: with four points, the last segment runs from point 3 to point
    // 0.
    void Loop(const std::vector<b2Vec2>& points, SDL_Color c, float width) {
        for (size_t i = 0; i < points.size(); ++i) WorldSegment(points[i], points[(i + 1) % points.size()], c, width);
    }
    void Quad(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_FPoint d, SDL_Color color) {
        // Indices count through the whole batch, so the base is taken before the corners are
        // added: a second quad uses 4 5 6 and 4 6 7. The corners must follow the outline, as both
        // triangles share the diagonal from a to c.
        int base = static_cast<int>(vertices_.size());
        for (SDL_FPoint p : {a, b, c, d}) vertices_.push_back({p, color, {0, 0}});
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    }
    void Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color) {
        int base = static_cast<int>(vertices_.size());
        for (SDL_FPoint p : {a, b, c}) vertices_.push_back({p, color, {0, 0}});
        for (int i : {0, 1, 2}) indices_.push_back(base + i);
    }
    void Fill(float x0, float y0, float x1, float y1, SDL_Color c) { Quad({x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, c); }

    void Submit() {
        if (indices_.empty()) return;
        ctx_.out->Triangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                            static_cast<int>(indices_.size()), BlendMode::Alpha);
    }

private:
    DrawContext& ctx_;
    const Camera& camera_;
    float unit_ = 1;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// The last number is the alpha that Submit blends with: kAsleep is the colour of kDynamic at about
// half strength, 130 of 255.
constexpr SDL_Color kGrid{255, 255, 255, 26}, kGridFive{255, 255, 255, 56}, kAxis{255, 255, 255, 110};
constexpr SDL_Color kDynamic{110, 255, 130, 255}, kAsleep{110, 255, 130, 130}, kKinematic{100, 181, 246, 255};
constexpr SDL_Color kStatic{255, 138, 101, 255}, kTrigger{255, 213, 79, 255}, kVelocity{255, 255, 255, 235};
constexpr SDL_Color kNarrow{255, 79, 216, 255}, kWide{79, 227, 255, 255}, kLost{0, 0, 0, 70};

void DrawGrid(Lines& lines, const Camera& camera) {
    Bounds view = camera.ViewBounds();
    // Starts at the first whole unit inside the view: a left edge at -2.3 gives lines at -2, -1, 0
    // and so on.
    for (float x = std::ceil(view.min.x); x <= view.max.x; ++x) {
        SDL_Color c = x == 0 ? kAxis : std::fmod(std::fabs(x), 5.f) == 0 ? kGridFive : kGrid;
        lines.WorldSegment({x, view.min.y}, {x, view.max.y}, c, lines.unit());
    }
    for (float y = std::ceil(view.min.y); y <= view.max.y; ++y) {
        SDL_Color c = y == 0 ? kAxis : std::fmod(std::fabs(y), 5.f) == 0 ? kGridFive : kGrid;
        lines.WorldSegment({view.min.x, y}, {view.max.x, y}, c, lines.unit());
    }
}

// Both frames share the camera's height and differ in width alone. With an orthographicSize of 5,
// the half-width is 2.25 for 9:20 and 3.75 for 3:4.
void DrawSafeArea(Lines& lines, const Camera& camera, const DrawContext& ctx) {
    Vec3 centre = camera.transform().position();
    float half = camera.orthographicSize;
    auto frame = [&](float widthOverHeight, SDL_Color c) {
        float hw = half * widthOverHeight;
        std::vector<b2Vec2> corners{{centre.x - hw, centre.y - half},
                                    {centre.x + hw, centre.y - half},
                                    {centre.x + hw, centre.y + half},
                                    {centre.x - hw, centre.y + half}};
        lines.Loop(corners, c, 2 * lines.unit());
        return std::pair(lines.ToScreen(corners[0]).x, lines.ToScreen(corners[1]).x);
    };
    auto [left, right] = frame(9.f / 20.f, kNarrow);
    frame(3.f / 4.f, kWide);
    float h = static_cast<float>(ctx.height);
    // Shading is needed only where the screen is wider than the narrow frame. On a narrower screen
    // the frame's edges fall outside the picture and neither strip is drawn.
    if (left > 0) lines.Fill(0, 0, left, h, kLost);
    if (right < static_cast<float>(ctx.width)) lines.Fill(right, 0, static_cast<float>(ctx.width), h, kLost);
}

// The sensor test comes first, so a trigger shows as a trigger whatever the type of its body.
SDL_Color ColourOf(const b2Body& body, const b2Fixture& fixture) {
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

void DrawFixture(Lines& lines, const b2Body& body, const b2Fixture& fixture) {
    SDL_Color c = ColourOf(body, fixture);
    float w = 2 * lines.unit();
    const b2Shape* shape = fixture.GetShape();
    switch (shape->GetType()) {
        case b2Shape::e_circle: {
            auto* circle = static_cast<const b2CircleShape*>(shape);
            b2Vec2 centre = body.GetWorldPoint(circle->m_p);
            std::vector<b2Vec2> points;
            // Forty steps of 9 degrees. The body's rotation is left out here because it does not
            // change a circle's outline.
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
            // Joins neighbours without closing the chain. A Box2D loop repeats its first vertex at
            // the end of the list, so it still comes out closed.
            for (int i = 0; i + 1 < chain->m_count; ++i)
                lines.WorldSegment(body.GetWorldPoint(chain->m_vertices[i]),
                                   body.GetWorldPoint(chain->m_vertices[i + 1]), c, w);
            break;
        }
        default:
            break;
    }
}

void DrawMotion(Lines& lines, const b2Body& body) {
    b2Vec2 centre = body.GetWorldCenter();
    SDL_FPoint p = lines.ToScreen(centre);
    float s = 5 * lines.unit(), w = 2 * lines.unit();
    lines.Segment({p.x - s, p.y}, {p.x + s, p.y}, kVelocity, w);
    lines.Segment({p.x, p.y - s}, {p.x, p.y + s}, kVelocity, w);
    b2Vec2 v = body.GetLinearVelocity();
    // Below a speed of 0.01 units a second the body gets its cross but no arrow.
    if (v.LengthSquared() < 1e-4f) return;
    SDL_FPoint tip = lines.ToScreen(centre + 0.1f * v);
    lines.Segment(p, tip, kVelocity, w);
    float dx = tip.x - p.x, dy = tip.y - p.y, len = std::sqrt(dx * dx + dy * dy);
    // The head is 3 * s long, so it is drawn only on a shaft of at least 4 * s. At unit 1 that
    // means a head of 15 pixels on shafts from 20 pixels up; shorter ones stay plain lines.
    if (len < 4 * s) return;
    float ux = dx / len, uy = dy / len, head = 3 * s;
    // The two rear corners lie one head length back from the tip and half a head length to either
    // side.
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
        // A pass of its own, so that crosses and arrows lie over the outlines of bodies that come
        // later in the list too.
        for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext())
            if (body->GetType() != b2_staticBody) DrawMotion(lines, *body);
    }
    // After the physics, so that the shaded sides also dim the colliders lying there.
    DrawSafeArea(lines, *camera, ctx);
    lines.Submit();
}

}  // namespace lumeko
