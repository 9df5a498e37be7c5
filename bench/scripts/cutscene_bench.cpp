// A story page in the cutscene player, headless (SDL_VIDEODRIVER=offscreen):
//  - PageFrameCpu: one frame of a page on the CPU, the per-frame step and
//    the drawing recorded into the canvas (not the rasteriser); counters
//    mean_ms, p99_ms and the draw calls of a real frame. Goal: under 1 ms.
//  - PageTurn: turning to the next page (its picture already loaded, as
//    on the ending pages that share a card), then the frame that shows it.
//
//   build/bench/scripts/bench_cutscene
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/canvas.h"
#include "engine/scene_tree.h"
#include "engine/window.h"
#include "scripts/assets.h"
#include "scripts/cutscene.h"
#include "scripts/story_mode.h"

using namespace zumro;

namespace {

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Page {
    std::unique_ptr<Window> window;
    SceneTree tree;
    Canvas canvas;
    Cutscene* cut = nullptr;

    explicit Page(std::vector<CutscenePage> pages) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = Window::open({.title = "bench", .width = 1280, .height = 720, .vsync = false});
        auto c = std::make_unique<Cutscene>();
        c->setup(std::move(pages), nullptr, Assets::arabic_font(700));
        cut = tree.root()->add_child(std::move(c));
        cut->start();
        for (int i = 0; i < 5; ++i) frame();  // glyphs in the atlas
    }
    void frame() {
        tree.advance(1.0 / 60);
        canvas.begin_frame(window->viewport(), window->pixel_scale());
        tree.draw(canvas);
        tree.end_frame();
    }
    int draw_calls() {
        frame();
        window->begin_frame_target();
        return window->backend().draw(canvas, window->drawable_size(), Color(0, 0, 0, 1)).draw_calls;
    }
};

void PageFrameCpu(benchmark::State& state) {
    Page page(StoryMode::scene_pages("prologue"));
    int calls = page.draw_calls();
    std::vector<double> ms;
    for (auto _ : state) {
        double t0 = thread_cpu_ms();
        page.frame();
        ms.push_back(thread_cpu_ms() - t0);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["mean_ms"] = std::accumulate(ms.begin(), ms.end(), 0.0) / std::max<size_t>(1, ms.size());
    state.counters["p99_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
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
