// Loose bodies and blasts: a body's fall, bounce, crush and push-out; the
// set's splits, shatters, settling, debris cap, boulder pairs, resting
// boulders, explosions with their debris, pushes and fuse chains; and the
// wedges where a push direction vanishes.
#include "scripts/rocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/scripts/dig_fixture.h"

namespace zumro::dig {
namespace {

using namespace test;

// 1/64 s: gravity and fuses add up exactly in binary.
constexpr double DT = 1.0 / 64;
// This is the speed one step of gravity adds. Tests take it off a starting speed so that the
// impact speed after the step is a round number.
constexpr double G_STEP = Boulder::GRAVITY * DT;

int count_kind(const Rocks& rocks, Boulder::Kind k) {
    return static_cast<int>(std::count_if(rocks.bodies.begin(), rocks.bodies.end(),
                                          [k](const Boulder& b) { return b.kind == k; }));
}

int count_events(const Rocks& rocks, BodyEvent::Kind k) {
    return static_cast<int>(std::count_if(rocks.events.begin(), rocks.events.end(),
                                          [k](const BodyEvent& e) { return e.kind == k; }));
}

// Draws the world with each body on it as a circle: O for a boulder, T for dynamite, c for debris.
// The text serves only as failure output.
std::string show_bodies(const World& w, const Rocks& rocks) {
    std::vector<Mark> marks;
    for (const Boulder& b : rocks.bodies)
        marks.push_back(
            circle_mark(b.p, b.r, b.kind == Boulder::ROCK ? 'O' : (b.kind == Boulder::TNT ? 'T' : 'c')));
    return show(w, marks);
}

// A 40 x 40 box with a rock floor whose top is at y = 120 px.
World floor_world(int floor_material = ROCK) {
    World w = boxed(40, 40);
    fill(w, 1, 30, 38, 38, floor_material);
    return w;
}

// A body one pixel above the floor, centred on a cell so the floor pushes
// straight up, that meets the floor at `speed` px/s after this step's gravity.
Boulder falling_body(World& w, double r, double speed) {
    Boulder b;
    // The body keeps a plain pointer, so the caller's world has to outlive it.
    b.world = &w;
    b.r = r;
    // The body must cross the one-pixel gap within the step, so `speed` has to exceed 64 px/s: at
    // 80 it moves 1.25 px and touches. With r = 14 the centre starts at y = 105 and the bottom
    // edge at 119.
    b.p = {82.0, 120.0 - r - 1.0};
    b.v = {0.0, speed - G_STEP};
    return b;
}

// ---------------------------------------------------------------------------
// One body

TEST(Boulder, LandingOnRockBouncesOnlyAboveTheBounceSpeed) {
    struct Case {
        double speed, vy_after;
    };
    // A hit at 80 or 200 px/s ends with no vertical speed, while 300 px/s comes back at 0.28 of
    // itself, 84 px/s upwards. The bounce limit therefore has to lie between 200 and 300.
    for (const Case c : {Case{200.0, 0.0}, Case{300.0, -0.28 * 300.0}, Case{80.0, 0.0}}) {
        World w = floor_world();
        Boulder b = falling_body(w, 14.0, c.speed);
        b.step(DT);
        // `last_impact` is the speed before the floor's answer, so it is the full `c.speed` even
        // when the body stops dead.
        EXPECT_NEAR(b.last_impact, c.speed, 1e-9) << "speed " << c.speed << show(w, {circle_mark(b.p, b.r)});
        EXPECT_NEAR(b.v.y, c.vy_after, 1e-9) << "speed " << c.speed;
        EXPECT_LE(b.p.y, 120.0 - b.r + 1e-9) << "left inside the floor" << show(w, {circle_mark(b.p, b.r)});
        EXPECT_TRUE(b.crushed.empty());
    }
}

TEST(Boulder, FastIntoSandCrushesTheNearCellsInsteadOfBouncing) {
    struct Case {
        int material;
        double speed;
        std::vector<CellXY> crushed;  // in order
        double vy_after;              // NAN: not checked
        std::vector<CellXY> kept;     // still their material afterwards
    };
    const Case cases[] = {
        // Sand inside the circle (as sand poured onto a boulder): crushed,
        // and the body slows by 18 % on its way down.
        {SAND, 400.0, {{20, 27}}, 0.82 * 400.0, {}},
        // A sand cell in contact but beyond 0.85 r stays.
        {SAND, 400.0, {{20, 27}}, NAN, {{23, 26}}},
        // Too slow to crush: pushed out, no bounce.
        {SAND, 200.0, {}, 0.0, {{20, 27}}},
        // Rock never crushes: the body bounces.
        {ROCK, 400.0, {}, -0.28 * 400.0, {{20, 27}}},
    };
    for (const Case& c : cases) {
        World w = boxed(40, 40);
        // Cell (20, 27) covers x 80..84 and y 108..112, centred under the body's x = 82, so its
        // push has no sideways part. At 400 px/s the body falls 6.25 px in the step, to about y =
        // 106, with the cell well inside it.
        put(w, 20, 27, c.material);
        // In the last two cases the kept cell is the struck cell itself, so it is written twice
        // with the same material. Cell (23, 26) has its centre at x = 94, 12 px to the side of the
        // body.
        for (const CellXY k : c.kept) put(w, k.x, k.y, c.material);
        Boulder b;
        b.world = &w;
        b.p = {82.0, 100.0};
        b.v = {0.0, c.speed - G_STEP};
        b.step(DT);
        // The picture is drawn here, after the step, and is attached to every check below that
        // fails in this pass of the loop.
        SCOPED_TRACE(show(w, {circle_mark(b.p, b.r)}));
        EXPECT_EQ(b.crushed, c.crushed) << "speed " << c.speed;
        for (const CellXY k : b.crushed) EXPECT_EQ(w.get_cell(k.x, k.y), AIR);
        for (const CellXY k : c.kept) EXPECT_EQ(w.get_cell(k.x, k.y), c.material);
        // A comparison with NAN never holds, so EXPECT_NEAR would fail for the case that leaves
        // the speed open.
        if (!std::isnan(c.vy_after)) {
            EXPECT_NEAR(b.v.y, c.vy_after, 1e-9) << "speed " << c.speed;
        }
    }
}

TEST(Boulder, WaterSlowsAndBuoysABody) {
    World w = boxed(20, 20);
    // The water spans pixels 4..76 both ways and the body sits at its middle, so no wall takes
    // part and the figures come from gravity and drag alone.
    fill(w, 1, 1, 18, 18, WATER);
    Boulder b;
    b.world = &w;
    b.p = {40.0, 40.0};
    b.v = {100.0, 0.0};
    b.w = 2.0;
    b.step(DT);
    EXPECT_TRUE(b.in_water);
    // Buoyancy leaves 0.55 of gravity, and the drag of 0.975 then also applies to the speed gained
    // in this very step. Sideways speed goes from 100 to 97.5, and spin has its own factor: 2.0
    // becomes 1.9.
    EXPECT_NEAR(b.v.y, Boulder::GRAVITY * DT * 0.55 * 0.975, 1e-9);
    EXPECT_NEAR(b.v.x, 100.0 * 0.975, 1e-9);
    EXPECT_NEAR(b.w, 2.0 * 0.95, 1e-9);
}

TEST(Boulder, SpeedIsLimitedAndSubStepsNeverSkipACell) {
    // One solid row, thinner than a sub-step could ever jump over at the
    // largest speed.
    World w = boxed(40, 80);
    fill(w, 1, 25, 38, 25, ROCK);  // pixels 100..104
    Boulder b;
    b.world = &w;
    b.r = 3.0;
    b.p = {82.0, 40.0};
    // Without a limit, 5000 px/s over 1/20 s is a move of 250 px. The row starts 57 px below the
    // body's bottom edge, so one undivided move would end far beyond it.
    b.v = {0.0, 5000.0};
    b.step(1.0 / 20);
    // The impact speed shows both rules at once: not above MAX_SPEED means the limit was applied
    // before the hit, and above zero means that the row was met at all.
    EXPECT_LE(b.last_impact, Boulder::MAX_SPEED + 1e-9);
    EXPECT_GT(b.last_impact, 0.0) << "went through the row" << show(w, {circle_mark(b.p, b.r)});
    EXPECT_LT(b.p.y, 100.0);
}

// ---------------------------------------------------------------------------
// Push-out directions where a difference vanishes

TEST(Boulder, ACentreOnACellEdgeIsPushedStraightUp) {
    World w = boxed(20, 20);
    put(w, 10, 10, ROCK);  // pixels 40..44
    Boulder b;
    b.world = &w;
    b.r = 3.0;
    // The nearest point of the cell is the centre itself, so the difference has length zero and
    // dividing by it would give NaN. The fallback is straight up by the full radius: 40 - 3 = 37.
    b.p = {42.0, 40.0};  // on the cell's top edge
    // Calling `_resolve` directly leaves out gravity and movement, so the change in position is
    // the push-out alone.
    b._resolve();
    EXPECT_EQ(b.p.x, 42.0);
    EXPECT_DOUBLE_EQ(b.p.y, 37.0);
    EXPECT_TRUE(b.v.is_finite());
}

TEST(Boulder, PushesThatCancelGiveAFixedDirectionNotNaN) {
    // Two cells pressing in evenly from both sides.
    World w = boxed(20, 20);
    // The cells end at x = 40 and begin again at x = 44, a gap of 4 px for a body 6 px wide. Each
    // side overlaps by 1 px, and the two sideways pushes add up to zero.
    put(w, 9, 10, ROCK);
    put(w, 11, 10, ROCK);
    Boulder b;
    b.world = &w;
    b.r = 3.0;
    b.p = {42.0, 42.0};
    b.v = {0.0, 50.0};
    b._resolve();
    SCOPED_TRACE(show(w, {circle_mark(b.p, b.r)}));
    ASSERT_TRUE(b.p.is_finite() && b.v.is_finite() && std::isfinite(b.w));
    EXPECT_EQ(b.p.x, 42.0);
    // With no sideways direction left, the body has to go up. Its x must stay exactly 42, since
    // neither side may win.
    EXPECT_LT(b.p.y, 42.0);
}

TEST(Boulder, WedgedBodiesStayFinite) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        double r, x;
    };
    // Cells are 4 px wide. The first shaft has four open columns, 16 px for a body of radius 8;
    // the second has two, 8 px for a body 12 px across. Both are centred on x = 20, so the walls
    // press evenly.
    const Case cases[] = {
        {"a shaft exactly as wide as the body",
         {"##########", "###....###", "###....###", "###....###", "###....###", "###....###", "###....###",
          "###....###", "###....###", "##########"},
         8.0,
         20.0},
        {"a shaft narrower than the body",
         {"##########", "####..####", "####..####", "####..####", "####..####", "####..####", "####..####",
          "####..####", "####..####", "##########"},
         6.0,
         20.0},
        {"a notch of sand",
         {"##########", "#........#", "#........#", "#........#", "#...ss...#", "#..ssss..#", "#.ssssss.#",
          "#ssssssss#", "#ssssssss#", "##########"},
         7.0,
         20.0},
    };
    for (const Case& c : cases) {
        World w = world_of(c.rows);
        Rocks rocks(&w, 1);
        // A start at y = 8 already overlaps the top row, whose lower edge is at y = 4, so the body
        // is pushed from several sides from the first step on.
        rocks.add_rock({c.x, 8.0}, c.r);
        for (int i = 0; i < 120; ++i) {
            rocks.step(DT);
            // This has to be a fatal check, because the next line takes a reference to the first
            // body.
            ASSERT_EQ(rocks.bodies.size(), 1u) << c.what;
            const Boulder& b = rocks.bodies[0];
            ASSERT_TRUE(b.p.is_finite() && b.v.is_finite() && std::isfinite(b.w))
                << c.what << " at step " << i << show(w, {circle_mark(b.p, b.r)});
        }
    }
}

