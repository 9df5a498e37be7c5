// Placement in 3D and the conventions of the whole 3D layer.
//
//   Transform3D t{.position = {3.5f, 1, 0}, .rotation = {0, PI / 2, 0}};
//   glm::mat4 m = t.matrix();                  // translate * rotate * scale
//   glm::vec3 ahead = Transform3D::forward(t.rotation);   // where a light or camera looks
//
// Units are metres and radians; y is up and the frame is right-handed, so
// +Z points toward a default camera. A model's front is +Z. Euler angles
// turn in the order Y, X, Z: the rotation is Ry * Rx * Rz (turn about the
// vertical, then tilt, then roll), so a positive x tilts the front down.
// Lights and cameras look along their own -Z. Header-only, no GL.
#pragma once

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace zumro {

struct Transform3D {
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler angles, radians, order Y, X, Z
    glm::vec3 scale{1.0f};

    static glm::mat3 basis(glm::vec3 r) {
        const float cy = std::cos(r.y), sy = std::sin(r.y);
        const float cx = std::cos(r.x), sx = std::sin(r.x);
        const float cz = std::cos(r.z), sz = std::sin(r.z);
        const glm::mat3 ry(cy, 0, -sy, 0, 1, 0, sy, 0, cy);  // columns
        const glm::mat3 rx(1, 0, 0, 0, cx, sx, 0, -sx, cx);
        const glm::mat3 rz(cz, sz, 0, -sz, cz, 0, 0, 0, 1);
        return ry * rx * rz;
    }
    static glm::quat quat(glm::vec3 r) { return glm::quat_cast(basis(r)); }
    // The direction a light or camera with this rotation looks along.
    static glm::vec3 forward(glm::vec3 r) { return basis(r) * glm::vec3(0, 0, -1); }

    glm::mat4 matrix() const {
        const glm::mat3 b = basis(rotation);
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(b[0] * scale.x, 0);
        m[1] = glm::vec4(b[1] * scale.y, 0);
        m[2] = glm::vec4(b[2] * scale.z, 0);
        m[3] = glm::vec4(position, 1);
        return m;
    }
};

// An axis-aligned box; `empty()` until something is added.
struct Aabb {
    glm::vec3 min{1e30f}, max{-1e30f};

    static Aabb of(glm::vec3 lo, glm::vec3 hi) { return {lo, hi}; }
    bool empty() const { return min.x > max.x; }
    void add(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void add(const Aabb& o) {
        if (o.empty()) return;
        add(o.min);
        add(o.max);
    }
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 half() const { return (max - min) * 0.5f; }
    // The box around this one carried by m.
    Aabb transformed(const glm::mat4& m) const {
        if (empty()) return *this;
        const glm::vec3 c = glm::vec3(m * glm::vec4(center(), 1));
        const glm::vec3 h = half();
        glm::vec3 e(0.0f);
        for (int i = 0; i < 3; ++i) e += glm::abs(glm::vec3(m[i])) * h[i];
        return {c - e, c + e};
    }
    bool intersects_sphere(glm::vec3 c, float r) const {
        const glm::vec3 q = glm::clamp(c, min, max) - c;
        return glm::dot(q, q) <= r * r;
    }
};

}  // namespace zumro
