#include "racing/track.h"

#include <numbers>

#include "engine/random.h"

namespace zumro::race {

namespace {

double fmod3(double v) {
    double m = std::fmod(v, 3.0);
    return m < 0 ? m + 3.0 : m;
}

// Height added to sample c + k of a jump ramp (negative is up): a smooth rise
// over 8 samples, a lip 54 px up at k = 2, a shelf 16 px up to k = 13.
double ramp_up(int k) {
    if (k < 2) return -38.0 * std::sin(std::min((k + 6) / 8.0, 1.0) * std::numbers::pi / 2);
    return -38.0 * (1.0 - std::clamp((k - 2) / 3.0, 0.0, 1.0)) - 16.0;
}

}  // namespace

void Track::build(const RaceLevel& r) {
    recipe = r;
    length = r.length;
    const double hills = r.hills, rough = r.rough, slope = r.slope, wave = r.wave;
    const double ramp = r.ramp.value_or(0.0);

    // A table always has two samples, so height_at has something to blend.
    const double span = std::floor((length + END_FLAT + 800) / STEP);
    const int n = span > 0 ? static_cast<int>(std::min(span, 1e8)) + 2 : 2;
    heights.assign(n, 0.0f);

    const double s = static_cast<double>(r.seed);
    const double f1 = (0.0021 + 0.0004 * fmod3(1.7 * s)) * wave;
    const double f2 = (0.0057 + 0.0009 * fmod3(2.3 * s)) * wave;
    const double f3 = 0.0143 + 0.0021 * fmod3(0.9 * s);

    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) * STEP;
        const double ease_in = std::clamp((x - START_FLAT) / START_FLAT, 0.0, 1.0);
        const double ease_out = std::clamp((length + 0.9 * END_FLAT - x) / END_FLAT, 0.0, 1.0);
        const double e = ease_in * ease_out;
        const double grow = 1.0 + ramp * std::clamp(x / 60000.0, 0.0, 1.0);
        double h =
            (std::sin(x * f1 * std::min(grow, 1.8) + s) * hills * grow +
             std::sin(x * f2 + 2.1 * s) * hills * 0.45 * grow + std::sin(x * f3 + 3.3 * s) * rough * grow) *
            e;
        h += slope * std::max(0.0, std::min(x, length) - START_FLAT) * ease_out;
        heights[i] = static_cast<float>(h);
    }

    const int jumps = std::max(0, r.jumps);
    for (int j = 0; j < jumps; ++j) {
        const double jx = 1900.0 + (length - 3100.0) * (j + 0.5) / std::max(1, jumps);
        const double c = std::floor(jx / STEP);
        for (int k = -6; k <= 13; ++k) {
            const double idx = c + k;
            if (idx < 0 || idx >= n) continue;  // a ramp past either end is cut off
            float& h = heights[static_cast<int>(idx)];
            h = static_cast<float>(h + ramp_up(k));
        }
    }

    // Level the finish: from length - 30 on every sample is exactly `base`.
    const double base = height_at(length - 150);
    for (int i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) * STEP;
        if (x <= length - 150 || x >= length + END_FLAT) continue;
        const double w = std::clamp((x - (length - 150)) / 120.0, 0.0, 1.0);
        const double h = heights[i];
        heights[i] = static_cast<float>(w >= 1.0 ? base : h + (base - h) * w);
    }

    Random rng(static_cast<uint64_t>(r.seed * 7919 + 13));
    coins.clear();
    for (double x = START_FLAT + 500; x < length - 300;) {
        const int count = 3 + static_cast<int>(rng.below(4));
        for (int k = 0; k < count; ++k) {
            const double cx = x + 70.0 * k;
            const double arc = std::sin(static_cast<double>(k) / std::max(1, count - 1) * std::numbers::pi);
            coins.push_back({cx, height_at(cx) - 70.0 - 26.0 * arc, false});
        }
        x += 70.0 * count + 380.0 + rng.next_double() * 420.0;
    }

    // A gap of zero or less would never leave the loop; such a recipe gets the usual gap.
    const double gap = r.can_gap > 0 ? r.can_gap : RaceLevel{}.can_gap;
    cans.clear();
    for (double x = START_FLAT + 1500; x < length - 500; x += gap)
        cans.push_back({x, height_at(x) - 52.0, false});
}

}  // namespace zumro::race
