// Worlds: the world table and the ordered list of every catalogue cave.
//
//   CaveList caves = Worlds::all_caves(folders);
//   for (int i : Worlds::of_world(caves, 1)) ...
//   if (Worlds::is_unlocked(caves, i, stars)) ...
//
// The list is a contract between the shell's story and the cave game: each
// builds its own and they pass indexes between them, so two builds over the
// same tables and the same originals file give the same caves at the same
// indexes. Order: the six lessons (world 0), the own caves of worlds 0 to 4
// (one fallback cave for an own table that is empty), then the caves of the
// originals file (world 5). Because the originals come last, the file never
// moves a lesson or an own cave. Stars are kept by cave id, never by index.
//
// Every build makes new records: changing a returned list changes nothing
// else. No state, no cache; runs on the calling thread. Nothing throws.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "classic/scripts/cave_def.h"
#include "classic/scripts/originals.h"

namespace zumro::cave {

// One row of the world table. `key` is also the prefix of the world's cave
// ids; every cave of an `open` world is unlocked from the start.
struct WorldRow {
    std::string_view key;
    std::string_view name;
    bool open = false;
};

using CaveList = std::vector<CaveDef>;

// Cave id -> best stars earned there (1 to 3); a missing id counts as 0.
using StarsMap = std::map<std::string, int, std::less<>>;

struct StarCount {
    int earned = 0;
    int possible = 0;
    bool operator==(const StarCount&) const = default;
};

class Worlds {
public:
    // Worlds 0 to 4 are the own worlds, each backed by one own cave table.
    static constexpr int OWN_WORLDS = 5;

    static constexpr std::array<WorldRow, 6> WORLDS = {{
        {"mine", "منجم الذهب", false},
        {"ice", "مغارة الجليد", false},
        {"volcano", "البركان", false},
        {"crystal", "كهوف الكريستال", false},
        {"petra", "البترا", false},
        {"orig", "مغارات اللعبة الأصلية", true},
    }};

    using OwnTables = std::array<std::vector<CaveDef>, OWN_WORLDS>;

    // The list over the shipped own tables, with the originals file looked
    // for in the given folders (see Originals::find).
    static CaveList all_caves(const OriginalsFolders& folders);
    // The list over the given own tables and originals file ("" for none).
    static CaveList all_caves_from(const OwnTables& own, const std::string& originals_path);

    static bool has_caves(const CaveList& caves, int w);
    // Indexes of world w, ascending (lessons first in world 0).
    static std::vector<int> of_world(const CaveList& caves, int w);
    // The nearest earlier / later entry of the same world and kind, or -1.
    static int previous_of(const CaveList& caves, int i);
    static int next_of(const CaveList& caves, int i);
    static bool is_unlocked(const CaveList& caves, int i, const StarsMap& stars);
    // Over the world's caves, lessons left out: (sum of stars, 3 per cave).
    static StarCount world_stars(const CaveList& caves, int w, const StarsMap& stars);
    // Where the cursor goes when world w is opened; -1 for a world without
    // entries.
    static int resume_cave(const CaveList& caves, int w, const StarsMap& stars);

    // Gives every entry its position within its world, in list order.
    static void _number(CaveList& caves);

private:
    static int _stars_of(const StarsMap& stars, const std::string& id);
    static bool _valid(const CaveList& caves, int i) {
        return i >= 0 && static_cast<size_t>(i) < caves.size();
    }
};

}  // namespace zumro::cave
