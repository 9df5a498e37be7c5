/*
 * Builds tracks from level recipes and checks the height table, the ramps, the finish and the
 * placing of cans and coins. The table holds one height every 16 px and height_at interpolates
 * between samples; y grows downwards, so negative heights are raised ground. hilly supplies
 * terrain that depends on a seed, which lets tests compare two builds that differ in one setting.
 * build starts afresh on each call, so a test can reuse a Track.
 */
#include "racing/track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zumro::race {
namespace {

RaceLevel hilly(double length, int64_t seed, int jumps = 0) {
    RaceLevel r;
    r.length = length;
    r.seed = seed;
    r.hills = 120;
    r.rough = 10;
    r.slope = -0.02;
    r.jumps = jumps;
    return r;
}

// Expected height of a ramp, k samples from its base sample. A quarter sine rises to -37.27 at k =
// 1, the lip at 2 is -54, three samples later it is down to -16, and that shelf runs on. Valid for
// k from -6 to 13 only; callers have to treat the rest as no ramp.
double ramp_up(int k) {
    if (k < 2) return -38.0 * std::sin(std::min((k + 6) / 8.0, 1.0) * std::numbers::pi / 2);
    return -38.0 * (1.0 - std::clamp((k - 2) / 3.0, 0.0, 1.0)) - 16.0;
}

TEST(RaceTrack, StartIsFlatUpTo688) {
    for (int64_t seed : {0, 7, 4242}) {
        Track t;
        t.build(hilly(9000, seed, 2));
        for (double x : {-500.0, 0.0, 260.0, 600.0, 680.0, 688.0}) {
            EXPECT_EQ(t.height_at(x), 0.0) << x;
        }
        for (double x : {-40.0, 0.0, 314.0, 680.0}) {
            Vec2 tan = t.tangent_at(x);
            EXPECT_EQ(tan.x, 1.0);
            EXPECT_EQ(tan.y, 0.0);
        }
        // 688 is sample 43, the last flat one; sample 44 at 704 is the first to carry terrain.
        EXPECT_NE(t.height_at(704), 0.0);
    }
}

TEST(RaceTrack, TableSizeAndLookupsPastEitherEnd) {
    Track t;
    t.build(hilly(6500, 3));
    ASSERT_EQ(t.heights.size(), 6500u / 16 + 500 / 16 + 800 / 16 + 2);
    const size_t n = t.heights.size();
    // Lookups past the end settle on the last but one sample, not the last.
    EXPECT_EQ(t.height_at(1e9), t.heights[n - 2]);
    EXPECT_EQ(t.height_at((n - 1) * 16.0), t.heights[n - 2]);
    EXPECT_EQ(t.height_at(-1e9), t.heights[0]);
    // Halfway between two samples is their mean.
    EXPECT_NEAR(t.height_at(2008), (t.heights[125] + t.heights[126]) / 2.0, 1e-4);

    Track endless;
    endless.build(Recipes::endless(5));
    EXPECT_EQ(endless.heights.size(), 9458u);
}

TEST(RaceTrack, SameRecipeSameTrack) {
    Track a, b;
    a.build(hilly(12000, 99, 3));
    b.build(hilly(12000, 99, 3));
    EXPECT_EQ(a.heights, b.heights);
    EXPECT_EQ(a.coins, b.coins);
    EXPECT_EQ(a.cans, b.cans);
    Track c;
    c.build(hilly(12000, 100, 3));
    EXPECT_NE(a.heights, c.heights);
}

TEST(RaceTrack, JumpRampShape) {
    // One ramp at jx = 1900 + (length - 3100) / 2 = 5000, sample 312.
    Track flat, ramp;
    flat.build(hilly(9300, 11, 0));
    ramp.build(hilly(9300, 11, 1));
    const int c = 5000 / 16;
    // Both tracks share a seed, so their difference is the ramp alone, over samples 306 to 325. It
    // also shows that adding a jump leaves the hills as they were.
    for (size_t i = 0; i < flat.heights.size(); ++i) {
        const int k = static_cast<int>(i) - c;
        const double want = (k >= -6 && k <= 13) ? ramp_up(k) : 0.0;
        EXPECT_NEAR(ramp.heights[i] - flat.heights[i], want, 1e-3) << "sample " << i;
    }
    EXPECT_NEAR(ramp_up(1), -37.27, 0.01);
    EXPECT_EQ(ramp_up(2), -54.0);
    EXPECT_EQ(ramp_up(5), -16.0);
    EXPECT_EQ(ramp_up(13), -16.0);

    RaceLevel none = hilly(9300, 11);
    Track def;
    def.build(none);  // a recipe that names no jumps has none
    EXPECT_EQ(def.heights, flat.heights);
}

TEST(RaceTrack, RampPastTheTableIsCutOff) {
    // length -600: the ramp sits at sample 3, so k = -6 .. -4 fall before the table.
    RaceLevel r;
    r.length = -600;
    r.jumps = 1;
    Track t;
    t.build(r);
    // -600 + 500 + 800 = 700 px give 43 whole samples, and 2 more make 45.
    ASSERT_EQ(t.heights.size(), 45u);
    for (int i = 0; i < 45; ++i) {
        const int k = i - 3;
        EXPECT_FLOAT_EQ(t.heights[i], k <= 13 ? static_cast<float>(ramp_up(k)) : 0.0f) << i;
    }
    // So short that the table keeps its two samples and the ramp falls past its end.
    r.length = -1600;
    t.build(r);
    EXPECT_EQ(t.heights.size(), 2u);
    EXPECT_EQ(t.height_at(100), t.heights[0]);
}

TEST(RaceTrack, FinishIsLevelledThenBackToBaseLine) {
    const RaceLevel r = hilly(8000, 21);
    Track t;
    t.build(r);
    const float base = t.heights[static_cast<size_t>(std::ceil((r.length - 30) / 16))];
    // A base of 0 would make the level strip look the same as the base line behind it. The strip
    // starts at sample 499, since 7970 / 16 = 498.1 rounds up, and the base line at 532.
    ASSERT_NE(base, 0.0f);
    for (size_t i = 0; i < t.heights.size(); ++i) {
        const double x = i * 16.0;
        if (x >= r.length - 30 && x < r.length + 500) {
            EXPECT_EQ(t.heights[i], base) << x;
        }
        if (x >= r.length + 500) {
            EXPECT_EQ(t.heights[i], 0.0f) << x;
        }
    }
    EXPECT_EQ(t.height_at(r.length), base);
}

TEST(RaceTrack, CansEveryGapUntil500BeforeTheFinish) {
    RaceLevel r = hilly(6500, 1);
    r.can_gap = 1500;
    Track t;
    t.build(r);
    ASSERT_EQ(t.cans.size(), 3u);
    // The next can would be at 6700, beyond the limit of 6500 - 500 = 6000.
    const double xs[] = {2200, 3700, 5200};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.cans[i].x, xs[i]);
        EXPECT_EQ(t.cans[i].y, t.height_at(xs[i]) - 52);
        EXPECT_FALSE(t.cans[i].taken);
    }
    // A gap of zero would never end; it falls back to the usual gap.
    r.can_gap = 0;
    t.build(r);
    EXPECT_EQ(t.cans.size(), 3u);
}

