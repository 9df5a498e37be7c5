/*
 * Checks the digging world's rules on small hand-built scenes and on the five real levels. Most
 * tests write cells straight into the arrays, run a step, a support pass or a carve, and read the
 * cells back; this relies on setup leaving each chunk awake, since such writes wake nothing. Where
 * a rule is random, the test works out the chunk's draw itself and predicts the exact cell. The
 * last part steps copies of one world with and without worker threads and demands equal results,
 * with event and burn lists sorted first because their order follows the threads.
 */
#include "scripts/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/noise.h"
#include "engine/random.h"

using zumro::WorkerPool;
using zumro::dig::CarveResult;
using zumro::dig::CellEvent;
using zumro::dig::World;
using zumro::dig::WorldOptions;

namespace {

constexpr int AIR = World::AIR, DIRT = World::DIRT, SAND = World::SAND, ROCK = World::ROCK,
              WATER = World::WATER, LAVA = World::LAVA, GOLD = World::GOLD, BEDROCK = World::BEDROCK,
              DIAMOND = World::DIAMOND, FALLING = World::FALLING, GAS = World::GAS, FIRE = World::FIRE;

// Writes a cell without waking or marking anything, as a hand-built scene.
void put(World& w, int x, int y, int m, int v = 1, int o = 0) {
    // Cells lie row by row. Nothing checks the range, so x and y must be inside the grid. `v` is
    // the speed of a mover or the age of a fire, and `o` is what a FALLING cell was before.
    size_t i = static_cast<size_t>(y) * w.W + x;
    w.cells[i] = static_cast<uint8_t>(m);
    w.vel[i] = static_cast<uint8_t>(v);
    w.orig[i] = static_cast<uint8_t>(o);
}

// Both corners are included, so fill(w, 1, 30, 30, 30, ROCK) writes 30 cells.
void fill(World& w, int x0, int y0, int x1, int y1, int m) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) put(w, x, y, m);
}

// All air and without a bedrock frame. A scene that needs a floor or walls has to add them.
World air_world(int w, int h) {
    World world;
    world.setup(w, h);
    return world;
}

// The chunk generator as the rules state it, for predicting one lone mover.
uint64_t chunk_r0(int64_t tick, int k) {
    // `tick` is the number after the step has counted up, so the first step of a new world uses 1.
    // For chunk 4 in that step: 2654435 + 4 * 40503 + 977 = 2817424.
    return (uint64_t(tick) * 2654435ull + uint64_t(k) * 40503ull + 977ull) & 0x7FFFFFFF;
}
// One draw. The tests read bits from the value after one call, which holds only while a single
// cell in the chunk draws; a second mover would use the next value.
uint64_t advance(uint64_t r) {
    return (r * 1103515245ull + 12345ull) & 0x7FFFFFFF;
}

// One real level: how it is generated, and how much treasure the player has to bring home.
struct Level {
    int64_t seed;
    WorldOptions opts;
    int gold, diamonds;
};
// The five dig levels: seed, {water, lava, gas, lava_depth}, gold and diamonds to bank.
const Level LEVELS[5] = {
    {7, {4, 0, 0, 380}, 22, 0},   {21, {10, 0, 0, 380}, 30, 1},   {33, {12, 0, 10, 380}, 40, 1},
    {45, {8, 10, 6, 300}, 50, 2}, {58, {14, 12, 12, 260}, 70, 3},
};

// Builds level 0 to 4 at full size, 448 by 720 cells or 28 by 45 chunks. The same index gives the
// same world each time, which the thread tests below rely on.
std::unique_ptr<World> make_level(int index) {
    auto w = std::make_unique<World>();
    w->setup(448, 720);
    w->generate(LEVELS[index].seed, LEVELS[index].opts);
    return w;
}

}  // namespace

// ---------------------------------------------------------------------------
// Grid, chunks and generator

TEST(WorldGrid, ReadsOutsideTheGridAreBedrock) {
    World w = air_world(48, 48);
    for (auto [x, y] : {std::pair{-1, 5}, {48, 0}, {3, 48}, {-100, -100}})
        EXPECT_EQ(w.get_cell(x, y), BEDROCK);
    EXPECT_EQ(w.get_cell(3, 3), AIR);
}

TEST(WorldGrid, SolidMaterials) {
    // Indexed by material number. A new material needs a value here and a higher bound in the
    // loop.
    const bool want[13] = {false, true, true, true,  false, false, true,
                           true,  true, true, false, false, false};
    for (int m = 0; m < 13; ++m) EXPECT_EQ(World::is_solid(m), want[m]) << m;
}

TEST(WorldGrid, SetCellReplacesForgetsAndIgnoresBadInput) {
    World w = air_world(48, 48);
    // The cell already holds FALLING, so the write changes no material. It must still reset the
    // speed to 1, forget the gold and mark the chunk.
    put(w, 5, 5, FALLING, 4, GOLD);
    w.set_cell(5, 5, FALLING);
    EXPECT_EQ(w.get_cell(5, 5), FALLING);
    EXPECT_EQ(w.vel[5 * 48 + 5], 1);
    EXPECT_EQ(w.orig[5 * 48 + 5], 0);
    EXPECT_EQ(w.dirty_count, 1);

    // 13 is the first number past the last material, and 1000 does not even fit a byte. The two
    // columns outside matter because cells lie row by row: unchecked, (48, 3) would land on (0, 4)
    // and (-1, 3) on (47, 2).
    auto before = w.cells;
    for (int m : {-1, 13, 200, 255, 1000}) w.set_cell(6, 6, m);
    w.set_cell(-1, 3, DIRT);
    w.set_cell(48, 3, DIRT);
    EXPECT_EQ(w.cells, before);
}

TEST(WorldGrid, WakeReachesSideNeighboursOnly) {
    struct Case {
        int x, y;
        std::vector<std::pair<int, int>> woken;
    };
    // A cell on a chunk's border also wakes the chunk on the other side. (16, 20) is in the left
    // column of chunk (1, 1), so (0, 1) wakes as well. (15, 15) is a corner and wakes right and
    // below, but not the diagonal (1, 1). At the grid's edge there is no neighbour to wake.
    const Case cases[] = {
        {16, 20, {{1, 1}, {0, 1}}}, {15, 15, {{0, 0}, {1, 0}, {0, 1}}}, {20, 20, {{1, 1}}}, {0, 0, {{0, 0}}},
        {47, 47, {{2, 2}}},
    };
    for (const auto& c : cases) {
        World w = air_world(48, 48);
        // Starting from asleep and a quiet count of 5, a woken chunk shows in three places: awake
        // becomes 1, quiet goes back to 0 and the epoch rises by one.
        std::fill(w.awake.begin(), w.awake.end(), 0);
        std::fill(w.quiet.begin(), w.quiet.end(), 5);
        w.wake(c.x, c.y);
        for (int k = 0; k < w.CW * w.CHH; ++k) {
            bool want =
                std::find(c.woken.begin(), c.woken.end(), std::pair{k % w.CW, k / w.CW}) != c.woken.end();
            EXPECT_EQ(w.awake[k], want ? 1 : 0) << c.x << "," << c.y << " chunk " << k;
            EXPECT_EQ(w.quiet[k], want ? 0u : 5u);
            EXPECT_EQ(w.wake_epoch[k], want ? 1 : 0);
        }
    }
    World w = air_world(48, 48);
    // The epoch is one byte, so 256 wakes bring it round to 0. Cell (20, 20) is in chunk 1 * 3 + 1
    // = 4.
    for (int i = 0; i < 256; ++i) w.wake(20, 20);
    EXPECT_EQ(w.wake_epoch[4], 0);
}

