// OwnDataW1: the own cave table of world 1 ("ice"). Constant data; the
// rows are filled by the own-cave table builder and read only through
// OwnCaves::world.
#pragma once

#include <vector>

#include "classic/scripts/cave_def.h"

namespace zumro::cave {

struct OwnDataW1 {
    static const std::vector<CaveDef> CAVES;
};

}  // namespace zumro::cave
