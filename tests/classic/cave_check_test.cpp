// The fitter: its two formulas, the cut threshold, each refusal on a cave
// made to cause it, and the promise every fitted cave keeps: the stored moves
// finish it.
#include "classic/scripts/cave_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classic/scripts/cave_gen.h"
#include "classic/scripts/replay.h"
#include "classic/scripts/solver.h"

namespace zumro::cave {
namespace {

CaveDef cave_of(const std::vector<std::string>& rows) {
    CaveDef c;
    c.width = static_cast<int>(rows[0].size());
    c.height = static_cast<int>(rows.size());
    for (const auto& r : rows) c.tiles += r;
    c.name = "test";
    c.seed = 5;
    return c;
}

int count4(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '4'));
}

// A room of `reach` open columns (player top left, `reach` diamonds resting
// on the floor, the exit top right) beside a sealed box of three columns
// given as four rows. With exit_sealed the exit is in the box instead.
CaveDef room(int reach, const std::vector<std::string>& box, bool exit_sealed = false) {
    const int w = reach + 6;
    std::vector<std::string> rows(6, std::string(static_cast<size_t>(w), 'a'));
    for (int y = 1; y <= 4; ++y) {
        for (int x = 1; x <= reach; ++x) rows[y][x] = y == 4 ? '4' : '2';
        for (int x = 0; x < 3; ++x) rows[y][reach + 2 + x] = box[y - 1][x];
    }
    rows[1][1] = '1';
    if (!exit_sealed) rows[1][reach] = 'm';
    return cave_of(rows);
}

TEST(CaveCheck, QuotaFormula) {
    struct Case {
        int reach;
        double share;
        int quota;
    };
    const Case cases[] = {
        {15, 0.7, 11},                                           // 10.5 rounds up
        {45, 0.7, 31},                                           // the product is just below 31.5
        {10, 0.7, 7},  {34, 0.7, 24}, {8, 0.7, 6}, {6, 0.7, 4},  // 4.2
        {5, 0.7, 4},   {0, 0.7, 4},   {1, 1.0, 4}, {100, 1.0, 100}, {9, 0.5, 5},  // 4.5 rounds up
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaveCheck::fitted_quota(c.reach, c.share), c.quota) << c.reach << " x " << c.share;
}

TEST(CaveCheck, TimeFormula) {
    struct Case {
        int ticks;
        int seconds;
    };
    const Case cases[] = {
        {400, 235}, {205, 150},  {206, 151},  {0, 150},    {-50, 150},        {1, 150},
        {320, 200}, {1234, 600}, {1235, 600}, {3200, 600}, {2147483647, 600}, {633, 337},
    };
    for (const auto& c : cases) EXPECT_EQ(CaveCheck::fitted_time(c.ticks), c.seconds) << c.ticks;
    for (int t = 0; t < 4000; t += 7) {
        EXPECT_GE(CaveCheck::fitted_time(t), CaveCheck::TIME_MIN);
        EXPECT_LE(CaveCheck::fitted_time(t), CaveCheck::TIME_MAX);
    }
}

