// The cave bot: small hand-made caves it must solve (a straight run, a push,
// a falling boulder to dodge, a grab beside lava), the caves it must refuse
// with the right reason, its two modes, the move-string form it writes, that
// its moves replay to what it saw, that a look-ahead copy allocates nothing,
// and golden digests of its solutions.
#include "classic/scripts/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "classic/scripts/cave_gen.h"
#include "classic/scripts/replay.h"
#include "tests/alloc_count.h"
#include "tests/classic/sim_fixture.h"

namespace zumro::cave {
namespace {

using test::cave_of;

uint64_t fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

// The bot's moves, replayed from tick 0, must end as the bot's run did.
void expect_replays_as_solved(const CaveDef& c, const SolveResult& r) {
    const ReplayResult rr = Replay::run(c, r.moves, 6000, false);
    EXPECT_EQ(rr.moves_total, r.ticks);
    if (r.ok) {
        EXPECT_TRUE(rr.complete);
        EXPECT_EQ(rr.ticks, r.ticks);
    } else if (r.reason == "dead") {
        EXPECT_TRUE(rr.dead);
        EXPECT_EQ(rr.ticks, r.ticks);
    } else {
        EXPECT_FALSE(rr.complete);
    }
    if (r.ok || r.reason == "dead") {
        EXPECT_EQ(rr.collected, r.collected);
        EXPECT_EQ(rr.time_left, r.time_left);
    }
}

TEST(Solver, WritesMoveStringsAsRunsOfEqualSteps) {
    Solver bot;
    EXPECT_EQ(bot.moves_text(), "");
    bot.moves = {{0, false}};
    EXPECT_EQ(bot.moves_text(), "R");
    bot.moves.clear();
    for (int i = 0; i < 10; ++i) bot.moves.push_back({-1, false});
    for (int i = 0; i < 3; ++i) bot.moves.push_back({0, false});
    bot.moves.push_back({3, false});
    for (int i = 0; i < 2; ++i) bot.moves.push_back({0, false});
    for (int i = 0; i < 2; ++i) bot.moves.push_back({3, false});
    bot.moves.push_back({1, true});
    bot.moves.push_back({1, true});
    bot.moves.push_back({2, true});
    bot.moves.push_back({1, false});
    EXPECT_EQ(bot.moves_text(), ".10 R3 D R2 D2 u2 l U");
    EXPECT_EQ(Replay::parse(bot.moves_text()), bot.moves);
}

TEST(Solver, RunsStraightToTheDiamondsAndTheExit) {
    const CaveDef c = cave_of({"aaaaaaaa", "a1444m2a", "aaaaaaaa"}, 3);
    Solver bot;
    const SolveResult r = bot.solve(c);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.reason, "");
    EXPECT_EQ(r.moves, "R4");  // tiles hold the player: no waits first
    EXPECT_EQ(r.ticks, 4);
    EXPECT_EQ(r.collected, 3);
    EXPECT_EQ(r.quota, 3);
    EXPECT_EQ(r.diamonds, 3);
    expect_replays_as_solved(c, r);
}

TEST(Solver, ACaveWithAStartDoorBeginsWithTenWaits) {
    const CaveDef c = cave_of({"aaaaaaaa", "al444m2a", "aaaaaaaa"}, 3);
    Solver bot;
    const SolveResult r = bot.solve(c);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.moves.rfind(".10 R", 0), 0u) << r.moves;
    EXPECT_EQ(r.diamonds, 3);
    expect_replays_as_solved(c, r);
}

TEST(Solver, PushesABoulderSidewaysToOpenTheWay) {
    // The boulder must go right into the gap before the diamond below it
    // can be reached; a push is eight ticks of pressing.
    const CaveDef c = cave_of({"aaaaaaa", "a130aaa", "aa4maaa", "aaaaaaa"}, 1);
    Solver bot;
    const std::vector<int> plan = [&] {
        bot.sim.setup(c);
        return bot._plan_for(bot.sim, false);
    }();
    EXPECT_EQ(plan, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 3}));
    const SolveResult r = bot.solve(c);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(r.collected, 1);
    EXPECT_EQ(r.moves.rfind("R", 0), 0u);
    EXPECT_GE(std::atoi(r.moves.c_str() + 1), PUSH_TICKS) << r.moves;
    expect_replays_as_solved(c, r);
}

