// The shaft in the real program, headless: each theme at the start and, with
// the scripted descent, at the chest, against committed goldens; what the
// host says when the picture cannot be saved or the scene ends first. And
// the host in-process: the theme and font it gives, how it ends the scene.
//
// The goldens are the shots halved (each pixel the mean of a 2 x 2 block),
// which keeps them small; a change of one pixel's worth still shows. To
// accept new pictures after looking at them:
//   ZUMRO_UPDATE_GOLDEN=1 ctest --test-dir build -R ShaftShot
#include <gtest/gtest.h>

#include "engine/cmdline.h"
#include "engine/scene_tree.h"
#include "story3d/shaft3d.h"
#include "story3d/shaft_host.h"
#include "story3d/shaft_pilot.h"
#include "story3d/shaft_theme.h"
#include "tests/engine/golden.h"
#include "tests/scripts/run_game.h"

using namespace zumro;

namespace {

const char* const GOLDEN_DIR = "tests/story3d/golden";

Image halved(const Image& img) {
    Image out(img.width() / 2, img.height() / 2, 4);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int k = 0; k < 4; ++k) sum += img.pixel(2 * x + (k & 1), 2 * y + (k >> 1))[c];
                out.pixel(x, y)[c] = static_cast<uint8_t>((sum + 2) / 4);
            }
    return out;
}

void expect_shot(const std::vector<std::string>& words, int frame, const std::string& golden) {
    const test::GameRun r = test::shoot(words, frame, {});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.shot.width(), 1280);
    ASSERT_EQ(r.shot.height(), 720);
    EXPECT_FALSE(test::is_blank(r.shot));
    const std::string half = r.shot_path + ".half.png";
    ASSERT_TRUE(halved(r.shot).save_png(half).ok);
    test::expect_matches_golden(half, golden, GOLDEN_DIR);
}

// The tick of the scripted descent at which the hero reaches the chest;
// under a fixed step frame N has had N physics ticks.
int chest_tick(int theme) {
    ShaftPlay p(ShaftLayout::make(theme), ShaftThemes::get(theme).slippery);
    int n = 0;
    while (!p.done && n < 60 * 90) {
        p.tick(1.0f / 60, ShaftPilot::next(p));
        ++n;
    }
    return n;
}

}  // namespace

class ShaftShot : public testing::TestWithParam<int> {};

TEST_P(ShaftShot, AtTheStart) {
    const int theme = GetParam();
    expect_shot({"--shaft=" + std::to_string(theme)}, 90, "shaft_" + std::to_string(theme) + "_start.png");
}

TEST_P(ShaftShot, AtTheChest) {
    const int theme = GetParam();
    // 100 ticks after the chest: the hero has turned to the camera and
    // celebrates; the map piece shows; `finished` is 68 ticks away.
    expect_shot({"--shaft=" + std::to_string(theme), "--shaft-auto"}, chest_tick(theme) + 100,
                "shaft_" + std::to_string(theme) + "_chest.png");
}

INSTANTIATE_TEST_SUITE_P(Themes, ShaftShot, testing::Range(0, ShaftThemes::COUNT));

TEST(ShaftHostRun, SaysWhyNoPictureWasSaved) {
    const test::GameRun bad =
        test::run_game({"--shaft=1", "--shot=/no/such/folder/shaft.png", "--shot-frame=2"}, {});
    EXPECT_NE(bad.exit_code, 0);
    EXPECT_NE(bad.err.find("/no/such/folder/shaft.png"), std::string::npos) << bad.err;

    const std::string late = testing::TempDir() + "/shaft_late.png";
    const test::GameRun early =
        test::run_game({"--shaft=0", "--shaft-auto", "--shot=" + late, "--shot-frame=9000"}, {});
    EXPECT_EQ(early.exit_code, 1) << early.err;
    EXPECT_NE(early.err.find("before --shot-frame=9000"), std::string::npos) << early.err;
}

namespace {

struct Hosted {
    SceneTree tree;
    ShaftHost* host;
    explicit Hosted(std::vector<std::string> words) {
        CmdLine::set(std::move(words));
        auto h = std::make_unique<ShaftHost>();
        h->fixed_step = true;
        host = tree.root()->add_child(std::move(h));
        frame();
    }
    void frame() {
        tree.advance(1.0 / 60);
        tree.end_frame();
    }
};

}  // namespace

TEST(ShaftHostRun, GivesTheSceneItsThemeAndFontAndEndsItOnEscape) {
    Hosted h({"--shaft=9"});
    Shaft3D* s = h.host->scene();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->theme, 4) << "clamped";
    EXPECT_NE(s->font, nullptr);
    EXPECT_EQ(s->dust_seed, 1u) << "a fixed step seeds the dust fixed";
    EXPECT_FALSE(s->drive);
    InputEvent esc;
    esc.type = InputEvent::Type::KEY;
    esc.key = Key::ESCAPE;
    esc.pressed = true;
    h.tree.feed_input(esc);
    EXPECT_TRUE(h.tree.quit_requested());
    EXPECT_EQ(h.host->scene(), nullptr);
    h.tree.end_frame();
    EXPECT_TRUE(h.host->children().empty()) << "freed at the end of the frame";
    EXPECT_FALSE(h.host->shot_missed());
    CmdLine::set({});
}

TEST(ShaftHostRun, SaysWhenTheThemeIsNoNumber) {
    struct Case {
        const char* word;
        int theme;
        bool said;
    } cases[] = {{"--shaft=2", 2, false},
                 {"--shaft=-3", 0, false},
                 {"--shaft=", 0, true},
                 {"--shaft=ice", 0, true},
                 {"--shaft=3d", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        testing::internal::CaptureStderr();
        Hosted h({c.word});
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(h.host->scene()->theme, c.theme);
        EXPECT_EQ(err.find("is not a theme number") != std::string::npos, c.said) << err;
    }
    CmdLine::set({});
}

TEST(ShaftHostRun, TheScriptedDescentEndsTheRunAtFinished) {
    Hosted h({"--shaft=3", "--shaft-auto", "--shot=late.png", "--shot-frame=100000"});
    ASSERT_TRUE(h.host->scene()->drive);
    int frames = 0;
    while (!h.tree.quit_requested() && frames < 60 * 90) {
        h.frame();
        ++frames;
    }
    EXPECT_TRUE(h.tree.quit_requested());
    EXPECT_NEAR(frames, chest_tick(3) + 168, 2);
    EXPECT_TRUE(h.host->children().empty());
    EXPECT_TRUE(h.host->shot_missed()) << "the scene ended before the frame asked for";
    CmdLine::set({});
}
