// Arbitrary bytes as a model file: loading never crashes; a refusal gives a
// reason and nothing else; whatever loads keeps every promise the player
// and the renderer rely on, and every clip can be played and posed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/3d/anim_player.h"
#include "engine/3d/gltf_loader.h"

namespace {

// Aborting makes the fuzzer keep the input as a crash. Since this never returns, code after a
// failed check may rely on what that check established.
[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zumro;
    const ModelLoad r = GltfLoader::load_memory(data, size);
    if (!r.ok) {
        // A refusal must carry a reason and leave the model pointer empty, so a caller can't pick
        // up a half-built model.
        if (r.reason.empty()) broken("a refusal without a reason");
        if (r.model) broken("a refusal that still gave a model");
        return 0;
    }
    // The dereference on the next line depends on this check.
    if (!r.model) broken("ok without a model");
    const ModelData& m = *r.model;
    // Parents must come earlier in the list, so one forward pass can resolve the tree and no cycle
    // can exist. Node 3 may have parent 2 but not 3, and node 0 passes only with a negative
    // parent.
    for (size_t i = 0; i < m.nodes.size(); ++i)
        if (m.nodes[i].parent >= static_cast<int>(i)) broken("a node before its parent");
    for (const ModelSkin& s : m.skins) {
        if (s.joints.empty() || s.joints.size() > static_cast<size_t>(ModelData::MAX_JOINTS))
            broken("joint count");
        if (s.inverse_binds.size() != s.joints.size()) broken("inverse binds");
        for (int j : s.joints)
            if (j < 0 || static_cast<size_t>(j) >= m.nodes.size()) broken("a joint that is no node");
    }
    for (const ModelMesh& mesh : m.meshes) {
        if (!mesh.data.valid()) broken("an invalid mesh");
        // Only the upper end is checked, so a negative index passes as no material. The cast to
        // int keeps -1 from turning into a huge unsigned number.
        if (mesh.material >= static_cast<int>(m.materials.size())) broken("a mesh material out of range");
        if (mesh.skin >= 0) {
            if (static_cast<size_t>(mesh.skin) >= m.skins.size()) broken("a mesh skin out of range");
            // Vertex joints index the skin's own joint list, not the node list. All four slots are
            // checked, whatever their weights.
            for (const auto& j : mesh.data.joints)
                for (int k = 0; k < 4; ++k)
                    if (j[k] >= m.skins[static_cast<size_t>(mesh.skin)].joints.size())
                        broken("a vertex joint out of range");
        }
    }
    // The range test comes first because the second test indexes the image list.
    for (const ModelMaterial& mat : m.materials)
        if (mat.base_color_image >= static_cast<int>(m.images.size()) ||
            (mat.base_color_image >= 0 && m.images[static_cast<size_t>(mat.base_color_image)].empty()))
            broken("a material picture that is not there");
    for (const AnimClip& c : m.clips)
        for (const AnimChannel& ch : c.channels) {
            if (ch.node < 0 || static_cast<size_t>(ch.node) >= m.nodes.size())
                broken("a channel without its node");
            // A cubic spline key holds an in-tangent, a value and an out-tangent, so 3 keys need 9
            // values; the other modes need 3.
            const size_t per = ch.interp == Interp::CUBICSPLINE ? 3 : 1;
            if (ch.times.empty() || ch.values.size() != ch.times.size() * per)
                broken("keys and values disagree");
        }
    AnimPlayer p(r.model);
    std::vector<NodePose> pose;
    std::vector<glm::mat4> globals, joints;
    // Nothing here compares results; the calls only have to get through each clip. The order
    // matters, as the pose feeds the globals and the globals feed each skin's matrices.
    for (const std::string& name : p.clip_names()) {
        p.play(name);
        p.advance(0.37f);
        p.pose(pose);
        m.globals(pose, globals);
        for (size_t s = 0; s < m.skins.size(); ++s) m.skin_matrices(globals, static_cast<int>(s), joints);
    }
    return 0;
}
