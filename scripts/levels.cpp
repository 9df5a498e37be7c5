/*
 * Clamps a level index into the LEVELS table, then repacks the row found there as mission text,
 * creature counts or world options.
 */
#include "scripts/levels.h"

#include <algorithm>

namespace zumro::dig {

int Levels::clamp_index(int i) {
    return std::clamp(i, 0, count() - 1);
}

const DigLevel& Levels::get_level(int i) {
    return LEVELS[static_cast<size_t>(clamp_index(i))];
}

std::string Levels::mission_text(int i) {
    const DigLevel& lv = get_level(i);
    // A mission other than "fast" gets the no-death text.
    if (lv.mission != MISSION_FAST) return std::string(MISSION_TEXT_NO_DEATH);
    // The one "%d" of the text takes the limit in whole seconds.
    std::string text(MISSION_TEXT_FAST);
    const size_t at = text.find("%d");
    // The cast drops a fraction: a par of 200.0 reads "200".
    if (at != std::string::npos) text.replace(at, 2, std::to_string(static_cast<int>(lv.par)));
    return text;
}

CreatureCounts Levels::creature_counts(int i) {
    const DigLevel& lv = get_level(i);
    // Filled by position, so the order must match the struct's fields.
    return {lv.beetle, lv.bat, lv.burrower};
}

WorldOptions Levels::world_options(int i) {
    const DigLevel& lv = get_level(i);
    return {lv.water, lv.lava, lv.gas, lv.lava_depth};
}

}  // namespace zumro::dig
