/*
 * Serves copied rows and a total count from the per-world cave tables through one array of
 * pointers.
 */
#include "classic/scripts/own_caves.h"

#include "classic/scripts/own_data_w0.h"
#include "classic/scripts/own_data_w1.h"
#include "classic/scripts/own_data_w2.h"
#include "classic/scripts/own_data_w3.h"
#include "classic/scripts/own_data_w4.h"

namespace zumro::cave {

// Only addresses are taken here, so the tables need not be constructed before this array.
const std::array<const std::vector<CaveDef>*, 5> OwnCaves::DATA = {
    &OwnDataW0::CAVES, &OwnDataW1::CAVES, &OwnDataW2::CAVES, &OwnDataW3::CAVES, &OwnDataW4::CAVES,
};

std::vector<CaveDef> OwnCaves::world(int w) {
    if (w < 0 || w >= static_cast<int>(DATA.size())) return {};
    return *DATA[static_cast<size_t>(w)];
}

int OwnCaves::count() {
    size_t n = 0;
    for (const auto* table : DATA) n += table->size();
    return static_cast<int>(n);
}

}  // namespace zumro::cave
