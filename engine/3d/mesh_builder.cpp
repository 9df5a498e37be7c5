/*
 * Builds each shape by appending vertices and triangles to an empty MeshData. The solids wind
 * their triangles counter-clockwise seen from outside, in agreement with their normals; the plane
 * and the quad do so from the side they face. A position is repeated where its normal or picture
 * coordinate differs, as at a box's edges or along a cylinder's seam. The builder from corner
 * triples works the other way: it joins equal positions and leaves the normals to compute_normals.
 */
#include "engine/3d/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <numbers>
#include <tuple>

namespace zumro {

namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

// Adds to all three arrays at once, which keeps them the same length; an index then means the same
// vertex in each.
void vertex(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

void tri(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A flat disc at height y facing up or down.
void cap(MeshData& m, float r, float y, int sides, bool up) {
    // A radius of zero is a point, which needs no disc to close it.
    if (r <= 0) return;
    const uint32_t centre = static_cast<uint32_t>(m.positions.size());
    const glm::vec3 n(0, up ? 1 : -1, 0);
    vertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s < sides; ++s) {
        const float a = TAU * s / sides;
        vertex(m, {r * std::cos(a), y, r * std::sin(a)}, n,
               {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < sides; ++s) {
        const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
        // The last side wraps to the first rim vertex: with 7 sides, s = 6 gives offset 0.
        const uint32_t b = centre + 1 + static_cast<uint32_t>((s + 1) % sides);
        if (up)
            tri(m, centre, b, a);
        else
            tri(m, centre, a, b);
    }
}

}  // namespace

MeshData MeshBuilder::box(glm::vec3 size) {
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    // Each face: its normal and the two directions of its picture (u right, v down).
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, -1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}},
    };
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        const uint32_t base = static_cast<uint32_t>(m.positions.size());
        const glm::vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const glm::vec2& c : corners) {
            // Picks a corner of the cube from -1 to 1, which h then scales. On the +X face corner
            // (0, 0) is (1, 1, 1); for a size of (8.5, 0.3, 2.6) it lands at (4.25, 0.15, 1.3).
            const glm::vec3 p = n + u * (c.x * 2 - 1) + v * (c.y * 2 - 1);
            vertex(m, p * h, n, c);
        }
        // u x v points into the face for these tables, so wind against it.
        tri(m, base, base + 3, base + 2);
        tri(m, base, base + 2, base + 1);
    }
    return m;
}

MeshData MeshBuilder::cylinder(float r_top, float r_bottom, float height, int sides) {
    sides = std::max(sides, 3);
    r_top = std::max(r_top, 0.0f);
    r_bottom = std::max(r_bottom, 0.0f);
    MeshData m;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    // How far the side's normals tilt up, from the change in radius over the height: radii 0.3 on
    // top and 0.34 below over 2.7 give about 0.015. A cone pointing down gets a negative slope.
    const float slope = height > 0 ? (r_bottom - r_top) / height : 0.0f;
    const uint32_t base = 0;
    // Runs one step past the last side, so the seam has two columns at the same place, one with u
    // = 1 and one with u = 0. Sharing them would squeeze the whole picture backwards into the last
    // side.
    for (int s = 0; s <= sides; ++s) {
        const float a = TAU * s / sides;
        const glm::vec3 n = glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
        const float u = 1.0f - static_cast<float>(s) / sides;
        vertex(m, {r_bottom * std::cos(a), y0, r_bottom * std::sin(a)}, n, {u, 1});
        vertex(m, {r_top * std::cos(a), y1, r_top * std::sin(a)}, n, {u, 0});
    }
    for (int s = 0; s < sides; ++s) {
        const uint32_t b0 = base + 2 * s, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        // Angles grow to the left seen from outside.
        if (r_top > 0) tri(m, b0, t0, t1);
        // At a zero radius that end's ring is a single point (b0 meets b1, or t0 meets t1), so the
        // triangle using both would have no area and is skipped.
        if (r_bottom > 0) tri(m, b0, t1, b1);
    }
    cap(m, r_top, y1, sides, true);
    cap(m, r_bottom, y0, sides, false);
    return m;
}

MeshData MeshBuilder::cone(float radius, float height, int sides, bool point_up) {
    return point_up ? cylinder(0, radius, height, sides) : cylinder(radius, 0, height, sides);
}

MeshData MeshBuilder::sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    MeshData m;
    // Vertices in one ring, with the seam counted twice. For 24 segments it is 25, so k = 1, s = 2
    // gives t0 = 27 and, one ring lower, b0 = 52.
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int k = 0; k <= rings; ++k) {
        const float phi = std::numbers::pi_v<float> * k / rings;
        for (int s = 0; s <= segments; ++s) {
            const float a = TAU * s / segments;
            const glm::vec3 n(std::sin(phi) * std::cos(a), std::cos(phi), std::sin(phi) * std::sin(a));
            vertex(m, n * radius, n,
                   {1.0f - static_cast<float>(s) / segments, static_cast<float>(k) / rings});
        }
    }
    for (int k = 0; k < rings; ++k)
        for (int s = 0; s < segments; ++s) {
            const uint32_t t0 = static_cast<uint32_t>(k) * row + static_cast<uint32_t>(s), t1 = t0 + 1;
            const uint32_t b0 = t0 + row, b1 = b0 + 1;
            // The first and last rings shrink to the poles, so the triangle with an edge on the
            // pole is left out there.
            if (k > 0) tri(m, b0, t0, t1);
            if (k + 1 < rings) tri(m, b0, t1, b1);
        }
    return m;
}

MeshData MeshBuilder::plane(glm::vec2 size) {
    MeshData m;
    const glm::vec2 h = size * 0.5f;
    const glm::vec3 n(0, 1, 0);
    vertex(m, {-h.x, 0, -h.y}, n, {0, 0});
    vertex(m, {h.x, 0, -h.y}, n, {1, 0});
    vertex(m, {h.x, 0, h.y}, n, {1, 1});
    vertex(m, {-h.x, 0, h.y}, n, {0, 1});
    tri(m, 0, 3, 2);
    tri(m, 0, 2, 1);
    return m;
}

MeshData MeshBuilder::quad(glm::vec2 size) {
    MeshData m;
    const glm::vec2 h = size * 0.5f;
    const glm::vec3 n(0, 0, 1);
    vertex(m, {-h.x, h.y, 0}, n, {0, 0});
    vertex(m, {h.x, h.y, 0}, n, {1, 0});
    vertex(m, {h.x, -h.y, 0}, n, {1, 1});
    vertex(m, {-h.x, -h.y, 0}, n, {0, 1});
    tri(m, 0, 3, 2);
    tri(m, 0, 2, 1);
    return m;
}

MeshData MeshBuilder::triangles(std::span<const glm::vec3> corners) {
    MeshData m;
    std::map<std::tuple<float, float, float>, uint32_t> seen;
    // Leftover corners that do not fill a triangle are ignored: 7 corners make 2 triangles, and
    // fewer than 3 make none.
    for (size_t i = 0; i + 2 < corners.size(); i += 3)
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 p = corners[i + static_cast<size_t>(k)];
            // Offers the index the next new vertex would get; a corner seen before keeps its old
            // one. Positions must match exactly, since there is no tolerance.
            auto [it, fresh] = seen.try_emplace({p.x, p.y, p.z}, static_cast<uint32_t>(m.positions.size()));
            // The normal here only fills the slot until compute_normals runs, which needs all the
            // indices in place.
            if (fresh) vertex(m, p, {0, 1, 0}, {0, 0});
            m.indices.push_back(it->second);
        }
    m.compute_normals();
    return m;
}

}  // namespace zumro
