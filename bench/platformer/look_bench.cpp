// The run mode's look on the CPU: the heaviest backdrop (cloud islands at
// night with no pictures: gradient, glow, moon, 70 stars, 18 drawn clouds, the
// rainbow, nine low clouds and two bands of hills) plus a screen of drawn
// props (a tree or bush on every column, a flower on every column), recorded
// into the canvas's command list. Goal: under 0.3 ms a frame and at most 4
// draw calls. Other lands and themes are listed for comparison.
#include <benchmark/benchmark.h>

#include "engine/canvas.h"
#include "platformer/look.h"

using namespace zumro;
using namespace zumro::plat;

namespace {

const char* const THEMES[4] = {"day", "dawn", "dusk", "night"};
const Vec2 VP(1280, 720);

void frame(Canvas& c, int land, const char* theme, double t) {
    c.begin_frame(VP);
    Look::draw_sky(c, VP, 40 * t, t, theme, land);
    const Color tint = Look::sky(theme).tint;
    for (int col = 0; col < 20; ++col) {
        const Vec2 foot(col * 64 + 32.0f, 600);
        if (col % 2 == 0)
            Look::draw_tree(c, foot, 1 + 0.02f * col, land, tint);
        else
            Look::draw_bush(c, foot, 1, land, tint);
        Look::draw_flower(c, foot + Vec2(14, 0), Look::PALETTES[land].flower[col % 4], t, tint);
    }
}

void BM_SkyAndProps(benchmark::State& state) {
    Look::reset();
    Look::set_loader([](const std::string&) { return LookPicture{}; });  // an empty picture folder
    const int land = static_cast<int>(state.range(0));
    const char* theme = THEMES[state.range(1)];
    Canvas c;
    double t = 0;
    frame(c, land, theme, t);  // warm: buffers grown, the cache filled
    for (auto _ : state) {
        t += 1.0 / 60;
        frame(c, land, theme, t);
        benchmark::DoNotOptimize(c.vertex_count());
    }
    state.counters["draw_calls"] = static_cast<double>(c.command_count());
    state.counters["vertices"] = static_cast<double>(c.vertex_count());
}
BENCHMARK(BM_SkyAndProps)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 3}})->Unit(benchmark::kMicrosecond);

}  // namespace
