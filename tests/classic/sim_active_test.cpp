// Cells that act on their own: enemies wandering and hunting, amoeba,
// plasma, growing walls and detonators.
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
using test::state_hash;
using Rows = std::vector<std::string>;
using K = EventKind;

constexpr TickInput NONE{};
constexpr TickInput RIGHT{0, false, false};

// Sets the heading of the enemy at (x, y).
void head(Sim& s, int x, int y, int d) {
    s.want[s.idx(x, y)] = d;
}

TEST(CaveEnemies, WanderingPatterns) {
    const Rows open = {"aaaaa", "a000a", "a0?0a", "a000a", "aaaaa"};
    struct Case {
        char enemy;
        int heading;
        CellXY at;  // after one tick
        int heading_after;
    };
    const Case cases[] = {
        {'b', 0, {2, 1}, 1},  // protozoa turn left first: right becomes up
        {'b', 3, {3, 2}, 0},  // down becomes right
        {'c', 0, {2, 3}, 3},  // cavegulls turn right first: right becomes down
        {'e', 1, {3, 2}, 0},  // eaters too: up becomes right
        {'d', 2, {1, 2}, 2},  // cillas go straight on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.enemy) + " heading " + std::to_string(c.heading));
        Rows tiles = open;
        tiles[2][2] = c.enemy;
        Sim s;
        s.setup(cave_of(tiles));
        head(s, 2, 2, c.heading);
        s.tick(NONE);
        const int at = s.idx(c.at.x, c.at.y);
        EXPECT_EQ(s.cell[at], Sim::symbol_type(c.enemy));
        EXPECT_EQ(s.want[at], c.heading_after);
        EXPECT_EQ(s.dirv[at], c.heading_after);
    }
}

TEST(CaveEnemies, ProtozoaInADeadEndTurnsRoundInOneTick) {
    Sim s;
    s.setup(cave_of({"aaaaa", "ab00a", "aaaaa"}));
    head(s, 1, 1, 2);  // facing into the dead end
    s.tick(NONE);
    EXPECT_EQ(rows_of(s)[1], "ab00a");
    EXPECT_EQ(s.want[s.idx(1, 1)], 0);  // reversed after three failed tries
    s.tick(NONE);
    EXPECT_EQ(rows_of(s)[1], "a0b0a");
}

TEST(CaveEnemies, CillaFacingAWallDrawsANewHeading) {
    CaveDef c = cave_of({"aaaaa", "a000a", "ad00a", "a000a", "aaaaa"});
    c.seed = 31;
    Sim s;
    s.setup(c);
    head(s, 1, 2, 2);
    s.tick(NONE);
    EXPECT_EQ(rows_of(s)[2], "ad00a");  // no move in the tick it meets the wall
    Random r(31);
    r.next_u32();  // its first heading at set-up
    const int d = static_cast<int>(r.next_u32() % 4);
    EXPECT_EQ(s.want[s.idx(1, 2)], d);
    s.tick(NONE);
    const CellXY want = d == 2 ? CellXY{1, 2} : CellXY{1 + DX[d], 2 + DY[d]};
    EXPECT_EQ(s.cell[s.idx(want.x, want.y)], CILLA);
}

TEST(CaveEnemies, EaterEatsDiamondsAndFragileStones) {
    for (char food : {'4', '5'}) {
        Sim s;
        s.setup(cave_of({"aaaaa", std::string("ae") + food + "0a", "aaaaa"}));
        head(s, 1, 1, 1);  // turns right first: into the food
        s.tick(NONE);
        ASSERT_EQ(kinds_of(s), std::vector<K>{K::eat});
        EXPECT_EQ(s.events[0].x, 2);
        EXPECT_EQ(rows_of(s)[1], "a0e0a");
        s.tick(NONE);
        EXPECT_EQ(rows_of(s)[1], "a00ea");  // the eaten cell is left empty
        EXPECT_EQ(s.collected, 0);
    }
    // Other enemies never enter a diamond.
    Sim s;
    s.setup(cave_of({"aaaa", "ac4a", "aaaa"}));
    run_ticks(s, 4);
    EXPECT_EQ(rows_of(s)[1], "ac4a");
}

