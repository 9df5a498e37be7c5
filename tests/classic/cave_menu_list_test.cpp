// The plain cave menu and the plain cave drawing: keys, locks and choices;
// only the cells in view are drawn, and movers slide between ticks.
#include "classic/scripts/cave_menu_list.h"

#include <gtest/gtest.h>

#include "tests/classic/cave_flow_fixture.h"

namespace zumro::cave::test {
namespace {

// The list counts its cursor in visible rows, not world numbers: with worlds 0, 1, 4 and 5 listed,
// opening on world 4 puts the cursor on row 2. Keys act at once, so each check depends on the
// presses before it.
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
    // Row 3 goes to 2, 1 and then 0, so ENTER opens world 0 rather than the world the list was
    // opened on.
    m.handle_key(Key::UP);
    m.handle_key(Key::UP);
    m.handle_key(Key::UP);
    m.handle_key(Key::ENTER);  // world 0
    ASSERT_FALSE(m.on_worlds());
    EXPECT_EQ(m.cave_under_cursor(), 2) << "the first unlocked cave without a star";
    m.handle_key(Key::DOWN);  // mine2: locked until mine1 has a star
    EXPECT_TRUE(m.row_locked(3));
    // ENTER on a locked row reports no choice and only changes the info line.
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

    // Stars are given before show_caves so that position -1 can work out the resume row from them.
    m.set_stars({{"mine1", 2}}, false);
    m.show_caves(0, -1);
    EXPECT_EQ(m.cave_under_cursor(), 3) << "mine2 opened by mine1's star";
    EXPECT_EQ(m.row_text(2), "1  mine1   ★★☆");
    m.show_worlds(-1);
    // Two caves of three stars make 6; the lesson rows add nothing to the total.
    EXPECT_EQ(m.row_text(0), "1  —  منجم الذهب      ★ 2 / 6");
}

}  // namespace
}  // namespace zumro::cave::test
