// The shell, headless (SDL_VIDEODRIVER=offscreen, dummy sound):
//  - StartToFirstMenuFrame: the window opens, the shell starts (font, save,
//    sound manager, menu) and the first menu frame is drawn and shown.
//    Goal: under 300 ms in a Release build.
//  - MenuFrameCpu: one main-page frame on the CPU, update and recording of
//    the canvas (not the rasteriser), with the selection moving now and then;
//    counters mean_ms and p99_ms of the thread's CPU time, and the draw calls
//    of a real frame. Goal: under 2 ms.
//  - MenuGlide100Rows: the same on a page of 100 two-line rows while the
//    list glides (a fling at full speed whenever the last one has died
//    down, so it keeps moving and meets the ends), over the sky backdrop.
//    Goal: under 2 ms.
//  - VoiceTakeEveryFrame: the voice test's dig section (26 lines, each with
//    takes listed) where every frame plays the next take of a line, so
//    every frame builds the page again: rows, captions, new labels shaped.
//    The worst a player's taps can ask of a test page.
//  - PageFrameCpu/race, /plat, /garage: the same on the race page (twenty
//    star grids), the run-mode page (twenty-five grids of 200 cells) and the
//    garage (drawn car icons), the selection moving down and up now and
//    then, which scrolls the list. Goal: under 2 ms.
//  - PageShow/...: building one of those pages afresh, its rows, labels and
//    cells (as a purchase in the garage or a level's return does), and the
//    next frame's layout and recording. Goal: well under a frame (16 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "bench/frame_bench.h"
#include "engine/app_loop.h"
#include "engine/canvas.h"
#include "engine/cmdline.h"
#include "engine/files.h"
#include "engine/scene_tree.h"
#include "engine/ui_scroll_container.h"
#include "engine/window.h"
#include "scripts/app.h"
#include "scripts/app_platform.h"
#include "scripts/audio.h"
#include "scripts/menu.h"
#include "scripts/sound_test_pages.h"

using namespace zumro;

namespace {

void headless() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    static std::string home;
    if (home.empty()) {
        char pattern[] = "/tmp/zumro-bench-XXXXXX";
        home = mkdtemp(pattern);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
    }
    CmdLine::set(std::vector<std::string>{});
}

struct Shell {
    std::unique_ptr<Window> window;
    std::unique_ptr<SceneTree> tree;
    SystemClock clock;
    std::unique_ptr<AppLoop> loop;
    std::unique_ptr<WindowPlatform> platform;
    App* app = nullptr;

    explicit Shell(std::unique_ptr<Window> w) : window(std::move(w)) {
        tree = std::make_unique<SceneTree>();
        loop = std::make_unique<AppLoop>(*window, *tree, clock);
        platform = std::make_unique<WindowPlatform>(*window, *loop);
        AppDeps d;
        d.platform = platform.get();
        d.data_dir = Files::data_dir();
        d.clock = &clock;
        app = tree->root()->add_child(std::make_unique<App>(std::move(d)));
    }
    ~Shell() { tree.reset(); }
};

