/*
 * Samples noise fields directly and checks what callers can rely on: equal constructor arguments
 * give identical values, two fixed fields keep their recorded numbers, and values fill most of the
 * range from -1 to 1 without leaving it. Neighbouring points must also stay close, and odd input
 * must give a finite result. The tests share no state.
 */
#include "engine/noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using zumro::Noise;

TEST(Noise, SameSeedSameField) {
    Noise a(42, 0.03, 3), b(42, 0.03, 3), c(43, 0.03, 3);
    int differ = 0;
    for (int i = 0; i < 200; ++i) {
        double x = i * 3.7, y = i * 1.3;
        EXPECT_EQ(a.get(x, y), b.get(x, y));
        differ += a.get(x, y) != c.get(x, y);
    }
    // Up to nine of the 200 points may agree by chance between the two seeds.
    EXPECT_GT(differ, 190);
}

// Every generated dig world rests on these values: a change here changes
// every level's underground.
TEST(Noise, GoldenValues) {
    Noise n(7, 0.011, 3);
    Noise m(60, 0.055, 1);
    const double got[4] = {n.get_1d(0), n.get_1d(100), m.get(10, 20), m.get(300, 700)};
    const double want[4] = {-0.41308575013745968, -0.1125542212354822, 0.1853681557691072,
                            0.73417560435140106};
    // The tolerance allows for rounding in the last digits, not for a change of algorithm.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << i;
}

TEST(Noise, SpansAboutMinusOneToOne) {
    for (int octaves : {1, 2, 3, 5}) {
        Noise n(11, 0.05, octaves);
        double lo = 1, hi = -1, sum = 0;
        int above = 0, count = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x) {
                double v = n.get(x, y);
                // ASSERT stops at the first bad sample instead of reporting up to 360000 of them.
                ASSERT_LE(std::fabs(v), 1.0);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                sum += v;
                above += v > 0.56;
                ++count;
            }
        EXPECT_LT(lo, -0.85) << octaves;
        EXPECT_GT(hi, 0.85) << octaves;
        EXPECT_NEAR(sum / count, 0.0, 0.05) << octaves;
        // Thresholds near 0.56 cut a few percent of the field, not none.
        EXPECT_GT(above, count / 100) << octaves;
        // With 360000 samples, the count must lie between 3600 and 36000.
        EXPECT_LT(above, count / 10) << octaves;
    }
}

TEST(Noise, SmoothAndSafe) {
    Noise n(3, 0.02, 3);
    double worst = 0;
    for (int i = 0; i < 1000; ++i) worst = std::max(worst, std::fabs(n.get(i, 50) - n.get(i + 1, 50)));
    EXPECT_LT(worst, 0.15);
    const double inf = std::numeric_limits<double>::infinity();
    // Infinite or NaN coordinates give exactly 0.
    EXPECT_EQ(n.get(inf, 0), 0.0);
    EXPECT_EQ(n.get(0, std::nan("")), 0.0);
    EXPECT_TRUE(std::isfinite(n.get(1e12, -1e12)));
    EXPECT_EQ(Noise(1, 1, 0).get_octaves(), 1);
    // Octave counts are clamped to 1 at the bottom and MAX_OCTAVES at the top.
    EXPECT_EQ(Noise(1, 1, 99).get_octaves(), Noise::MAX_OCTAVES);
}
