/*
 * Ties the stored race table to the recipes behind it and has the autopilot drive the races to
 * show that they can be finished. A recipe or an endless seed gives a RaceLevel, Track::build
 * turns it into a road, a Sim loads that road and a Bot supplies the pedals one step at a time.
 * The first race is also hashed step by step, which catches a drift in the physics that still ends
 * in a win.
 */
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <memory>

#include "racing/bot.h"
#include "racing/levels_data.h"
#include "racing/levels_recipes.h"

namespace zumro::race {
namespace {

// Five minutes at 60 steps a second, 18000 steps, so a car that gets stuck still ends the loop.
constexpr int MAX_STEPS = 60 * 300;
constexpr int STEPS_0 = 663;
constexpr int COINS_0 = 26;
constexpr uint64_t HASH_0 = 11970968761833215339ull;

TEST(RaceRecipes, FirstAndLastRace) {
    const RaceLevel a = Recipes::recipe(0);
    EXPECT_EQ(a.name, "المرج الأخضر · صباح");
    EXPECT_EQ(a.env, 1);
    EXPECT_EQ(a.stage, 0);
    EXPECT_EQ(a.length, 6500);
    EXPECT_EQ(a.hills, 36);
    EXPECT_EQ(a.wave, 1);
    EXPECT_EQ(a.rough, 3);
    EXPECT_EQ(a.slope, 0);
    EXPECT_EQ(a.jumps, 0);
    EXPECT_EQ(a.can_gap, 1700);
    EXPECT_FALSE(a.gravity || a.ice || a.ramp);

    // Five stages to a place: 99 / 5 + 1 is place 20 and 99 % 5 is stage 4, the summit.
    const RaceLevel z = Recipes::recipe(99);
    EXPECT_EQ(z.env, 20);
    EXPECT_EQ(z.stage, 4);
    EXPECT_EQ(z.name, std::string(Recipes::ENV_NAMES[19]) + " · القمّة");
    EXPECT_DOUBLE_EQ(z.length, 13400);
    EXPECT_DOUBLE_EQ(z.hills, 150);
    EXPECT_DOUBLE_EQ(z.wave, 1.45);
    EXPECT_DOUBLE_EQ(z.rough, 12);
    EXPECT_DOUBLE_EQ(z.slope, 0.045);
    EXPECT_EQ(z.jumps, 4);
    EXPECT_DOUBLE_EQ(z.can_gap, 1060);
}

TEST(RaceRecipes, StagesChangeTheShape) {
    const RaceLevel moon = Recipes::recipe(1);
    EXPECT_EQ(moon.gravity, 0.6);
    EXPECT_FALSE(moon.ice);
    EXPECT_EQ(moon.jumps, 1);
    // Hills grow from 36 by 100 over the whole table, then take the stage's factor: index 1 gives
    // 37.01 * 0.9, about 33.3.
    EXPECT_DOUBLE_EQ(moon.hills, (36 + 100 / 99.0) * 0.9);
    const RaceLevel ice = Recipes::recipe(2);
    EXPECT_EQ(ice.ice, 0.62);
    EXPECT_FALSE(ice.gravity);
    EXPECT_DOUBLE_EQ(ice.hills, (36 + 200 / 99.0) * 0.8);
    EXPECT_DOUBLE_EQ(Recipes::recipe(3).hills, (36 + 300 / 99.0) * 1.05);
    EXPECT_DOUBLE_EQ(Recipes::recipe(3).slope, -0.02 * (0.5 + 3 / 99.0));

    // Index 66 gives 3 * 66 / 99 = 2 and, as a moon stage, one more, so 3; index 98 gives 2 with
    // nothing added.
    struct Case {
        int n, jumps;
    };
    // Whole part of 3n / 99, plus one on moon and summit.
    for (Case c : {Case{30, 0}, Case{32, 0}, Case{33, 1}, Case{65, 1}, Case{66, 3}, Case{98, 2}, Case{99, 4}})
        EXPECT_EQ(Recipes::recipe(c.n).jumps, c.jumps) << c.n;
    // Out of range: the nearest race.
    EXPECT_EQ(Recipes::recipe(-4), Recipes::recipe(0));
    EXPECT_EQ(Recipes::recipe(500), Recipes::recipe(99));
}

TEST(RaceRecipes, EndlessRecordFromItsSeed) {
    const RaceLevel e = Recipes::endless(27);
    EXPECT_EQ(e.n, 0);
    EXPECT_EQ(e.name, "مسافة لا تنتهي");
    EXPECT_EQ(e.env, 8);
    EXPECT_EQ(e.stage, 2);
    EXPECT_EQ(e.seed, 27);
    EXPECT_EQ(e.ice, 0.62);
    EXPECT_FALSE(e.gravity);
    EXPECT_EQ(e.length, 150000);
    EXPECT_EQ(e.hills, 44);
    EXPECT_EQ(e.jumps, 40);
    EXPECT_EQ(e.can_gap, 1550);
    EXPECT_EQ(e.ramp, 2.2);

    // The place is seed % 20 + 1 and the stage seed % 5, so 99999 lands on place 20, stage 4; the
    // negative seed gets the place and stage of seed 0.
    struct Case {
        int64_t seed;
        int env, stage;
        bool gravity, ice;
    };
    for (Case c : {Case{0, 1, 0, false, false}, Case{1, 2, 1, true, false}, Case{19, 20, 4, false, false},
                   Case{99999, 20, 4, false, false}, Case{-3, 1, 0, false, false}}) {
        const RaceLevel r = Recipes::endless(c.seed);
        EXPECT_EQ(r.env, c.env) << c.seed;
        EXPECT_EQ(r.stage, c.stage) << c.seed;
        EXPECT_EQ(r.gravity.has_value(), c.gravity) << c.seed;
        EXPECT_EQ(r.ice.has_value(), c.ice) << c.seed;
        EXPECT_EQ(r.hills, 44);  // the stage factors of the races do not apply
    }
}

TEST(RaceRecipes, EndlessReasonLines) {
    EXPECT_EQ(Recipes::endless_reason(State::out_of_fuel), "خلص البنزين!");
    EXPECT_EQ(Recipes::endless_reason(State::crashed), "انقلبت السيارة!");
    // Reaching the finish at 150000 px is no flip.
    EXPECT_NE(Recipes::endless_reason(State::won), Recipes::endless_reason(State::crashed));
    EXPECT_NE(Recipes::endless_reason(State::won), Recipes::endless_reason(State::out_of_fuel));
}

TEST(RaceLevels, TableInRaceOrder) {
    ASSERT_EQ(LevelsData::LEVELS.size(), static_cast<size_t>(Recipes::COUNT));
    for (int g = 0; g < Recipes::COUNT; ++g) {
        const RaceLevel& r = LevelsData::LEVELS[g];
        EXPECT_EQ(r.n, g + 1);
        EXPECT_EQ(r.env, g / 5 + 1);
        EXPECT_EQ(r.stage, g % 5);
        EXPECT_EQ(r.name.substr(0, r.name.find(" · ")), Recipes::ENV_NAMES[g / 5]);
        // Each seed comes from the race's own block of candidates.
        EXPECT_EQ(r.seed / LevelsData::SEED_STRIDE, g);
        // n and seed are filled in separately, so the comparison covers the whole record and not
        // only the shape.
        RaceLevel want = Recipes::recipe(g);
        want.n = g + 1;
        want.seed = LevelsData::SEEDS[g];
        EXPECT_EQ(r, want);
    }
}

TEST(RaceLevels, AutopilotFinishesEveryRace) {
    const auto t0 = std::chrono::steady_clock::now();
    int coins = 0;
    for (const RaceLevel& lv : LevelsData::LEVELS) {
        auto track = std::make_shared<Track>();
        track->build(lv);
        Sim sim;
        // The free car without upgrades, so no race depends on something bought in the garage.
        sim.apply_car(Cars::stats("mine", {}));
        sim.load_track(track);
        EXPECT_EQ(Bot::drive(sim, MAX_STEPS), State::won) << "race " << lv.n << " seed " << lv.seed;
        coins += sim.coins_taken;
    }
    // The time is reported only; a slow machine cannot fail the test.
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("autopilot drove the 100 races in %.2f s (%d coins)\n", s, coins);
    RecordProperty("seconds", std::to_string(s));
}

TEST(RaceLevels, FirstRaceDrivesTheSameEveryTime) {
    // The seeds were picked with these exact results; a change here means
    // the physics or the autopilot changed and the seeds must be picked anew.
    auto track = std::make_shared<Track>();
    track->build(LevelsData::LEVELS[0]);
    Sim sim;
    sim.load_track(track);
    Bot bot(sim);
    uint64_t hash = 1469598103934665603ull;
    // Each value is mixed into everything before it, so the hash depends on the order of the steps
    // as well as on their values.
    auto mix = [&hash](uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
    int steps = 0;
    while (sim.state == State::play && steps < MAX_STEPS) {
        sim.step(bot.inputs());
        // Raw bits rather than rounded values: a difference in the last bit already changes the
        // hash.
        mix(std::bit_cast<uint32_t>(sim.pos.x));
        mix(std::bit_cast<uint32_t>(sim.pos.y));
        mix(std::bit_cast<uint64_t>(sim.angle));
        ++steps;
    }
    EXPECT_EQ(sim.state, State::won);
    EXPECT_EQ(steps, STEPS_0);
    EXPECT_EQ(sim.coins_taken, COINS_0);
    EXPECT_EQ(hash, HASH_0);
}

TEST(RaceLevels, AutopilotDrivesTheEndlessRunThreeKilometres) {
    for (int64_t seed : {7, 27, 4242}) {
        auto track = std::make_shared<Track>();
        track->build(Recipes::endless(seed));
        Sim sim;
        sim.apply_car(Cars::stats("mine", {}));
        sim.load_track(track);
        Bot bot(sim);
        // The start line is at 260 px and ten pixels make a metre, so 3 km ends at 30260.
        const double goal = 260 + 3000 * 10;
        for (int i = 0; i < MAX_STEPS && sim.state == State::play && sim.pos.x < goal; ++i)
            sim.step(bot.inputs());
        // A crash or an empty tank ends the loop early and shows up here as a position short of
        // the goal.
        EXPECT_GE(sim.pos.x, goal) << "seed " << seed << " ended " << Sim::state_word(sim.state) << " at "
                                   << sim.pos.x;
    }
}

}  // namespace
}  // namespace zumro::race
