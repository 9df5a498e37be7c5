/*
 * Simulates a fixed pool of particles and turns the living ones into quads of one batch mesh.
 * ready() sizes the pool and runs the warm-up, step() ages, respawns and moves particles, and
 * build() writes the quads for the given camera axes. A negative age marks a particle still
 * waiting for its first birth. Changing `amount` has no effect on the pool until ready() runs
 * again.
 */
#include "engine/3d/particles3d.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace zumro {

void Particles3D::ready() {
    _rng.seed(seed);
    _parts.assign(static_cast<size_t>(std::max(amount, 0)), {});
    for (size_t i = 0; i < _parts.size(); ++i) {
        // Negative ages stagger the births: with 4 particles and a lifetime of 2, particle 3
        // starts at -1.5 and is born after 1.5 seconds.
        _parts[i].age = -lifetime * static_cast<float>(i) / static_cast<float>(_parts.size());
    }
    // A preprocess of 0.05 takes two steps, at t = 0 and t = 0.033.
    for (float t = 0; t < preprocess; t += 1.0f / 30) step(1.0f / 30);
}

void Particles3D::process(double dt) {
    step(static_cast<float>(dt));
}

size_t Particles3D::alive() const {
    return static_cast<size_t>(
        std::count_if(_parts.begin(), _parts.end(), [](const Particle& q) { return q.age >= 0; }));
}

void Particles3D::_spawn(Particle& q) {
    auto uni = [&] { return static_cast<float>(_rng.next_double()); };
    // One draw a statement: the order of arguments is not fixed, the draws' must be.
    const float bx = uni() * 2 - 1;
    const float by = uni() * 2 - 1;
    const float bz = uni() * 2 - 1;
    const glm::vec3 local = glm::vec3(bx, by, bz) * box_extents;
    q.p = glm::vec3(global_matrix() * glm::vec4(local, 1));
    // A direction within the spread cone around `direction`.
    glm::vec3 axis = glm::length(direction) > 0 ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    // Near the vertical this cross product shrinks toward zero and can't be normalized well, so
    // the X axis takes its place.
    const glm::vec3 side =
        std::abs(axis.y) < 0.99f ? glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0))) : glm::vec3(1, 0, 0);
    const glm::vec3 up = glm::cross(side, axis);
    const float spread = glm::radians(std::clamp(spread_deg, 0.0f, 180.0f));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap. At
    // 90 degrees it runs from 1 down to 0.
    const float cos_t = 1 - uni() * (1 - std::cos(spread));
    const float sin_t = std::sqrt(std::max(0.0f, 1 - cos_t * cos_t));
    const float phi = uni() * 2 * std::numbers::pi_v<float>;
    const glm::vec3 dir = axis * cos_t + (side * std::cos(phi) + up * std::sin(phi)) * sin_t;
    q.v = dir * (speed_min + (speed_max - speed_min) * uni());
    q.scale = scale_min + (scale_max - scale_min) * uni();
}

void Particles3D::step(float dt) {
    if (!(dt > 0) || lifetime <= 0) return;
    for (Particle& q : _parts) {
        const bool was = q.age >= 0;
        q.age += dt;
        if (q.age < 0) continue;
        if (!was || q.age >= lifetime) {
            // Time past the end carries into the new life: age 1.05 with a lifetime of 1 restarts
            // at 0.05.
            if (was) q.age = std::fmod(q.age, lifetime);
            _spawn(q);
        }
        q.v += gravity * dt;
        q.p += q.v * dt;
    }
}

void Particles3D::build(glm::vec3 right, glm::vec3 up) {
    _batch->edit([&](MeshData& m) {
        m.positions.clear();
        m.normals.clear();
        m.uvs.clear();
        m.colors.clear();
        m.indices.clear();
        const glm::vec3 n = glm::normalize(glm::cross(right, up));
        for (const Particle& q : _parts) {
            if (q.age < 0) continue;
            const float life = q.age / lifetime;
            // At 5% of the life the fade is 0.5, and from 10% to 90% it is 1.
            const float fade = std::clamp(std::min(life, 1 - life) * 10, 0.0f, 1.0f);
            if (fade <= 0) continue;
            const float h = size * q.scale * 0.5f;
            const uint32_t base = static_cast<uint32_t>(m.positions.size());
            const glm::vec3 r = right * h, u = up * h;
            m.positions.insert(m.positions.end(), {q.p - r + u, q.p + r + u, q.p + r - u, q.p - r - u});
            m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
            const glm::vec4 c(color.r, color.g, color.b, color.a * fade);
            for (int k = 0; k < 4; ++k) {
                m.normals.push_back(n);
                m.colors.push_back(c);
            }
            // Corners run top left, top right, bottom right, bottom left; this index order winds
            // both triangles counter-clockwise as the camera sees them.
            m.indices.insert(m.indices.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
        }
    });
}

}  // namespace zumro
