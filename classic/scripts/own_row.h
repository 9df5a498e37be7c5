// OwnRow: one row of an own cave table as the table files spell it, its 21
// keys in alphabetical order, and own_rows, which turns a table of them into
// the CaveDef records the catalogue hands out.
//
//   const std::vector<CaveDef> OwnDataW0::CAVES = own_rows({{.bot_ticks = 162, ...}});
//
// The table files are written by tools/make_own_caves; nothing else should
// need this header.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "classic/scripts/cave_def.h"

namespace zumro::cave {

struct OwnRow {
    int bot_ticks = 0;
    int dmval = 10;
    int exval = 15;
    int height = 0;
    bool hunt = true;
    int hunt_ticks = 0;
    std::string_view id;
    bool mirrored = false;
    bool modern = false;
    int n = 0;
    std::string_view name;
    double overlap = 0.0;
    std::vector<std::string> pieces;
    int quota = 0;
    int64_t seed = 0;
    std::string_view skin;
    std::string_view solution;
    std::string_view tiles;
    int time = 0;
    int width = 0;
    int world = 0;
};

inline CaveDef own_cave(const OwnRow& r) {
    CaveDef c;
    c.bot_ticks = r.bot_ticks;
    c.dmval = r.dmval;
    c.exval = r.exval;
    c.height = r.height;
    c.hunt = r.hunt;
    c.hunt_ticks = r.hunt_ticks;
    c.id = std::string(r.id);
    c.mirrored = r.mirrored;
    c.modern = r.modern;
    c.n = r.n;
    c.name = std::string(r.name);
    c.overlap = r.overlap;
    c.pieces = r.pieces;
    c.quota = r.quota;
    c.seed = r.seed;
    c.skin = std::string(r.skin);
    c.solution = std::string(r.solution);
    c.tiles = std::string(r.tiles);
    c.time = r.time;
    c.width = r.width;
    c.world = r.world;
    return c;
}

inline std::vector<CaveDef> own_rows(std::initializer_list<OwnRow> rows) {
    std::vector<CaveDef> out;
    out.reserve(rows.size());
    for (const OwnRow& r : rows) out.push_back(own_cave(r));
    return out;
}

}  // namespace zumro::cave
