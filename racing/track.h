// Race track: the ground a car drives on, built from a `RaceLevel` recipe.
//
// A height table sampled every STEP px (three seeded sine waves that fade in
// after a flat start and out before a flat finish, a growth ramp, an overall
// slope, jump ramps and a levelled finish), then arcs of coins and a row of
// fuel cans. The same recipe always gives the same track.
//
//   auto t = std::make_shared<Track>();
//   t->build(Recipes::recipe(0) /* plus a seed */);
//   double y = t->height_at(1234.5);
//
// Pixels, x to the right, y downward: a larger height is lower ground. Built
// once; afterwards only the `taken` flags of the pickups change (the live car
// simulation sets them). Not thread-safe while a simulation takes pickups.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "racing/levels_recipes.h"

namespace zumro::race {

struct Vec2 {
    double x = 0;
    double y = 0;
};

struct TrackPickup {
    double x = 0;
    double y = 0;  // the pickup's centre
    bool taken = false;

    bool operator==(const TrackPickup&) const = default;
};

class Track {
public:
    static constexpr int STEP = 16;  // px between samples
    static constexpr double START_FLAT = 700;
    static constexpr double END_FLAT = 500;

    std::vector<float> heights;  // ground y at x = i * STEP
    double length = 0;           // x of the finish line
    std::vector<TrackPickup> coins;
    std::vector<TrackPickup> cans;
    RaceLevel recipe;

    void build(const RaceLevel& r);

    // Constant time: one blend of two samples, clamped to the table.
    double height_at(double x) const {
        const int last = static_cast<int>(heights.size()) - 2;
        double i = std::clamp(x * (1.0 / STEP), 0.0, static_cast<double>(last));
        int a = static_cast<int>(i);
        double h0 = heights[a];
        double h1 = heights[a + 1];
        return h0 + (h1 - h0) * (i - a);
    }

    // Unit vector along the ground, always pointing to +x.
    Vec2 tangent_at(double x) const {
        double dy = height_at(x + 8) - height_at(x - 8);
        double len = std::sqrt(16.0 * 16.0 + dy * dy);
        return {16.0 / len, dy / len};
    }
};

}  // namespace zumro::race
