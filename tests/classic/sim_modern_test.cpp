// Water, lava, ice and loose ground in caves with the modern rules.
#include <gtest/gtest.h>

#include "classic/scripts/sim.h"
#include "tests/classic/sim_fixture.h"

namespace zumro::cave {
namespace {

using test::cave_of;
using test::count_type;
using test::has_event;
using test::kinds_of;
using test::rows_of;
using test::run_ticks;
using Rows = std::vector<std::string>;
using K = EventKind;

constexpr TickInput NONE{};
constexpr TickInput RIGHT{0, false, false};

CaveDef modern_cave(const Rows& rows) {
    CaveDef c = cave_of(rows);
    c.modern = true;
    return c;
}

TEST(CaveModern, WaterKeepsAPoolsShapeAndRunsToDrops) {
    const Rows basin = {"aaaaa", "a000a", "aWWWa", "aaaaa"};
    Sim s;
    s.setup(modern_cave(basin));
    run_ticks(s, 12);
    EXPECT_EQ(rows_of(s), basin);

    // An opening to the right: sideways on the next even tick, down on the one after.
    s.setup(modern_cave({"aaaaa", "aW0aa", "aa0aa", "aa0aa", "aaaaa"}));
    s.tick(NONE);  // tick 0
    EXPECT_EQ(rows_of(s)[1], "a0Waa");
    EXPECT_EQ(s.dirv[s.idx(2, 1)], 0);
    s.tick(NONE);  // tick 1: rests, the mark of its move stays
    EXPECT_EQ(rows_of(s)[1], "a0Waa");
    EXPECT_EQ(s.dirv[s.idx(2, 1)], 0);
    s.tick(NONE);  // tick 2
    EXPECT_EQ(rows_of(s)[2], "aaWaa");
}

TEST(CaveModern, SideTriedFirstAlternatesWithPlaceAndTime) {
    // Both sides open: x + y + ticks / period even goes right first.
    for (int wait : {0, 2}) {
        SCOPED_TRACE(wait);
        Sim s;
        s.setup(modern_cave({"aaaaaaa", "a00W00a", "aa0a0aa", "aaaaaaa"}));
        s.cell[s.idx(3, 1)] = EMPTY;
        run_ticks(s, wait);
        s.cell[s.idx(3, 1)] = WATER;
        s.tick(NONE);
        // (3 + 1 + 0) is even at tick 0; (3 + 1 + 1) odd at tick 2.
        EXPECT_EQ(s.cell[s.idx(wait == 0 ? 4 : 2, 1)], WATER);
    }
}

TEST(CaveModern, LavaIsSlowAndSetsIntoABoulderAtWater) {
    Sim s;
    s.setup(modern_cave({"aaa", "aVa", "a0a", "a0a", "a0a", "aaa"}));
    s.tick(NONE);  // tick 0 moves
    EXPECT_EQ(s.cell[s.idx(1, 2)], LAVA);
    run_ticks(s, 3);  // ticks 1 to 3 do not
    EXPECT_EQ(s.cell[s.idx(1, 2)], LAVA);
    s.tick(NONE);  // tick 4
    EXPECT_EQ(s.cell[s.idx(1, 3)], LAVA);

    // Water falls beside the lava in tick 2, off the lava's period.
    s.setup(modern_cave({"aaWa", "a00a", "aV0a", "aaaa"}));
    run_ticks(s, 2);
    EXPECT_EQ(count_type(s, LAVA), 1);
    s.tick(NONE);
    ASSERT_EQ(kinds_of(s), std::vector<K>{K::steam});
    EXPECT_EQ(s.events[0].x, 2);
    EXPECT_EQ(s.events[0].y, 2);
    EXPECT_EQ(rows_of(s)[2], "a30a");
    EXPECT_EQ(count_type(s, WATER) + count_type(s, LAVA), 0);
}

TEST(CaveModern, BoulderSinksThroughWaterEverySecondTick) {
    Sim s;
    s.setup(modern_cave({"aaa", "a3a", "aWa", "aWa", "aWa", "aaa"}));
    const int row_after[] = {2, 2, 3, 3, 4};
    for (int t = 0; t < 5; ++t) {
        s.tick(NONE);
        EXPECT_EQ(s.cell[s.idx(1, row_after[t])], BOULDER) << "tick " << t;
        EXPECT_FALSE(has_event(s, K::land)) << "tick " << t;  // no landing on water
    }
    EXPECT_EQ(rows_of(s), (Rows{"aaa", "aWa", "aWa", "aWa", "a3a", "aaa"}));
    s.tick(NONE);
    ASSERT_EQ(kinds_of(s), std::vector<K>{K::land});
    EXPECT_EQ(s.events[0].extra[0], 1);  // the fall count starts again at each rest

    // Other fallers float; a classic cave keeps the boulder on top.
    s.setup(modern_cave({"aaa", "a4a", "aWa", "aaa"}));
    run_ticks(s, 6);
    EXPECT_EQ(s.cell[s.idx(1, 1)], DIAMOND);
    s.setup(cave_of({"aaa", "a3a", "aWa", "aaa"}));
    run_ticks(s, 6);
    EXPECT_EQ(s.cell[s.idx(1, 1)], BOULDER);
}

TEST(CaveModern, HeavyFallCrushesLooseGround) {
    Sim s;
    s.setup(modern_cave({"a3a", "a0a", "a0a", "a0a", "aLa", "aaa"}));
    run_ticks(s, 3);
    s.tick(NONE);  // fell three cells
    EXPECT_EQ(kinds_of(s), (std::vector<K>{K::land, K::crush}));
    EXPECT_EQ(s.events[1].y, 4);
    EXPECT_EQ(s.cell[s.idx(1, 4)], EMPTY);
    EXPECT_EQ(s.cell[s.idx(1, 3)], BOULDER);  // it falls into the hole next tick
    s.tick(NONE);
    EXPECT_EQ(s.cell[s.idx(1, 4)], BOULDER);
    EXPECT_EQ(s.fallt[s.idx(1, 4)], 1);

    s.setup(modern_cave({"aaa", "a3a", "a0a", "a0a", "aLa", "aaa"}));
    run_ticks(s, 6);  // two cells are not enough
    EXPECT_EQ(s.cell[s.idx(1, 4)], LOOSE);
    EXPECT_EQ(s.cell[s.idx(1, 3)], BOULDER);
}

TEST(CaveModern, LooseGroundFallsStraightAndHarmsNothing) {
    Sim s;
    s.setup(modern_cave({"aaaaa", "a0L0a", "a000a", "a010a", "aaaaa"}));
    s.tick(NONE);
    EXPECT_EQ(s.cell[s.idx(2, 2)], LOOSE);
    s.tick(NONE);  // comes to rest on the player
    ASSERT_EQ(kinds_of(s), std::vector<K>{K::land});
    EXPECT_EQ(s.events[0].extra[0], 1);
    EXPECT_EQ(s.events[0].extra[1], LOOSE);
    EXPECT_TRUE(s.player_alive);
    run_ticks(s, 4);
    EXPECT_EQ(s.cell[s.idx(2, 2)], LOOSE);  // never rolls
    EXPECT_TRUE(s.player_alive);
}

TEST(CaveModern, PushedBoulderSlidesOnIce) {
    const Rows tiles = {"aaaaaaaa", "a130000a", "aaIIIIIa"};
    Sim s;
    s.setup(modern_cave(tiles));
    run_ticks(s, 8, RIGHT);  // the push
    EXPECT_EQ(s.cell[s.idx(3, 1)], BOULDER);
    for (int x = 4; x <= 6; ++x) {
        s.tick(NONE);
        EXPECT_EQ(s.cell[s.idx(x, 1)], BOULDER);
        ASSERT_EQ(kinds_of(s), std::vector<K>{K::slide});
        EXPECT_EQ(s.events[0].x, x - 1);
        EXPECT_EQ(s.events[0].extra[0], 0);
    }
    s.tick(NONE);  // the wall stops it
    EXPECT_EQ(s.cell[s.idx(6, 1)], BOULDER);
    EXPECT_TRUE(s.events.empty());

    s.setup(cave_of(tiles));  // classic: no sliding
    run_ticks(s, 8, RIGHT);
    run_ticks(s, 3);
    EXPECT_EQ(s.cell[s.idx(3, 1)], BOULDER);

    // Objects that fell onto ice do not slide.
    s.setup(modern_cave({"aaaaa", "a030a", "a000a", "aIIIa", "aaaaa"}));
    run_ticks(s, 4);
    EXPECT_EQ(s.cell[s.idx(2, 2)], BOULDER);
}

TEST(CaveModern, PlayerWadesAndBurns) {
    Sim s;
    s.setup(modern_cave({"aaaaa", "a1W0a", "aaaaa"}));
    s.tick(RIGHT);
    EXPECT_EQ(rows_of(s)[1], "aW10a");
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::splash});
    s.tick(TickInput{2, true, false});  // a grab towards water does nothing
    EXPECT_EQ(rows_of(s)[1], "aW10a");

