// One frame of the run scene: the node's update (flow, steps, bot, camera,
// feedback) and the recording of its drawing into the canvas's command list
// (sky, kept terrain chunks replayed, objects, hero puppet, heads-up layer),
// the CPU side of a frame; the rasteriser is not measured. The counters give
// the draw calls the GL backend makes for that list. Run headless:
//   SDL_VIDEODRIVER=offscreen ./build/bench/platformer/bench_run_scene
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/frame_bench.h"
#include "platformer/game.h"

using namespace zumro;

namespace {

using Scene = bench::SceneFrame<plat::Game>;

Scene make_scene(std::vector<std::string> words, int g) {
    return Scene(std::move(words), [g] {
        auto n = std::make_unique<plat::Game>();
        n->level_g = g;
        return n;
    });
}

// The bot running through level g, measured from `warm` frames on (the
// intro is 90 frames); the level restarts whenever it is finished.
void BM_RunFrame(benchmark::State& state, int g, int warm, bool paused) {
    Scene s = make_scene({"--plat-bot=1000000000", paused ? "--plat-pause=" + std::to_string(warm) : "--plat"}, g);
    if (!s.win) {
        state.SkipWithError("no window (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    for (int i = 0; i < warm + 2; ++i) s.frame();
    for (auto _ : state) {
        s.frame();
        if (s.node->flow()->mode == plat::RunMode::done) s.node->flow()->load_level(g);
    }
    bench::count_draws(state, *s.win, s.canvas);
    state.counters["particles"] = static_cast<double>(s.node->flow()->fx.particles.size());
}

// The first land by day, the forest at night (fireflies, lanterns, glow),
// the cloud islands, a level under cave roofs, and the pause panel over it.
BENCHMARK_CAPTURE(BM_RunFrame, meadow_day, 3, 400, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunFrame, forest_night, 22, 400, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunFrame, cloud_islands, 80, 400, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunFrame, under_a_roof, 10, 250, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunFrame, paused, 10, 250, true)->Unit(benchmark::kMicrosecond);

}  // namespace
