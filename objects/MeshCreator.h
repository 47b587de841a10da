// MeshCreator: the outline of a simple level piece, built once on its first frame into its object's
// MeshFilter: a hollow right triangle pointing right or left, or a hollow rectangle, `x` wide and `y` tall
// with a stroke `border` wide, in the object's local space (x right, y up, z 0). A circle gives an empty mesh.
//
// Triangles (6 vertices): the outer corners (0, 0), (0, y), (x, 0), then the inner ones (b, b), (b, y - d),
// (x - d, b), with d = b + b x 1.14 (product, then sum, in single precision); the left triangle is the
// mirror image in x. Rectangles (8 vertices): outer corners (0, 0), (0, y), (x, 0), (x, y), then the same
// inset by b. The index tables are fixed (see GetTriangles). They do not all wind the same way (the left
// triangle is mirrored, and on a right triangle taller than about 2.14 x its width the inner top corner lies
// beyond the hypotenuse), so the renderer draws both faces; nothing may rely on the winding.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeRegistry.h"

namespace lumeko {

struct Mesh;

class MeshCreator : public Component {
public:
    enum class MeshType { triangelToLeft = 0, triangelToRight = 1, circle = 2, rectangel = 3 };

    MeshType meshType = MeshType::triangelToLeft;
    float x = 1;
    float y = 10;
    float border = 0.2f;
    /// Read by nothing; kept for the template data.
    float multipleX = 1;
    float multipleY = 1;

    std::vector<Vec3> GetVectores() const;
    std::vector<int> GetTriangles() const;
    /// The mesh built on the first frame (none before).
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

    /// A closed 360-segment band between radius `x` and radius `border`, in place of the mesh; content may
    /// bind it (no piece does yet).
    void CreetaeCyrcle();

protected:
    void Start() override;

private:
    // Polygon builders: vertex i sits at angle i x 2 pi / n from the top, clockwise. A filled fan, and a
    // band between two radii.
    void PolyMesh(float radius, int n);
    void PolyMesh(float radius, int n, float b);
    std::shared_ptr<Mesh> NewMeshOnFilter();

    std::shared_ptr<Mesh> mesh_;
};

}  // namespace lumeko

LUMEKO_ENUM_FIELD(lumeko::MeshCreator::MeshType, "triangelToLeft", "triangelToRight", "circle", "rectangel");
