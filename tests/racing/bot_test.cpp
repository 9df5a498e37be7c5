/*
 * Checks how the autopilot picks pedals: when it decides afresh, how it settles a tie and how it
 * ranks choices that crash, finish or do neither. The tests start from a car at rest on a level
 * road, change the fields of the Sim they care about and then ask the Bot, which reads that Sim as
 * it stands. Deciding works by scoring gas, brake and coast and comparing the three scores with
 * pick.
 */
#include "racing/bot.h"

#include <gtest/gtest.h>

#include <memory>
#include <numbers>

namespace zumro::race {
namespace {

std::shared_ptr<Track> flat_track(double length = 20000) {
    RaceLevel r;
    r.length = length;
    r.hills = 0;
    r.rough = 0;
    auto t = std::make_shared<Track>();
    t->build(r);
    return t;
}

// Runs 120 steps without pedals so the car is resting on its wheels before a test takes over.
Sim settled(std::shared_ptr<Track> t) {
    Sim sim;
    sim.apply_car({});
    sim.load_track(std::move(t));
    for (int i = 0; i < 120; ++i) sim.step(false, false);
    return sim;
}

TEST(RaceBot, EmptyTankCoastsWithoutDeciding) {
    Sim sim = settled(flat_track());
    sim.fuel = 0;
    Bot bot(sim);
    for (int i = 0; i < 20; ++i) {
        DriveInput in = bot.inputs();
        EXPECT_FALSE(in.gas);
        EXPECT_FALSE(in.brake);
    }
    // The start values are untouched, so the answer of no pedals came without a decision being
    // made or stored.
    EXPECT_EQ(bot.wait, 0);
    EXPECT_TRUE(bot.current.gas);
}

TEST(RaceBot, DecidesAtOnceThenEveryEightStepsOnTheGround) {
    Sim sim = settled(flat_track());
    Bot bot(sim);
    bot.inputs();
    EXPECT_EQ(bot.wait, Bot::HOLD);
    // Force a different held choice to see when the next decision overwrites it.
    bot.current = {false, false};
    // The first call used one of the HOLD steps, so the held choice lasts HOLD - 1 more calls.
    for (int i = 1; i < Bot::HOLD; ++i) {
        DriveInput in = bot.inputs();
        EXPECT_FALSE(in.gas) << i;
    }
    DriveInput in = bot.inputs();
    EXPECT_TRUE(in.gas);  // flat ground ahead: gas
    EXPECT_EQ(bot.wait, Bot::HOLD);

    Sim air = settled(flat_track());
    air.pos.y = -800;
    // No step runs before the decision, so the wheel flags must be cleared by hand along with the
    // lift.
    air.wheel_ground[0] = air.wheel_ground[1] = false;
    Bot flying(air);
    flying.inputs();
    EXPECT_EQ(flying.wait, Bot::HOLD_AIR);
}

TEST(RaceBot, PickKeepsTheEarlierOnATie) {
    struct Case {
        std::array<double, 3> scores;
        int best;
    };
    const Case cases[] = {
        {{1, 1, 1}, 0}, {{0, 1, 1}, 1}, {{0, 1, 2}, 2}, {{5, 7, 6}, 1}, {{-3, -5, -4}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bot::pick(c.scores), c.best);
    }
}

TEST(RaceBot, WhenEveryChoiceCrashesTheLatestCrashWins) {
    // Upside down and falling onto the roof: nothing saves it.
    Sim sim = settled(flat_track());
    sim.pos.y = -120;
    sim.angle = std::numbers::pi;
    sim.wheel_ground[0] = sim.wheel_ground[1] = false;
    Bot bot(sim);
    const double gas = bot.score(true, false), brake = bot.score(false, true),
                 coast = bot.score(false, false);
    for (double s : {gas, brake, coast}) {
        EXPECT_LT(s, sim.pos.x - 2800);
        EXPECT_GT(s, sim.pos.x - 3100);
    }
    const DriveInput in = bot.inputs();
    // score() leaves out GAS_BONUS, so it is added here before picking; the order gas, brake,
    // coast gives pick's index its meaning.
    const int want = Bot::pick({gas + Bot::GAS_BONUS, brake, coast});
    EXPECT_EQ(in.gas, want == 0);
    EXPECT_EQ(in.brake, want == 1);
    EXPECT_EQ(sim.state, State::play);  // the live car is only read
}

TEST(RaceBot, ReachingTheFinishBeatsEverythingElse) {
    Sim sim = settled(flat_track(450));
    Bot bot(sim);
    const double gas = bot.score(true, false);
    EXPECT_GE(gas, 450 + 5000);
    EXPECT_LT(bot.score(false, true), 450);
    EXPECT_TRUE(bot.inputs().gas);
}

TEST(RaceBot, DrivesAFlatRaceHome) {
    Sim sim = settled(flat_track(5000));
    EXPECT_EQ(Bot::drive(sim, 60 * 60), State::won);
    // Its look-ahead copies took nothing; the live car took the coins it passed.
    EXPECT_GT(sim.coins_taken, 0);
}

}  // namespace
}  // namespace zumro::race
