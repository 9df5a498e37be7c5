// The main loop: events, fixed-rate physics, per-frame work, drawing, frame
// capture and presenting, once per frame.
//
//   auto win = Window::open({});  SceneTree tree;  SystemClock clock;
//   AppLoop loop(*win, tree, clock);
//   tree.root()->add_child(std::make_unique<Shell>());
//   return loop.run();                          // until quit
//   // or, headless: loop.step(1.0 / 60); loop.save_frame_png("shot.png"); loop.step(1.0 / 60);
//
// A scene with a camera updates it in process() and sets the world view in
// draw(): canvas.set_view(0, cam.view_xform(canvas.get_viewport())). A 3D
// scene set as the tree's `under_canvas` draws first and the canvas goes on
// top of it without clearing.
// Frame time is measured with the clock and capped at max_frame_dt (a stall
// or a debugger pause does not fast-forward the game). With the environment
// variable ZUMRO_FIXED_STEP=1 every frame lasts exactly 1/60 s, so a capture
// taken at frame N shows the same picture on every run. A node asks for a
// capture through SceneTree::capture_frame(); run() then returns 1 when the
// file could not be written. Main thread only.
#pragma once

#include <string>

#include "engine/canvas.h"
#include "engine/clock.h"
#include "engine/gl_backend.h"
#include "engine/scene_tree.h"
#include "engine/window.h"

namespace zumro {

class AppLoop {
public:
    AppLoop(Window& window, SceneTree& tree, const Clock& clock);

    // One frame with the measured time (first frame: 0; under a fixed step
    // always 1/60 s); false once quit.
    bool step();
    // One frame of exactly dt seconds (tests, captures).
    bool step(double dt);
    int run();
    // Frame times are fixed at 1/60 s (ZUMRO_FIXED_STEP=1, or set by a test).
    bool fixed_step = false;
    // Only frames that are captured are drawn and shown; the others are still
    // stepped and recorded. For headless shots, where nobody sees the rest and
    // software GL would spend most of the run drawing them.
    bool draw_only_captures = false;
    static bool fixed_step_from_env();
    static constexpr double FIXED_DT = 1.0 / 60.0;

    // The next drawn frame is saved as a PNG before it is shown; a relative
    // path goes to the per-user data folder. The result is in last_capture().
    void save_frame_png(std::string path) { _capture_path = std::move(path); }
    const ImageResult& last_capture() const { return _capture_result; }

    Canvas& canvas() { return _canvas; }
    const FrameStats& last_stats() const { return _stats; }
    Color clear_color{0, 0, 0, 1};
    double max_frame_dt = 0.25;

private:
    Window& _win;
    SceneTree& _tree;
    const Clock& _clock;
    Canvas _canvas;
    FrameStats _stats;
    std::vector<InputEvent> _events;
    uint64_t _last_usec = 0;
    bool _started = false;
    std::string _capture_path;
    ImageResult _capture_result{true, ""};
    int _exit_code = 0;
};

}  // namespace zumro
