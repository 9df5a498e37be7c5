/*
 * Builds caves on a character grid, pass by pass, and hands each over as a CaveDef. The passes of
 * gen share one grid and react to what earlier ones left: scatter accepts only dirt, pockets lists
 * only empty cells, and the shaped pieces overwrite whatever they hit. The order of the passes and
 * the number of draws in each therefore shape the cave, and changing either can change the result
 * for the same seed. all_levels feeds gen fixed arguments, while dev_original bypasses the grid
 * and parses one line of a file.
 */
#include "classic/scripts/levels.h"

#include "classic/scripts/originals.h"
#include "engine/random.h"

namespace zumro::cave {

namespace {

// The grid under construction, one tile character per cell. A tube is kept
// as "k" and written out with its open sides when the rows are joined.
class Grid {
public:
    Grid(int w, int h) : w(w), h(h), cells(static_cast<size_t>(w) * h, '2') {
        for (int x = 0; x < w; ++x) {
            set(x, 0, 'a');
            set(x, h - 1, 'a');
        }
        for (int y = 0; y < h; ++y) {
            set(0, y, 'a');
            set(w - 1, y, 'a');
        }
    }

    // No bounds check: callers keep x in 0..w-1 and y in 0..h-1. Cells lie row by row, so (3, 2)
    // on a grid 40 wide is index 83, and x = 40 would be the next row's first cell.
    char get(int x, int y) const { return cells[static_cast<size_t>(y) * w + x]; }
    void set(int x, int y, char c) { cells[static_cast<size_t>(y) * w + x] = c; }

    std::string join() const {
        std::string out;
        // A tube grows from one character to seven, so the 16 spare cover two tubes; more only
        // cost a reallocation.
        out.reserve(cells.size() + 16);
        for (char c : cells) {
            if (c == 'k') {
                out += "k{1010}";  // open to the right and to the left
            } else {
                out += c;
            }
        }
        return out;
    }

    const int w;
    const int h;

private:
    std::string cells;
};

struct Cell {
    int x;
    int y;
};

// draw(a..b): uniform, both ends included.
int draw(Random& r, int a, int b) {
    return static_cast<int>(r.range(a, b));
}

// Up to n cells of c on dirt outside the start corner, in at most 40 n tries.
void scatter(Grid& g, Random& r, char c, int n) {
    int placed = 0;
    // A miss uses up a try and two draws as well, so a crowded grid may get fewer than n. With n =
    // 0 nothing is drawn.
    for (int tries = 0; placed < n && tries < 40 * n; ++tries) {
        int x = draw(r, 1, g.w - 2);
        int y = draw(r, 1, g.h - 2);
        if (g.get(x, y) == '2' && (x > 6 || y > 6)) {
            g.set(x, y, c);
            ++placed;
        }
    }
}

// The empty cells of the rectangle, row by row, outside the start corner.
std::vector<Cell> pockets(const Grid& g, int x0, int x1, int y0, int y1) {
    std::vector<Cell> out;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // The corner left out here is larger than scatter's: (16, 14) is refused, (17, 5) is
            // accepted if empty.
            if (g.get(x, y) == '0' && (x > 16 || y > 14)) out.push_back({x, y});
        }
    }
    return out;
}

// Takes one pocket at random out of the list; false once it is empty.
bool pick(std::vector<Cell>& list, Random& r, Cell& out) {
    // Checked before drawing, since an empty list has no valid index.
    if (list.empty()) return false;
    int k = draw(r, 0, static_cast<int>(list.size()) - 1);
    out = list[static_cast<size_t>(k)];
    // erase keeps the rest in order; swapping in the last cell instead would change which pocket
    // later draws hit, and so the cave.
    list.erase(list.begin() + k);
    return true;
}

void pick_into(Grid& g, std::vector<Cell>& list, Random& r, char c, int n) {
    Cell p{};
    // k < n is tested first, so no pocket is taken beyond the n wanted. Cells left in the list
    // serve the next call, which keeps two kinds off the same cell.
    for (int k = 0; k < n && pick(list, r, p); ++k) g.set(p.x, p.y, c);
}

}  // namespace

