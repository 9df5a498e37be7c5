// OwnDataW4: the own cave table of world 4 ("petra"). Constant data,
// written by tools/make_own_caves and read only through OwnCaves::world.
#pragma once

#include <vector>

#include "classic/scripts/cave_def.h"

namespace zumro::cave {

struct OwnDataW4 {
    static const std::vector<CaveDef> CAVES;
};

}  // namespace zumro::cave
