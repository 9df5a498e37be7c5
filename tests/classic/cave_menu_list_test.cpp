// The plain cave menu and the plain cave drawing: keys, locks and choices;
// only the cells in view are drawn, and movers slide between ticks.
#include "classic/scripts/cave_menu_list.h"

#include <gtest/gtest.h>

#include "classic/scripts/cave_renderer.h"
#include "tests/classic/cave_flow_fixture.h"

namespace zumro::cave::test {
namespace {

TEST(CaveMenuList, WorldsThenCavesWithLocksAndChoices) {
    CaveMenuList m;
    std::vector<int> chosen;
    int closed = 0;
    m.on_chosen = [&](int i) { chosen.push_back(i); };
    m.on_closed = [&] { ++closed; };
    m.setup(small_list());
    m.set_stars({}, false);
    m.show_worlds(4);
    EXPECT_EQ(m.visible_worlds(), (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(m.cursor(), 2);
    m.handle_key(Key::DOWN);
    m.handle_key(Key::S);
    EXPECT_EQ(m.cursor(), 0) << "wraps from the last row to the first";
    m.handle_key(Key::W);
    EXPECT_EQ(m.cursor(), 3);
    m.handle_key(Key::UP);
    m.handle_key(Key::UP);
    m.handle_key(Key::UP);
    m.handle_key(Key::ENTER);  // world 0
    ASSERT_FALSE(m.on_worlds());
    EXPECT_EQ(m.cave_under_cursor(), 2) << "the first unlocked cave without a star";
    m.handle_key(Key::DOWN);  // mine2: locked until mine1 has a star
    EXPECT_TRUE(m.row_locked(3));
    m.handle_key(Key::ENTER);
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(m.info(), "مقفلة — خلّص المغارة اللي قبلها أول");
    m.handle_key(Key::UP);
    m.handle_key(Key::SPACE);
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_EQ(m.row_text(0), "د1  t1   ☆☆☆");
    EXPECT_EQ(m.row_text(3), "2  mine2   —");
    m.handle_key(Key::ESCAPE);
    EXPECT_TRUE(m.on_worlds());
    EXPECT_EQ(m.cursor(), 0) << "back on the world of the grid";
    m.handle_key(Key::ESCAPE);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(m.handle_key(Key::Q));

    m.set_stars({{"mine1", 2}}, false);
    m.show_caves(0, -1);
    EXPECT_EQ(m.cave_under_cursor(), 3) << "mine2 opened by mine1's star";
    EXPECT_EQ(m.row_text(2), "1  mine1   ★★☆");
    m.show_worlds(-1);
    EXPECT_EQ(m.row_text(0), "1  —  منجم الذهب      ★ 2 / 6");
}

TEST(CaveRenderer, DrawsOnlyTheCellsInViewAndSlidesMovers) {
    Sim s;
    std::vector<std::string> rows(30, std::string(50, '2'));
    rows[10][10] = '1';
    s.setup(cave_of(rows));
    CaveRenderer r;
    Canvas c;
    c.begin_frame({1280, 720});
    // A view of 4 x 3 cells from (5, 5): one ring more on each side.
    r.draw(c, s, {{5 * 64, 5 * 64}, {4 * 64, 3 * 64}}, 1.0, {});
    EXPECT_EQ(r.cells_drawn, 7 * 6);  // x 4..10 by y 4..9
    const int all = r.cells_drawn;
    c.begin_frame({1280, 720});
    r.draw(c, s, {{-1000, -1000}, {10000, 10000}}, 1.0, {});
    EXPECT_EQ(r.cells_drawn, 50 * 30);
    EXPECT_LT(all, 50 * 30);
    EXPECT_EQ(c.command_count(), 1u) << "untextured: one batch";

    // The hero steps right; a quarter into the next tick it is drawn 48 px
    // short of its new cell.
    s.tick(TickInput{0, false, false});
    ASSERT_EQ(s.player_xy(), (CellXY{11, 10}));
    const auto hero_left = [&](double frac) {
        c.begin_frame({1280, 720});
        r.draw(c, s, {{10 * 64, 10 * 64}, {64, 64}}, frac, {});
        // The leftmost point of the hero's disc (drawn in its own colour).
        float left = 1e9f;
        for (const auto& [id, L] : c.layers())
            for (const Vertex& v : L.vertices)
                if (v.r > 0.99f && v.g > 0.7f && v.g < 0.8f && v.b < 0.3f) left = std::min(left, v.x);
        return left;
    };
    EXPECT_NEAR(hero_left(1.0) - hero_left(0.25), 48.0f, 0.5f);
}

}  // namespace
}  // namespace zumro::cave::test