// Pins the world's own generator to known values, as a change here would change each generated
// level. A draw returns the new state without its low 8 bits: 1668765131 / 256 gives 6518613.
TEST(WorldGrid, GeneratorVectors) {
    World w;
    w.setup(32, 32);
    EXPECT_EQ(w.rs, 12345);
    EXPECT_EQ(w._rand(), 5495830);
    w._seed_rand(7);
    EXPECT_EQ(w.rs, 55450);
    EXPECT_EQ(w._rand(), 6518613);
    EXPECT_EQ(w.rs, 1668765131);
}

TEST(WorldGrid, StampWrapsAfter250Steps) {
    World w = air_world(32, 32);
    // The stamp is tick % 250 + 1: tick 249 gives 250 and tick 250 gives 1. It therefore fits a
    // byte and is never 0.
    w.tick = 248;
    w.step();
    EXPECT_EQ(w.tick, 249);
    EXPECT_EQ(w.stamp, 250);
    w.step();
    EXPECT_EQ(w.stamp, 1);
}

TEST(WorldGrid, MarksForTheCaveInTest) {
    World w = air_world(64, 64);
    // The first two cells share chunk (0, 0), which counts once, and the third is off the grid.
    // The rectangle then adds 2 * 2 chunks, making five.
    w.mark_dirty(3, 3);
    w.mark_dirty(4, 4);
    w.mark_dirty(-1, 4);
    EXPECT_EQ(w.dirty_count, 1);
    w.mark_rect_dirty(-50, 20, 20, 40);  // clipped: chunk columns 0-1, rows 1-2
    EXPECT_EQ(w.dirty_count, 5);
    w.mark_rect_dirty(100, 100, 200, 200);
    EXPECT_EQ(w.dirty_count, 5);
}

// ---------------------------------------------------------------------------
// Step rules

TEST(WorldStep, SideDirectionFollowsTheChunkGenerator) {
    // One sand grain on a one-cell pedestal in each of several chunks: the
    // first (and only) draw of that chunk's generator picks the side.
    World w = air_world(96, 96);
    std::vector<std::pair<int, int>> grains;
    for (int ky = 0; ky < 5; ++ky)
        for (int kx = 0; kx < 6; ++kx) {
            // The grain sits in the middle of its chunk, so its slide of one cell stays inside and
            // no other chunk's draw can touch it.
            int x = kx * 16 + 8, y = ky * 16 + 8;
            if (y + 1 >= w.H - 3) continue;
            put(w, x, y, SAND);
            put(w, x, y + 1, ROCK);
            grains.push_back({x, y});
        }
    w.step();
    for (auto [x, y] : grains) {
        int k = (y / 16) * w.CW + x / 16;
        // Bit 12 of the draw picks the side: set means left, clear means right. The tick is 1
        // because this is the world's first step.
        int d = ((advance(chunk_r0(1, k)) >> 12) & 1) ? -1 : 1;
        EXPECT_EQ(w.get_cell(x + d, y + 1), SAND) << "chunk " << k;
        EXPECT_EQ(w.get_cell(x, y), AIR);
    }
}

TEST(WorldStep, SandAcceleratesToFiveCellsAStep) {
    World w = air_world(16, 64);
    put(w, 8, 2, SAND);
    std::vector<int> falls;
    int y = 2;
    for (int s = 0; s < 6; ++s) {
        w.step();
        // Looks for the grain from its old row downward, since it can only have stayed or dropped
        // in this column.
        int ny = y;
        while (w.get_cell(8, ny) != SAND) ++ny;
        falls.push_back(ny - y);
        y = ny;
    }
    // The grain goes through rows 2, 3, 5, 8, 12, 17 and 22. The speed grows by one a step until
    // it reaches five.
    EXPECT_EQ(falls, (std::vector<int>{1, 2, 3, 4, 5, 5}));
}

TEST(WorldStep, SandSinksThroughWaterAndSlidesOffPeaks) {
    World w = air_world(32, 48);
    fill(w, 1, 30, 30, 30, ROCK);
    // The water is shut in by rock on both sides and below, so the one thing that can happen is
    // the swap with the sand above it.
    put(w, 5, 20, SAND);
    put(w, 5, 21, WATER);
    fill(w, 4, 22, 6, 22, ROCK);
    put(w, 4, 21, ROCK);
    put(w, 6, 21, ROCK);
    w.step();
    EXPECT_EQ(w.get_cell(5, 21), SAND);
    EXPECT_EQ(w.get_cell(5, 20), WATER);

    // On a flat floor a grain stays.
    put(w, 20, 29, SAND);
    for (int s = 0; s < 3; ++s) w.step();
    EXPECT_EQ(w.get_cell(20, 29), SAND);
}

TEST(WorldStep, FallingEarthLandsBySpeedAndKind) {
    struct Case {
        int speed, was, becomes, impact;
    };
    // Earth that lands at speed 3 or more breaks into sand and reports its speed as the impact;
    // slower, it is dirt again with no impact. A `was` of 0 counts as dirt. Gold and diamonds keep
    // their kind at any speed and report nothing.
    const Case cases[] = {
        {3, DIRT, SAND, 3}, {5, 0, SAND, 5},    {4, DIRT, SAND, 4},       {2, DIRT, DIRT, 0},
        {1, 0, DIRT, 0},    {5, GOLD, GOLD, 0}, {5, DIAMOND, DIAMOND, 0},
    };
    for (const auto& c : cases) {
        World w = air_world(32, 32);
        fill(w, 1, 20, 30, 20, ROCK);
        put(w, 10, 19, FALLING, c.speed, c.was);
        // Starting from -1 shows whether the place was written. It is the middle of the chunk and
        // not the cell: (10, 19) is in chunk (0, 1), whose middle is (8, 24).
        w.impact_x = w.impact_y = -1;
        w.step();
        EXPECT_EQ(w.get_cell(10, 19), c.becomes) << c.speed << "/" << c.was;
        EXPECT_EQ(w.vel[19 * 32 + 10], 1);
        EXPECT_EQ(w.orig[19 * 32 + 10], 0);
        EXPECT_EQ(w.impact, c.impact);
        EXPECT_EQ(w.impact_x, c.impact ? 8 : -1);
        EXPECT_EQ(w.impact_y, c.impact ? 24 : -1);
    }
}

TEST(WorldStep, ImpactNamesTheHardestLandingLowestChunkFirst) {
    World w = air_world(64, 48);
    fill(w, 1, 40, 62, 40, ROCK);
    // With four chunks to a row this is chunk 10, and the next line's is chunk 9. Both land at
    // speed 4, and the lower index wins, so the place does not depend on which one was processed
    // first.
    put(w, 40, 39, FALLING, 4, DIRT);  // chunk (2, 2)
    put(w, 20, 39, FALLING, 4, DIRT);  // chunk (1, 2): lower index, same speed
    put(w, 5, 39, FALLING, 3, DIRT);   // chunk (0, 2): slower
    w.step();
    EXPECT_EQ(w.impact, 4);
    EXPECT_EQ(w.impact_x, 24);
    EXPECT_EQ(w.impact_y, 40);
    // The strength belongs to one step and goes back to 0, so a reader has to look at it before
    // trusting the place.
    w.step();
    EXPECT_EQ(w.impact, 0);
    EXPECT_EQ(w.impact_x, 24);  // kept while nothing lands
}

