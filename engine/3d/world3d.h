// The root of a 3D scene: everything 3D under it is gathered every frame
// into a draw list and drawn into the framebuffer before the 2D canvas,
// which then goes on top (labels over the scene; a frame capture holds both).
//
//   auto* world = root->add_child(std::make_unique<World3D>());
//   world->env.background = {0.015f, 0.01f, 0.008f};
//   world->env.fog_density = 0.03f;
//   auto* cam = world->add_child(std::make_unique<Camera3D>());
//   world->camera = cam;                        // else the first camera found
//   world->add_child(std::make_unique<MeshInstance3D>(mesh, material));
//
// Still meshes (MeshInstance3D::is_static) of one material, layer set and
// shadow flag are merged into one mesh in world space, remade whenever any of
// them changes. One World3D draws at a time (the last to enter the tree).
// The renderer is made on the first frame drawn, in the window's GL context;
// build() alone needs no GL. Main thread.
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/3d/draw_list3d.h"
#include "engine/3d/node3d.h"
#include "engine/3d/renderer3d.h"
#include "engine/scene_tree.h"

namespace zumro {

class World3D : public Node3D, public UnderCanvas {
public:
    World3D();
    ~World3D() override;

    Environment3D env;
    Camera3D* camera = nullptr;
    bool gles = false;  // shader dialect; the window's by default

    void ready() override;
    void exit_tree() override;

    // Gathers the frame for a picture of this shape (width / height).
    const DrawList3D& build(float aspect);
    const DrawList3D& draw_list() const { return _list; }
    size_t static_batches() const { return _batches.size(); }

    bool draw_under_canvas(glm::ivec2 fb_size) override;
    Renderer3D* renderer() { return _renderer.get(); }
    const FrameStats3D& last_stats() const { return _stats; }

private:
    struct Gathered;
    void _gather(Node* n, const glm::mat4& parent, Gathered& g);
    void _rebuild_static(Gathered& g);

    DrawList3D _list;
    std::unique_ptr<Renderer3D> _renderer;
    bool _renderer_failed = false;
    FrameStats3D _stats;
    std::unique_ptr<Gathered> _g;
    uint64_t _static_signature = 0;
    struct Batch {
        std::shared_ptr<Mesh3D> mesh;
        std::shared_ptr<Material3D> material;
        uint32_t layers;
        bool cast_shadow;
    };
    std::vector<Batch> _batches;
};

}  // namespace zumro
