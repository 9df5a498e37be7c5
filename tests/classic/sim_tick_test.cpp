// The tick: start door, falling and rolling, impacts, blasts, the magic
// wall and the player's moves.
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
constexpr TickInput UP{1, false, false};
constexpr TickInput LEFT{2, false, false};

TEST(CaveTick, StartDoorOpensInTickZeroAndThePlayerMovesFromTickTen) {
    Sim s;
    s.setup(cave_of({"aaaaa", "al00a", "aaaaa"}));
    s.tick(RIGHT);
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_EQ(s.events[0].kind, K::explode);
    EXPECT_EQ(s.events[0].x, 1);
    EXPECT_EQ(s.events[0].y, 1);
    EXPECT_EQ(s.cell[s.idx(1, 1)], EXPLOSION);
    EXPECT_EQ(s.ex_time[s.idx(1, 1)], START_EXPLOSION_TICKS);
    for (int t = 1; t <= 8; ++t) {
        s.tick(RIGHT);
        EXPECT_FALSE(s.player_alive) << "tick " << t;
        EXPECT_EQ(s.player_xy(), (CellXY{-1, -1}));
    }
    s.tick(RIGHT);  // tick 9: born, already marked for this tick
    EXPECT_TRUE(s.player_alive);
    EXPECT_EQ(s.player_xy(), (CellXY{1, 1}));
    EXPECT_EQ(s.last_target, (CellXY{1, 1}));
    s.tick(RIGHT);  // tick 10: the first move
    EXPECT_EQ(s.player_xy(), (CellXY{2, 1}));
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::step});
}

