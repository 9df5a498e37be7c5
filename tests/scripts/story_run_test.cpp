// The story's pages in the real program, headless: --story-step= starts
// the journey at that step and --shot= saves a frame of its first page.
// Above the caption panel the frame is the page's picture itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/scripts/run_game.h"

using namespace zumro;

namespace {

// Mean absolute difference per channel over the rows above the caption panel.
double difference_above_panel(const Image& shot, const Image& picture) {
    double sum = 0;
    size_t n = 0;
    for (int y = 0; y < 520; ++y)
        for (int x = 0; x < shot.width(); ++x)
            for (int c = 0; c < 3; ++c, ++n) sum += std::abs(shot.pixel(x, y)[c] - picture.pixel(x, y)[c]);
    return n ? sum / n : 1e9;
}

}  // namespace

TEST(StoryRun, PagesShowTheirPictureUnderTheCaption) {
    struct Case {
        std::string step;
        std::string picture;  // what the first page of that step shows
    };
    for (const Case& c : std::vector<Case>{{"0", "art/story/st_p1.jpg"},
                                           {"3", "classic/art/ui/ui_title_bg.jpg"},
                                           {"7", "classic/art/ice/ice_card.jpg"},
                                           {"20", "art/story/st_f1.jpg"}}) {
        SCOPED_TRACE(c.step);
        test::GameRun r = test::shoot({"--story-step=" + c.step}, 4);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        ASSERT_EQ(r.shot.width(), 1280);
        ASSERT_EQ(r.shot.height(), 720);
        Image picture = Image::load(std::string(ZUMRO_SOURCE_DIR_FOR_TESTS) + "/" + c.picture);
        ASSERT_EQ(picture.width(), 1280);
        EXPECT_LT(difference_above_panel(r.shot, picture), 2.0);
        // The caption panel: dark blue over the picture, 90 in from the sides.
        const uint8_t* in_panel = r.shot.pixel(150, 556);
        EXPECT_GT(in_panel[2], in_panel[0]);
        const uint8_t* beside = r.shot.pixel(40, 640);
        const uint8_t* under = picture.pixel(40, 640);
        EXPECT_NEAR(beside[0], under[0], 6);
    }
}
