// One placed copy of a Model3D, posed by its own animation player.
//
//   auto* inst = parent->add_child(std::make_unique<ModelInstance3D>(hero));
//   if (AnimPlayer* p = inst->player()) { p->set_loop("walk", true); p->play("walk"); }
//   inst->material_override = my_material;     // every part drawn with it
//
// Every frame (process) the player advances by the frame time and the pose,
// the node globals and the skin matrices are brought up to date; skinning
// itself happens on the GPU. A model without clips has no player and shows
// its rest pose. Main thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/3d/anim_player.h"
#include "engine/3d/model3d.h"
#include "engine/3d/node3d.h"

namespace zumro {

class ModelInstance3D : public Node3D {
public:
    explicit ModelInstance3D(std::shared_ptr<Model3D> model);

    AnimPlayer* player() { return _player ? &*_player : nullptr; }
    const Model3D& model() const { return *_model; }

    std::shared_ptr<Material3D> material_override;
    uint32_t layers = layer_bit(1);
    bool cast_shadow = true;
    std::optional<Aabb> custom_bounds;  // model space; else the rest bounds grown by half
    bool animate = true;                // advance the player in process()

    void process(double dt) override;
    // Samples the player and remakes the globals and skin matrices.
    void update_pose();

    const std::vector<glm::mat4>& node_globals() const { return _globals; }  // model space
    const std::vector<glm::mat4>& skin(int i) const { return _skins[static_cast<size_t>(i)]; }
    const Aabb& bounds() const { return _bounds; }

private:
    std::shared_ptr<Model3D> _model;
    std::optional<AnimPlayer> _player;
    std::vector<NodePose> _pose;
    std::vector<glm::mat4> _globals;
    std::vector<std::vector<glm::mat4>> _skins;
    Aabb _bounds;
};

}  // namespace zumro
