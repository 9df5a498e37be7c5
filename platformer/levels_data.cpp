#include "platformer/levels_data.h"

#include "platformer/gen.h"
#include "platformer/names.h"

namespace zumro::plat {

const std::vector<LevelSeed>& LevelsData::seeds() {
    // Written by tools/make_run_levels; do not edit by hand.
    static const std::vector<LevelSeed> table = {
#include "platformer/levels_data.inc"
    };
    return table;
}

const std::vector<PlatLevel>& LevelsData::levels() {
    static const std::vector<PlatLevel> table = [] {
        std::vector<PlatLevel> out;
        const auto& recorded = seeds();
        out.reserve(recorded.size());
        Gen gen;
        for (size_t i = 0; i < recorded.size(); ++i) {
            int g = static_cast<int>(i);
            GenLevel made = gen.make(g, recorded[i].seed_try);
            PlatLevel lv;
            lv.n = g + 1;
            lv.world = Names::world_of(g);
            lv.name = Names::title(g);
            lv.theme = Names::theme(g);
            lv.rows = std::move(made.rows);
            lv.gems = made.gems;
            out.push_back(std::move(lv));
        }
        return out;
    }();
    return table;
}

uint64_t LevelsData::digest(const TileRows& rows) {
    uint64_t h = 0xcbf29ce484222325ull;
    auto eat = [&h](unsigned char c) {
        h ^= c;
        h *= 0x100000001b3ull;
    };
    for (const std::string& row : rows) {
        for (char c : row) eat(static_cast<unsigned char>(c));
        eat('\n');
    }
    return h;
}

}  // namespace zumro::plat
