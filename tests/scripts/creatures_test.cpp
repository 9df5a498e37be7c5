// Creatures: placement from the level's seed, the beetle's walk and hops,
// the bat's states, the burrower's digging and diet, deaths by fluid, gas,
// blasts and boulders, the silent end inside the camp, and the digger's
// stomps and bites.
#include "scripts/creatures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "tests/scripts/dig_fixture.h"

namespace zumro::dig {
namespace {

using namespace test;
using Kind = CreatureRecord::Kind;

// One simulation step is a sixtieth of a second, so the loops below count time in steps: 60 steps
// make one second and 120 make two.
constexpr double DT = 1.0 / 60;
// Usually passed with a false third argument to step(), so neither his distance nor his being a
// target can stir a creature.
constexpr Vec2 FAR{5000.0, 5000.0};  // a digger nowhere near

// Draws the world with its creatures for failure messages: bats show as b, the other kinds as C,
// each as a circle of its own radius.
std::string picture(const World& w, const Creatures& cr) {
    std::vector<Mark> marks;
    for (const CreatureRecord& c : cr.list)
        marks.push_back(circle_mark(c.p, c.r, c.t == CreatureRecord::BAT ? 'b' : 'C'));
    return show(w, marks);
}

// A 60 x 40 box with a rock floor whose top is at y = 120 px.
World floor_world() {
    // Cells are 4 px wide, so the floor's top row 30 lies at y = 30 * 4 = 120. The fill stays
    // clear of columns 0 and 59 and row 39, which keep what boxed() put there.
    World w = boxed(60, 40);
    fill(w, 1, 30, 58, 38, ROCK);
    return w;
}

// Sets the beetle's centre one radius (10 px) above the floor, at y = 110, so it starts resting on
// it. The returned record lives in cr.list; tests read cr.list[0] again after stepping instead of
// keeping this reference.
CreatureRecord& beetle_on_floor(Creatures& cr, double x, int dir) {
    CreatureRecord& c = cr.add(CreatureRecord::BEETLE, {x, 120.0 - 10.0});
    c.dir = dir;
    return c;
}

// ---------------------------------------------------------------------------
// Placement

// The last level's world, made once; placement only reads it.
World* level_world() {
    // A lambda run on the first call builds the world, and the static keeps it for the rest of the
    // program. The const covers the pointer and not the World, so a test that wrote to it would
    // change what later tests see.
    static const std::unique_ptr<World> w = [] {
        auto made = std::make_unique<World>();
        made->setup(448, 720);
        made->generate(58, {14, 12, 12, 260});
        return made;
    }();
    return w.get();
}

// Fills three Creatures over one shared world, two from seed 58 and one from seed 21, and compares
// them record by record. Positions, headings and ages are compared exactly, because the same seed
// must repeat the same sequence and not just come close.
TEST(CreaturePlacement, TheSameSeedPlacesTheSameCreaturesAndNoneNearTheCamp) {
    World* world = level_world();
    // Six beetles, six bats and five burrowers: the 17 records expected below, which also means
    // that no creature may go unplaced in this world.
    const CreatureCounts counts{6, 6, 5};
    Creatures a(world), b(world), other(world);
    a.populate(counts, 58);
    b.populate(counts, 58);
    other.populate(counts, 21);

    ASSERT_EQ(a.list.size(), 17u);
    ASSERT_EQ(b.list.size(), a.list.size());
    bool differs = false;
    // Indexed directly by the record's kind, so the three kinds must have the values 0 to 2.
    int by_kind[3] = {0, 0, 0};
    for (size_t i = 0; i < a.list.size(); ++i) {
        const CreatureRecord &x = a.list[i], &y = b.list[i];
        EXPECT_EQ(x.t, y.t);
        EXPECT_EQ(x.p, y.p);
        EXPECT_EQ(x.dir, y.dir);
        EXPECT_EQ(x.age, y.age);
        EXPECT_EQ(x.ang, y.ang);
        ++by_kind[x.t];
        // The other seed's list has no size check of its own, so the index is guarded. One
        // differing position is enough.
        if (i < other.list.size() && !(other.list[i].p == x.p)) differs = true;
        // No creature near the camp: a column below 110 needs a row of 110 or more.
        const int cx = static_cast<int>(x.p.x / 4), cy = static_cast<int>(x.p.y / 4);
        EXPECT_TRUE(cx >= 110 || cy >= 110)
            << CreatureRecord::kind_word(x.t) << " at cell " << cx << "," << cy;
        // The starting age comes from the seed too, and must lie in the range from 0 up to but not
        // including 10 seconds.
        EXPECT_GE(x.age, 0.0);
        EXPECT_LT(x.age, 10.0);
    }
    EXPECT_TRUE(differs) << "another seed, other places";
    EXPECT_EQ(by_kind[CreatureRecord::BEETLE], 6);
    EXPECT_EQ(by_kind[CreatureRecord::BAT], 6);
    EXPECT_EQ(by_kind[CreatureRecord::BURROWER], 5);
    // Kinds in order: beetles, then bats, then burrowers.
    EXPECT_TRUE(
        std::is_sorted(a.list.begin(), a.list.end(), [](const auto& p, const auto& q) { return p.t < q.t; }));
}

// Pastes a small hand-drawn area into solid bedrock, asks for one creature of one kind and checks
// whether it was placed and at what height. Most refused cases miss the rule by a single cell, so
// a limit moved by one shows up here.
TEST(CreaturePlacement, EachKindGoesOnlyWhereItsSpotFits) {
    struct Case {
        const char* what;
        Kind kind;
        std::vector<std::string> rows;  // the spot area, pasted at cell (15, row)
        // The world row of the pasted area's first line. The near-camp case repeats the wide
        // pocket 20 rows higher, at 105 instead of 125, so its row alone makes the difference.
        int row;
        bool placed;
        // Worked out from the pasted rows. In the 12-row case the roof is row 122, rows 123 to 135
        // are free and the floor is row 136, so a beetle of radius 10 has its centre at 136 * 4 -
        // 10 = 534.
        double y;  // where the creature's centre goes
    };
    // Beetles: a pocket 5 wide and 2 high above a solid floor at most 12
    // rows down. Bats: 4 free cells under a ceiling at most 10 rows up.
    // Burrowers: a 7 x 7 block of dirt or sand.
    const Case cases[] = {
        {"beetle, a wide pocket",
         Kind::BEETLE,
         {".......", ".......", "rrrrrrr"},
         125,
         true,
         127 * 4.0 - 10.0},
        {"beetle, a floor 12 rows down",
         Kind::BEETLE,
         {"rrrrrrr", ".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......",
          ".......", ".......", ".......", ".......", ".......", "rrrrrrr"},
         122,
         true,
         136 * 4.0 - 10.0},
        {"beetle, pocket 4 wide", Kind::BEETLE, {"r....r", "r....r", "rrrrrr"}, 125, false, 0},
        {"beetle, pocket 1 high", Kind::BEETLE, {"rrrrrrr", ".......", "rrrrrrr"}, 125, false, 0},
        {"beetle, near the camp", Kind::BEETLE, {".......", ".......", "rrrrrrr"}, 105, false, 0},
        {"bat, a ceiling",
         Kind::BAT,
         {"rrrrrrr", ".......", ".......", ".......", "......."},
         125,
         true,
         (126 + 1.5) * 4.0},
        {"bat, 3 free cells",
         Kind::BAT,
         {"rrrrrrr", ".......", ".......", ".......", "rrrrrrr"},
         125,
         false,
         0},
        {"burrower, dirt and sand",
         Kind::BURROWER,
         {"ddddddd", "sssssss", "ddddddd", "sssssss", "ddddddd", "sssssss", "ddddddd"},
         125,
         true,
         (128 + 0.5) * 4.0},
        {"burrower, one gold cell",
         Kind::BURROWER,
         {"ddddddd", "ddddddd", "ddddddd", "ddddddg", "ddddddd", "ddddddd", "ddddddd"},
         125,
         false,
         0},
    };
    for (const Case& c : cases) {
        // A narrow world (every column counts as near the camp above row
        // 120) of bedrock, so only the pasted area can hold a spot.
        World w = boxed(40, 160);
        fill(w, 1, 1, 38, 158, BEDROCK);
        for (size_t y = 0; y < c.rows.size(); ++y)
            for (size_t x = 0; x < c.rows[y].size(); ++x)
                put(w, 15 + static_cast<int>(x), c.row + static_cast<int>(y), material_of(c.rows[y][x]));
        Creatures cr(&w);
        // The conditional below picks one of the three fields as the target of the assignment, so
        // just the count of the case's kind becomes 1.
        CreatureCounts counts;
        (c.kind == Kind::BEETLE ? counts.beetle : c.kind == Kind::BAT ? counts.bat : counts.burrower) = 1;
        cr.populate(counts, 7);
        // This must be an ASSERT, since the checks below read cr.list[0]. Refused cases leave the
        // list empty and go on to the next case.
        ASSERT_EQ(cr.list.size(), c.placed ? 1u : 0u) << c.what;
        if (cr.list.empty()) continue;
        EXPECT_EQ(cr.list[0].t, c.kind);
        EXPECT_EQ(cr.list[0].p.y, c.y) << c.what;
        // The middle of a 4 px cell is 2 px from its left edge, so x = column * 4 + 2 leaves a
        // remainder of 2 whichever column the seed picked.
        EXPECT_EQ(std::fmod(cr.list[0].p.x, 4.0), 2.0) << "a cell's middle column";
    }
}

// Counts below zero must act as zero: no records, and no loop or size computed from a negative
// number.
TEST(CreaturePlacement, NegativeCountsPlaceNothing) {
    Creatures cr(level_world());
    cr.populate({-3, -1, -8}, 58);
    EXPECT_TRUE(cr.list.empty());
    EXPECT_EQ(cr.alive_count(), 0);
}

// ---------------------------------------------------------------------------
// Beetles

TEST(Beetle, WalksOverLowBumpsHopsUpWallsWithRoomAndTurnsOtherwise) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing. Each
        // one changes a fresh floor_world() before the beetle is added.
        void (*build)(World&);
        int dir_after;  // after two seconds
        // Bounds for the end position. On open floor, 165 to 175 after two seconds from x = 100
        // means about 35 px a second. For a beetle that turned, max_x shows that it did not get
        // past the obstacle at x = 120.
        double min_x, max_x, max_y;
    };
    // The beetle starts at x = 100 with its middle at y = 110, walking right;
    // walls start at x = 120.
    const Case cases[] = {
        {"flat floor", [](World&) {}, 1, 165.0, 175.0, 110.0},
        {"a bump lower than its middle", [](World& w) { fill(w, 30, 28, 31, 29, ROCK); }, 1, 165.0, 175.0,
         110.0},
        // It tests the floor by one point under its middle, so it stands
        // a little sunk into the wall's top.
        {"a 12 px wall: hops up it", [](World& w) { fill(w, 30, 27, 58, 29, ROCK); }, 1, 121.0, 175.0, 106.0},
        {"a 16 px wall: too high", [](World& w) { fill(w, 30, 26, 58, 29, ROCK); }, -1, 20.0, 110.0, 110.0},
        {"a 12 px wall under a low roof",
         [](World& w) {
             // The wall's top is at y = 27 * 4 = 108 and the roof's underside at 24 * 4 = 96. The
             // 12 px between them cannot hold a beetle 20 px across, so it must turn although the
             // wall alone is low enough to hop.
             fill(w, 30, 27, 58, 29, ROCK);
             fill(w, 20, 20, 40, 23, ROCK);
         },
         -1, 20.0, 110.0, 110.0},
        {"a drop ahead", [](World& w) { fill(w, 30, 30, 58, 38, AIR); }, -1, 20.0, 112.0, 110.0},
    };
    for (const Case& c : cases) {
        World w = floor_world();
        c.build(w);
        Creatures cr(&w);
        beetle_on_floor(cr, 100.0, 1);
        // Two seconds of steps: enough to reach x = 120 from x = 100 and show what the beetle did
        // there.
        for (int i = 0; i < 120; ++i) cr.step(DT, FAR, false);
        SCOPED_TRACE(testing::Message() << c.what << picture(w, cr));
        ASSERT_EQ(cr.list.size(), 1u);
        const CreatureRecord& b = cr.list[0];
        EXPECT_EQ(b.dir, c.dir_after);
        EXPECT_GE(b.p.x, c.min_x);
        EXPECT_LE(b.p.x, c.max_x);
        EXPECT_LE(b.p.y, c.max_y + 1e-9);
    }
}