TEST(WorldStep, FallingEarthWaitsOnFallingEarth) {
    // The lower cell lies in the chunk row below, processed in a later phase.
    World w = air_world(32, 48);
    fill(w, 1, 17, 30, 17, ROCK);
    // In the first step the upper cell finds FALLING below it, so it waits and keeps its speed of
    // 4. The lower one lands at speed 1 and becomes dirt. In the second step the upper one lands
    // on that dirt at speed 4 and breaks into sand; had waiting reset its speed, it would end as
    // dirt without an impact.
    put(w, 10, 15, FALLING, 4, DIRT);
    put(w, 10, 16, FALLING, 1, DIRT);
    w.step();
    EXPECT_EQ(w.get_cell(10, 15), FALLING);
    EXPECT_EQ(w.vel[15 * 32 + 10], 4);
    EXPECT_EQ(w.get_cell(10, 16), DIRT);
    w.step();
    EXPECT_EQ(w.get_cell(10, 15), SAND);
    EXPECT_EQ(w.impact, 4);
}

TEST(WorldStep, LavaMeetingWaterMakesRockAndOneSteamEvent) {
    World w = air_world(32, 48);
    // Walls and floor hold the two liquids side by side, so they can meet but not flow away.
    fill(w, 8, 31, 13, 31, ROCK);
    put(w, 9, 30, ROCK);
    put(w, 12, 30, ROCK);
    put(w, 10, 30, LAVA);
    put(w, 11, 30, WATER);
    w.step();
    EXPECT_EQ(w.get_cell(10, 30), ROCK);
    EXPECT_EQ(w.get_cell(11, 30), AIR);
    ASSERT_EQ(w.events.size(), 1u);
    // One event for the pair, at the cell the water left. If both cells reported it there would be
    // two.
    EXPECT_EQ(w.events[0], (CellEvent{"steam", 11, 30}));
    // The list holds one step's events, so it is emptied by the next step. Burns behave
    // differently and pile up.
    w.step();
    EXPECT_TRUE(w.events.empty());
}

TEST(WorldStep, LavaFlowsAtMostTwoCellsTowardTheStepsSide) {
    // A lone lava cell on a floor inside one chunk: predict every step from
    // the chunk generator (moves when bits 8 and 9 are 0, toward d only).
    World w = air_world(48, 48);
    // Floor and walls keep the lava between columns 17 and 30 of chunk (1, 1), so one chunk's
    // generator decides each of its moves.
    fill(w, 16, 30, 31, 30, ROCK);
    put(w, 16, 29, ROCK);
    put(w, 31, 29, ROCK);
    int x = 24;
    put(w, x, 29, LAVA);
    const int k = 1 * w.CW + 1;
    int hops = 0, moves = 0;
    for (int s = 1; s <= 200 && w.awake[k]; ++s) {
        uint64_t r = advance(chunk_r0(s, k));
        int d = ((r >> 12) & 1) ? -1 : 1;
        int want = x;
        // The two bits are both 0 in one step out of four. After HOP_LIMIT moves without a wake
        // the lava stays put, whatever is drawn.
        if (((r >> 8) & 3) == 0 && hops < World::HOP_LIMIT) {
            int n = 0;
            while (n < 2 && w.get_cell(x + d * (n + 1), 29) == AIR) ++n;
            if (n > 0) {
                want = x + d * n;
                // A move counts as one hop, whether it covers one cell or two.
                ++hops;
            }
        }
        w.step();
        ASSERT_EQ(w.get_cell(want, 29), LAVA) << "step " << s;
        moves += want != x;
        x = want;
    }
    // Makes sure the prediction was tested on real moves, and not only on steps in which the lava
    // stayed.
    EXPECT_GT(moves, 3);
}

// Water on a closed floor would wander for ever and keep its chunk awake. The hop limit ends that,
// and a wake gives the water its hops back.
TEST(WorldStep, WaterStopsAfterTwelveHopsUntilWoken) {
    World w = air_world(48, 48);
    fill(w, 16, 30, 31, 30, ROCK);
    put(w, 16, 29, ROCK);
    put(w, 31, 29, ROCK);
    int x = 20;
    put(w, x, 29, WATER);
    auto find = [&] {
        for (int i = 17; i < 31; ++i)
            if (w.get_cell(i, 29) == WATER) return i;
        return -1;
    };
    int moves = 0;
    // 60 steps leave room for the twelve moves and the 24 quiet steps that follow them.
    for (int s = 0; s < 60; ++s) {
        w.step();
        int nx = find();
        moves += nx != x;
        x = nx;
    }
    EXPECT_EQ(moves, World::HOP_LIMIT);
    EXPECT_EQ(w.awake[1 * w.CW + 1], 0);  // quiet for 24 steps: asleep
    // Nothing in the scene has changed, so the move in the next step comes from the wake alone.
    w.wake(x, 29);
    w.step();
    EXPECT_NE(find(), x);
}

TEST(WorldStep, GasRisesThroughWaterAndCatchesFire) {
    World w = air_world(32, 48);
    // A shaft one cell wide with rock below, so the gas has no way but up through the water.
    fill(w, 9, 25, 9, 31, ROCK);
    fill(w, 11, 25, 11, 31, ROCK);
    put(w, 10, 31, ROCK);
    put(w, 10, 29, WATER);
    put(w, 10, 30, GAS);
    w.step();
    EXPECT_EQ(w.get_cell(10, 30), WATER);
    EXPECT_EQ(w.get_cell(10, 29), GAS);

    World f = air_world(32, 48);
    fill(f, 19, 29, 22, 31, ROCK);
    put(f, 20, 30, FIRE);
    put(f, 21, 30, GAS);
    f.step();
    EXPECT_EQ(f.get_cell(21, 30), FIRE);
    // A burn is the index of the gas cell that caught fire: 30 * 32 + 21 = 981. The fire placed by
    // hand is not listed.
    EXPECT_EQ(f.burns, (std::vector<int32_t>{30 * 32 + 21}));
    // The first fire was lit at age 1: it becomes air in its tenth step.
    for (int s = 2; s <= 9; ++s) f.step();
    EXPECT_EQ(f.get_cell(20, 30), FIRE);
    f.step();
    EXPECT_EQ(f.get_cell(20, 30), AIR);
    EXPECT_EQ(f.burns.size(), 1u);  // the world only appends; its reader empties it
}

TEST(WorldStep, SandSlidesOnlyWhereSideAndDiagonalLetItThrough) {
    // A grain on a one-cell pedestal with the same cells on both sides, so
    // the step's side does not matter; the neighbours carry this step's
    // stamp, so only the grain is looked at.
    struct Case {
        int side, diag;
        bool slides;
    };
    // The two cells have different rules. The side may be air or water. The diagonal may be air,
    // water or lava, since the grain trades places with what is there. Gas stops the slide in
    // either cell, and so does rock.
    const Case cases[] = {
        {AIR, AIR, true},   {WATER, AIR, true}, {AIR, WATER, true}, {AIR, LAVA, true},  {WATER, LAVA, true},
        {LAVA, AIR, false}, {GAS, AIR, false},  {AIR, GAS, false},  {AIR, ROCK, false}, {ROCK, AIR, false},
    };
    for (const auto& c : cases) {
        World w = air_world(32, 32);
        // A starting speed of 4 makes the reset to one visible at the end, for a grain that slides
        // and for one that stays.
        put(w, 10, 10, SAND, 4);
        put(w, 10, 11, ROCK);
        for (int s : {-1, 1})
            for (int y : {10, 11}) {
                put(w, 10 + s, y, y == 10 ? c.side : c.diag);
                w.moved[y * 32 + 10 + s] = 2;  // the stamp of step 1
            }
        w.step();
        const bool left = w.get_cell(9, 11) == SAND, right = w.get_cell(11, 11) == SAND;
        EXPECT_EQ(left || right, c.slides) << c.side << "/" << c.diag;
        // The diagonal's content takes the grain's place.
        EXPECT_EQ(w.get_cell(10, 10), c.slides ? c.diag : SAND) << c.side << "/" << c.diag;
        // Either way the speed starts again from one.
        EXPECT_EQ(w.vel[10 * 32 + 10], 1);
    }
}

