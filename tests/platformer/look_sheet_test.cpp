// The look sheet: with no pictures at all, the sky of every theme (rows: day,
// dawn, dusk, night) over every land (columns: meadow, forest, desert, snow,
// cloud islands), then every drawn tree, bush and flower at size 1, rendered
// headless and compared with the committed golden picture (tolerance 2).
//
// To accept a new picture after looking at it:
//   ZUMRO_UPDATE_GOLDEN=1 ctest --test-dir build -R LookSheet
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app_loop.h"
#include "engine/scene_tree.h"
#include "engine/window.h"
#include "platformer/look.h"
#include "tests/engine/golden.h"

using namespace zumro;
using namespace zumro::plat;

namespace {

constexpr float SHEET_W = 1280, SHEET_H = 960;
constexpr float THUMB = 0.2f;  // each sky is drawn at 1280 x 720 and shown a fifth as large

// A tile column's foot point on a ground line.
Vec2 foot(int column, float ground) {
    return {column * 64.0f + 32, ground};
}

struct Sheet : Node {
    void draw(Canvas& c) override {
        const char* themes[4] = {"day", "dawn", "dusk", "night"};
        for (int row = 0; row < 4; ++row)
            for (int land = 0; land < 5; ++land) {
                Vec2 at(land * 1280 * THUMB, row * 720 * THUMB);
                c.push_clip({at, {1280 * THUMB, 720 * THUMB}});
                c.set_transform(Xform2D::translation(at).scaled({THUMB, THUMB}));
                Look::draw_sky(c, {1280, 720}, 900, 2.5, themes[row], land);
                c.reset_transform();
                c.pop_clip();
            }
        // Two strips of ground under a pale day sky for the props.
        const float top = 720 * 4 * THUMB, line1 = 790, line2 = 930;
        c.draw_rect_gradient({{0, top}, {SHEET_W, SHEET_H - top}}, Color(0.74f, 0.9f, 1),
                             Color(0.74f, 0.9f, 1), Color(0.93f, 0.98f, 1), Color(0.93f, 0.98f, 1));
        for (float y : {line1, line2}) {
            c.draw_rect({{0, y}, {SHEET_W, 14}}, Look::PALETTES[0].top);
            c.draw_rect({{0, y + 14}, {SHEET_W, 16}}, Look::PALETTES[0].soil);
        }
        const Color white;
        // Trees on the upper line: round (meadow), forest, palm (a column divisible
        // by 3), cactus, pine, candy. Bushes on the lower: round, mushrooms, dry
        // rocks, snowman (a column divisible by 4), snow mound, crystals.
        struct Prop {
            bool tree;
            int column, land;
        };
        const Prop props[] = {{true, 2, 0},  {true, 5, 1},  {true, 9, 2},   {true, 11, 2},
                              {true, 14, 3}, {true, 17, 4}, {false, 1, 0},  {false, 3, 1},
                              {false, 5, 2}, {false, 8, 3}, {false, 10, 3}, {false, 12, 4}};
        for (const Prop& p : props) {
            if (p.tree)
                Look::draw_tree(c, foot(p.column, line1), 1, p.land, white);
            else
                Look::draw_bush(c, foot(p.column, line2), 1, p.land, white);
        }
        // Every land's four flowers.
        for (int land = 0; land < 5; ++land)
            for (int k = 0; k < 4; ++k)
                Look::draw_flower(c, {870.0f + land * 82 + k * 20, line2 + 2}, Look::PALETTES[land].flower[k],
                                  0, white);
    }
};

}  // namespace

TEST(LookSheet, DrawnFormsMatchGolden) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    auto win = Window::open({.title = "look sheet",
                             .width = static_cast<int>(SHEET_W),
                             .height = static_cast<int>(SHEET_H),
                             .vsync = false,
                             .design_size = {SHEET_W, SHEET_H}},
                            &why);
    ASSERT_TRUE(win) << why;
    ASSERT_TRUE(Window::is_headless()) << "run with SDL_VIDEODRIVER=offscreen";

    Look::reset();
    Look::set_loader([](const std::string&) { return LookPicture{}; });

    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    tree.root()->add_child(std::make_unique<Sheet>());

    std::string out = std::string(ZUMRO_TEST_OUTPUT_DIR) + "/look_sheet_actual.png";
    ASSERT_TRUE(loop.step(1.0 / 60));
    loop.save_frame_png(out);
    ASSERT_TRUE(loop.step(1.0 / 60));
    ASSERT_TRUE(loop.last_capture().ok) << loop.last_capture().reason;
    Look::set_loader(nullptr);
    Look::reset();

    test::expect_matches_golden(out, "look_sheet.png");
}
