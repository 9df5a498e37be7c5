/*
 * Joins lessons, own caves and originals into one flat list, then answers which caves belong
 * together, which are unlocked and how many stars they hold. all_caves() only gathers the inputs,
 * and all_caves_from() does the joining. Numbering comes last, because the own ids are built from
 * the n that it overwrites. The queries keep nothing between calls: they work on list positions,
 * and look up stars by cave id.
 */
#include "classic/scripts/worlds.h"

#include <optional>

#include "classic/scripts/levels.h"
#include "classic/scripts/own_caves.h"
#include "classic/scripts/tutorials.h"

namespace zumro::cave {

CaveList Worlds::all_caves(const OriginalsFolders& folders) {
    OwnTables own;
    for (int w = 0; w < OWN_WORLDS; ++w) own[static_cast<size_t>(w)] = OwnCaves::world(w);
    return all_caves_from(own, Originals::find(folders));
}

CaveList Worlds::all_caves_from(const OwnTables& own, const std::string& originals_path) {
    CaveList caves;
    size_t own_rows = 0;
    // An empty table still takes one place, for its fallback cave: sizes 8, 0, 8, 8, 8 reserve 33
    // places.
    for (const auto& table : own) own_rows += table.empty() ? 1 : table.size();
    std::vector<CaveDef> originals;
    if (!originals_path.empty()) originals = Originals::load_all(originals_path);
    caves.reserve(6 + own_rows + originals.size());

    for (CaveDef& lesson : Tutorials::all()) {
        // Lessons share world 0 with the first own world, so the tutorial flag is what tells the
        // two kinds apart in the queries below.
        lesson.world = 0;
        lesson.tutorial = true;
        lesson.skin = "mine";
        caves.push_back(std::move(lesson));
    }

    // Made once per build, and only when a table turns out empty.
    std::optional<std::vector<CaveDef>> fallback;
    for (int w = 0; w < OWN_WORLDS; ++w) {
        const std::vector<CaveDef>& table = own[static_cast<size_t>(w)];
        const std::string key(WORLDS[static_cast<size_t>(w)].key);
        if (table.empty()) {
            if (!fallback) fallback = Levels::all_levels();
            // World w takes entry w, so Levels::all_levels() has to return at least OWN_WORLDS
            // caves.
            CaveDef cave = (*fallback)[static_cast<size_t>(w)];
            cave.world = w;
            cave.tutorial = false;
            cave.id = key + "1";
            caves.push_back(std::move(cave));
            continue;
        }
        for (const CaveDef& row : table) {
            CaveDef cave = row;
            cave.world = w;
            cave.tutorial = false;
            // The id follows the row's n, not its place in the table: n 4 in "ice" gives "ice5"
            // even if rows are reordered. Changing n detaches the stars already earned, and two
            // rows with the same n would share them.
            cave.id = key + std::to_string(row.n + 1);  // the table's own n
            caves.push_back(std::move(cave));
        }
    }

    for (CaveDef& cave : originals) caves.push_back(std::move(cave));

    _number(caves);
    return caves;
}

void Worlds::_number(CaveList& caves) {
    std::map<int, int> count;
    // A world not seen before starts at 0. Lessons and own caves of world 0 use one counter, so
    // after six lessons the first own cave gets n 6, whatever its id says.
    for (CaveDef& cave : caves) cave.n = count[cave.world]++;
}

bool Worlds::has_caves(const CaveList& caves, int w) {
    for (const CaveDef& cave : caves) {
        if (cave.world == w) return true;
    }
    return false;
}

std::vector<int> Worlds::of_world(const CaveList& caves, int w) {
    std::vector<int> out;
    for (size_t i = 0; i < caves.size(); ++i) {
        if (caves[i].world == w) out.push_back(static_cast<int>(i));
    }
    return out;
}

// World and kind must both match, so the first own cave of world 0 has no predecessor although
// lessons stand before it.
int Worlds::previous_of(const CaveList& caves, int i) {
    if (!_valid(caves, i)) return -1;
    const CaveDef& self = caves[static_cast<size_t>(i)];
    for (int j = i - 1; j >= 0; --j) {
        const CaveDef& c = caves[static_cast<size_t>(j)];
        if (c.world == self.world && c.tutorial == self.tutorial) return j;
    }
    return -1;
}

int Worlds::next_of(const CaveList& caves, int i) {
    if (!_valid(caves, i)) return -1;
    const CaveDef& self = caves[static_cast<size_t>(i)];
    for (size_t j = static_cast<size_t>(i) + 1; j < caves.size(); ++j) {
        const CaveDef& c = caves[j];
        if (c.world == self.world && c.tutorial == self.tutorial) return static_cast<int>(j);
    }
    return -1;
}

// A bad index counts as locked. Outside open worlds, the first cave of its kind is free and each
// later one needs a star on its direct predecessor only.
bool Worlds::is_unlocked(const CaveList& caves, int i, const StarsMap& stars) {
    if (!_valid(caves, i)) return false;
    int w = caves[static_cast<size_t>(i)].world;
    if (w >= 0 && w < static_cast<int>(WORLDS.size()) && WORLDS[static_cast<size_t>(w)].open) return true;
    int p = previous_of(caves, i);
    if (p < 0) return true;
    return _stars_of(stars, caves[static_cast<size_t>(p)].id) >= 1;
}

// Caves without an entry still raise the possible total: stars 3, 1 and none give 4 of 9.
StarCount Worlds::world_stars(const CaveList& caves, int w, const StarsMap& stars) {
    StarCount out;
    for (const CaveDef& cave : caves) {
        if (cave.world != w || cave.tutorial) continue;
        out.possible += 3;
        out.earned += _stars_of(stars, cave.id);
    }
    return out;
}

// Picks the first unlocked cave without a star: with stars 2, 0, 0 that is the second. If none
// qualifies it returns the first non-lesson cave, or the first lesson when the world has nothing
// else.
int Worlds::resume_cave(const CaveList& caves, int w, const StarsMap& stars) {
    std::vector<int> idx = of_world(caves, w);
    if (idx.empty()) return -1;
    int first = -1;
    for (int i : idx) {
        const CaveDef& cave = caves[static_cast<size_t>(i)];
        if (cave.tutorial) continue;
        if (first < 0) first = i;
        if (_stars_of(stars, cave.id) < 1 && is_unlocked(caves, i, stars)) return i;
    }
    return first >= 0 ? first : idx.front();
}

int Worlds::_stars_of(const StarsMap& stars, const std::string& id) {
    auto it = stars.find(id);
    return it == stars.end() ? 0 : it->second;
}

}  // namespace zumro::cave
