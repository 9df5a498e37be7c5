/*
 * Turns keyframes into node poses. AnimClip::apply() samples each channel at one time and writes
 * the value into a single field of its node's pose; everything else is left as it was, so the
 * caller fills the pose beforehand. NodePose::blend() mixes two such poses and matrix() makes a
 * transform of one. Quaternions are handled as (x, y, z, w) vectors and reordered where a
 * glm::quat is built, since its constructor takes w first.
 */
#include "engine/3d/animation.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace zumro {

namespace {

glm::vec4 nlerp_quat(glm::vec4 a, glm::vec4 b, float w) {
    // q and -q are the same rotation, so flipping b when the dot product is negative takes the
    // shorter way round.
    if (glm::dot(a, b) < 0) b = -b;
    const glm::vec4 q = a + (b - a) * w;
    // A straight blend cuts inside the unit sphere: halfway between perpendicular quaternions the
    // length is about 0.71. A zero length gives the identity instead of a division by zero.
    const float len = glm::length(q);
    return len > 0 ? q / len : glm::vec4(0, 0, 0, 1);
}

// Spherical blend along the shorter arc; near-equal keys fall back to nlerp.
glm::vec4 slerp_quat(glm::vec4 a, glm::vec4 b, float w) {
    float d = glm::dot(a, b);
    if (d < 0) {
        b = -b;
        d = -d;
    }
    // Near 1 the angle is tiny (0.9995 is about 0.03 rad) and dividing by its sine loses
    // precision.
    if (d > 0.9995f) return nlerp_quat(a, b, w);
    const float th = std::acos(std::min(d, 1.0f));
    const float s = std::sin(th);
    return (a * std::sin((1 - w) * th) + b * std::sin(w * th)) / s;
}

glm::vec4 normalised(glm::vec4 q) {
    const float len = glm::length(q);
    return len > 0 ? q / len : glm::vec4(0, 0, 0, 1);
}

}  // namespace

NodePose NodePose::blend(const NodePose& a, const NodePose& b, float w) {
    NodePose out;
    out.t = a.t + (b.t - a.t) * w;
    out.s = a.s + (b.s - a.s) * w;
    const glm::vec4 q = nlerp_quat({a.r.x, a.r.y, a.r.z, a.r.w}, {b.r.x, b.r.y, b.r.z, b.r.w}, w);
    out.r = glm::quat(q.w, q.x, q.y, q.z);
    return out;
}

glm::mat4 NodePose::matrix() const {
    glm::mat4 m = glm::mat4_cast(r);
    // Scaling the rotation's columns applies scale first, then rotation, then translation.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = glm::vec4(t, 1);
    return m;
}

glm::vec4 AnimChannel::sample(float t) const {
    const size_t n = times.size();
    const bool cubic = interp == Interp::CUBICSPLINE;
    const size_t per = cubic ? 3 : 1;
    // With no keys or too few values, the default leaves a node neutral: scale 1, or a vector that
    // reads as zero translation and as the identity rotation.
    if (n == 0 || values.size() < n * per)
        return path == AnimPath::SCALE ? glm::vec4(1) : glm::vec4(0, 0, 0, 1);
    // For cubic channels this skips the in-tangent: key 2 reads values[7].
    auto value = [&](size_t k) { return values[k * per + (cubic ? 1 : 0)]; };
    const bool rot = path == AnimPath::ROTATION;
    // The negated test also sends a NaN time to the first key.
    if (!(t > times[0])) return rot ? normalised(value(0)) : value(0);
    if (t >= times[n - 1]) return rot ? normalised(value(n - 1)) : value(n - 1);
    // The key k with times[k] <= t < times[k + 1].
    const size_t k = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    // The end checks above ensure that key k + 1 exists. With times 0, 0.5, 1 and t = 0.6, k is 1
    // and u is 0.2.
    const float t0 = times[k], t1 = times[k + 1];
    const float gap = t1 - t0;
    const float u = gap > 0 ? (t - t0) / gap : 0.0f;
    switch (interp) {
        case Interp::STEP:
            return rot ? normalised(value(k)) : value(k);
        case Interp::LINEAR:
            return rot ? slerp_quat(value(k), value(k + 1), u) : value(k) + (value(k + 1) - value(k)) * u;
        case Interp::CUBICSPLINE: {
            // Uses the out-tangent of key k and the in-tangent of key k + 1. They are slopes per
            // second while u runs from 0 to 1, hence the factor gap.
            const glm::vec4 p0 = value(k), m0 = values[k * 3 + 2] * gap;
            const glm::vec4 p1 = value(k + 1), m1 = values[(k + 1) * 3] * gap;
            const float u2 = u * u, u3 = u2 * u;
            const glm::vec4 v = (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 +
                                (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1;
            return rot ? normalised(v) : v;
        }
    }
    return value(k);
}

void AnimClip::apply(float t, std::span<NodePose> pose) const {
    for (const AnimChannel& c : channels) {
        // A channel without a matching node is skipped, including the default node -1.
        if (c.node < 0 || static_cast<size_t>(c.node) >= pose.size()) continue;
        const glm::vec4 v = c.sample(t);
        NodePose& p = pose[static_cast<size_t>(c.node)];
        switch (c.path) {
            case AnimPath::TRANSLATION:
                p.t = glm::vec3(v);
                break;
            case AnimPath::ROTATION:
                p.r = glm::quat(v.w, v.x, v.y, v.z);
                break;
            case AnimPath::SCALE:
                p.s = glm::vec3(v);
                break;
        }
    }
}

}  // namespace zumro