// ---------------------------------------------------------------------------
// The set: splits, shatters, debris

TEST(Rocks, HardImpactsSplitLargeBouldersAndShatterSmallOnes) {
    // `splits` counts SPLIT events, which a shatter reports as well as a split; the two differ in
    // `rocks_after`, 2 against 0. `half_r` is 0 where no halves are expected, which also skips the
    // checks on them.
    struct Case {
        double r, speed;
        int rocks_after, chunks_after, splits;
        double half_r;
    };
    // The pairs sit on either side of each limit: radius 15 splits at 800 but not at 799, and
    // radius 14 shatters at 650 but not at 649. Halves have 0.72 of the radius, so 40 gives 28.8.
    const Case cases[] = {
        {15.0, 800.0, 2, 7, 1, 10.8},  // split: halves of 0.72 r, seven debris
        {15.0, 799.0, 1, 0, 0, 0.0},   // only a hit
        {14.0, 650.0, 0, 6, 1, 0.0},   // shatter
        {14.0, 649.0, 1, 0, 0, 0.0},   // only bounces
        {14.0, 800.0, 0, 6, 1, 0.0},   // small ones never split
        {40.0, 800.0, 2, 7, 1, 28.8},
    };
    for (const Case& c : cases) {
        World w = floor_world();
        Rocks rocks(&w, 7);
        rocks.bodies.push_back(falling_body(w, c.r, c.speed));
        rocks.step(DT);
        SCOPED_TRACE(show_bodies(w, rocks));
        EXPECT_EQ(count_kind(rocks, Boulder::ROCK), c.rocks_after) << "r " << c.r << " at " << c.speed;
        EXPECT_EQ(count_kind(rocks, Boulder::CHUNK), c.chunks_after) << "r " << c.r << " at " << c.speed;
        EXPECT_EQ(rocks.chunk_count, c.chunks_after);
        EXPECT_EQ(count_events(rocks, BodyEvent::SPLIT), c.splits);
        ASSERT_EQ(count_events(rocks, BodyEvent::ROCK_HIT), 1);
        // This reads the first event, so the hit has to be reported ahead of the split it causes,
        // with the speed of the impact rather than what was left after it.
        EXPECT_NEAR(rocks.events[0].value, c.speed, 1e-9);
        EXPECT_NEAR(rocks.events[0].y, 120.0, 3.0) << "at the boulder's bottom";
        if (c.half_r > 0) {
            ASSERT_EQ(count_kind(rocks, Boulder::ROCK), 2);
            // The halves are expected at the front of the list, left one first, with the debris
            // behind them.
            const Boulder& left = rocks.bodies[0];
            const Boulder& right = rocks.bodies[1];
            EXPECT_NEAR(left.r, c.half_r, 1e-9);
            EXPECT_NEAR(right.r, c.half_r, 1e-9);
            EXPECT_LT(left.p.x, right.p.x);
            EXPECT_LT(left.v.x, 0.0);
            EXPECT_GT(right.v.x, 0.0);
        }
    }
}

