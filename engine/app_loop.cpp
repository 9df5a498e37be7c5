/*
 * Drives the frame: input goes to the tree, the tree advances and records into _canvas, and the
 * recording is then drawn, captured and presented as needed. The step() without arguments just
 * chooses the time and passes it to step(double). Captures asked for through the loop or the tree
 * meet in _capture_path.
 */
#include "engine/app_loop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/files.h"

namespace zumro {

AppLoop::AppLoop(Window& window, SceneTree& tree, const Clock& clock)
    : fixed_step(fixed_step_from_env()), _win(window), _tree(tree), _clock(clock) {}

bool AppLoop::fixed_step_from_env() {
    const char* v = std::getenv("ZUMRO_FIXED_STEP");
    return v && std::string_view(v) == "1";
}

bool AppLoop::step() {
    if (fixed_step) return step(FIXED_DT);
    uint64_t now = _clock.ticks_usec();
    // The first frame has no earlier reading to subtract, so it lasts 0.
    double dt = _started ? static_cast<double>(now - _last_usec) / 1e6 : 0.0;
    _started = true;
    _last_usec = now;
    return step(dt);
}

bool AppLoop::step(double dt) {
    // Negative times become 0; with the default cap a stall of 0.4 s counts as 0.25 s.
    dt = std::clamp(dt, 0.0, max_frame_dt);
    _events.clear();
    bool alive = _win.poll(_events);
    for (InputEvent& e : _events) _tree.feed_input(e);
    _tree.advance(dt);
    // Every frame is recorded (nodes may keep state from their drawing); only
    // the frames someone will see go to GL.
    const bool shown = !draw_only_captures || !_tree.capture_requested().empty() || !_capture_path.empty();
    glm::ivec2 target = shown ? _win.begin_frame_target() : glm::ivec2{0, 0};
    _canvas.begin_frame(_win.viewport(), _win.pixel_scale());
    _tree.draw(_canvas);
    if (shown) {
        // The 3D layer first, into the same target; the canvas then draws
        // over it without clearing.
        const bool under = _tree.under_canvas && _tree.under_canvas->draw_under_canvas(target);
        // The canvas clears the target itself when there is no 3D layer or that layer declined to
        // draw.
        _stats = _win.backend().draw(_canvas, target, clear_color, !under);
        _win.end_frame_target();
    } else {
        _stats = {};
    }
    if (!_tree.capture_requested().empty() && _capture_path.empty())
        _capture_path = _tree.capture_requested();
    if (!_capture_path.empty()) {
        _capture_result = Files::save_png(_win.capture(), _capture_path);
        // A failed save changes the exit code just when the tree has a request pending; otherwise
        // the failure is left in _capture_result.
        if (!_tree.capture_requested().empty()) {
            if (!_capture_result.ok) {
                std::fprintf(stderr, "zumro: cannot save the frame to %s: %s\n", _capture_path.c_str(),
                             _capture_result.reason.c_str());
                _exit_code = 1;
            }
            if (_tree.capture_then_quit()) _tree.quit();
            _tree.clear_capture();
        }
        _capture_path.clear();
    }
    if (shown) _win.present();
    _tree.end_frame();
    return alive && !_tree.quit_requested();
}

int AppLoop::run() {
    while (step()) {
    }
    return _exit_code;
}

}  // namespace zumro
