// The menu drawn headless in windows of the screens we aim at, 16:9 at two
// resolutions, a wide 21:9 monitor and a 20:9 phone: menu_<w>x<h>_<page>.png
// in the test's build folder, to be looked at. The canvas keeps its height
// of 720 and grows in width, so the list stays at the right edge with its
// margin; the checks find the selected row's accent border where the layout
// puts it, in window pixels, and the shade darkening the right edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/image.h"
#include "scripts/app.h"
#include "scripts/menu.h"
#include "scripts/menu_themes.h"
#include "tests/scripts/shell_window.h"

using namespace zumro;

namespace {

using Screen = test::WindowSize;

// The shell in a window of `s`, started with `words`; `setup` may add pages
// once it has started. The picture of its fifth frame.
Image shoot(Screen s, const std::vector<std::string>& words, const std::string& name, Vec2* vp_out,
            const std::function<void(App&)>& setup = {}) {
    std::string path = std::string(ZUMRO_TEST_OUTPUT_DIR) + "/menu_" + std::to_string(s.w) + "x" +
                       std::to_string(s.h) + "_" + name + ".png";
    return test::shoot_shell(s, words, path, setup, vp_out);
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

// Every kind of row, to be looked at (menu_1280x720_rows.png and _rows2.png):
// a header, a star grid with lit and dark cells, a disabled row, a slider,
// a long title and second line cut with an ellipsis, a one-line row. A lit
// cell wears the gold border, a dark one the dim one; the slider's filled
// part ends at its value.
TEST(MenuScreens, EveryKindOfRow) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto page = [](std::vector<MenuItem> items) {
        return [items](App& app) {
            app.menu->builders["rows"] = [items] { return MenuPage{"مرج الشمس", items}; };
            app.menu->show_page("rows");
        };
    };
    MenuItem grid;
    for (int n = 1; n <= 7; ++n) grid.grid.push_back({.n = n, .stars = n % 4});
    Vec2 vp{0, 0};
    Image img =
        shoot({1280, 720}, {"--fresh"}, "rows", &vp,
              page({{.title = "مرج الشمس", .header = true},
                    grid,
                    {.title = "ترتيب الأزرار", .sub = "اضغط مطوّلاً على العصا جوّا اللعب", .enabled = false}}));
    ASSERT_EQ(img.width(), 1280);
    // The grid row starts below the header (240 + 54 + 8); its cells 8 in.
    float cell_w = (660.0f - 16 - 4 * 8) / 5;
    auto cell_border = [&](int k) {
        return img.pixel(static_cast<int>(1280 - 56 - 660 + 8 + k * (cell_w + 8) + cell_w / 2), 302 + 8 + 1);
    };
    EXPECT_LE(diff(cell_border(0), Color(1.0f, 0.82f, 0.38f)), 40);  // level 1: one star
    EXPECT_GT(diff(cell_border(3), Color(1.0f, 0.82f, 0.38f)), 80);  // level 4: none

    Image more =
        shoot({1280, 720}, {"--fresh"}, "rows2", &vp,
              page({{.title = "الموسيقى: 7 من 10", .slider = SliderSpec{.min = 0, .max = 10, .value = 7}},
                    {.title = "هاي المرحلة اسمها طويل كتير وما بتساع بالسطر أبداً يا صاحبي",
                     .sub = "وصفها كمان طويل وبيكمل لبعيد لبعيد لبعيد لبعيد لبعيد لبعيد لبعيد"},
                    {.title = "رجوع"}}));
    ASSERT_EQ(more.width(), 1280);
    // The slider fills its track in gold up to seven tenths, dark beyond.
    float left = 1280 - 56 - 660 + 30, right = 1280 - 56 - 36;
    int y = 240 + 70 + 26;
    const uint8_t* filled = more.pixel(static_cast<int>(left + (right - left) * 0.3f), y);
    const uint8_t* empty = more.pixel(static_cast<int>(left + (right - left) * 0.95f), y);
    EXPECT_LE(diff(filled, Color(0.9f, 0.66f, 0.24f)), 30);
    EXPECT_LT(empty[0] + empty[1] + empty[2], 3 * 40);
}
