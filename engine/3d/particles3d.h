// A cloud of small camera-facing squares simulated on the CPU and drawn as
// one batch: dust, sparks, snow.
//
//   auto* dust = world->add_child(std::make_unique<Particles3D>());
//   dust->amount = 160;  dust->lifetime = 9;  dust->preprocess = 9;
//   dust->box_extents = {7, 16, 2.5f};  dust->gravity = {0, -0.03f, 0};
//   dust->material = unshaded_additive;  // vertex colours on
//
// Particles are born evenly over one lifetime (particle i of n first at
// i/n of it) at a random point of the emission box (half extents, around
// the node), move with a speed drawn between speed_min and speed_max in a
// direction within spread_deg of `direction`, fall with `gravity`, and are
// born again when their life is over. Their square is size x a factor drawn
// between scale_min and scale_max, coloured `color` with the alpha eased in
// and out over the first and last tenth of the life. Positions are in the
// world; the emitter's later moves do not carry living particles. Seeded,
// so a frame repeats. `preprocess` seconds run in 1/30 s steps when the
// node enters the tree. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/3d/node3d.h"
#include "engine/random.h"

namespace zumro {

class Particles3D : public Node3D {
public:
    int amount = 32;
    float lifetime = 1.0f;
    float preprocess = 0.0f;
    glm::vec3 box_extents{0.0f};
    glm::vec3 gravity{0.0f, -9.8f, 0.0f};
    glm::vec3 direction{0.0f, 1.0f, 0.0f};
    float spread_deg = 45.0f;
    float speed_min = 0.0f, speed_max = 0.0f;
    float size = 0.1f;
    float scale_min = 1.0f, scale_max = 1.0f;
    glm::vec4 color{1.0f};  // as seen, with alpha
    std::shared_ptr<Material3D> material;
    uint32_t layers = layer_bit(1);
    std::optional<Aabb> visibility;  // world space; else the particles' own bounds
    uint64_t seed = 1;

    void ready() override;
    void process(double dt) override;
    void step(float dt);

    // Remakes the batch as squares facing a camera with these axes.
    void build(glm::vec3 right, glm::vec3 up);
    const std::shared_ptr<Mesh3D>& batch() const { return _batch; }
    size_t alive() const;

private:
    struct Particle {
        glm::vec3 p{0.0f}, v{0.0f};
        float age = 0, scale = 1;
    };
    void _spawn(Particle& q);
    std::vector<Particle> _parts;
    std::shared_ptr<Mesh3D> _batch = std::make_shared<Mesh3D>();
    Random _rng;
};

}  // namespace zumro
