// Small hand-built dig worlds for the bodies' tests: rows of material
// letters in, rows of material letters out with the bodies marked, so a
// failing test shows the scene it failed on.
//
//   World w = boxed(40, 30);                  // air inside a bedrock frame
//   fill(w, 1, 20, 38, 28, World::ROCK);      // a floor
//   EXPECT_TRUE(...) << show(w, {box_mark(pabo.pos)});
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/dig_vec.h"
#include "scripts/world.h"

namespace zumro::dig::test {

constexpr int AIR = World::AIR, DIRT = World::DIRT, SAND = World::SAND, ROCK = World::ROCK,
              WATER = World::WATER, LAVA = World::LAVA, GOLD = World::GOLD, BEDROCK = World::BEDROCK,
              DIAMOND = World::DIAMOND, FALLING = World::FALLING, STEAM = World::STEAM, GAS = World::GAS,
              FIRE = World::FIRE;

// One letter per material, by number.
inline constexpr std::string_view LETTERS = ".dsrwlg#mf~xF";

inline int material_of(char c) {
    const size_t i = LETTERS.find(c);
    return i == std::string_view::npos ? AIR : static_cast<int>(i);
}

// Writes a cell as a hand-built scene does: nothing woken or marked.
inline void put(World& w, int x, int y, int m, int v = 1) {
    if (!w.in_bounds(x, y)) return;
    const size_t i = static_cast<size_t>(y) * w.W + x;
    w.cells[i] = static_cast<uint8_t>(m);
    w.vel[i] = static_cast<uint8_t>(v);
    w.orig[i] = 0;
}

inline void fill(World& w, int x0, int y0, int x1, int y1, int m) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) put(w, x, y, m);
}

// Air inside a frame of bedrock one cell thick on all four sides.
inline World boxed(int width, int height) {
    World w;
    w.setup(width, height);
    fill(w, 0, 0, width - 1, 0, BEDROCK);
    fill(w, 0, height - 1, width - 1, height - 1, BEDROCK);
    fill(w, 0, 0, 0, height - 1, BEDROCK);
    fill(w, width - 1, 0, width - 1, height - 1, BEDROCK);
    return w;
}

// A world drawn as rows of material letters, all rows of one length.
inline World world_of(const std::vector<std::string>& rows) {
    World w;
    w.setup(rows.empty() ? 0 : static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < w.H; ++y)
        for (int x = 0; x < w.W && x < static_cast<int>(rows[y].size()); ++x)
            put(w, x, y, material_of(rows[y][x]));
    return w;
}

inline int count_of(const World& w, int m) {
    return static_cast<int>(std::count(w.cells.begin(), w.cells.end(), static_cast<uint8_t>(m)));
}

// A body to mark in a picture: the cells a box or a circle covers.
struct Mark {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels
    bool circle = false;
    char letter = '@';
};

// The digger's box with its feet at p.
inline Mark box_mark(Vec2 feet, char letter = 'P') {
    return {feet.x - 10.0, feet.y - 28.0, feet.x + 10.0, feet.y, false, letter};
}

inline Mark circle_mark(Vec2 c, double r, char letter = 'O') {
    return {c.x - r, c.y - r, c.x + r, c.y + r, true, letter};
}

// The world around the marks (or all of a small world) as letter rows, one
// per line, marked cells replaced by the mark's letter.
inline std::string show(const World& w, const std::vector<Mark>& marks = {}, int margin = 6) {
    int x0 = 0, y0 = 0, x1 = w.W - 1, y1 = w.H - 1;
    if (!marks.empty() && (w.W > 64 || w.H > 48)) {
        x0 = w.W, y0 = w.H, x1 = -1, y1 = -1;
        for (const Mark& m : marks) {
            x0 = std::min(x0, static_cast<int>(std::floor(m.x0 / 4)) - margin);
            y0 = std::min(y0, static_cast<int>(std::floor(m.y0 / 4)) - margin);
            x1 = std::max(x1, static_cast<int>(std::floor(m.x1 / 4)) + margin);
            y1 = std::max(y1, static_cast<int>(std::floor(m.y1 / 4)) + margin);
        }
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, w.W - 1), y1 = std::min(y1, w.H - 1);
    }
    std::string out = "\ncells " + std::to_string(x0) + ".." + std::to_string(x1) + " x " +
                      std::to_string(y0) + ".." + std::to_string(y1) + " (" + std::string(LETTERS) +
                      " = materials 0..12)\n";
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int m = w.get_cell(x, y);
            char c = (m >= 0 && m < static_cast<int>(LETTERS.size())) ? LETTERS[m] : '?';
            const double cx = x * 4.0 + 2.0, cy = y * 4.0 + 2.0;
            for (const Mark& mk : marks) {
                bool in;
                if (mk.circle) {
                    const double mx = (mk.x0 + mk.x1) / 2, my = (mk.y0 + mk.y1) / 2, r = (mk.x1 - mk.x0) / 2;
                    in = (cx - mx) * (cx - mx) + (cy - my) * (cy - my) <= r * r;
                } else {
                    in = cx >= mk.x0 && cx < mk.x1 && cy >= mk.y0 && cy < mk.y1;
                }
                if (in) c = mk.letter;
            }
            out += c;
        }
        out += '\n';
    }
    return out;
}

}  // namespace zumro::dig::test
