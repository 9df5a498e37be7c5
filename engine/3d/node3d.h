// A node of the scene tree with a place in 3D, and the visible kinds built
// on it. A World3D above them gathers them every frame.
//
//   auto* gem = world->add_child(std::make_unique<Node3D>());
//   gem->position = {2, -1.2f, 0};
//   auto* stone = gem->add_child(std::make_unique<MeshInstance3D>(gem_mesh, gem_mat));
//   stone->rotation.z = 0.12f;                 // Euler Y, X, Z (see transform3d.h)
//
// A node's global placement is its parents' (up to the first parent that is
// not a Node3D) times its own, unless `top_level` places it on its own.
// `visible` (from Node) hides a node and its children. `layers` is the set
// of render layers (bit i = layer i + 1) a visible node is drawn on; a
// light lights only nodes whose layers meet its mask. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/3d/material3d.h"
#include "engine/3d/mesh3d.h"
#include "engine/3d/transform3d.h"
#include "engine/node.h"

namespace zumro {

class Node3D : public Node {
public:
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler angles, radians
    glm::vec3 scale{1.0f};
    bool top_level = false;

    Transform3D transform3d() const { return {position, rotation, scale}; }
    glm::mat4 local_matrix() const { return transform3d().matrix(); }
    glm::mat4 global_matrix() const;
    glm::vec3 global_position() const { return glm::vec3(global_matrix()[3]); }

    // Turns to look from where it stands at `target` (its -Z toward it).
    void look_at(glm::vec3 target);
};

// Render layer bits.
constexpr uint32_t layer_bit(int layer) {
    return 1u << (layer - 1);
}
constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

class MeshInstance3D : public Node3D {
public:
    MeshInstance3D() = default;
    MeshInstance3D(std::shared_ptr<Mesh3D> m, std::shared_ptr<Material3D> mat)
        : mesh(std::move(m)), material(std::move(mat)) {}

    std::shared_ptr<Mesh3D> mesh;
    std::shared_ptr<Material3D> material;
    uint32_t layers = layer_bit(1);
    bool cast_shadow = true;
    // Never moves: drawn merged with the other still meshes of its material.
    bool is_static = false;
    // Bounds used for culling in place of the mesh's (mesh space).
    std::optional<Aabb> custom_bounds;
};

class OmniLight3D : public Node3D {
public:
    glm::vec3 color{1.0f};  // as seen on screen
    float energy = 1.0f;
    float range = 5.0f;  // metres; the light falls to zero there
    uint32_t mask = ALL_LAYERS;
    bool shadow = false;  // the first visible one with a shadow gets the shadow map
};

class DirectionalLight3D : public Node3D {
public:
    glm::vec3 color{1.0f};
    float energy = 1.0f;
    uint32_t mask = ALL_LAYERS;
    glm::vec3 direction() const;  // its global -Z
};

class Camera3D : public Node3D {
public:
    float fov_deg = 70.0f;  // vertical
    float near = 0.05f, far = 250.0f;
    glm::mat4 view() const;
    glm::mat4 projection(float aspect) const;
};

}  // namespace zumro
