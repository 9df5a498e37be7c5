// The hero's descent on the capsule collision: walking, sliding on ice,
// jumping, taking and leaving ladders, falling out, the gems, the camera,
// the lamp and the chest; the scripted descent of every theme.
#include "story3d/shaft_play.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "story3d/shaft_pilot.h"
#include "story3d/shaft_theme.h"

using namespace zumro;

namespace {

// One physics tick. The expected values below are built from it, for instance 30 * DT as the speed
// changed in a single tick at 30 m/s^2.
constexpr float DT = 1.0f / 60;

// The layout and the grip must come from the same theme. The slide tests use theme 0 for normal
// grip and theme 1 for ice.
ShaftPlay make_play(int theme) {
    return ShaftPlay(ShaftLayout::make(theme), ShaftThemes::get(theme).slippery);
}

// Holds one input for all the ticks and returns the last step alone, so an event reported in an
// earlier tick is lost. Tests that wait for an event call tick in a loop of their own.
ShaftStep run(ShaftPlay& p, ShaftInput in, int ticks) {
    ShaftStep s;
    for (int i = 0; i < ticks; ++i) s = p.tick(DT, in);
    return s;
}

// Stood at x on the level whose top is y, settled.
void stand(ShaftPlay& p, float x, float y) {
    // Starts just above the floor so that the collision itself sets on_floor. At 22 m/s^2 a fall
    // of 0.01 takes about 0.03 s, under two ticks, so three are enough.
    p.position = {x, y + 0.01f, 0};
    p.velocity = glm::vec3(0.0f);
    // climbing is the index of the ladder held, and -1 means none.
    p.climbing = -1;
    run(p, {}, 3);
    // A fatal assertion needs a void function and returns from this helper alone; the calling test
    // runs on.
    ASSERT_TRUE(p.on_floor) << "nothing to stand on at " << x << ", " << y;
}

}  // namespace

TEST(ShaftPlay, LandsOnTheFirstPlatformAndWalks) {
    ShaftPlay p = make_play(0);
    EXPECT_EQ(p.position, glm::vec3(3.5f, 1, 0));
    // The start is 1 m above the platform: about 0.30 s of fall, 18 ticks, so 40 leave time to
    // settle.
    run(p, {}, 40);
    EXPECT_TRUE(p.on_floor);
    EXPECT_NEAR(p.position.y, 0, 0.01f);
    // Full speed takes 3.6 / 16 = 0.225 s, about 14 ticks, so the speed is steady well before the
    // 30th.
    const ShaftStep s = run(p, {.move = -1}, 30);
    EXPECT_NEAR(p.velocity.x, -3.6f, 1e-4f);
    EXPECT_NEAR(s.speed, 3.6f, 1e-4f);
    EXPECT_EQ(p.facing, -1);
    EXPECT_FALSE(s.in_air);
    EXPECT_EQ(p.position.z, 0);
    run(p, {.move = 1}, 120);
    EXPECT_NEAR(p.position.x, ShaftLayout::SHAFT_HALF_WIDTH - 0.7f, 0.01f) << "stopped by the right wall";
}

