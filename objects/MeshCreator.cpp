/*
 * Builds meshes in two ways. Start pairs the vertex list with the index table for the chosen
 * shape, so the two must agree on vertex order. The polygon builders instead put a fresh mesh on
 * the filter and fill it afterwards.
 */
#include "objects/MeshCreator.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/Mesh.h"

namespace lumeko {

std::vector<Vec3> MeshCreator::GetVectores() const {
    const float b = border;
    // With b = 0.2, d is about 0.428, so a triangle with x = 1 has its inner right corner at about
    // 0.572.
    const float d = b + b * 1.14f;
    switch (meshType) {
        case MeshType::triangelToRight:
            return {{0, 0, 0}, {0, y, 0}, {x, 0, 0}, {b, b, 0}, {b, y - d, 0}, {x - d, b, 0}};
        case MeshType::triangelToLeft:
            return {{0, 0, 0}, {0, y, 0}, {-x, 0, 0}, {-b, b, 0}, {-b, y - d, 0}, {-(x - d), b, 0}};
        case MeshType::rectangel:
            return {{0, 0, 0}, {0, y, 0},     {x, 0, 0},     {x, y, 0},
                    {b, b, 0}, {b, y - b, 0}, {x - b, b, 0}, {x - b, y - b, 0}};
        case MeshType::circle:
            break;
    }
    return {};
}

std::vector<int> MeshCreator::GetTriangles() const {
    switch (meshType) {
        case MeshType::triangelToLeft:
        // Both triangles list their corners in the same order, so one table serves them.
        case MeshType::triangelToRight:
            // Vertical leg, horizontal leg, hypotenuse: two triangles each.
            return {0, 1, 4, 0, 4, 3, 0, 3, 5, 0, 5, 2, 5, 4, 2, 1, 2, 4};
        case MeshType::rectangel:
            // Left, bottom, top, right strips.
            return {0, 1, 5, 0, 5, 4, 0, 4, 6, 0, 6, 2, 1, 3, 5, 5, 3, 7, 7, 3, 2, 7, 2, 6};
        case MeshType::circle:
            break;
    }
    return {};
}

void MeshCreator::Start() {
    mesh_ = std::make_shared<Mesh>();
    mesh_->vertices = GetVectores();
    mesh_->triangles = GetTriangles();
    if (auto* filter = GetComponent<MeshFilter>()) filter->mesh = mesh_;
}

std::shared_ptr<Mesh> MeshCreator::NewMeshOnFilter() {
    mesh_ = std::make_shared<Mesh>();
    // The filter shares this mesh with the caller, so vertices added after the return still reach
    // it.
    if (auto* filter = GetComponent<MeshFilter>()) filter->mesh = mesh_;
    return mesh_;
}

namespace {
Vec3 OnCircle(int i, int n, float r) {
    const float a = static_cast<float>(i) * 6.2831855f / static_cast<float>(n);
    return {std::sin(a) * r, std::cos(a) * r, 0};
}
}  // namespace

void MeshCreator::PolyMesh(float radius, int n) {
    auto mesh = NewMeshOnFilter();
    for (int i = 0; i < n; ++i) mesh->vertices.push_back(OnCircle(i, n, radius));
    // A fan around vertex 0 has n - 2 triangles: n = 5 gives (0, 1, 2), (0, 2, 3), (0, 3, 4).
    // Below 3 there are none.
    for (int i = 2; i < n; ++i) mesh->triangles.insert(mesh->triangles.end(), {0, i - 1, i});
}

void MeshCreator::PolyMesh(float radius, int n, float b) {
    auto mesh = NewMeshOnFilter();
    for (int i = 0; i < n; ++i) mesh->vertices.push_back(OnCircle(i, n, radius));
    for (int i = 0; i < n; ++i) mesh->vertices.push_back(OnCircle(i, n, b));
    // Every segment, the last one back to vertex 0 included, so that the band closes.
    for (int i = 0; i < n; ++i) {
        const int next = (i + 1) % n;
        // Outer vertices are 0 to n - 1 and inner ones n to 2n - 1. For n = 360 and i = 359, next
        // is 0, giving (0, 359, 719) and (0, 719, 360).
        mesh->triangles.insert(mesh->triangles.end(), {next, i, n + i, next, n + i, n + next});
    }
}

void MeshCreator::CreetaeCyrcle() { PolyMesh(x, 360, border); }

}  // namespace lumeko
