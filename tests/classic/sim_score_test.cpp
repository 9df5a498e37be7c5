// Collecting, score, extra lives, the cave clock and the time bonus.
#include <gtest/gtest.h>

#include <cstdint>

#include "classic/scripts/sim.h"
#include "tests/classic/sim_fixture.h"

namespace zumro::cave {
namespace {

using test::cave_of;
using test::kinds_of;
using test::run_ticks;
using K = EventKind;

constexpr TickInput NONE{};
// Direction 0 is right; the two flags, for a grab and a restart, are off.
constexpr TickInput RIGHT{0, false, false};

// A corridor of diamonds to the right of the player.
CaveDef corridor(int diamonds, int quota) {
    // The player stands at x = 1 and the diamonds start at x = 2, so each tick to the right takes
    // one. The width is the diamonds plus the player and two border cells.
    return cave_of({std::string(diamonds + 3, 'a'), "a1" + std::string(diamonds, '4') + "a",
                    std::string(diamonds + 3, 'a')},
                   quota);
}

TEST(CaveScore, DiamondsUpToAndBeyondTheQuota) {
    Sim s;
    s.setup(corridor(6, 5));
    // With a quota of 5 the first five diamonds give 10 each, the fifth included, although it
    // unlocks the exit in the same tick. The sixth gives 15, which makes 65.
    const int want_score[] = {10, 20, 30, 40, 50, 65};
    for (int k = 0; k < 6; ++k) {
        s.tick(RIGHT);
        EXPECT_EQ(s.collected, k + 1);
        EXPECT_EQ(s.score, want_score[k]) << "diamond " << k + 1;
        EXPECT_EQ(s.unlocked, k >= 4) << "diamond " << k + 1;
        ASSERT_EQ(kinds_of(s), std::vector<K>{K::collect});
        EXPECT_EQ(s.events[0].x, k + 2);
    }
}

// A quota of zero is met from set-up on, yet the higher value for surplus diamonds must not apply:
// three give 30, not 45.
TEST(CaveScore, QuotaZeroScoresEveryDiamondAtDmval) {
    Sim s;
    s.setup(corridor(3, 0));
    EXPECT_TRUE(s.unlocked);
    run_ticks(s, 3, RIGHT);
    EXPECT_EQ(s.collected, 3);
    EXPECT_EQ(s.score, 30);
}

TEST(CaveScore, ExtraLivesAtTheirThresholds) {
    struct Case {
        int start_score, next_life, value;
        int score, lives, next_at, life_events;
    };
    // In the second row 490 + 520 = 1010 passes 500 and 1000, so one diamond gives two lives and
    // leaves the threshold at 1500.
    const Case cases[] = {
        {490, 500, 15, 505, 4, 1000, 1},    // one threshold crossed
        {490, 500, 520, 1010, 5, 1500, 2},  // one jump over two thresholds
        {480, 500, 10, 490, 3, 500, 0},     // not yet
        {0, 500, 500, 500, 4, 1000, 1},     // reaching it exactly counts
        {700, 1000, 15, 715, 3, 1000, 0},   // the threshold travels with the carry-over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start_score);
        // The quota of 10 stays out of reach, so the single diamond scores dmval and not the
        // surplus value.
        CaveDef def = corridor(1, 10);
        def.dmval = c.value;
        Sim s;
        s.setup(def, CarryOver{c.start_score, 3, c.next_life});
        s.tick(RIGHT);
        EXPECT_EQ(s.score, c.score);
        EXPECT_EQ(s.lives, c.lives);
        EXPECT_EQ(s.next_life_at, c.next_at);
        int lifes = 0;
        for (const auto& e : s.events) lifes += e.kind == K::life;
        EXPECT_EQ(lifes, c.life_events);
        EXPECT_EQ(s.carry(), (CarryOver{c.score, c.lives, c.next_at}));
    }
}

TEST(CaveScore, HugeCarriedScoreDoesNotHang) {
    // The next threshold would lie past the integer limit: it is not wrapped.
    CaveDef def = corridor(1, 10);
    def.dmval = 0;
    Sim s;
    s.setup(def, CarryOver{2147483640, 3, 2147483000});
    s.tick(RIGHT);
    // One step of 500 still fits and gives a life. The next would be 2147484000, above INT32_MAX,
    // so the threshold stays put although the score has passed it.
    EXPECT_EQ(s.next_life_at, 2147483500);
    EXPECT_EQ(s.lives, 4);
}

TEST(CaveScore, ExtremeValuesSaturateAndNeverLoopPerThreshold) {
    constexpr int MAX = INT32_MAX;
    constexpr int MIN = INT32_MIN;
    // The highest threshold that still advances, and how many lie from 500 up to it.
    constexpr int LAST = MAX - EXTRA_LIFE_EVERY;
    // With a step of 500, LAST is 2147483147 and the count is 2147482647 / 500 + 1 = 4294966. A
    // threshold above LAST cannot advance and gives no life.
    constexpr int ALL_FROM_500 = (LAST - 500) / EXTRA_LIFE_EVERY + 1;
    // A carry-over of {0, 3, 500} after crossing all of them.
    constexpr int ALL_LIVES = 3 + ALL_FROM_500;
    constexpr int ALL_NEXT = 500 + ALL_FROM_500 * EXTRA_LIFE_EVERY;
    struct Case {
        const char* what;
        int diamonds, dmval;
        CarryOver carry;
        int score, lives, next_at, life_events;
    };
    // Score and lives stop at the limits of int instead of wrapping. With lives at MAX the
    // threshold still moves on and the event is still sent. In the last row 4294968 * 500 does not
    // fit an int, hence the LL; added to MIN it gives 352, the first threshold above a score of 0.
    const Case cases[] = {
        {"a diamond worth the most an int holds",
         1,
         MAX,
         {0, 3, 500},
         MAX,
         ALL_LIVES,
         ALL_NEXT,
         MAX_LIFE_EVENTS},
        {"points past the limit", 2, MAX, {0, 3, 500}, MAX, ALL_LIVES, ALL_NEXT, MAX_LIFE_EVENTS},
        {"a carried score at the limit", 1, 10, {MAX - 5, 3, MAX - 4}, MAX, 3, MAX - 4, 0},
        {"negative points below the limit", 2, MIN, {0, 3, 500}, MIN, 3, 500, 0},
        {"lives at the limit", 1, 10, {495, MAX, 500}, 505, MAX, 1000, 1},
        // 2^31 / 500 rounded down, plus the threshold at MIN itself.
        {"a threshold far below the score",
         1,
         0,
         {0, 3, MIN},
         0,
         3 + 4294968,
         MIN + 4294968 * 500LL,
         MAX_LIFE_EVENTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaveDef def = corridor(c.diamonds, 0);
        def.dmval = c.dmval;
        Sim s;
        s.setup(def, c.carry);
        int life_events = 0;
        for (int k = 0; k < c.diamonds; ++k) {
            s.tick(RIGHT);
            for (const auto& e : s.events) life_events += e.kind == K::life;
        }
        EXPECT_EQ(s.collected, c.diamonds);
        EXPECT_EQ(s.score, c.score);
        EXPECT_EQ(s.lives, c.lives);
        EXPECT_EQ(s.next_life_at, c.next_at);
        // Crossing millions of thresholds in one tick must not fill the event list, so the events
        // are capped per tick while the lives are counted in full.
        EXPECT_LE(life_events, c.diamonds * MAX_LIFE_EVENTS);
        if (c.diamonds == 1) {
            EXPECT_EQ(life_events, c.life_events);
        }
    }
}

TEST(CaveScore, TimeBonusAtTheLimitsOfTheClockAndTheScore) {
    struct Case {
        int time_left, score;
        bool more;
        int after_time, after_score;
    };
    // A step takes one second off and pays a point only if time is left afterwards: 2 becomes 1
    // with a point, 1 becomes 0 without. A clock below zero is raised to 0.
    const Case cases[] = {
        {INT32_MIN, 0, false, 0, 0},  // no wrap round to a huge clock
        {-1, 0, false, 0, 0},
        {0, 0, false, 0, 0},
        {1, 0, false, 0, 0},
        {2, 0, true, 1, 1},
        {INT32_MAX, INT32_MAX, true, INT32_MAX - 1, INT32_MAX},  // the score is held
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time_left);
        Sim s;
        s.setup(corridor(1, 1), CarryOver{c.score, 3, INT32_MAX});
        s.time_left = c.time_left;
        EXPECT_EQ(s.bonus_step(), c.more);
        EXPECT_EQ(s.time_left, c.after_time);
        EXPECT_EQ(s.score, c.after_score);
    }
}

TEST(CaveScore, TimeBonusGivesOnePointLessThanTheSecondsLeft) {
    Sim s;
    s.setup(corridor(1, 1), CarryOver{499, 3, 500});
    // Going from 3 to 2 and from 2 to 1 pays a point each, 499 to 501; the last second pays none
    // and returns false.
    s.time_left = 3;
    EXPECT_TRUE(s.bonus_step());
    EXPECT_EQ(s.score, 500);
    EXPECT_EQ(s.lives, 4);
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::life});  // stays until the next tick
    EXPECT_TRUE(s.bonus_step());
    EXPECT_FALSE(s.bonus_step());
    EXPECT_EQ(s.score, 501);
    EXPECT_EQ(s.time_left, 0);
    EXPECT_FALSE(s.bonus_step());
    EXPECT_EQ(s.time_left, 0);
}