// Starts 70 px above its resting height and gets one second to land. Its lower edge may end up to
// 2 px above the floor line at y = 120 but not below it.
TEST(Beetle, FallsToTheFloorAndStandsOnIt) {
    World w = floor_world();
    Creatures cr(&w);
    cr.add(CreatureRecord::BEETLE, {100.0, 40.0});
    for (int i = 0; i < 60; ++i) cr.step(DT, FAR, false);
    const CreatureRecord& b = cr.list[0];
    EXPECT_GT(b.p.y + b.r, 118.0) << picture(w, cr);
    EXPECT_LE(b.p.y + b.r, 120.0);
}

// ---------------------------------------------------------------------------
// Bats

TEST(Bat, WakesOnlyForANearDiggerOutsideTheCamp) {
    // The first two cases enclose the waking distance between 209 and 211 px. The third puts the
    // digger well inside it, but with the target flag off, which alone must keep the bat perched.
    struct Case {
        double dist;
        bool awake_target;
        bool wakes;
    };
    for (const Case c : {Case{209.0, true, true}, Case{211.0, true, false}, Case{20.0, false, false}}) {
        World w = boxed(200, 100);
        Creatures cr(&w);
        CreatureRecord& bat = cr.add(CreatureRecord::BAT, {300.0, 200.0});
        // A copy taken before the first step. The digger's place is measured from it, so it stays
        // fixed if the bat flies off, and the last check compares against the real starting point.
        const Vec2 before = bat.p;
        for (int i = 0; i < 30; ++i) cr.step(DT, before + Vec2{c.dist, 0.0}, c.awake_target);
        const CreatureRecord& after = cr.list[0];
        EXPECT_EQ(after.state, c.wakes ? CreatureRecord::FLY : CreatureRecord::PERCH) << c.dist;
        if (!c.wakes) {
            EXPECT_EQ(after.p, before) << "a perching bat does not move";
        }
    }
}