TEST(Solver, RealPlansDrawTheFirstStepOrderAndBreakTiesOnAnEvenDraw) {
    // Two diamonds beside the player. A real plan draws four slot numbers
    // at the player's cell (slot k looks at (k + r) mod 4), and the second
    // diamond dequeued at the same distance replaces the first on an even
    // draw. A look-ahead plan draws nothing and keeps the fixed order.
    const CaveDef c = cave_of({"aaaaa", "a414a", "aaaaa"}, 1);
    Solver bot;
    bot.sim.setup(c);
    std::set<std::vector<int>> outcomes;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Random expect(seed);
        std::vector<int> order;
        for (uint32_t k = 0; k < 4; ++k) {
            const int d = static_cast<int>((k + uint64_t{expect.next_u32()}) % 4);
            if ((d == 0 || d == 2) && std::find(order.begin(), order.end(), d) == order.end())
                order.push_back(d);
        }
        std::vector<int> want;
        if (order.size() == 2)
            want = {expect.next_u32() % 2 == 0 ? order[1] : order[0]};
        else if (order.size() == 1)
            want = {order[0]};
        bot.rng.seed(seed);
        EXPECT_EQ(bot._plan(), want) << "seed " << seed;
        EXPECT_EQ(bot.rng.get_state(), expect.get_state()) << "seed " << seed;
        outcomes.insert(want);
    }
    EXPECT_TRUE(outcomes.count({0}) && outcomes.count({2}));
    const uint64_t before = bot.rng.get_state();
    EXPECT_EQ(bot._plan_for(bot.sim, false), (std::vector<int>{0}));
    EXPECT_EQ(bot.rng.get_state(), before);
}

TEST(Solver, NeverPlansAPushIntoTheOuterColumnOrUpward) {
    // The same boulder over the same diamond: pushable when the cell beyond
    // it lies inside the outer columns, not when it is column w - 1.
    Solver bot;
    bot.sim.setup(cave_of({"aaaaa", "a1300", "aa4aa", "aaaaa"}, 1));
    EXPECT_EQ(bot._plan_for(bot.sim, false), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 3}));
    bot.sim.setup(cave_of({"aaaa", "a130", "aa4a", "aaaa"}, 1));
    EXPECT_TRUE(bot._plan_for(bot.sim, false).empty());
    // A boulder between the player and a diamond above is never pushed up.
    bot.sim.setup(cave_of({"aaa", "a4a", "a3a", "a1a", "aaa"}, 1));
    EXPECT_TRUE(bot._plan_for(bot.sim, false).empty());
}

// A boulder drops down a shaft across the corridor; walking straight on
// gets the player crushed, so the bot must hold back and let it pass.
CaveDef falling_boulder_cave() {
    return cave_of({"aaaaaaaaa",  //
                    "aaaa3aaaa",  //
                    "aaaa0aaaa",  //
                    "aaaa0aaaa",  //
                    "aaaa0aaaa",  //
                    "a1000004m",  //
                    "aaaa0aaaa",  //
                    "aaaa0aaaa",  //
                    "aaaaaaaaa"},
                   1);
}

TEST(Solver, WaitsForAFallingBoulderToPass) {
    const CaveDef c = falling_boulder_cave();
    // Walking straight in is deadly: the check that the dodge is needed.
    const ReplayResult straight = Replay::run(c, "R7", 200, false);
    ASSERT_TRUE(straight.dead) << "the falling boulder no longer crosses the corridor in time";

    Solver bot;
    const SolveResult r = bot.solve(c);
    ASSERT_TRUE(r.ok) << r.reason << " " << r.moves;
    EXPECT_NE(r.moves.find('.'), std::string::npos) << r.moves;
    expect_replays_as_solved(c, r);
}

