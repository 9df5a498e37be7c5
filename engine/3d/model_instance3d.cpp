/*
 * Keeps the pose, node matrices and skin matrices of one placed model, remade in that order at
 * each update. The model and its data must not be null.
 */
#include "engine/3d/model_instance3d.h"

namespace zumro {

ModelInstance3D::ModelInstance3D(std::shared_ptr<Model3D> model) : _model(std::move(model)) {
    const ModelData& d = *_model->data;
    if (!d.clips.empty()) _player.emplace(_model->data);
    _skins.resize(d.skins.size());
    const Aabb rest = d.rest_bounds();
    // Room for limbs that swing out of the rest pose.
    const glm::vec3 grow = rest.empty() ? glm::vec3(0) : rest.half() * 0.5f;
    // A rest box from -1 to 1 on an axis becomes -1.5 to 1.5.
    _bounds = rest.empty() ? rest : Aabb::of(rest.min - grow, rest.max + grow);
    // Fills the matrices now, so they can be read before the first process().
    update_pose();
}

void ModelInstance3D::process(double dt) {
    if (animate && _player) _player->advance(static_cast<float>(dt));
    update_pose();
}

void ModelInstance3D::update_pose() {
    const ModelData& d = *_model->data;
    if (_player)
        _player->pose(_pose);
    else if (_pose.size() != d.nodes.size())
        _pose = d.rest_pose();
    d.globals(_pose, _globals);
    for (size_t s = 0; s < _skins.size(); ++s) d.skin_matrices(_globals, static_cast<int>(s), _skins[s]);
}

}  // namespace zumro
