// The dig scene's look, the CPU side of a frame (the rasteriser is not
// measured), on the stand-in stage of the tests:
//   - the terrain: the whole cell array uploaded into its texture; the plain
//     drawing's painting of every cell (its stand-in when the material fails);
//   - a busy frame: the camera, the terrain inputs and the recording of the
//     drawing (terrain, 17 boulders, debris and sticks, the level's creatures,
//     the puppet, bars, guide and a full particle list) into the command
//     list, with the draw calls the GL backend makes for it;
//   - the effects: one tick of a full particle list, a dynamite blast's
//     effects into a full list (the sparks and smoke pass the cap), and the
//     digger's dig event with its particles.
// Run headless:
//   SDL_VIDEODRIVER=offscreen ./build/bench/scripts/bench_dig_look
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/window.h"
#include "scripts/terrain.h"
#include "tests/scripts/dig_look_stage.h"

using namespace zumro;
using namespace zumro::dig;
using zumro::dig::test::DigLookStage;

namespace {

std::unique_ptr<Window>& window() {
    static std::unique_ptr<Window> w = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        return Window::open({.title = "bench", .width = 1280, .height = 720, .vsync = false});
    }();
    return w;
}

// Level 4 with the digger in a cave among creatures, every body falling and
// the particle list full.
std::unique_ptr<DigLookStage> busy_stage() {
    auto s = std::make_unique<DigLookStage>();
    s->build();
    s->install(4);
    s->place({900, 1500});
    DigInput walk;
    walk.move = 1;
    for (int i = 0; i < 30; ++i) s->tick(walk);
    for (int i = 0; i < 60; ++i) s->rocks->add_chunk({880.0 + i, 1400}, {0, 0});
    for (int i = 0; i < 6; ++i) s->rocks->add_tnt({860.0 + 10 * i, 1420}, {0, 0}, 60);
    for (int i = 0; i < 8; ++i) {
        CreatureRecord& c =
            s->creatures->add(i % 2 ? CreatureRecord::BAT : CreatureRecord::BURROWER, {820.0 + 25 * i, 1440});
        for (int k = 0; k < 7; ++k) c.segs.push_front(c.p + zumro::dig::Vec2{-5.0 * k, 0});
    }
    s->f.guide_kind = "gold";
    s->f.guide_to = {1200, 1600};
    s->pabo->breath = 0.5;
    s->pabo->gas_t = 0.6;
    DigBodies b = s->bodies();
    while (s->f.particles.size() < DigEffects::MAX_PARTICLES) s->fx.spawn_dirt({900, 1450}, 40);
    s->fx.boom_fx({900, 1450}, 15, b);  // sparks and smoke beyond the cap
    s->f.dead_t = 0;
    s->frame(1.0 / 60);
    return s;
}

void BM_TerrainUpload(benchmark::State& state) {
    if (!window()) return state.SkipWithError("no window (set SDL_VIDEODRIVER=offscreen)");
    Terrain t;
    t.build();
    World w;
    w.setup(448, 720);
    w.generate(58);
    for (auto _ : state) t.upload(w);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(w.cells.size()));
}
BENCHMARK(BM_TerrainUpload)->Unit(benchmark::kMicrosecond);

void BM_TerrainPlainPaint(benchmark::State& state) {
    World w;
    w.setup(448, 720);
    w.generate(58);
    std::vector<uint8_t> tones(w.cells.size(), 3), rgba(w.cells.size() * 4);
    for (auto _ : state) {
        Terrain::paint_plain(w.cells.data(), tones.data(), w.W, w.H, rgba.data());
        benchmark::DoNotOptimize(rgba.data());
    }
    state.counters["cells"] = static_cast<double>(w.cells.size());
}
BENCHMARK(BM_TerrainPlainPaint)->Unit(benchmark::kMicrosecond);

void BM_BusyFrame(benchmark::State& state) {
    if (!window()) return state.SkipWithError("no window (set SDL_VIDEODRIVER=offscreen)");
    auto s = busy_stage();
    Canvas c;
    for (auto _ : state) {
        s->frame(1.0 / 60);
        c.begin_frame(window()->viewport(), window()->pixel_scale());
        s->draw(c);
    }
    const FrameStats st = window()->backend().draw(c, window()->drawable_size(), Color(0, 0, 0, 1));
    state.counters["draw_calls"] = st.draw_calls;
    state.counters["vertices"] = static_cast<double>(st.vertices);
    state.counters["particles"] = static_cast<double>(s->f.particles.size());
    state.counters["bodies"] = static_cast<double>(s->rocks->bodies.size());
    state.counters["creatures"] = static_cast<double>(s->creatures->list.size());
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

// The effects without a window: a boxed level-sized world.
struct FxStage {
    World world;
    std::unique_ptr<Rocks> rocks;
    std::unique_ptr<Pabo> pabo;
    Progress progress;
    Run run;
    DigSceneState f;
    zumro::dig::test::HeardPort heard;
    DigEffects fx{f, heard, 9};
    FxStage() {
        world.setup(448, 720);
        world.generate(58);
        rocks = std::make_unique<Rocks>(&world, 1);
        pabo = std::make_unique<Pabo>(&world, &rocks->bodies);
        pabo->pos = {900, 1500};
        run.start(progress, 4);
        f.mode = "play";
    }
    DigBodies bodies() { return {&world, pabo.get(), rocks.get(), nullptr, &run}; }
    void fill() {
        f.particles.clear();
        while (f.particles.size() < DigEffects::MAX_PARTICLES) fx.spawn_dirt({900, 1450}, 40);
        for (Particle& p : f.particles) p.l = p.m = 1e9;  // nothing dies while timed
    }
};

void BM_ParticleStep(benchmark::State& state) {
    FxStage s;
    s.fill();
    for (auto _ : state) s.fx.step_particles(1.0 / 60);
    state.counters["particles"] = static_cast<double>(s.f.particles.size());
}
BENCHMARK(BM_ParticleStep)->Unit(benchmark::kMicrosecond);

void BM_BlastIntoAFullList(benchmark::State& state) {
    FxStage s;
    s.pabo->pos = {4000, 4000};
    DigBodies b = s.bodies();
    size_t after = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.fill();
        s.heard.clear();
        state.ResumeTiming();
        s.fx.boom_fx({900, 1450}, 15, b);
        after = s.f.particles.size();
    }
    state.counters["particles_after"] = static_cast<double>(after);
}
BENCHMARK(BM_BlastIntoAFullList)->Unit(benchmark::kMicrosecond);

void BM_DigEvent(benchmark::State& state) {
    FxStage s;
    DigBodies b = s.bodies();
    for (auto _ : state) {
        if (s.f.particles.size() > 300) s.f.particles.clear();
        s.heard.clear();
        s.fx.on_pabo_event(Pabo::DIG, b);
    }
}
BENCHMARK(BM_DigEvent)->Unit(benchmark::kNanosecond);

}  // namespace
