/*
 * Drives Sim step by step over bare level tracks and checks the car's springs, speed, fuel,
 * pickups and the ways a race can end. flat_track builds the ground, make_sim puts a car on it,
 * and settled lets the springs come to rest; tests then overwrite position, speed or fuel by hand
 * and step on. Sixty steps make a second, and y grows downwards, so negative heights are up in the
 * air. The events hold the output of one step and have to be read before the next.
 */
#include "racing/sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zumro::race {
namespace {

// Level ground at y = 0 up to `length`, with no pickups unless a test lays some.
std::shared_ptr<Track> flat_track(double length = 20000, std::optional<double> gravity = {},
                                  std::optional<double> ice = {}) {
    RaceLevel r;
    r.length = length;
    r.hills = 0;
    r.rough = 0;
    r.gravity = gravity;
    r.ice = ice;
    auto t = std::make_shared<Track>();
    t->build(r);
    t->coins.clear();
    t->cans.clear();
    return t;
}

Sim make_sim(std::shared_ptr<Track> t, const CarStats& stats = {}) {
    Sim sim;
    sim.apply_car(stats);
    sim.load_track(std::move(t));
    return sim;
}

// Runs 240 steps, four seconds, without input so that the four pixel drop and the bounce after it
// are over before a test measures anything. Those steps burn 240 * 0.02 = 4.8 of fuel, hence the
// refill at the end.
Sim settled(std::shared_ptr<Track> t, const CarStats& stats = {}) {
    Sim sim = make_sim(std::move(t), stats);
    for (int i = 0; i < 240; ++i) sim.step(false, false);
    sim.fuel = sim.fuel_max;
    return sim;
}

// How far the bottom of wheel i lies below the ground under its anchor. Positive means the spring
// is pressed, and -4 means a gap of four pixels.
double wheel_depth(const Sim& sim, int i) {
    Vec2f a = sim.wheel_anchor(i);
    return a.y + sim.wheel_r - sim.track->height_at(a.x);
}

bool has(const Sim& sim, Event e) {
    return std::ranges::find(sim.events, e) != sim.events.end();
}
int count(const Sim& sim, Event e) {
    return static_cast<int>(std::ranges::count(sim.events, e));
}

TEST(RaceSim, StartsFourPixelsUpAndSettlesOnItsSprings) {
    Sim sim = make_sim(flat_track());
    EXPECT_EQ(sim.pos.x, 260.0f);
    EXPECT_EQ(sim.state, State::play);
    EXPECT_EQ(sim.fuel, 100.0);
    EXPECT_NEAR(wheel_depth(sim, 0), -4, 1e-5);
    EXPECT_NEAR(wheel_depth(sim, 1), -4, 1e-5);
    for (int i = 0; i < 300; ++i) sim.step(false, false);
    // Half the weight, 750, over the spring stiffness.
    EXPECT_NEAR(wheel_depth(sim, 0), 0.1442, 5e-4);
    EXPECT_NEAR(wheel_depth(sim, 1), 0.1442, 5e-4);
    EXPECT_TRUE(sim.wheel_ground[0] && sim.wheel_ground[1]);
    EXPECT_NEAR(sim.angle, 0, 1e-6);
    EXPECT_NEAR(sim.pos.x, 260, 1e-3);
}

TEST(RaceSim, GasApproachesTopSpeedAndNeverPassesIt) {
    struct Case {
        double speed_mul;
        double top;
    };
    for (Case c : {Case{1.0, 520}, Case{1.15, 598}}) {
        CarStats stats;
        stats.speed = c.speed_mul;
        Sim sim = settled(flat_track(40000), stats);
        double fastest = 0;
        for (int i = 0; i < 60 * 25; ++i) {
            // Twenty-five seconds of gas would burn 25 * 11 = 275 from a tank of 100, so it is
            // refilled before each step.
            sim.fuel = sim.fuel_max;
            sim.step(true, false);
            fastest = std::max(fastest, static_cast<double>(sim.vel.x));
        }
        ASSERT_EQ(sim.state, State::play);
        EXPECT_LE(fastest, c.top);
        EXPECT_GT(sim.vel.x, c.top - 2);
    }
}

TEST(RaceSim, FuelBurnsPerStep) {
    struct Case {
        bool gas, brake;
        double left;
    };
    // Sixty steps: 11 per second while driving, 1.2 otherwise.
    for (Case c :
         {Case{true, false, 89}, Case{false, true, 98.8}, Case{false, false, 98.8}, Case{true, true, 89}}) {
        Sim sim = make_sim(flat_track());
        for (int i = 0; i < 60; ++i) sim.step(c.gas, c.brake);
        EXPECT_NEAR(sim.fuel, c.left, 1e-9) << c.gas << c.brake;
    }
}

TEST(RaceSim, EmptyTankGivesNoEngineButAirControl) {
    Sim sim = settled(flat_track());
    sim.fuel = 0;
    for (int i = 0; i < 30; ++i) {
        sim.step(true, false);
        EXPECT_TRUE(has(sim, Event::empty));
        EXPECT_EQ(sim.fuel, 0.0);
    }
    EXPECT_NEAR(sim.vel.x, 0, 0.5);
    EXPECT_NEAR(sim.pos.x, 260, 0.5);

    // High in the air: gas lifts the nose, brake drops it, both cancel.
    struct Case {
        bool gas, brake;
        int sign;
    };
    for (Case c : {Case{true, false, -1}, Case{false, true, 1}, Case{true, true, 0}}) {
        Sim air = make_sim(flat_track());
        air.fuel = 0;
        // -600 is far above the ground, so no wheel touches in this one step and the turn comes
        // from the air control alone.
        air.pos.y = -600;
        air.step(c.gas, c.brake);
        EXPECT_EQ(air.omega > 0 ? 1 : air.omega < 0 ? -1 : 0, c.sign);
    }
}

TEST(RaceSim, StrandedOnlyWhenAtRestOnItsWheels) {
    Sim sim = settled(flat_track());
    sim.fuel = 0;
    for (int i = 1; i <= 60; ++i) {
        sim.step(false, false);
        ASSERT_EQ(sim.state, State::play) << i;
    }
    sim.step(false, false);
    EXPECT_EQ(sim.state, State::out_of_fuel);
    // The whole list is compared: the closing step reports empty_end alone, without the empty
    // event that the test above sees on its dry steps.
    EXPECT_EQ(sim.events, std::vector<Event>{Event::empty_end});

    // Rolling on faster than 8 px/s keeps the race going.
    Sim rolling = settled(flat_track());
    rolling.fuel = 0;
    rolling.vel.x = 300;
    for (int i = 0; i < 61; ++i) rolling.step(false, false);
    EXPECT_EQ(rolling.state, State::play);
    EXPECT_EQ(rolling.idle_frames, 0);

    // Fuel left: no end, however long it stands still braking.
    Sim stuck = settled(flat_track());
    stuck.fuel = 5;
    for (int i = 0; i < 61; ++i) stuck.step(false, true);
    EXPECT_EQ(stuck.state, State::play);
    EXPECT_NEAR(stuck.fuel, 5 - 61 * 1.2 / 60, 1e-9);
}

TEST(RaceSim, RestingOnTheBodyPointsNeverEndsByItself) {
    // Two narrow pillars under the front and rear body points, pits under the wheels.
    auto t = flat_track();
    // Samples 56 to 68 drop by 120, since a larger y is lower. Then 57, 58, 67 and 68 go back to 0
    // and form the pillars, 72 to 88 px either side of the car at x = 1000.
    for (int i = 900 / 16; i <= 1100 / 16; ++i) t->heights[i] = 120;
    for (int i : {912 / 16, 928 / 16, 1072 / 16, 1088 / 16}) t->heights[i] = 0;
    Sim sim = make_sim(t);
    sim.pos = {1000, -10};
    sim.fuel = 0;
    for (int i = 0; i < 600; ++i) sim.step(false, false);
    EXPECT_EQ(sim.state, State::play);
    EXPECT_FALSE(sim.on_ground());
    // Slow and dry is not enough: the car is both here, but with no wheel on the ground the idle
    // count stays at 0 and the race goes on.
    EXPECT_LT(std::hypot(sim.vel.x, sim.vel.y), 8);
    EXPECT_EQ(sim.idle_frames, 0);
}

TEST(RaceSim, LandAfterMoreThanTwentyStepsInTheAir) {
    for (int frames : {20, 21}) {
        Sim sim = settled(flat_track());
        // Sets the air time by hand on a car already resting on the ground, so the very next step
        // is the touchdown. This tries the threshold on both sides: 20 is silent, 21 reports.
        sim.air_frames = frames;
        sim.in_air_prev = true;
        sim.step(false, false);
        EXPECT_EQ(has(sim, Event::land), frames > 20) << frames;
        EXPECT_EQ(sim.air_frames, 0);
    }
    // Real falls: the first touch reports a landing only after more than 20 steps aloft.
    for (float y : {-100.0f, -1500.0f}) {
        Sim fall = make_sim(flat_track());
        fall.pos.y = y;
        int aloft = 0;
        bool landed = false;
        for (int i = 0; i < 200 && !landed; ++i) {
            // Read before the step, because the step that touches down sets the counter back to 0.
            aloft = fall.air_frames;
            fall.step(false, false);
            landed = fall.air_frames == 0;
        }
        ASSERT_TRUE(landed);
        EXPECT_EQ(has(fall, Event::land), aloft > 20) << y;
        EXPECT_EQ(aloft > 20, y < -1000) << aloft;
    }
}

TEST(RaceSim, CoinAndCanBoxes) {
    struct Case {
        bool coin;
        double dx, dy;
        bool taken;
    };
    // The offsets sit half a pixel either side of an edge. A coin is taken within about 56 px
    // along x and 70 along y, a can within about 62 and 76. Such thin margins work because a
    // settled car hardly moves in one step.
    const Case cases[] = {
        {true, 55.5, 0, true},   {true, 56.5, 0, false},  {true, -55.5, 0, true},
        {true, 0, 69.5, true},   {true, 0, 70.5, false},  {false, 61.5, 0, true},
        {false, 62.5, 0, false}, {false, 0, -75.5, true}, {false, 0, 76.5, false},
    };
    for (const Case& c : cases) {
        Sim sim = settled(flat_track());
        sim.fuel = 20;
        auto& list = c.coin ? sim.track->coins : sim.track->cans;
        list.push_back({sim.pos.x + c.dx, sim.pos.y + c.dy, false});
        sim.step(false, false);
        EXPECT_EQ(list.back().taken, c.taken) << c.coin << " " << c.dx << " " << c.dy;
        EXPECT_EQ(has(sim, c.coin ? Event::coin : Event::can), c.taken);
        EXPECT_EQ(sim.coins_taken, c.coin && c.taken ? 1 : 0);
    }
}

TEST(RaceSim, TwoCoinsInOneStep) {
    Sim sim = settled(flat_track());
    sim.track->coins = {{sim.pos.x - 20, sim.pos.y, false}, {sim.pos.x + 30, sim.pos.y - 40, false}};
    sim.step(false, false);
    EXPECT_EQ(count(sim, Event::coin), 2);
    EXPECT_EQ(sim.coins_taken, 2);
    sim.step(false, false);
    EXPECT_TRUE(sim.events.empty());
}

TEST(RaceSim, CanFillsUpToTheTank) {
    struct Case {
        CarStats stats;
        double fuel_before;
        double fuel_after;  // after the step's idle burn of 0.02
    };
    CarStats big;
    big.tank = 1.5;
    const CarStats fortress = Cars::stats("fortress", {.tank = 2});
    // The step burns its 0.02 first and fills afterwards. For 98 that is 97.98 + 40, cut to 100;
    // filling first would end at 99.98. In the last row the burn empties the tank and the can of
    // the same step brings it to 74.4.
    const Case cases[] = {
        {{}, 98, 100},           // nearly full: to the brim, no further
        {{}, 10, 49.98},         // 40 a can
        {big, 10, 69.98},        // tank factor 1.5: 60 a can
        {fortress, 0.02, 74.4},  // tank 1.86: cans of 74.4 in a tank of 186
    };
    for (const Case& c : cases) {
        Sim sim = settled(flat_track(), c.stats);
        EXPECT_NEAR(sim.fuel_max, 100 * c.stats.tank, 1e-9);
        sim.fuel = c.fuel_before;
        sim.track->cans = {{sim.pos.x, sim.pos.y, false}};
        sim.step(false, false);
        EXPECT_NEAR(sim.fuel, c.fuel_after, 1e-9);
    }
}

// A crash outranks the other outcomes of the same step: two of the positions are at or beyond the
// finish, and there is a coin at the car's centre, yet neither a win nor a pickup is recorded.
TEST(RaceSim, RoofOnTheGroundEndsTheRace) {
    // Upside down just above the ground, over a coin and past the finish.
    struct Case {
        double x;
    };
    for (Case c : {Case{3000}, Case{20000}, Case{25000}}) {
        Sim sim = make_sim(flat_track(20000));
        sim.pos = {static_cast<float>(c.x), -40};
        sim.angle = std::numbers::pi;
        sim.track->coins = {{c.x, -40, false}};
        sim.step(true, false);
        EXPECT_EQ(sim.state, State::crashed);
        EXPECT_EQ(sim.events, std::vector<Event>{Event::crash});
        EXPECT_FALSE(sim.track->coins[0].taken);
        EXPECT_EQ(sim.coins_taken, 0);

        // Over: further steps only empty the events.
        const Vec2f pos = sim.pos;
        sim.step(true, false);
        EXPECT_TRUE(sim.events.empty());
        EXPECT_EQ(sim.pos.x, pos.x);
        EXPECT_EQ(sim.pos.y, pos.y);
    }
}

TEST(RaceSim, WonAndStrandedAreFinalToo) {
    struct Case {
        bool finish;  // else stranded
        State end;
    };
    for (Case c : {Case{true, State::won}, Case{false, State::out_of_fuel}}) {
        Sim sim = settled(flat_track(2000));
        if (c.finish) {
            sim.pos.x = 1999;
            sim.vel.x = 200;
            sim.step(true, false);
        } else {
            sim.fuel = 0;
            for (int i = 0; i < 61; ++i) sim.step(false, false);
        }
        ASSERT_EQ(sim.state, c.end);
        sim.track->coins = {{sim.pos.x, sim.pos.y, false}};
        const Vec2f pos = sim.pos;
        // Half a second of gas would cost 5.5, so an unchanged value shows that a won race burns
        // nothing more. In the stranded case the tank is already at 0.
        const double fuel = sim.fuel;
        for (int i = 0; i < 30; ++i) {
            sim.step(true, false);
            EXPECT_TRUE(sim.events.empty());
        }
        EXPECT_EQ(sim.state, c.end);
        EXPECT_EQ(sim.pos.x, pos.x);
        EXPECT_EQ(sim.pos.y, pos.y);
        EXPECT_EQ(sim.fuel, fuel);
        EXPECT_FALSE(sim.track->coins[0].taken);
    }
}

TEST(RaceSim, LeavingTheWorldIsACrash) {
    for (Vec2f p : {Vec2f{-250, -300}, Vec2f{5000, 2300}}) {
        Sim sim = make_sim(flat_track());
        sim.pos = p;
        sim.step(false, false);
        EXPECT_EQ(sim.state, State::crashed);
    }
}

TEST(RaceSim, FinishLine) {
    Sim sim = settled(flat_track(2000));
    sim.pos.x = 1999;
    sim.vel.x = 200;
    sim.step(true, false);
    EXPECT_EQ(sim.state, State::won);
    EXPECT_EQ(sim.events.back(), Event::won);
}

TEST(RaceSim, GripLimitsAreAsymmetric) {
    struct Case {
        double fn, grip, ice, lo, hi;
    };
    // The rows follow lo = -ice * (80 + 1.4 * grip * fn) and hi = ice * grip * (300 + 1.4 * fn).
    // For 1000, 1.25 and 1 that gives -(80 + 1750) = -1830 and 1.25 * 1700 = 2125. Some hold
    // remains even with no load on the wheel.
    const Case cases[] = {
        {750, 1, 1, -1130, 1350},
        {0, 1, 1, -80, 300},
        {1000, 1.25, 1, -1830, 2125},  // grip scales the forward constant only
        {1000, 1, 0.62, -0.62 * 1480, 0.62 * 1700},
        {1000, 1.25, 0.62, -0.62 * 1830, 0.62 * 2125},
    };
    for (const Case& c : cases) {
        const GripLimits g = Sim::grip_limits(c.fn, c.grip, c.ice);
        EXPECT_NEAR(g.lo, c.lo, 1e-9);
        EXPECT_NEAR(g.hi, c.hi, 1e-9);
    }
}

TEST(RaceSim, TrackSetsIceAndGravity) {
    Sim ice = settled(flat_track(20000, {}, 0.62));
    Sim dry = settled(flat_track());
    EXPECT_EQ(ice.ice_k, 0.62);
    EXPECT_EQ(dry.ice_k, 1.0);
    // With a resting load of 750 a wheel and grip 1, the braking limit is 1130 on dry ground but
    // 0.62 * 1130 = 701 on ice. A brake force of 950 passes whole on the first and is cut on the
    // second.
    ice.vel.x = dry.vel.x = 400;
    for (int i = 0; i < 10; ++i) {
        ice.step(false, true);
        dry.step(false, true);
    }
    // The brake's 950 a wheel is more than ice lets through.
    EXPECT_GT(ice.vel.x, dry.vel.x + 20);

    // The same throw flies farther under moon gravity.
    auto throw_far = [](std::optional<double> gravity) {
        Sim sim = make_sim(flat_track(20000, gravity));
        EXPECT_EQ(sim.gravity_k, gravity.value_or(1.0));
        sim.pos.y = -300;
        sim.vel = {300, -500};
        // Stops at the first touch, so the x returned is the landing point; the 600 steps only
        // guard against a car that does not come down.
        for (int i = 0; i < 600 && !sim.on_ground(); ++i) sim.step(false, false);
        return sim.pos.x;
    };
    EXPECT_GT(throw_far(0.6), throw_far({}) + 100);
}

TEST(RaceSim, CloneSharesTrackButTakesNothing) {
    Sim sim = settled(flat_track());
    sim.coins_taken = 3;
    sim.idle_frames = 5;
    sim.track->coins = {{600, sim.pos.y, false}};
    sim.track->cans = {{700, sim.pos.y, false}};
    Sim copy = sim.clone();
    EXPECT_TRUE(copy.preview);
    EXPECT_EQ(copy.track, sim.track);
    EXPECT_EQ(copy.coins_taken, 0);
    EXPECT_EQ(copy.idle_frames, 0);
    for (int i = 0; i < 90; ++i) copy.step(true, false);
    // Past both pickups at 600 and 700, so the untouched flags below mean that the preview
    // declined them, not that it missed them.
    EXPECT_GT(copy.pos.x, 800);
    EXPECT_FALSE(sim.track->coins[0].taken);
    EXPECT_FALSE(sim.track->cans[0].taken);
    EXPECT_EQ(copy.coins_taken, 0);

    // A copy never runs dry, and it follows the live car step for step.
    Sim dry = sim.clone();
    dry.fuel = 0;
    for (int i = 0; i < 100; ++i) dry.step(false, false);
    EXPECT_EQ(dry.state, State::play);

    // The pickups have to go for the exact comparison: the live car would gain fuel from a can
    // that the preview leaves lying, and the two would differ.
    sim.track->coins.clear();
    sim.track->cans.clear();
    Sim twin = sim.clone();
    for (int i = 0; i < 200; ++i) {
        const bool gas = (i / 40) % 2 == 0;
        sim.step(gas, !gas);
        twin.step(gas, !gas);
    }
    EXPECT_EQ(twin.pos.x, sim.pos.x);
    EXPECT_EQ(twin.pos.y, sim.pos.y);
    EXPECT_EQ(twin.angle, sim.angle);
    EXPECT_EQ(twin.fuel, sim.fuel);
}

TEST(RaceSim, PreviewWinsWithoutAnEvent) {
    Sim sim = settled(flat_track(2000));
    sim.pos.x = 1999;
    sim.vel.x = 200;
    Sim copy = sim.clone();
    copy.step(true, false);
    EXPECT_EQ(copy.state, State::won);
    EXPECT_TRUE(copy.events.empty());
}

TEST(RaceSim, StarsInWholeNumbers) {
    struct Case {
        int taken, total, stars;
    };
    // Three stars begin at 85 percent and two at 50, both inclusive; one is the least. A track
    // without coins gives three. In the last row 100 * 2000000000 does not fit 32 bits, so a
    // percentage worked out that way needs a wider type.
    const Case cases[] = {{17, 20, 3},  {10, 20, 2}, {9, 20, 1},
                          {0, 0, 3},    {0, 5, 1},   {85, 100, 3},
                          {84, 100, 2}, {1, 2, 2},   {2000000000, 2000000000, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(Sim::stars_for(c.taken, c.total), c.stars) << c.taken << "/" << c.total;
    }
}

}  // namespace
}  // namespace zumro::race
