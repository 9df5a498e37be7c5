// What a World3D hands the renderer, read without a screen: which lights
// reach which objects, what is culled, merged and in which order.
#include "engine/3d/world3d.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/3d/mesh_builder.h"
#include "engine/3d/model_instance3d.h"
#include "engine/3d/particles3d.h"
#include "engine/scene_tree.h"
#include "tests/engine/3d/model_fixture.h"

using namespace zumro;

namespace {

// The tree owns the nodes; world, cam and the pointers returned below are plain pointers into it.
// Members are initialised in the order written, so tree must stay before world, and world before
// cam.
struct Scene {
    SceneTree tree;
    World3D* world = tree.root()->add_child(std::make_unique<World3D>());
    Camera3D* cam = world->add_child(std::make_unique<Camera3D>());
    std::shared_ptr<Mesh3D> box = std::make_shared<Mesh3D>(MeshBuilder::box({1, 1, 1}));

    // The camera sits 10 units from the origin on +z and looks towards -z, so a larger z means
    // nearer until z passes 10.
    Scene() { cam->position = {0, 0, 10}; }

    MeshInstance3D* add(glm::vec3 at, std::shared_ptr<Material3D> mat, uint32_t layers = layer_bit(1)) {
        auto* m = world->add_child(std::make_unique<MeshInstance3D>(box, std::move(mat)));
        m->position = at;
        m->layers = layers;
        return m;
    }
    // Lights keep the order in which they are added, and the tests name them by that position: the
    // first omni is 0.
    OmniLight3D* omni(glm::vec3 at, float range, uint32_t mask = ALL_LAYERS) {
        auto* l = world->add_child(std::make_unique<OmniLight3D>());
        l->position = at;
        l->range = range;
        l->mask = mask;
        return l;
    }
    const DrawList3D& build() {
        tree.advance(0);  // ready() for new nodes
        return world->build(16.0f / 9);
    }
};

// Finds an item by the centre of its bounds, which for a unit box is its node's place in the
// world. A merged mesh has one centre for many boxes, so this only suits tests without static
// meshes. Null means nothing was drawn there.
const DrawItem3D* item_at(const DrawList3D& L, glm::vec3 at) {
    for (const auto* list : {&L.opaque, &L.transparent})
        for (const DrawItem3D& it : *list)
            if (glm::distance(it.bounds.center(), at) < 1e-4f) return &it;
    return nullptr;
}

}  // namespace

TEST(World3D, LightsReachTheLayersTheirMasksMeet) {
    Scene s;
    auto mat = std::make_shared<Material3D>();
    s.add({-2, 0, 0}, mat, layer_bit(1));
    s.add({2, 0, 0}, mat, layer_bit(2));
    // This box is about 3.6 units from the small light at (-2, 0, 0), whose range is 1. The
    // light's mask accepts it, but distance keeps light 2 out of its list.
    s.add({0, 3, 0}, mat, layer_bit(1) | layer_bit(2));
    s.omni({0, 0, 0}, 20, layer_bit(1));   // scene light: layer 1
    s.omni({0, 0, 0}, 20, layer_bit(2));   // hero light: layer 2
    s.omni({-2, 0, 0}, 1.0f, ALL_LAYERS);  // small: only the box it sits in
    auto* sun = s.world->add_child(std::make_unique<DirectionalLight3D>());
    sun->mask = layer_bit(2);
    const DrawList3D& L = s.build();
    // The numbers are positions in the light lists. The box at x = -2 is on layer 1 only, so it
    // gets omni 0 by mask, omni 2 by nearness and no sun.
    struct Case {
        glm::vec3 at;
        std::vector<int> omni, directional;
    } cases[] = {
        {{-2, 0, 0}, {0, 2}, {}},
        {{2, 0, 0}, {1}, {0}},
        {{0, 3, 0}, {0, 1}, {0}},
    };
    for (const Case& c : cases) {
        // The sums are -2, 2 and 3, different for each case, so a failure shows which box it was.
        SCOPED_TRACE(c.at.x + c.at.y);
        const DrawItem3D* it = item_at(L, c.at);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(L.omni_of(*it), c.omni);
        EXPECT_EQ(L.directional_of(*it), c.directional);
    }
}

TEST(World3D, LightCountsAreCappedAndTheFirstShadowLightIsChosen) {
    Scene s;
    s.add({0, 0, 0}, std::make_shared<Material3D>());
    // Forty lights overrun the limit of 32. Both shadow lights, 3 and 7, fall inside the kept
    // ones, so the choice between them is by order and not by the cut.
    for (int i = 0; i < 40; ++i) s.omni({0, 0, 0}, 5)->shadow = i == 3 || i == 7;
    for (int i = 0; i < 6; ++i) s.world->add_child(std::make_unique<DirectionalLight3D>());
    const DrawList3D& L = s.build();
    EXPECT_EQ(L.omni.size(), 32u);
    EXPECT_EQ(L.directional.size(), 4u);
    EXPECT_EQ(L.shadow_light, 3);
    ASSERT_EQ(L.opaque.size(), 1u);
    EXPECT_EQ(L.opaque[0].omni_count, 32);
    EXPECT_EQ(L.shadow_casters.size(), 1u);
}