void StartToFirstMenuFrame(benchmark::State& state) {
    headless();
    for (auto _ : state) {
        auto shell = std::make_unique<Shell>(bench::open_window());
        shell->loop->step(1.0 / 60);
        benchmark::DoNotOptimize(shell->app->menu);
        state.PauseTiming();
        shell.reset();
        state.ResumeTiming();
    }
    state.SetLabel("window open + start-up + first frame drawn");
}
BENCHMARK(StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Frames of the shell's menu on the CPU; `each` runs before every frame.
template <class Each>
void menu_frames(benchmark::State& state, Shell& shell, Each each) {
    for (int i = 0; i < 10; ++i) shell.loop->step(1.0 / 60);  // glyphs in the atlas, layout settled
    int draw_calls = shell.loop->last_stats().draw_calls;
    Canvas canvas;
    bench::FrameTimes times;
    int frame = 0;
    for (auto _ : state)
        times.time([&] {
            each(++frame);
            bench::record_frame(*shell.tree, *shell.window, canvas);
        });
    times.report(state);
    state.counters["draw_calls"] = draw_calls;
}

// Every half second a key moves the selection: `run` presses Down, then as
// many Up.
void move_selection(Shell& shell, int frame, int run) {
    if (frame % 30 != 0) return;
    InputEvent e;
    e.type = InputEvent::Type::KEY;
    e.pressed = true;
    e.key = (frame / 30) % (2 * run) < run ? Key::DOWN : Key::UP;
    shell.tree->feed_input(e);
}

void MenuFrameCpu(benchmark::State& state) {
    headless();
    Shell shell(bench::open_window());
    menu_frames(state, shell, [&](int frame) { move_selection(shell, frame, 4); });
}
BENCHMARK(MenuFrameCpu)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void MenuGlide100Rows(benchmark::State& state) {
    headless();
    Shell shell(bench::open_window());
    shell.loop->step(1.0 / 60);  // the start-up
    Menu& menu = *shell.app->menu;
    menu.builders["bench"] = [] {
        MenuPage p{"مية سطر", {}};
        for (int i = 0; i < 100; ++i)
            p.items.push_back({.title = "المرحلة " + std::to_string(i + 1) + ": درب الذهب",
                               .sub = "سطر تاني فيه وصف المرحلة وكم نجمة أخدت فيها",
                               .act = [] {}});
        return p;
    };
    menu.show_page("bench");
    int dir = 1;
    menu_frames(state, shell, [&](int) {
        if (menu.drag.scroll_vel != 0) return;
        // Died down or met an end: fling again, back the other way at the ends.
        int at = menu.list_scroll->get_scroll();
        if (at <= 0) dir = 1;
        if (static_cast<float>(at) >= menu.list_scroll->get_max() - menu.list_scroll->get_page() - 1)
            dir = -1;
        menu.scroll_by(static_cast<float>(dir) * 7000 / 2.6f);
    });
}
BENCHMARK(MenuGlide100Rows)->Unit(benchmark::kMicrosecond)->Iterations(3000);

void VoiceTakeEveryFrame(benchmark::State& state) {
    headless();
    Shell shell(bench::open_window());
    shell.loop->step(1.0 / 60);  // the start-up
    App& app = *shell.app;
    const SoundTestPages::VoiceSection& dig = SoundTestPages::voice_test()[3];
    for (const std::string& id : dig.ids)  // listed, not there: the rows show them, nothing plays
        for (const char* take : {"", "_2", "_3"})
            app.audio()->entries["vo_" + id + take] = "res://audio/vo/none.ogg";
    app.voice_section = 3;
    app.menu->show_page("voices_group");
    size_t line = 0;
    menu_frames(state, shell,
                [&](int) { app.sound_test->voice_play(dig.ids[line++ % dig.ids.size()], 1, true); });
}
BENCHMARK(VoiceTakeEveryFrame)->Unit(benchmark::kMicrosecond)->Iterations(1000);

// The pages by their keys, in the benchmarks' argument order.
const char* const PAGES[] = {"race", "plat", "garage"};

void PageFrameCpu(benchmark::State& state) {
    headless();
    Shell shell(bench::open_window());
    shell.loop->step(1.0 / 60);  // the start-up
    std::string page = PAGES[state.range(0)];
    shell.app->menu->show_page(page);
    state.SetLabel(page);
    menu_frames(state, shell, [&](int frame) { move_selection(shell, frame, 8); });
}
BENCHMARK(PageFrameCpu)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void PageShow(benchmark::State& state) {
    headless();
    Shell shell(bench::open_window());
    shell.loop->step(1.0 / 60);
    std::string page = PAGES[state.range(0)];
    Menu& menu = *shell.app->menu;
    menu.show_page(page);
    state.SetLabel(page);
    state.counters["rows"] = static_cast<double>(menu.rows.size());
    menu_frames(state, shell, [&](int) { menu.show_page_again(); });
}
BENCHMARK(PageShow)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
