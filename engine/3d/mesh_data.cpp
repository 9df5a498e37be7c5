/*
 * Checks, measures, joins and re-shades triangle meshes kept as parallel arrays, where entry i of
 * each filled array belongs to vertex i. compute_normals() looks vertices up by index without a
 * range check, so the indices must already name existing vertices when it runs.
 */
#include "engine/3d/mesh_data.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace zumro {

namespace {

bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

template <class T>
bool none_or(const std::vector<T>& v, size_t n) {
    return v.empty() || v.size() == n;
}

}  // namespace

bool MeshData::valid() const {
    const size_t n = positions.size();
    // Normals are required while the other arrays may be empty. The sizes are settled first
    // because the loops below read positions and normals with one shared index.
    if (normals.size() != n || !none_or(uvs, n) || !none_or(colors, n) || !none_or(joints, n) ||
        !none_or(weights, n) || joints.empty() != weights.empty())
        return false;
    if (indices.size() % 3 != 0) return false;
    for (uint32_t i : indices)
        if (i >= n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!finite(positions[i]) || !finite(normals[i])) return false;
    for (const glm::vec2& t : uvs)
        if (!std::isfinite(t.x) || !std::isfinite(t.y)) return false;
    for (const glm::vec4& w : weights)
        if (!finite(glm::vec3(w)) || !std::isfinite(w.w)) return false;
    return true;
}

Aabb MeshData::bounds() const {
    Aabb b;
    for (const glm::vec3& p : positions) b.add(p);
    return b;
}

void MeshData::append(const MeshData& o, const glm::mat4& m) {
    const size_t base = positions.size(), add = o.positions.size();
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // Optional arrays: present in the result when either side has them.
    auto widen = [&](auto& mine, const auto& theirs, auto fill) {
        if (mine.empty() && theirs.empty()) return;
        // Vertices already here are padded with the default up to base, so the added entries line
        // up with their positions. Joining 3 vertices with uvs to 4 without gives four zero uvs,
        // then the three.
        mine.resize(base, fill);
        if (theirs.empty())
            mine.insert(mine.end(), add, fill);
        else
            mine.insert(mine.end(), theirs.begin(), theirs.end());
    };
    widen(uvs, o.uvs, glm::vec2(0));
    widen(colors, o.colors, glm::vec4(1));
    widen(joints, o.joints, glm::u8vec4(0));
    widen(weights, o.weights, glm::vec4(1, 0, 0, 0));
    positions.reserve(base + add);
    normals.reserve(base + add);
    for (size_t i = 0; i < add; ++i) {
        positions.push_back(glm::vec3(m * glm::vec4(o.positions[i], 1)));
        const glm::vec3 n = i < o.normals.size() ? nm * o.normals[i] : glm::vec3(0, 1, 0);
        const float len = glm::length(n);
        // A normal flattened to zero length by the matrix can't be divided by its length, so it
        // points up instead.
        normals.push_back(len > 0 ? n / len : glm::vec3(0, 1, 0));
    }
    // A mirroring matrix turns the winding inside out; swap two corners back.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    indices.reserve(indices.size() + o.indices.size());
    for (size_t i = 0; i + 2 < o.indices.size(); i += 3) {
        const uint32_t a = o.indices[i], b = o.indices[i + 1], c = o.indices[i + 2];
        // With 4 vertices already here, the triangle 0, 1, 2 is stored as 4, 5, 6, or as 4, 6, 5
        // when mirrored.
        indices.push_back(static_cast<uint32_t>(base) + a);
        indices.push_back(static_cast<uint32_t>(base) + (mirrored ? c : b));
        indices.push_back(static_cast<uint32_t>(base) + (mirrored ? b : c));
    }
}

void MeshData::compute_normals() {
    normals.assign(positions.size(), glm::vec3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3 a = positions[indices[i]], b = positions[indices[i + 1]],
                        c = positions[indices[i + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // A triangle without area has no direction to give. The negated test also skips a NaN
        // length, which would spoil the sums.
        if (!(len > 0)) continue;
        for (int k = 0; k < 3; ++k) normals[indices[i + k]] += n / len;
    }
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        // Vertices no triangle uses, or whose normals cancel out, point up.
        n = len > 0 ? n / len : glm::vec3(0, 1, 0);
    }
}

}  // namespace zumro
