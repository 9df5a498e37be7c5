// Keyframed motion of a model's nodes: channels, clips, and the pose they
// give at a time.
//
//   glm::vec4 v = channel.sample(0.35f);          // translation/scale in xyz, rotation as a quaternion
//   clip.apply(0.35f, pose);                       // writes every channel's node of a NodePose list
//
// A channel moves one property (translation, rotation or scale) of one node
// through keys at increasing times (seconds). LINEAR blends neighbouring keys
// (rotations along the shorter arc, renormalised); STEP holds each key until
// the next; CUBICSPLINE keeps three values a key (in-tangent, value,
// out-tangent) and follows the Hermite curve between keys, its tangents
// scaled by the key gap. Before the first key a channel gives the first
// value, after the last the last. Rotations are quaternions stored as
// (x, y, z, w). No GL; any thread.
#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <string>
#include <vector>

namespace zumro {

enum class Interp : uint8_t { LINEAR, STEP, CUBICSPLINE };
enum class AnimPath : uint8_t { TRANSLATION, ROTATION, SCALE };

// One node's local placement.
struct NodePose {
    glm::vec3 t{0.0f};
    glm::quat r{1.0f, 0.0f, 0.0f, 0.0f};  // w, x, y, z
    glm::vec3 s{1.0f};

    // The same blend the fade of an animation player uses: lerp for t and s,
    // shorter-arc normalised lerp for r; w is the share of b.
    static NodePose blend(const NodePose& a, const NodePose& b, float w);
    glm::mat4 matrix() const;
};

struct AnimChannel {
    int node = -1;
    AnimPath path = AnimPath::TRANSLATION;
    Interp interp = Interp::LINEAR;
    std::vector<float> times;
    std::vector<glm::vec4> values;  // one a key, three a key for CUBICSPLINE

    glm::vec4 sample(float t) const;
};

struct AnimClip {
    std::string name;
    float duration = 0;  // the last key time of any channel
    std::vector<AnimChannel> channels;

    // Each channel's value at time t written into its node's pose.
    void apply(float t, std::span<NodePose> pose) const;
};

}  // namespace zumro
