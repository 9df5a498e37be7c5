// The older generator and its five fallback caves.
#include "classic/scripts/levels.h"

#include <gtest/gtest.h>

#include "tests/classic/catalogue_fixture.h"

namespace zumro::cave {
namespace {

using test::read_tiles;
using test::TileGrid;

uint64_t fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

TEST(FallbackCaves, TheTableOfTheFiveWorlds) {
    std::vector<CaveDef> caves = Levels::all_levels();
    ASSERT_EQ(caves.size(), 5u);
    struct Row {
        int w, h, quota, time;
        const char* name;
        const char* skin;
    };
    const Row rows[] = {
        {40, 22, 14, 180, "منجم الذهب", ""},  {50, 30, 30, 260, "مغارة الجليد", ""},
        {50, 30, 35, 280, "البركان", ""},     {50, 30, 45, 300, "كهوف الكريستال", "crystal"},
        {50, 30, 40, 300, "البترا", "petra"},
    };
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const CaveDef& c = caves[k];
        EXPECT_EQ(c.width, rows[k].w);
        EXPECT_EQ(c.height, rows[k].h);
        EXPECT_EQ(c.quota, rows[k].quota);
        EXPECT_EQ(c.time, rows[k].time);
        EXPECT_EQ(c.name, rows[k].name);
        EXPECT_EQ(c.skin, rows[k].skin);
        EXPECT_EQ(c.dmval, 10);
        EXPECT_EQ(c.exval, 15);
        EXPECT_TRUE(c.modern);
        EXPECT_EQ(c.seed, CaveDef{}.seed);  // no seed of its own
        EXPECT_FALSE(c.hunt);
        EXPECT_EQ(c.id, "");
    }
}

TEST(FallbackCaves, SameCaveEveryTimeAndPinnedToTheGenerator) {
    std::vector<CaveDef> a = Levels::all_levels();
    std::vector<CaveDef> b = Levels::all_levels();
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(a[k].tiles, b[k].tiles);
    // The caves depend only on engine/random.h and the draw order; a change
    // to either shows here.
    const uint64_t pinned[] = {
        0xa04d87b46946cabfull, 0x2434c5433c96ffd5ull, 0x4547b82fdd16e485ull,
        0x781bf7e9ffa397baull, 0xa36ad06610f03f4full,
    };
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(fnv1a(a[k].tiles), pinned[k]) << "world " << k << std::hex << " 0x" << fnv1a(a[k].tiles);
    }
}

TEST(FallbackCaves, BorderedWithStartAndExitAndTheStartCornerKeptClear) {
    std::vector<CaveDef> caves = Levels::all_levels();
    for (size_t k = 0; k < caves.size(); ++k) {
        SCOPED_TRACE(k);
        TileGrid g = read_tiles(caves[k]);
        for (int x = 0; x < g.w; ++x) {
            EXPECT_EQ(g.at(x, 0), 'a');
            EXPECT_EQ(g.at(x, g.h - 1), 'a');
        }
        for (int y = 0; y < g.h; ++y) {
            EXPECT_EQ(g.at(0, y), 'a');
            EXPECT_EQ(g.at(g.w - 1, y), 'a');
        }
        EXPECT_EQ(g.count('l'), 1);
        EXPECT_EQ(g.count('m'), 1);
        EXPECT_EQ(g.at(2, 2), 'l');
        EXPECT_EQ(g.at(3, 2), '0');
        EXPECT_EQ(g.at(4, 2), '0');
        EXPECT_EQ(g.at(2, 3), '0');
        EXPECT_EQ(g.at(g.w - 3, g.h - 3), 'm');
        for (int y = 0; y < g.h; ++y) {
            for (int x = 0; x < g.w; ++x) {
                char c = g.at(x, y);
                // Scattered cells never lie in the start corner...
                if (x <= 6 && y <= 6) {
                    EXPECT_EQ(std::string("34L5687g").find(c), std::string::npos) << x << "," << y;
                }
                // ...and pocket picks never in the larger one.
                if (x <= 16 && y <= 14) {
                    EXPECT_EQ(std::string("WVbcdefio").find(c), std::string::npos) << x << "," << y;
                }
            }
        }
        // Only tubes carry an extra, and every tube is open right and left.
        for (size_t i = 0; i < g.cells.size(); ++i) {
            if (g.cells[i] == 'k') {
                EXPECT_EQ(g.extras[i], "1010");
            } else {
                EXPECT_EQ(g.extras[i], "");
            }
        }
    }
}