// Takes one bat through its states in order: perched, flying at the digger, wandering, flying
// again, retreating and flying once more. Each part starts from the state the one before left, so
// the order of the steps matters.
TEST(Bat, ChasesThenWandersThenRetreatsAfterABite) {
    World w = boxed(300, 200);
    Creatures cr(&w);
    cr.add(CreatureRecord::BAT, {400.0, 400.0});
    Vec2 digger{550.0, 400.0};
    // At 150 px the digger is within waking distance, so a single step must wake the bat and
    // report it with one event.
    cr.step(DT, digger, true);
    ASSERT_EQ(cr.events.size(), 1u);
    EXPECT_EQ(cr.events[0].kind, CreatureEvent::WAKE);
    for (int i = 0; i < 30; ++i) cr.step(DT, digger, true);
    EXPECT_GT(cr.list[0].v.x, 0.0) << "flies toward the digger";

    cr.step(DT, digger, false);  // he went into the camp
    EXPECT_EQ(cr.list[0].state, CreatureRecord::WANDER);
    // Placed from the bat's present position, so the distance is 200 px however far the chase has
    // carried it.
    cr.step(DT, cr.list[0].p + Vec2{200.0, 0.0}, true);
    EXPECT_EQ(cr.list[0].state, CreatureRecord::FLY) << "wander turns to flight within 220 px";

    // Starts the retreat directly, with no contact needed, so the time counted below begins at a
    // known step.
    cr.scare(cr.list[0]);
    EXPECT_EQ(cr.list[0].state, CreatureRecord::RETREAT);
    digger = cr.list[0].p + Vec2{50.0, 0.0};
    // One second in, the bat is still retreating. The 40 steps that follow bring it to 100 steps,
    // or 1.67 s, just past the 1.6 s limit, which falls at step 96.
    for (int i = 0; i < 60; ++i) cr.step(DT, digger, true);
    EXPECT_EQ(cr.list[0].state, CreatureRecord::RETREAT);
    EXPECT_LT(cr.list[0].v.x, 0.0) << "retreats away from the digger";
    for (int i = 0; i < 40; ++i) cr.step(DT, digger, true);
    EXPECT_EQ(cr.list[0].state, CreatureRecord::FLY) << "after 1.6 s";
}

