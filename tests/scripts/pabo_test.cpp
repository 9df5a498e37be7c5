// The digger's body: standing, walking and stepping up, tunnelling and the
// other strokes with their tools and upgrades, landings, jumps (coyote time,
// the jump cut), climbing and swimming, pushing boulders, and every hazard.
#include "scripts/pabo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "scripts/progress.h"
#include "tests/scripts/dig_fixture.h"

namespace zumro::dig {

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads must sit in the
// namespace that encloses Pabo; inside the anonymous namespace below they would not be found. They
// also print the elements when two event vectors are compared.
void PrintTo(Pabo::Event e, std::ostream* os) {
    *os << Pabo::event_word(e);
}
void PrintTo(Pabo::Hazard h, std::ostream* os) {
    *os << '"' << Pabo::hazard_word(h) << '"';
}

namespace {

using namespace test;

// Step counts turn into seconds through this: 60 steps are one second, 10 steps a sixth of one.
constexpr double DT = 1.0 / 60;
constexpr double FLOOR_Y = 120.0;  // top of the rock floor of floor_world()

// A 60 x 40 box with a rock floor whose top is at y = 120 px.
World floor_world() {
    // Cells are 4 px wide and both corners of fill are inclusive. Row 30 therefore starts at y =
    // 120, and columns 1 to 58 leave the outermost columns and the bottom row to whatever boxed
    // put there.
    World w = boxed(60, 40);
    fill(w, 1, 30, 58, 38, ROCK);
    return w;
}

// One test's world, boulders and digger. The digger holds pointers to the two members before it,
// so they are declared first: they are built before it and destroyed after it. Copying is deleted
// because a copied digger would still point into the scene it was copied from.
struct Scene {
    World world;
    std::vector<Boulder> bodies;
    Pabo pabo;
    explicit Scene(World w) : world(std::move(w)), pabo(&world, &bodies) {}
    Scene(const Scene&) = delete;