TEST(WorldStep, SteamFadesOrCondensesByTheChunkGenerator) {
    // A lone steam cell shut in rock: every step it turns to air one time in
    // 128, else to water one time in 16 (under rock), else stays; it always
    // counts as a move, so its chunk never sleeps.
    World w = air_world(48, 48);
    fill(w, 19, 19, 21, 21, ROCK);
    put(w, 20, 20, World::STEAM);
    const int k = 1 * w.CW + 1;
    int s = 1;
    for (; s <= 400; ++s) {
        // Air is tested before water, and the order matters. The water test reads bits 5 to 8,
        // which lie inside the seven bits of the air test, so a draw that gives air would pass the
        // water test too.
        const uint64_t r = advance(chunk_r0(s, k));
        int want = World::STEAM;
        if (((r >> 4) & 0x7F) == 0)
            want = AIR;
        else if (((r >> 5) & 0xF) == 0)
            want = WATER;
        w.step();
        ASSERT_EQ(w.get_cell(20, 20), want) << "step " << s;
        ASSERT_EQ(w.awake[k], 1) << "step " << s;
        if (want != World::STEAM) break;
    }
    // The loop breaks at the first change, so 401 here would mean that the steam never turned into
    // anything.
    EXPECT_LE(s, 400);

    // Under open air steam rises.
    World up = air_world(48, 48);
    put(up, 20, 30, World::STEAM);
    up.step();
    // The steam may also fade or turn to water in this very step, so having no steam left is
    // accepted as well.
    EXPECT_EQ(up.count(World::STEAM) == 0 || up.get_cell(20, 29) == World::STEAM, true);
    EXPECT_NE(up.get_cell(20, 30), World::STEAM);
}

TEST(WorldStep, WaterFallsIntoSteamAndGas) {
    for (int below : {World::STEAM, GAS}) {
        World w = air_world(32, 48);
        // Rock at the sides and below leaves column 10 as the one way, so the result has to be a
        // plain swap.
        fill(w, 9, 20, 11, 31, ROCK);
        put(w, 10, 20, AIR);
        put(w, 10, 21, AIR);
        put(w, 10, 20, WATER);
        put(w, 10, 21, below);
        w.step();
        // Either the water sank or the vapour rose first: the two swapped.
        EXPECT_EQ(w.get_cell(10, 21), WATER) << below;
        EXPECT_EQ(w.get_cell(10, 20), below) << below;
    }
}

TEST(WorldStep, ChunksSleepAfterQuietStepsAndWakeFromANeighboursBorder) {
    World w = air_world(64, 64);
    // One step short of the limit all chunks are still awake, and the next step puts them to sleep
    // together.
    for (int s = 0; s < World::SLEEP_TICKS - 1; ++s) w.step();
    EXPECT_TRUE(std::all_of(w.awake.begin(), w.awake.end(), [](uint8_t a) { return a == 1; }));
    w.step();
    EXPECT_TRUE(std::all_of(w.awake.begin(), w.awake.end(), [](uint8_t a) { return a == 0; }));

    put(w, 5, 5, SAND);  // in sleeping chunk (0, 0): nothing happens to it yet
    w.step();
    EXPECT_EQ(w.get_cell(5, 5), SAND);

    // Column 17 is the second of chunk (1, 0), so the write itself reaches no neighbour. The fall
    // that follows counts as near the border and wakes the chunks around it, diagonals included;
    // chunk 3 is too far away.
    w.set_cell(17, 5, SAND);  // wakes only chunk (1, 0); its fall is in the border band
    EXPECT_EQ(w.awake[0], 0);
    w.step();
    // A chunk woken in the middle of a step waits for the next one. Otherwise the result would
    // depend on the order in which chunks are processed.
    EXPECT_EQ(w.get_cell(5, 5), SAND);  // woken during the step: processed from the next
    for (int k : {0, 1, 2, w.CW, w.CW + 1, w.CW + 2}) EXPECT_EQ(w.awake[k], 1) << k;
    EXPECT_EQ(w.awake[3], 0);
    w.step();
    EXPECT_EQ(w.get_cell(5, 5), AIR);
}

TEST(WorldStep, ClosedBoxKeepsItsSandAndWater) {
    World w = air_world(64, 64);
    fill(w, 2, 2, 61, 2, ROCK);
    fill(w, 2, 58, 61, 58, ROCK);
    fill(w, 2, 2, 2, 58, ROCK);
    fill(w, 61, 2, 61, 58, ROCK);
    fill(w, 20, 30, 40, 32, ROCK);  // a shelf to pile on and flow around
    // The seed is fixed, so a failure repeats. About three cells in ten become sand, three water,
    // and the rest stay air.
    zumro::Random r(99);
    for (int y = 3; y < 28; ++y)
        for (int x = 3; x < 61; ++x) {
            uint32_t v = r.below(10);
            if (v < 3)
                put(w, x, y, SAND);
            else if (v < 6)
                put(w, x, y, WATER);
        }
    // Sand and water move by trading places, so neither count may change. A cell written twice or
    // lost at a chunk border would show up here.
    const int sand = w.count(SAND), water = w.count(WATER);
    for (int s = 0; s < 1000; ++s) {
        w.step();
        if (s % 100 == 99) {
            ASSERT_EQ(w.count(SAND), sand) << "step " << s;
            ASSERT_EQ(w.count(WATER), water) << "step " << s;
        }
    }
}

TEST(WorldStep, StepNeverWritesTheFrame) {
    // Movers right against columns 0 and W-1 and the bottom rows of a world
    // without a bedrock frame: the frame acts as a wall.
    World w = air_world(32, 48);
    // Water and sand stand in the outermost columns they may use, 1 and 30 of 0 to 31, and fall
    // toward the bottom. A missing limit would let them into column 0, column 31 or the last three
    // rows.
    for (int y = 1; y < 40; ++y) {
        put(w, 1, y, WATER);
        put(w, 30, y, SAND);
    }
    for (int s = 0; s < 80; ++s) w.step();
    for (int y = 0; y < w.H; ++y) {
        EXPECT_EQ(w.get_cell(0, y), AIR);
        EXPECT_EQ(w.get_cell(w.W - 1, y), AIR);
    }
    for (int y = w.H - 3; y < w.H; ++y)
        for (int x = 0; x < w.W; ++x) EXPECT_EQ(w.get_cell(x, y), AIR);
}

// ---------------------------------------------------------------------------
// Cave-in support