TEST(CaveTick, FallingRollingAndResting) {
    struct Case {
        const char* name;
        Rows tiles;
        int ticks;
        Rows want;
    };
    const Case cases[] = {
        {"a boulder falls one cell a tick",
         {"a3a", "a0a", "a0a", "a0a", "aaa"},
         2,
         {"a0a", "a0a", "a3a", "a0a", "aaa"}},
        {"on a column it rolls right first",
         {"aaaaa", "a030a", "a030a", "aaaaa"},
         1,
         {"aaaaa", "a003a", "a030a", "aaaaa"}},
        {"left only when right is blocked",
         {"aaaaa", "a030a", "a039a", "aaaaa"},
         1,
         {"aaaaa", "a300a", "a039a", "aaaaa"}},
        {"diamonds roll off walls",
         {"aaaaa", "a040a", "a090a", "aaaaa"},
         1,
         {"aaaaa", "a004a", "a090a", "aaaaa"}},
        {"never off dirt", {"aaaaa", "a030a", "a020a", "aaaaa"}, 3, {"aaaaa", "a030a", "a020a", "aaaaa"}},
        {"never off solid", {"aaaaa", "a030a", "a0a0a", "aaaaa"}, 3, {"aaaaa", "a030a", "a0a0a", "aaaaa"}},
        {"a resting boulder on the player does no harm",
         {"aaa", "a3a", "a1a", "aaa"},
         5,
         {"aaa", "a3a", "a1a", "aaa"}},
        {"bottom row falls into the top row without a border", {"00", "30"}, 1, {"30", "00"}},
        {"unknown cells never act", {"aaa", "a?a", "a0a", "aaa"}, 3, {"aaa", "a?a", "a0a", "aaa"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows tiles = c.tiles;
        for (auto& r : tiles)
            for (auto& ch : r)
                if (ch == '?') ch = 'n';
        Sim s;
        s.setup(cave_of(tiles));
        run_ticks(s, c.ticks);
        EXPECT_EQ(rows_of(s), c.want);
    }
}

TEST(CaveTick, BoulderThatFellOntoThePlayerKillsItNextTick) {
    Sim s;
    s.setup(cave_of({"aaa", "a3a", "a0a", "a1a", "a0a", "aaa"}));
    s.tick(NONE);
    EXPECT_TRUE(s.player_alive);
    EXPECT_EQ(s.dirv[s.idx(1, 2)], 3);
    EXPECT_EQ(s.fallt[s.idx(1, 2)], 1);
    s.tick(NONE);
    EXPECT_FALSE(s.player_alive);
    EXPECT_EQ(s.player_dead_tick, 1);
    EXPECT_EQ(s.player_idx, -1);
    ASSERT_EQ(kinds_of(s), (std::vector<K>{K::land, K::explode}));
    EXPECT_EQ(s.events[0].extra_count, 2);
    EXPECT_EQ(s.events[0].extra[0], 1);  // fell one cell
    EXPECT_EQ(s.events[0].extra[1], BOULDER);
    EXPECT_EQ(s.events[1].x, 1);
    EXPECT_EQ(s.events[1].y, 3);
    // The 3 x 3 blast took the boulder too; the border stands.
    EXPECT_EQ(rows_of(s), (Rows{"aaa", "a0a", "a!a", "a!a", "a!a", "aaa"}));
}

TEST(CaveTick, LandingOnEnemies) {
    // A boulder falls into the pocket above a boxed-in enemy and lands on it.
    const Rows pocket = {"aaaaa", "a232a", "a202a", "a2?2a", "a222a", "aaaaa"};
    for (char enemy : {'b', 'c', 'd', 'e', 'f'}) {
        SCOPED_TRACE(std::string("enemy ") + enemy);
        Rows tiles = pocket;
        tiles[3][2] = enemy;
        Sim s;
        s.setup(cave_of(tiles));
        s.tick(NONE);
        s.tick(NONE);
        EXPECT_EQ(kinds_of(s), (std::vector<K>{K::land, K::monster_down, K::explode}));
        EXPECT_EQ(s.events[1].y, 3);
        EXPECT_EQ(count_type(s, EXPLOSION), 9);
        run_ticks(s, 5);  // the blast of tick 1 clears in tick 6
        // A cavegull dies into diamonds, the others into empty cells.
        EXPECT_EQ(count_type(s, DIAMOND), enemy == 'c' ? 9 : 0);
        EXPECT_EQ(count_type(s, EXPLOSION), 0);
    }
    // A diamond kills like a boulder.
    Rows tiles = pocket;
    tiles[1][2] = '4';
    tiles[3][2] = 'b';
    Sim s;
    s.setup(cave_of(tiles));
    run_ticks(s, 2);
    EXPECT_TRUE(has_event(s, K::monster_down));
}

TEST(CaveTick, BombsFragileStonesAndOre) {
    struct Case {
        const char* name;
        Rows tiles;
        int ticks;
        Rows want;
    };
    const Case cases[] = {
        {"a bomb blows up on landing",
         {"aaaaa", "a080a", "a000a", "a222a", "aaaaa"},
         2,
         {"aaaaa", "a!!!a", "a!!!a", "a!!!a", "aaaaa"}},
        {"a bomb landed on blows up",
         {"aaaaa", "a030a", "a000a", "a080a", "a222a", "aaaaa"},
         2,
         {"aaaaa", "a000a", "a!!!a", "a!!!a", "a!!!a", "aaaaa"}},
        {"a fragile stone breaks on landing",
         {"aaa", "a5a", "a0a", "a2a", "aaa"},
         2,
         {"aaa", "a0a", "a!a", "a2a", "aaa"}},
        {"a fragile stone landed on breaks",
         {"aaa", "a3a", "a0a", "a5a", "a2a", "aaa"},
         2,
         {"aaa", "a0a", "a3a", "a!a", "a2a", "aaa"}},
        {"a boulder turns ore into a diamond",
         {"aaa", "a3a", "a0a", "a6a", "a2a", "aaa"},
         7,
         {"aaa", "a0a", "a3a", "a4a", "a2a", "aaa"}},
        {"a diamond leaves ore alone",
         {"aaa", "a4a", "a0a", "a6a", "a2a", "aaa"},
         7,
         {"aaa", "a0a", "a4a", "a6a", "a2a", "aaa"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim s;
        s.setup(cave_of(c.tiles));
        run_ticks(s, c.ticks);
        EXPECT_EQ(rows_of(s), c.want);
    }
}

TEST(CaveTick, BombInABlastIsArmedAndGoesOffAtItsNextStep) {
    // Bomb after the player in the scan: it goes off in the same tick.
    Sim s;
    s.setup(cave_of({"aaaaaa", "a1800a", "aaaaaa"}));
    s.tick(TickInput{-1, false, true});
    EXPECT_EQ(kinds_of(s), (std::vector<K>{K::explode, K::explode}));
    EXPECT_EQ(s.events[1].x, 2);
    EXPECT_EQ(rows_of(s)[1], "a!!!0a");
    // Bomb before the player in the scan: armed now, off in the next tick.
    s.setup(cave_of({"aaaaaa", "a0810a", "aaaaaa"}));
    s.tick(TickInput{-1, false, true});
    EXPECT_EQ(rows_of(s)[1], "a08!!a");
    EXPECT_EQ(s.bomb_armed[s.idx(2, 1)], 1);
    s.tick(NONE);
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::explode});
    EXPECT_EQ(rows_of(s)[1], "a!!!!a");
    EXPECT_EQ(s.bomb_armed[s.idx(2, 1)], 0);
}

TEST(CaveTick, BlastsSpareOnlySolidUnknownTubesAndRunningExplosions) {
    Sim s;
    s.setup(cave_of({"9jm", "kan", "l36"}));
    s._explode(1, 1, 1, -1, EXPLOSION_TICKS);
    EXPECT_EQ(rows_of(s), (Rows{"!!!", "ka?", "!!!"}));

    // A second blast over a running one keeps its start, length and product.
    s.setup(cave_of({"00000", "00000", "00000"}));
    s._explode(1, 1, 0, DIAMOND, EXPLOSION_TICKS);
    run_ticks(s, 2);
    s._explode(2, 1, 1, -1, EXPLOSION_TICKS);
    const int old = s.idx(1, 1);
    EXPECT_EQ(s.ex_begin[old], 0);
    EXPECT_EQ(s.ex_create[old], DIAMOND);
    EXPECT_EQ(s.ex_begin[s.idx(3, 1)], 2);
    // The old one is seen at five tick ends, then leaves its diamond.
    run_ticks(s, 3);
    EXPECT_EQ(s.cell[old], EXPLOSION);
    s.tick(NONE);
    EXPECT_EQ(s.cell[old], DIAMOND);
}

TEST(CaveTick, MagicWall) {
    const Rows tiles = {"aaaaa", "a030a", "a000a", "a9j9a", "a000a", "a000a", "aaaaa"};
    Sim s;
    s.setup(cave_of(tiles));
    s.tick(NONE);
    s.tick(NONE);  // lands on the dormant wall: switches it on and passes as a diamond
    EXPECT_EQ(kinds_of(s), (std::vector<K>{K::land, K::magic_on, K::magic_zap}));
    EXPECT_EQ(s.magic_state, MagicState::active);
    EXPECT_EQ(s.cell[s.idx(2, 4)], DIAMOND);
    EXPECT_EQ(s.dirv[s.idx(2, 4)], 3);
    s.tick(NONE);  // and falls on in the next tick
    EXPECT_EQ(s.cell[s.idx(2, 5)], DIAMOND);
    EXPECT_EQ(count_type(s, BOULDER), 0);

    // Occupied below the wall, or an extinct wall: the boulder is lost.
    Rows blocked = tiles;
    blocked[4] = "a020a";
    s.setup(cave_of(blocked));
    run_ticks(s, 2);
    EXPECT_EQ(count_type(s, BOULDER) + count_type(s, DIAMOND), 0);
    EXPECT_FALSE(has_event(s, K::magic_zap));
    s.setup(cave_of(tiles));
    s.magic_state = MagicState::extinct;
    run_ticks(s, 2);
    EXPECT_EQ(count_type(s, BOULDER) + count_type(s, DIAMOND), 0);
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::land});

    // Other fallers switch the wall on but stay on top of it.
    Rows ore = tiles;
    ore[1][2] = '6';
    s.setup(cave_of(ore));
    run_ticks(s, 3);
    EXPECT_EQ(s.magic_state, MagicState::active);
    EXPECT_EQ(s.cell[s.idx(2, 2)], ORE);
    EXPECT_EQ(s.cell[s.idx(2, 4)], EMPTY);
}