TEST(Solver, GrabsADiamondBesideLavaFromTheSafeCell) {
    // Lava makes its neighbours dangerous: the diamond beside it is taken
    // with a grab from the cell next to it, never walked onto.
    CaveDef c = cave_of({"aaaaaaa", "a124Vaa", "aaaaaaa"}, 1);
    c.modern = true;
    Solver bot;
    bot.sim.setup(c);
    EXPECT_EQ(bot._plan_for(bot.sim, false), (std::vector<int>{0, Solver::GRAB + 0}));

    CaveDef beside = cave_of({"aaaaaa", "a14Vaa", "aaaaaa"}, 1);
    beside.modern = true;
    bot.sim.setup(beside);
    EXPECT_EQ(bot._plan_for(bot.sim, false), (std::vector<int>{Solver::GRAB + 0}));
}

TEST(Solver, ADangerousDiamondAtTheSameDistanceNeitherReplacesNorDraws) {
    // Both diamonds lie beside lava and are grabbed from the cell above the
    // player, at the same distance. The first one met (right, in the fixed
    // order away from the player's cell) stays the target, with no draw: a
    // real plan spends only its four slot numbers at the player's cell (and
    // finds nothing when none of them looks up, the one way out).
    CaveDef c = cave_of({"aaaaaaa", "aV424Va", "aaa1aaa", "aaaaaaa"}, 1);
    c.modern = true;
    Solver bot;
    bot.sim.setup(c);
    const std::vector<int> grab_right = {1, Solver::GRAB + 0};
    EXPECT_EQ(bot._plan_for(bot.sim, false), grab_right);
    int found = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        bot.rng.seed(seed);
        Random expect(seed);
        bool up = false;
        for (uint32_t k = 0; k < 4; ++k) up |= (k + uint64_t{expect.next_u32()}) % 4 == 1;
        EXPECT_EQ(bot._plan(), up ? grab_right : std::vector<int>{}) << "seed " << seed;
        EXPECT_EQ(bot.rng.get_state(), expect.get_state()) << "seed " << seed;
        found += up;
    }
    EXPECT_GT(found, 0);
}

TEST(Solver, NormalModeLeavesOnceTheQuotaIsMetAndCollectAllGoesOn) {
    // The exit sits between the first diamond and a second, farther one.
    const CaveDef c = cave_of({"aaaaaa", "a14maa", "a2224a", "aaaaaa"}, 1);
    Solver bot;
    const SolveResult normal = bot.solve(c);
    ASSERT_TRUE(normal.ok) << normal.reason;
    EXPECT_EQ(normal.collected, 1);
    EXPECT_EQ(normal.moves, "R2");
    expect_replays_as_solved(c, normal);

    const SolveResult all = bot.solve(c, 1, true);
    ASSERT_TRUE(all.ok) << all.reason;
    EXPECT_EQ(all.collected, 2);
    expect_replays_as_solved(c, all);
}

// A corridor of 57 dirt cells before its one diamond and the exit.
CaveDef long_walk() {
    return cave_of({std::string(62, 'a'), "a1" + std::string(57, '2') + "4ma", std::string(62, 'a')}, 1);
}

TEST(Solver, RefusesCavesItCannotPlay) {
    Solver bot;
    // Diamonds walled off: 150 empty plans each answered by a wait, then
    // the 151st gives up.
    const CaveDef sealed = cave_of({"aaaaaaa", "a12a44a", "a22a44a", "aaaaaaa"}, 2);
    SolveResult r = bot.solve(sealed);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "no way");
    EXPECT_EQ(r.moves, ".150");
    EXPECT_EQ(r.ticks, 150);
    EXPECT_EQ(r.diamonds, 4);

    // Neither a start door nor a player: 200 waits, then gone.
    r = bot.solve(cave_of({"aaaa", "a24a", "aaaa"}, 1));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "gone");
    EXPECT_EQ(r.moves, ".200");

    // A cave the simulator refuses is answered at once with its reason.
    CaveDef bad;
    bad.width = 0;
    bad.height = 3;
    r = bot.solve(bad);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.reason.find("outside"), std::string::npos) << r.reason;
    EXPECT_EQ(r.moves, "");

    // The clock runs out on a long walk.
    CaveDef slow = long_walk();
    slow.time = 2;  // 16 ticks
    r = bot.solve(slow);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "time");
    EXPECT_EQ(r.time_left, 0);
    expect_replays_as_solved(slow, r);
}

