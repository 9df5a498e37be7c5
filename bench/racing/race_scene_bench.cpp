// One frame of the race scene: the node's update (flow, steps under the
// autopilot, camera, particles) and the recording of its drawing into the
// canvas's command list, the CPU side of a frame (the rasteriser is not
// measured). The counters give the draw calls the GL backend makes for that
// list. Run headless:
//   SDL_VIDEODRIVER=offscreen ./build/bench/racing/bench_race_scene
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/frame_bench.h"
#include "racing/game.h"

using namespace zumro;

namespace {

using Scene = bench::SceneFrame<race::Game>;

// Race g driven by the autopilot, `warm` frames in; a finished race starts again.
void BM_RaceFrame(benchmark::State& state, int g, int warm, bool pause) {
    setenv("ZUMRO_FIXED_STEP", "1", 1);  // the same run every time
    Scene s({"--race-bot=100000000"}, [g] {
        auto n = std::make_unique<race::Game>();
        n->level_g = g;
        return n;
    });
    if (!s.win) {
        state.SkipWithError("no window (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    for (int i = 0; i < warm; ++i) s.frame();
    race::RaceFlow& f = *s.node->flow();
    if (pause) f.key(Key::ESCAPE, true, false);
    for (auto _ : state) {
        s.frame();
        if (f.mode == race::Mode::done || f.mode == race::Mode::fail) f.load_level(f.level_g);
    }
    bench::count_draws(state, *s.win, s.canvas);
    state.counters["particles"] = static_cast<double>(f.particles.size());
}

// A meadow morning race on the move, coins and dust about.
BENCHMARK_CAPTURE(BM_RaceFrame, meadow_race, 0, 300, false)->Unit(benchmark::kMicrosecond);
// The longest race, on its summit, near the end.
BENCHMARK_CAPTURE(BM_RaceFrame, last_race, 99, 2000, false)->Unit(benchmark::kMicrosecond);
// A night race: the beam and the shade.
BENCHMARK_CAPTURE(BM_RaceFrame, night_race, 58, 300, false)->Unit(benchmark::kMicrosecond);
// The endless run.
BENCHMARK_CAPTURE(BM_RaceFrame, endless, -1, 600, false)->Unit(benchmark::kMicrosecond);
// The pause panel over a race.
BENCHMARK_CAPTURE(BM_RaceFrame, paused, 0, 300, true)->Unit(benchmark::kMicrosecond);

}  // namespace