    s.setup(modern_cave({"aaaaa", "a10Va", "aaaaa"}));
    s.tick(RIGHT);
    EXPECT_EQ(kinds_of(s), (std::vector<K>{K::step, K::burn, K::explode}));
    EXPECT_FALSE(s.player_alive);
    EXPECT_EQ(s.player_dead_tick, 0);
    EXPECT_EQ(s.cell[s.idx(3, 1)], EXPLOSION);  // the blast takes the lava too
}

TEST(CaveModern, LavaHarmsOnlyThePlayer) {
    // A boxed-in enemy beside lava and a boulder resting on it stay as they are.
    const Rows tiles = {"aaaaa", "aa3aa", "abVaa", "aaaaa"};
    Sim s;
    s.setup(modern_cave(tiles));
    run_ticks(s, 9);
    EXPECT_EQ(rows_of(s), tiles);
}

TEST(CaveModern, ClassicCavesKeepTheMaterialsStill) {
    const Rows tiles = {"aaaaaaa", "aWVL00a", "a0001Wa", "aaaaaaa"};
    Sim s;
    s.setup(cave_of(tiles));
    run_ticks(s, 10);
    EXPECT_EQ(rows_of(s), tiles);
    s.tick(RIGHT);  // no wading
    EXPECT_EQ(rows_of(s), tiles);
    EXPECT_TRUE(s.player_alive);
}

}  // namespace
}  // namespace zumro::cave