TEST(FallbackCaves, WhatEachWorldHolds) {
    std::vector<CaveDef> caves = Levels::all_levels();
    std::vector<TileGrid> g;
    for (const CaveDef& c : caves) g.push_back(read_tiles(c));
    // Lava only in the lower half of the volcano, at most one per pick.
    int lava = 0;
    for (int y = 0; y < g[2].h; ++y) {
        for (int x = 0; x < g[2].w; ++x) {
            if (g[2].at(x, y) == 'V') {
                EXPECT_GT(y, 15);
                ++lava;
            }
        }
    }
    EXPECT_GT(lava, 0);
    EXPECT_LE(lava, 70);
    // Tubes write their braces: the text is longer than one character a cell.
    EXPECT_EQ(g[3].count('k'), 2);
    EXPECT_EQ(caves[3].tiles.size(), static_cast<size_t>(50 * 30 + 2 * 6));
    EXPECT_EQ(caves[0].tiles.size(), static_cast<size_t>(40 * 22));
    // Never more of a kind than asked for.
    EXPECT_LE(g[0].count('4'), 22);
    EXPECT_LE(g[0].count('b'), 4);
    EXPECT_LE(g[0].count('d'), 2);
    EXPECT_LE(g[1].count('W'), 10);
    EXPECT_LE(g[2].count('i'), 1);
    EXPECT_EQ(g[2].count('k'), 0);
    EXPECT_GT(g[1].count('I'), 0);
    EXPECT_GT(g[1].count('j'), 0);
    EXPECT_GT(g[4].count('o'), 0);
}

TEST(OlderGenerator, PlainCaveUsesOnlyItsFirstGenerator) {
    // Without modern materials or extras, only pockets, bars, boulders and
    // diamonds: the grid is dirt, empty, wall, boulder, diamond, door, exit.
    CaveDef c = Levels::gen(24, 18, 7, 5, 5, 3, 100);
    TileGrid g = read_tiles(c);
    EXPECT_EQ(c.tiles.size(), 24u * 18u);
    for (char ch : g.cells) EXPECT_NE(std::string("a20934lm").find(ch), std::string::npos) << ch;
    EXPECT_EQ(g.count('4'), 5);
    EXPECT_EQ(g.count('3'), 5);
    // Changing the seed changes the cave; the same seed gives the same one.
    EXPECT_EQ(Levels::gen(24, 18, 7, 5, 5, 3, 100).tiles, c.tiles);
    EXPECT_NE(Levels::gen(24, 18, 8, 5, 5, 3, 100).tiles, c.tiles);
    // A step's generator is its own: adding extras leaves the first steps'
    // cells wherever the extras did not write.
    GenExtra e;
    e.fragile = 3;
    TileGrid with = read_tiles(Levels::gen(24, 18, 7, 5, 5, 3, 100, 0, 0, 0, 0, e));
    int differ = 0;
    for (size_t i = 0; i < g.cells.size(); ++i) {
        if (with.cells[i] != g.cells[i]) {
            EXPECT_EQ(with.cells[i], '5');
            ++differ;
        }
    }
    EXPECT_EQ(differ, 3);
}

TEST(OlderGenerator, SmallestSizeKeepsEveryWriteInside) {
    GenExtra all;
    all.protozoa = all.cavegull = all.cilla = all.eater = all.aggressor = all.detonator = all.growwall = 2;
    all.fragile = all.ore = all.bomb = all.tnt = all.amoeba = 3;
    all.magic = 2;
    all.tubes = 2;
    for (int64_t seed = 0; seed < 40; ++seed) {
        CaveDef c = Levels::gen(24, 18, seed, 10, 10, 5, 100, 2, 5, 3, 3, all);
        TileGrid g = read_tiles(c);
        for (int x = 0; x < g.w; ++x) ASSERT_EQ(g.at(x, 0), 'a') << seed;
        for (int x = 0; x < g.w; ++x) ASSERT_EQ(g.at(x, g.h - 1), 'a') << seed;
        for (int y = 0; y < g.h; ++y) ASSERT_EQ(g.at(0, y), 'a') << seed;
        for (int y = 0; y < g.h; ++y) ASSERT_EQ(g.at(g.w - 1, y), 'a') << seed;
    }
}

}  // namespace
}  // namespace zumro::cave
