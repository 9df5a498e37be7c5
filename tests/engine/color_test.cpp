/*
 * Checks the two ways of making a colour from other notations: hue, saturation and value, with hue
 * counted in whole turns, and hex text. Results of the hue arithmetic are compared within a small
 * tolerance, parsed hex exactly.
 */
#include "engine/color.h"

#include <gtest/gtest.h>

using namespace zumro;

namespace {

void expect_near(const Color& got, const Color& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-5) << what;
    EXPECT_NEAR(got.g, want.g, 1e-5) << what;
    EXPECT_NEAR(got.b, want.b, 1e-5) << what;
    // The hue, saturation and value inputs carry no alpha, so it must be exactly the one a Color
    // gets by default.
    EXPECT_EQ(got.a, want.a) << what;
}

}  // namespace

TEST(Color, HueTurnsThroughEverySector) {
    struct Case {
        double h, s, v;
        Color want;
        const char* what;
    } cases[] = {
        {0, 1, 1, {1, 0, 0}, "red"},
        {1.0 / 6, 1, 1, {1, 1, 0}, "yellow"},
        {2.0 / 6, 1, 1, {0, 1, 0}, "green"},
        {3.0 / 6, 1, 1, {0, 1, 1}, "cyan"},
        {4.0 / 6, 1, 1, {0, 0, 1}, "blue"},
        {5.0 / 6, 1, 1, {1, 0, 1}, "magenta"},
        {0.25, 0.5, 0.8f, {0.6f, 0.8f, 0.4f}, "between, paler and darker"},
        {1.0, 1, 1, {1, 0, 0}, "a whole turn is red again"},
        {-1.0 / 6, 1, 1, {1, 0, 1}, "backwards wraps to magenta"},
        {0.4, 0, 0.3f, {0.3f, 0.3f, 0.3f}, "no saturation is grey"},
    };
    // Worked through for hue 0.25, saturation 0.5, value 0.8: 0.25 x 6 = 1.5, halfway from yellow
    // to green. The largest channel is 0.8, the smallest 0.8 x (1 - 0.5) = 0.4, and red, halfway
    // down, is 0.6.
    for (const Case& c : cases) expect_near(Color::from_hsv(c.h, c.s, c.v), c.want, c.what);
}

TEST(Color, HexReadsSixOrEightDigitsAndRefusesTheRest) {
    EXPECT_EQ(Color::from_hex("#ff0000"), Color(1, 0, 0, 1));
    // The leading # is optional and capitals count as digits. The last pair is alpha: 80 is 128 of
    // 255, slightly more than a half.
    EXPECT_EQ(Color::from_hex("00FF0080"), Color(0, 1, 0, 128 / 255.0f));
    // Refused text yields a default Color, not an error, so a caller can't tell it from text that
    // spells that colour.
    for (const char* bad : {"", "#", "ff00", "ff00000", "gg0000", "#ff0000ff00"})
        EXPECT_EQ(Color::from_hex(bad), Color()) << bad;
}
