// What the scene benchmarks share: an offscreen window, one frame's CPU side
// (the tree's update and the recording of its drawing, not the rasteriser),
// the draw calls GL makes for a recording, and per-frame thread CPU times.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/canvas.h"
#include "engine/cmdline.h"
#include "engine/scene_tree.h"
#include "engine/window.h"

namespace zumro::bench {

inline std::unique_ptr<Window> open_window() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return Window::open({.title = "bench", .width = 1280, .height = 720, .vsync = false});
}

// One fixed step of the tree and its drawing recorded into `canvas`.
inline void record_frame(SceneTree& tree, const Window& win, Canvas& canvas) {
    tree.advance(1.0 / 60);
    canvas.begin_frame(win.viewport(), win.pixel_scale());
    tree.draw(canvas);
    tree.end_frame();
}

// Sends the recording through GL once and puts its draw calls, vertices and
// commands in the counters.
inline FrameStats count_draws(benchmark::State& state, Window& win, Canvas& canvas) {
    const FrameStats st = win.backend().draw(canvas, win.drawable_size(), Color(0, 0, 0, 1));
    state.counters["draw_calls"] = st.draw_calls;
    state.counters["vertices"] = static_cast<double>(st.vertices);
    state.counters["commands"] = static_cast<double>(canvas.command_count());
    return st;
}

inline double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Thread CPU time per frame, given as the counters mean_ms and p99_ms.
struct FrameTimes {
    std::vector<double> ms;

    template <class F>
    void time(F&& f) {
        const double t0 = thread_cpu_ms();
        f();
        ms.push_back(thread_cpu_ms() - t0);
    }
    void report(benchmark::State& state) {
        std::sort(ms.begin(), ms.end());
        state.counters["mean_ms"] =
            std::accumulate(ms.begin(), ms.end(), 0.0) / std::max<size_t>(1, ms.size());
        state.counters["p99_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    }
};

// A node of type N alone under a tree in an offscreen window. The command
// line is set before the node is made: nodes read it when built.
template <class N>
struct SceneFrame {
    std::unique_ptr<Window> win = open_window();
    SceneTree tree;
    Canvas canvas;
    N* node = nullptr;

    template <class Make>
    SceneFrame(std::vector<std::string> words, Make make) {
        CmdLine::set(std::move(words));
        node = tree.root()->add_child(make());
    }
    void frame() { record_frame(tree, *win, canvas); }
};

}  // namespace zumro::bench
