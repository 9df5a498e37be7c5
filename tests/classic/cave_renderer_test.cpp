// The plain cave drawing: only the cells in view are drawn, and movers
// slide between ticks.
#include "classic/scripts/cave_renderer.h"

#include <gtest/gtest.h>

#include "tests/classic/sim_fixture.h"

namespace zumro::cave::test {
namespace {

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
