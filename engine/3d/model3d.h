// A loaded model made ready for drawing: one mesh and one material per
// part of the model, shared by every instance of it.
//
//   auto hero = Model3D::make(GltfLoader::load_file(path).model);
//   auto* inst = body->add_child(std::make_unique<ModelInstance3D>(hero));
//
// Materials take the model's base colour (and picture), metallic,
// roughness, emission, blending and two-sidedness; a part without a
// material gets a plain white one. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "engine/3d/material3d.h"
#include "engine/3d/mesh3d.h"
#include "engine/3d/model_data.h"

namespace zumro {

class Model3D {
public:
    static std::shared_ptr<Model3D> make(std::shared_ptr<const ModelData> data);

    std::shared_ptr<const ModelData> data;
    std::vector<std::shared_ptr<Mesh3D>> meshes;         // one per ModelData mesh
    std::vector<std::shared_ptr<Material3D>> materials;  // one per ModelData mesh
};

}  // namespace zumro
