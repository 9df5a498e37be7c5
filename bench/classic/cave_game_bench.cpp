// One frame of the cave game: the node's update (flow, ticks, camera, lamp)
// and the recording of its drawing into the canvas's command list, the CPU
// side of a frame (the rasteriser is not measured). The counters give the
// draw calls the GL backend makes for that list. Run headless:
//   SDL_VIDEODRIVER=offscreen ./build/bench/classic/bench_classic_cave_game
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "classic/scripts/game.h"
#include "engine/app_loop.h"
#include "engine/cmdline.h"
#include "engine/window.h"

using namespace zumro;

namespace {

struct Scene {
    std::unique_ptr<Window> win;
    SceneTree tree;
    cave::Game* game = nullptr;
    Canvas canvas;

    explicit Scene(std::vector<std::string> words,
                   std::function<std::unique_ptr<cave::CaveBuilder>()> builder = nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        win = Window::open({.title = "bench", .width = 1280, .height = 720, .vsync = false});
        CmdLine::set(std::move(words));
        auto g = std::make_unique<cave::Game>();
        const std::string dir = (std::filesystem::temp_directory_path() / "bench_cave_game").string();
        std::filesystem::create_directories(dir);
        g->save_path = dir + "/progress.json";
        if (builder) g->make_builder = std::move(builder);
        game = tree.root()->add_child(std::move(g));
    }
    void frame() {
        tree.advance(1.0 / 60);
        canvas.begin_frame(win->viewport(), win->pixel_scale());
        tree.draw(canvas);
        tree.end_frame();
    }
};

// The first own cave followed at zoom 1.5, the hero walking the demo pattern.
void BM_CaveFrame(benchmark::State& state, std::vector<std::string> words) {
    Scene s(std::move(words));
    if (!s.win) {
        state.SkipWithError("no window (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    for (int i = 0; i < 120; ++i) s.frame();  // past the intro, ticking
    for (auto _ : state) s.frame();
    const FrameStats st = s.win->backend().draw(s.canvas, s.win->drawable_size(), Color(0, 0, 0, 1));
    state.counters["draw_calls"] = st.draw_calls;
    state.counters["commands"] = static_cast<double>(s.canvas.command_count());
    state.counters["cells"] = s.game->renderer().cells_drawn;
    state.counters["ticks"] = s.game->flow()->sim.ticks;
}

BENCHMARK_CAPTURE(BM_CaveFrame, followed_cave, std::vector<std::string>{"--classic", "--level=7", "--demo"})
    ->Unit(benchmark::kMicrosecond);
// A lesson fitted whole: every cell in view.
BENCHMARK_CAPTURE(BM_CaveFrame, whole_lesson, std::vector<std::string>{"--classic", "--level=2", "--demo"})
    ->Unit(benchmark::kMicrosecond);
// The cave menu over its drawn background: the world list, and the grid of
// world 0 (26 tiles with their labels).
BENCHMARK_CAPTURE(BM_CaveFrame, menu, std::vector<std::string>{"--classic", "--menu"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CaveFrame, menu_grid, std::vector<std::string>{"--classic", "--world=0"})
    ->Unit(benchmark::kMicrosecond);

// A builder that never finishes: the loading screen as long as a build runs.
struct Endless : cave::CaveBuilder {
    bool start(int, int, int64_t) override { return true; }
    bool done() override { return false; }
    std::optional<cave::CaveDef> take() override { return std::nullopt; }
    void finish() override {}
};

void BM_LoadingFrame(benchmark::State& state) {
    Scene s({"--classic", "--mode=daily"}, [] { return std::make_unique<Endless>(); });
    if (!s.win) {
        state.SkipWithError("no window (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    for (int i = 0; i < 10; ++i) s.frame();
    for (auto _ : state) s.frame();
    const FrameStats st = s.win->backend().draw(s.canvas, s.win->drawable_size(), Color(0, 0, 0, 1));
    state.counters["draw_calls"] = st.draw_calls;
    state.counters["commands"] = static_cast<double>(s.canvas.command_count());
}
BENCHMARK(BM_LoadingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