TEST(Rocks, SlowHitsReportNothing) {
    World w = floor_world();
    Rocks rocks(&w, 7);
    // At 90 px/s the body moves about 1.4 px and does cross the one-pixel gap, so an empty list
    // means a touch too slow to report, not a miss.
    rocks.bodies.push_back(falling_body(w, 14.0, 90.0));
    rocks.step(DT);
    EXPECT_TRUE(rocks.events.empty());
}

TEST(Rocks, DebrisIsCappedAndASplitAtTheCapMakesOnlyItsHalves) {
    World w = floor_world();
    Rocks rocks(&w, 3);
    int made = 0;
    // `add_chunk` returns null once the cap is reached, so `made` counts only real additions. The
    // integer division puts the first hundred at y = 20 and the rest at y = 30: i = 150 lands at
    // (70, 30). All of them are above the floor.
    for (int i = 0; i < 170; ++i) made += rocks.add_chunk({20.0 + i % 100, 20.0 + i / 100 * 10}) != nullptr;
    EXPECT_EQ(made, Rocks::MAX_CHUNKS);
    EXPECT_EQ(rocks.chunk_count, Rocks::MAX_CHUNKS);

    rocks.bodies.push_back(falling_body(w, 15.0, 800.0));
    rocks.step(DT);
    EXPECT_EQ(count_kind(rocks, Boulder::ROCK), 2);
    EXPECT_LE(count_kind(rocks, Boulder::CHUNK), Rocks::MAX_CHUNKS);
    for (const Boulder& b : rocks.bodies)
        if (b.kind == Boulder::CHUNK) {
            // Debris that existed before the step has aged by it, while a piece made during the
            // split would still have age 0.
            EXPECT_GT(b.age, 0.0) << "debris born at the cap";
        }
}

