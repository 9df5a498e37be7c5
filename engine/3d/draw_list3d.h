// One frame of a 3D scene as the renderer will draw it: what is seen, with
// which lights, in which order. World3D fills it; tests and benchmarks read
// it without a screen.
//
// Lights: at most MAX_OMNI omni and MAX_DIRECTIONAL directional lights a
// frame (further ones in tree order are left out). An item is lit by the
// lights whose mask meets its layers and, for omni lights, whose range
// reaches its bounds. Omni light falloff: (1 - (d / range)^4)^2 / (1 + d)
// at distance d, so it is zero at the range; a light of energy 1 lights a
// white surface that faces it to 1 (before the falloff). One omni light,
// the first with `shadow`, casts shadows through a cube map.
// Order: opaque items by shader, material and distance, nearest first;
// alpha and additive items farthest first. Colours here are linear.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/3d/environment3d.h"
#include "engine/3d/material3d.h"
#include "engine/3d/mesh3d.h"

namespace zumro {

struct DrawOmni {
    glm::vec3 position{0.0f};
    float range = 1.0f;
    glm::vec3 color{1.0f};  // linear, times energy
    uint32_t mask = 0xFFFFFFFFu;
    bool shadow = false;
};

struct DrawDirectional {
    glm::vec3 direction{0, -1, 0};  // where the light goes
    glm::vec3 color{1.0f};          // linear, times energy
    uint32_t mask = 0xFFFFFFFFu;
};

struct DrawItem3D {
    Mesh3D* mesh = nullptr;
    const Material3D* material = nullptr;
    glm::mat4 model{1.0f};
    const std::vector<glm::mat4>* joints = nullptr;  // skinned: the joint matrices
    uint32_t layers = 1;
    Aabb bounds;      // world
    float depth = 0;  // distance from the camera
    bool cast_shadow = true;
    uint32_t variant = 0;
    // The lights of this item: indices into the frame's lists, kept in
    // DrawList3D::light_refs from `first_light` (omni, then directional).
    uint32_t first_light = 0;
    uint8_t omni_count = 0, dir_count = 0;
};

class DrawList3D {
public:
    static constexpr int MAX_OMNI = 32;
    static constexpr int MAX_DIRECTIONAL = 4;

    glm::mat4 view{1.0f}, projection{1.0f};
    glm::vec3 camera_position{0.0f}, camera_right{1, 0, 0}, camera_up{0, 1, 0};
    float camera_far = 250.0f;
    Environment3D env;  // colours made linear
    bool has_camera = false;

    std::vector<DrawOmni> omni;
    std::vector<DrawDirectional> directional;
    std::vector<uint16_t> light_refs;
    int shadow_light = -1;  // index into omni

    std::vector<DrawItem3D> opaque;
    std::vector<DrawItem3D> transparent;
    std::vector<DrawItem3D> shadow_casters;  // near the shadow light, seen or not

    void clear();
    size_t draw_calls() const { return opaque.size() + transparent.size(); }
    // The omni lights of an item, by index into `omni`.
    std::vector<int> omni_of(const DrawItem3D& item) const;
    std::vector<int> directional_of(const DrawItem3D& item) const;
};

}  // namespace zumro