TEST(CaveEnemies, TouchingThePlayerOrTheAmoebaBlowsUp) {
    Sim s;
    s.setup(cave_of({"aaaaaa", "abgg0a", "a0000a", "aaaaaa"}));
    s.tick(NONE);
    EXPECT_EQ(kinds_of(s)[0], K::explode);
    EXPECT_EQ(rows_of(s)[1], "a!!g0a");  // the amoeba cell in the square is gone
    EXPECT_EQ(count_type(s, AMOEBA), 1);

    s.setup(cave_of({"aaaaa", "a1c0a", "a000a", "aaaaa"}));
    s.tick(NONE);
    EXPECT_FALSE(s.player_alive);
    EXPECT_EQ(s.player_dead_tick, 0);
    run_ticks(s, 5);
    EXPECT_EQ(count_type(s, DIAMOND), 6);  // a cavegull dies into diamonds
}

TEST(CaveEnemies, AggressorClosesInHorizontallyFirst) {
    struct Case {
        const char* name;
        Rows tiles;
        CellXY at;
    };
    const Case cases[] = {
        {"right towards the player", {"aaaaaaa", "af0000a", "a00000a", "a00001a", "aaaaaaa"}, {2, 1}},
        {"down when right is blocked", {"aaaaaaa", "af9000a", "a00000a", "a00001a", "aaaaaaa"}, {1, 2}},
        {"down when level with it", {"aaaaaaa", "a0f000a", "a00000a", "a01000a", "aaaaaaa"}, {2, 2}},
        {"stays without a target", {"aaaaaaa", "a0f000a", "a00000a", "a00000a", "aaaaaaa"}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sim s;
        s.setup(cave_of(c.tiles));
        s.tick(NONE);
        EXPECT_EQ(s.cell[s.idx(c.at.x, c.at.y)], AGGRESSOR);
    }
}

CaveDef hunting_corridor(char enemy, int distance) {
    std::string row = "a" + std::string(1, enemy) + std::string(distance - 1, '0') + "1";
    row += "0a";
    CaveDef c = cave_of({std::string(row.size(), 'a'), row, std::string(row.size(), 'a')});
    c.hunt = true;
    return c;
}

TEST(CaveHunting, ProtozoaHuntsWithinReachOnEvenTicksOnly) {
    Sim s;
    s.setup(hunting_corridor('b', 9));
    head(s, 1, 1, 2);
    s.tick(NONE);  // tick 0: finds the way, alerts and steps
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::alert});
    EXPECT_EQ(s.cell[s.idx(2, 1)], PROTOZOA);
    EXPECT_EQ(s.alert[s.idx(2, 1)], 1);
    s.tick(NONE);  // tick 1: still hunting, stands still, no second alert
    EXPECT_TRUE(s.events.empty());
    EXPECT_EQ(s.cell[s.idx(2, 1)], PROTOZOA);
    run_ticks(s, 13);  // eight steps in all (ticks 0 to 14) bring it next to the player
    EXPECT_EQ(s.cell[s.idx(9, 1)], PROTOZOA);
    EXPECT_TRUE(s.player_alive);
    s.tick(NONE);
    EXPECT_FALSE(s.player_alive);

    // One cell further and it does not search at all.
    s.setup(hunting_corridor('b', 10));
    head(s, 1, 1, 2);
    s.tick(NONE);
    EXPECT_FALSE(has_event(s, K::alert));
}

TEST(CaveHunting, AggressorReachesFurtherAndMovesEveryTick) {
    Sim s;
    s.setup(hunting_corridor('f', 13));
    s.tick(NONE);
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::alert});
    s.tick(NONE);
    EXPECT_EQ(s.cell[s.idx(3, 1)], AGGRESSOR);

    s.setup(hunting_corridor('f', 14));
    s.tick(NONE);
    EXPECT_FALSE(has_event(s, K::alert));
}

TEST(CaveHunting, SearchTakesDirectionsInOrderAndNeverWraps) {
    CaveDef c = cave_of({"aaaaaa", "ab000a", "a0000a", "a0010a", "aaaaaa"});
    c.hunt = true;
    Sim s;
    s.setup(c);
    EXPECT_EQ(s._hunt_dir(s.idx(1, 1), PROTOZOA), 0);  // right before down on equal paths

    // The only way to the player runs round the edge: no hunt.
    CaveDef edge = cave_of({"19b0000000"});
    edge.hunt = true;
    s.setup(edge);
    EXPECT_EQ(s._hunt_dir(s.idx(2, 0), PROTOZOA), -1);
    s.tick(NONE);
    EXPECT_FALSE(has_event(s, K::alert));

    // A lost trail clears the alert mark.
    CaveDef lost = hunting_corridor('b', 5);
    s.setup(lost);
    s.tick(NONE);
    EXPECT_TRUE(has_event(s, K::alert));
    s.cell[s.idx(4, 1)] = WALL;
    s.tick(NONE);
    for (uint8_t a : s.alert) EXPECT_EQ(a, 0);
}