TEST(Rocks, RestingDebrisSettlesIntoOneSandCellAtOrAboveIt) {
    struct Case {
        int water_rows;  // water over the floor where the debris rests
        CellXY sand;
    };
    // The debris rests in cell (20, 29), directly on the floor. With two rows of water, rows 28
    // and 29 are taken, so the sand goes into the first air cell above them, row 27.
    for (const Case c : {Case{0, {20, 29}}, Case{2, {20, 27}}}) {
        World w = floor_world();
        if (c.water_rows) fill(w, 1, 30 - c.water_rows, 38, 29, WATER);
        Rocks rocks(&w, 5);
        rocks.add_chunk({82.0, 117.0}, {}, 3.0);
        const int sand_before = count_of(w, SAND);
        int steps = 0;
        // The limit of 512 steps, 8 s, makes debris that never settles fail the check below
        // instead of hanging the test.
        while (!rocks.bodies.empty() && steps < 64 * 8) {
            rocks.step(DT);
            ++steps;
        }
        SCOPED_TRACE(show(w));
        ASSERT_TRUE(rocks.bodies.empty());
        // 0.45 s is 28.8 steps, so settling is due at about step 29. The bound of 32 steps leaves
        // a little room for coming to rest.
        EXPECT_LE(steps * DT, 0.5) << "still for more than 0.45 s settles";
        EXPECT_EQ(count_of(w, SAND), sand_before + 1);
        EXPECT_EQ(w.get_cell(c.sand.x, c.sand.y), SAND);
        ASSERT_EQ(count_events(rocks, BodyEvent::SETTLE), 1);
        // The event gives the top left corner of the sand cell in pixels, (80, 116) for the dry
        // case, not the place where the debris lay.
        EXPECT_EQ(rocks.events[0].x, c.sand.x * 4.0);
        EXPECT_EQ(rocks.events[0].y, c.sand.y * 4.0);
        EXPECT_EQ(rocks.chunk_count, 0);
    }
}

