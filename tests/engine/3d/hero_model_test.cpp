// The committed hero model: what the shaft scene relies on, and that the
// tool (and the scene's fallback) still make exactly these bytes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

#include "engine/3d/anim_player.h"
#include "engine/3d/gltf_loader.h"
#include "engine/3d/gltf_writer.h"
#include "tools/make_hero_model.h"

using namespace zumro;

namespace {

const std::string PATH = std::string(ZUMRO_SOURCE_DIR_FOR_TESTS) + "/story3d/zumro_rig.glb";

std::string file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The skinned mesh's box in a pose.
Aabb posed_bounds(const ModelData& m, const std::vector<NodePose>& pose) {
    std::vector<glm::mat4> g, joints;
    m.globals(pose, g);
    m.skin_matrices(g, 0, joints);
    Aabb b;
    const MeshData& d = m.meshes[0].data;
    for (size_t i = 0; i < d.vertex_count(); ++i) {
        glm::mat4 s(0.0f);
        for (int k = 0; k < 4; ++k) s += joints[d.joints[i][k]] * d.weights[i][k];
        b.add(glm::vec3(s * glm::vec4(d.positions[i], 1)));
    }
    return b;
}

}  // namespace

TEST(HeroModel, TheCommittedFileIsWhatTheToolWrites) {
    const std::string committed = file_bytes(PATH);
    ASSERT_FALSE(committed.empty()) << PATH;
    EXPECT_TRUE(GltfWriter::to_glb(*HeroModel::build()) == committed)
        << "run build/tools/make_hero_model --out=story3d/zumro_rig.glb and commit it";
}

TEST(HeroModel, IsTheRigTheShaftNeeds) {
    const ModelLoad r = GltfLoader::load_file(PATH);
    ASSERT_TRUE(r.ok) << r.reason;
    const ModelData& m = *r.model;
    ASSERT_EQ(m.skins.size(), 1u);
    EXPECT_GE(m.skins[0].joints.size(), 15u);
    EXPECT_LE(m.skins[0].joints.size(), 20u);
    ASSERT_EQ(m.meshes.size(), 1u);
    EXPECT_EQ(m.materials.size(), 1u);
    EXPECT_EQ(m.images.size(), 1u);
    EXPECT_EQ(m.materials[0].base_color_image, 0);
    EXPECT_TRUE(m.meshes[0].data.valid());

    std::set<std::string> names;
    for (const AnimClip& c : m.clips) {
        names.insert(c.name);
        EXPECT_GT(c.duration, 0) << c.name;
    }
    for (const char* want : {"idle", "walk", "run", "jump", "fall", "land", "climb", "celebrate"})
        EXPECT_TRUE(names.count(want)) << want;
    EXPECT_EQ(m.clips.size(), 8u);

    // About 1.9 m tall, the feet 1 m under the origin, the snout out in front (+Z).
    const Aabb rest = posed_bounds(m, m.rest_pose());
    EXPECT_NEAR(rest.min.y, -1.0f, 0.02f);
    EXPECT_NEAR(rest.max.y - rest.min.y, 1.9f, 0.1f);
    EXPECT_GT(rest.max.z, 0.6f);
    EXPECT_GT(rest.max.z, -rest.min.z + 0.15f) << "the snout reaches farther forward than the back";
    EXPECT_NEAR(rest.center().x, 0, 0.01f) << "left and right alike";

    // Every clip keeps the model in one piece and standing where it stands.
    AnimPlayer p(r.model);
    for (const AnimClip& c : m.clips) {
        SCOPED_TRACE(c.name);
        p.play(c.name, 0);
        for (int k = 0; k < 8; ++k) {
            p.advance(c.duration / 8);
            std::vector<NodePose> pose;
            p.pose(pose);
            const Aabb b = posed_bounds(m, pose);
            EXPECT_GT(b.min.y, -1.25f);
            EXPECT_LT(b.max.y, 1.3f);
            EXPECT_LT(glm::length(b.center() - rest.center()), 0.5f);
        }
    }
    // Looping clips end where they start, so a loop never jumps.
    for (const char* loop : {"idle", "walk", "run", "fall", "climb", "celebrate"}) {
        const AnimClip& c = m.clips[static_cast<size_t>(m.find_clip(loop))];
        for (const AnimChannel& ch : c.channels)
            EXPECT_NEAR(glm::distance(ch.sample(0), ch.sample(c.duration)), 0, 1e-4f) << loop;
    }
}
