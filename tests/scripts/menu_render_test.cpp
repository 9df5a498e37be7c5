// The menu drawn headless in windows of the screens we aim at, 16:9 at two
// resolutions, a wide 21:9 monitor and a 20:9 phone: menu_<w>x<h>_<page>.png
// in the test's build folder, to be looked at. The canvas keeps its height
// of 720 and grows in width, so the list stays at the right edge with its
// margin; the checks find the selected row's accent border where the layout
// puts it, in window pixels, and the shade darkening the right edge.
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "scripts/menu.h"
#include "scripts/menu_themes.h"

using namespace zumro;

namespace {

struct Screen {
    int w, h;
};

Image shoot(Screen s, const std::vector<std::string>& words, const std::string& name, Vec2* vp_out) {
    CmdLine::set(words);
    auto win = Window::open({.title = "menu", .width = s.w, .height = s.h, .vsync = false});
    if (!win) return {};
    SceneTree tree;
    SystemClock clock;
    AppLoop loop(*win, tree, clock);
    loop.fixed_step = true;
    WindowPlatform platform(*win, loop);
    tree.root()->add_child(std::make_unique<App>(
        AppDeps{.platform = &platform, .data_dir = Files::data_dir(), .clock = &clock, .frame_clock = true}));
    for (int i = 0; i < 4; ++i) loop.step(AppLoop::FIXED_DT);
    std::string path = std::string(ZUMRO_TEST_OUTPUT_DIR) + "/menu_" + std::to_string(s.w) + "x" +
                       std::to_string(s.h) + "_" + name + ".png";
    loop.save_frame_png(path);
    loop.step(AppLoop::FIXED_DT);
    *vp_out = win->viewport();
    tree.root()->remove_child(tree.root()->children().front().get());
    CmdLine::set(std::vector<std::string>{});
    return Image::load(path);
}

int diff(const uint8_t* px, Color c) {
    int d = 0;
    float want[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k)
        d = std::max(d, std::abs(px[k] - static_cast<int>(std::lround(want[k] * 255))));
    return d;
}

}  // namespace

TEST(MenuScreens, EveryAspectKeepsTheListAtTheRight) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    for (Screen s : {Screen{1280, 720}, Screen{1920, 1080}, Screen{2560, 1080}, Screen{2400, 1080}})
        for (const std::vector<std::string>& words :
             {std::vector<std::string>{"--fresh"},
              std::vector<std::string>{"--fresh", "--touch", "--page=modes"}}) {
            Vec2 vp{0, 0};
            bool main_page = words.size() == 1;
            Image img = shoot(s, words, main_page ? "main" : "modes", &vp);
            std::string what = std::to_string(s.w) + "x" + std::to_string(s.h) + " " + words.back();
            ASSERT_EQ(img.width(), s.w) << what;
            ASSERT_EQ(img.height(), s.h) << what;
            EXPECT_FLOAT_EQ(vp.y, 720) << what;
            float scale = static_cast<float>(s.h) / 720;
            // The selected row is the first; its left border, half way down.
            float right = vp.x - 56, width = std::min(660.0f, vp.x - 120);
            float top = main_page ? 188 : 240, h = main_page ? 72 : 92;
            Color accent = MenuThemes::get(main_page ? "story" : "caves").accent;
            const uint8_t* border = img.pixel(static_cast<int>((right - width + 1.5f) * scale),
                                              static_cast<int>((top + h / 2) * scale));
            EXPECT_LE(diff(border, accent), 24) << what;
            // The shade darkens the right edge beside the list.
            const uint8_t* edge = img.pixel(s.w - 2, static_cast<int>(100 * scale));
            EXPECT_LT(edge[0] + edge[1] + edge[2], 3 * 80) << what;
        }
}