TEST(Rocks, DebrisVanishesInLavaAndBelowTheWorld) {
    World w = floor_world(LAVA);
    Rocks rocks(&w, 5);
    // y = 126 is in row 31, inside the lava. The other piece starts 80 px under the 160 px high
    // world. Both must go without leaving sand or an event.
    rocks.add_chunk({82.0, 126.0});
    rocks.add_chunk({82.0, 40.0 * 4 + 80.0});  // under the bottom edge
    rocks.step(DT);
    EXPECT_TRUE(rocks.bodies.empty());
    EXPECT_EQ(rocks.chunk_count, 0);
    EXPECT_EQ(count_of(w, SAND), 0);
    EXPECT_TRUE(rocks.events.empty());
}

TEST(Rocks, BadSizesAddNothing) {
    World w = floor_world();
    Rocks rocks(&w, 5);
    EXPECT_EQ(rocks.add_rock({50, 50}, 0.0), nullptr);
    EXPECT_EQ(rocks.add_rock({50, 50}, -3.0), nullptr);
    // NAN needs its own case, because a plain test for r <= 0 is false for it.
    EXPECT_EQ(rocks.add_rock({50, 50}, NAN), nullptr);
    EXPECT_EQ(rocks.add_chunk({50, 50}, {}, 0.0), nullptr);
    EXPECT_EQ(rocks.add_tnt({NAN, 50}), nullptr);
    EXPECT_TRUE(rocks.bodies.empty());
    EXPECT_EQ(rocks.explode({50, 50}, 0.0).cells, 0);
    EXPECT_TRUE(rocks.events.empty()) << "a blast of radius 0 is no blast";
}

// ---------------------------------------------------------------------------
// Boulder pairs and resting boulders

