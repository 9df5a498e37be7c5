// A story page in the cutscene player, headless (SDL_VIDEODRIVER=offscreen):
//  - PageFrameCpu: one frame of a page on the CPU, the per-frame step and
//    the drawing recorded into the canvas (not the rasteriser); counters
//    mean_ms, p99_ms and the draw calls of a real frame. Goal: under 1 ms.
//  - PageTurn: turning to the next page (its picture already loaded, as
//    on the ending pages that share a card), then the frame that shows it.
//
//   build/bench/scripts/bench_cutscene
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/frame_bench.h"
#include "scripts/assets.h"
#include "scripts/cutscene.h"
#include "scripts/story_mode.h"

using namespace zumro;

namespace {

struct Page {
    std::unique_ptr<Window> window;
    SceneTree tree;
    Canvas canvas;
    Cutscene* cut = nullptr;

    explicit Page(std::vector<CutscenePage> pages) {
        window = bench::open_window();
        auto c = std::make_unique<Cutscene>();
        c->setup(std::move(pages), nullptr, Assets::arabic_font(700));
        cut = tree.root()->add_child(std::move(c));
        cut->start();
        for (int i = 0; i < 5; ++i) frame();  // glyphs in the atlas
    }
    void frame() { bench::record_frame(tree, *window, canvas); }
    int draw_calls() {
        frame();
        window->begin_frame_target();
        return window->backend().draw(canvas, window->drawable_size(), Color(0, 0, 0, 1)).draw_calls;
    }
};

void PageFrameCpu(benchmark::State& state) {
    Page page(StoryMode::scene_pages("prologue"));
    int calls = page.draw_calls();
    bench::FrameTimes times;
    for (auto _ : state) times.time([&] { page.frame(); });
    times.report(state);
    state.counters["draw_calls"] = calls;
    state.counters["picture"] = page.cut->picture_path().empty() ? 0 : 1;
}
BENCHMARK(PageFrameCpu)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void PageTurn(benchmark::State& state) {
    // Many pages over one card: every turn keeps the picture and lays out new words.
    std::vector<CutscenePage> pages;
    for (int i = 0; i < 64; ++i)
        for (const CutscenePage& p : StoryMode::ending_pages(i % StoryMode::STORY_WORLDS))
            pages.push_back({.card = "ice_card.jpg", .who = p.who, .text = p.text, .voice = p.voice});
    Page page(pages);
    for (auto _ : state) {
        if (!page.cut->active()) {
            state.PauseTiming();
            page.cut->start();
            state.ResumeTiming();
        }
        page.cut->next();
        page.frame();
    }
}
BENCHMARK(PageTurn)->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace
