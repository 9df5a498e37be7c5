// A rigged model in memory: its node tree, meshes, one material per mesh,
// pictures, skins and named clips. The glTF loader fills it, the writer
// saves it, a tool may build it in code; ModelInstance3D shows it.
//
//   ModelLoad r = GltfLoader::load_file(Files::resource_path("story3d/zumro_rig.glb"));
//   if (!r.ok) log(r.reason);
//   int walk = r.model->find_clip("walk");
//
// Nodes are stored parents first (a node's parent has a smaller index), so
// one pass in order computes every global matrix. A skin's joints name
// nodes; its inverse bind matrices carry the model's space into each
// joint's space at rest. A skinned mesh ignores its own node's placement
// (its vertices follow the joints). No GL; any thread; the loaded data is
// immutable and may be shared by any number of instances.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/3d/animation.h"
#include "engine/3d/mesh_data.h"
#include "engine/image.h"

namespace zumro {

struct ModelMaterial {
    std::string name;
    glm::vec4 base_color{1.0f};  // linear
    float metallic = 0.0f, roughness = 1.0f;
    glm::vec3 emissive{0.0f};  // linear
    int base_color_image = -1;
    bool double_sided = false;
    bool blend = false;  // alpha blending
};

struct ModelMesh {
    std::string name;
    MeshData data;
    int material = -1;
    int node = -1;  // the node that places it
    int skin = -1;
};

struct ModelNode {
    std::string name;
    int parent = -1;
    NodePose rest;
};

struct ModelSkin {
    std::string name;
    std::vector<int> joints;
    std::vector<glm::mat4> inverse_binds;
};

struct ModelData {
    static constexpr int MAX_JOINTS = 32;  // the skinning shader's palette

    std::vector<ModelNode> nodes;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<Image> images;  // RGBA
    std::vector<ModelSkin> skins;
    std::vector<AnimClip> clips;

    int find_node(const std::string& name) const;
    int find_clip(const std::string& name) const;
    std::vector<NodePose> rest_pose() const;
    // Global matrices of every node for a pose (one per node, parents first).
    void globals(const std::vector<NodePose>& pose, std::vector<glm::mat4>& out) const;
    // A skin's joint matrices (global x inverse bind) from the node globals.
    void skin_matrices(const std::vector<glm::mat4>& globals, int skin, std::vector<glm::mat4>& out) const;
    // The bounding box of every mesh at rest, in the model's space.
    Aabb rest_bounds() const;
};

struct ModelLoad {
    bool ok = false;
    std::string reason;
    std::shared_ptr<const ModelData> model;
};

}  // namespace zumro