TEST(Rocks, BouldersMeetingPushApartWithLittleBounce) {
    World w = boxed(60, 60);
    Rocks rocks(&w, 1);
    rocks.add_rock({100.0, 100.0}, 10.0, {100.0, 0.0});
    rocks.add_rock({118.0, 100.0}, 10.0, {-100.0, 0.0});
    // Each boulder first moves 1.5625 px inwards, leaving the centres 14.875 px apart, and the
    // overlap is then shared equally. Both fall alike, so the line between them stays level and
    // gravity does not enter the x figures.
    rocks.step(DT);
    const Boulder& a = rocks.bodies[0];
    const Boulder& b = rocks.bodies[1];
    EXPECT_NEAR(b.p.x - a.p.x, 20.0, 1e-9) << "separated to touching";
    // Equal masses, restitution 0.25: the closing 200 px/s becomes 50 apart.
    EXPECT_NEAR(a.v.x, -25.0, 1e-9);
    EXPECT_NEAR(b.v.x, 25.0, 1e-9);
    ASSERT_EQ(count_events(rocks, BodyEvent::ROCK_HIT), 1);
    EXPECT_NEAR(rocks.events[0].value, 200.0, 1e-9);
    EXPECT_NEAR(rocks.events[0].x, (a.p.x + b.p.x) / 2, 1e-9);

    // A heavier boulder gives way less.
    Rocks heavy(&w, 1);
    heavy.add_rock({100.0, 100.0}, 20.0);
    heavy.add_rock({125.0, 100.0}, 10.0);
    heavy.step(DT);
    // Mass goes with the radius squared, 400 against 100. The overlap is 30 - 25 = 5 px, of which
    // the large boulder takes 1 px and the small one 4, ending at x = 99 and 129, just touching.
    EXPECT_NEAR(heavy.bodies[0].p.x, 100.0 - 5.0 * 100.0 / 500.0, 1e-9);
    EXPECT_NEAR(heavy.bodies[1].p.x, 125.0 + 5.0 * 400.0 / 500.0, 1e-9);
    EXPECT_TRUE(heavy.events.empty()) << "no closing speed, no hit";
}

TEST(Rocks, CoincidentBouldersSeparateVertically) {
    World w = boxed(60, 60);
    Rocks rocks(&w, 1);
    rocks.add_rock({100.0, 100.0}, 10.0);
    // Two equal centres give no direction to push along, so a fixed vertical one has to stand in;
    // otherwise the division by a zero distance would spread NaN to both bodies.
    rocks.add_rock({100.0, 100.0}, 10.0);
    rocks.step(DT);
    const Boulder& a = rocks.bodies[0];
    const Boulder& b = rocks.bodies[1];
    ASSERT_TRUE(a.p.is_finite() && b.p.is_finite() && a.v.is_finite() && b.v.is_finite());
    EXPECT_EQ(a.p.x, b.p.x);
    EXPECT_LT(b.p.y, a.p.y) << "the later one goes on top";
}

TEST(Rocks, ARestingBoulderStartsMovingWithinSixStepsOfLosingItsGround) {
    World w = floor_world();
    Rocks rocks(&w, 1);
    rocks.add_rock({82.0, 120.0 - 14.0}, 14.0);
    for (int i = 0; i < 60; ++i) rocks.step(DT);
    // The boulder must count as resting before its ground is removed, or the test would only
    // measure an ordinary fall.
    ASSERT_GT(rocks.bodies[0].still, Rocks::REST_STEPS);
    const double rest_y = rocks.bodies[0].p.y;

    fill(w, 1, 30, 38, 33, AIR);  // its ground goes
    int steps = 0;
    // The exact comparison works because a resting boulder does not move at all. It may notice the
    // loss up to REST_EVERY steps late, and the limit of 20 keeps a stuck one from looping
    // forever.
    while (rocks.bodies[0].p.y == rest_y && steps < 20) {
        rocks.step(DT);
        ++steps;
    }
    EXPECT_LE(steps, Rocks::REST_EVERY) << show_bodies(w, rocks);
}

// ---------------------------------------------------------------------------
// Explosions

// Exactly n dirt cells inside the blast disc around cell (cx, cy).
void dirt_in_disc(World& w, double cx, double cy, double r, int n) {
    for (int y = 0; y < w.H && n > 0; ++y)
        for (int x = 0; x < w.W && n > 0; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            if (dx * dx + dy * dy > r * r || w.get_cell(x, y) != AIR) continue;
            put(w, x, y, DIRT);
            --n;
        }
}

