// The cave effects' cost per frame under the worst cave: the own cave with
// the most diamonds, every one of them collected in one chain of blasts
// (a blast and a pick-up at each diamond's cell in a single tick). A frame
// is the events of that tick when it falls, the ageing and the recording of
// the drawing into the canvas's command list (the CPU side; the rasteriser
// is not measured). The goal is under 0.5 ms per frame. A third line sets
// off every cell of a cave of the largest own size at once: the caps on
// particles and rings hold the cost there too, as for any cave read from a file.
//   ./build/bench/classic/bench_classic_cave_effects
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "classic/scripts/cave_effects.h"
#include "classic/scripts/cave_flow.h"
#include "classic/scripts/game_caves.h"
#include "engine/canvas.h"

using namespace zumro;
using namespace zumro::cave;

namespace {

CaveDef richest_cave() {
    const CaveList caves = GameCaves::all();
    CaveDef best = caves.front();
    long most = -1;
    for (const CaveDef& c : caves) {
        const long n = std::count(c.tiles.begin(), c.tiles.end(), '4');
        if (!c.tutorial && n > most) {
            most = n;
            best = c;
        }
    }
    return best;
}

struct Scene {
    CaveEffects fx;
    std::unique_ptr<CaveFlow> flow;
    std::vector<SimEvent> chain;
    Canvas canvas;

    // w > 0: a cave of w x h diamonds instead, every cell in the chain.
    explicit Scene(int w = 0, int h = 0) {
        CaveFlow::Env env;
        env.fx = &fx;
        env.save_path = "";  // nothing is saved
        flow = std::make_unique<CaveFlow>(std::move(env));
        CaveDef cave = richest_cave();
        if (w > 0) {
            cave.width = w;
            cave.height = h;
            cave.tiles.assign(static_cast<size_t>(w * h), '4');
        }
        flow->start(CaveOptions::read({"--level=1"}), {cave});
        flow->state = CaveState::play;
        const Sim& s = flow->sim;
        for (int i = 0; i < s.w * s.h; ++i) {
            if (s.cell[static_cast<size_t>(i)] != DIAMOND) continue;
            chain.push_back(SimEvent{EventKind::explode, i % s.w, i / s.w, 0, {0, 0}});
            chain.push_back(SimEvent{EventKind::collect, i % s.w, i / s.w, 0, {0, 0}});
        }
    }
    void frame(bool chain_now) {
        if (chain_now) {
            fx.begin_tick();
            for (const SimEvent& e : chain) fx.on_event(e, flow->fb);
        }
        fx.update(1.0 / 60);
        canvas.begin_frame({1280, 720});
        canvas.set_layer(Canvas::WORLD_LAYER);
        fx.draw(canvas);
    }
};

// every: the chain goes off every this many frames (8: every tick at 60
// frames a second, so the list stays full; 60: once a second, fading out).
void BM_CaveEffectsFrame(benchmark::State& state, int every, int w, int h) {
    Scene s(w, h);
    int f = 0;
    size_t most = 0, rings = 0;
    for (auto _ : state) {
        s.frame(f++ % every == 0);
        most = std::max(most, s.fx.fx.size());
        rings = std::max(rings, s.fx.rings.size());
        benchmark::DoNotOptimize(s.canvas.vertex_count());
    }
    state.counters["diamonds"] = static_cast<double>(s.chain.size() / 2);
    state.counters["most_particles"] = static_cast<double>(most);
    state.counters["most_rings"] = static_cast<double>(rings);
    state.counters["vertices"] = static_cast<double>(s.canvas.vertex_count());
}

BENCHMARK_CAPTURE(BM_CaveEffectsFrame, chain_every_tick, 8, 0, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CaveEffectsFrame, chain_once_a_second, 60, 0, 0)->Unit(benchmark::kMicrosecond);
// The largest own cave's size (50 x 30), every cell a diamond in the chain.
BENCHMARK_CAPTURE(BM_CaveEffectsFrame, every_cell_every_tick, 8, 50, 30)->Unit(benchmark::kMicrosecond);

}  // namespace
