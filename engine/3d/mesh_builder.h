// Meshes made in code: the shapes a scene is built from.
//
//   MeshData floor = MeshBuilder::box({8.5f, 0.3f, 2.6f});            // centred on the origin
//   MeshData post  = MeshBuilder::cylinder(0.3f, 0.34f, 2.7f, 16);     // along y, centred
//   MeshData spike = MeshBuilder::cone(0.16f, 0.9f, 7, false);         // point at the bottom
//   MeshData gem   = MeshBuilder::triangles(points);                    // averaged normals
//
// Every solid is closed and its normals point outward; plane() faces +Y and
// quad() faces +Z (both one-sided). Texture coordinates run 0..1 across each
// face (v down the picture). Sizes in metres; `sides` and `rings` are clamped
// to at least 3 and 2. No GL; any thread.
#pragma once

#include <span>

#include "engine/3d/mesh_data.h"

namespace zumro {

class MeshBuilder {
public:
    static MeshData box(glm::vec3 size);
    // A frustum along y from -h/2 to h/2; a zero radius makes a point there.
    static MeshData cylinder(float r_top, float r_bottom, float height, int sides = 16);
    static MeshData cone(float radius, float height, int sides = 16, bool point_up = true);
    static MeshData sphere(float radius, int segments = 24, int rings = 12);
    static MeshData plane(glm::vec2 size);  // x by z, facing +Y
    static MeshData quad(glm::vec2 size);   // x by y, facing +Z
    // Triangles given as corner triples; corners at the same place are joined
    // and get the average of their triangles' normals.
    static MeshData triangles(std::span<const glm::vec3> corners);
};

}  // namespace zumro
