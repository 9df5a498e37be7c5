/*
 * Computes the shape of a race from its index alone: the place and stage come from division by
 * five, and a difficulty from 0 to 1 scales the ground, jumps and can spacing. The endless run
 * uses fixed values and takes only its place and stage from the seed.
 */
#include "racing/levels_recipes.h"

#include <algorithm>

#include "racing/sim.h"

namespace zumro::race {

// Ten open-country places, then ten forest places; place e + 1 shows row e
// of the environment table.
constinit const std::array<std::string_view, 20> Recipes::ENV_NAMES = {
    "المرج الأخضر",  "مرج الزهور",   "حقل القمح",      "ساقية الضيعة",  "بستان التفاح",
    "تلّة الرعيان",   "طاحونة الهوا", "مزرعة جدّو",      "وادي العصافير", "الجسر الخشبي",
    "غابة السنديان", "غابة الصنوبر", "الغابة المعتمة", "غابة الأرز",    "غابة الشوح",
    "غابة الضباب",   "الحرش الكثيف", "شلّال الغابة",    "بيت الشجرة",    "مستنقع الضفادع",
};

RaceLevel Recipes::recipe(int n) {
    n = std::clamp(n, 0, COUNT - 1);
    const int e = n / 5;
    const int k = n % 5;
    // Race index 37 gives place row 7, stage 2 (ice) and d of about 0.37.
    const double d = n / 99.0;
    const bool moon = k == 1, ice = k == 2, night = k == 3, summit = k == 4;
    static constexpr double SLOPES[5] = {0, -0.03, 0, -0.02, 0.03};

    RaceLevel r;
    r.name = std::string(ENV_NAMES[e]) + " · " + std::string(STAGES[k]);
    r.env = e + 1;
    r.stage = k;
    r.length = 6500 + 6000 * d + (summit ? 900 : 0);
    r.hills = 36 + 100 * d + (summit ? 14 : 0);
    if (moon) r.hills *= 0.9;
    if (ice) r.hills *= 0.8;
    if (night) r.hills *= 1.05;
    r.wave = 1 + 0.45 * d;
    r.rough = 3 + 9 * d;
    // y grows downward, so a negative slope climbs. The factor runs from 0.5 to 1.5: the last
    // summit gets 0.03 * 1.5 = 0.045 px down per px.
    r.slope = SLOPES[k] * (0.5 + d);
    // The whole part of 3n / 99, in integers so that races 33 and 66 are exact.
    r.jumps = 3 * n / 99 + ((moon || summit) ? 1 : 0);
    r.can_gap = 1700 - 560 * d - (summit ? 80 : 0);
    if (moon) r.gravity = 0.6;
    if (ice) r.ice = 0.62;
    return r;
}

RaceLevel Recipes::endless(int64_t seed) {
    seed = std::max<int64_t>(0, seed);
    RaceLevel r;
    r.n = 0;
    r.name = std::string(ENDLESS_NAME);
    // Seed 47 gives place 8 and stage 2, hence the ice grip below. As 5 divides 20, a place always
    // comes with the same stage.
    r.env = 1 + static_cast<int>(seed % 20);
    r.stage = static_cast<int>(seed % 5);
    r.seed = seed;
    r.length = 150000;
    r.hills = 44;
    r.wave = 1;
    r.rough = 3;
    r.slope = 0;
    r.jumps = 40;
    r.can_gap = 1550;
    r.ramp = 2.2;
    if (r.stage == 1) r.gravity = 0.6;
    if (r.stage == 2) r.ice = 0.62;
    return r;
}

std::string_view Recipes::endless_reason(State state) {
    switch (state) {
        case State::out_of_fuel:
            return "خلص البنزين!";
        case State::won:
            return "وصلت لآخر الطريق!";
        default:
            return "انقلبت السيارة!";
    }
}

}  // namespace zumro::race
