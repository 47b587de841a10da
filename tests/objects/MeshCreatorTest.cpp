// The outline meshes: their vertex and index tables, degenerate strokes included, and the mesh handed to
// the renderer. The tables are what is fixed; their winding is not (both faces are drawn).
#include "objects/MeshCreator.h"
#include "platform/render/Mesh.h"
#include "tests/objects/ObjectsFixture.h"

namespace lumeko::test {
namespace {

using Type = MeshCreator::MeshType;

// Checks the vertex and index tables that MeshCreator computes from its shape, size and stroke,
// and then the mesh it gives to the MeshFilter. The table tests use a bare MeshCreator without a
// GameObject, since the getters work from its fields alone. The last test needs a real object and
// one frame, because that is when the mesh is built.
class MeshCreatorTest : public ObjectsTest {};

// Vertices 0 to 2 are the outer corners and 3 to 5 the inner ones. Each pair of triangles fills
// the strip along one side, as 0,1,4 and 0,4,3 do between corners 0 and 1. The inner triangle
// 3,4,5 is left open.
const std::vector<int> kTriangleIndices = {0, 1, 4, 0, 4, 3, 0, 3, 5, 0, 5, 2, 5, 4, 2, 1, 2, 4};
// Inner corner i + 4 belongs to outer corner i. Four sides of two triangles each make 24 indices,
// and the middle stays open.
const std::vector<int> kRectangleIndices = {0, 1, 5, 0, 5, 4, 0, 4, 6, 0, 6, 2, 1, 3, 5, 5, 3, 7, 7, 3, 2, 7, 2, 6};

TEST_F(MeshCreatorTest, EachShapeHasItsVertexAndIndexTable) {
    // Written as the same float expression instead of 0.428, so that rounding matches in the
    // comparison, which has no tolerance.
    const float d = 0.2f + 0.2f * 1.14f;  // 0.428, as the piece computes it
    const float d0 = 0.5f + 0.5f * 1.14f;
    const struct {
        Type type;
        float x, y, b;
        std::vector<Vec3> vertices;
        std::vector<int> indices;
    } rows[] = {
        {Type::triangelToRight,
         1,
         10,
         0.2f,
         {{0, 0, 0}, {0, 10, 0}, {1, 0, 0}, {0.2f, 0.2f, 0}, {0.2f, 10 - d, 0}, {1 - d, 0.2f, 0}},
         kTriangleIndices},
        {Type::triangelToLeft,
         1,
         10,
         0.2f,
         {{0, 0, 0}, {0, 10, 0}, {-1, 0, 0}, {-0.2f, 0.2f, 0}, {-0.2f, 10 - d, 0}, {-(1 - d), 0.2f, 0}},
         kTriangleIndices},
        {Type::triangelToRight,
         6,
         3,
         0.5f,
         {{0, 0, 0}, {0, 3, 0}, {6, 0, 0}, {0.5f, 0.5f, 0}, {0.5f, 3 - d0, 0}, {6 - d0, 0.5f, 0}},
         kTriangleIndices},
        {Type::rectangel,
         4,
         2,
         0.5f,
         {{0, 0, 0},
          {0, 2, 0},
          {4, 0, 0},
          {4, 2, 0},
          {0.5f, 0.5f, 0},
          {0.5f, 1.5f, 0},
          {3.5f, 0.5f, 0},
          {3.5f, 1.5f, 0}},
         kRectangleIndices},
        // A stroke of 0: zero-area strips, but every vertex and index is there.
        {Type::triangelToRight,
         2,
         3,
         0,
         {{0, 0, 0}, {0, 3, 0}, {2, 0, 0}, {0, 0, 0}, {0, 3, 0}, {2, 0, 0}},
         kTriangleIndices},
        {Type::rectangel,
         4,
         2,
         0,
         {{0, 0, 0}, {0, 2, 0}, {4, 0, 0}, {4, 2, 0}, {0, 0, 0}, {0, 2, 0}, {4, 0, 0}, {4, 2, 0}},
         kRectangleIndices},
        {Type::circle, 3, 3, 0.5f, {}, {}},
    };
    // The circle row expects both tables to be empty, not an error.
    for (const auto& row : rows) {
        MeshCreator shape;
        shape.meshType = row.type;
        shape.x = row.x;
        shape.y = row.y;
        shape.border = row.b;
        EXPECT_EQ(shape.GetVectores(), row.vertices) << static_cast<int>(row.type) << " " << row.x << "x" << row.y;
        EXPECT_EQ(shape.GetTriangles(), row.indices) << static_cast<int>(row.type);
    }
}

TEST_F(MeshCreatorTest, TheDefaultsAreATallRightTriangleWithTheDocumentedInnerCorners) {
    MeshCreator shape;
    EXPECT_EQ(shape.meshType, Type::triangelToLeft);
    shape.meshType = Type::triangelToRight;
    const auto v = shape.GetVectores();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[4].y, 9.572f, 1e-5f);
    EXPECT_NEAR(v[5].x, 0.572f, 1e-6f);
    EXPECT_EQ(v[3], Vec3(0.2f, 0.2f, 0));
}

TEST_F(MeshCreatorTest, TheMeshIsBuiltOnceOnTheFirstFrameForTheRenderer) {
    GameObject& piece = MakeObject("Ramp", {0, 0});
    auto& filter = piece.AddComponent<MeshFilter>();
    piece.AddComponent<MeshRenderer>();
    auto& shape = piece.AddComponent<MeshCreator>();
    shape.meshType = Type::rectangel;
    shape.x = 4;
    shape.y = 2;
    shape.border = 0.5f;
    // The shape's fields must be set before this frame, which builds the mesh from them.
    Run(0.02f);
    ASSERT_TRUE(filter.mesh);
    EXPECT_EQ(filter.mesh, shape.mesh());
    EXPECT_EQ(filter.mesh->vertices.size(), 8u);
    EXPECT_EQ(filter.mesh->triangles, kRectangleIndices);
    // Vertex 2 holds the width, so a rebuild would move it from x = 4 to x = 9.
    shape.x = 9;
    Run(0.02f);
    EXPECT_EQ(filter.mesh->vertices[2], Vec3(4, 0, 0)) << "later changes have no effect";
}

}  // namespace
}  // namespace lumeko::test
