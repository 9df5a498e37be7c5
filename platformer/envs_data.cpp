/*
 * Builds the environment table once, on the first call of rows(), and looks rows up by turning the
 * key into an index. find() accepts just the spelling std::to_string gives for a row number, so
 * each row has exactly one key and the pointer it returns stays valid for the table's life.
 */
#include "platformer/envs_data.h"

#include <cstdio>

namespace zumro::plat {

const std::array<PlatEnv, EnvsData::COUNT>& EnvsData::rows() {
    static const std::array<PlatEnv, COUNT> table = [] {
        // Surface heights by row; every other name follows from the id.
        constexpr double SURF[COUNT] = {0.1,  0.4,  0.32, 0.55, 0.41, 0.13, 0.39, 0.45, 0.34, 0.22,
                                        0.49, 0.13, 0.07, 0.11, 0.17, 0.05, 0.27, 0.19, 0.05, 0.08};
        std::array<PlatEnv, COUNT> out;
        for (int i = 0; i < COUNT; ++i) {
            char id[8];
            // Ids count from 1 and rows from 0, so row 0 gets "e001" and key "19" leads to "e020".
            std::snprintf(id, sizeof id, "e%03d", i + 1);
            PlatEnv& e = out[static_cast<size_t>(i)];
            e.id = id;
            e.bg = e.id + "_bg";
            e.surf = SURF[i];
            e.ground = e.id + "_ground";
            e.props = {e.id + "_prop1", e.id + "_prop2", e.id + "_prop3"};
            e.enemy = e.id + "_enemy";
        }
        return out;
    }();
    return table;
}

const PlatEnv* EnvsData::find(std::string_view key) {
    // Only the plain decimal spelling: no sign, no leading zero, no blanks.
    if (key.empty() || key.size() > 2) return nullptr;
    // A lone "0" passes and means row 0.
    if (key.size() == 2 && key[0] == '0') return nullptr;
    int n = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return nullptr;
        n = n * 10 + (c - '0');
    }
    if (n >= COUNT) return nullptr;
    return &rows()[static_cast<size_t>(n)];
}

}  // namespace zumro::plat
