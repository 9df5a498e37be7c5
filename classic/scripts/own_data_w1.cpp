#include "classic/scripts/own_data_w1.h"

namespace zumro::cave {

// Empty until the table is built: the cave list then puts the world's
// fallback cave in its place.
const std::vector<CaveDef> OwnDataW1::CAVES = {};

}  // namespace zumro::cave