TEST(CaveClock, StartsWithThePlayer) {
    Sim s;
    s.setup(cave_of({"aaaaa", "al00a", "aaaaa"}));
    run_ticks(s, 9);  // the start explosion
    EXPECT_EQ(s.time_left, 100);
    EXPECT_EQ(s._sec, 0);
    run_ticks(s, 7);  // born in tick 9; seven tick ends alive
    EXPECT_EQ(s.time_left, 100);
    // Tick 16 is the eighth tick end with a living player. Eight ticks make a second, so the clock
    // drops and _sec, the ticks counted so far, returns to 0.
    s.tick(NONE);
    EXPECT_EQ(s.time_left, 99);
    EXPECT_EQ(s._sec, 0);
}

TEST(CaveClock, RunningOutBlowsThePlayerUpAtItsNextStep) {
    CaveDef def = cave_of({"aaaaa", "a010a", "aaaaa"});
    def.time = 1;
    Sim s;
    s.setup(def);
    // Ticks 0 to 7 use up the one second. The time-up is noted at the end of tick 7, after the
    // player's step, so the blast waits for tick 8.
    run_ticks(s, 8);
    EXPECT_EQ(s.time_left, 0);
    EXPECT_TRUE(s.time_up);
    EXPECT_TRUE(s.player_alive);
    s.tick(NONE);
    EXPECT_FALSE(s.player_alive);
    EXPECT_EQ(s.player_dead_tick, 8);
    EXPECT_EQ(kinds_of(s), std::vector<K>{K::explode});
}