TEST(CaveTick, MagicWallWithTimeZeroDiesAtTheFirstSecondBoundary) {
    CaveDef c = cave_of({"aaaaaaa", "a03000a", "a00000a", "a9j9001", "a00000a", "a00000a", "aaaaaaa"});
    c.magicWallTime = 0;
    Sim s;
    s.setup(c);
    run_ticks(s, 2);  // switched on in tick 1
    EXPECT_EQ(s.magic_state, MagicState::active);
    run_ticks(s, 5);
    EXPECT_EQ(s.magic_state, MagicState::active);
    s.tick(NONE);  // tick 7 ends the first second of the clock
    EXPECT_EQ(s.magic_state, MagicState::extinct);
    EXPECT_TRUE(has_event(s, K::magic_off));
}

TEST(CavePush, EightTicksOfPressing) {
    Sim s;
    s.setup(cave_of({"aaaaaa", "a1300a", "aaaaaa"}));
    for (int t = 0; t < 7; ++t) {
        s.tick(RIGHT);
        EXPECT_EQ(s.push_timer, t + 1);
        EXPECT_EQ(rows_of(s)[1], "a1300a");
    }
    s.tick(RIGHT);
    EXPECT_EQ(rows_of(s)[1], "a0130a");
    EXPECT_EQ(s.push_timer, 0);
    ASSERT_EQ(kinds_of(s), std::vector<K>{K::push});
    EXPECT_EQ(s.events[0].x, 1);
    EXPECT_EQ(s.events[0].extra[0], 0);

    // A wall beyond: nothing moves, the count starts again.
    s.setup(cave_of({"aaaaa", "a139a", "aaaaa"}));
    run_ticks(s, 8, RIGHT);
    EXPECT_EQ(s.push_timer, 0);
    EXPECT_EQ(rows_of(s)[1], "a139a");
    s.tick(RIGHT);
    EXPECT_EQ(s.push_timer, 1);

    // One tick without pressing starts the count again.
    s.setup(cave_of({"aaaaaa", "a1300a", "aaaaaa"}));
    run_ticks(s, 7, RIGHT);
    s.tick(NONE);
    run_ticks(s, 7, RIGHT);
    EXPECT_EQ(rows_of(s)[1], "a1300a");
    s.tick(RIGHT);
    EXPECT_EQ(rows_of(s)[1], "a0130a");

    // Pressing left into one object and right into another keeps counting.
    s.setup(cave_of({"aaaaaaa", "a03130a", "aaaaaaa"}));
    run_ticks(s, 4, LEFT);
    run_ticks(s, 3, RIGHT);
    EXPECT_EQ(rows_of(s)[1], "a03130a");
    s.tick(RIGHT);
    EXPECT_EQ(rows_of(s)[1], "a03013a");
    EXPECT_TRUE(s.facing_right);

    // Up or down against a boulder never pushes.
    s.setup(cave_of({"aaa", "a0a", "a3a", "a1a", "aaa"}));
    run_ticks(s, 12, UP);
    EXPECT_EQ(rows_of(s), (Rows{"aaa", "a0a", "a3a", "a1a", "aaa"}));
    EXPECT_EQ(s.push_timer, 0);
}

