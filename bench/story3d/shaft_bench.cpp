// The 3D shaft's CPU side. Goals: one step of the hero over the shaft under
// 20 us; building the scene, textures decoded, under 300 ms; a frame (the
// physics step, the hero's pose and skinning, the dust, the draw list) under
// 2 ms in under 60 draw calls. The drawing itself (the GPU) is not measured.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "engine/scene_tree.h"
#include "story3d/shaft3d.h"
#include "story3d/shaft_pilot.h"
#include "story3d/shaft_theme.h"

using namespace zumro;

namespace {

constexpr float DT = 1.0f / 60;

// The scripted descent, tick after tick, started again at the chest.
void BM_StepHeroDescent(benchmark::State& state) {
    const int theme = static_cast<int>(state.range(0));
    const ShaftLayout layout = ShaftLayout::make(theme);
    auto fresh = [&] { return ShaftPlay(layout, ShaftThemes::get(theme).slippery); };
    ShaftPlay play = fresh();
    int64_t descents = 0;
    for (auto _ : state) {
        if (play.done) {
            play = fresh();
            ++descents;
        }
        benchmark::DoNotOptimize(play.tick(DT, ShaftPilot::next(play)));
    }
    state.counters["descents"] = static_cast<double>(descents);
}
BENCHMARK(BM_StepHeroDescent)->DenseRange(0, ShaftThemes::COUNT - 1)->Unit(benchmark::kMicrosecond);

// Entering the tree: the layout, meshes, materials with their 19 textures
// decoded, the hero model read, the dust run for its first 9 s.
void BM_BuildScene(benchmark::State& state) {
    const int theme = static_cast<int>(state.range(0));
    for (auto _ : state) {
        SceneTree tree;
        auto* s = tree.root()->add_child(std::make_unique<Shaft3D>());
        s->theme = theme;
        s->dust_seed = 1;
        tree.advance(0);
        benchmark::DoNotOptimize(s->gem_nodes().data());
        state.PauseTiming();
        tree.root()->remove_child(s);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildScene)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the scripted descent as the loop runs it, without the GPU.
void BM_Frame(benchmark::State& state) {
    const int theme = static_cast<int>(state.range(0));
    SceneTree tree;
    auto* s = tree.root()->add_child(std::make_unique<Shaft3D>());
    s->theme = theme;
    s->dust_seed = 1;
    s->drive = [](const ShaftPlay& p) { return ShaftPilot::next(p); };
    tree.advance(0);
    size_t calls = 0, most = 0, frames = 0;
    for (auto _ : state) {
        tree.advance(DT);
        const DrawList3D& L = s->build(16.0f / 9);
        calls = L.draw_calls();
        most = std::max(most, calls);
        ++frames;
        tree.end_frame();
    }
    state.counters["draw_calls"] = static_cast<double>(calls);
    state.counters["most_draw_calls"] = static_cast<double>(most);
    state.counters["chest_reached"] = s->play().done ? 1 : 0;
    state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_Frame)->DenseRange(0, ShaftThemes::COUNT - 1)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