TEST(Rocks, AnExplosionThrowsOneDebrisPerFourteenCellsUpTo36) {
    struct Case {
        int cells, thrown;
    };
    // Whole fourteens count: 13 / 14 gives 0, 500 / 14 gives 35, and 600 / 14 would give 42 but is
    // cut to 36.
    for (const Case c : {Case{13, 0}, Case{14, 1}, Case{500, 35}, Case{600, 36}}) {
        World w = boxed(100, 100);
        dirt_in_disc(w, 50.0, 50.0, 15.0, c.cells);
        Rocks rocks(&w, 11);
        // The blast is given in pixels, so (200, 200) is cell (50, 50), the centre of the dirt
        // disc. The radius is left to its default, which the event below reports as 15 cells.
        const CarveResult got = rocks.explode({200.0, 200.0});
        EXPECT_EQ(got.cells, c.cells);
        ASSERT_EQ(rocks.events.size(), 1u);
        EXPECT_EQ(rocks.events[0].kind, BodyEvent::BOOM);
        EXPECT_EQ(rocks.events[0].value, c.cells);
        EXPECT_EQ(rocks.events[0].radius, 15.0);
        EXPECT_EQ(count_kind(rocks, Boulder::CHUNK), c.thrown) << c.cells << " cells";
        EXPECT_EQ(rocks.chunk_count, c.thrown);
        EXPECT_EQ(count_of(w, DIRT), 0);
    }
}

TEST(Rocks, AnExplosionPushesShattersAndShortensFuses) {
    // Blast radius 15 cells at (300, 200): push reach 169.5 px.
    const Vec2 at{300.0, 200.0};
    const double reach = 15.0 * Rocks::BLAST_REACH_PER_CELL;
    struct Case {
        Boulder::Kind kind;
        double r, dist;
        double push;  // expected speed away from the blast; -1: shattered
        double fuse;  // for dynamite: the fuse after
    };
    // The push fades linearly from 1 at the centre to 0 at the reach: at 100 px it is 1 - 100 /
    // 169.5, about 0.41, which gives roughly 451 px/s.
    const auto k_of = [&](double d) { return 1.0 - d / reach; };
    const Case cases[] = {
        {Boulder::ROCK, 20.0, 100.0, 1100.0 * k_of(100.0), 0},                   // mass 400: full push
        {Boulder::ROCK, 40.0, 100.0, 1100.0 * k_of(100.0) * 900.0 / 1600.0, 0},  // heavy: less
        {Boulder::ROCK, 12.0, 100.0, 1100.0 * k_of(100.0), 0},                   // small, beyond 4 R px
        {Boulder::ROCK, 12.0, 40.0, -1.0, 0},                                    // small, close: shatters
        {Boulder::CHUNK, 3.0, 100.0, 1100.0 * k_of(100.0), 0},
        {Boulder::ROCK, 20.0, 0.05, 0.0, 0},   // at the centre: untouched
        {Boulder::ROCK, 20.0, 170.0, 0.0, 0},  // beyond the reach
        {Boulder::TNT, 6.0, 60.0, 0.0, 0.12 + 0.2 * (60.0 / reach)},
        {Boulder::TNT, 6.0, 1.0, 0.0, 0.12 + 0.2 * (1.0 / reach)},
    };
    for (const Case& c : cases) {
        World w = boxed(160, 100);
        Rocks rocks(&w, 2);
        Boulder b;
        b.world = &w;
        b.kind = c.kind;
        b.r = c.r;
        // The body lies level with the blast, so the whole push is along x. No step runs before
        // the speed is checked, so gravity cannot disturb the exact zero in y.
        b.p = at + Vec2{c.dist, 0.0};
        b.fuse = c.kind == Boulder::TNT ? 10.0 : -1.0;
        rocks.bodies.push_back(b);
        rocks.explode(at);
        // The reference is taken after `explode`, which may append debris and so move the
        // elements, and it is not used again after the step below.
        const Boulder& after = rocks.bodies[0];
        SCOPED_TRACE(testing::Message() << Boulder::kind_word(c.kind) << " r " << c.r << " at " << c.dist);
        if (c.push < 0) {
            // A boulder shattered by a blast is not erased at once but moved far below the world,
            // and the next step removes it. Until then it still counts as a ROCK in the list.
            EXPECT_GT(after.p.y, w.H * 4.0 + 100.0) << "taken out of play";
            EXPECT_EQ(count_events(rocks, BodyEvent::SPLIT), 1);
            EXPECT_EQ(count_kind(rocks, Boulder::CHUNK), 6);
            rocks.step(DT);
            EXPECT_EQ(count_kind(rocks, Boulder::ROCK), 0) << "gone at its next step";
            continue;
        }
        EXPECT_NEAR(after.v.x, c.push, 1e-9);
        EXPECT_EQ(after.v.y, 0.0);
        if (c.kind == Boulder::TNT) {
            EXPECT_NEAR(after.fuse, c.fuse, 1e-12);
        }
    }
}

