// OwnDataW0: the own cave table of world 0 ("mine"). Constant data,
// written by tools/make_own_caves and read only through OwnCaves::world.
#pragma once

#include <vector>

#include "classic/scripts/cave_def.h"

namespace zumro::cave {

struct OwnDataW0 {
    static const std::vector<CaveDef> CAVES;
};

}  // namespace zumro::cave
