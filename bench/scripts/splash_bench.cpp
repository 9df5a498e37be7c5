// A frame of the title card, CPU side: its step and the drawing recorded
// into the canvas's command list (the GPU then runs one draw call per
// command), with its draw calls.
//
//   build/bench/scripts/bench_splash
//
// Spring cold: the first spring of a run, per frame. Spring: the title
// springing up again and again (1.3 s to 2.0 s), a new text size every
// frame. Settled: title, subtitle, blinking prompt and a full set of
// sparks. Leaving: the fade to black after a press.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/canvas.h"
#include "engine/scene_tree.h"
#include "scripts/assets.h"
#include "scripts/splash.h"

using namespace zumro;

namespace {

constexpr double DT = 1.0 / 60;

struct Scene {
    SceneTree tree;
    Canvas canvas;
    Splash* splash = nullptr;

    explicit Scene(std::shared_ptr<Font> font) {
        auto s = std::make_unique<Splash>();
        s->load_pictures = false;
        s->font = std::move(font);
        splash = tree.root()->add_child(std::move(s));
    }
    void frame() {
        tree.advance(DT);
        canvas.begin_frame({1280, 720});
        tree.draw(canvas);
        tree.end_frame();
    }
};

enum class Phase { SPRING, SETTLED, LEAVING };

void run(benchmark::State& state, Phase phase) {
    auto font = Assets::font_named("lalezar");
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    Scene s(font);
    const double from = phase == Phase::SPRING ? 1.3 : 3.0;
    while (s.splash->state.t < from) s.frame();
    const SplashState start = s.splash->state;
    for (auto _ : state) {
        SplashState& st = s.splash->state;
        const bool over =
            phase == Phase::SPRING ? st.title_progress() >= 1 : phase == Phase::LEAVING && st.fade > 0.9;
        if (over) st = start;
        if (phase == Phase::LEAVING && !st.leaving) st.press();
        s.frame();
        benchmark::DoNotOptimize(s.canvas.vertex_count());
    }
    state.counters["draw_calls"] = static_cast<double>(s.canvas.command_count());
    state.counters["vertices"] = static_cast<double>(s.canvas.vertex_count());
    state.counters["sparks"] = static_cast<double>(s.splash->state.sparks.size());
}

// The first spring of a run: a fresh font and canvas, so every text size
// is shaped and rasterised anew; the time is per frame of the spring.
void BM_SplashSpringCold(benchmark::State& state) {
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto font = Assets::font_named("lalezar");
        auto s = std::make_unique<Scene>(font);
        while (s->splash->state.t < 1.3) s->frame();
        state.ResumeTiming();
        while (s->splash->state.title_progress() < 1) {
            s->frame();
            ++frames;
        }
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
    state.counters["per_frame_us"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SplashSpring(benchmark::State& state) {
    run(state, Phase::SPRING);
}
void BM_SplashSettled(benchmark::State& state) {
    run(state, Phase::SETTLED);
}
void BM_SplashLeaving(benchmark::State& state) {
    run(state, Phase::LEAVING);
}
BENCHMARK(BM_SplashSpringCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SplashSpring)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplashSettled)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplashLeaving)->Unit(benchmark::kMicrosecond);

}  // namespace