TEST(WorldSupport, LedgeHoldsTwelveCells) {
    for (int len : {5, 12, 13, 20}) {
        World w = air_world(80, 64);
        // A rock pillar carries the ledge. Rock holds other cells and is not released itself, even
        // though this pillar stands on air.
        fill(w, 1, 10, 10, 40, ROCK);
        fill(w, 11, 20, 10 + len, 20, DIRT);
        // The region is given by its two corners and covers all but the frame. The return value is
        // the number of cells turned into FALLING: a ledge of 20 loses its outer 8.
        int released = w.support_pass(1, 1, w.W - 2, w.H - 3);
        EXPECT_EQ(released, std::max(0, len - 12)) << len;
        for (int i = 0; i < len; ++i)
            EXPECT_EQ(w.get_cell(11 + i, 20), i < 12 ? DIRT : FALLING) << len << " " << i;
    }
}

TEST(WorldSupport, ColumnsStandAndLowRoofsRest) {
    World c = air_world(64, 64);
    fill(c, 1, 55, 62, 55, ROCK);
    // A column of 50 cells stands, although a ledge may reach only twelve: height above the floor
    // uses up no reach.
    fill(c, 30, 5, 30, 54, DIRT);
    EXPECT_EQ(c.support_pass(1, 1, c.W - 2, c.H - 3), 0);

    for (int gap : {6, 7, 8, 9}) {
        World w = air_world(64, 64);
        fill(w, 1, 55, 62, 55, ROCK);
        put(w, 30, 54, DIRT);        // floor on rock
        // For a gap of 7 the ceiling is in row 46 and the air in rows 47 to 53, which still rests.
        // From 8 on the ceiling has nothing to hold it.
        put(w, 30, 53 - gap, DIRT);  // ceiling over `gap` air cells
        EXPECT_EQ(w.support_pass(1, 1, w.W - 2, w.H - 3), gap <= 7 ? 0 : 1) << gap;
    }
}

TEST(WorldSupport, SandCarriesButNeverFalls) {
    World w = air_world(80, 64);
    fill(w, 1, 10, 10, 40, ROCK);
    fill(w, 11, 20, 30, 20, SAND);
    // Sand passes support on like dirt, with the same reach. The cell over column 15 is held, and
    // the one over column 27 is not.
    put(w, 15, 19, DIRT);  // on the fifth sand cell: held
    put(w, 27, 19, DIRT);  // on the seventeenth: beyond reach
    EXPECT_EQ(w.support_pass(1, 1, w.W - 2, w.H - 3), 1);
    EXPECT_EQ(w.get_cell(15, 19), DIRT);
    EXPECT_EQ(w.get_cell(27, 19), FALLING);
    // The sand past the reach has lost its support too, yet it is not released; sand falls by the
    // step's own rule.
    EXPECT_EQ(w.count(SAND), 20);
}

TEST(WorldSupport, RegionEdgeCountsAsAnchor) {
    auto ledge = [] {
        World w = air_world(96, 64);
        fill(w, 1, 10, 10, 40, ROCK);
        // The ledge has 28 cells, from column 11 to 38. The whole pass keeps twelve and releases
        // 16.
        fill(w, 11, 20, 38, 20, DIRT);
        return w;
    };
    World whole = ledge();
    EXPECT_EQ(whole.support_pass(1, 1, whole.W - 2, whole.H - 3), 16);
    World part = ledge();
    // Columns 27 to 38 are exactly twelve cells, so counting the region's edge as support holds
    // them all. A partial pass cannot see what lies outside and must not drop earth for that
    // reason.
    EXPECT_EQ(part.support_pass(45, 20, 45, 20), 0);  // region starts at column 27, on the ledge
}

TEST(WorldSupport, ReleasedGoldFallsAsGoldAndCountsWhenCarved) {
    World w = air_world(32, 64);
    fill(w, 1, 50, 30, 50, ROCK);
    put(w, 10, 10, GOLD);
    put(w, 20, 10, GOLD);
    EXPECT_EQ(w.support_pass(1, 1, w.W - 2, w.H - 3), 2);
    // The cell itself now says FALLING, so `orig` is the one place that still knows it is gold.
    // Carving and landing both read it back.
    EXPECT_EQ(w.orig[10 * 32 + 10], GOLD);
    EXPECT_GT(w.dirty_count, 0);
    // Neighbouring cell centres are 1.0 away, so a radius of 0.6 takes this one cell.
    CarveResult got = w.carve(10.5, 10.5, 0.6, World::DIG_PICK);
    EXPECT_EQ(got.gold, 1);
    for (int s = 0; s < 30; ++s) w.step();
    EXPECT_EQ(w.get_cell(20, 49), GOLD);
}

TEST(WorldSupport, SliceTakesOneConnectedGroupInAFourByFourWindow) {
    World w = air_world(160, 160);  // 10 x 10 chunks
    // The first four chunks touch at their corners only, which is enough to join them into one
    // group.
    for (auto [kx, ky] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {6, 0}, {0, 3}})
        w.mark_dirty(kx * 16, ky * 16);
    ASSERT_EQ(w.dirty_count, 7);
    w._support_slice();
    EXPECT_EQ(w.dirty_count, 3);  // (4,4) is outside the window, (6,0) and (0,3) not connected
    for (auto [kx, ky] : {std::pair{4, 4}, {6, 0}, {0, 3}}) EXPECT_EQ(w.dirty_chunks[ky * w.CW + kx], 1);
    // The step runs a slice every sixth tick while marks remain.
    for (int s = 0; s < 18; ++s) w.step();
    EXPECT_EQ(w.dirty_count, 0);
}

// ---------------------------------------------------------------------------
// Carving

TEST(WorldCarve, ModesOnRock) {
    World w = air_world(96, 96);
    fill(w, 1, 1, 94, 92, ROCK);
    // The pick finds nothing but rock within its reach, and rock does not give way to it.
    EXPECT_EQ(w.carve(48, 48, 5, World::DIG_PICK).cells, 0);
    EXPECT_EQ(w.count(ROCK), 94 * 92);

    CarveResult blast = w.carve(48, 48, 15, World::DIG_BLAST);
    for (int y = 0; y < w.H; ++y)
        for (int x = 0; x < w.W; ++x) {
            double dx = x + 0.5 - 48, dy = y + 0.5 - 48;
            // A blast removes rock where the squared distance is below half the squared radius.
            // For 15 that is 112.5, so rock goes out to about 10.6 cells.
            bool gone = dx * dx + dy * dy < 15.0 * 15.0 / 2.0;
            if (w.get_cell(x, y) == AIR && x >= 1 && x <= 94 && y >= 1 && y <= 92) {
                // The other direction: a cell that became air must lie in that inner circle. Cells
                // outside the filled block were air from the start and are left out.
                EXPECT_TRUE(gone) << x << "," << y;
            }
            if (gone) {
                EXPECT_EQ(w.get_cell(x, y), AIR);
            }
        }
    EXPECT_EQ(blast.cells, 94 * 92 - w.count(ROCK));

    World d = air_world(96, 96);
    fill(d, 1, 1, 94, 92, ROCK);
    // The drill takes rock at random, so the generator is seeded to make the share repeatable.
    d._seed_rand(5);
    int rock = d.count(ROCK);
    CarveResult drill = d.carve(48, 48, 12, World::DIG_DRILL);
    int disc = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            disc += (x + 0.5 - 48) * (x + 0.5 - 48) + (y + 0.5 - 48) * (y + 0.5 - 48) <= 144;
    EXPECT_EQ(drill.cells, rock - d.count(ROCK));
    // The full disc is about 452 cells. The drill has to take between one and two fifths of it,
    // roughly 90 to 180.
    EXPECT_GT(drill.cells, disc / 5);
    EXPECT_LT(drill.cells, disc * 2 / 5);
}

