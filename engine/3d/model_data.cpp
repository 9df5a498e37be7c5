/*
 * Finds nodes and clips by name and turns poses into the matrices that place and skin meshes.
 * Local poses go through globals(), whose output skin_matrices() combines with the inverse binds.
 */
#include "engine/3d/model_data.h"

namespace zumro {

int ModelData::find_node(const std::string& name) const {
    // With duplicate names the lowest index wins.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

int ModelData::find_clip(const std::string& name) const {
    for (size_t i = 0; i < clips.size(); ++i)
        if (clips[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<NodePose> ModelData::rest_pose() const {
    std::vector<NodePose> p;
    p.reserve(nodes.size());
    for (const ModelNode& n : nodes) p.push_back(n.rest);
    return p;
}

void ModelData::globals(const std::vector<NodePose>& pose, std::vector<glm::mat4>& out) const {
    out.resize(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Nodes beyond the end of a short pose keep their rest placement.
        const glm::mat4 local = i < pose.size() ? pose[i].matrix() : nodes[i].rest.matrix();
        const int p = nodes[i].parent;
        // Reads the parent's finished entry; a parent stored after its child would give a stale
        // matrix.
        out[i] = p >= 0 ? out[static_cast<size_t>(p)] * local : local;
    }
}

void ModelData::skin_matrices(const std::vector<glm::mat4>& g, int skin, std::vector<glm::mat4>& out) const {
    // A bad skin index leaves the output empty.
    out.clear();
    if (skin < 0 || static_cast<size_t>(skin) >= skins.size()) return;
    const ModelSkin& s = skins[static_cast<size_t>(skin)];
    out.resize(s.joints.size());
    for (size_t j = 0; j < s.joints.size(); ++j) {
        const int n = s.joints[j];
        // A joint that names no node counts as unmoved.
        const glm::mat4 joint =
            n >= 0 && static_cast<size_t>(n) < g.size() ? g[static_cast<size_t>(n)] : glm::mat4(1.0f);
        out[j] = joint * s.inverse_binds[j];
    }
}

Aabb ModelData::rest_bounds() const {
    std::vector<glm::mat4> g;
    globals(rest_pose(), g);
    Aabb b;
    for (const ModelMesh& m : meshes) {
        // Skinned meshes and those without a valid node are measured where their vertices lie.
        const bool placed = m.skin < 0 && m.node >= 0 && static_cast<size_t>(m.node) < g.size();
        b.add(m.data.bounds().transformed(placed ? g[static_cast<size_t>(m.node)] : glm::mat4(1.0f)));
    }
    return b;
}

}  // namespace zumro