TEST(ShaftPlay, IceSlidesWhereTheMineGrips) {
    struct Case {
        int theme;
        bool floor;  // standing, or in the air
        int move;
        // after is from moved by one tick of the rate that applies: letting go brakes at 30 on the
        // mine's floor and in the air but at 2 on ice, while pushing gains 16 on the mine and 6 on
        // ice. From -3.6 the mine gives -3.6 + 0.5 = -3.1. In the last case 0.5 would carry -0.2
        // past zero, so the speed must stop at 0.
        float from, after;  // horizontal speed before and after one tick
    } cases[] = {
        {0, true, 0, -3.6f, -3.6f + 30 * DT},
        {1, true, 0, -3.6f, -3.6f + 2 * DT},
        {0, true, -1, 0, -16 * DT},
        {1, true, -1, 0, -6 * DT},
        {1, true, 1, -3.6f, -3.6f + 6 * DT},
        {1, false, 0, -3.6f, -3.6f + 30 * DT},
        {0, true, 0, -0.2f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << " move " << c.move << " from " << c.from);
        ShaftPlay p = make_play(c.theme);
        stand(p, 4, 0);
        if (!c.floor) {
            p.position.y = 2;
            // stand left the flag true and moving the hero does not change it, so it is cleared by
            // hand for the tick to begin in the air.
            p.on_floor = false;
        }
        // Set after stand, which zeroes the velocity.
        p.velocity.x = c.from;
        p.tick(DT, {.move = c.move});
        EXPECT_NEAR(p.velocity.x, c.after, 1e-5f);
    }
    // Let go at full speed: the mine stops within a stride, the ice slides on.
    for (int theme : {0, 1}) {
        ShaftPlay p = make_play(theme);
        // Starts far to the right to leave room on ice: about 1.3 m of run-up and 3.2 m of slide
        // end near x = 1.4.
        stand(p, 6, 0);
        // Ice needs 3.6 / 6 = 0.6 s, 36 ticks, to reach full speed; with fewer than that the slide
        // below would be shorter.
        run(p, {.move = -1}, 40);
        const float x0 = p.position.x;
        // Braking distance is v^2 / (2a): 3.6^2 / 60 = 0.22 m on the mine and 3.6^2 / 4 = 3.24 m
        // on ice. The ice slide lasts 1.8 s, 108 ticks, so 120 see it end.
        run(p, {}, 120);
        const float slid = x0 - p.position.x;
        if (theme == 0)
            EXPECT_NEAR(slid, 3.6f * 3.6f / 60, 0.05f);
        else
            EXPECT_GT(slid, 2.5f);
    }
}

TEST(ShaftPlay, JumpsFromTheFloorOnly) {
    ShaftPlay p = make_play(0);
    stand(p, 4, 0);
    // The jump tick leaves the full JUMP speed; gravity first shows in the tick after.
    p.tick(DT, {.up = true});
    EXPECT_NEAR(p.velocity.y, ShaftPlay::JUMP, 1e-4f);
    EXPECT_FALSE(p.on_floor);
    float top = 0;
    for (int i = 0; i < 60; ++i) {
        p.tick(DT, {.up = true});
        top = std::max(top, p.position.y);
        EXPECT_LT(p.velocity.y, ShaftPlay::JUMP) << "no jump from the air";
        // up is still held, so a tick after landing could start a new jump and fail the check
        // above.
        if (p.on_floor) break;
    }
    // Height is v^2 / (2g), here 73.96 / 44 = 1.68 m; the tolerance covers the tick-sized steps.
    EXPECT_NEAR(top, 8.6f * 8.6f / (2 * 22), 0.1f);
    EXPECT_TRUE(p.on_floor) << "and lands again";
}

