// CaveGen: makes one cave from a world (0 mine, 1 ice, 2 volcano, 3 crystal,
// 4 petra), a cave number n (0 to 19, harder as it grows) and a seed.
//
//   CaveDef cave = CaveGen::make(2, 7, 12345);   // a volcano cave, 44 x 26
//
// The cave is dirt inside a solid border with a few set pieces, rooms and
// tunnels, wall bars, boulders, diamonds, scattered stones and enemies, a
// start door near one top corner and an exit near the opposite bottom one.
// Every diamond in it can be reached from the start, but the cave is not yet
// proven solvable and its quota and time are first guesses: the fitter plays
// it with the bot and sets both.
//
// Every choice comes from one generator seeded with the given seed, drawn in
// a fixed order, so the same world, number and seed give the same cave on
// every platform (the cave of the day depends on it). A world or number out
// of range is clamped into range. Static and stateless: any thread may call
// it. Nothing throws.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "classic/scripts/cave_def.h"
#include "engine/random.h"

namespace zumro::cave {

class CaveGen {
public:
    static constexpr int WORLDS = 5;
    static constexpr int CAVES_PER_WORLD = 20;
    static constexpr std::array<const char*, WORLDS> WORLD_KEYS = {"mine", "ice", "volcano", "crystal",
                                                                   "petra"};
    static constexpr std::array<const char*, WORLDS> WORLD_NAMES = {"منجم الذهب", "مغارة الجليد", "البركان",
                                                                    "كهوف الكريستال", "البترا"};
    static constexpr std::array<const char*, WORLDS> SKINS = {"mine", "ice", "volcano", "crystal", "petra"};

    // The title of each set piece; the first piece placed names the cave.
    // "plain" has no builder: it names a cave in which no piece was placed.
    static const char* piece_title(const std::string& key);

    static CaveDef make(int world, int n, int64_t seed);

    // The working grid: tile characters plus 'z', an empty cell that the fill
    // steps leave alone (written out as '0').
    struct Grid {
        int w = 0;
        int h = 0;
        std::vector<char> c;
        // Writes land only strictly inside the border.
        void _put(int x, int y, char s) {
            if (x > 0 && x < w - 1 && y > 0 && y < h - 1) c[static_cast<size_t>(y * w + x)] = s;
        }
        // Outside the grid reads as solid.
        char _at(int x, int y) const {
            if (x < 0 || x >= w || y < 0 || y >= h) return 'a';
            return c[static_cast<size_t>(y * w + x)];
        }
        void _rect(int x0, int y0, int x1, int y1, char s) {
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) _put(x, y, s);
        }
        bool _all_dirt(int x0, int y0, int x1, int y1) const;
        int count(char s) const;
    };

    struct Spot {
        int x = 0;
        int y = 0;
    };

    // Internal steps, in the order make() runs them; public for tests.
    static std::vector<const char*> _menu(int world, double d);
    static std::optional<Spot> _spot(Grid& g, Random& r, int pw, int ph);
    static bool _piece(Grid& g, Random& r, const std::string& key, double d);
    static void _pockets(Grid& g, Random& r, double d);
    static void _wall_bars(Grid& g, Random& r, double d, int world);
    static void _boulders(Grid& g, Random& r, double d);
    static void _diamonds(Grid& g, Random& r, double d);
    static void _sprinkles(Grid& g, Random& r, double d, int world);
    static void _enemies(Grid& g, Random& r, double d, int world);
    static void _start_and_exit(Grid& g, Random& r);
    static void _drop_unreachable_diamonds(Grid& g);
};

}  // namespace zumro::cave
