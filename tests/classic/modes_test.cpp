// The play-mode rules: the time challenge's limit, the cave of the day's
// seed, key and parameters, the endless depths, and make_cave's tries.
#include "classic/scripts/modes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "classic/scripts/replay.h"

namespace zumro::cave {
namespace {

// The nine tile characters fill the 3 by 3 grid. Solution and tutorial keep their defaults, so
// each test sets the ones its rule depends on.
CaveDef catalogue_cave() {
    CaveDef c;
    c.width = 3;
    c.height = 3;
    c.tiles = "aaaa1aaaa";
    c.time = 150;
    c.id = "mine4";
    return c;
}

TEST(Modes, KeysTitlesAndWhichAreGenerated) {
    ASSERT_EQ(Modes::IDS.size(), 4u);
    EXPECT_EQ(Modes::IDS[0], "time");
    EXPECT_EQ(Modes::IDS[1], "dark");
    EXPECT_EQ(Modes::IDS[2], "endless");
    EXPECT_EQ(Modes::IDS[3], "daily");
    EXPECT_EQ(Modes::name("time"), "تحدّي الوقت");
    EXPECT_EQ(Modes::name("dark"), "الظلام");
    EXPECT_EQ(Modes::name("endless"), "مغارة لا تنتهي");
    EXPECT_EQ(Modes::name("daily"), "مغارة اليوم");
    // An unknown key gives an empty title.
    EXPECT_EQ(Modes::name(""), "");
    for (const char* m : {"endless", "daily"}) EXPECT_TRUE(Modes::is_special(m)) << m;
    // Keys match exactly: a capital letter or a trailing blank is enough to make a key unknown.
    for (const char* m : {"time", "dark", "", "Endless", "daily "}) EXPECT_FALSE(Modes::is_special(m)) << m;
}

TEST(Modes, TimeChallengeLimit) {
    struct Case {
        const char* what;
        std::string solution;
        int time;
        int limit;
    };
    // A solution counts at 8 ticks a second: 400 ticks are 50 s, times 1.6 is 80, plus 10 is 90.
    // Without a solution the limit fits 0.64 of the cave's time plus 10, so 150 gives 96 + 10 =
    // 106. Nothing goes below 25. A solution of only bad tokens is not an empty one: it counts as
    // 0 ticks and gets the minimum instead of falling back to the cave's time.
    const Case cases[] = {
        {"400 ticks", ".10 R190 L200", 150, 90},
        {"5 ticks", "R5", 150, 25},  // ceil(1.0) + 10 = 11, raised to the minimum
        {"time 150, no solution", "", 150, 106},
        {"default time, no solution", "", CaveDef{}.time, 74},
        {"no time on the clock", "", 0, 25},
        {"only bad tokens", "xyz", 150, 25},
        {"1 tick", "R", 150, 25},
        {"93 ticks", "R93", 999, 29},  // 11.625 x 1.6 = 18.6 -> 19 + 10
    };
    for (const auto& c : cases) {
        CaveDef cave = catalogue_cave();
        cave.solution = c.solution;
        cave.time = c.time;
        const CaveDef played = Modes::cave_for("time", cave);
        EXPECT_EQ(played.time, c.limit) << c.what;
        EXPECT_EQ(cave.time, c.time) << c.what;  // the given record is not changed
        CaveDef rest = played;
        rest.time = cave.time;
        EXPECT_EQ(rest.tiles, cave.tiles);
        EXPECT_EQ(rest.solution, cave.solution);
        EXPECT_EQ(rest.id, cave.id);
    }
}

TEST(Modes, CaveForLeavesOtherModesAndLessonsAlone) {
    CaveDef c = catalogue_cave();
    // These 400 ticks would give a limit of 90, so a time still at 150 shows that the rule was not
    // applied.
    c.solution = "R400";
    for (const char* mode : {"dark", "endless", "daily", "", "TIME"}) {
        const CaveDef played = Modes::cave_for(mode, c);
        EXPECT_EQ(played.time, c.time) << mode;
        EXPECT_EQ(played.tiles, c.tiles) << mode;
    }
    // A lesson keeps its own time even in the time challenge.
    c.tutorial = true;
    EXPECT_EQ(Modes::cave_for("time", c).time, 150);
}

TEST(Modes, CaveOfTheDay) {
    // The seed is the date read as one number: 2026 * 10000 + 12 * 100 + 31.
    EXPECT_EQ(Modes::daily_seed({2026, 12, 31}), 20261231);
    EXPECT_EQ(Modes::daily_seed({2027, 1, 5}), 20270105);
    EXPECT_EQ(Modes::daily_key({2026, 12, 31}), "2026-12-31");
    EXPECT_EQ(Modes::daily_key({2027, 1, 5}), "2027-01-05");
    // The year is padded to four digits, which keeps each key ten characters long.
    EXPECT_EQ(Modes::daily_key({987, 3, 9}), "0987-03-09");

    struct Case {
        int64_t seed;
        Modes::Params params;
    };
    // World is seed % 5 and n is 3 + (seed / 5) % 9. For 37 that is world 2 and 3 + 7 = 10; for 45
    // the quotient 9 comes round to 0, so n is 3 again. The last seed does not fit in 32 bits and
    // would give other parameters if it were narrowed.
    const Case cases[] = {
        {37, {2, 10}},
        {45, {0, 3}},
        {44, {4, 11}},
        {0, {0, 3}},
        {20261231, {1, 8}},
        {20270105, {0, 10}},
        {int64_t{9000000003}, {3, 3}},
    };
    for (const auto& c : cases) EXPECT_EQ(Modes::daily_params(c.seed), c.params) << c.seed;
    // The parameters repeat every 45 seeds, so 400 in a row meet each pair several times. The
    // seeds need not be real dates.
    for (int64_t s = 19000101; s < 19000101 + 400; ++s) {
        const auto p = Modes::daily_params(s);
        EXPECT_TRUE(p.world >= 0 && p.world <= 4 && p.n >= 3 && p.n <= 11) << s;
    }

    // This reads the real clock, so only ranges can be checked.
    const Modes::Date d = Modes::today();
    EXPECT_GE(d.year, 2024);
    EXPECT_TRUE(d.month >= 1 && d.month <= 12);
    EXPECT_TRUE(d.day >= 1 && d.day <= 31);
    EXPECT_EQ(Modes::daily_key(d).size(), 10u);
}

TEST(Modes, EndlessDepths) {
    // The world goes round every five depths, while n grows by 1.6 a depth, rounded down, from 3
    // up to a cap of 19. Depth 4 gives 3 + 4.8, so 7; depth 12 would give 20 and is held to 19.
    const Modes::Params first[] = {{0, 3},  {1, 4},  {2, 6},  {3, 7},  {4, 9},  {0, 11},
                                   {1, 12}, {2, 14}, {3, 15}, {4, 17}, {0, 19}, {1, 19}};
    for (int depth = 1; depth <= 12; ++depth)
        EXPECT_EQ(Modes::endless_params(depth), first[depth - 1]) << depth;
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(Modes::endless_params(40), (Modes::Params{4, 19}));
    EXPECT_EQ(Modes::endless_params(1000000), (Modes::Params{4, 19}));
}

// make_cave's loop with a stand-in generator and fitter.
struct Calls {
    // One entry per generated cave, so the size is also the number of tries begun.
    std::vector<int64_t> seeds;
    int pass_at = -1;  // the try whose cave passes, -1 never
};

// World 2 and n 7 are fixed. The fitter decides by try index alone, so a test chooses which try
// passes and during which one the cancel flag is raised.
std::optional<CaveDef> run(Calls& calls, int64_t seed, int tries, std::atomic<bool>* cancel = nullptr,
                           int cancel_at = -1) {
    return Modes::_make_cave_with(
        [&](int world, int n, int64_t s) {
            CaveDef c;
            c.world = world;
            c.n = n;
            c.seed = s;
            calls.seeds.push_back(s);
            return c;
        },
        [&](const CaveDef& c) -> std::optional<CaveDef> {
            // The generator has already recorded this try's seed, so the size less one is the
            // index of the current try, from 0.
            const int k = static_cast<int>(calls.seeds.size()) - 1;
            if (k == cancel_at && cancel) cancel->store(true);
            if (k != calls.pass_at) return std::nullopt;
            // The copy keeps the seed, which lets a test tell which try was returned.
            CaveDef out = c;
            out.solution = "R";
            return out;
        },
        2, 7, seed, tries, cancel);
}

TEST(Modes, MakeCaveTriesSeedsSevenThousandNineHundredNineteenApart) {
    Calls all_fail;
    EXPECT_FALSE(run(all_fail, 100, 14).has_value());
    ASSERT_EQ(all_fail.seeds.size(), 14u);
    for (int k = 0; k < 14; ++k) EXPECT_EQ(all_fail.seeds[k], 100 + k * 7919);

    Calls third;
    third.pass_at = 2;
    const auto c = run(third, 5, 14);
    ASSERT_TRUE(c.has_value());
    // Index 2 is the third try: 5 + 15838 = 15843. No fourth seed is drawn after a pass.
    EXPECT_EQ(c->seed, 5 + 2 * 7919);
    EXPECT_EQ(c->world, 2);
    EXPECT_EQ(c->n, 7);
    EXPECT_EQ(third.seeds.size(), 3u);

    Calls none;
    EXPECT_FALSE(run(none, 5, 0).has_value());
    EXPECT_TRUE(none.seeds.empty());

    // Seeds are 64-bit; the last ones wrap rather than overflow.
    Calls big;
    run(big, INT64_MAX - 7919, 3);
    ASSERT_EQ(big.seeds.size(), 3u);
    EXPECT_EQ(big.seeds[1], INT64_MAX);
    // One step past INT64_MAX is INT64_MIN, so 7919 steps end at INT64_MIN + 7918. A plain signed
    // addition would be undefined here.
    EXPECT_EQ(big.seeds[2], INT64_MIN + 7918);
}

TEST(Modes, MakeCaveLooksAtTheCancelFlagBeforeEachTry) {
    std::atomic<bool> cancel{true};
    Calls set_before;
    EXPECT_FALSE(run(set_before, 1, 14, &cancel).has_value());
    // Not even the generator runs when the flag is already up.
    EXPECT_TRUE(set_before.seeds.empty());

    // Set during the second try: that try still ends, no third begins.
    cancel = false;
    Calls set_during;
    EXPECT_FALSE(run(set_during, 1, 14, &cancel, 1).has_value());
    EXPECT_EQ(set_during.seeds.size(), 2u);

    // A try that passes while the flag is set is still returned.
    cancel = false;
    // The try at index 1 both raises the flag and passes, and the pass wins.
    Calls pass_during;
    pass_during.pass_at = 1;
    EXPECT_TRUE(run(pass_during, 1, 14, &cancel, 1).has_value());
}

TEST(Modes, MakeCaveEmptyWithoutGenerating) {
    std::atomic<bool> cancel{true};
    // With the real generator: a raised flag, no tries and a negative count all give an empty
    // result.
    EXPECT_FALSE(Modes::make_cave(0, 3, 45, 14, &cancel).has_value());
    EXPECT_FALSE(Modes::make_cave(0, 3, 45, 0).has_value());
    EXPECT_FALSE(Modes::make_cave(0, 3, 45, -1).has_value());
}

// The caves the modes offer: each carries a solution that finishes it.
TEST(Modes, MadeCavesCarryASolutionThatFinishesThem) {
    std::vector<std::pair<Modes::Params, int64_t>> builds;
    for (const Modes::Date d :
         {Modes::Date{2026, 12, 31}, Modes::Date{2027, 1, 1}, Modes::Date{2027, 2, 14}}) {
        const int64_t seed = Modes::daily_seed(d);
        builds.push_back({Modes::daily_params(seed), seed});
    }
    // Depth 13 lies beyond the cap, so it builds world 2 with n 19.
    for (int depth : {1, 4, 9, 13}) builds.push_back({Modes::endless_params(depth), 1000 + depth});
    int made = 0;
    for (const auto& [p, seed] : builds) {
        const std::optional<CaveDef> c = Modes::make_cave(p.world, p.n, seed);
        // A build may use up its tries without a cave. That is allowed here, and the count after
        // the loop limits how often.
        if (!c) continue;
        ++made;
        SCOPED_TRACE(testing::Message() << "world " << p.world << " n " << p.n << " seed " << seed);
        EXPECT_FALSE(c->solution.empty());
        EXPECT_GE(c->quota, 4);
        EXPECT_TRUE(c->time >= 150 && c->time <= 600);
        const ReplayResult r = Replay::run(*c, c->solution, 6000, false);
        EXPECT_TRUE(r.complete);
        // The same day builds the same cave.
        const std::optional<CaveDef> again = Modes::make_cave(p.world, p.n, seed);
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->tiles, c->tiles);
        EXPECT_EQ(again->solution, c->solution);
    }
    // At least five of the seven builds must succeed; without this the loop could skip them all
    // and still pass.
    EXPECT_GE(made, 5);
}

}  // namespace
}  // namespace zumro::cave
