/*
 * Pins the garage tables and the arithmetic on them: row order, prices, the fallback for an
 * unknown id and the effect of upgrades. Cars::stats takes a car's table row and raises it by the
 * UpgradeLevels given, and expect_stats compares the result field by field. The expected figures
 * are written out by hand, so a changed row or factor fails here.
 */
#include "racing/cars.h"

#include <gtest/gtest.h>

namespace zumro::race {
namespace {

// The factors are products of doubles and may differ in the last bits, hence the tolerance; wheel
// is compared exactly.
void expect_stats(const CarStats& got, const CarStats& want) {
    EXPECT_NEAR(got.engine, want.engine, 1e-12);
    EXPECT_NEAR(got.speed, want.speed, 1e-12);
    EXPECT_NEAR(got.grip, want.grip, 1e-12);
    EXPECT_NEAR(got.tank, want.tank, 1e-12);
    EXPECT_NEAR(got.susp, want.susp, 1e-12);
    EXPECT_NEAR(got.air, want.air, 1e-12);
    EXPECT_EQ(got.wheel, want.wheel);
}

TEST(RaceCars, GarageRowsInOrder) {
    const char* ids[] = {"mine", "beetle", "crawler", "rocket", "fortress"};
    const int prices[] = {0, 400, 1000, 2000, 3200};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Cars::CARS[i].id, ids[i]);
        EXPECT_EQ(Cars::CARS[i].price, prices[i]);
        // Comparing addresses shows that the lookup hands out the table row itself and no copy.
        EXPECT_EQ(&Cars::car(ids[i]), &Cars::CARS[i]);
        EXPECT_GE(Cars::CARS[i].stats.wheel, 24);
        EXPECT_LE(Cars::CARS[i].stats.wheel, 26);
        EXPECT_EQ(Cars::LOOKS[i].id, ids[i]);
        EXPECT_EQ(&Cars::look(ids[i]), &Cars::LOOKS[i].look);
        EXPECT_GE(Cars::LOOKS[i].look.body.size(), 10u);
        EXPECT_EQ(Cars::LOOKS[i].look.window.size(), 4u);
    }
    EXPECT_EQ(Cars::CARS[0].name, "عربة المنجم");
    EXPECT_EQ(Cars::UPGRADES[0].id, "engine");
    EXPECT_EQ(Cars::UPGRADES[1].id, "tires");
    EXPECT_EQ(Cars::UPGRADES[2].id, "tank");
    EXPECT_EQ(Cars::UPGRADES[3].id, "springs");
    EXPECT_EQ(Cars::UPGRADES[3].desc, "ارتداد أقل وتحكم أحسن بالهوا");
}

TEST(RaceCars, UnknownIdFallsBackToTheMineCar) {
    EXPECT_EQ(&Cars::car("tractor"), &Cars::CARS[0]);
    EXPECT_EQ(&Cars::car(""), &Cars::CARS[0]);
    EXPECT_EQ(&Cars::look("tractor"), &Cars::LOOKS[0].look);
    expect_stats(Cars::stats("tractor", {}), Cars::CARS[0].stats);
}

TEST(RaceCars, PriceOfClampsTheLevel) {
    struct Case {
        int level, price;
    };
    for (Case c : {Case{-1, 80}, Case{0, 80}, Case{1, 160}, Case{2, 260}, Case{3, 380}, Case{4, 520},
                   Case{5, 520}, Case{99, 520}})
        EXPECT_EQ(Cars::price_of(c.level), c.price) << c.level;
    int total = 0;
    // 80 + 160 + 260 + 380 + 520 makes 1400, the cost of taking one upgrade from nothing to its
    // top level.
    for (int l = 0; l < Cars::MAX_LEVEL; ++l) total += Cars::price_of(l);
    EXPECT_EQ(total, 1400);
}

TEST(RaceCars, StatsRaisedByUpgrades) {
    struct Case {
        const char* id;
        UpgradeLevels levels;
        CarStats want;
    };
    // Upgrades raise a stat by a fixed share per level and do not compound: two tank levels turn
    // the fortress's 1.5 into 1.5 * 1.24 = 1.86, and one engine level gives the beetle 1.07 on
    // engine and 1.03 on speed.
    const Case cases[] = {
        {"mine", {5, 5, 5, 5}, {1.35, 1.15, 1.4, 1.6, 1.4, 1.25, 25}},
        {"fortress", {.tank = 2}, {1.18, 1.0, 1.2, 1.86, 1.3, 1.05, 26}},
        {"beetle",
         {.engine = 1, .springs = 2},
         {1.05 * 1.07, 1.03 * 1.03, 1.0, 1.0, 1.1 * 1.16, 1.25 * 1.1, 24}},
        {"crawler", {}, {1.12, 0.95, 1.25, 1.15, 1.25, 1.0, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        expect_stats(Cars::stats(c.id, c.levels), c.want);
        // The table row is not raised in place.
        expect_stats(Cars::stats(c.id, c.levels), c.want);
    }
    expect_stats(Cars::car("fortress").stats, {1.18, 1.0, 1.2, 1.5, 1.3, 1.05, 26});
}

TEST(RaceCars, UpgradeLevelsById) {
    UpgradeLevels l;
    l.set_level("tires", 3);
    // An unknown id is ignored when set and reads as 0.
    l.set_level("nitro", 4);
    EXPECT_EQ(l.tires, 3);
    EXPECT_EQ(l.level("tires"), 3);
    EXPECT_EQ(l.level("nitro"), 0);
    EXPECT_EQ(l, (UpgradeLevels{.tires = 3}));
}

}  // namespace
}  // namespace zumro::race