TEST(RaceTrack, CoinsLieInArcsAboveTheGround) {
    Track t;
    t.build(hilly(12000, 5, 2));
    ASSERT_FALSE(t.coins.empty());
    EXPECT_EQ(t.coins.front().x, 1200.0);
    // Split into runs: coins of one run are 70 px apart.
    std::vector<std::vector<TrackPickup>> runs{{t.coins.front()}};
    for (size_t i = 1; i < t.coins.size(); ++i) {
        const double gap = t.coins[i].x - t.coins[i - 1].x;
        if (gap == 70.0) {
            runs.back().push_back(t.coins[i]);
        } else {
            EXPECT_GE(gap, 450.0);
            EXPECT_LT(gap, 870.0);
            runs.push_back({t.coins[i]});
        }
    }
    for (const auto& run : runs) {
        ASSERT_GE(run.size(), 3u);
        ASSERT_LE(run.size(), 6u);
        // Only a run's first coin has to stay 300 px short of the finish: six coins from 11699
        // would end at 12049, past it.
        EXPECT_LT(run.front().x, 12000 - 300);
        EXPECT_NEAR(t.height_at(run.front().x) - run.front().y, 70, 1e-9);
        EXPECT_NEAR(t.height_at(run.back().x) - run.back().y, 70, 1e-9);
        for (const auto& c : run) {
            const double above = t.height_at(c.x) - c.y;
            EXPECT_GE(above, 70 - 1e-9);
            EXPECT_LE(above, 96 + 1e-9);
        }
    }
}

}  // namespace
}  // namespace zumro::race
