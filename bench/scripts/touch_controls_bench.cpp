// A frame of the touch overlay over nothing else, CPU side: the per-frame
// step and the drawing recorded into the canvas's command list (the GPU
// then runs one draw call per command).
//
//   build/bench/scripts/bench_touch_controls
//
// Busy: every frame a layout (as after a resize), two fingers moving over
// buttons and the stick, so the drawing is recorded anew. Steady: nothing
// changes, the kept drawing is only replayed. Arrange: a finger dragging a
// group on the arrange screen, with its texts. Each for the four kinds.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/canvas.h"
#include "engine/scene_tree.h"
#include "scripts/assets.h"
#include "scripts/touch_controls.h"

using namespace zumro;

namespace {

const char* const KINDS[4] = {"physics", "classic", "platformer", "racing"};

struct Scene {
    SceneTree tree;
    Canvas canvas;
    TouchControls* tc = nullptr;
    uint64_t frame = 0;

    Scene(const char* kind, const char* style, std::shared_ptr<Font> font) {
        TouchControls::reset_settings();
        TouchControls::settings().style = style;
        auto* layer = tree.root()->add_child(std::make_unique<Node>());
        layer->layer = 10;
        auto t = std::make_unique<TouchControls>();
        t->kind = kind;
        t->font = std::move(font);
        tc = layer->add_child(std::move(t));
        step(false, false);
    }

    void touch(InputEvent::Type type, bool pressed, int finger, Vec2 p, uint32_t down) {
        InputEvent e{.type = type, .pressed = pressed, .pos = p, .finger = finger, .fingers_down = down};
        tree.feed_input(e);
    }

    void step(bool busy, bool arranging) {
        ++frame;
        if (busy) {
            tc->layout({1280, 720}, 0, 0);
            float s = static_cast<float>(std::sin(frame * 0.1));
            const auto& L = tc->buttons();
            Rect2 a = L.front().rect, b = L[L.size() / 2].rect;
            Vec2 pa = a.pos + a.size * (0.5f + 0.3f * s), pb = b.pos + b.size * (0.5f - 0.3f * s);
            if (frame % 30 == 1) {
                touch(InputEvent::Type::TOUCH, true, 0, pa, 1);
                if (!arranging) touch(InputEvent::Type::TOUCH, true, 1, pb, 3);
            }
            touch(InputEvent::Type::TOUCH_DRAG, false, 0, pa, arranging ? 1 : 3);
            if (!arranging) touch(InputEvent::Type::TOUCH_DRAG, false, 1, pb, 3);
        }
        tree.advance(1.0 / 60);
        canvas.begin_frame({1280, 720});
        tree.draw(canvas);
        tree.end_frame();
    }
};

void run(benchmark::State& state, const char* style, bool busy, bool arranging) {
    auto font = Assets::arabic_font(700);
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    const char* kind = KINDS[state.range(0)];
    Scene s(kind, style, font);
    if (arranging) s.tc->begin_arrange();
    for (int i = 0; i < 60; ++i) s.step(busy, arranging);  // warm: glyphs, layouts, buffers
    for (auto _ : state) {
        s.step(busy, arranging);
        benchmark::DoNotOptimize(s.canvas.vertex_count());
    }
    state.SetLabel(std::string(kind) + " " + style);
    state.counters["draw_calls"] = static_cast<double>(s.canvas.command_count());
    state.counters["vertices"] = static_cast<double>(s.canvas.vertex_count());
    TouchControls::reset_settings();
}

void BM_TouchBusy(benchmark::State& state) {
    run(state, "dpad", true, false);
}
void BM_TouchBusyStick(benchmark::State& state) {
    run(state, "stick", true, false);
}
void BM_TouchSteady(benchmark::State& state) {
    run(state, "dpad", false, false);
}
void BM_TouchArrange(benchmark::State& state) {
    run(state, "stick", true, true);
}
BENCHMARK(BM_TouchBusy)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchBusyStick)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchSteady)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchArrange)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
