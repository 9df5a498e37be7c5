#include "classic/scripts/own_data_w0.h"

namespace zumro::cave {

// Empty until the table is built: the cave list then puts the world's
// fallback cave in its place.
const std::vector<CaveDef> OwnDataW0::CAVES = {};

}  // namespace zumro::cave
