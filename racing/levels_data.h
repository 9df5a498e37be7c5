// The race table: the hundred races in order, five stages per place.
//
// Record g is `Recipes::recipe(g)` with `n` = g + 1 and the seed SEEDS[g].
// The seeds are picked offline by tools/make_race_levels (the smallest seed
// of g * SEED_STRIDE + j whose race the autopilot finishes with the base car
// and no upgrades) and written to levels_data.inc; rerun the tool when a rule
// change breaks a race rather than easing the test that drives them all.
//
// LEVELS is built before main; do not read it from another static initializer.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "racing/levels_recipes.h"

namespace zumro::race {

class LevelsData {
public:
    static constexpr int64_t SEED_STRIDE = 1000;
    static constexpr std::array<int64_t, Recipes::COUNT> SEEDS = {
#include "racing/levels_data.inc"
    };
    static const std::vector<RaceLevel> LEVELS;

    // Race g (clamped to the table) completed with its number and `seed`.
    static RaceLevel make_level(int g, int64_t seed);
};

}  // namespace zumro::race