// The cases probe both sides of each limit. Down takes the ladder from just over 1.2 above its
// bottom to 0.6 above its top, up from 0.6 below its bottom to somewhat less than 1.0 below its
// top, and 1.2 across is already too far. With both keys held down wins, which near the bottom
// takes nothing.
TEST(ShaftPlay, TakesALadderOnlyWithinItsReach) {
    const ShaftLayout lay = ShaftLayout::make(0);
    const ShaftLadder& l = lay.ladder_info[0];
    struct Case {
        const char* what;
        // dx counts toward the ladder's inward side, so the same table works whichever way the
        // ladder faces; y is absolute.
        float dx, y;
        bool up, down;
        bool takes;
    } cases[] = {
        {"down at the top", 1.1f, l.y_top, false, true, true},
        {"down from 0.6 above the top", 1.1f, l.y_top + 0.6f, false, true, true},
        {"down from higher", 1.1f, l.y_top + 0.7f, false, true, false},
        {"down near the bottom", 0, l.y_bottom + 1.2f, false, true, false},
        {"down just above that", 0, l.y_bottom + 1.25f, false, true, true},
        {"too far across", 1.2f, l.y_top, false, true, false},
        {"up from the bottom", -0.5f, l.y_bottom, true, false, true},
        {"up from 0.6 below the bottom", 0, l.y_bottom - 0.6f, true, false, true},
        {"up from lower", 0, l.y_bottom - 0.7f, true, false, false},
        {"up near the top", 0, l.y_top - 1.0f, true, false, false},
        {"up and down at the bottom is down", 0, l.y_bottom, true, true, false},
        {"neither", 0, l.y_bottom + 1.5f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShaftPlay p = make_play(0);
        p.position = {l.x + c.dx * l.inward, c.y, 0};
        // One step decides, so the hero need not stand anywhere and may be placed in mid-air.
        p.step_hero(DT, 0, c.up, c.down);
        EXPECT_EQ(p.climbing, c.takes ? 0 : -1);
        EXPECT_EQ(p.on_ladder, c.takes);
    }
}

TEST(ShaftPlay, ClimbsUpAndStepsOffOntoItsPlatform) {
    ShaftPlay p = make_play(0);
    const ShaftLadder& l = p.layout().ladder_info[0];
    stand(p, l.x, l.y_bottom);
    ShaftStep s = p.tick(DT, {.up = true});
    ASSERT_EQ(p.climbing, 0);
    EXPECT_TRUE(s.on_ladder);
    EXPECT_FALSE(s.in_air);
    EXPECT_NEAR(p.velocity.y, ShaftPlay::CLIMB, 1e-4f);
    EXPECT_EQ(s.accel, 0) << "no acceleration on a ladder";
    // The tick that took the ladder already climbed, so it counts. 3.15 m at 2.6 m/s is 72.7
    // ticks.
    int ticks = 1;
    while (p.climbing == 0 && ticks < 200) {
        // With up held the direction does not let go of the ladder; it is held here so that it
        // already acts in the tick of the hop.
        s = p.tick(DT, {.move = l.inward, .up = true});
        ++ticks;
    }
    EXPECT_NEAR(ticks, 3.15f / 2.6f * 60, 3) << "2.6 m/s up the ladder";
    // The hop off: (3.2 inward, 6.8), then one tick of the off-ladder rules.
    EXPECT_NEAR(p.velocity.y, 6.8f - 22 * DT, 1e-3f);
    EXPECT_NEAR(p.velocity.x, (3.2f + 16 * DT) * l.inward, 1e-3f);
    run(p, {.move = l.inward}, 60);
    EXPECT_TRUE(p.on_floor);
    EXPECT_NEAR(p.position.y, l.y_top, 0.01f) << "up on the ladder's platform";
    EXPECT_EQ(p.climbing, -1);
}

TEST(ShaftPlay, ClimbsDownAndLetsGoOnTheFloorBelow) {
    ShaftPlay p = make_play(0);
    const ShaftLadder& l = p.layout().ladder_info[0];
    // 1.1 inward stands on the upper platform and is still within the ladder's reach of 1.2.
    stand(p, l.x + 1.1f * l.inward, l.y_top);
    p.tick(DT, {.down = true});
    ASSERT_EQ(p.climbing, 0);
    int ticks = 0;
    while (p.climbing == 0 && ticks < 300) {
        p.tick(DT, {.down = true});
        ++ticks;
    }
    EXPECT_LT(ticks, 150);
    EXPECT_NEAR(p.position.y, l.y_bottom, 0.01f);
    EXPECT_NEAR(p.position.x, l.x, 0.05f) << "pulled onto the ladder's line";
    EXPECT_EQ(p.velocity, glm::vec3(0.0f)) << "lets go standing";
    // This near the bottom down is outside the ladder's reach, so holding the key must not take it
    // again and again.
    run(p, {.down = true}, 30);
    EXPECT_NEAR(p.position.y, l.y_bottom, 0.01f);
    EXPECT_EQ(p.climbing, -1) << "down at the bottom takes it no more";
}

TEST(ShaftPlay, ADirectionOnTheLadderLetsGoWithAHop) {
    ShaftPlay p = make_play(0);
    const ShaftLadder& l = p.layout().ladder_info[0];
    stand(p, l.x, l.y_bottom);
    // Half a second at 2.6 m/s, about 1.3 m up and clear of both ends.
    run(p, {.up = true}, 30);
    ASSERT_EQ(p.climbing, 0);
    const float y = p.position.y;
    run(p, {.move = -l.inward, .up = true}, 5);
    EXPECT_EQ(p.climbing, 0) << "a direction with up keeps climbing";
    EXPECT_GT(p.position.y, y);
    p.tick(DT, {.move = -l.inward});
    EXPECT_EQ(p.climbing, -1);
    // 3.5 + 16 / 60 would be 3.77, so the speed stops at the walking limit of 3.6.
    EXPECT_NEAR(p.velocity.x, -3.6f * l.inward, 1e-3f) << "3.5, then toward 3.6 by 16 m/s^2";
    EXPECT_NEAR(p.velocity.y, 4.5f - 22 * DT, 1e-3f);
    // Nothing held: it hangs still.
    ShaftPlay q = make_play(0);
    stand(q, l.x, l.y_bottom);
    run(q, {.up = true}, 30);
    const glm::vec3 at = q.position;
    run(q, {}, 30);
    EXPECT_EQ(q.climbing, 0);
    EXPECT_NEAR(q.position.y, at.y, 1e-4f);
}

TEST(ShaftPlay, FallingOutOfTheShaftStartsAgain) {
    ShaftPlay p = make_play(0);
    p.position = {20, -30, 0};  // outside the walls
    // Not zero, so that the check at the end shows the restart clearing it.
    p.velocity = {1, -5, 0};
    ShaftStep s;
    int ticks = 0;
    // respawned is read after each tick because it belongs to the step that restarted the hero.
    while (!s.respawned && ticks < 200) {
        s = p.tick(DT, {});
        ++ticks;
    }
    ASSERT_TRUE(s.respawned);
    EXPECT_EQ(p.position, glm::vec3(3.5f, 1, 0));
    EXPECT_EQ(p.velocity, glm::vec3(0.0f));
}

TEST(ShaftPlay, GemsTurnSparkleBobAndAreTaken) {
    ShaftPlay p = make_play(0);
    // A copy, since bobbing moves the gem itself; g below is a reference and sees the new state.
    const glm::vec3 g0 = p.pickups[1].pos;
    // The expected values use 0.5 itself, not 0.5 + DT: step_hero works from the time as set here.
    p.t = 0.5f;
    p.step_hero(DT, 0, false, false);
    const ShaftGemState& g = p.pickups[1];
    EXPECT_NEAR(g.spin, 1.8f * DT, 1e-6f);
    EXPECT_NEAR(g.sparkle, 0.45f + 0.55f * std::abs(std::sin(2.6f * 0.5f + 0.7f)), 1e-6f);
    // The bob is a speed of at most 0.12 added up over time, not an offset from a rest height.
    EXPECT_NEAR(g.pos.y - g0.y, std::sin(2.2f * 0.5f + g0.x) * 0.12f * DT, 1e-6f);
    EXPECT_EQ(p.diamonds_total, 13);

    // Puts the hero's aim point, position + AIM_OFFSET, 1.05 beside the gem, which still counts as
    // reached.
    p.position = g.pos - ShaftPlay::AIM_OFFSET + glm::vec3(1.05f, 0, 0);
    p.velocity = glm::vec3(0.0f);
    const ShaftStep s = p.step_hero(DT, 0, false, false);
    EXPECT_EQ(s.taken, 1);
    EXPECT_EQ(p.diamonds, 1);
    EXPECT_TRUE(p.pickups[1].taken);
    const glm::vec3 kept = p.pickups[1].pos;
    p.step_hero(DT, 0, false, false);
    EXPECT_EQ(p.diamonds, 1) << "taken once";
    EXPECT_EQ(p.pickups[1].pos, kept) << "a taken gem stands still";
}

TEST(ShaftPlay, CameraFollowsLookingAheadAndTheLampFlickers) {
    ShaftPlay p = make_play(0);
    EXPECT_EQ(p.camera, glm::vec3(3.5f, 2.7f, 4.3f));
    EXPECT_EQ(p.camera_aim, glm::vec3(3.5f, 1.8f, 0));
    p.t = 1.25f;
    p.step_hero(DT, 0, false, false);
    // look_ahead eases from 0 toward 1.3 by 2.5 * DT of the gap, giving 0.054 after one tick.
    const float la = 1.3f * 2.5f * DT;
    EXPECT_NEAR(p.look_ahead, la, 1e-6f);
    const glm::vec3 want = p.position + glm::vec3(la, 1.7f, 4.3f);
    // The camera covers 3.5 * DT, about 6 %, of the way to a target taken from the hero's position
    // after the step. The aim is not eased: it sits on the hero at once, with 0.6 of the
    // look-ahead.
    const glm::vec3 cam = glm::vec3(3.5f, 2.7f, 4.3f) + (want - glm::vec3(3.5f, 2.7f, 4.3f)) * (3.5f * DT);
    EXPECT_NEAR(glm::length(p.camera - cam), 0, 1e-5f);
    EXPECT_NEAR(glm::length(p.camera_aim - (p.position + glm::vec3(0.6f * la, 0.8f, 0))), 0, 1e-6f);
    EXPECT_NEAR(p.lamp_energy, 3.6f + 0.15f * std::sin(17 * 1.25f) * std::sin(5.3f * 1.25f), 1e-6f);

    // Half a metre higher on a ladder.
    const ShaftLadder& l = p.layout().ladder_info[0];
    stand(p, l.x, l.y_bottom);
    run(p, {.up = true}, 30);
    ASSERT_EQ(p.climbing, 0);
    // Both values ease from where they were, so they are saved before the step.
    const glm::vec3 before = p.camera;
    const float look = p.look_ahead;
    p.step_hero(DT, 0, false, false);
    const float la2 = look + (1.3f - look) * 2.5f * DT;
    // 2.2 is the usual 1.7 plus the half metre.
    const glm::vec3 want2 = p.position + glm::vec3(la2, 2.2f, 4.3f);
    EXPECT_NEAR(glm::length(p.camera - (before + (want2 - before) * (3.5f * DT))), 0, 1e-5f);
}

TEST(ShaftPlay, TheChestEndsTheDescentWithOrWithoutGems) {
    ShaftPlay p = make_play(0);
    stand(p, -4, ShaftLayout::BOTTOM);
    ShaftStep s;
    int ticks = 0;
    while (!p.done && ticks < 200) {
        s = p.tick(DT, {.move = 1});
        ++ticks;
    }
    ASSERT_TRUE(p.done);
    EXPECT_TRUE(s.reached_chest);
    EXPECT_EQ(p.diamonds, 0);
    EXPECT_LT(glm::length(p.position - p.layout().chest_pos), ShaftPlay::CHEST_REACH);
    const float t = p.t;
    // Further ticks must neither report the chest again nor advance the clock, hence the exact
    // comparison of t.
    EXPECT_FALSE(p.tick(DT, {.move = 1}).reached_chest);
    EXPECT_EQ(p.t, t) << "nothing moves once done";
}

TEST(ShaftPlay, TheScriptedDescentReachesTheChestInEveryTheme) {
    for (int theme = 0; theme < ShaftThemes::COUNT; ++theme) {
        SCOPED_TRACE(theme);
        ShaftPlay p = make_play(theme);
        int ticks = 0, ladders = 0;
        bool was = false;
        // Two minutes of play, a bound that ends the loop if the pilot gets stuck; the check at
        // the end asks for under one.
        while (!p.done && ticks < 60 * 120) {
            const ShaftStep s = p.tick(DT, ShaftPilot::next(p));
            // A fall would put the hero back at the start, where the pilot might still finish, so
            // it fails the test at once.
            ASSERT_FALSE(s.respawned);
            // Adds one only on the first tick of each stay on a ladder, when the tick before was
            // off it.
            ladders += s.on_ladder && !was;
            was = s.on_ladder;
            ++ticks;
        }
        EXPECT_TRUE(p.done) << "after " << ticks << " ticks at " << p.position.x << ", " << p.position.y;
        EXPECT_EQ(ladders, 9) << "down every ladder";
        EXPECT_EQ(p.diamonds, 13) << "every gem lies on the way";
        EXPECT_LT(ticks, 60 * 60);
    }
}
