// A triangle mesh in memory: what the builders make, the glTF loader reads
// and the renderer uploads.
//
//   MeshData m = MeshBuilder::box({1, 0.3f, 2.6f});
//   m.append(MeshBuilder::sphere(0.2f), Transform3D{.position = {0, 1, 0}}.matrix());
//   if (!m.valid()) ...                          // arrays agree, indices in range
//
// Positions in metres; normals of unit length; triangles wind counter-
// clockwise seen from their front. `uvs`, `colors`, `joints` and `weights`
// are either empty or one per vertex; a skinned mesh has both joints and
// weights (four joints a vertex, weights summing to 1). No GL; any thread.
#pragma once

#include <cstdint>
#include <glm/gtc/type_precision.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/3d/transform3d.h"

namespace zumro {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    std::vector<glm::u8vec4> joints;
    std::vector<glm::vec4> weights;
    std::vector<uint32_t> indices;

    size_t vertex_count() const { return positions.size(); }
    size_t triangle_count() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
    bool skinned() const { return !joints.empty() && !weights.empty(); }

    // Array sizes agree, the index count is a multiple of 3 and every index
    // names a vertex; every number is finite.
    bool valid() const;
    Aabb bounds() const;

    // Adds o's triangles carried by m (normals by m's inverse transpose).
    // Optional arrays that one side lacks are filled with defaults (uv 0,
    // colour white, no skin) so the result stays valid.
    void append(const MeshData& o, const glm::mat4& m = glm::mat4(1.0f));

    // Every vertex normal becomes the average of the unit normals of the
    // triangles that use it.
    void compute_normals();
};

}  // namespace zumro
