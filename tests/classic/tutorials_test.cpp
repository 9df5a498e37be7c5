/*
 * Checks the six hand-made lesson caves in two passes: first the record fields, then the tile
 * grids that read_tiles makes from them. In the grid pass cells_of turns each tile character into
 * a list of coordinates, which is compared with a table of expected positions. A last test shows
 * that callers get records of their own, which they can change without touching the source. Moving
 * a tile in a lesson therefore means updating the position table here too.
 */
#include "classic/scripts/tutorials.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/classic/catalogue_fixture.h"

namespace zumro::cave {
namespace {

using test::read_tiles;
using test::TileGrid;

// The defaulted equality is what lets whole position lists be compared with EXPECT_EQ.
struct XY {
    int x;
    int y;
    bool operator==(const XY&) const = default;
};

// Scans row by row, so the result is ordered by y, then x; expected lists must follow that order.
// A tile that does not occur gives an empty list.
std::vector<XY> cells_of(const TileGrid& g, char c) {
    std::vector<XY> out;
    for (int y = 0; y < g.h; ++y) {
        for (int x = 0; x < g.w; ++x) {
            if (g.at(x, y) == c) out.push_back({x, y});
        }
    }
    return out;
}

TEST(Lessons, RecordsAsTheCaveListReadsThem) {
    std::vector<CaveDef> lessons = Tutorials::all();
    ASSERT_EQ(lessons.size(), 6u);
    struct Row {
        const char* id;
        const char* name;
        int w, h, quota, time;
        bool modern;
        size_t tiles;
    };
    // The last column is width times height, one character per cell: 16 x 9 = 144 for the first
    // lesson, 15 x 8 = 120 for the fifth.
    const Row rows[] = {
        {"t1", "درس 1: الحفر والألماس", 16, 9, 4, 60, false, 144},
        {"t2", "درس 2: الصخرة بتسقط", 16, 9, 3, 60, false, 144},
        {"t3", "درس 3: دفع الصخرة", 16, 7, 3, 90, false, 112},
        {"t4", "درس 4: الحمم والالتقاط", 16, 7, 3, 90, true, 112},
        {"t5", "درس 5: العدو", 15, 8, 4, 90, false, 120},
        {"t6", "درس 6: الديناميت والمفجّر", 16, 8, 3, 90, false, 128},
    };
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const CaveDef& c = lessons[k];
        EXPECT_EQ(c.id, rows[k].id);
        EXPECT_EQ(c.name, rows[k].name);
        EXPECT_EQ(c.width, rows[k].w);
        EXPECT_EQ(c.height, rows[k].h);
        EXPECT_EQ(c.quota, rows[k].quota);
        EXPECT_EQ(c.time, rows[k].time);
        EXPECT_EQ(c.modern, rows[k].modern);
        EXPECT_EQ(c.tiles.size(), rows[k].tiles);
        // Seeds follow the lesson's position, 100 for the first up to 105 for the last, so
        // reordering the lessons changes them.
        EXPECT_EQ(c.seed, static_cast<int64_t>(100 + k));
        EXPECT_EQ(c.dmval, 10);
        EXPECT_EQ(c.exval, 15);
        EXPECT_FALSE(c.lesson.empty());
        EXPECT_FALSE(c.hunt);
        EXPECT_EQ(c.solution, "");  // solutions are not attached
        EXPECT_EQ(c.world, 0);      // the list sets world, kind and skin
        EXPECT_FALSE(c.tutorial);
    }
    EXPECT_NE(lessons[3].lesson.find("Space + اتجاه"), std::string::npos);
}

TEST(Lessons, GridsHoldWhatEachLessonTeachesWith) {
    std::vector<CaveDef> lessons = Tutorials::all();
    struct Row {
        XY start;
        XY exit;
        std::vector<XY> diamonds;
        char other;
        std::vector<XY> others;
    };
    // Positions are {x, y} from the top left, counting the border. The last two columns name one
    // more tile and every place it occurs; the empty list in the first row means that lesson holds
    // no '3' at all.
    const Row rows[] = {
        {{1, 1}, {14, 7}, {{4, 1}, {12, 2}, {8, 3}, {5, 6}, {10, 6}}, '3', {}},
        {{1, 1}, {14, 6}, {{8, 4}, {12, 4}, {14, 4}}, '3', {{8, 3}, {12, 3}}},
        {{1, 3}, {14, 3}, {{3, 2}, {11, 2}, {12, 4}}, '3', {{5, 3}}},
        {{1, 3}, {14, 5}, {{10, 3}, {4, 5}, {8, 5}}, 'V', {{11, 3}}},
        {{1, 3}, {1, 6}, {{3, 1}, {11, 1}, {3, 6}, {11, 6}}, 'b', {{7, 3}}},
        {{1, 3}, {14, 6}, {{11, 2}, {13, 3}, {12, 5}}, '7', {{8, 2}, {8, 3}, {8, 4}}},
    };
    for (size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        TileGrid g = read_tiles(lessons[k]);
        // The border must be closed on all four sides; corners are checked twice.
        for (int x = 0; x < g.w; ++x) EXPECT_TRUE(g.at(x, 0) == 'a' && g.at(x, g.h - 1) == 'a');
        for (int y = 0; y < g.h; ++y) EXPECT_TRUE(g.at(0, y) == 'a' && g.at(g.w - 1, y) == 'a');
        // Comparing with a one-element list also proves there is exactly one such tile, not just
        // one at that spot.
        EXPECT_EQ(cells_of(g, 'l'), std::vector<XY>{rows[k].start});
        EXPECT_EQ(cells_of(g, 'm'), std::vector<XY>{rows[k].exit});
        std::vector<XY> d = cells_of(g, '4');
        std::vector<XY> want = rows[k].diamonds;
        // Same order as the scan in cells_of, so the diamonds in the table may be listed in any
        // order. The other tiles are not sorted and must be written in scan order.
        auto order = [](XY a, XY b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
        std::sort(want.begin(), want.end(), order);
        EXPECT_EQ(d, want);
        // The quota must be reachable: the first lesson has 5 diamonds for a quota of 4, the
        // second exactly 3 for 3.
        EXPECT_GE(static_cast<int>(d.size()), lessons[k].quota);
        EXPECT_EQ(cells_of(g, rows[k].other), rows[k].others);
    }
    // Lesson 3: the hole under the corridor stands on bedrock.
    TileGrid t3 = read_tiles(lessons[2]);
    EXPECT_EQ(t3.at(8, 4), '0');
    EXPECT_EQ(t3.at(8, 5), 'a');
    // Lesson 4: the lava is walled above, below and to its right.
    TileGrid t4 = read_tiles(lessons[3]);
    EXPECT_EQ(t4.at(11, 2), 'a');
    EXPECT_EQ(t4.at(11, 4), 'a');
    EXPECT_EQ(t4.at(12, 3), 'a');
    // Lesson 6: the detonator in the room, one dirt cell before the TNT.
    TileGrid t6 = read_tiles(lessons[5]);
    EXPECT_EQ(t6.at(2, 2), 'i');
    // The grid is 8 high, so rows 1 to 6 are the whole inside of column 7, directly left of the
    // '7' tiles in column 8.
    for (int y = 1; y <= 6; ++y) EXPECT_EQ(t6.at(7, y), '2');
}

TEST(Lessons, EachCallMakesNewRecords) {
    std::vector<CaveDef> a = Tutorials::all();
    std::vector<CaveDef> b = Tutorials::all();
    for (size_t k = 0; k < a.size(); ++k) EXPECT_EQ(a[k].tiles, b[k].tiles);
    // Overwrites one caller's records, then asks again: a shared or cached record would show
    // "changed" here.
    a[0].tiles = "changed";
    a[0].name = "changed";
    EXPECT_EQ(Tutorials::all()[0].tiles, b[0].tiles);
    EXPECT_EQ(Tutorials::all()[0].name, b[0].name);
    EXPECT_EQ(Tutorials::LESSONS[0].rows.size(), 9u);
}

}  // namespace
}  // namespace zumro::cave
