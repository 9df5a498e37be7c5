// Helpers for the catalogue tests: a tile string read into a grid of tile
// characters, and caves that stand in for full own tables.
#pragma once

#include <string>
#include <vector>

#include "classic/scripts/cave_def.h"
#include "classic/scripts/worlds.h"

namespace zumro::cave::test {

// One tile character per cell; a cell's braced extra is kept apart.
struct TileGrid {
    int w = 0;
    int h = 0;
    std::string cells;
    std::vector<std::string> extras;

    char at(int x, int y) const { return cells[static_cast<size_t>(y) * w + x]; }
    int count(char c) const {
        int n = 0;
        for (char k : cells) n += k == c;
        return n;
    }
};

inline TileGrid read_tiles(const CaveDef& c) {
    TileGrid g;
    g.w = c.width;
    g.h = c.height;
    size_t pos = 0;
    const std::string& t = c.tiles;
    for (int i = 0; i < c.width * c.height; ++i) {
        g.cells += pos < t.size() ? t[pos] : '0';
        ++pos;
        std::string extra;
        if (pos < t.size() && t[pos] == '{') {
            size_t end = t.find('}', pos);
            extra = t.substr(pos + 1, (end == std::string::npos ? t.size() : end) - pos - 1);
            pos = end == std::string::npos ? t.size() : end + 1;
        }
        g.extras.push_back(extra);
    }
    return g;
}

// A full own table: twenty rows shaped like the shipped ones (id and world
// as the table holds them, n equal to the position).
inline std::vector<CaveDef> full_table(int w) {
    std::vector<CaveDef> rows;
    for (int n = 0; n < 20; ++n) {
        CaveDef c;
        c.width = 40;
        c.height = 24;
        c.tiles = std::string(40 * 24, '2');
        c.world = w;
        c.n = n;
        c.id = std::string(Worlds::WORLDS[static_cast<size_t>(w)].key) + std::to_string(n + 1);
        c.skin = std::string(Worlds::WORLDS[static_cast<size_t>(w)].key);
        c.hunt = true;
        c.solution = ".10 R";
        c.pieces = {"den", "vault"};
        rows.push_back(c);
    }
    return rows;
}

inline Worlds::OwnTables full_tables() {
    Worlds::OwnTables t;
    for (int w = 0; w < Worlds::OWN_WORLDS; ++w) t[static_cast<size_t>(w)] = full_table(w);
    return t;
}

}  // namespace zumro::cave::test
