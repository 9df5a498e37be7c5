// One frame of 10,000 mixed primitives and 100 outlined labels, recorded and
// batched into the canvas's command list (the CPU side of a frame; the GPU
// then runs one draw call per command). Goal: under 2 ms a frame on one core
// and under 50 draw calls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/canvas.h"
#include "engine/font.h"
#include "engine/random.h"

using namespace zumro;

namespace {

const char* ARABIC = "/usr/share/fonts/truetype/noto/NotoKufiArabic-Regular.ttf";
const char* LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Prim {
    int kind;
    Vec2 p;
    float s;
    Color c;
};

std::vector<Prim> make_prims(int n) {
    Random r(7);
    std::vector<Prim> v;
    v.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Prim p;
        p.kind = static_cast<int>(r.below(8));
        p.p = Vec2(static_cast<float>(r.below(1280)), static_cast<float>(r.below(720)));
        p.s = 4 + static_cast<float>(r.below(28));
        p.c = Color(r.below(256) / 255.0f, r.below(256) / 255.0f, r.below(256) / 255.0f, 0.9f);
        v.push_back(p);
    }
    return v;
}

void record(Canvas& c, const std::vector<Prim>& prims, Font& font, const TextureRef* tex) {
    c.begin_frame({1280, 720});
    c.set_layer(0);
    for (const Prim& p : prims) {
        switch (p.kind) {
            case 0:
                c.draw_rect({p.p, {p.s, p.s * 0.6f}}, p.c);
                break;
            case 1:
                c.draw_circle(p.p, p.s * 0.5f, p.c);
                break;
            case 2:
                c.draw_circle(p.p, p.s * 0.5f, p.c, true);
                break;
            case 3:
                c.draw_line(p.p, p.p + Vec2(p.s, p.s * 0.5f), p.c, 2, true);
                break;
            case 4: {
                const Vec2 pts[4] = {p.p, p.p + Vec2(p.s, 4), p.p + Vec2(p.s * 0.5f, p.s),
                                     p.p + Vec2(-4, p.s * 0.7f)};
                c.draw_polygon(pts, p.c);
                break;
            }
            case 5:
                c.draw_rounded_rect({p.p, {p.s * 2, p.s}}, p.c, CornerRadii::all(p.s * 0.3f));
                break;
            case 6: {
                const Vec2 pts[3] = {p.p, p.p + Vec2(p.s, p.s), p.p + Vec2(2 * p.s, 0)};
                c.draw_polyline(pts, p.c, 3, true, LineCap::ROUND);
                break;
            }
            default:
                c.draw_texture_rect(tex[static_cast<int>(p.s) % 4], {p.p, {p.s, p.s}}, p.c,
                                    {.src = {{0, 0}, {32, 32}}});
                break;
        }
    }
    c.set_layer(10);
    TextStyle st{.size = 28,
                 .color = Color(1, 0.97f, 0.85f),
                 .outline_size = 6,
                 .outline_color = Color(0, 0, 0, 0.85f),
                 .direction = TextDirection::RTL};
    for (int i = 0; i < 100; ++i)
        c.draw_text(font, {1260.0f - (i % 4) * 300.0f, 30.0f + (i / 4) * 27.0f},
                    "النقاط " + std::to_string(i * 37) + " ★ Zumro", st);
}

void BM_CanvasFrame(benchmark::State& state) {
    auto font = Font::load({ARABIC, LATIN});
    if (!font) {
        state.SkipWithError("fonts missing");
        return;
    }
    const TextureRef tex[4] = {{1, 64, 64, true}, {2, 64, 64, true}, {3, 128, 128, true}, {4, 32, 32, false}};
    auto prims = make_prims(10000);
    Canvas c;
    record(c, prims, *font, tex);  // warm: glyphs rasterised, layouts cached, buffers grown
    for (auto _ : state) {
        record(c, prims, *font, tex);
        benchmark::DoNotOptimize(c.vertex_count());
    }
    state.counters["draw_calls"] = static_cast<double>(c.command_count());
    state.counters["vertices"] = static_cast<double>(c.vertex_count());
    std::printf("canvas frame: %zu draw calls, %zu vertices\n", c.command_count(), c.vertex_count());
}
BENCHMARK(BM_CanvasFrame)->Unit(benchmark::kMillisecond);

}  // namespace
