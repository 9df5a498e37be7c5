// The CPU side of the 3D layer. Goals: a frame's draw list for 250 objects
// and 30 lights under 1 ms, with the still opaque objects of one material
// merged so that it takes under 60 draw calls; one 20-joint skinning update
// in the middle of a cross-fade under 20 us; loading the hero model under
// 50 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/3d/gltf_loader.h"
#include "engine/3d/mesh_builder.h"
#include "engine/3d/model_instance3d.h"
#include "engine/3d/world3d.h"
#include "engine/random.h"
#include "engine/scene_tree.h"

using namespace zumro;

namespace {

const std::string MODEL = std::string(ZUMRO_SOURCE_DIR_FOR_BENCH) + "/story3d/zumro_rig.glb";

// A shaft-like scene: 200 still boxes of 5 materials (walls, platforms,
// ladders, posts, decor), 50 moving objects (gems, sparkles, lanterns), 30
// omni and 4 directional lights spread down 32 m.
struct Shaft {
    SceneTree tree;
    World3D* world = tree.root()->add_child(std::make_unique<World3D>());

    Shaft() {
        Random r(5);
        auto uni = [&] { return static_cast<float>(r.next_double()); };
        auto* cam = world->add_child(std::make_unique<Camera3D>());
        cam->fov_deg = 52;
        cam->position = {2, -10, 4.3f};
        cam->look_at({2, -11, 0});
        std::vector<std::shared_ptr<Material3D>> still, moving;
        for (int i = 0; i < 5; ++i) still.push_back(std::make_shared<Material3D>());
        for (int i = 0; i < 3; ++i) moving.push_back(std::make_shared<Material3D>());
        moving[1]->blend = Blend::ALPHA;
        moving[2]->blend = Blend::ADDITIVE;
        moving[2]->unshaded = true;
        auto box = std::make_shared<Mesh3D>(MeshBuilder::box({1, 1, 1}));
        auto ball = std::make_shared<Mesh3D>(MeshBuilder::sphere(0.3f, 12, 8));
        for (int i = 0; i < 200; ++i) {
            auto* m =
                world->add_child(std::make_unique<MeshInstance3D>(box, still[static_cast<size_t>(i % 5)]));
            m->position = {uni() * 14 - 7, -uni() * 32, uni() * 4 - 3};
            m->scale = {0.2f + uni() * 3, 0.1f + uni(), 0.2f + uni() * 2};
            m->is_static = true;
        }
        for (int i = 0; i < 50; ++i) {
            auto* m =
                world->add_child(std::make_unique<MeshInstance3D>(ball, moving[static_cast<size_t>(i % 3)]));
            m->position = {uni() * 14 - 7, -uni() * 32, uni() * 2 - 1};
        }
        for (int i = 0; i < 30; ++i) {
            auto* l = world->add_child(std::make_unique<OmniLight3D>());
            l->position = {uni() * 14 - 7, -uni() * 32, uni() * 2};
            l->range = 2.6f + uni() * 10;
            l->shadow = i == 0;
        }
        for (int i = 0; i < 4; ++i)
            world->add_child(std::make_unique<DirectionalLight3D>())->mask = i ? 2 : 1;
        tree.advance(0);
    }
};

void BM_DrawList250Objects30Lights(benchmark::State& state) {
    Shaft s;
    size_t calls = 0, lit = 0;
    for (auto _ : state) {
        const DrawList3D& L = s.world->build(16.0f / 9);
        calls = L.draw_calls();
        lit = L.light_refs.size();
        benchmark::DoNotOptimize(calls);
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
    state.counters["still_batches"] = static_cast<double>(s.world->static_batches());
    state.counters["light_refs"] = static_cast<double>(lit);
}
BENCHMARK(BM_DrawList250Objects30Lights)->Unit(benchmark::kMicrosecond);

void BM_SkinningMidFade(benchmark::State& state) {
    const ModelLoad r = GltfLoader::load_file(MODEL);
    if (!r.ok) {
        state.SkipWithError(r.reason.c_str());
        return;
    }
    ModelInstance3D hero(Model3D::make(r.model));
    AnimPlayer* p = hero.player();
    p->set_loop("walk", true);
    p->set_loop("run", true);
    p->play("walk", 0);
    p->advance(0.3f);
    p->play("run", 1e9f);  // a fade that never ends: every update blends two poses
    for (auto _ : state) {
        hero.process(1.0 / 60);
        benchmark::DoNotOptimize(hero.skin(0).data());
    }
    state.counters["joints"] = static_cast<double>(hero.skin(0).size());
    state.counters["fade_weight"] = p->fade_weight();
}
BENCHMARK(BM_SkinningMidFade)->Unit(benchmark::kMicrosecond);

void BM_LoadHeroModel(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        const ModelLoad r = GltfLoader::load_file(MODEL);
        if (!r.ok) {
            state.SkipWithError(r.reason.c_str());
            return;
        }
        bytes = r.model->meshes[0].data.vertex_count();
        benchmark::DoNotOptimize(r.model.get());
    }
    state.counters["vertices"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadHeroModel)->Unit(benchmark::kMillisecond);

}  // namespace