    // Feet just above the floor, standing.
    void stand(double x, double floor_y = FLOOR_Y) {
        // pos is the middle of the feet. The flag is set by hand so that the very first step
        // already counts as starting from the ground; without it a test would have to let the
        // digger settle first. Breath, timers and tool keep their values.
        pabo.pos = {x, floor_y - 0.25};
        pabo.vel = {};
        pabo.on_ground = true;
    }
    // Repeats the same input, so a jump or dig in it counts as held throughout. Only the digger is
    // stepped: nothing here advances the world or the boulders, so sand, water and falling earth
    // stay where a test put them unless the digger's own step changes them.
    void steps(int n, const DigInput& in = {}) {
        for (int i = 0; i < n; ++i) pabo.step(DT, in);
    }
    // Looks at the events left by the latest step. Tests that count or time events therefore
    // advance one step at a time and ask after each.
    bool has(Pabo::Event e) const {
        return std::find(pabo.events.begin(), pabo.events.end(), e) != pabo.events.end();
    }
    // Draws the state at the moment of the call. Used in SCOPED_TRACE it shows the scene as it was
    // at that line, not at a later failing check.
    std::string picture() const {
        std::vector<Mark> marks{box_mark(pabo.pos)};
        for (const Boulder& b : bodies) marks.push_back(circle_mark(b.p, b.r));
        return show(world, marks);
    }
};

DigInput walk(double move) {
    DigInput in;
    in.move = move;
    return in;
}

// ---------------------------------------------------------------------------
// Standing, walking, stepping up

TEST(Pabo, StandingOnFlatGroundStaysOnGroundEveryStep) {
    Scene s(floor_world());
    s.pabo.pos = {100.0, FLOOR_Y - 1.0};  // as spawned: one pixel above the ground
    // Ten steps let the digger drop the last pixel. From then on the position must match exactly,
    // so even a tiny bounce or drift over the next two seconds fails.
    s.steps(10);
    const Vec2 settled = s.pabo.pos;
    for (int i = 0; i < 120; ++i) {
        s.steps(1);
        ASSERT_TRUE(s.pabo.on_ground) << "step " << i << s.picture();
        ASSERT_EQ(s.pabo.pos, settled);
        ASSERT_TRUE(s.pabo.events.empty());
        ASSERT_EQ(s.pabo.hazard, Pabo::NONE);
    }
}

TEST(Pabo, WalkingReachesTopSpeedAndClampsTheInput) {
    struct Case {
        double move, scale, speed;
    };
    // The expected speed is the move clamped to -1..1, times 170, times the scale: 5.0 still gives
    // 170, half a move gives 85, and a scale of 0.6 gives 102.
    for (const Case c : {Case{1.0, 1.0, 170.0}, Case{5.0, 1.0, 170.0}, Case{-1.0, 1.0, -170.0},
                         Case{0.5, 1.0, 85.0}, Case{1.0, 0.6, 102.0}}) {
        Scene s(floor_world());
        // Twenty steps at 170 px/s cover at most 57 px, so starting at 40 going right or at 200
        // going left keeps the walls of the 240 px wide world out of reach.
        s.stand(c.move > 0 ? 40.0 : 200.0);
        s.pabo.auto_dig = false;
        s.pabo.speed_scale = c.scale;
        s.steps(20, walk(c.move));
        EXPECT_NEAR(s.pabo.vel.x, c.speed, 1e-9) << "move " << c.move << " scale " << c.scale;
        EXPECT_EQ(s.pabo.facing, c.move > 0 ? 1 : -1);
    }
}

TEST(Pabo, FacingFollowsMoveThenFace) {
    Scene s(floor_world());
    s.stand(100.0);
    DigInput in;
    in.face = -1;
    s.steps(1, in);
    EXPECT_EQ(s.pabo.facing, -1);
    // face is still -1 here, so the two inputs disagree and the check shows which one wins.
    in.move = 0.3;
    s.steps(1, in);
    EXPECT_EQ(s.pabo.facing, 1) << "walking wins over face";
}

TEST(Pabo, StepsUpOnlyOnGroundOrInWaterAndAtMostTwelvePixels) {
    struct Case {
        const char* what;
        int rows;  // height of the block in cells
        bool airborne, water;
        bool climbs;
    };
    const Case cases[] = {
        {"a 12 px step on ground", 3, false, false, true},
        {"a 4 px bump on ground", 1, false, false, true},
        {"a 16 px wall on ground", 4, false, false, false},
        {"a 4 px ledge met in the air", 1, true, false, false},
        {"a 12 px step in water", 3, false, true, true},
    };
    for (const Case& c : cases) {
        Scene s(floor_world());
        // Three rows fill rows 27 to 29, which puts the top at y = 108, 12 px above the floor.
        fill(s.world, 28, 30 - c.rows, 40, 29, ROCK);  // the block starts at x = 112
        if (c.water) fill(s.world, 1, 10, 27, 29, WATER);
        s.stand(101.0);  // the box's right edge 1 px short of the block
        s.pabo.auto_dig = false;
        // Starting at top speed makes a single step cover 170 / 60 = 2.83 px, enough to cross the
        // 1 px gap and meet the block at once.
        s.pabo.vel.x = 170.0;
        // Only the flag changes; the feet stay at the same height. The 4 px ledge that is climbed
        // from the ground must now block.
        if (c.airborne) s.pabo.on_ground = false;
        s.steps(1, walk(1.0));
        SCOPED_TRACE(testing::Message() << c.what << s.picture());
        if (c.climbs) {
            // The box reaches 10 px to each side, so at x = 102 its edge touches the block at 112.
            // Anything beyond that means it has moved over the block, and the next check wants the
            // feet at or above its top.
            EXPECT_GT(s.pabo.pos.x, 102.0);
            EXPECT_LE(s.pabo.pos.y, FLOOR_Y - c.rows * 4.0 + 1e-9);
            EXPECT_EQ(s.pabo.blocked_dir, 0);
        } else {
            EXPECT_EQ(s.pabo.blocked_dir, 1);
            EXPECT_EQ(s.pabo.vel.x, 0.0);
            EXPECT_LE(s.pabo.pos.x + Pabo::HALF_W, 112.0);
        }
    }
}

// ---------------------------------------------------------------------------
// Strokes

TEST(Pabo, WalkingIntoAWallTunnelsThroughItWithAutomaticStrokes) {
    Scene s(floor_world());
    fill(s.world, 30, 10, 45, 29, DIRT);  // a wall from x = 120 to 184, 80 px high
    s.stand(100.0);
    int strokes = 0, first = -1;
    // Sixty steps are one second. They are taken singly so that no stroke's event is missed and
    // the state right after the first stroke can be read.
    for (int i = 0; i < 60; ++i) {
        s.steps(1, walk(1.0));
        if (!s.has(Pabo::DIG)) continue;
        ++strokes;
        if (first < 0) {
            first = i;
            EXPECT_EQ(s.pabo.blocked_dir, 1);
            EXPECT_NEAR(s.pabo.dig_cd, 0.075, 1e-12) << "pick, automatic, dig_speed 1";
            EXPECT_EQ(s.pabo.last_dig, (Vec2{1.0, 0.0}));
            EXPECT_NEAR(s.pabo.digging_t, 0.2, 1e-12);
        }
    }
    SCOPED_TRACE(s.picture());
    ASSERT_GE(first, 0);
    EXPECT_GE(strokes, 4);
    EXPECT_GT(s.pabo.pos.x - Pabo::HALF_W, 184.0) << "through the wall within a second";
    EXPECT_LT(std::fabs(s.pabo.pos.y - FLOOR_Y), 1.0) << "on the tunnel's floor all the way";
    // The wall is 16 columns wide and a box 28 px high needs 7 rows cleared, about 112 cells for
    // the whole tunnel.
    EXPECT_GT(s.pabo.dug_cells, 100);
}

TEST(Pabo, DownStrokesCarveAtTheirTargetWithToolAndUpgrades) {
    // Top upgrade levels as a save might claim them: the loader clamps to
    // the price lists, so the bonus and speed stay sane.
    Progress top;
    ASSERT_TRUE(top.load_text(R"({"upgrades":{"air":99,"bag":99,"pick":99,"drill":99,"tnt":99}})").ok);
    ASSERT_EQ(top.upgrades["pick"], 3);
    ASSERT_EQ(top.upgrades["drill"], 2);
    struct Case {
        int tool;
        double bonus, speed;
        bool manual;
        double radius, cd;
    };
    // Automatic strokes wait 1.25 times as long as manual ones: 0.06 s becomes 0.075 s for the
    // pick. Radii are in cells: the drill adds 0.5 to the pick's 3.3, and the top upgrades add
    // 1.35 for 5.15 in all, with a factor of 0.76 on the wait.
    const Case cases[] = {
        {Pabo::TOOL_PICK, 0.0, 1.0, false, 3.3, 0.075},
        {Pabo::TOOL_DRILL, 0.0, 1.0, false, 3.8, 0.045 * 1.25},
        {Pabo::TOOL_PICK, 0.0, 1.0, true, 3.3, 0.06},
        {Pabo::TOOL_DRILL, top.dig_radius_bonus(), top.dig_speed_factor(), true, 3.3 + 0.5 + 1.35,
         0.045 * 0.76},
    };
    for (const Case& c : cases) {
        Scene s(floor_world());
        // Dirt in place of rock, so that both tools take everything within their radius and the
        // carved shape depends on the radius alone.
        fill(s.world, 1, 30, 58, 38, DIRT);
        s.stand(100.0);
        s.pabo.tool = c.tool;
        s.pabo.dig_bonus = c.bonus;
        s.pabo.dig_speed = c.speed;
        DigInput in;
        // The two ways to dig down: dig with a direction is the manual stroke with the short wait,
        // while holding down starts the automatic one.
        if (c.manual) {
            in.dig = true;
            in.dy = 1;
        } else {
            in.down = true;
        }
        // The copy must be taken before the step. The same carve is then made on it by hand, and
        // comparing all cells catches a wrong target, radius or tool as well as any stray change
        // elsewhere.
        World expect = s.world;
        s.steps(1, in);
        // The centre lies 14 px above the feet, so the target is 6 px below them, inside the
        // floor. Dividing by 4 turns pixels into the cells that carve expects.
        const Vec2 target = s.pabo.center() + Vec2{0.0, 20.0};
        expect.carve(target.x / 4, target.y / 4, c.radius,
                     c.tool == Pabo::TOOL_DRILL ? World::DIG_DRILL : World::DIG_PICK);
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " bonus " << c.bonus << s.picture());
        EXPECT_TRUE(s.has(Pabo::DIG));
        EXPECT_EQ(s.world.cells, expect.cells) << "radius " << c.radius << " at 20 px below the centre";
        EXPECT_NEAR(s.pabo.dig_cd, c.cd, 1e-12);
        EXPECT_EQ(s.pabo.last_dig, (Vec2{0.0, 1.0}));
    }
}

TEST(Pabo, JumpingUnderALowCeilingDigsUpAndPullsUp) {
    struct Case {
        int ceiling;
        bool rises;
    };
    for (const Case c : {Case{DIRT, true}, Case{BEDROCK, false}}) {
        Scene s(floor_world());
        fill(s.world, 1, 10, 58, 20, c.ceiling);  // its underside at y = 84: 8 px above the head
        s.stand(100.0);
        DigInput in;
        in.jump = true;
        // The first step only strokes at the ceiling, and the digger must not leave the ground
        // yet. Dirt gives way and reports DIG; bedrock reports HARD.
        s.steps(1, in);
        SCOPED_TRACE(s.picture());
        EXPECT_EQ(s.has(Pabo::DIG), c.rises);
        EXPECT_EQ(s.has(Pabo::HARD), !c.rises);
        EXPECT_EQ(s.pabo.last_dig, (Vec2{0.0, -1.0}));
        EXPECT_GE(s.pabo.vel.y, 0.0) << "no jump into a close ceiling";
        // With jump still held, the second step climbs into the hole just dug. Under bedrock there
        // is no hole, so there is no rise either.
        s.steps(1, in);
        if (c.rises) {
            EXPECT_EQ(s.pabo.vel.y, -Pabo::CLIMB_SPEED);
        } else {
            EXPECT_GE(s.pabo.vel.y, 0.0);
        }
    }
}

TEST(Pabo, APickBouncesOffRockAndADrillBreaksAboutThreeCellsInTen) {
    DigInput in;
    in.dig = true;
    in.dy = 1;

    Scene pick(floor_world());
    pick.stand(100.0);
    // Counted before the stroke: the bounce must leave every rock cell in place, not merely report
    // HARD.
    const int rock = count_of(pick.world, ROCK);
    pick.steps(1, in);
    EXPECT_TRUE(pick.has(Pabo::HARD));
    EXPECT_FALSE(pick.has(Pabo::DIG));
    EXPECT_EQ(pick.pabo.dig_mat, ROCK);
    EXPECT_EQ(count_of(pick.world, ROCK), rock);

    // Over strokes down from eight places: what the drill breaks of a rock
    // floor against what the same stroke takes of dirt, which it always takes.
    int reach = 0, broken = 0;
    // Dirt measures how many cells a drill stroke reaches, rock how many of those it breaks. Their
    // ratio needs no knowledge of the stroke's shape.
    for (int x = 0; x < 8; ++x)
        for (int material : {DIRT, ROCK}) {
            Scene s(floor_world());
            fill(s.world, 1, 30, 58, 38, material);
            // Steps of 17 px shift the digger by one pixel against the 4 px grid each time, so 60,
            // 77, 94 and 111 cover all four alignments, and the last four places cover them again.
            s.stand(60.0 + 17.0 * x);
            s.pabo.tool = Pabo::TOOL_DRILL;
            const int before = count_of(s.world, material);
            s.steps(1, in);
            (material == DIRT ? reach : broken) += before - count_of(s.world, material);
        }
    // Enough cells for the share to mean something. The band is wide on purpose of the count: with
    // 300 cells in reach, between 61 and 119 may break.
    ASSERT_GT(reach, 200);
    EXPECT_GT(broken, reach * 20 / 100) << broken << " of " << reach;
    EXPECT_LT(broken, reach * 40 / 100) << broken << " of " << reach;
}

TEST(Pabo, StrokesReportGoldAndDiamondsAndCarryThem) {
    Scene s(floor_world());
    // Gold starts at x = 112, 2 px from the box's right edge, and the diamonds lie behind it from
    // x = 120. The first stroke must bring gold; diamonds may need further strokes.
    fill(s.world, 28, 20, 29, 29, GOLD);
    fill(s.world, 30, 20, 31, 29, DIAMOND);
    s.stand(100.0);
    DigInput in;
    in.dig = true;
    in.dx = 1;
    s.steps(1, in);
    EXPECT_TRUE(s.has(Pabo::DIG));
    EXPECT_TRUE(s.has(Pabo::GOLD));
    EXPECT_GT(s.pabo.gold, 0);
    // Order within a step: dig, then gold, then diamond.
    ASSERT_GE(s.pabo.events.size(), 2u);
    EXPECT_EQ(s.pabo.events[0], Pabo::DIG);
    EXPECT_EQ(s.pabo.events[1], Pabo::GOLD);
    // The digger stands still and keeps digging. A manual pick stroke waits 0.06 s, nearly four
    // steps, so 40 steps allow about ten strokes.
    for (int i = 0; i < 40 && s.pabo.diamonds == 0; ++i) s.steps(1, in);
    EXPECT_GT(s.pabo.diamonds, 0) << s.picture();
}

// ---------------------------------------------------------------------------
// Landings and jumps

TEST(Pabo, LandingsAboveTheirSpeedsReportAndStun) {
    struct Case {
        double speed;
        std::vector<Pabo::Event> events;
        double stun;
    };
    const Case cases[] = {
        {250.0, {}, 0.0},
        {300.0, {Pabo::LAND}, 0.0},
        {800.0, {Pabo::LAND, Pabo::LAND_HARD}, Pabo::STUN_SECONDS},
    };
    for (const Case& c : cases) {
        Scene s(floor_world());
        // Close enough that even the slowest case lands within one step: 250 / 60 = 4.17 px, just
        // over the 4 px gap.
        s.pabo.pos = {100.0, FLOOR_Y - 4.0};
        // The step adds its gravity before the landing is judged, so one step's worth is taken off
        // here and the digger hits the floor at exactly the speed of the case.
        s.pabo.vel = {0.0, c.speed - Pabo::GRAVITY * Pabo::FALL_GRAVITY * DT};
        s.steps(1);
        SCOPED_TRACE(testing::Message() << "landing at " << c.speed << s.picture());
        EXPECT_EQ(s.pabo.events, c.events);
        EXPECT_TRUE(s.pabo.on_ground);
        EXPECT_NEAR(s.pabo.fall_speed, c.speed, 1e-9);
        EXPECT_EQ(s.pabo.vel.y, 0.0);
        EXPECT_EQ(s.pabo.stun_t, c.stun);
        // While stunned the walk is held to 35 % of the top speed.
        s.pabo.auto_dig = false;
        // Ten steps bring an unhurt digger from rest to 170 px/s. The stun has to last longer than
        // this sixth of a second, or the stunned case would not still read 59.5.
        s.steps(10, walk(1.0));
        EXPECT_NEAR(s.pabo.vel.x, c.stun > 0 ? 0.35 * 170.0 : 170.0, 1e-9);
    }
}

TEST(Pabo, AJumpWithinCoyoteTimeAfterWalkingOffALedgeStillJumps) {
    struct Case {
        int steps_after;
        bool jumps;
    };
    for (const Case c : {Case{0, true}, Case{2, true}, Case{7, false}}) {
        Scene s(floor_world());
        fill(s.world, 30, 30, 58, 38, AIR);  // the floor ends at x = 120
        s.stand(105.0);
        s.pabo.auto_dig = false;
        s.pabo.vel.x = 170.0;
        // The digger leaves the ground once its trailing edge passes x = 120. The guard ends the
        // loop after a second if that never happens, and the assertion after it then stops the
        // test.
        int guard = 0;
        while (s.pabo.on_ground && guard++ < 60) s.steps(1, walk(1.0));
        ASSERT_FALSE(s.pabo.on_ground);
        // Two steps are 0.033 s and seven are 0.117 s, so the grace period has to end somewhere
        // between them.
        s.steps(c.steps_after, walk(1.0));
        DigInput in = walk(1.0);
        in.jump = true;
        s.steps(1, in);
        EXPECT_EQ(s.pabo.vel.y < -400.0, c.jumps)
            << c.steps_after << " steps after the ledge, vel.y " << s.pabo.vel.y << s.picture();
    }
}

TEST(Pabo, ReleasingJumpCutsTheRiseWhileItIsFast) {
    Scene s(floor_world());
    // In the air and rising, with no jump in the input, which the step treats as the button having
    // been released.
    s.pabo.pos = {100.0, 100.0};
    s.pabo.vel = {0.0, -500.0};
    s.steps(1);
    // Gravity comes first and the cut multiplies the result. While rising, gravity applies without
    // the extra falling factor.
    const double first = (-500.0 + Pabo::GRAVITY * DT) * Pabo::JUMP_CUT;
    EXPECT_NEAR(s.pabo.vel.y, first, 1e-9);
    s.steps(1);
    EXPECT_NEAR(s.pabo.vel.y, first + Pabo::GRAVITY * DT, 1e-9) << "below 220 px/s: no more cut";

    // Held, the jump rises at full speed.
    Scene held(floor_world());
    held.stand(100.0);
    DigInput in;
    in.jump = true;
    held.steps(1, in);
    // Exact equality: in the step that launches the jump, neither gravity nor the cut changes the
    // speed.
    EXPECT_EQ(held.pabo.vel.y, -Pabo::JUMP_SPEED);
    EXPECT_FALSE(held.pabo.on_ground);
}

TEST(Pabo, JumpBesideAWallClimbsAndInWaterSwims) {
    struct Case {
        const char* what;
        bool water;
        int wall_side;  // 0: none
        double vy, vx;
    };
    const Case cases[] = {
        {"wall on the right", false, 1, -Pabo::CLIMB_SPEED, 45.0},
        {"wall on the left", false, -1, -Pabo::CLIMB_SPEED, -45.0},
        {"in water", true, 0, -230.0, 0.0},
        {"open ground", false, 0, -Pabo::JUMP_SPEED, 0.0},
    };
    for (const Case& c : cases) {
        Scene s(floor_world());
        if (c.wall_side > 0) fill(s.world, 28, 10, 30, 29, ROCK);  // x 112.. : 13 px right of 100
        if (c.wall_side < 0) fill(s.world, 20, 10, 21, 29, ROCK);  // x ..88 : 13 px left of 100
        if (c.water) fill(s.world, 1, 10, 58, 29, WATER);
        s.stand(100.0);
        DigInput in;
        in.jump = true;
        // The input has no move, so the 45 px/s towards the wall comes from climbing itself. Walls
        // 2 px from the box count as beside it, and climbing or swimming replaces the jump even
        // though the digger starts on the ground.
        s.steps(1, in);
        SCOPED_TRACE(testing::Message() << c.what << s.picture());
        EXPECT_EQ(s.pabo.vel.y, c.vy);
        if (!c.water) {
            EXPECT_EQ(s.pabo.vel.x, c.vx);
        }
    }
}

TEST(Pabo, EnteringWaterSplashesOnce) {
    Scene s(floor_world());
    fill(s.world, 1, 20, 58, 29, WATER);  // surface at y = 80
    s.pabo.pos = {100.0, 96.0};           // the centre just went under
    s.steps(1);
    EXPECT_TRUE(s.has(Pabo::SPLASH)) << s.picture();
    EXPECT_TRUE(s.pabo.in_water);
    // The event marks the change from dry to wet, so staying under water must not repeat it.
    s.steps(1);
    EXPECT_FALSE(s.has(Pabo::SPLASH));
}

// ---------------------------------------------------------------------------
// Boulders

TEST(Pabo, PushesAFreeBoulderAndIsStoppedByOneAgainstAWall) {
    struct Case {
        const char* what;
        Boulder::Kind kind;
        bool wall;
        bool pushed, stopped;
    };
    const Case cases[] = {
        {"a free boulder", Boulder::ROCK, false, true, false},
        {"a boulder against a wall", Boulder::ROCK, true, false, true},
        {"dynamite", Boulder::TNT, false, false, false},
        {"debris", Boulder::CHUNK, false, false, false},
    };
    for (const Case& c : cases) {
        Scene s(floor_world());
        Boulder b;
        // The boulder is copied into the scene by push_back, and b itself stays as it was, to be
        // compared with the scene's boulder after the step.
        b.world = &s.world;
        b.kind = c.kind;
        b.r = c.kind == Boulder::ROCK ? 14.0 : 4.0;
        // With a radius of 14 the free boulder's left edge is at x = 111, 1 px from the digger,
        // who covers 2.83 px in the step and so runs into it.
        b.p = {c.wall ? 126.0 : 125.0, FLOOR_Y - b.r};
        if (c.wall) fill(s.world, 35, 10, 40, 29, BEDROCK);  // from x = 140, where the boulder ends
        s.bodies.push_back(b);
        s.stand(100.0);
        s.pabo.auto_dig = false;
        s.pabo.vel.x = 170.0;
        s.steps(1, walk(1.0));
        SCOPED_TRACE(testing::Message() << c.what << s.picture());
        const Boulder& after = s.bodies[0];
        if (c.pushed) {
            EXPECT_GT(after.p.x, 125.0);
            EXPECT_NEAR(after.v.x, 0.9 * 170.0, 1e-9);
        } else {
            EXPECT_EQ(after.p, b.p);
            EXPECT_EQ(after.v, b.v);
        }
        if (c.stopped) {
            EXPECT_EQ(s.pabo.vel.x, 0.0);
            // A jammed boulder stops the walk but is not reported as a blocked direction, unlike a
            // wall of ground cells.
            EXPECT_EQ(s.pabo.blocked_dir, 0);
        } else {
            EXPECT_NEAR(s.pabo.pos.x, 100.0 + 170.0 * DT, 1e-9) << "walked on";
        }
    }
}

// ---------------------------------------------------------------------------
// Hazards

TEST(Pabo, EachHazardAndTheFirstCauseEndsTheCheck) {
    struct Case {
        const char* what;
        void (*build)(World&);
        Pabo::Hazard hazard;
        bool breath_kept;  // the check ended before the breath
    };
    const Case cases[] = {
        {"lava beside the box", [](World& w) { put(w, 28, 27, LAVA); }, Pabo::LAVA, true},
        {"fire beside the box", [](World& w) { put(w, 28, 27, FIRE); }, Pabo::FIRE, true},
        {"lava before water and gas",
         [](World& w) {
             // The water must be filled in first, since its area covers the two cells set after it
             // and would overwrite them.
             fill(w, 20, 22, 29, 29, WATER);
             put(w, 25, 26, GAS);
             put(w, 28, 27, LAVA);
         },
         Pabo::LAVA, true},
        {"falling earth at speed 3", [](World& w) { put(w, 25, 24, FALLING, 3); }, Pabo::CRUSH, false},
        {"falling earth at speed 2", [](World& w) { put(w, 25, 24, FALLING, 2); }, Pabo::NONE, false},
        {"lava two pixels away", [](World& w) { put(w, 29, 27, LAVA); }, Pabo::NONE, false},
    };
    for (const Case& c : cases) {
        Scene s(floor_world());
        c.build(s.world);
        s.stand(101.0);  // box x 91..111, touching cells up to x 112 (column 28)
        // Half full, so that breath could move either way: it refills in air and drains under
        // water. If it is still exactly 0.5, the check ended before it got that far.
        s.pabo.breath = 0.5;
        s.steps(1);
        SCOPED_TRACE(testing::Message() << c.what << s.picture());
        EXPECT_EQ(s.pabo.hazard, c.hazard);
        if (c.breath_kept) {
            EXPECT_EQ(s.pabo.breath, 0.5);
        }
    }
}

TEST(Pabo, TheHazardCheckLooksAtThePositionBeforeTheMove) {
    Scene s(floor_world());
    put(s.world, 28, 27, LAVA);  // touched once the box's right edge reaches x = 111
    // The right edge starts at 109 and ends the step at 111.83, past the 111 at which the lava is
    // touched.
    s.stand(99.0);
    s.pabo.auto_dig = false;
    s.pabo.vel.x = 170.0;
    s.steps(1, walk(1.0));
    ASSERT_TRUE(s.pabo.touching(LAVA)) << s.picture();
    // The hazard shows up one step after the contact, because the check runs before the digger
    // moves.
    EXPECT_EQ(s.pabo.hazard, Pabo::NONE);
    s.steps(1, walk(1.0));
    EXPECT_EQ(s.pabo.hazard, Pabo::LAVA);
}

TEST(Pabo, BreathRunsOutAfterFourteenSecondsUnderWaterAndRefillsInTwo) {
    Scene s(floor_world());
    fill(s.world, 1, 1, 58, 29, WATER);
    s.stand(100.0);
    int drowned_at = -1;
    // Up to 15 seconds. If the digger never drowns, drowned_at stays -1 and the lower bound below
    // fails.
    for (int i = 1; i <= 900 && drowned_at < 0; ++i) {
        s.steps(1);
        if (s.pabo.hazard == Pabo::DROWNED) drowned_at = i;
    }
    // Fourteen seconds are 840 steps. The bounds admit 840 or 841, which leaves room for rounding
    // in the running sum, but 839 steps are 13.983 s and too early.
    EXPECT_GE(drowned_at * DT, 13.99);
    EXPECT_LE(drowned_at * DT, 14.02);
    EXPECT_EQ(s.pabo.breath, 0.0);

    fill(s.world, 1, 1, 58, 29, AIR);
    s.steps(60);
    EXPECT_NEAR(s.pabo.breath, 0.5, 1e-9);
    s.steps(60);
    EXPECT_NEAR(s.pabo.breath, 1.0, 1e-9);
}

TEST(Pabo, GasAtTheHeadOrMiddleSuffocatesAfterItsLimit) {
    for (int row : {23, 26}) {  // the head cell (feet - 23.8 px) and the middle cell (feet - 14 px)
        Scene s(floor_world());
        put(s.world, 25, row, GAS);
        // x = 102 lies in column 25, which spans 100 to 104, so the single gas cell is in line
        // with the middle of the box.
        s.stand(102.0);
        int gassed_at = -1;
        for (int i = 1; i <= 200 && gassed_at < 0; ++i) {
            s.steps(1);
            if (s.pabo.hazard == Pabo::GAS) gassed_at = i;
        }
        EXPECT_GT(gassed_at * DT, Pabo::GAS_LIMIT) << "row " << row;
        // The limit has to be exceeded, not just reached, and the hazard may follow up to two
        // steps later.
        EXPECT_LE(gassed_at * DT, Pabo::GAS_LIMIT + 2 * DT) << "row " << row;
        const double exposure = s.pabo.gas_t;
        put(s.world, 25, row, AIR);
        s.steps(30);
        // Out of the gas, exposure drains at 0.8 per second: 30 steps take off 0.4 and do not
        // reset it.
        EXPECT_NEAR(s.pabo.gas_t, exposure - 0.8 * 30 * DT, 1e-9);
    }
}

TEST(Pabo, AStuckBoxIsLiftedOutOrBuriedAfterItsTime) {
    struct Case {
        int free_above_px;  // -1: nothing free within 40 px
        bool buried;
    };
    for (const Case c : {Case{-1, true}, Case{20, false}}) {
        Scene s(floor_world());
        fill(s.world, 1, 1, 58, 29, SAND);
        // For 20 px this clears rows 1 to 24 and leaves five rows of sand, y = 100 to 120. The box
        // is stuck in them but fits once lifted by 20 px.
        if (c.free_above_px > 0) fill(s.world, 1, 1, 58, 29 - c.free_above_px / 4, AIR);
        s.stand(100.0);
        // A sideways speed to begin with, so that the zero velocity expected of the buried digger
        // must come from the step.
        s.pabo.vel = {30.0, 0.0};
        int buried_at = -1;
        for (int i = 1; i <= 120 && buried_at < 0; ++i) {
            s.steps(1);
            if (s.pabo.hazard == Pabo::BURIED) buried_at = i;
        }
        SCOPED_TRACE(s.picture());
        if (c.buried) {
            EXPECT_GT(buried_at * DT, Pabo::BURIED_SECONDS);
            EXPECT_LE(buried_at * DT, Pabo::BURIED_SECONDS + 2 * DT);
            EXPECT_EQ(s.pabo.vel, (Vec2{}));
        } else {
            EXPECT_EQ(buried_at, -1);
            EXPECT_FALSE(s.pabo.box_hits_ground(s.pabo.pos));
            // Being lifted out also clears the burial timer, so time spent stuck does not carry
            // over to the next time.
            EXPECT_EQ(s.pabo.buried_t, 0.0);
        }
    }
}

}  // namespace
}  // namespace zumro::dig