TEST(WorldCarve, CountsTreasureAndLiquids) {
    World w = air_world(32, 32);
    put(w, 10, 10, GOLD);
    put(w, 11, 10, DIAMOND);
    put(w, 12, 10, FALLING, 3, GOLD);
    put(w, 10, 11, FALLING, 3, DIAMOND);
    put(w, 11, 11, WATER);
    put(w, 12, 11, LAVA);
    put(w, 13, 11, DIRT);
    put(w, 10, 12, GAS);
    put(w, 11, 12, BEDROCK);
    // Gas at (10, 12) and bedrock at (11, 12) lie within the radius, so they stay because of what
    // they are and not because of distance. The seven cells counted are gold, diamond, the two
    // falling ones, water, lava and dirt; empty cells add nothing.
    CarveResult got = w.carve(11.5, 11, 2.3, World::DIG_PICK);
    EXPECT_EQ(got.gold, 2);
    EXPECT_EQ(got.diamond, 2);
    EXPECT_EQ(got.cells, 7);
    EXPECT_EQ(w.get_cell(10, 12), GAS);
    EXPECT_EQ(w.get_cell(11, 12), BEDROCK);
    EXPECT_GT(w.dirty_count, 0);
}

TEST(WorldCarve, BlastLightsGasBeyondItsRadius) {
    World w = air_world(96, 96);
    struct Gas {
        int x, y;
        bool lit;
    };
    // Distances from the centre (48, 48) to the cell centres: 12.5, 17.5, 18.5.
    const Gas gas[] = {{60, 47, true}, {65, 47, true}, {66, 47, false}, {47, 30, true}, {47, 29, false}};
    for (auto g : gas) put(w, g.x, g.y, GAS);
    CarveResult got = w.carve(48, 48, 15, World::DIG_BLAST);
    // Lighting gas is no carving, so the result counts none of it.
    EXPECT_EQ(got.cells, 0);
    for (auto g : gas) EXPECT_EQ(w.get_cell(g.x, g.y), g.lit ? FIRE : GAS) << g.x << "," << g.y;
    // Gas lit by the blast itself is not added to the burns; gas that catches fire from a
    // neighbour during a step is.
    EXPECT_TRUE(w.burns.empty());
}

TEST(WorldCarve, HugeRadiusIsClippedAndSparesTheFrame) {
    // An infinite radius must end at the same cells as a merely huge one, so the size has to be
    // limited before any loop over cells starts.
    for (double r : {1e9, std::numeric_limits<double>::infinity()}) {
        World w = air_world(64, 64);
        fill(w, 0, 0, 63, 63, DIRT);
        CarveResult got = w.carve(32, 32, r, World::DIG_BLAST);
        // 62 * 60 = 3720: all but the two side columns, the top row and the bottom three rows.
        EXPECT_EQ(got.cells, 62 * 60) << r;  // columns 1..62, rows 1..60
        for (int x = 0; x < 64; ++x) {
            EXPECT_EQ(w.get_cell(x, 0), DIRT);
            for (int y = 61; y < 64; ++y) EXPECT_EQ(w.get_cell(x, y), DIRT);
        }
        for (int y = 0; y < 64; ++y) EXPECT_EQ(w.get_cell(0, y) + w.get_cell(63, y), 2 * DIRT);
    }
    World w = air_world(64, 64);
    fill(w, 1, 1, 62, 60, DIRT);
    // In C++ turning NaN or a far too large double into an int is undefined. Such a centre or
    // radius has to be dealt with before it becomes a cell number, and the carve then removes
    // nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(w.carve(1e300, -1e300, 5).cells, 0);
    EXPECT_EQ(w.carve(nan, 5, 5).cells, 0);
    EXPECT_EQ(w.carve(5, 5, nan).cells, 0);
    EXPECT_EQ(w.carve(5, 5, -3).cells, 0);
}

// ---------------------------------------------------------------------------
// Generation

TEST(WorldGenerate, FillsHelpersAsDescribed) {
    // Gas pockets: 55 % of the hollow, counting from 75 cells.
    for (auto [size, gas] : {std::pair{59, 0}, {60, 33}, {74, 40}, {75, 41}, {200, 110}}) {
        World w = air_world(64, 64);
        fill(w, 1, 1, 62, 60, ROCK);
        // Digs the hollow row by row, 20 cells wide from (10, 10), inside solid rock, so its size
        // is exactly `size`. One of 60 gets 33 cells of gas, and one of 59 gets none.
        for (int i = 0; i < size; ++i) put(w, 10 + i % 20, 10 + i / 20, AIR);
        EXPECT_EQ(w._fill_gas_pocket(10, 10, 700), gas) << size;
        EXPECT_EQ(w.count(GAS), gas);
        if (gas > 0) {
            EXPECT_EQ(w.get_cell(10, 10), GAS);
        }
    }
    World open = air_world(64, 64);
    EXPECT_EQ(open._fill_gas_pocket(30, 30, 700), 0);  // an open cave
    EXPECT_EQ(open.count(GAS), 0);

    // A basin drops to the floor and fills rows + 1 rows of a shaft.
    World b = air_world(64, 64);
    fill(b, 1, 1, 62, 60, ROCK);
    fill(b, 20, 10, 29, 49, AIR);
    // The start is at the top of the shaft, but the filling begins on its floor in row 49. Six
    // rows of ten cells make 60, so row 44 is the highest filled one and row 43 stays air.
    EXPECT_EQ(b._fill_basin(25, 10, 5, WATER), 6 * 10);
    EXPECT_EQ(b.get_cell(20, 49), WATER);
    EXPECT_EQ(b.get_cell(20, 43), AIR);

    WorldOptions d;
    // Pins the defaults, because a caller that leaves options out gets its world from them.
    EXPECT_EQ(std::tie(d.water, d.lava, d.gas, d.lava_depth), std::make_tuple(16, 10, 14, 380));
}

