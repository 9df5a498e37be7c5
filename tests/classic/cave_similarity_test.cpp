// The likeness score: braced extras stripped, the chance-corrected overlap
// of two layouts, and the most similar of a set.
#include "classic/scripts/cave_similarity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zumro::cave {
namespace {

CaveDef cave(int w, int h, std::string tiles) {
    CaveDef c;
    c.width = w;
    c.height = h;
    c.tiles = std::move(tiles);
    return c;
}

TEST(CaveSimilarity, PlainTilesDropsEveryBracedGroup) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"k{1010}", "k"},      {"a2k{0101}k{1}9", "a2kk9"},
        {"ab{c{d}e}f", "abf"}, {"a}b{c}", "ab"},
        {"a{bc", "a"},         {"{}", ""},
        {"}{x}y", "y"},        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CaveSimilarity::plain_tiles(c.in), c.out) << c.in;
}

TEST(CaveSimilarity, PlainTilesWithoutAnOpeningBraceIsTheTextItself) {
    for (const char* t : {"aaaa a12 3490 ", "a}b}c", "}"}) EXPECT_EQ(CaveSimilarity::plain_tiles(t), t);
}

TEST(CaveSimilarity, FourByFourComparesOnlyTheInnerCells) {
    // Inner cells of a: boulder, diamond, wall, empty; of b: boulder, dirt,
    // wall, wall. Borders differ on purpose and must not count.
    const CaveDef a = cave(4, 4,
                           "aaaa"
                           "a34a"
                           "a90a"
                           "aaaa");
    const std::string b =
        "3333"
        "0329"
        "0994"
        "4444";
    // 2 matches, expected 1 x 1 / 4 + 1 x 2 / 4 = 0.75.
    EXPECT_DOUBLE_EQ(CaveSimilarity::overlap(a, b, 4, 4), (2.0 - 0.75) / 4.0);
}

TEST(CaveSimilarity, AgainstItselfAndAgainstDirt) {
    const CaveDef a = cave(6, 5,
                           "aaaaaa"
                           "a3402a"
                           "a9932a"
                           "a0044a"
                           "aaaaaa");
    // Inner tallies: boulder 2, diamond 3, wall 2, empty 3 over 12 cells, 10 of them features.
    const double self = 1.0 - (4.0 + 9.0 + 4.0 + 9.0) / (12.0 * 10.0);
    EXPECT_DOUBLE_EQ(CaveSimilarity::overlap(a, a.tiles, 6, 5), self);
    EXPECT_LT(self, 1.0);
    EXPECT_DOUBLE_EQ(CaveSimilarity::overlap(a, std::string(30, '2'), 6, 5), 0.0);

    // Every compared cell the same feature: exactly what chance gives.
    const CaveDef flat = cave(4, 4, std::string(16, '3'));
    EXPECT_DOUBLE_EQ(CaveSimilarity::overlap(flat, flat.tiles, 4, 4), 0.0);
    // No feature cell at all in a.
    const CaveDef dirt = cave(6, 5, std::string(30, '2'));
    EXPECT_DOUBLE_EQ(CaveSimilarity::overlap(dirt, a.tiles, 6, 5), 0.0);
}

TEST(CaveSimilarity, OppositeLayoutsScoreBelowZero) {
    const CaveDef a = cave(4, 4,
                           "aaaa"
                           "a33a"
                           "a00a"
                           "aaaa");
    const std::string b =
        "aaaa"
        "a00a"
        "a33a"
        "aaaa";
    EXPECT_DOUBLE_EQ(CaveSimilarity::overlap(a, b, 4, 4), (0.0 - (2 * 2 / 4.0 + 2 * 2 / 4.0)) / 4.0);
}

TEST(CaveSimilarity, DifferentSizesCompareTheCommonTopLeftArea) {
    const CaveDef a = cave(4, 4,
                           "aaaa"
                           "a34a"
                           "a90a"
                           "aaaa");
    // b is 6 x 5 with a's inner cells at the same positions.
    const std::string b =
        "aaaaaa"
        "a3499a"
        "a9099a"
        "a9999a"
        "aaaaaa";
    const double expected = 1.0 - 4.0 / (4.0 * 4.0);  // its own 4 distinct symbols
    EXPECT_DOUBLE_EQ(CaveSimilarity::overlap(a, b, 6, 5), expected);
}

// Tiles from outside: short texts read as empty past their end, braces in a
// are taken as characters, impossible sizes compare nothing.
TEST(CaveSimilarity, OutsideInputNeverReadsOutOfRange) {
    const CaveDef shorter = cave(4, 4, "aaaaa3");
    // a's inner cells: boulder, then three past the end read as empty.
    const std::string b =
        "aaaa"
        "a30a"
        "a00a"
        "aaaa";
    EXPECT_DOUBLE_EQ(CaveSimilarity::overlap(shorter, b, 4, 4), (4.0 - (1 * 1 / 4.0 + 3 * 3 / 4.0)) / 4.0);
    EXPECT_DOUBLE_EQ(CaveSimilarity::overlap(cave(4, 4, b), "aa", 4, 4),
                     CaveSimilarity::overlap(cave(4, 4, b), "aaaaa000a000aaaa", 4, 4));
    const CaveDef braced = cave(4, 4, "aaaak{1010}34a");
    EXPECT_GE(CaveSimilarity::overlap(braced, b, 4, 4), -1.0);
    EXPECT_DOUBLE_EQ(CaveSimilarity::overlap(cave(4, 4, ""), "", 4, 4), 0.0);  // all empty: chance

    for (auto [w, h] : {std::pair{0, 4}, {-5, 4}, {4, -1}, {1 << 30, 1 << 30}, {257, 4}}) {
        EXPECT_DOUBLE_EQ(CaveSimilarity::overlap(cave(w, h, b), b, w, h), 0.0);
        EXPECT_DOUBLE_EQ(CaveSimilarity::overlap(cave(4, 4, b), b, w, h), 0.0);
    }
}

TEST(CaveSimilarity, WorstKeepsTheMostSimilarAndSkipsShortTiles) {
    const CaveDef a = cave(6, 5,
                           "aaaaaa"
                           "a3402a"
                           "a9932a"
                           "a0044a"
                           "aaaaaa");
    EXPECT_DOUBLE_EQ(CaveSimilarity::worst(a, {}), -1.0);

    CaveDef same = a;
    CaveDef dirt = cave(6, 5, std::string(30, '2'));
    // A tube with its mark where a has a boulder: braces go before comparing.
    CaveDef tube = cave(6, 5, a.tiles.substr(0, 7) + "k{1010}" + a.tiles.substr(8));
    CaveDef short_tiles = cave(6, 5, a.tiles.substr(0, 29));
    CaveDef bad_size = cave(0, 0, "");

    EXPECT_DOUBLE_EQ(CaveSimilarity::worst(a, {short_tiles, bad_size}), -1.0);
    EXPECT_DOUBLE_EQ(CaveSimilarity::worst(a, {dirt}), 0.0);
    const double self = CaveSimilarity::overlap(a, a.tiles, 6, 5);
    EXPECT_DOUBLE_EQ(CaveSimilarity::worst(a, {dirt, same, short_tiles}), self);
    const double with_tube = CaveSimilarity::worst(a, {tube});
    EXPECT_DOUBLE_EQ(with_tube, CaveSimilarity::overlap(a, CaveSimilarity::plain_tiles(tube.tiles), 6, 5));
    EXPECT_LT(with_tube, self);
}

}  // namespace
}  // namespace zumro::cave