TEST(CaveCheck, HowManyDiamondsMayStayOutOfReach) {
    struct Case {
        int left;
        int total;
        bool too_many;
    };
    const Case cases[] = {
        {6, 40, false}, {7, 40, true},  {2, 10, false}, {3, 10, true},    {2, 8, false},   {3, 8, true},
        {0, 8, false},  {3, 20, false}, {4, 20, true},  {15, 100, false}, {16, 100, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaveCheck::_too_many_left(c.left, c.total), c.too_many) << c.left << " of " << c.total;
}

TEST(CaveCheck, MalformedCavesAreRefusedBeforeAnyRun) {
    const CaveDef good = room(10, {"222", "222", "222", "222"});
    struct Case {
        CaveDef cave;
        const char* reason;
    };
    std::vector<Case> cases;
    CaveDef c = good;
    c.tiles.pop_back();
    cases.push_back({c, "tiles hold 95 characters for 96 cells"});
    c = good;
    c.tiles += "4444";
    cases.push_back({c, "tiles hold 100 characters for 96 cells"});
    c = good;
    c.tiles = "";
    cases.push_back({c, "tiles hold 0 characters for 96 cells"});
    c = good;
    c.tiles.replace(20, 1, "k{1010}");
    cases.push_back({c, "tiles hold braces"});
    c = good;
    c.tiles[20] = '}';
    cases.push_back({c, "tiles hold braces"});
    c = good;
    c.width = 0;
    cases.push_back({c, "cave size 0 x 6 is outside 1 to 256"});
    c = good;
    c.width = 100000;
    c.height = 100000;
    cases.push_back({c, "cave size 100000 x 100000 is outside 1 to 256"});
    c = good;
    c.height = -3;
    cases.push_back({c, "cave size 16 x -3 is outside 1 to 256"});
    for (const auto& k : cases) {
        const FitResult f = CaveCheck::fit(k.cave, 0.7);
        EXPECT_FALSE(f.ok);
        EXPECT_EQ(f.reason, k.reason);
    }
}

TEST(CaveCheck, RefusalsInTheirOrder) {
    struct Case {
        const char* what;
        CaveDef cave;
        const char* reason;
    };
    // The player shut in beside an enemy, with 8 diamonds elsewhere.
    const CaveDef shut_in = cave_of({
        "aaaaaaaaaaaa",
        "a1b22222222a",
        "aa2222222m2a",
        "a2222222222a",
        "a4444444422a",
        "aaaaaaaaaaaa",
    });
    // Neither a start door nor a player.
    const CaveDef nobody = cave_of({
        "aaaaaaaaaaaa",
        "a222222222ma",
        "a4444444422a",
        "aaaaaaaaaaaa",
    });
    const Case cases[] = {
        {"7 diamonds", room(7, {"222", "222", "222", "222"}), "too few diamonds"},
        {"shut in", shut_in, "dead while collecting"},
        {"nobody", nobody, "run: gone"},
        {"5 of 10 reachable", room(5, {"222", "222", "244", "444"}), "the bot takes only 5"},
        {"7 of 40 left", room(33, {"222", "422", "444", "444"}), "7 of 40 diamonds out of reach"},
        {"3 of 13 left", room(10, {"222", "222", "222", "444"}), "3 of 13 diamonds out of reach"},
        {"exit sealed", room(10, {"m22", "222", "222", "224"}, true), "second run: no way"},
    };
    for (const auto& c : cases) {
        const FitResult f = CaveCheck::fit(c.cave, 0.7);
        EXPECT_FALSE(f.ok) << c.what;
        EXPECT_EQ(f.reason, c.reason) << c.what;
    }
}

void expect_fitted(const CaveDef& given, const FitResult& f, double share) {
    ASSERT_TRUE(f.ok) << f.reason;
    EXPECT_EQ(f.reason, "");
    EXPECT_EQ(f.cave.tiles.size(), given.tiles.size());
    for (size_t i = 0; i < given.tiles.size(); ++i)
        if (f.cave.tiles[i] != given.tiles[i]) {
            EXPECT_EQ(given.tiles[i], '4') << i;
            EXPECT_EQ(f.cave.tiles[i], '2') << i;
        }
    EXPECT_EQ(count4(f.cave.tiles) + f.cut, count4(given.tiles));
    EXPECT_EQ(f.cave.quota, CaveCheck::fitted_quota(f.diamonds, share));
    EXPECT_LE(f.cave.quota, std::max(4, f.diamonds));
    EXPECT_GE(f.cave.quota, 4);
    EXPECT_EQ(f.cave.time, CaveCheck::fitted_time(f.ticks));
    // Everything else is the given record's.
    EXPECT_EQ(f.cave.name, given.name);
    EXPECT_EQ(f.cave.seed, given.seed);
    EXPECT_EQ(f.cave.world, given.world);
    EXPECT_EQ(f.cave.n, given.n);
    EXPECT_EQ(f.cave.width, given.width);
    EXPECT_EQ(f.cave.solution, given.solution);
    const ReplayResult r = Replay::run(f.cave, f.moves, CaveCheck::REPLAY_TICKS, false);
    EXPECT_TRUE(r.complete);
}

TEST(CaveCheck, EveryDiamondInReachKeepsThemAll) {
    const CaveDef c = room(10, {"222", "222", "222", "222"});
    const CaveDef copy = c;
    const FitResult f = CaveCheck::fit(c, 0.7);
    expect_fitted(c, f, 0.7);
    EXPECT_EQ(f.cut, 0);
    EXPECT_EQ(f.diamonds, 10);
    EXPECT_EQ(f.cave.quota, 7);
    EXPECT_EQ(f.cave.tiles, c.tiles);
    EXPECT_EQ(f.hunt_ticks, 0);
    EXPECT_EQ(c.tiles, copy.tiles);
    EXPECT_EQ(c.quota, copy.quota);
    EXPECT_EQ(c.time, copy.time);
}

TEST(CaveCheck, DiamondsOutOfReachAreCutToDirt) {
    // 34 in reach and 6 sealed away: 6 of 40 may stay, and all 6 are cut.
    const CaveDef c = room(34, {"222", "222", "444", "444"});
    const FitResult f = CaveCheck::fit(c, 0.7);
    expect_fitted(c, f, 0.7);
    EXPECT_EQ(f.cut, 6);
    EXPECT_EQ(f.diamonds, 34);
    EXPECT_EQ(f.cave.quota, 24);
    EXPECT_EQ(count4(f.cave.tiles), 34);

    // With 10 diamonds the floor of 2 applies.
    const FitResult g = CaveCheck::fit(room(8, {"222", "222", "222", "244"}), 0.7);
    ASSERT_TRUE(g.ok) << g.reason;
    EXPECT_EQ(g.cut, 2);
    EXPECT_EQ(g.diamonds, 8);
    EXPECT_EQ(g.cave.quota, 6);
}

TEST(CaveCheck, GeneratedCavesFitOrSayWhy) {
    const std::vector<std::string> reasons = {
        "too few diamonds", "dead while collecting", "run: ", "the bot takes only ", " diamonds out of reach",
        "second run: ",     "replay does not finish"};
    int passed = 0;
    for (int world = 0; world < CaveGen::WORLDS; ++world) {
        for (int n : {0, 6, 12, 19}) {
            for (int64_t seed : {int64_t{1}, int64_t{2}, int64_t{0x7fffffff12345678}}) {
                const CaveDef c = CaveGen::make(world, n, seed);
                const FitResult f = CaveCheck::fit(c, 0.7);
                SCOPED_TRACE(testing::Message() << "world " << world << " n " << n << " seed " << seed);
                if (f.ok) {
                    ++passed;
                    expect_fitted(c, f, 0.7);
                    EXPECT_GE(f.hunt_ticks, 0);
                } else {
                    EXPECT_TRUE(std::any_of(reasons.begin(), reasons.end(), [&](const std::string& r) {
                        return f.reason.find(r) != std::string::npos;
                    })) << f.reason;
                }
            }
        }
    }
    EXPECT_GT(passed, 0);
}

// The probing copy of a cave, as the fitter plays it first.
CaveDef probe_of(const CaveDef& c) {
    CaveDef p = c;
    p.time = CaveCheck::PROBE_TIME;
    p.quota = count4(c.tiles);
    return p;
}

TEST(CaveCheck, ProbingRetriesAfterADeathButNotAfterGivingUp) {
    // Generated caves on which the bot with seed 1 dies, or gives up, while
    // the bot with seed 8 collects everything.
    const CaveDef dies = CaveGen::make(0, 3, 1);
    const SolveResult d1 = Solver().solve(probe_of(dies), 1, true);
    const SolveResult d8 = Solver().solve(probe_of(dies), 8, true);
    ASSERT_EQ(d1.reason, "dead");
    ASSERT_TRUE(d8.ok);
    const FitResult retried = CaveCheck::fit(dies, 0.7);
    ASSERT_TRUE(retried.ok) << retried.reason;
    EXPECT_EQ(retried.moves, d8.moves);
    EXPECT_EQ(retried.ticks, d8.ticks);
    EXPECT_EQ(retried.cut, 0);

    const CaveDef stuck = CaveGen::make(0, 6, 1);
    const SolveResult s1 = Solver().solve(probe_of(stuck), 1, true);
    ASSERT_EQ(s1.reason, "no way");
    ASSERT_TRUE(Solver().solve(probe_of(stuck), 8, true).ok);
    const FitResult kept = CaveCheck::fit(stuck, 0.7);
    EXPECT_FALSE(kept.ok);
    EXPECT_NE(kept.reason.find("of 28 diamonds out of reach"), std::string::npos) << kept.reason;
}

TEST(CaveCheck, ACutCaveThatCannotBeEmptiedAsksOnlyForWhatTheBotTook) {
    // On this generated cave the probing run gives up with 4 diamonds left,
    // all of them moved off the cells the tiles hold them in: none is cut,
    // the cut cave still holds 33, no run collects them all, and the second
    // round passes with the quota set to the 29 the bot took. (The cave and
    // the counts move with the generator's and the bot's golden digests.)
    const CaveDef c = CaveGen::make(4, 10, 1);
    const SolveResult probe = Solver().solve(probe_of(c), 1, true);
    ASSERT_EQ(probe.reason, "no way");
    ASSERT_EQ(probe.collected, 29);
    const FitResult f = CaveCheck::fit(c, 0.7);
    expect_fitted(c, f, 0.7);
    EXPECT_EQ(f.cut, 0);
    EXPECT_EQ(count4(f.cave.tiles), 33);
    EXPECT_EQ(f.diamonds, 29);
    EXPECT_EQ(f.cave.quota, 20);
}

TEST(CaveCheck, TheSameCaveFitsTheSameWay) {
    const CaveDef c = CaveGen::make(3, 5, 77);
    const FitResult a = CaveCheck::fit(c, 0.7);
    const FitResult b = CaveCheck::fit(c, 0.7);
    EXPECT_EQ(a.ok, b.ok);
    EXPECT_EQ(a.reason, b.reason);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_EQ(a.cave.tiles, b.cave.tiles);
    EXPECT_EQ(a.hunt_ticks, b.hunt_ticks);
}

TEST(CaveCheck, HuntingTicksCountHuntersUntilTheEnd) {
    // A protozoa eight cells off hunts the player down its corridor.
    CaveDef c = cave_of({
        "aaaaaaaaaaaa",
        "a1000000b00a",
        "aaaaaaaaaaaa",
    });
    c.hunt = true;
    const int hunted = CaveCheck::hunting_ticks(c, ".200");
    EXPECT_GT(hunted, 0);
    EXPECT_LT(hunted, 40);  // one hunter, and the player is caught within a few dozen ticks
    EXPECT_EQ(CaveCheck::hunting_ticks(c, ".1000"), hunted);  // nothing counted after the death
    EXPECT_EQ(CaveCheck::hunting_ticks(c, ".2"), 2);
    EXPECT_EQ(CaveCheck::hunting_ticks(c, ""), 0);
    c.hunt = false;
    EXPECT_EQ(CaveCheck::hunting_ticks(c, ".200"), 0);
    c.width = 0;  // refused by the simulator
    EXPECT_EQ(CaveCheck::hunting_ticks(c, ".200"), 0);
}

}  // namespace
}  // namespace zumro::cave
