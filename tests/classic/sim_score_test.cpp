// Collecting, score, extra lives, the cave clock and the time bonus.
#include <gtest/gtest.h>

#include "classic/scripts/sim.h"
#include "tests/classic/sim_fixture.h"

namespace zumro::cave {
namespace {

using test::cave_of;
using test::kinds_of;
using test::run_ticks;
using K = EventKind;

constexpr TickInput NONE{};
constexpr TickInput RIGHT{0, false, false};

// A corridor of diamonds to the right of the player.
CaveDef corridor(int diamonds, int quota) {
    return cave_of({std::string(diamonds + 3, 'a'), "a1" + std::string(diamonds, '4') + "a",
                    std::string(diamonds + 3, 'a')},
                   quota);
}

TEST(CaveScore, DiamondsUpToAndBeyondTheQuota) {
    Sim s;
    s.setup(corridor(6, 5));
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
    const Case cases[] = {
        {490, 500, 15, 505, 4, 1000, 1},    // one threshold crossed
        {490, 500, 520, 1010, 5, 1500, 2},  // one jump over two thresholds
        {480, 500, 10, 490, 3, 500, 0},     // not yet
        {0, 500, 500, 500, 4, 1000, 1},     // reaching it exactly counts
        {700, 1000, 15, 715, 3, 1000, 0},   // the threshold travels with the carry-over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start_score);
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
    EXPECT_EQ(s.next_life_at, 2147483500);
    EXPECT_EQ(s.lives, 4);
}

TEST(CaveScore, TimeBonusGivesOnePointLessThanTheSecondsLeft) {
    Sim s;
    s.setup(corridor(1, 1), CarryOver{499, 3, 500});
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
    s.tick(NONE);
    EXPECT_EQ(s.time_left, 99);
    EXPECT_EQ(s._sec, 0);
}

TEST(CaveClock, RunningOutBlowsThePlayerUpAtItsNextStep) {
    CaveDef def = cave_of({"aaaaa", "a010a", "aaaaa"});
    def.time = 1;
    Sim s;
    s.setup(def);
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
    EXPECT_EQ(s._sec, 3);

    s.setup(cave_of({"aaaaa", "a1m0a", "aaaaa"}, 0));
    run_ticks(s, 7);
    s.tick(RIGHT);
    EXPECT_TRUE(s.level_complete);
    run_ticks(s, 40);
    EXPECT_EQ(s.time_left, 100);
    EXPECT_EQ(s.player_dead_tick, -1);
}

}  // namespace
}  // namespace zumro::cave