CaveDef Levels::gen(int w, int h, int64_t seed_v, int n_diamonds, int n_boulders, int quota, int time,
                    int ice_bars, int loose_n, int water_n, int lava_n, const GenExtra& extra) {
    Grid g(w, h);

    Random a(static_cast<uint64_t>(seed_v));
    // Counts grow with the area: 40 x 22 gives 880 / 90 = 9 pockets here and 880 / 150 = 5 wall
    // bars below.
    for (int k = 0; k < (w * h) / 90; ++k) {
        int x = draw(a, 3, w - 7);
        int y = draw(a, 3, h - 6);
        for (int row = y; row <= y + 1; ++row) {
            // Each of the two rows gets its own length from the same left edge. The last x is at
            // most w - 7 + 3 = w - 4, inside the border.
            int len = draw(a, 2, 4);
            for (int i = 0; i < len; ++i) g.set(x + i, row, '0');
        }
    }
    for (int k = 0; k < (w * h) / 150; ++k) {
        int x = draw(a, 3, w - 10);
        int y = draw(a, 4, h - 5);
        for (int i = 0; i < 6; ++i) g.set(x + i, y, '9');
    }
    // Both calls draw from one generator, so changing the boulder count can also move the
    // diamonds.
    scatter(g, a, '3', n_boulders);
    scatter(g, a, '4', n_diamonds);

    if (ice_bars > 0 || loose_n > 0 || water_n > 0 || lava_n > 0) {
        Random b(static_cast<uint64_t>(seed_v + 1000));
        for (int k = 0; k < ice_bars; ++k) {
            int x = draw(b, 8, w - 14);
            int y = draw(b, 7, h - 6);
            for (int i = 0; i < 8; ++i) {
                g.set(x + i, y, 'I');
                g.set(x + i, y - 1, '0');
                g.set(x + i, y - 2, '0');
            }
            g.set(x, y - 1, '3');  // at the left end, on the ice
            g.set(x - 1, y - 1, '0');
        }
        scatter(g, b, 'L', loose_n);
    }

    if (water_n > 0 || lava_n > 0) {
        Random c(static_cast<uint64_t>(seed_v + 2000));
        // Listed after the ice pass, so the clearings above the ice count as pockets too. Water
        // and lava take from this one list.
        std::vector<Cell> list = pockets(g, 8, w - 4, 4, h - 4);
        pick_into(g, list, c, 'W', water_n);
        Cell p{};
        for (int k = 0; k < lava_n && pick(list, c, p); ++k) {
            // The pick is spent even when the row is too high, so lava_n is an upper limit: with h
            // = 30 only rows 16 and below take lava.
            if (p.y > h / 2) g.set(p.x, p.y, 'V');  // lava only in the lower half
        }
    }

    if (extra.any()) {
        Random d(static_cast<uint64_t>(seed_v + 3000));
        // Listed afresh, because water and lava may have filled pockets since the last list.
        std::vector<Cell> list = pockets(g, 9, w - 4, 5, h - 4);
        pick_into(g, list, d, 'b', extra.protozoa);
        pick_into(g, list, d, 'c', extra.cavegull);
        pick_into(g, list, d, 'd', extra.cilla);
        pick_into(g, list, d, 'e', extra.eater);
        pick_into(g, list, d, 'f', extra.aggressor);
        pick_into(g, list, d, 'i', extra.detonator);
        pick_into(g, list, d, 'o', extra.growwall);
        scatter(g, d, '5', extra.fragile);
        scatter(g, d, '6', extra.ore);
        scatter(g, d, '8', extra.bomb);
        scatter(g, d, '7', extra.tnt);
        scatter(g, d, 'g', extra.amoeba);
        for (int k = 0; k < extra.magic; ++k) {
            int x = draw(d, 10, w - 14);
            int y = draw(d, 10, h - 8);
            // The bar gets two empty rows above and below. With y at least 10, the boulder and
            // diamond at y - 3 stay in row 7 or lower, over the bar's third and fourth cells.
            for (int i = 0; i < 6; ++i) {
                g.set(x + i, y, 'j');
                g.set(x + i, y + 1, '0');
                g.set(x + i, y + 2, '0');
                g.set(x + i, y - 1, '0');
                g.set(x + i, y - 2, '0');
            }
            g.set(x + 2, y - 3, '3');
            g.set(x + 3, y - 3, '4');
        }
        for (int k = 0; k < extra.tubes; ++k) {
            int x = draw(d, 12, w - 12);
            int y = draw(d, 7, h - 7);
            // Closed above and below, empty on both sides, to match the open sides that join
            // writes for a tube.
            g.set(x, y - 1, 'a');
            g.set(x, y + 1, 'a');
            g.set(x - 1, y, '0');
            g.set(x + 1, y, '0');
            g.set(x, y, 'k');
        }
    }

    // Written last, over whatever lies there.
    g.set(2, 2, 'l');
    g.set(3, 2, '0');
    g.set(4, 2, '0');
    g.set(2, 3, '0');
    g.set(w - 3, h - 3, 'm');

    // Name and skin keep their defaults here; all_levels fills them in afterwards.
    CaveDef cave;
    cave.width = w;
    cave.height = h;
    cave.tiles = g.join();
    cave.quota = quota;
    cave.time = time;
    cave.dmval = 10;
    cave.exval = 15;
    cave.modern = true;
    return cave;
}

