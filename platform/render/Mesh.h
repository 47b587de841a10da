// Meshes built at run time: triangles in an object's local space, drawn flat in the world.
//
//   auto mesh = std::make_shared<Mesh>();
//   mesh->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
//   mesh->triangles = {0, 1, 2};          // triples of vertex indices; both windings are drawn
//   gameObject().GetComponent<MeshFilter>()->mesh = mesh;
//
// `colors`, when it has one colour per vertex, shades the triangles (interpolated); otherwise they take the
// renderer's colour alone. A triangle with an index outside the vertices is skipped (logged once per mesh).
// Edges are not anti-aliased: draw art with smooth edges as SVG sprites. In content a mesh is written
//   "mesh": {"vertices": [[0, 0], [0, 1], [1, 0]], "triangles": [0, 1, 2], "colors": ["#FF0000", ...]}
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/render/Bounds.h"
#include "platform/render/Pixels.h"
#include "platform/render/Renderer.h"

namespace lumeko {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;
    std::vector<Color> colors;

    /// The local bounds of the vertices (a point at the origin for none).
    Bounds bounds() const;
    void Clear() {
        vertices.clear();
        triangles.clear();
        colors.clear();
    }
};

/// Holds the mesh its object's MeshRenderer draws. Template copies share the mesh.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Renderer {
public:
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    Bounds bounds() const override;
    void Draw(DrawContext& ctx, const Camera& camera) override;

private:
    Color color_ = Color::White();
    std::vector<PixelVertex> scratch_;
    std::vector<int> indices_;
    const Mesh* reported_ = nullptr;
};

template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
    static constexpr const char* kind = "mesh";
    static Json ToJson(const std::shared_ptr<Mesh>& m);
    static std::optional<std::string> FromJson(const Json& j, std::shared_ptr<Mesh>& out, LoadContext& ctx);
    static void Copy(const std::shared_ptr<Mesh>& s, std::shared_ptr<Mesh>& d, const CopyContext&) { d = s; }
};

}  // namespace lumeko
