/*
 * Pins down the exact numbers the generator gives, not just their spread. Several tests run two
 * generators from the same seed, one through a derived method and one through next_u32(), so both
 * the formula and the number of raw draws used must match.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <vector>

using zumro::Random;

// Golden values: stored cave solutions and the cave of the day depend on
// this exact stream. If these change, every stored solution breaks.
TEST(Random, GoldenStream) {
    Random r(0);
    std::vector<uint32_t> got;
    for (int i = 0; i < 4; ++i) got.push_back(r.next_u32());
    Random r2(12345);
    for (int i = 0; i < 4; ++i) got.push_back(r2.next_u32());
    const std::vector<uint32_t> want = {1092706980u, 278790474u,  1039822109u, 1377468856u,
                                        2485327289u, 2512840169u, 18403374u,   3654349520u};
    EXPECT_EQ(got, want);
}

TEST(Random, SplitmixMatchesReference) {
    // First output of the reference splitmix64 for state 0.
    uint64_t x = 0;
    EXPECT_EQ(Random::splitmix64(x), 0xE220A8397B1DCDAFull);
}

TEST(Random, BelowIsRawModM) {
    Random a(77), b(77);
    for (uint32_t m : {1u, 2u, 3u, 4u, 7u, 1000u, 0x80000000u}) {
        // Even m = 1, whose answer is always 0, must use up one draw, or the two streams would
        // drift apart.
        EXPECT_EQ(a.below(m), b.next_u32() % m);
    }
    // Zero gives 0 instead of a division by zero.
    EXPECT_EQ(a.below(0), 0u);
}

TEST(Random, RangeIsInclusiveAndHandlesNegatives) {
    Random r(5);
    bool saw_lo = false, saw_hi = false;
    // The seed is fixed, so whether both ends turn up is the same on every run.
    for (int i = 0; i < 2000; ++i) {
        int64_t v = r.range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
        saw_lo |= v == -3;
        saw_hi |= v == 3;
    }
    EXPECT_TRUE(saw_lo && saw_hi);
    Random a(9), b(9);
    // There are 10 - (-10) + 1 = 21 values. The cast keeps the sum signed.
    EXPECT_EQ(a.range(-10, 10), -10 + static_cast<int64_t>(b.next_u32() % 21));
}

TEST(Random, DoubleInUnitInterval) {
    Random a(3), b(3);
    for (int i = 0; i < 1000; ++i) {
        double d = a.next_double();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        // Dividing by 2^32 keeps the largest draw, 4294967295, below 1.
        EXPECT_EQ(d, b.next_u32() / 4294967296.0);
    }
}

TEST(Random, CopyContinuesTheSameStream) {
    Random a(42);
    for (int i = 0; i < 10; ++i) a.next_u32();
    Random c = a;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next_u32(), c.next_u32());
    EXPECT_EQ(a, c);
    Random d;
    d.seed(a.get_seed());
    // Seed and state together are enough to resume mid-stream in a fresh generator.
    d.set_state(a.get_state());
    EXPECT_EQ(d.next_u32(), a.next_u32());
}