TEST(WorldGenerate, LevelsAreRepeatableFramedAndWinnable) {
    auto again = make_level(0);
    for (int li = 0; li < 5; ++li) {
        auto w = make_level(li);
        if (li == 0) {
            // The same seed must give the same cells and also leave the generator in the same
            // state, so that later random draws agree too.
            EXPECT_EQ(w->cells, again->cells);
            EXPECT_EQ(w->orig, again->orig);
            EXPECT_EQ(w->rs, again->rs);
        }
        for (int y = 0; y < w->H; ++y)
            for (int x = 0; x < w->W; ++x)
                if (x == 0 || x == w->W - 1 || y >= w->H - 3) {
                    ASSERT_EQ(w->get_cell(x, y), BEDROCK);
                }
        // The camp's ground is flat and clear: nothing but air down to row 69, and dirt to stand
        // on in row 70.
        for (int x = 29; x <= 75; ++x) {
            for (int y = 0; y < 70; ++y) ASSERT_EQ(w->get_cell(x, y), AIR);
            EXPECT_EQ(w->get_cell(x, 70), DIRT);
        }
        // Gold less than 15 rows down can only be vein gold (or the camp's bonus).
        const zumro::Noise vein(LEVELS[li].seed + 53, 0.09, 3);
        int gold = 0, diamonds = 0;
        for (int x = 1; x < w->W - 1; ++x) {
            int surface = 0;
            while (w->get_cell(x, surface) == AIR) ++surface;
            for (int y = surface; y < w->H - 3; ++y) {
                size_t i = static_cast<size_t>(y) * w->W + x;
                // Earth already coming loose is counted as what it was, so a falling gold cell is
                // still gold.
                int m = w->cells[i] == FALLING ? w->orig[i] : w->cells[i];
                bool under_camp = x >= 40 && x < 70 && y >= 76 && y < 92;
                if (m == GOLD) {
                    ++gold;
                    // Outside the camp's bonus no gold lies less than seven rows below the
                    // surface. From 7 to 14 rows down it has to sit where the vein noise is above
                    // 0.6.
                    if (!under_camp) {
                        ASSERT_GT(y - surface, 6) << x << "," << y;
                        if (y - surface <= 14) {
                            ASSERT_GT(vein.get(x, y), 0.6) << x << "," << y;
                        }
                    }
                }
                if (m == DIAMOND) {
                    ++diamonds;
                    ASSERT_GT(y - surface, 180);
                }
            }
        }
        // Enough for the goal and the treasure star (one and a half times the gold).
        EXPECT_GE(gold, (LEVELS[li].gold * 3 + 1) / 2) << "level " << li;
        EXPECT_GE(diamonds, LEVELS[li].diamonds) << "level " << li;
        // A new world starts with each chunk awake, so loose cells can settle, and without marks,
        // so no cave-in test runs before something has changed.
        EXPECT_TRUE(std::all_of(w->awake.begin(), w->awake.end(), [](uint8_t a) { return a == 1; }));
        EXPECT_EQ(w->dirty_count, 0);
        EXPECT_TRUE(
            std::all_of(w->dirty_chunks.begin(), w->dirty_chunks.end(), [](uint8_t a) { return a == 0; }));
        const WorldOptions& o = LEVELS[li].opts;
        // Compares two truths: a level that asks for gas has a fair amount of it, and one that
        // does not has too little to count. The check below then tightens "too little" to none.
        EXPECT_EQ(w->count(GAS) > 40, o.gas > 0) << "level " << li;
        EXPECT_EQ(w->count(LAVA) > 30, o.lava > 0) << "level " << li;
        if (o.gas == 0) {
            EXPECT_EQ(w->count(GAS), 0);
        }
        if (o.lava == 0) {
            EXPECT_EQ(w->count(LAVA), 0);
        }
        // A lava basin starts at least lava_depth rows below row 70 and rises
        // at most 17 rows above the floor it dropped to.
        for (size_t i = 0; i < w->cells.size(); ++i)
            if (w->cells[i] == LAVA) {
                // For level 4 this is 70 + 260 - 17, so no lava above row 313.
                ASSERT_GE(static_cast<int>(i) / w->W, 70 + o.lava_depth - 17);
            }
        EXPECT_GT(w->count(WATER), 30);
    }
}

TEST(WorldGenerate, FrameIsKeptAfterGeneration) {
    auto w = make_level(0);
    // These cells are on the grid, so a plain range check would let the writes through. The
    // bedrock itself has to refuse them.
    w->set_cell(0, 300, AIR);
    w->set_cell(w->W - 1, 300, WATER);
    w->set_cell(200, w->H - 2, SAND);
    EXPECT_EQ(w->get_cell(0, 300), BEDROCK);
    EXPECT_EQ(w->get_cell(w->W - 1, 300), BEDROCK);
    EXPECT_EQ(w->get_cell(200, w->H - 2), BEDROCK);
    // An inner cell still takes a write, which shows that set_cell has not simply stopped working.
    w->set_cell(200, 300, SAND);
    EXPECT_EQ(w->get_cell(200, 300), SAND);
}

// ---------------------------------------------------------------------------
// Threads

namespace {

// What one run leaves behind: the arrays after the last step, and the events, cave-in sizes and
// impacts gathered along the way.
struct Trace {
    std::vector<uint8_t> cells, moved, vel, orig, awake, wake_epoch, dirty;
    std::vector<uint32_t> quiet;
    std::vector<std::tuple<std::string, int, int>> events;
    std::vector<int32_t> burns;
    std::vector<int> collapse, impact;
};

// 300 steps of the hardest level with a lit gas pocket, water poured on lava
// and a blast that sets off cave-in tests, stepped with or without a pool.
Trace run_level(const World& level, WorkerPool* pool) {
    // Works on a copy, so each run starts from the same untouched level.
    auto w = std::make_unique<World>(level);
    w->set_pool(pool);
    w->threaded = pool != nullptr;
    Trace out;
    for (int s = 1; s <= 300; ++s) {
        if (s == 5) {
            // The search goes row by row and finds the topmost lava. The water goes two to six
            // rows above it, seven cells wide, so that it falls onto the lava. This needs a level
            // that has lava.
            auto it = std::find(w->cells.begin(), w->cells.end(), LAVA);
            int i = static_cast<int>(it - w->cells.begin());
            for (int dy = -6; dy <= -2; ++dy)
                for (int dx = -3; dx <= 3; ++dx) w->set_cell(i % w->W + dx, i / w->W + dy, WATER);
        }
        if (s == 10) {
            auto it = std::find(w->cells.begin(), w->cells.end(), GAS);
            int i = static_cast<int>(it - w->cells.begin());
            // Aimed at the middle of the first gas cell. The blast lights what it reaches, and the
            // fire spreading from there produces the burns.
            w->carve(i % w->W + 0.5, i / w->W + 0.5, 3, World::DIG_BLAST);
        }
        if (s == 30) w->carve(224, 200, 14, World::DIG_BLAST);
        w->step();
        // Has to be read after each step, because the next one empties the list. The burns only
        // pile up and are taken once at the end.
        for (const auto& e : w->events) out.events.emplace_back(e.kind, e.x, e.y);
        out.collapse.push_back(w->collapse_cells);
        out.impact.push_back(w->impact * 100000 + w->impact_x * 1000 + w->impact_y);
    }
    out.cells = w->cells;
    out.moved = w->moved;
    out.vel = w->vel;
    out.orig = w->orig;
    out.awake = w->awake;
    out.quiet = w->quiet;
    out.wake_epoch = w->wake_epoch;
    out.dirty = w->dirty_chunks;
    out.burns = w->burns;
    // Threads may append in any order. Sorting leaves the question whether the same things
    // happened, and not in which order they were written down.
    std::sort(out.events.begin(), out.events.end());
    std::sort(out.burns.begin(), out.burns.end());
    return out;
}

}  // namespace

TEST(WorldThreads, StepDoesNotDependOnThePool) {
    const auto level = make_level(4);
    const Trace inline_run = run_level(*level, nullptr);
    // Without events, burns and a cave-in the comparison below would prove little, so the plain
    // run must contain all three.
    EXPECT_FALSE(inline_run.events.empty());
    EXPECT_FALSE(inline_run.burns.empty());
    EXPECT_GT(*std::max_element(inline_run.collapse.begin(), inline_run.collapse.end()), 0);
    // One worker already takes the pooled path; more of them bring real overlap. Each size has to
    // match the run without a pool.
    for (int workers : {1, 2, 4, 8}) {
        WorkerPool pool(workers);
        const Trace r = run_level(*level, &pool);
        EXPECT_TRUE(r.cells == inline_run.cells) << workers;
        EXPECT_TRUE(r.moved == inline_run.moved) << workers;
        EXPECT_TRUE(r.vel == inline_run.vel) << workers;
        EXPECT_TRUE(r.orig == inline_run.orig) << workers;
        EXPECT_EQ(r.awake, inline_run.awake) << workers;
        EXPECT_EQ(r.quiet, inline_run.quiet) << workers;
        EXPECT_EQ(r.wake_epoch, inline_run.wake_epoch) << workers;
        EXPECT_EQ(r.dirty, inline_run.dirty) << workers;
        EXPECT_EQ(r.events, inline_run.events) << workers;
        EXPECT_EQ(r.burns, inline_run.burns) << workers;
        EXPECT_EQ(r.collapse, inline_run.collapse) << workers;
        EXPECT_EQ(r.impact, inline_run.impact) << workers;
    }
}

