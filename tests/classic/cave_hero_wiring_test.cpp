// The cave renderer hands the hero to the cave hero: the hook gets the
// hero's tweened cell corner, and the hero is drawn by nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classic/scripts/cave_renderer.h"
#include "tests/classic/sim_fixture.h"

namespace zumro::cave::test {
namespace {

TEST(CaveHeroWiring, TheRendererHandsTheHeroItsTweenedCorner) {
    Sim s;
    std::vector<std::string> rows(5, std::string(8, '2'));
    rows[2][2] = '1';
    rows[3][2] = '3';  // a boulder under the hero: another mover, still drawn by the renderer
    s.setup(cave_of(rows));
    s.tick(TickInput{0, false, false});  // one step right
    ASSERT_EQ(s.player_xy(), (CellXY{3, 2}));

    CaveRenderer r;
    std::vector<Vec2> asked;
    r.draw_hero = [&](Canvas& c, Vec2 pos) {
        asked.push_back(pos);
        c.draw_rect({pos, {1, 1}}, Color(0, 1, 0));
    };
    Canvas c;
    c.begin_frame({1280, 720});
    CaveFrame f{.centre = {4 * 64, 2.5f * 64}, .view = {8 * 64, 5 * 64}, .frac = 0.25};
    r.draw(c, s, f);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], Vec2(3 * 64 - 48, 2 * 64)) << "a quarter of the way from the cell it left";
    EXPECT_EQ(r.movers_drawn, 2) << "the hero and the boulder";
}

}  // namespace
}  // namespace zumro::cave::test