TEST(Rocks, DynamiteGoesOffAfterItsFuseAndSetsOffDynamiteNearby) {
    World w = boxed(200, 60);
    Rocks rocks(&w, 9);
    const double floor_y = 59 * 4.0 - 6.0;
    rocks.add_tnt({200.0, floor_y});             // default fuse: 2 s
    rocks.add_tnt({260.0, floor_y}, {}, 100.0);  // within reach
    rocks.add_tnt({600.0, floor_y}, {}, 100.0);  // beyond every reach
    int first = -1, second = -1;
    // The loop relies on `events` holding only the current step's events: an old BOOM left in the
    // list would be taken for the second blast.
    for (int step = 1; step <= 200 && second < 0; ++step) {
        rocks.step(DT);
        for (const BodyEvent& e : rocks.events) {
            if (e.kind != BodyEvent::BOOM) continue;
            (first < 0 ? first : second) = step;
            EXPECT_EQ(e.radius, Rocks::BLAST_RADIUS_CELLS);
        }
    }
    EXPECT_EQ(first, 128) << "2 s at 64 steps per second";
    ASSERT_GT(second, 0);
    // 0.32 s is the longest fuse a blast can leave, 0.12 + 0.2 at the very edge of its reach. At
    // 60 px it is about 0.19 s.
    EXPECT_LE((second - first) * DT, 0.32);
    EXPECT_EQ(count_kind(rocks, Boulder::TNT), 1) << "the far stick waits";
    // The far stick is 340 px from the nearer blast, twice the reach of 169.5. Its fuse has only
    // run down by the time passed, from 100 to about 98.
    EXPECT_EQ(rocks.bodies[0].fuse > 90.0, true);
}

TEST(Rocks, AStickThatGoesOffIsNotPushedByItsOwnBlastAndSmallBouldersBesideItShatter) {
    World w = boxed(100, 60);
    Rocks rocks(&w, 4);
    const double y = 59 * 4.0 - 12.0;
    rocks.add_rock({208.0, y}, 12.0);
    // Half a step of fuse makes the stick go off in the first step.
    rocks.add_tnt({200.0, y}, {}, DT / 2);
    // This boulder is about 131 px from the blast and inside its reach, which gives roughly 240
    // px/s sideways, well over the 100 checked below.
    rocks.add_rock({330.0, y - 20.0}, 20.0);
    rocks.step(DT);
    EXPECT_EQ(count_kind(rocks, Boulder::TNT), 0);
    EXPECT_EQ(count_events(rocks, BodyEvent::BOOM), 1);
    EXPECT_EQ(count_events(rocks, BodyEvent::SPLIT), 1);
    // The small boulder is out of play, the large one flies.
    ASSERT_EQ(count_kind(rocks, Boulder::ROCK), 2);
    // The stick is gone from between the two boulders, so they now have indexes 0 and 1; removal
    // has to keep the order of the list.
    EXPECT_GT(rocks.bodies[0].p.y, w.H * 4.0 + 100.0);
    EXPECT_GT(rocks.bodies[1].v.x, 100.0);
    for (const Boulder& b : rocks.bodies) EXPECT_TRUE(b.p.is_finite() && b.v.is_finite());
}

}  // namespace
}  // namespace zumro::dig
