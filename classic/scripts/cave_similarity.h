// CaveSimilarity: how much one cave's layout resembles others, corrected for
// the agreement chance alone would give.
//
//   double s = CaveSimilarity::worst(candidate, own_caves);   // -1 when none compared
//   if (s > CaveSimilarity::MAX_ALLOWED) ...;                  // too close to a cave we have
//
// Only boulders, diamonds, walls and empty cells are compared, over the inner
// cells of the two caves' common top-left area. A score of 0 is no more alike
// than chance, it can be negative, and it grows toward 1 as the candidate's
// cells find their own symbol in the other cave.
//
// Tiles may come from a player's file, so nothing here reads out of range: a
// position past the end of a text reads as "0" (empty), as the simulator's
// set-up reads it, and a cave whose side lies outside MIN_SIDE..MAX_SIDE is
// not compared at all. Static and stateless: any thread may call it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classic/scripts/cave_def.h"

namespace zumro::cave {

class CaveSimilarity {
public:
    static constexpr double MAX_ALLOWED = 0.2;
    // Tile symbols compared: boulder, diamond, wall, empty.
    static constexpr std::string_view FEATURES = "3490";

    // The tiles with every braced group (a cell's extra) removed; a text
    // without "{" comes back unchanged.
    static std::string plain_tiles(std::string_view tiles);
    // Cave a (its tiles taken as they are) against plain tiles b of bw x bh.
    static double overlap(const CaveDef& a, std::string_view b, int bw, int bh);
    // The largest overlap of a against any of the others, or -1 when none
    // could be compared (an empty list, or only others whose plain tiles are
    // shorter than their grid).
    static double worst(const CaveDef& a, const std::vector<CaveDef>& others);
};

}  // namespace zumro::cave
