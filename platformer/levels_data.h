// The run mode's level table and its tile-row format.
//
// A level map is a TileRows: one string per row of 64-px tiles, top row
// first, one ASCII character per tile ("#" ground, "." air, "=" plank,
// "^" thorns, "J" spring, "F" fire vent, "T"/"t" pipe entrance/exit,
// "B" unseen block, "o" gem, "e" bug, "w" wasp, "S" start, "C" checkpoint,
// "D" goal; anything else is air).
//
// LEVELS holds one PlatLevel per level index g, in world order. Its rows are
// not stored: each level records the generator's seed try that the offline
// tool tools/make_run_levels chose for it (the smallest whose level the bot
// finishes with no death), and the rows are rebuilt from it on first use,
// a few milliseconds for the whole table.
//
//   for (const PlatLevel& lv : LEVELS) ...;    LEVELS[g].rows, LEVELS.size()
//
// The table is built once, thread-safely, on first access; afterwards it is
// read-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zumro::plat {

using TileRows = std::vector<std::string>;

struct PlatLevel {
    int n = 1;          // level number, g + 1
    int world = 0;      // Names::world_of(g)
    std::string name;   // Names::title(g)
    std::string theme;  // Names::theme(g)
    TileRows rows;
    int gems = 0;  // count of "o" in rows
};

// One recorded level: the seed try handed to Gen::make and a digest of the
// rows it gave when the table was made.
struct LevelSeed {
    int seed_try = 0;
    uint64_t digest = 0;
};

class LevelsData {
public:
    static const std::vector<LevelSeed>& seeds();
    static const std::vector<PlatLevel>& levels();
    // FNV-1a over the rows, each followed by a newline.
    static uint64_t digest(const TileRows& rows);
};

// The level table, indexed by g.
struct LevelTable {
    const PlatLevel& operator[](size_t g) const { return LevelsData::levels()[g]; }
    size_t size() const { return LevelsData::levels().size(); }
    auto begin() const { return LevelsData::levels().begin(); }
    auto end() const { return LevelsData::levels().end(); }
};
inline constexpr LevelTable LEVELS{};

}  // namespace zumro::plat