// With digger and bat at the same point the direction between them has no length. Normalizing it
// without a check would divide by zero, and the resulting NaN would stay in position and velocity.
// Ten seconds in a small box also bring the bat against the walls.
TEST(Bat, BouncesOffRockAndStaysFiniteOnTopOfTheDigger) {
    World w = boxed(40, 40);
    Creatures cr(&w);
    CreatureRecord& bat = cr.add(CreatureRecord::BAT, {80.0, 80.0});
    bat.state = CreatureRecord::FLY;
    for (int i = 0; i < 600; ++i) {
        // Read again before each step, so the distance is zero at the start of all 600 steps and
        // not just the first.
        const Vec2 at = cr.list[0].p;  // the digger's centre right on the bat
        cr.step(DT, at, true);
        ASSERT_EQ(cr.list.size(), 1u);
        ASSERT_TRUE(cr.list[0].p.is_finite() && cr.list[0].v.is_finite()) << "step " << i;
        ASSERT_FALSE(World::is_solid(
            w.get_cell(static_cast<int>(cr.list[0].p.x / 4), static_cast<int>(cr.list[0].p.y / 4))))
            << picture(w, cr);
    }
}

// ---------------------------------------------------------------------------
// Burrowers

TEST(Burrower, EatsDirtAndSandButNeverGoldDiamondOrRock) {
    World w = boxed(60, 60);
    fill(w, 1, 1, 58, 58, DIRT);
    put(w, 30, 28, GOLD);
    put(w, 28, 30, DIAMOND);
    put(w, 32, 30, ROCK);
    put(w, 31, 31, SAND);
    Creatures cr(&w);
    // Cell (30, 30) has its middle at 30.5 * 4 = 122 px, so the bite is even on all sides. The
    // heading and turn_t are then set by hand, so the result does not rest on what add() chose.
    CreatureRecord& c = cr.add(CreatureRecord::BURROWER, {30.5 * 4, 30.5 * 4});
    c.ang = 0.0;
    c.turn_t = 10.0;
    cr.step(DT, FAR, false);
    SCOPED_TRACE(picture(w, cr));
    // One bite: the 5 x 5 block round its cell but the corners.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const int m = w.get_cell(30 + dx, 30 + dy);
            // The corners have 2 * 2 + 2 * 2 = 8 and are left alone, while a cell such as (2, 1)
            // has 4 + 1 = 5 and is eaten. That leaves 21 of the 25 cells within the bite.
            if (dx * dx + dy * dy > 5) {
                EXPECT_EQ(m, DIRT) << "corner " << dx << "," << dy;
                continue;
            }
            // The three hard cells lie inside the bite and must survive it. The sand at (31, 31)
            // has no entry here, so like the dirt it must turn to air.
            const int want = (dx == 0 && dy == -2)   ? GOLD
                             : (dx == -2 && dy == 0) ? DIAMOND
                             : (dx == 2 && dy == 0)  ? ROCK
                                                     : AIR;
            EXPECT_EQ(m, want) << dx << "," << dy;
        }
}

