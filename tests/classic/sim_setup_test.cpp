// Cells, tile strings, set-up, refusal and the copy.
#include <gtest/gtest.h>

#include "classic/scripts/sim.h"
#include "tests/classic/sim_fixture.h"

namespace zumro::cave {
namespace {

using test::cave_of;
using test::rows_of;
using test::run_ticks;
using test::state_hash;

TEST(CaveCells, TileCharactersAndPredicates) {
    struct Row {
        char ch;
        int type;
        bool faller, rounded, resists, pushable, enters;
    };
    // The rounded types are the fallers plus WALL and MAGIC. Characters without a type of their
    // own become UNKNOWN, which resists blasts as SOLID and TUBE do and lets nobody in. A closed
    // EXIT cannot be entered; EXIT_OPEN, checked below, can.
    const Row rows[] = {
        {'0', EMPTY, 0, 0, 0, 0, 1},     {'2', DIRT, 0, 0, 0, 0, 1},    {'3', BOULDER, 1, 1, 0, 1, 0},
        {'4', DIAMOND, 1, 1, 0, 0, 1},   {'9', WALL, 0, 1, 0, 0, 0},    {'a', SOLID, 0, 0, 1, 0, 0},
        {'l', START, 0, 0, 0, 0, 0},     {'m', EXIT, 0, 0, 0, 0, 0},    {'1', PLAYER, 0, 0, 0, 0, 0},
        {'I', ICE, 0, 0, 0, 0, 0},       {'L', LOOSE, 0, 0, 0, 0, 1},   {'W', WATER, 0, 0, 0, 0, 0},
        {'V', LAVA, 0, 0, 0, 0, 0},      {'5', FRAGILE, 1, 1, 0, 0, 1}, {'6', ORE, 1, 1, 0, 1, 0},
        {'7', TNT, 1, 1, 0, 1, 0},       {'8', BOMB, 1, 1, 0, 1, 0},    {'b', PROTOZOA, 0, 0, 0, 0, 0},
        {'c', CAVEGULL, 0, 0, 0, 0, 0},  {'d', CILLA, 0, 0, 0, 0, 0},   {'e', EATER, 0, 0, 0, 0, 0},
        {'f', AGGRESSOR, 0, 0, 0, 0, 0}, {'g', AMOEBA, 0, 0, 0, 0, 0},  {'h', PLASMA, 0, 0, 0, 0, 0},
        {'i', DETONATOR, 0, 0, 0, 0, 0}, {'j', MAGIC, 0, 1, 0, 0, 0},   {'k', TUBE, 0, 0, 1, 0, 0},
        {'o', WALL_H, 0, 0, 0, 0, 0},    {'p', WALL_V, 0, 0, 0, 0, 0},  {'n', UNKNOWN, 0, 0, 1, 0, 0},
        {'x', UNKNOWN, 0, 0, 1, 0, 0},   {' ', UNKNOWN, 0, 0, 1, 0, 0}, {'{', UNKNOWN, 0, 0, 1, 0, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("tile '") + r.ch + "'");
        EXPECT_EQ(Sim::symbol_type(r.ch), r.type);
        EXPECT_EQ(Sim::is_faller(r.type), r.faller);
        EXPECT_EQ(Sim::is_rounded(r.type), r.rounded);
        EXPECT_EQ(Sim::resists_blast(r.type), r.resists);
        EXPECT_EQ(Sim::_pushable(r.type), r.pushable);
        EXPECT_EQ(Sim::_can_enter(r.type), r.enters);
    }
    // The two types no character gives.
    EXPECT_TRUE(Sim::_can_enter(EXIT_OPEN));
    EXPECT_TRUE(Sim::resists_blast(EXPLOSION));
    // The enemy types must fill the numbers 20 to 24 without a gap, and no other type may count as
    // one. Renumbering the types breaks this check.
    for (int t = 0; t < TYPE_COUNT; ++t) EXPECT_EQ(Sim::is_enemy(t), t >= 20 && t <= 24) << t;
    EXPECT_TRUE(Sim::_enemy_can(PROTOZOA, EMPTY));
    EXPECT_FALSE(Sim::_enemy_can(PROTOZOA, DIAMOND));
    EXPECT_TRUE(Sim::_enemy_can(EATER, DIAMOND));
    EXPECT_TRUE(Sim::_enemy_can(EATER, FRAGILE));
    EXPECT_FALSE(Sim::_enemy_can(EATER, DIRT));
}

TEST(CaveTiles, DecodingTable) {
    struct Case {
        const char* name;
        int w, h;
        std::string tiles;
        std::vector<std::string> rows;
        std::vector<int> masks;  // tube_mask per cell, empty = all zero
    };
    // Each of the first four extra characters stands for a direction: right, up, left, down, with
    // the bits 1, 2, 4 and 8. A '1' opens that side, so 1010 gives 1 + 4 = 5 and 0001 gives 8.
    // Braces are read as extra only after a cell; at the start of the text they take up cells
    // themselves.
    const Case cases[] = {
        {"short text leaves the rest empty", 3, 2, "39", {"390", "000"}, {}},
        {"long text has its tail ignored", 2, 1, "343333", {"34"}, {}},
        {"extra after a boulder is read past", 2, 1, "3{1111}4", {"34"}, {}},
        {"tube with two ones opens right and up", 2, 1, "k{11}0", {"k0"}, {3, 0}},
        {"tube 1010 opens right and left", 2, 1, "k{1010}0", {"k0"}, {5, 0}},
        {"tube without extra is shut", 2, 1, "k0", {"k0"}, {0, 0}},
        {"only the first four extra characters count", 1, 1, "k{00011}", {"k"}, {8}},
        {"unterminated extra runs to the end", 3, 1, "k{0001", {"k00"}, {8, 0, 0}},
        {"brace in a cell's place is unknown", 3, 1, "{3}4", {"?3?"}, {}},
        {"unlisted characters are unknown", 3, 1, "nx ", {"???"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaveDef def;
        // The size is set apart from the text because the two may disagree: the first case has two
        // characters for six cells.
        def.width = c.w;
        def.height = c.h;
        def.tiles = c.tiles;
        Sim s;
        ASSERT_TRUE(s.setup(def).ok);
        EXPECT_EQ(rows_of(s), c.rows);
        for (size_t i = 0; i < c.masks.size(); ++i) EXPECT_EQ(s.tube_mask[i], c.masks[i]) << i;
    }
}

TEST(CaveSetup, FieldsFromTheCaveAndTheCarryOver) {
    CaveDef c = cave_of({"a0a"}, 7);
    c.time = 42;
    c.dmval = 3;
    c.exval = 4;
    c.seed = 99;
    c.modern = true;
    c.hunt = true;
    c.amoebaSpeed = 5;
    c.amoebaGrowthMax = 6;
    c.plasmaSpeed = 7;
    c.magicWallTime = 8;
    Sim s;
    ASSERT_TRUE(s.setup(c, CarryOver{120, 5, 1000}).ok);
    EXPECT_EQ(s.w, 3);
    EXPECT_EQ(s.h, 1);
    EXPECT_EQ(s.quota, 7);
    EXPECT_EQ(s.time_left, 42);
    EXPECT_EQ(s.dmval, 3);
    EXPECT_EQ(s.exval, 4);
    // Equality with a fresh generator shows that set-up draws no numbers when the tiles hold no
    // enemy.
    EXPECT_EQ(s.rng, Random(99));
    EXPECT_TRUE(s.modern);
    EXPECT_TRUE(s.hunt);
    EXPECT_EQ(s.amoeba_speed, 5);
    EXPECT_EQ(s.amoeba_max, 6);
    EXPECT_EQ(s.plasma_speed, 7);
    EXPECT_EQ(s.magic_duration, 8);
    EXPECT_EQ(s.carry(), (CarryOver{120, 5, 1000}));
    EXPECT_EQ(s.magic_state, MagicState::dormant);
    EXPECT_EQ(s.amoeba_trapped, 1);
    EXPECT_EQ(s.last_target, (CellXY{-1, -1}));
    EXPECT_EQ(s.player_xy(), (CellXY{-1, -1}));
    EXPECT_FALSE(s.player_alive);
    EXPECT_TRUE(s.facing_right);

    // Defaults of an empty carry-over; nothing survives from the cave before.
    s.setup(cave_of({"000"}));
    // The same Sim is set up again, so the score, clock, mode and generator of the first cave must
    // all give way to defaults.
    EXPECT_EQ(s.carry(), (CarryOver{0, 3, 500}));
    EXPECT_EQ(s.time_left, 100);
    EXPECT_FALSE(s.modern);
    EXPECT_EQ(s.rng, Random(1));
}

// A player tile needs no start explosion: the player is alive as soon as setup returns. With a
// quota of 3 the exit stays locked.
TEST(CaveSetup, PlayerInTheTilesIsBornAndUnlocksOnlyAQuotaZeroExit) {
    Sim s;
    s.setup(cave_of({"a01ma"}, 0));
    EXPECT_TRUE(s.player_alive);
    EXPECT_EQ(s.player_idx, 2);
    EXPECT_EQ(s.player_xy(), (CellXY{2, 0}));
    EXPECT_TRUE(s.unlocked);
    s.setup(cave_of({"a01ma"}, 3));
    EXPECT_TRUE(s.player_alive);
    EXPECT_FALSE(s.unlocked);
}

TEST(CaveSetup, EnemiesDrawTheirFirstHeadingsInIndexOrder) {
    CaveDef c = cave_of({"b0c", "dfe"});
    c.seed = 1234;
    Sim s;
    s.setup(c);
    Random r(1234);
    // Each enemy draws exactly one number, in index order, and the empty cell 1 draws none.
    // Another order, or a draw for empty cells, would shift the later headings and change every
    // run that starts from the same seed.
    for (int i : {0, 2, 3, 4, 5}) EXPECT_EQ(s.want[i], static_cast<int>(r.next_u32() % 4)) << i;
    EXPECT_EQ(s.want[1], 0);
    EXPECT_EQ(s.rng, r);  // nothing else drew
}

TEST(CaveSetup, RefusesSizesOutsideOneTo256) {
    struct Size {
        int w, h;
        bool ok;
    };
    // Each side is checked on its own. 100000 x 100000 is 10^10 cells, a product that does not fit
    // a 32-bit int.
    const Size sizes[] = {{0, 5, false},    {5, 0, false},   {-1, 5, false},          {5, -3, false},
                          {257, 1, false},  {1, 257, false}, {100000, 100000, false}, {1, 1, true},
                          {256, 256, true}, {256, 1, true}};
    for (const Size& z : sizes) {
        SCOPED_TRACE(std::to_string(z.w) + " x " + std::to_string(z.h));
        CaveDef c;
        c.width = z.w;
        c.height = z.h;
        c.tiles = "1";
        Sim s;
        s.setup(cave_of({"a1a"}));  // a usable cave first: refusal must not keep it
        SetupResult r = s.setup(c);
        EXPECT_EQ(r.ok, z.ok);
        if (z.ok) {
            EXPECT_EQ(s.cell.size(), static_cast<size_t>(z.w) * z.h);
            continue;
        }
        EXPECT_FALSE(r.reason.empty());
        EXPECT_FALSE(s.usable());
        EXPECT_TRUE(s.cell.empty());
        EXPECT_FALSE(s.player_alive);
        EXPECT_EQ(s.player_xy(), (CellXY{-1, -1}));
        // A refused cave has no cells to wrap around, so idx gives -1 here; callers must not use
        // it as an index.
        EXPECT_EQ(s.idx(3, 4), -1);
        // Ticking a refused cave does nothing, and the tick count does not advance either.
        for (int i = 0; i < 3; ++i) s.tick(TickInput{0, false, false});
        EXPECT_EQ(s.ticks, 0);
        EXPECT_TRUE(s.events.empty());
        // A copy of a refused cave is refused as well and can be ticked in the same way.
        Sim copy;
        copy.copy_from(s);
        EXPECT_FALSE(copy.usable());
        copy.tick(TickInput{});
        EXPECT_TRUE(s.setup(cave_of({"a1a"})).ok);  // usable again after a good cave
    }
}

TEST(CaveSetup, IndexWrapsOnBothAxes) {
    Sim s;
    s.setup(cave_of({"0000", "0000", "0000"}));
    EXPECT_EQ(s.idx(0, 0), 0);
    EXPECT_EQ(s.idx(-1, 0), 3);
    EXPECT_EQ(s.idx(4, 0), 0);
    EXPECT_EQ(s.idx(0, -1), 8);
    EXPECT_EQ(s.idx(1, 3), 1);
    // Several widths off the grid still wrap: on 4 x 3 cells, -9 becomes 3 and -7 becomes 2, index
    // 11. The % operator alone would give -1 for both, as it keeps the sign of the left side.
    EXPECT_EQ(s.idx(-9, -7), s.idx(3, 2));
}

// A cave that keeps moving: a bottomless column field wraps its fallers round.
CaveDef busy_cave() {
    // There is no solid border, so what falls out of the bottom row comes back in the top row.
    return cave_of({
        "3040300340",
        "0300040300",
        "0003000030",
        "4000304000",
        "0000000000",
        "0109000000",
    });
}

TEST(CaveCopy, CopyIsIndependentAndDrawsTheSameNumbers) {
    CaveDef c = busy_cave();
    c.seed = 77;
    Sim a;
    a.setup(c);
    run_ticks(a, 5);
    Sim b;
    b.copy_from(a);
    Sim snap = a;  // a plain value copy, events cleared as copy_from does
    snap.events.clear();
    EXPECT_EQ(state_hash(b), state_hash(snap));
    EXPECT_TRUE(b.events.empty());
    EXPECT_EQ(b.rng, a.rng);

    const uint64_t before = state_hash(a);
    for (int i = 0; i < 20; ++i) b.tick(TickInput{i % 4, false, false});
    EXPECT_EQ(state_hash(a), before);  // stepping the copy leaves the original alone

    // Same inputs from the copy point on: the same run, and the same draws.
    Sim c2;
    // This relies on the check above: a is still at the point where b was copied, five ticks in.
    c2.copy_from(a);
    for (int i = 0; i < 30; ++i) {
        // Each direction is held for three ticks, with a grab in every fifth tick, so that steps
        // and grabs both occur.
        const TickInput in{(i / 3) % 4, i % 5 == 0, false};
        a.tick(in);
        c2.tick(in);
        ASSERT_EQ(state_hash(a), state_hash(c2)) << "tick " << i;
    }
    // Drawing one more number from each compares the generators directly, whatever the hash
    // covers.
    EXPECT_EQ(a.rng.next_u32(), c2.rng.next_u32());
}

TEST(CaveCopy, ScratchFollowsTheOtherGridsSize) {
    Sim small, big;
    small.setup(cave_of({"000"}));
    big.setup(cave_of({"0000", "0000"}));
    // The 5 is a marker that shows whether copy_from reset the scratch. Going from 3 cells to 8
    // must resize the three arrays and set _hgen back to 0; with equal sizes the marker survives.
    small._hgen = 5;
    small.copy_from(big);
    EXPECT_EQ(small._hseen.size(), 8u);
    EXPECT_EQ(small._hdist.size(), 8u);
    EXPECT_EQ(small._hfirst.size(), 8u);
    EXPECT_EQ(small._hgen, 0);
    small._hgen = 5;
    small.copy_from(big);  // same size: the scratch stays as it is
    EXPECT_EQ(small._hgen, 5);
}

TEST(CaveCopy, TwoSetupsWithTheSameInputsGiveIdenticalRuns) {
    CaveDef c = busy_cave();
    Sim a, b;
    a.setup(c, CarryOver{10, 2, 500});
    b.setup(c, CarryOver{10, 2, 500});
    for (int i = 0; i < 60; ++i) {
        // The direction runs from -1, no direction, to 3: i = 0 gives -1, i = 3 gives 21 / 5 = 4
        // and so 3.
        const TickInput in{(i * 7 / 5) % 5 - 1, i % 9 == 0, false};
        a.tick(in);
        b.tick(in);
        // The hashes are compared after each tick, so a failure names the first tick at which the
        // runs part.
        ASSERT_EQ(state_hash(a), state_hash(b)) << "tick " << i;
    }
}

}  // namespace
}  // namespace zumro::cave