std::vector<CaveDef> Levels::all_levels() {
    std::vector<CaveDef> out;
    out.reserve(5);

    GenExtra mine;
    mine.protozoa = 4;
    mine.cilla = 2;
    mine.fragile = 8;
    mine.ore = 6;
    mine.bomb = 4;
    // Reads as 40 x 22, seed 11, 22 diamonds, 46 boulders, quota 14, time 180, no ice, 40 loose, 6
    // water, no lava. The quota stays below the diamond count because scatter may fall short and
    // later passes may overwrite diamonds.
    out.push_back(gen(40, 22, 11, 22, 46, 14, 180, 0, 40, 6, 0, mine));
    out.back().name = "منجم الذهب";

    GenExtra ice;
    ice.protozoa = 4;
    ice.cavegull = 3;
    ice.magic = 1;
    ice.fragile = 6;
    out.push_back(gen(50, 30, 22, 44, 130, 30, 260, 6, 30, 10, 0, ice));
    out.back().name = "مغارة الجليد";

    GenExtra volcano;
    volcano.eater = 3;
    volcano.aggressor = 2;
    volcano.bomb = 6;
    volcano.tnt = 5;
    volcano.detonator = 1;
    volcano.ore = 8;
    // The 70 lava picks come before the extras, so the creatures choose only among pockets still
    // empty after them.
    out.push_back(gen(50, 30, 55, 50, 150, 35, 280, 0, 50, 0, 70, volcano));
    out.back().name = "البركان";

    GenExtra crystal;
    crystal.cavegull = 4;
    crystal.eater = 3;
    crystal.aggressor = 2;
    crystal.amoeba = 1;
    crystal.magic = 1;
    crystal.tubes = 2;
    crystal.ore = 6;
    crystal.fragile = 5;
    out.push_back(gen(50, 30, 33, 60, 190, 45, 300, 3, 60, 6, 0, crystal));
    out.back().name = "كهوف الكريستال";
    out.back().skin = "crystal";

    GenExtra petra;
    petra.protozoa = 4;
    petra.aggressor = 2;
    petra.amoeba = 1;
    petra.magic = 1;
    petra.tubes = 2;
    petra.growwall = 2;
    petra.bomb = 4;
    petra.tnt = 4;
    petra.detonator = 1;
    out.push_back(gen(50, 30, 44, 56, 170, 40, 300, 0, 80, 5, 0, petra));
    out.back().name = "البترا";
    out.back().skin = "petra";

    return out;
}

std::optional<CaveDef> Levels::dev_original(const std::string& path, int n) {
    if (n < 0 || n >= Originals::MAX_CAVES) return std::nullopt;
    std::optional<std::string> text = Originals::read_text(path);
    if (!text) return std::nullopt;
    std::optional<CaveDef> found;
    int line_no = 0;
    int cave_no = 0;
    Originals::for_each_line(*text, [&](std::string_view line) {
        ++line_no;
        if (line_no <= 2 || !Originals::is_cave_line(line)) return true;
        // Only cave lines are counted: for n = 2 the first two pass by and the third is parsed.
        if (cave_no++ < n) return true;
        // A line that fails to parse still ends the search, so the result is empty and not the
        // next cave.
        found = Originals::parse_line(line);
        if (found) found->seed = n + 1;
        return false;
    });
    return found;
}

}  // namespace zumro::cave