TEST(Burrower, TurnsAwayFromHardCellsWaterAndLava) {
    // Dirt and sand are in the list as the opposite case: with them ahead the burrower must move
    // on, which shows that it is the material that stops it.
    for (int m : {ROCK, BEDROCK, GOLD, DIAMOND, WATER, LAVA, DIRT, SAND}) {
        World w = boxed(60, 60);
        fill(w, 1, 1, 58, 58, DIRT);
        put(w, 33, 30, m);  // 13 px ahead of its centre, heading right
        Creatures cr(&w);
        CreatureRecord& c = cr.add(CreatureRecord::BURROWER, {30.5 * 4, 30.5 * 4});
        c.ang = 0.0;
        c.turn_t = 10.0;
        cr.step(DT, FAR, false);
        const bool blocked = m != DIRT && m != SAND;
        const CreatureRecord& after = cr.list[0];
        // An exact comparison works here because a blocked burrower must not move sideways at all
        // in that step, not even by a fraction.
        EXPECT_EQ(after.p.x == 30.5 * 4, blocked) << "material " << m;
        if (blocked) {
            // Starting from a heading of 0, the turn must be between a quarter circle (1.57) and
            // that plus 1.2 (2.77), so the new heading points away from the cell it met.
            EXPECT_GE(after.ang, std::numbers::pi / 2) << "material " << m;
            EXPECT_LE(after.ang, std::numbers::pi / 2 + 1.2);
        }
    }
}

