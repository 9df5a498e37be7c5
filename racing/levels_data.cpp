/*
 * Builds the race table once during static initialization, joining each recipe with its number and
 * its seed.
 */
#include "racing/levels_data.h"

#include <algorithm>

namespace zumro::race {

namespace {

std::vector<RaceLevel> make_levels() {
    std::vector<RaceLevel> levels;
    levels.reserve(Recipes::COUNT);
    for (int g = 0; g < Recipes::COUNT; ++g)
        levels.push_back(LevelsData::make_level(g, LevelsData::SEEDS[g]));
    return levels;
}

}  // namespace

// make_levels reads SEEDS and ENV_NAMES, which are constant-initialized and therefore ready before
// this runs.
const std::vector<RaceLevel> LevelsData::LEVELS = make_levels();

RaceLevel LevelsData::make_level(int g, int64_t seed) {
    g = std::clamp(g, 0, Recipes::COUNT - 1);
    RaceLevel r = Recipes::recipe(g);
    r.n = g + 1;
    r.seed = seed;
    return r;
}

}  // namespace zumro::race
