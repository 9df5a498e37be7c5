// The dig scene's frame on the CPU: a stand-alone scene in play on the
// first level's world, the digger walking and digging down, one physics
// tick and one frame (update and the recording of the drawing, not the
// rasteriser) per iteration. Counters: mean_ms and p99_ms of the thread's
// CPU time, and the draw calls of a frame.
//
//   build/bench/scripts/bench_dig_scene
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

#include "bench/frame_bench.h"
#include "engine/app_loop.h"
#include "engine/canvas.h"
#include "engine/clock.h"
#include "engine/cmdline.h"
#include "engine/scene_tree.h"
#include "engine/window.h"
#include "scripts/main.h"

using namespace zumro;

namespace {

void key(SceneTree& tree, Key k, bool down) {
    InputEvent e;
    e.type = InputEvent::Type::KEY;
    e.key = k;
    e.pressed = down;
    tree.feed_input(e);
}

void DigSceneFrameCpu(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    char pattern[] = "/tmp/zumro-bench-XXXXXX";
    setenv("XDG_DATA_HOME", mkdtemp(pattern), 1);
    CmdLine::set(std::vector<std::string>{"--fresh", "--autostart"});
    auto window = bench::open_window();
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    auto tree = std::make_unique<SceneTree>();
    SystemClock clock;
    AppLoop loop(*window, *tree, clock);
    tree->root()->add_child(std::make_unique<dig::DigScene>());
    for (int i = 0; i < 10; ++i) loop.step(1.0 / 60);
    const int draw_calls = loop.last_stats().draw_calls;
    Canvas canvas;
    bench::FrameTimes times;
    int frame = 0;
    for (auto _ : state) {
        // Walk right for a second, then dig down for two.
        const int phase = frame++ % 180;
        if (phase == 0) key(*tree, Key::RIGHT, true);
        if (phase == 60) {
            key(*tree, Key::RIGHT, false);
            key(*tree, Key::DOWN, true);
        }
        if (phase == 179) key(*tree, Key::DOWN, false);
        times.time([&] { bench::record_frame(*tree, *window, canvas); });
    }
    times.report(state);
    state.counters["draw_calls"] = draw_calls;
    tree.reset();
}
BENCHMARK(DigSceneFrameCpu)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