// Runs the same burrower twice for four seconds with the digger 200 px behind it, first unaware of
// him and then aware. The end positions must fall on opposite sides of the start at x = 240, so
// the flag alone explains the turn.
TEST(Burrower, SteersTowardANearDiggerAndKeepsAShortTrail) {
    double end_x[2] = {0, 0};
    for (int awake = 0; awake < 2; ++awake) {
        World w = boxed(120, 240);  // deep: it sinks in its own tunnel as it goes
        fill(w, 1, 1, 118, 238, DIRT);
        Creatures cr(&w);
        CreatureRecord& c = cr.add(CreatureRecord::BURROWER, {240.0, 200.0});
        c.ang = 0.0;  // heading right, away from him
        const Vec2 digger{40.0, 200.0};
        for (int i = 0; i < 240; ++i) cr.step(DT, digger, awake == 1);
        ASSERT_EQ(cr.list.size(), 1u);
        const CreatureRecord& after = cr.list[0];
        end_x[awake] = after.p.x;
        // Four seconds of travel must fill the trail to its limit and not beyond. The spacing
        // check after it covers neighbouring points, in both runs.
        EXPECT_EQ(after.segs.count, Trail::MAX);
        for (int i = 1; i < after.segs.count; ++i)
            EXPECT_GT((after.segs.pts[i] - after.segs.pts[i - 1]).length(), 7.0)
                << "points more than 7 px apart";
    }
    EXPECT_LT(end_x[1], 220.0) << "turned round toward him";
    EXPECT_GT(end_x[0], 240.0) << "unaware, it kept its heading";
}

// The burrower starts in open air, 80 px above a dirt floor, and must fall until its centre is
// inside the floor. The loop has a limit of 60 steps so that a burrower that hangs in the air
// fails the test instead of blocking it.
TEST(Burrower, FallsOutOfACaveRoofAndDigsBackIn) {
    World w = floor_world();
    fill(w, 1, 30, 58, 38, DIRT);
    Creatures cr(&w);
    cr.add(CreatureRecord::BURROWER, {100.0, 40.0});
    int steps = 0;
    while (!World::is_solid(
               w.get_cell(static_cast<int>(cr.list[0].p.x / 4), static_cast<int>(cr.list[0].p.y / 4))) &&
           steps < 60) {
        cr.step(DT, FAR, false);
        ++steps;
        // Checked on every pass, because the loop's condition reads cr.list[0] again straight
        // after.
        ASSERT_EQ(cr.list.size(), 1u);
    }
    EXPECT_LT(steps, 30) << picture(w, cr);
    EXPECT_GT(cr.list[0].p.y, 120.0);
    // The speed gained in the fall must be gone once it is in the ground, or it would carry on
    // into the digging.
    EXPECT_EQ(cr.list[0].v, (Vec2{}));
}

// ---------------------------------------------------------------------------
// Deaths

