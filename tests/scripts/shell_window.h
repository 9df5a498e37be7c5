// The shell in-process in a window of its own (offscreen under
// SDL_VIDEODRIVER=offscreen), for pictures of pages a developer option
// cannot reach by itself: `setup` runs once the shell has started (it may
// add pages, show one, list takes), then frames pass and one is saved.
//
//   Vec2 vp;
//   Image img = test::shoot_shell({1280, 720}, {"--fresh"}, dir + "/x.png", [](App& app) {
//       app.menu->show_page("sounds");
//   }, &vp);
//
// The shell runs on a fixed frame step, so the same setup gives the same
// picture. An empty image when no window opens or nothing was saved.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app_loop.h"
#include "engine/cmdline.h"
#include "engine/files.h"
#include "engine/image.h"
#include "engine/window.h"
#include "scripts/app.h"
#include "scripts/app_platform.h"

namespace zumro::test {

struct WindowSize {
    int w, h;
};

// Saves the frame drawn `frames` steps after `setup` (the start-up is the
// first step) at `path` and loads it; the viewport goes to `vp_out`.
inline Image shoot_shell(WindowSize s, const std::vector<std::string>& words, const std::string& path,
                         const std::function<void(App&)>& setup = {}, Vec2* vp_out = nullptr,
                         int frames = 4) {
    CmdLine::set(words);
    auto win = Window::open({.title = "shell", .width = s.w, .height = s.h, .vsync = false});
    if (!win) return {};
    SceneTree tree;
    SystemClock clock;
    AppLoop loop(*win, tree, clock);
    loop.fixed_step = true;
    WindowPlatform platform(*win, loop);
    auto* app = tree.root()->add_child(std::make_unique<App>(
        AppDeps{.platform = &platform, .data_dir = Files::data_dir(), .clock = &clock, .frame_clock = true}));
    loop.step(AppLoop::FIXED_DT);  // the start-up
    if (setup) setup(*app);
    for (int i = 1; i < frames; ++i) loop.step(AppLoop::FIXED_DT);
    loop.save_frame_png(path);
    loop.step(AppLoop::FIXED_DT);  // saved while this frame is drawn
    if (vp_out) *vp_out = win->viewport();
    tree.root()->remove_child(app);
    CmdLine::set(std::vector<std::string>{});
    return Image::load(path);
}

}  // namespace zumro::test
