// The light render level draws the canvas at its own size and stretches the
// picture over the window; the sharp one draws at the window's resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/canvas.h"
#include "engine/window.h"

using namespace zumro;

namespace {

struct Frame {
    glm::ivec2 target;
    float pixel_scale;
    Image shot;
};

// Left half red, and a white line one canvas unit wide at x = 900.
Frame draw_frame(Window& win, Stretch mode) {
    win.set_stretch(mode);
    Frame f;
    f.target = win.begin_frame_target();
    f.pixel_scale = win.pixel_scale();
    Canvas c;
    c.begin_frame(win.viewport(), f.pixel_scale);
    c.draw_rect({{0, 0}, {640, 720}}, Color(1, 0, 0));
    c.draw_rect({{900, 0}, {1, 720}}, Color(1, 1, 1));
    win.backend().draw(c, f.target, Color(0, 0, 0, 1));
    win.end_frame_target();
    f.shot = win.capture();
    return f;
}

int brightest_green(const Image& img, int x0, int x1, int y) {
    int best = 0;
    for (int x = x0; x <= x1; ++x) best = std::max(best, static_cast<int>(img.pixel(x, y)[1]));
    return best;
}

}  // namespace

TEST(Stretch, ViewportDrawsAtCanvasSizeAndStretches) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    auto win = Window::open({.title = "stretch", .width = 1920, .height = 1080, .vsync = false}, &why);
    ASSERT_TRUE(win) << why;
    ASSERT_EQ(win->drawable_size(), glm::ivec2(1920, 1080));

    Frame sharp = draw_frame(*win, Stretch::CANVAS_ITEMS);
    Frame light = draw_frame(*win, Stretch::VIEWPORT);
    EXPECT_EQ(sharp.target, glm::ivec2(1920, 1080));
    EXPECT_FLOAT_EQ(sharp.pixel_scale, 1.5f);
    EXPECT_EQ(light.target, glm::ivec2(1280, 720));
    EXPECT_FLOAT_EQ(light.pixel_scale, 1.0f);

    for (const Frame* f : {&sharp, &light}) {
        ASSERT_EQ(f->shot.width(), 1920);
        ASSERT_EQ(f->shot.height(), 1080);
        EXPECT_EQ(f->shot.pixel(100, 540)[0], 255);  // the red half covers the left of the window
        EXPECT_EQ(f->shot.pixel(1800, 540)[0], 0);
        EXPECT_EQ(f->shot.pixel(1800, 540)[1], 0);
    }
    // The line lands at x 1350..1351.5 of the window: whole pixels when drawn
    // sharp, spread out by the stretch when drawn light.
    EXPECT_EQ(brightest_green(sharp.shot, 1340, 1360, 540), 255);
    EXPECT_LT(brightest_green(light.shot, 1340, 1360, 540), 240);
    EXPECT_GT(brightest_green(light.shot, 1340, 1360, 540), 60);

    // Back to sharp: the window is drawn directly again.
    Frame again = draw_frame(*win, Stretch::CANVAS_ITEMS);
    EXPECT_EQ(brightest_green(again.shot, 1340, 1360, 540), 255);
}

// A window no larger than the canvas draws straight into it in both modes.
TEST(Stretch, SmallWindowDrawsDirectly) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto win = Window::open({.title = "stretch", .width = 1280, .height = 720, .vsync = false});
    ASSERT_TRUE(win);
    win->set_stretch(Stretch::VIEWPORT);
    EXPECT_EQ(win->render_size(), win->drawable_size());
    EXPECT_EQ(win->begin_frame_target(), win->drawable_size());
    win->end_frame_target();
}
