// The title card drawn headless, as a player sees it: at frame 150 (2.5 s,
// title settled, prompt showing) against its committed golden picture, and
// at frame 100 (the title springing) for a look; splash_<frame>.png in the
// test's build folder. Without the optional pictures, as the game ships.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app_loop.h"
#include "engine/image.h"
#include "engine/window.h"
#include "scripts/assets.h"
#include "scripts/splash.h"
#include "tests/engine/golden.h"

using namespace zumro;

namespace {

Image shot(Window& win, int frame) {
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(win, tree, clock);
    loop.clear_color = Color(0.02f, 0.015f, 0.015f);
    auto splash = std::make_unique<Splash>();
    // The fonts the game finds beside its executable (the build folder).
    splash->font = Assets::font_named("lalezar", {ZUMRO_SOURCE_DIR_FOR_TESTS, ZUMRO_BUILD_DIR_FOR_TESTS});
    tree.root()->add_child(std::move(splash));
    const std::string path = std::string(ZUMRO_TEST_OUTPUT_DIR) + "/splash_" + std::to_string(frame) + ".png";
    // The frames before run without drawing (the software renderer is slow).
    for (int i = 1; i < frame; ++i) {
        tree.advance(1.0 / 60);
        tree.end_frame();
    }
    loop.save_frame_png(path);
    loop.step(1.0 / 60);
    EXPECT_TRUE(loop.last_capture().ok) << loop.last_capture().reason;
    return Image::load(path);
}

float luma(const uint8_t* px) {
    return 0.3f * px[0] + 0.59f * px[1] + 0.11f * px[2];
}

}  // namespace

TEST(SplashPicture, TheTitleCard) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    auto win = Window::open({.title = "splash", .width = 1280, .height = 720, .vsync = false}, &why);
    ASSERT_TRUE(win) << why;

    const Image springing = shot(*win, 100);
    ASSERT_FALSE(springing.empty());
    const Image card = shot(*win, 150);
    ASSERT_FALSE(card.empty());
    ASSERT_EQ(card.width(), 1280);
    // The glow warms the middle above the dark corners; the title's gold
    // lies in its band; the prompt's band sits near the bottom.
    Image& c = const_cast<Image&>(card);
    EXPECT_GT(luma(c.pixel(640, 420)), luma(c.pixel(20, 20)) + 20);
    int gold = 0;
    for (int x = 300; x < 980; x += 2)
        for (int y = 100; y < 200; y += 2) {
            const uint8_t* p = c.pixel(x, y);
            gold += p[0] > 200 && p[1] > 160 && p[2] < 140;
        }
    EXPECT_GT(gold, 500) << "the title's gold";
    test::expect_matches_golden(std::string(ZUMRO_TEST_OUTPUT_DIR) + "/splash_150.png", "splash_150.png",
                                "tests/scripts/golden");
}