TEST(Solver, TheTickLimitEndsALongSolve) {
    // A walk of 60 cells under a limit of 20 ticks.
    const CaveDef c = long_walk();
    Solver bot;
    bot.max_ticks = 20;
    const SolveResult r = bot.solve(c);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, "ticks");
    EXPECT_GE(r.ticks, 20);
    EXPECT_LE(r.ticks, 20 + 8);
}

TEST(Solver, SameSeedGivesTheSameMovesAndTheyReplay) {
    Solver a, b;
    int solved = 0;
    for (int world = 0; world < CaveGen::WORLDS; ++world) {
        for (int n : {0, 6, 13, 19}) {
            CaveDef c = CaveGen::make(world, n, 500 + n);
            SCOPED_TRACE("world " + std::to_string(world) + " n " + std::to_string(n));
            for (bool everything : {false, true}) {
                const SolveResult r1 = a.solve(c, 3, everything);
                const SolveResult r2 = b.solve(c, 3, everything);
                EXPECT_EQ(r1.moves, r2.moves);
                EXPECT_EQ(r1.reason, r2.reason);
                EXPECT_EQ(r1.ticks, r2.ticks);
                solved += r1.ok;
                expect_replays_as_solved(c, r1);
            }
        }
    }
    EXPECT_GT(solved, 0);
}

TEST(Solver, ALookAheadCopyAllocatesNothingAfterWarmUp) {
    if (!zumro::test::counting()) GTEST_SKIP() << "allocations are not counted in this build";
    const CaveDef c = CaveGen::make(3, 19, 2024);
    Solver bot;
    bot.sim.setup(c);
    for (int i = 0; i < 40; ++i) bot.sim.tick(TickInput{});
    const std::vector<int> plan = {3, 3, 0, 0, 0, 1, 2, 2};
    bot._safe(plan, plan.size());  // warm-up: the probe takes the grid's size
    const long before = zumro::test::allocations();
    for (int i = 0; i < 50; ++i) {
        bot.probe.copy_from(bot.sim);
        bot._safe(plan, plan.size());
    }
    EXPECT_EQ(zumro::test::allocations() - before, 0);
}

// Hashes of the bot's solutions pin it against unnoticed change. A change
// of the bot's rules, of the simulator's or of the generator's moves them:
// when that was meant, put the new digests here in the same commit (and
// know that stored solutions recorded by the old rules may no longer replay).
TEST(Solver, GoldenSolutionDigests) {
    struct Golden {
        int world, n;
        int64_t seed;
        bool everything;
        uint64_t digest;
    };
    const Golden golden[] = {
        {0, 0, 1, false, 0xcd25c3dfd73f15ccull},    {1, 5, 99, true, 0xcf8f21078c0f48f5ull},
        {2, 9, 4242, false, 0x3c5294a292907d55ull}, {3, 12, 6, true, 0xde02750d395cae11ull},
        {3, 12, 7, true, 0x6cfb7840d7a395a7ull},  // the player is caught: a failure is pinned too
        {4, 17, 7, false, 0x533fbb7cc5cbf56bull},
    };
    Solver bot;
    for (const Golden& g : golden) {
        const CaveDef c = CaveGen::make(g.world, g.n, g.seed);
        const SolveResult r = bot.solve(c, 1, g.everything);
        const std::string pinned = r.moves + "|" + r.reason;
        EXPECT_EQ(fnv1a(pinned), g.digest)
            << "the bot's solution of world " << g.world << ", n " << g.n << ", seed " << g.seed
            << (g.everything ? " (collect-all)" : "") << " changed (digest 0x" << std::hex << fnv1a(pinned)
            << std::dec << ", " << (r.ok ? "solved" : r.reason) << " after " << r.ticks
            << " ticks). If the bot, the simulator or the generator was changed on purpose, put the new "
               "digest in this table in the same commit; otherwise a change broke the bot's determinism.";
    }
}

}  // namespace
}  // namespace zumro::cave