TEST(CaveAmoeba, SuffocatesIntoDiamondsAndGrowsTooBigIntoBoulders) {
    Sim s;
    s.setup(cave_of({"aaaa", "agga", "aaaa"}));
    s.tick(NONE);  // no cell had room
    EXPECT_EQ(s.amoeba_trapped, 2);
    EXPECT_EQ(s.amoeba_chosen, -1);
    s.tick(NONE);
    ASSERT_EQ(kinds_of(s), std::vector<K>{K::amoeba_done});
    EXPECT_EQ(s.events[0].x, 1);
    EXPECT_EQ(s.events[0].extra[0], DIAMOND);
    EXPECT_EQ(rows_of(s)[1], "a44a");

    CaveDef big = cave_of({"aaaaaa", "agg00a", "aaaaaa"});
    big.amoebaGrowthMax = 2;
    big.amoebaSpeed = 0;
    s.setup(big);
    s.tick(NONE);
    EXPECT_EQ(s.amoeba_trapped, 3);
    s.tick(NONE);
    EXPECT_EQ(rows_of(s)[1], "a3300a");
    EXPECT_EQ(s.events[0].extra[0], BOULDER);
}

TEST(CaveAmoeba, GrowsFromTheChosenCellWithTheDrawsInOrder) {
    CaveDef c = cave_of({"aaaaa", "a000a", "a0g0a", "a000a", "aaaaa"});
    c.amoebaSpeed = 1000;
    c.seed = 5;
    Sim s;
    s.setup(c);
    s.tick(NONE);  // nothing chosen yet; the controller picks the only cell
    EXPECT_FALSE(has_event(s, K::amoeba_grow));
    EXPECT_EQ(s.amoeba_chosen, s.idx(2, 2));
    EXPECT_EQ(s.amoeba_trapped, 1);
    s.tick(NONE);
    Random r(5);
    r.next_u32();                                      // the controller's pick in tick 0
    const int d = static_cast<int>(r.next_u32() % 4);  // the side
    r.below(1000);                                     // the chance
    ASSERT_TRUE(has_event(s, K::amoeba_grow));
    EXPECT_EQ(s.cell[s.idx(2 + DX[d], 2 + DY[d])], AMOEBA);
    EXPECT_EQ(count_type(s, AMOEBA), 2);
    // Growing emptied this tick's list, so the controller has nothing to pick
    // and draws nothing.
    EXPECT_EQ(s.amoeba_chosen, -1);
    EXPECT_EQ(s.rng, r);

    // Speed 0: it keeps drawing and never grows, and is never trapped.
    c.amoebaSpeed = 0;
    s.setup(c);
    run_ticks(s, 30);
    EXPECT_EQ(count_type(s, AMOEBA), 1);
    EXPECT_EQ(s.amoeba_trapped, 1);
}

TEST(CaveAmoeba, CellsAfterTheGrowthStillJoinTheEmptiedList) {
    // The list the controller picks from decides later draws, so stored
    // solutions of amoeba caves depend on exactly which cells it holds.
    CaveDef c = cave_of({"aaaaaaa", "a00000a", "a0g0g0a", "a00000a", "aaaaaaa"});
    c.amoebaSpeed = 1000;
    c.seed = 9;
    Sim s;
    s.setup(c);
    s.amoeba_chosen = s.idx(2, 2);  // its four sides are free: it grows for sure
    s.tick(NONE);
    ASSERT_EQ(kinds_of(s), std::vector<K>{K::amoeba_grow});
    EXPECT_EQ(s.amoeba_list, std::vector<int32_t>{s.idx(4, 2)});
    EXPECT_EQ(s.amoeba_chosen, s.idx(4, 2));
    Random r(9);
    r.next_u32();   // the side
    r.below(1000);  // the chance
    r.next_u32();   // the controller's pick from a list of one
    EXPECT_EQ(s.rng, r);
}

