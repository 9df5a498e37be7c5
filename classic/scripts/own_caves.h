// OwnCaves: the five own cave tables, one per own world, and copies of
// their rows for the cave list.
//
//   std::vector<CaveDef> rows = OwnCaves::world(2);  // volcano, deep copies
//
// The tables are constants; world() hands out copies, so whatever a caller
// changes on a row never reaches a table. An empty table gives an empty
// array, and the cave list then puts a fallback cave in that world's place.
// Static, no state; safe on any thread.
#pragma once

#include <array>
#include <vector>

#include "classic/scripts/cave_def.h"

namespace zumro::cave {

class OwnCaves {
public:
    // Caves of a full own world. Nothing reads it: the rows held count.
    static constexpr int PER_WORLD = 20;

    // The tables in world order.
    static const std::array<const std::vector<CaveDef>*, 5> DATA;

    // Copies of the rows of world w in table order; empty outside 0..4.
    static std::vector<CaveDef> world(int w);
    // Rows over all five tables.
    static int count();
};

}  // namespace zumro::cave
