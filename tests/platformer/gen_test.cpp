#include "platformer/gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "platformer/sim.h"

using namespace zumro::plat;

namespace {

int count_of(const TileRows& rows, char c) {
    int n = 0;
    for (const std::string& r : rows) n += static_cast<int>(std::count(r.begin(), r.end(), c));
    return n;
}

// Widths of the pits: runs of columns whose bottom row is air.
std::vector<int> pit_widths(const TileRows& rows) {
    std::vector<int> out;
    const std::string& bottom = rows.back();
    int run = 0;
    for (char c : bottom + "#") {
        if (c == '.') {
            ++run;
        } else if (run > 0) {
            out.push_back(run);
            run = 0;
        }
    }
    return out;
}

bool uses(const GenLevel& lv, const char* word) {
    return std::find(lv.uses.begin(), lv.uses.end(), word) != lv.uses.end();
}

}  // namespace

TEST(RunGen, SameInputsSameRowsAnotherTryAnotherLayout) {
    Gen a, b;
    for (int g : {0, 13, 20, 77, 100, 187}) {
        GenLevel x = a.make(g, 0);
        b.make(g + 1, 5);  // one object, any order
        EXPECT_EQ(b.make(g, 0).rows, x.rows) << g;
        EXPECT_NE(a.make(g, 1).rows, x.rows) << g;
    }
}

TEST(RunGen, ShapeRulesOverEveryLevel) {
    const std::string alphabet = "#.=^JFTtBoewSCD";
    Gen gen;
    for (int g = 0; g < 200; ++g) {
        for (int seed_try : {0, 3}) {
            SCOPED_TRACE(testing::Message() << "g " << g << " try " << seed_try);
            GenLevel lv = gen.make(g, seed_try);
            ASSERT_EQ(lv.rows.size(), 12u);
            const size_t w = lv.rows[0].size();
            for (const std::string& r : lv.rows) {
                ASSERT_EQ(r.size(), w);
                ASSERT_EQ(r.find_first_not_of(alphabet), std::string::npos) << r;
            }
            EXPECT_EQ(lv.gems, count_of(lv.rows, 'o'));
            EXPECT_EQ(count_of(lv.rows, 'S'), 1);
            EXPECT_EQ(count_of(lv.rows, 'D'), 1);
            EXPECT_EQ(count_of(lv.rows, 'C'), 1);
            EXPECT_EQ(lv.rows[8][2], 'S');  // column 2, on the ground at row 9
            bool goal_col = false;
            for (const std::string& r : lv.rows) goal_col = goal_col || r[w - 7] == 'D';
            EXPECT_TRUE(goal_col);
            // Every level from the ladder's sixth on has a pipe tunnel.
            if (g >= 6) {
                EXPECT_TRUE(uses(lv, "tunnel"));
                EXPECT_GE(count_of(lv.rows, 'T'), 1);
                EXPECT_EQ(count_of(lv.rows, 'T'), count_of(lv.rows, 't'));
            }
            // The ground top never rises above row 5 nor sinks below row 10:
            // every column is all air or ends in at least two rows of ground.
            for (size_t x = 0; x < w; ++x) {
                if (lv.rows[11][x] == '.') continue;
                EXPECT_NE(std::string("#FTt").find(lv.rows[10][x]), std::string::npos) << "column " << x;
            }
        }
    }
}

TEST(RunGen, TheLadderOpensOneKindAfterAnother) {
    const std::map<std::string, int> opens = {{"gap", 0},    {"step", 0},   {"bug", 3},    {"spring", 4},
                                              {"tunnel", 5}, {"thorns", 6}, {"planks", 7}, {"wasp", 8},
                                              {"roof", 9},   {"fire", 12}};
    Gen gen;
    for (int g = 0; g < 20; ++g) {
        for (int seed_try = 0; seed_try < 6; ++seed_try) {
            GenLevel lv = gen.make(g, seed_try);
            for (const std::string& u : lv.uses) {
                ASSERT_TRUE(opens.count(u)) << u;
                EXPECT_LE(opens.at(u), g) << u << " at g " << g;
            }
        }
    }
}

TEST(RunGen, FirstLevelIsPitsStepsAndRuns) {
    Gen gen;
    for (int seed_try = 0; seed_try < 10; ++seed_try) {
        GenLevel lv = gen.make(0, seed_try);
        for (const std::string& u : lv.uses) EXPECT_TRUE(u == "gap" || u == "step") << u;
        for (int wdt : pit_widths(lv.rows)) EXPECT_EQ(wdt, 2);
        // Seven pieces, the checkpoint fourth: the flag lies roughly mid-way
        // and nothing but the opening, pieces and ending makes the width.
        const size_t w = lv.rows[0].size();
        EXPECT_GE(w, 8u + 5 + 6 * 4 + 10);
        EXPECT_LE(w, 8u + 5 + 6 * 9 + 10);
    }
}

TEST(RunGen, LandsLeanTowardTheirOwnPieces) {
    // Over a land's levels its favourite kinds come up more often than in
    // the first land: fire in the desert, planks in the clouds.
    Gen gen;
    auto total = [&gen](int g0, char c) {
        int n = 0;
        for (int g = g0; g < g0 + 20; ++g)
            for (int s = 0; s < 3; ++s) n += count_of(gen.make(g, s).rows, c);
        return n;
    };
    EXPECT_GT(total(40, 'F'), 2 * total(20, 'F'));
    EXPECT_GT(total(80, '='), total(20, '='));
}

namespace zumro::plat {

// Lays single pieces on a fresh generator.
struct GenProbe {
    Gen gen;
    explicit GenProbe(int gt = Gen::GROUND) {
        gen._rng.seed(7);
        gen._gt = gt;
    }
    TileRows wasps(int count) {
        gen._piece_wasps(count);
        return gen.rows();
    }
    TileRows cave() {
        gen._piece_cave();
        return gen.rows();
    }
};

}  // namespace zumro::plat

TEST(RunGen, WaspPiecesDropWaspsBeyondTheirEnd) {
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}};
    for (auto [asked, laid] : cases) {
        TileRows rows = GenProbe().wasps(asked);
        EXPECT_EQ(count_of(rows, 'w'), laid) << asked;
        EXPECT_EQ(rows[0].size(), static_cast<size_t>(12 + 3 * asked));
        EXPECT_EQ(rows[Gen::GROUND - 4][6], 'w');  // three tiles over the ground
    }
}

TEST(RunGen, CavesAreRoofedUnlessTheGroundIsAtRowFive) {
    TileRows normal = GenProbe().cave();
    EXPECT_EQ(normal[0][3], '#');
    EXPECT_EQ(normal[3][3], '#');
    EXPECT_EQ(normal[4][3], '.');
    EXPECT_EQ(normal[8][5], 'o');

    TileRows high = GenProbe(5).cave();
    for (int y = 0; y < 5; ++y)
        for (char c : high[y]) EXPECT_NE(c, '#') << "row " << y;
    // Ground at row 5 roofs the columns all the same.
    Sim s;
    s.load_rows(high);
    EXPECT_TRUE(s.tunnel_cover()[3]);
}