TEST(CavePlayer, MovesDigsAndGrabs) {
    struct Case {
        const char* name;
        Rows tiles;
        TickInput in;
        Rows want;
        std::vector<K> events;
    };
    const TickInput grab_right{0, true, false};
    const Case cases[] = {
        {"step into empty", {"a10a"}, RIGHT, {"a01a"}, {K::step}},
        {"dig dirt", {"a12a"}, RIGHT, {"a01a"}, {K::dig}},
        {"dig loose ground", {"a1La"}, RIGHT, {"a01a"}, {K::dig}},
        {"walk through a fragile stone", {"a15a"}, RIGHT, {"a01a"}, {}},
        {"grab dirt stays put", {"a12a"}, grab_right, {"a10a"}, {K::dig}},
        {"grab a fragile stone", {"a15a"}, grab_right, {"a10a"}, {}},
        {"grab a diamond", {"a14a"}, grab_right, {"a10a"}, {K::collect}},
        {"grab towards empty does nothing", {"a10a"}, grab_right, {"a10a"}, {}},
        {"walls stop the player", {"a19a"}, RIGHT, {"a19a"}, {}},
        {"unknown cells stop the player", {"a1na"}, RIGHT, {"a1?a"}, {}},
        {"a closed exit stops the player", {"a1ma"}, RIGHT, {"a1ma"}, {}},
        {"classic water stops the player", {"a1Wa"}, RIGHT, {"a1Wa"}, {}},
        {"moves wrap round the edge", {"1000"}, LEFT, {"0001"}, {K::step}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim s;
        s.setup(cave_of(c.tiles, 5));
        s.tick(c.in);
        EXPECT_EQ(rows_of(s), c.want);
        EXPECT_EQ(kinds_of(s), c.events);
    }
    // Event positions are not wrapped.
    Sim s;
    s.setup(cave_of({"1000"}, 5));
    s.tick(LEFT);
    ASSERT_EQ(s.events.size(), 1u);
    EXPECT_EQ(s.events[0].x, -1);
    EXPECT_EQ(s.events[0].extra[0], 2);
    EXPECT_FALSE(s.facing_right);
}

TEST(CavePlayer, FallingDiamondsAboveAndBeside) {
    Sim s;
    s.setup(cave_of({"aaa", "a4a", "a0a", "a1a", "aaa"}, 5));
    s.tick(UP);  // the diamond has just fallen into the cell above: no catch
    EXPECT_EQ(s.collected, 0);
    EXPECT_EQ(s.player_xy(), (CellXY{1, 3}));

    s.setup(cave_of({"aaaa", "a40a", "a01a", "a99a", "aaaa"}, 5));
    s.tick(LEFT);  // it has just fallen into the cell beside: collected
    EXPECT_EQ(s.collected, 1);
    EXPECT_EQ(s.player_xy(), (CellXY{1, 2}));
}

TEST(CavePlayer, ExitTubesAndDetonators) {
    // The exit opens at its own scan step once unlocked; walking in completes.
    Sim s;
    s.setup(cave_of({"a1ma"}, 0));
    s.tick(RIGHT);  // the player is scanned before the exit opens
    EXPECT_EQ(s.player_xy(), (CellXY{1, 0}));
    EXPECT_EQ(s.cell[2], EXIT_OPEN);
    s.tick(RIGHT);
    EXPECT_TRUE(s.level_complete);
    EXPECT_FALSE(s.player_alive);
    EXPECT_EQ(s.player_dead_tick, -1);
    EXPECT_EQ(s.player_xy(), (CellXY{-1, -1}));
    EXPECT_EQ(rows_of(s), Rows{"a0xa"});

    // A grab towards the open exit completes too, the player's cell emptied.
    s.setup(cave_of({"a1ma"}, 0));
    s.tick(NONE);
    s.tick(TickInput{0, true, false});
    EXPECT_TRUE(s.level_complete);
    EXPECT_EQ(rows_of(s), Rows{"a0xa"});

    // The quota-th diamond taken before the scan reaches the exit opens it at once.
    s.setup(cave_of({"a14ma"}, 1));
    s.tick(RIGHT);
    EXPECT_TRUE(s.unlocked);
    EXPECT_EQ(s.cell[3], EXIT_OPEN);

    // A tube lets the player through its open sides only.
    CaveDef tube;
    tube.width = 5;
    tube.height = 1;
    tube.tiles = "a1k{1010}0a";
    s.setup(tube);
    s.tick(RIGHT);
    EXPECT_EQ(s.player_xy(), (CellXY{3, 0}));
    ASSERT_EQ(kinds_of(s), std::vector<K>{K::tube});
    EXPECT_EQ(s.events[0].x, 2);
    tube.tiles = "a1k{0101}0a";
    s.setup(tube);
    s.tick(RIGHT);
    EXPECT_EQ(s.player_xy(), (CellXY{1, 0}));

    // Only the first press of a detonator counts, in any direction.
    s.setup(cave_of({"aaaa", "a1ia", "aaaa"}));
    s.tick(TickInput{0, true, false});
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::detonator});
    run_ticks(s, 3, RIGHT);
    EXPECT_TRUE(s.events.empty());
    ASSERT_EQ(s.det_start.size(), 1u);
    EXPECT_EQ(s._det_press(s.idx(2, 1)), 0);
}

TEST(CavePlayer, RestartRequestBlowsThePlayerUp) {
    Sim s;
    s.setup(cave_of({"aaaaa", "a010a", "aaaaa"}));
    run_ticks(s, 3);
    s.tick(TickInput{0, false, true});
    EXPECT_FALSE(s.player_alive);
    EXPECT_EQ(s.player_dead_tick, 3);
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::explode});
    EXPECT_EQ(rows_of(s)[1], "a!!!a");
}

}  // namespace
}  // namespace zumro::cave