TEST(CavePlasma, SpreadsIntoEmptyCellsWithFourDrawsPerCell) {
    Sim s;
    s.setup(cave_of({"aaaaa", "a000a", "a0h2a", "a000a", "aaaaa"}));
    s.tick(NONE);
    EXPECT_EQ(rows_of(s), (Rows{"aaaaa", "a0h0a", "ahh2a", "a0h0a", "aaaaa"}));
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::plasma});
    Random r(1);
    for (int k = 0; k < 4; ++k) r.next_u32();  // the new cells wait for the next tick
    EXPECT_EQ(s.rng, r);

    CaveDef still = cave_of({"aaaaa", "a000a", "a0h0a", "a000a", "aaaaa"});
    still.plasmaSpeed = 0;
    s.setup(still);
    run_ticks(s, 3);
    EXPECT_EQ(count_type(s, PLASMA), 1);
    Random fresh(1);
    for (int k = 0; k < 12; ++k) fresh.next_u32();
    EXPECT_EQ(s.rng, fresh);
}

TEST(CaveWalls, GrowingWallsFillTheirCorridor) {
    Sim s;
    s.setup(cave_of({"aaaaaaaa", "a00o000a", "aaaaaaaa"}));
    s.tick(NONE);
    EXPECT_EQ(rows_of(s)[1], "a0ooo00a");
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::wall_grow});
    s.tick(NONE);
    EXPECT_EQ(rows_of(s)[1], "aooooo0a");
    s.tick(NONE);
    EXPECT_EQ(rows_of(s)[1],
              "aoooooo"
              "a");
    s.tick(NONE);
    EXPECT_TRUE(s.events.empty());

    s.setup(cave_of({"aaa", "a0a", "apa", "a0a", "a0a", "aaa"}));
    run_ticks(s, 2);
    EXPECT_EQ(rows_of(s), (Rows{"aaa", "apa", "apa", "apa", "apa", "aaa"}));
}

TEST(CaveDetonator, FiresInTheEleventhTickAfterThePress) {
    const Rows tiles = {"aaaaaaaaa", "a1i007700", "aaaaaaaaa"};
    Sim s;
    s.setup(cave_of(tiles));
    for (int t = 0; t <= 10; ++t) {
        s.tick(RIGHT);  // pressing on does not restart the count
        ASSERT_EQ(count_type(s, TNT), 2) << "tick " << t;
    }
    EXPECT_EQ(s._det_press(s.idx(2, 1)), 0);
    s.tick(RIGHT);  // tick 11
    EXPECT_EQ(count_type(s, TNT), 0);
    // Boxes fire in index order; the second box, already in the first one's
    // blast, adds no blast of its own.
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::explode});
    EXPECT_EQ(s.events[0].x, 5);
    EXPECT_EQ(rows_of(s)[1], "a1i0!!!00");
    run_ticks(s, 10, RIGHT);
    EXPECT_FALSE(has_event(s, K::explode));

    // A detonator destroyed before it fires never fires.
    s.setup(cave_of(tiles));
    s.tick(RIGHT);
    s._explode(2, 1, 0, -1, EXPLOSION_TICKS);
    run_ticks(s, 15);
    EXPECT_EQ(count_type(s, TNT), 2);

    // Without a press nothing happens; a blast reaching TNT is a plain blast.
    s.setup(cave_of({"aaaaaa", "a7i000", "aaaaaa"}));
    s._explode(1, 1, 0, -1, EXPLOSION_TICKS);
    run_ticks(s, 20);
    EXPECT_EQ(count_type(s, DETONATOR), 1);
}

TEST(CaveActive, CopiesAndSetupsDrawTheSameNumbers) {
    CaveDef c = cave_of({
        "aaaaaaaaaaaa",
        "a0d00g000b0a",
        "a00000000e0a",
        "a0h0000000aa",
        "a000c0000f0a",
        "a1000000000a",
        "aaaaaaaaaaaa",
    });
    c.hunt = true;
    c.amoebaSpeed = 300;
    c.plasmaSpeed = 200;
    c.seed = 4242;
    Sim a, b;
    a.setup(c);
    b.setup(c);
    run_ticks(a, 6);
    run_ticks(b, 6);
    ASSERT_EQ(state_hash(a), state_hash(b));
    Sim probe;
    probe.copy_from(a);
    for (int i = 0; i < 40; ++i) {
        const TickInput in{(i / 4) % 4, false, false};
        a.tick(in);
        probe.tick(in);
        ASSERT_EQ(state_hash(a), state_hash(probe)) << "tick " << i;
    }
    EXPECT_EQ(a.rng, probe.rng);
    EXPECT_NE(a.rng, Random(4242));  // the cave did draw
}

}  // namespace
}  // namespace zumro::cave
