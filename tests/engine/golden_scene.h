// Renders one frame of a node headless (SDL_VIDEODRIVER=offscreen) and
// compares it with its golden picture (see golden.h).
//
//   test::expect_frame_matches(std::make_unique<Sheet>(), {1280, 720}, "hero_sheet.png");
//
// The node is built by the caller but enters the tree here, inside the
// window's GL context, so it may load textures in ready(). The actual frame
// is written beside the test binary as "<golden name>_actual.png".
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app_loop.h"
#include "engine/clock.h"
#include "engine/scene_tree.h"
#include "engine/window.h"
#include "tests/engine/golden.h"

namespace zumro::test {

inline void expect_frame_matches(std::unique_ptr<Node> node, Vec2 size, const std::string& golden_name,
                                 Color clear = Color(0, 0, 0, 1)) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    auto win = Window::open({.title = golden_name,
                             .width = static_cast<int>(size.x),
                             .height = static_cast<int>(size.y),
                             .vsync = false,
                             .design_size = size},
                            &why);
    ASSERT_TRUE(win) << why;
    ASSERT_TRUE(Window::is_headless()) << "run with SDL_VIDEODRIVER=offscreen";
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    loop.clear_color = clear;
    tree.root()->add_child(std::move(node));
    const std::string base = golden_name.substr(0, golden_name.rfind('.'));
    const std::string out = std::string(ZUMRO_TEST_OUTPUT_DIR) + "/" + base + "_actual.png";
    ASSERT_TRUE(loop.step(1.0 / 60));
    loop.save_frame_png(out);
    ASSERT_TRUE(loop.step(1.0 / 60));
    ASSERT_TRUE(loop.last_capture().ok) << loop.last_capture().reason;
    expect_matches_golden(out, golden_name);
}

}  // namespace zumro::test