TEST(Creatures, FluidsFireGasAndTheWorldsBottomKill) {
    // Each creature starts in a box filled with one material, so it cannot leave it by moving, and
    // the step at which it dies is compared with the expected time. A last case puts a bat under
    // the world.
    struct Case {
        Kind kind;
        int material;
        double seconds_to_die;  // -1: lives through 5 s
    };
    const Case cases[] = {
        {Kind::BEETLE, WATER, 3.0},  {Kind::BAT, WATER, -1.0},  {Kind::BAT, GAS, 0.0},
        {Kind::BEETLE, GAS, -1.0},   {Kind::BEETLE, LAVA, 0.0}, {Kind::BAT, FIRE, 0.0},
        {Kind::BURROWER, LAVA, 0.0},
    };
    for (const Case& c : cases) {
        World w = boxed(40, 40);
        fill(w, 1, 1, 38, 38, c.material);
        Creatures cr(&w);
        CreatureRecord& cre = cr.add(c.kind, {80.0, 80.0});
        cre.state = c.kind == Kind::BAT ? CreatureRecord::PERCH : cre.state;
        int died_at = -1;
        for (int i = 1; i <= 300 && died_at < 0; ++i) {
            cr.step(DT, FAR, false);
            // With the digger far off and no target, no bat wakes, so the first event to appear
            // has to be a death.
            if (!cr.events.empty()) {
                EXPECT_EQ(cr.events[0].kind, CreatureEvent::DIED);
                died_at = i;
            }
        }
        SCOPED_TRACE(testing::Message()
                     << CreatureRecord::kind_word(c.kind) << " in material " << c.material);
        if (c.seconds_to_die < 0) {
            EXPECT_EQ(died_at, -1);
        } else {
            // Death must come after the limit and at most two steps later. For 3.0 s, which is 180
            // steps, step 181 fits; for 0.0 s the first step does.
            EXPECT_GT(died_at * DT, c.seconds_to_die);
            EXPECT_LE(died_at * DT, c.seconds_to_die + 2 * DT);
        }
    }
    World w = boxed(40, 40);
    Creatures below(&w);
    // The world is 40 * 4 = 160 px high, so y = 170 lies below its last row. One step must remove
    // the bat and report it.
    below.add(CreatureRecord::BAT, {80.0, 170.0});
    below.step(DT, FAR, false);
    EXPECT_EQ(below.list.size(), 0u);
    EXPECT_EQ(below.events.size(), 1u);
}

TEST(Creatures, InsideTheCampTheyVanishWithoutADiedEvent) {
    World w = floor_world();
    Creatures cr(&w);
    // The camp ends at x = 110 and the beetle starts at 130 walking left, so it goes in on its own
    // feet.
    cr.camp_rect = {0.0, 0.0, 110.0, 200.0};
    beetle_on_floor(cr, 130.0, -1);
    int steps = 0;
    while (!cr.list.empty() && steps < 300) {
        cr.step(DT, FAR, false);
        // Checked after every step and not just at the end, so a death reported at any moment of
        // the walk fails the test.
        EXPECT_TRUE(cr.events.empty());
        ++steps;
    }
    EXPECT_TRUE(cr.list.empty()) << "walked into the camp";
}

TEST(Creatures, FastBouldersAndBlastsKillWhatTheyOverlap) {
    struct Case {
        // The cases sit on both sides of two limits. A speed of 170 kills and 169 does not; a
        // distance of 21.9 overlaps, while at exactly 22 the circles just touch and nothing dies.
        double speed, dist;
        int killed;
    };
    // A boulder of radius 12 against beetles of radius 10: overlap below 22 px.
    for (const Case c :
         {Case{169.0, 5.0, 0}, Case{170.0, 5.0, 1}, Case{400.0, 21.9, 1}, Case{400.0, 22.0, 0}}) {
        World w = boxed(60, 60);
        Creatures cr(&w);
        cr.add(CreatureRecord::BEETLE, {100.0, 100.0});
        EXPECT_EQ(cr.rock_hit({100.0 + c.dist, 100.0}, 12.0, c.speed), c.killed)
            << c.speed << " at " << c.dist;
        // A kill counts at once in alive_count(), but the record stays in the list until the next
        // step removes it and adds its event. Code that walks the list between the two can meet
        // dead creatures.
        EXPECT_EQ(cr.alive_count(), 1 - c.killed);
        cr.step(DT, FAR, false);
        EXPECT_EQ(cr.events.size(), static_cast<size_t>(c.killed)) << "the dead leave at the next step";
        EXPECT_EQ(cr.list.size(), static_cast<size_t>(1 - c.killed));
    }
    World w = boxed(100, 60);
    Creatures cr(&w);
    // Measured from the blast at x = 100 the bats are 0, 50, 99 and 160 px away, so a radius of
    // 100 reaches three of them.
    for (double x : {100.0, 150.0, 199.0, 260.0}) cr.add(CreatureRecord::BAT, {x, 100.0});
    EXPECT_EQ(cr.blast({100.0, 100.0}, 100.0), 3);
    EXPECT_EQ(cr.blast({100.0, 100.0}, 100.0), 0) << "the dead die once";
    EXPECT_EQ(cr.blast({100.0, 100.0}, 0.0), 0);
}

