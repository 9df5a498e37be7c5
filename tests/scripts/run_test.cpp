// The dig levels and the rules of one descent: the level table and its
// clamped lookups, the camp (refill, banking, restock, finishing), the bag
// limit, air below ground, dynamite, deaths, stars and coins, and settling
// into the saved progress through the save function the scene hands over.
#include "scripts/run.h"

#include <gtest/gtest.h>

#include <vector>

#include "scripts/levels.h"
#include "tests/scripts/dig_fixture.h"

namespace zumro::dig {

// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace that
// holds Run. Inside the unnamed namespace below it would not be found, and a failed event
// comparison would print raw bytes or numbers in place of the event's word.
void PrintTo(Run::Event e, std::ostream* os) {
    *os << Run::event_word(e);
}

namespace {

// 60 updates make one second, which is how the tick counts below turn into air and time.
constexpr double DT = 1.0 / 60;

// Feet positions in cells.
constexpr double CAMP_X = 40.0, CAMP_Y = 70.0;         // in the camp
// Right of the camp's edge at x = 82 and below the air line at y = 86, so every tick spent here
// uses air.
constexpr double DEEP_X = 200.0, DEEP_Y = 300.0;       // underground
// Only an x: the rows that use it bring their own y, 86.0 on the line and 86.01 just under it.
constexpr double SHALLOW_X = 200.0;  // below the camp's rows, above the air line

// One descent with all it needs. Pabo keeps the addresses of the world and the bodies, so those
// two are declared before it, and copying is deleted because a copy's Pabo would still point into
// the first one. The run works on this same progress: upgrades set here after the start count, and
// settling changes it.
struct Descent {
    World world;
    std::vector<Boulder> bodies;
    Pabo pabo{&world, &bodies};
    Progress progress;
    Run run;
    explicit Descent(int level) { run.start(progress, level); }
    Descent(const Descent&) = delete;
    // Feeds the position straight to the rules; Pabo himself is not moved. Each update starts its
    // event list afresh, so after several ticks only the last tick's events can be read.
    void at(double x, double y, int ticks = 1) {
        for (int i = 0; i < ticks; ++i) run.update(DT, pabo, x, y);
    }
};

std::vector<Run::Event> events_of(const Run& r) {
    return r.events;
}

// ---------------------------------------------------------------------------
// The level table

TEST(Levels, FiveLevelsWithTheirRulesAndClampedLookups) {
    EXPECT_EQ(Levels::count(), 5);
    struct Row {
        int seed, gold, diamonds, par;
        WorldOptions opts;
        int beetle, bat, burrower;
        bool tnt;
        double ambient;
        std::string mission;
    };
    const Row rows[5] = {
        {7, 22, 0, 200, {4, 0, 0, 380}, 3, 0, 0, false, 0.42, "ارجع بالمطلوب خلال 200 ثانية"},
        {21, 30, 1, 300, {10, 0, 0, 380}, 6, 3, 0, true, 0.3, "أنهِ المستوى بدون ما تموت"},
        {33, 40, 1, 360, {12, 0, 10, 380}, 4, 5, 0, true, 0.22, "أنهِ المستوى بدون ما تموت"},
        {45, 50, 2, 420, {8, 10, 6, 300}, 5, 4, 3, true, 0.22, "ارجع بالمطلوب خلال 420 ثانية"},
        {58, 70, 3, 600, {14, 12, 12, 260}, 6, 6, 5, true, 0.22, "أنهِ المستوى بدون ما تموت"},
    };
    for (int i = 0; i < 5; ++i) {
        const DigLevel& lv = Levels::get_level(i);
        const Row& r = rows[i];
        // The checks below are the same for all five levels, so the trace adds the level's index
        // to a failure.
        SCOPED_TRACE(i);
        EXPECT_EQ(lv.seed, r.seed);
        EXPECT_EQ(lv.gold, r.gold);
        EXPECT_EQ(lv.diamonds, r.diamonds);
        EXPECT_EQ(lv.par, r.par);
        const WorldOptions o = Levels::world_options(i);
        EXPECT_EQ(o.water, r.opts.water);
        EXPECT_EQ(o.lava, r.opts.lava);
        EXPECT_EQ(o.gas, r.opts.gas);
        EXPECT_EQ(o.lava_depth, r.opts.lava_depth);
        const CreatureCounts k = Levels::creature_counts(i);
        EXPECT_EQ(k.beetle, r.beetle);
        EXPECT_EQ(k.bat, r.bat);
        EXPECT_EQ(k.burrower, r.burrower);
        EXPECT_EQ(Levels::tnt_allowed(i), r.tnt);
        EXPECT_EQ(Levels::ambient(i), r.ambient);
        EXPECT_EQ(Levels::mission_text(i), r.mission);
        // Only level 1 has news, so emptiness must equal i != 1.
        EXPECT_EQ(Levels::news(i).empty(), i != 1);
        EXPECT_FALSE(lv.intro.empty()) << i;
        EXPECT_FALSE(lv.outro.empty()) << i;
    }
    EXPECT_EQ(Levels::get_level(1).name, "عروق الذهب");
    EXPECT_EQ(Levels::news(1), "جديد: الديناميت — اضغط E (أو زر «ديناميت») ليكسر الصخر الصلب");
    EXPECT_EQ(Levels::SPEAKER, "عم سالم");
    // The first pair is spelt out because the list's element type is deduced from it. Indices
    // below 0 give level 0 and those above 4 give level 4.
    for (auto [asked, got] : {std::pair{-3, 0}, {-1, 0}, {5, 4}, {12, 4}, {2, 2}}) {
        // Compares addresses: a clamped lookup must hand back the table's own entry, not merely an
        // equal one.
        EXPECT_EQ(&Levels::get_level(asked), &Levels::get_level(got)) << asked;
        EXPECT_EQ(Levels::mission_text(asked), Levels::mission_text(got));
    }
}

// ---------------------------------------------------------------------------
// A descent

TEST(Run, StartsWithTheSuppliesOfTheRecord) {
    Descent d(1);
    EXPECT_EQ(d.run.air, 100.0);
    EXPECT_EQ(d.run.air_max, 100.0);
    EXPECT_EQ(d.run.tnt, 2);
    EXPECT_TRUE(d.run.in_camp);
    EXPECT_FALSE(d.run.finished);
    EXPECT_EQ(d.run.air_fraction(), 1.0);
    // 9 is past the last level, so the run starts on index 4, whose goal is 70 gold.
    Descent clamped(9);
    EXPECT_EQ(clamped.run.level_index, 4);
    EXPECT_EQ(clamped.run.level.gold, 70);
}

TEST(Run, BankingTheGoalFinishesAndPaysStarsAndCoins) {
    struct Case {
        const char* what;
        int level, gold, diamonds;
        double seconds;
        int deaths, stars, coins;
    };
    // Coins are 8 for each gold, 80 for each diamond and 60 for each star. One star is for the
    // goal, one for the level's mission, one for half as much gold again as the goal: 22 gives 33,
    // 30 gives 45, 70 gives 105. Level 0's mission is the time, so 201 s misses its 200. Level 1's
    // is to stay alive, so 900 s without a death still earns it and a single death loses it.
    const Case cases[] = {
        {"all three stars", 0, 33, 0, 150.0, 0, 3, 33 * 8 + 3 * 60},  // 444
        {"the goal only, too slow", 0, 22, 0, 201.0, 0, 1, 22 * 8 + 60},
        {"treasure but too slow", 0, 33, 0, 250.0, 0, 2, 33 * 8 + 2 * 60},
        {"no death on level 2", 1, 30, 1, 900.0, 0, 2, 30 * 8 + 80 + 2 * 60},
        {"one death on level 2", 1, 45, 1, 100.0, 1, 2, 45 * 8 + 80 + 2 * 60},
        // The biggest bag holds 100: the treasure of 105 takes two trips.
        {"the last level in one trip", 4, 100, 3, 10.0, 0, 2, 100 * 8 + 3 * 80 + 2 * 60},
    };
    for (const Case& c : cases) {
        Descent d(c.level);
        // Level 5 makes the limit 25 + 15 * 5 = 100. It is set after the start and still counts;
        // with the plain limit of 25, level 1's 30 gold would be cut below its goal.
        d.progress.upgrades["bag"] = 5;  // room for any of these
        // Deaths come before the gold is handed out, because dying empties what Pabo carries.
        for (int i = 0; i < c.deaths; ++i) d.run.died(d.pabo);
        // The single update below adds one DT, so the clock stands at c.seconds when the goal is
        // banked.
        d.run.time = c.seconds - DT;
        d.pabo.gold = c.gold;
        d.pabo.diamonds = c.diamonds;
        d.at(CAMP_X, CAMP_Y);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(events_of(d.run), (std::vector<Run::Event>{Run::BANK, Run::DONE}));
        EXPECT_TRUE(d.run.finished);
        EXPECT_EQ(d.run.stars(), c.stars);
        EXPECT_EQ(d.run.coins_earned(), c.coins);

        int saves = 0;
        // The save function runs inside settle, after the coins and stars are in the progress;
        // saving earlier would write a file without the reward.
        EXPECT_EQ(d.run.settle([&](Progress& p) {
            ++saves;
            EXPECT_EQ(p.coins, c.coins) << "paid and recorded before the save";
            EXPECT_EQ(p.level_stars(c.level), c.stars);
        }),
                  c.coins);
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(d.progress.coins, c.coins);
        // Near, not equal: taking DT off and adding it back may round. Best times are keyed by the
        // level's index as text.
        EXPECT_NEAR(d.progress.best_time[std::to_string(c.level)], c.seconds, 1e-9);
        EXPECT_EQ(d.run.settle([&](Progress&) { ++saves; }), 0) << "a descent pays once";
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(d.progress.coins, c.coins);
    }
}

// 10 gold is under level 0's goal of 22, so the visit does not finish the run. Settling then
// returns 0, leaves the progress alone and never calls the save function.
TEST(Run, AnUnfinishedDescentSettlesNothing) {
    Descent d(0);
    d.pabo.gold = 10;
    d.at(CAMP_X, CAMP_Y);
    ASSERT_FALSE(d.run.finished);
    bool saved = false;
    EXPECT_EQ(d.run.settle([&](Progress&) { saved = true; }), 0);
    EXPECT_FALSE(saved);
    EXPECT_EQ(d.progress.coins, 0);
    EXPECT_TRUE(d.progress.best_time.empty());
    EXPECT_EQ(d.progress.level_stars(0), 0);
}

// The plain bag holds 25, so a goal of 30 gold takes two trips here, 25 and then 5. Banked amounts
// add up over the visits.
TEST(Run, TheGoalNeedsTheDiamondsTooAndFinishesAtTheVisitThatBringsThem) {
    Descent d(1);
    d.pabo.gold = 25;
    d.at(CAMP_X, CAMP_Y);
    d.at(DEEP_X, DEEP_Y);
    d.pabo.gold = 5;
    d.at(CAMP_X, CAMP_Y);
    EXPECT_EQ(d.run.banked_gold, 30);
    // BANK without DONE: the gold is enough, but 0 of the 1 diamond is banked.
    EXPECT_EQ(events_of(d.run), std::vector<Run::Event>{Run::BANK});
    EXPECT_FALSE(d.run.finished);
    d.at(DEEP_X, DEEP_Y, 60);
    d.pabo.diamonds = 1;
    d.at(DEEP_X, DEEP_Y);
    // A diamond in the bag does not count; it has to be banked in the camp.
    EXPECT_FALSE(d.run.finished);
    d.at(CAMP_X, CAMP_Y);
    EXPECT_TRUE(d.run.finished);
    EXPECT_EQ(d.run.banked_diamonds, 1);

    // After the end the rules stand still.
    const double t = d.run.time;
    d.pabo.gold = 3;
    // Ten ticks in the camp would normally bank the 3 gold. A finished run neither banks, nor
    // counts time, nor reports events.
    d.at(CAMP_X, CAMP_Y, 10);
    EXPECT_TRUE(d.run.events.empty());
    EXPECT_EQ(d.run.time, t);
    EXPECT_EQ(d.pabo.gold, 3);
}

TEST(Run, TheBagCutsExtraGoldBeforeBanking) {
    Descent d(0);
    d.pabo.gold = 30;
    d.pabo.diamonds = 4;
    d.at(DEEP_X, DEEP_Y);
    EXPECT_EQ(d.pabo.gold, 25);
    EXPECT_EQ(d.pabo.diamonds, 4) << "diamonds do not count against the bag";
    EXPECT_EQ(events_of(d.run), std::vector<Run::Event>{Run::BAG_FULL});
    d.at(DEEP_X, DEEP_Y);
    EXPECT_TRUE(d.run.events.empty()) << "reported once";

    Descent camp(0);
    camp.pabo.gold = 30;
    camp.at(CAMP_X, CAMP_Y);
    // The order shows the steps of one update: the bag is cut from 30 to 25 first, then 25 is
    // banked, which meets the goal of 22.
    EXPECT_EQ(events_of(camp.run), (std::vector<Run::Event>{Run::BAG_FULL, Run::BANK, Run::DONE}));
    EXPECT_EQ(camp.run.banked_gold, 25);
}

TEST(Run, AirFallsOnlyBelowTheAirLineAndRefillsInTheCamp) {
    struct Case {
        double x, y;
        bool in_camp;
        double air_after;  // from 50 s, after one second there
    };
    // The camp ends before x = 82 and before y = 76. In one second there the air gains a quarter
    // of the full 100, from 50 to 75; below y = 86 it loses 1, from 50 to 49; elsewhere it stays.
    const Case cases[] = {
        {CAMP_X, CAMP_Y, true, 75.0},     // 100 s refill in 4 s
        {81.99, 75.99, true, 75.0},       // the camp's edge, unrounded
        {82.0, 70.0, false, 50.0},        // on the surface right of the camp
        {40.0, 76.0, false, 50.0},        // under the camp, above the line
        {SHALLOW_X, 86.0, false, 50.0},   // on the line
        {SHALLOW_X, 86.01, false, 49.0},  // below it
        {DEEP_X, DEEP_Y, false, 49.0},
    };
    for (const Case& c : cases) {
        Descent d(0);
        d.run.air = 50.0;
        d.at(c.x, c.y, 60);
        EXPECT_EQ(d.run.in_camp, c.in_camp) << c.x << "," << c.y;
        EXPECT_NEAR(d.run.air, c.air_after, 1e-9) << c.x << "," << c.y;
    }
    Descent full(0);
    full.at(CAMP_X, CAMP_Y, 60);
    EXPECT_EQ(full.run.air, full.run.air_max) << "never above the supply";
}

TEST(Run, LowAirWarnsOnceAndAnEmptySupplySuffocatesUntilTheDeath) {
    Descent d(0);
    // Twelve ticks use 0.2 s of air, from 25.05 down to 24.85, and the warning falls inside that
    // stretch. Events are gathered tick by tick, as each update replaces the last one's.
    d.run.air = 25.05;
    std::vector<Run::Event> seen;
    for (int i = 0; i < 12; ++i) {
        d.at(DEEP_X, DEEP_Y);
        seen.insert(seen.end(), d.run.events.begin(), d.run.events.end());
    }
    EXPECT_EQ(seen, std::vector<Run::Event>{Run::LOW_AIR});
    EXPECT_TRUE(d.run.low_air_warned);

    // One tick uses about 0.0167, so the first leaves 0.0033 and the second empties the supply: 4
    // of the 5 ticks report SUFFOCATE. The low-air warning was given already, so it does not join
    // them.
    d.run.air = 0.02;  // a little over one tick
    int suffocating = 0;
    for (int i = 0; i < 5; ++i) {
        d.at(DEEP_X, DEEP_Y);
        suffocating += d.run.events == std::vector<Run::Event>{Run::SUFFOCATE};
    }
    EXPECT_EQ(suffocating, 4) << "every update once the air is gone";

    d.pabo.gold = 7;
    d.pabo.diamonds = 1;
    // SUFFOCATE only reports; the death counts when the caller calls died, which also refills the
    // air, empties the bag and re-arms the warning.
    d.run.died(d.pabo);
    EXPECT_EQ(d.run.deaths, 1);
    EXPECT_EQ(d.run.air, d.run.air_max);
    EXPECT_FALSE(d.run.low_air_warned);
    EXPECT_EQ(d.pabo.gold, 0);
    EXPECT_EQ(d.pabo.diamonds, 0);
    d.at(DEEP_X, DEEP_Y);
    EXPECT_TRUE(d.run.events.empty());

    // The camp re-arms the warning.
    d.run.air = 20.0;
    d.at(DEEP_X, DEEP_Y);
    EXPECT_EQ(events_of(d.run), std::vector<Run::Event>{Run::LOW_AIR});
    // One camp tick lifts the air only from about 20 to 20.4, still low, so it is the visit itself
    // that re-arms the warning and not a full supply.
    d.at(CAMP_X, CAMP_Y);
    d.run.air = 20.0;
    d.at(DEEP_X, DEEP_Y);
    EXPECT_EQ(events_of(d.run), std::vector<Run::Event>{Run::LOW_AIR});
}

TEST(Run, DynamiteComesFromTheUpgradesOnLevelsThatAllowIt) {
    struct Case {
        int level, tnt_level, stock;
    };
    // The stock is 2 plus 2 for each upgrade level: 0 gives 2, 3 gives 8, 5 gives 12. Level 0
    // allows no dynamite, so even upgrade 5 gives none there.
    for (const Case c : {Case{0, 0, 0}, Case{0, 5, 0}, Case{1, 0, 2}, Case{1, 3, 8}, Case{4, 5, 12}}) {
        Descent d(c.level);
        d.progress.upgrades["tnt"] = c.tnt_level;
        // Started again because the constructor already filled the supplies from a record without
        // upgrades.
        d.run.start(d.progress, c.level);
        EXPECT_EQ(d.run.tnt_stock(), c.stock);
        EXPECT_EQ(d.run.tnt, c.stock);
        for (int i = 0; i < c.stock; ++i) EXPECT_TRUE(d.run.use_tnt());
        // With none left, use_tnt refuses and the count stays at 0 instead of going negative.
        EXPECT_FALSE(d.run.use_tnt()) << "level " << c.level;
        EXPECT_EQ(d.run.tnt, 0);
        d.at(CAMP_X, CAMP_Y);
        EXPECT_EQ(d.run.tnt, c.stock) << "restocked in the camp";
    }
}

TEST(Run, TopUpgradeLevelsFromASaveStayWithinThePriceLists) {
    Descent d(4);
    // Values no shop could sell, too high and below zero. Loading accepts the text; the lookups
    // hold air, bag and dynamite to level 5.
    ASSERT_TRUE(d.progress.load_text(R"({"upgrades":{"air":50,"bag":50,"pick":-4,"drill":7,"tnt":1e9}})").ok);
    d.run.start(d.progress, 4);
    EXPECT_EQ(d.run.air_max, 100.0 + 25.0 * 5);
    EXPECT_EQ(d.run.tnt, 2 + 2 * 5);
    d.pabo.gold = 500;
    d.at(DEEP_X, DEEP_Y);
    EXPECT_EQ(d.pabo.gold, 25 + 15 * 5);
    EXPECT_EQ(d.progress.dig_radius_bonus(), 0.3);  // no pick, the second drill
}

}  // namespace
}  // namespace zumro::dig
