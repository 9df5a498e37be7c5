// Compares a captured frame with its committed golden picture, per channel
// within a tolerance (software GL varies by a step between context kinds).
// ZUMRO_UPDATE_GOLDEN=1 writes the golden instead; only commit a new golden
// after looking at it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/image.h"

namespace zumro::test {

// Goldens live in tests/engine/golden/ unless a test names its own folder
// (relative to the source tree).
inline Image load_golden(const std::string& golden_name, const std::string& folder = "tests/engine/golden") {
    return Image::load(std::string(ZUMRO_SOURCE_DIR_FOR_TESTS) + "/" + folder + "/" + golden_name);
}

// `where` names the picture to look at when they differ.
inline void expect_near(const Image& got, const Image& want, const std::string& where, int tolerance = 2) {
    ASSERT_FALSE(want.empty()) << "missing golden for " << where;
    ASSERT_EQ(got.width(), want.width());
    ASSERT_EQ(got.height(), want.height());
    int bad = 0, worst = 0;
    for (size_t i = 0; i < got.bytes().size(); ++i) {
        int d = std::abs(static_cast<int>(got.bytes()[i]) - static_cast<int>(want.bytes()[i]));
        worst = std::max(worst, d);
        if (d > tolerance) ++bad;
    }
    EXPECT_EQ(bad, 0) << "channels off by more than " << tolerance << ": " << bad << " (worst " << worst
                      << "); see " << where;
}

inline void expect_matches_golden(const std::string& actual_png, const std::string& golden_name,
                                  const std::string& folder = "tests/engine/golden") {
    Image got = Image::load(actual_png);
    ASSERT_FALSE(got.empty()) << "no capture at " << actual_png;
    if (const char* up = std::getenv("ZUMRO_UPDATE_GOLDEN"); up && *up == '1') {
        const std::string golden = std::string(ZUMRO_SOURCE_DIR_FOR_TESTS) + "/" + folder + "/" + golden_name;
        ASSERT_TRUE(got.save_png(golden).ok);
        GTEST_SKIP() << "golden picture written: " << golden;
    }
    expect_near(got, load_golden(golden_name, folder), actual_png);
}

}  // namespace zumro::test