// ---------------------------------------------------------------------------
// The digger's contacts

TEST(Creatures, AFallingDiggerStompsAndAnyOtherTouchBitesOncePerSecond) {
    // The table varies fall speed and foot height separately. Feet at y = 104 are above the
    // beetle's centre at 110, so a fall at 100 px a second stomps and one at 80 bites. Feet at 125
    // are below it, so even 300 bites.
    struct Case {
        const char* what;
        Vec2 feet, vel;
        std::vector<CreatureContact::Kind> first, second;  // two checks in a row
    };
    // A beetle centred at (100, 110); the digger's box is 20 x 28.
    const Case cases[] = {
        {"falling onto it", {100.0, 104.0}, {0.0, 100.0}, {CreatureContact::STOMP}, {}},
        {"walking into it", {85.0, 120.0}, {100.0, 0.0}, {CreatureContact::BITE}, {}},
        {"falling slowly onto it", {100.0, 104.0}, {0.0, 80.0}, {CreatureContact::BITE}, {}},
        {"falling past its side", {115.0, 125.0}, {0.0, 300.0}, {CreatureContact::BITE}, {}},
        {"just out of reach", {120.0, 120.0}, {0.0, 300.0}, {}, {}},
    };
    for (const Case& c : cases) {
        World w = floor_world();
        Creatures cr(&w);
        beetle_on_floor(cr, 100.0, 1);
        std::vector<CreatureContact::Kind> got;
        for (const CreatureContact& k : cr.check_pabo(c.feet, c.vel, 10.0, 28.0)) got.push_back(k.kind);
        EXPECT_EQ(got, c.first) << c.what;
        got.clear();
        // The second check follows with no step between. After a bite the pause holds back
        // another, and after a stomp the beetle is dead and no longer touches anyone, so both give
        // nothing.
        for (const CreatureContact& k : cr.check_pabo(c.feet, c.vel, 10.0, 28.0)) got.push_back(k.kind);
        EXPECT_EQ(got, c.second) << c.what << ", checked again at once";
        const bool stomped = !c.first.empty() && c.first[0] == CreatureContact::STOMP;
        EXPECT_EQ(cr.list[0].dead, stomped) << c.what;
    }
}

TEST(Creatures, ABiteCanComeAgainAfterItsPause) {
    World w = floor_world();
    Creatures cr(&w);
    beetle_on_floor(cr, 100.0, 1);
    const Vec2 feet{85.0, 120.0};
    int bites = 0;
    for (int i = 0; i < 120; ++i) {  // two seconds beside it
        // The beetle would walk away from the digger, so it is put back each time. That leaves the
        // pause between bites as the one thing that decides the count.
        cr.list[0].p.x = 100.0;
        cr.step(DT, FAR, false);
        bites += static_cast<int>(cr.check_pabo(feet, {}, 10.0, 28.0).size());
    }
    // The first bite comes at the start and the second about 60 steps later. A third would need
    // about 120 steps, which is just past the end of the loop.
    EXPECT_EQ(bites, 2);
}

}  // namespace
}  // namespace zumro::dig
