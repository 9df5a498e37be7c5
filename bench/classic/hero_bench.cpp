// The hero puppet on the CPU: one pose solved, and one pose solved and
// recorded into the canvas (13 textured parts), as every scene that shows the
// hero does once a frame; and the cave hero's whole frame (easing, cycles,
// effects and drawing). Pictures are made-up texture refs of the real art's
// sizes, so no GPU is needed. Goal: well under 0.05 ms a frame, at most 2
// draw calls (13 pictures over 8 texture slots).
#include <benchmark/benchmark.h>

#include <numbers>
#include <string>

#include "classic/scripts/cave_hero.h"
#include "classic/scripts/hero_rig.h"

using namespace zumro;
using namespace zumro::cave;

namespace {

const std::string PARTS = std::string(ZUMRO_SOURCE_DIR) + "/classic/art/hero/parts";

RigPicture fake(const Image& img) {
    static uint32_t next = 1;
    return {{next++, img.width(), img.height(), true}, nullptr};
}

RigState walking(double t) {
    RigState st;
    st.walk = 0.8;
    st.phase = 25.13 * t;
    st.dig = 0.4;
    st.dig_phase = 4 * t;
    st.scared = 0.1;
    st.t = t;
    return st;
}

void BM_RigSolve(benchmark::State& state) {
    HeroRig rig;
    rig.make_picture = fake;
    if (!rig.load_from(PARTS)) state.SkipWithError(rig.reason.c_str());
    double t = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rig.solve(walking(t)));
        t += 1.0 / 60;
    }
}
BENCHMARK(BM_RigSolve);

void BM_RigDraw(benchmark::State& state) {
    HeroRig rig;
    rig.make_picture = fake;
    if (!rig.load_from(PARTS)) state.SkipWithError(rig.reason.c_str());
    Canvas c;
    double t = 0;
    for (auto _ : state) {
        c.begin_frame({1280, 720});
        benchmark::DoNotOptimize(rig.draw(c, walking(t), Xform2D::make(0.05f, {640, 400}).scaled({-1, 1})));
        t += 1.0 / 60;
    }
    state.counters["draw_calls"] = static_cast<double>(c.command_count());
}
BENCHMARK(BM_RigDraw);

class NoFx : public CaveHeroFx {
public:
    void sfx(std::string_view, double, double, int) override {}
    void dust(Vec2, Vec2, double, Color, double, double) override {}
};

void BM_CaveHeroFrame(benchmark::State& state) {
    CaveHero hero(1);
    if (!hero.setup_rig(true, PARTS, fake)) state.SkipWithError("no puppet");
    Sim sim;
    sim.w = sim.h = 3;
    sim.cell.assign(9, EMPTY);
    sim.dirv.assign(9, -1);
    sim.player_idx = 4;
    sim.dirv[4] = 0;
    NoFx fx;
    Canvas c;
    CaveHeroView view;
    int frame = 0;
    for (auto _ : state) {
        view.anim = frame / 60.0;
        if (frame % 8 == 0) hero.on_step(sim, fx);
        if (frame % 8 == 4) hero.on_dig(0);
        hero.update(1.0 / 60, true, sim, view, fx);
        c.begin_frame({1280, 720});
        hero.draw(c, {128, 64}, sim, view);
        ++frame;
    }
    state.counters["draw_calls"] = static_cast<double>(c.command_count());
}
BENCHMARK(BM_CaveHeroFrame);

}  // namespace
