/*
 * Turns a mesh of local-space triangles into screen pixels, and into and out of content JSON.
 * Drawing moves each vertex from local to world to camera to top-left pixels, then hands the
 * compositor one vertex array and the indices that passed a range check. Loading rejects bad
 * indices outright, while drawing merely skips them, because game code can edit a shared mesh
 * after it was loaded.
 */
#include "platform/render/Mesh.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"

namespace lumeko {

Bounds Mesh::bounds() const {
    if (vertices.empty()) return Bounds::Around({0, 0});
    // Seeded from the first vertex rather than the origin, so that vertices (5, 5) and (6, 6) give
    // a box of 5..6, not 0..6.
    Bounds b = Bounds::Around(vertices[0].xy());
    for (const Vec3& v : vertices) b.Encapsulate(v.xy());
    return b;
}

// Transforms the four corners of the local box, not each vertex. All four are needed because a
// rotation can make a different corner the extreme one: a unit square turned by 45 degrees becomes
// about 1.41 wide. Without a mesh or vertices the result is a point at the object's position.
Bounds MeshRenderer::bounds() const {
    auto* filter = GetComponent<MeshFilter>();
    const Transform& t = transform();
    if (!filter || !filter->mesh || filter->mesh->vertices.empty()) return Bounds::Around(t.position().xy());
    Bounds local = filter->mesh->bounds();
    Bounds b = Bounds::Around(t.TransformPoint({local.min.x, local.min.y, 0}).xy());
    b.Encapsulate(t.TransformPoint({local.max.x, local.min.y, 0}).xy());
    b.Encapsulate(t.TransformPoint({local.min.x, local.max.y, 0}).xy());
    b.Encapsulate(t.TransformPoint({local.max.x, local.max.y, 0}).xy());
    return b;
}

void MeshRenderer::Draw(DrawContext& ctx, const Camera& camera) {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh) return;
    const Mesh& mesh = *filter->mesh;
    if (mesh.vertices.empty() || mesh.triangles.size() < 3) return;
    Color tint = color_ * material.color;
    // Colours are read by vertex index below, so a list of another length is ignored as a whole.
    bool shaded = mesh.colors.size() == mesh.vertices.size();
    const Transform& t = transform();
    // The scratch vectors are members, so their storage is reused from frame to frame.
    scratch_.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vec3 screen = camera.WorldToScreenPoint(t.TransformPoint(mesh.vertices[i]));
        scratch_[i].position = ctx.ToTopLeft(screen.xy());
        scratch_[i].color = ToRgba8(shaded ? mesh.colors[i] * tint : tint);
        scratch_[i].texCoord = {0, 0};
    }
    // One bad index must not lose the whole mesh: keep the good triangles.
    indices_.clear();
    const int n = static_cast<int>(mesh.vertices.size());
    bool bad = false;
    // A trailing incomplete triple is dropped: with 7 indices the loop runs for 0 and 3, and 6 + 2
    // < 7 fails.
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
        int a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            bad = true;
            continue;
        }
        indices_.insert(indices_.end(), {a, b, c});
    }
    // The address is compared and not followed; it keeps a lasting fault from filling the log each
    // frame.
    if (bad && reported_ != &mesh) {
        reported_ = &mesh;
        Log::Error("mesh of \"" + gameObject().Path() + "\": triangles name vertices it does not have; skipped");
    }
    if (indices_.empty()) return;
    ctx.out->Triangles(scratch_.data(), n, indices_.data(), static_cast<int>(indices_.size()), material.blend);
}

Json FieldTraits<std::shared_ptr<Mesh>>::ToJson(const std::shared_ptr<Mesh>& m) {
    if (!m) return nullptr;
    Json v = Json::array(), c = Json::array();
    for (const Vec3& p : m->vertices) v.push_back(FieldTraits<Vec3>::ToJson(p));
    for (const Color& k : m->colors) c.push_back(FieldTraits<Color>::ToJson(k));
    return Json{{"vertices", v}, {"triangles", m->triangles}, {"colors", c}};
}

// Fills a fresh mesh and assigns it to `out` at the very end, so an error leaves the previous mesh
// in place.
std::optional<std::string> FieldTraits<std::shared_ptr<Mesh>>::FromJson(const Json& j, std::shared_ptr<Mesh>& out,
                                                                        LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return std::nullopt;
    }
    if (!j.is_object()) return "expected {\"vertices\": [...], \"triangles\": [...]} or null";
    auto m = std::make_shared<Mesh>();
    for (const auto& [key, value] : j.items()) {
        std::optional<std::string> err;
        if (key == "vertices")
            err = FieldTraits<std::vector<Vec3>>::FromJson(value, m->vertices, ctx);
        else if (key == "triangles")
            err = FieldTraits<std::vector<int>>::FromJson(value, m->triangles, ctx);
        else if (key == "colors")
            err = FieldTraits<std::vector<Color>>::FromJson(value, m->colors, ctx);
        else
            return "mesh: unknown key \"" + key + "\"";
        if (err) return "mesh " + key + ": " + *err;
    }
    // These checks wait until the loop is over because they compare lists with one another, and
    // "triangles" may be read before "vertices".
    if (m->triangles.size() % 3 != 0) return "mesh triangles: expected a multiple of three indices";
    for (int i : m->triangles)
        if (i < 0 || i >= static_cast<int>(m->vertices.size()))
            return "mesh triangles: index " + std::to_string(i) + " names no vertex";
    if (!m->colors.empty() && m->colors.size() != m->vertices.size())
        return "mesh colors: expected one colour per vertex";
    out = std::move(m);
    return std::nullopt;
}

}  // namespace lumeko