TEST(CaveClock, TimeZeroOrLessNeverRunsOut) {
    for (int t : {0, -5}) {
        CaveDef def = cave_of({"aaaaa", "a010a", "aaaaa"});
        def.time = t;
        Sim s;
        s.setup(def);
        run_ticks(s, 100);
        EXPECT_FALSE(s.time_up);
        EXPECT_TRUE(s.player_alive);
        EXPECT_EQ(s.time_left, t);
    }
}

TEST(CaveClock, StopsWhenThePlayerDiesOrLeaves) {
    Sim s;
    s.setup(cave_of({"aaaaa", "a010a", "aaaaa"}));
    run_ticks(s, 3);
    s.tick(TickInput{-1, false, true});
    run_ticks(s, 40);
    EXPECT_EQ(s.time_left, 100);
    // The tick in which the player dies is not counted, only the three before it.
    EXPECT_EQ(s._sec, 3);

    s.setup(cave_of({"aaaaa", "a1m0a", "aaaaa"}, 0));
    run_ticks(s, 7);
    // Seven ticks are counted, so this one would complete the second. The player is gone by its
    // end, and the clock stays at 100. Leaving is no death, so the dead tick remains -1.
    s.tick(RIGHT);
    EXPECT_TRUE(s.level_complete);
    run_ticks(s, 40);
    EXPECT_EQ(s.time_left, 100);
    EXPECT_EQ(s.player_dead_tick, -1);
}

}  // namespace
}  // namespace zumro::cave