TEST(World3D, CullsWhatTheCameraCannotSeeAndHiddenNodes) {
    Scene s;
    auto mat = std::make_shared<Material3D>();
    s.add({0, 0, 0}, mat);
    s.add({0, 0, 30}, mat);    // behind the camera
    s.add({60, 0, 0}, mat);    // far off to the side
    s.add({0, 0, -500}, mat);  // past the far plane
    // This place is well inside the view, so only the visible flag can remove the box.
    s.add({1, 0, 0}, mat)->visible = false;
    auto* group = s.world->add_child(std::make_unique<Node3D>());
    group->position = {0, 2, 0};
    // The parent's (0, 2, 0) plus the child's (0.5, 0, 0) gives (0.5, 2, 0), where the item is
    // looked up below.
    group->add_child(std::make_unique<MeshInstance3D>(s.box, mat))->position = {0.5f, 0, 0};
    const DrawList3D& L = s.build();
    ASSERT_EQ(L.opaque.size(), 2u);
    EXPECT_NE(item_at(L, {0, 0, 0}), nullptr);
    EXPECT_NE(item_at(L, {0.5f, 2, 0}), nullptr) << "a child is placed by its parent";
}

TEST(World3D, StillMeshesOfOneMaterialAreMergedAndRemadeWhenOneMoves) {
    Scene s;
    auto rock = std::make_shared<Material3D>(), wood = std::make_shared<Material3D>();
    std::vector<MeshInstance3D*> still;
    // A grid of 5 by 4 boxes, x from -2 to 2 and y from -2 to 1. Odd ones are rock and even ones
    // wood, ten of each, which should give two batches.
    for (int i = 0; i < 20; ++i) {
        auto* m =
            s.add({static_cast<float>(i % 5) - 2, static_cast<float>(i / 5) - 2, 0}, i % 2 ? rock : wood);
        m->is_static = true;
        still.push_back(m);
    }
    s.add({0, 0, 1}, rock);  // not still: drawn on its own
    const DrawList3D& L = s.build();
    EXPECT_EQ(s.world->static_batches(), 2u);
    EXPECT_EQ(L.draw_calls(), 3u);
    size_t tris = 0;
    for (const DrawItem3D& it : L.opaque) tris += it.mesh->data().triangle_count();
    // A box has 12 triangles, so 21 boxes give 252 whether merged or not. A box lost or merged
    // twice would change the sum.
    EXPECT_EQ(tris, 21u * 12);

    // Box 4 starts at (2, -2, 0) and goes to y = 8, so its top is at 8.5. Before the move the
    // highest top is 1.5, so a stale batch fails the check against 7. The position is written
    // directly, with no call to announce it: build() has to notice the change itself.
    still[4]->position.y += 10;
    const DrawList3D& L2 = s.build();
    Aabb all;
    for (const DrawItem3D& it : L2.opaque) all.add(it.bounds);
    EXPECT_GT(all.max.y, 7.0f) << "the merged mesh follows the moved box";
}

TEST(World3D, OpaqueNearFirstAndBlendedFarFirst) {
    Scene s;
    auto solid = std::make_shared<Material3D>();
    auto glass = std::make_shared<Material3D>();
    glass->blend = Blend::ALPHA;
    auto glow = std::make_shared<Material3D>();
    glow->blend = Blend::ADDITIVE;
    glow->unshaded = true;
    // Added out of order on purpose: from the camera these lie 14, 8 and 11 units away, so keeping
    // the order of adding would fail.
    for (float z : {-4.0f, 2.0f, -1.0f}) s.add({0, 0, z}, solid);
    s.add({1, 0, -3}, glass);
    s.add({1, 0, 3}, glass);
    // The glow lies between the two glass boxes, so the far-first order must hold across materials
    // and blend modes, not just within one.
    s.add({1, 0, 0}, glow);
    // The range of 50 covers every box, so the glow's count of 0 can't come from distance.
    s.omni({0, 0, 0}, 50);
    const DrawList3D& L = s.build();
    ASSERT_EQ(L.opaque.size(), 3u);
    EXPECT_LT(L.opaque[0].depth, L.opaque[1].depth);
    EXPECT_LT(L.opaque[1].depth, L.opaque[2].depth);
    ASSERT_EQ(L.transparent.size(), 3u);
    EXPECT_GT(L.transparent[0].depth, L.transparent[1].depth);
    EXPECT_GT(L.transparent[1].depth, L.transparent[2].depth);
    const DrawItem3D* g = item_at(L, {1, 0, 0});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->omni_count, 0) << "unshaded needs no lights";
}

TEST(World3D, ModelPartsAndParticlesBecomeItems) {
    Scene s;
    auto model = Model3D::make(test::small_rig());
    auto* inst = s.world->add_child(std::make_unique<ModelInstance3D>(model));
    inst->layers = layer_bit(2);
    auto* dust = s.world->add_child(std::make_unique<Particles3D>());
    dust->amount = 50;
    dust->lifetime = 2;
    // The tree is advanced by 0 seconds, so without this head start of one full lifetime the 50
    // particles would have had no time to appear.
    dust->preprocess = 2;
    dust->box_extents = {2, 2, 2};
    dust->material = std::make_shared<Material3D>();
    dust->material->unshaded = true;
    dust->material->blend = Blend::ADDITIVE;
    const DrawList3D& L = s.build();
    ASSERT_EQ(L.opaque.size(), 1u);
    // Compares addresses: the item points at the instance's own joint data, so the instance must
    // outlive the use of the list.
    EXPECT_EQ(L.opaque[0].joints, &inst->skin(0));
    EXPECT_EQ(L.opaque[0].layers, layer_bit(2));
    ASSERT_EQ(L.transparent.size(), 1u);
    EXPECT_EQ(dust->alive(), 50u);
    EXPECT_EQ(L.transparent[0].mesh->data().triangle_count(), 2 * 50u)
        << "two triangles a particle, one batch";
}
