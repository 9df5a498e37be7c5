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

#include "bench/frame_bench.h"
#include "classic/scripts/game.h"
#include "engine/app_loop.h"
#include "engine/random.h"

using namespace zumro;

namespace {

// A cave ringed by rock, the start door in its middle, every other cell one
// of the things that move or live, with a fifth left empty so they do.
cave::CaveDef busy_cave(int w, int h, const char* skin, uint64_t seed) {
    static constexpr char MOVERS[] = "334444WVLbcdefg5678ikop0000";
    Random rng(seed);
    cave::CaveDef c;
    c.width = w;
    c.height = h;
    c.id = "bench";
    c.skin = skin;
    c.time = 999;
    c.quota = 10;
    c.modern = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char ch = MOVERS[rng.below(sizeof MOVERS - 1)];
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) ch = 'a';
            if (std::abs(x - w / 2) <= 1 && std::abs(y - h / 2) <= 1) ch = '0';
            if (x == w / 2 && y == h / 2) ch = 'l';
            if (x == w - 2 && y == h - 2) ch = 'm';
            c.tiles += ch;
        }
    return c;
}

struct Scene : bench::SceneFrame<cave::Game> {
    explicit Scene(std::vector<std::string> words,
                   std::function<std::unique_ptr<cave::CaveBuilder>()> builder = nullptr,
                   cave::CaveList caves = {})
        : SceneFrame(std::move(words), [&] {
              auto g = std::make_unique<cave::Game>();
              const std::string dir = (std::filesystem::temp_directory_path() / "bench_cave_game").string();
              std::filesystem::create_directories(dir);
              g->save_path = dir + "/progress.json";
              if (builder) g->make_builder = std::move(builder);
              g->caves = std::move(caves);
              return g;
          }) {}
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
    bench::count_draws(state, *s.win, s.canvas);
    state.counters["cells"] = s.node->renderer().cells_drawn;
    state.counters["ticks"] = s.node->flow()->sim.ticks;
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
    bench::count_draws(state, *s.win, s.canvas);
}
BENCHMARK(BM_LoadingFrame)->Unit(benchmark::kMicrosecond);

// A busy cave: the cells and movers the renderer visits and their draw calls.
void BM_CaveRenderFrame(benchmark::State& state, int w, int h, const char* skin) {
    Scene s({"--classic", "--level=1", "--demo"}, nullptr, {busy_cave(w, h, skin, 7)});
    if (!s.win) {
        state.SkipWithError("no window (set SDL_VIDEODRIVER=offscreen)");
        return;
    }
    for (int i = 0; i < 150; ++i) s.frame();  // past the intro and the hero's birth
    for (auto _ : state) s.frame();
    bench::count_draws(state, *s.win, s.canvas);
    state.counters["cells"] = s.node->renderer().cells_drawn;
    state.counters["movers"] = s.node->renderer().movers_drawn;
}

// An own-sized cave full of movers, followed at zoom 1.5.
BENCHMARK_CAPTURE(BM_CaveRenderFrame, movers_50x30, 50, 30, "volcano")->Unit(benchmark::kMicrosecond);
// The largest cave an originals file may hold: only the cells in view are drawn.
BENCHMARK_CAPTURE(BM_CaveRenderFrame, originals_256x256, 256, 256, "crystal")->Unit(benchmark::kMicrosecond);

}  // namespace
