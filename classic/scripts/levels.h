// Levels: the older parametric cave generator, the five fallback caves it
// makes (one per own world, put in place of an own table that is empty) and
// the developer reader of one originals-file cave.
//
//   std::vector<CaveDef> fallback = Levels::all_levels();  // index = world
//
// gen fills a bordered grid of dirt with pockets, wall bars, boulders and
// diamonds, then optional modern materials and extras, all from the seed:
// up to four generators of engine/random.h, each seeded from the seed and
// used only in its own steps, so the same arguments always give the same
// cave. Sizes of at least 24 x 18 keep every placement inside the border.
// (The play modes' cave generator is a different one.)
//
// Static, no state; nothing throws. Safe on any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "classic/scripts/cave_def.h"

namespace zumro::cave {

// Counts of the optional extras of gen; 0 places none.
struct GenExtra {
    // Placed by pocket pick, in this order.
    int protozoa = 0;
    int cavegull = 0;
    int cilla = 0;
    int eater = 0;
    int aggressor = 0;
    int detonator = 0;
    int growwall = 0;
    // Scattered, in this order.
    int fragile = 0;
    int ore = 0;
    int bomb = 0;
    int tnt = 0;
    int amoeba = 0;
    // Bars and tubes.
    int magic = 0;
    int tubes = 0;

    bool any() const {
        return protozoa || cavegull || cilla || eater || aggressor || detonator || growwall || fragile ||
               ore || bomb || tnt || amoeba || magic || tubes;
    }
};

class Levels {
public:
    // A cave with exactly width, height, tiles, quota, time, dmval 10,
    // exval 15 and modern true; no seed or hunt of its own.
    static CaveDef gen(int w, int h, int64_t seed_v, int n_diamonds, int n_boulders, int quota, int time,
                       int ice_bars = 0, int loose_n = 0, int water_n = 0, int lava_n = 0,
                       const GenExtra& extra = {});

    // The five fallback caves in world order: mine, ice, volcano, crystal,
    // petra.
    static std::vector<CaveDef> all_levels();

    // Cave line n (from 0) of an originals file, counting from its third line
    // on; the first two lines are skipped whatever they hold. Only the
    // simulator keys and seed n + 1 are set. Nothing for an n out of range, a
    // line outside the size bounds or a file that cannot be opened.
    static std::optional<CaveDef> dev_original(const std::string& path, int n);
};

}  // namespace zumro::cave