TEST(WorldThreads, SmallAndLargePhasesGiveTheSameWorld) {
    // Four and five awake chunks in phase 0: inline and as a group task.
    for (int n : {4, 5}) {
        auto build = [n] {
            World w = air_world(192, 64);
            std::fill(w.awake.begin(), w.awake.end(), 0);
            for (int c = 0; c < n; ++c) {
                // Every second chunk of the top row, so no two of them are neighbours and they can
                // all be stepped in the same phase.
                int bx = c * 32;
                for (int y = 2; y < 12; ++y)
                    for (int x = bx + 3; x < bx + 13; ++x) put(w, x, y, (x + y) % 3 ? SAND : WATER);
                // put wakes nothing, so exactly the chosen chunks are awake when the first step
                // begins.
                w.awake[c * 2] = 1;
            }
            return w;
        };
        // Two equal worlds side by side: `a` steps without a pool, `b` with one of three workers.
        World a = build(), b = build();
        WorkerPool pool(3);
        b.set_pool(&pool);
        for (int s = 0; s < 40; ++s) {
            a.step();
            b.step();
        }
        EXPECT_EQ(a.cells, b.cells) << n;
        EXPECT_EQ(a.awake, b.awake) << n;
        EXPECT_EQ(a.quiet, b.quiet) << n;
    }
}

namespace {

// The state a step leaves, in a form that compares whole; events and burns
// as multisets (their order follows the threads).
struct Snapshot {
    std::vector<uint8_t> cells, moved, vel, orig, awake, wake_epoch, dirty;
    std::vector<uint32_t> quiet;
    std::vector<std::tuple<std::string, int, int>> events;
    std::vector<int32_t> burns;
    // The arrays show only the end of a run. These values catch a difference in a step that later
    // evened out.
    std::vector<int> per_step;  // collapse, impact and place of every step
    int64_t tick = 0;
    // Compares member by member, so a field added later is part of the test without further work.
    bool operator==(const Snapshot&) const = default;
};

// Wakes each chunk through a cell in its middle, away from the border. The limits keep that cell
// on the grid where a last chunk is cut short.
void stir(World& w) {
    for (int ky = 0; ky < w.CHH; ++ky)
        for (int kx = 0; kx < w.CW; ++kx)
            w.wake(std::min(kx * World::CHUNK + 8, w.W - 1), std::min(ky * World::CHUNK + 8, w.H - 1));
}

Snapshot step_case(const World& start, int steps, bool stirred, WorkerPool* pool) {
    // A copy again, since the same start is used for each pool size.
    World w = start;
    w.set_pool(pool);
    w.threaded = pool != nullptr;
    Snapshot out;
    for (int s = 0; s < steps; ++s) {
        // Done before each step, so no chunk ever gets through enough quiet steps to fall asleep.
        if (stirred) stir(w);
        w.step();
        for (const auto& e : w.events) out.events.emplace_back(e.kind, e.x, e.y);
        out.per_step.insert(out.per_step.end(), {w.collapse_cells, w.impact, w.impact_x, w.impact_y});
    }
    out.cells = w.cells;
    out.moved = w.moved;
    out.vel = w.vel;
    out.orig = w.orig;
    out.awake = w.awake;
    out.quiet = w.quiet;
    out.wake_epoch = w.wake_epoch;
    out.dirty = w.dirty_chunks;
    out.burns = w.burns;
    out.tick = w.tick;
    std::sort(out.events.begin(), out.events.end());
    std::sort(out.burns.begin(), out.burns.end());
    return out;
}

}  // namespace

TEST(WorldThreads, EveryCaseGivesTheSameWorldWithAnyPool) {
    // The cases the step's speed is measured on: every chunk kept awake, a
    // settled world, a flood and a fire, each stepped 300 times.
    const auto fresh = make_level(4);
    World settled = *fresh;
    {
        WorkerPool pool(World::step_workers());
        settled.set_pool(&pool);
        for (int s = 0; s < 600; ++s) settled.step();
        // The pool ends with this block, and the copies made below would take over the pointer to
        // it. It has to be cleared first.
        settled.set_pool(nullptr);
    }
    World flood = settled;
    {
        // Finds the tallest column of water and its lowest cell. `run` counts water cells going
        // down and starts again at anything else; a column is taken only where the cell below it
        // is no longer water.
        int best = -1, bx = 0, by = 0;
        for (int x = 1; x < flood.W - 1; ++x)
            for (int y = 1, run = 0; y < flood.H - 3; ++y) {
                run = flood.get_cell(x, y) == WATER ? run + 1 : 0;
                if (run > best && flood.get_cell(x, y + 1) != WATER) best = run, bx = x, by = y;
            }
        ASSERT_GT(best, 5);
        // The blast is centred six rows below that cell, so it opens the ground under the pool and
        // the water pours out.
        flood.carve(bx + 0.5, by + 6.5, 6, World::DIG_BLAST);
    }
    World fire = settled;
    {
        auto it = std::find(fire.cells.begin(), fire.cells.end(), GAS);
        ASSERT_NE(it, fire.cells.end());
        int i = static_cast<int>(it - fire.cells.begin());
        // Centred one row below the first gas cell, which is well within the radius of 2.
        fire.carve(i % fire.W + 0.5, i / fire.W + 1.5, 2, World::DIG_BLAST);
    }
    struct Case {
        const char* name;
        const World* start;
        bool stirred;
    };
    const Case cases[] = {{"awake", fresh.get(), true},
                          {"steady", &settled, false},
                          {"flood", &flood, false},
                          {"fire", &fire, false}};
    // The last entry depends on the machine. It may repeat another size, which sort and unique
    // remove, or be 0, which becomes one worker when the pools are made.
    std::vector<int> sizes = {1, 2, 3, World::step_workers(), 8, WorkerPool::hardware_threads() - 1};
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    std::vector<std::unique_ptr<WorkerPool>> pools;
    for (int n : sizes) pools.push_back(std::make_unique<WorkerPool>(std::max(n, 1)));

    for (const Case& c : cases) {
        // The run without a pool is the measure for all sizes. It is done once per case, and only
        // after that do the pools take their turn.
        const Snapshot alone = step_case(*c.start, 300, c.stirred, nullptr);
        if (c.stirred) {
            EXPECT_EQ(static_cast<size_t>(std::count(alone.awake.begin(), alone.awake.end(), 1)),
                      alone.awake.size());
        }
        if (std::string(c.name) == "fire") {
            // The blast adds no burns itself, so an entry here proves that the fire went on
            // spreading in the steps.
            EXPECT_FALSE(alone.burns.empty());
        }
        for (size_t p = 0; p < pools.size(); ++p)
            EXPECT_TRUE(step_case(*c.start, 300, c.stirred, pools[p].get()) == alone)
                << c.name << " with " << pools[p]->get_worker_count() << " workers";
    }
}
