// The shipped own cave tables: shape, the relations every row keeps, and the
// stored solutions. A change to the simulator, the bot or the random
// generator that breaks a solution fails here; the tables must then be made
// again with tools/make_own_caves in the same change.
#include "classic/scripts/own_caves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "classic/scripts/cave_gen.h"
#include "classic/scripts/cave_similarity.h"
#include "classic/scripts/replay.h"
#include "classic/scripts/worlds.h"

namespace zumro::cave {
namespace {

std::vector<CaveDef> all_rows() {
    std::vector<CaveDef> rows;
    for (int w = 0; w < 5; ++w)
        for (CaveDef& c : OwnCaves::world(w)) rows.push_back(std::move(c));
    return rows;
}

int count_of(const std::string& s, char ch) {
    return static_cast<int>(std::count(s.begin(), s.end(), ch));
}

std::string key_of(int w) {
    return std::string(Worlds::WORLDS[static_cast<size_t>(w)].key);
}

// The bot's way of writing moves: single blanks, a count only above 1 and
// without leading zeros, never the same letter twice in a row.
void expect_bot_written(const std::string& moves) {
    ASSERT_FALSE(moves.empty());
    EXPECT_NE(moves.front(), ' ');
    EXPECT_NE(moves.back(), ' ');
    EXPECT_EQ(moves.find("  "), std::string::npos);
    char last = 0;
    size_t pos = 0;
    while (pos < moves.size()) {
        size_t end = moves.find(' ', pos);
        if (end == std::string::npos) end = moves.size();
        const std::string tok = moves.substr(pos, end - pos);
        SCOPED_TRACE(tok);
        ASSERT_FALSE(tok.empty());
        EXPECT_NE(std::string(".RULDruld").find(tok[0]), std::string::npos);
        EXPECT_NE(tok[0], last);
        last = tok[0];
        if (tok.size() > 1) {
            const std::string count = tok.substr(1);
            EXPECT_TRUE(std::all_of(count.begin(), count.end(), [](char c) { return c >= '0' && c <= '9'; }));
            EXPECT_NE(count[0], '0');
            EXPECT_GT(std::stol(count), 1);
        }
        pos = end + 1;
    }
}

TEST(OwnTables, FiveWorldsOfTwentyRowsInPositionOrder) {
    EXPECT_EQ(OwnCaves::count(), 100);
    for (int w = 0; w < 5; ++w) {
        std::vector<CaveDef> rows = OwnCaves::world(w);
        ASSERT_EQ(rows.size(), 20u);
        for (int k = 0; k < 20; ++k) {
            EXPECT_EQ(rows[static_cast<size_t>(k)].n, k);
            EXPECT_EQ(rows[static_cast<size_t>(k)].id, key_of(w) + std::to_string(k + 1));
        }
    }
    EXPECT_EQ(OwnCaves::world(0).front().id, "mine1");
    EXPECT_EQ(OwnCaves::world(4).back().id, "petra20");

    // Rows handed out are copies: changing one never reaches the table.
    std::vector<CaveDef> first = OwnCaves::world(2);
    const CaveDef kept = first[3];
    first[3].tiles[0] = 'x';
    first[3].pieces.push_back("plain");
    first[3].id = "changed";
    const CaveDef again = OwnCaves::world(2)[3];
    EXPECT_EQ(again.tiles, kept.tiles);
    EXPECT_EQ(again.pieces, kept.pieces);
    EXPECT_EQ(again.id, kept.id);
}

TEST(OwnTables, EveryRowKeepsTheRelationsOfAMadeAndFittedCave) {
    const CaveDef defaults;
    const std::vector<CaveDef> rows = all_rows();
    ASSERT_EQ(rows.size(), 100u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const CaveDef& c = rows[i];
        SCOPED_TRACE(c.id);
        const int w = static_cast<int>(i) / 20;
        const int n = c.n;
        const double d = static_cast<double>(n) / 19.0;

        // 1: the size follows n.
        EXPECT_EQ(c.width, 40 + static_cast<int>(std::round(10 * d)));
        EXPECT_EQ(c.height, 24 + static_cast<int>(std::round(6 * d)));

        // 2: a plain grid in a solid ring, one start, one exit, no player.
        ASSERT_EQ(c.tiles.size(), static_cast<size_t>(c.width * c.height));
        EXPECT_EQ(c.tiles.find_first_of("{}"), std::string::npos);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1) {
                    ASSERT_EQ(c.tiles[static_cast<size_t>(y * c.width + x)], 'a') << x << "," << y;
                }
            }
        }
        EXPECT_EQ(count_of(c.tiles, 'l'), 1);
        EXPECT_EQ(count_of(c.tiles, 'm'), 1);
        // No player, and nothing the rows leave to the simulator's defaults.
        EXPECT_EQ(c.tiles.find_first_of("1ghjkop"), std::string::npos);

        // 3: the catalogue keys and the fixed rules.
        EXPECT_EQ(c.id, key_of(w) + std::to_string(n + 1));
        EXPECT_EQ(c.skin, key_of(w));
        EXPECT_EQ(c.world, w);
        EXPECT_EQ(c.modern, w >= 1);
        EXPECT_TRUE(c.hunt);
        EXPECT_EQ(c.dmval, 10);
        EXPECT_EQ(c.exval, 15);
        EXPECT_FALSE(c.tutorial);
        EXPECT_TRUE(c.lesson.empty());
        EXPECT_EQ(c.amoebaSpeed, defaults.amoebaSpeed);
        EXPECT_EQ(c.amoebaGrowthMax, defaults.amoebaGrowthMax);
        EXPECT_EQ(c.plasmaSpeed, defaults.plasmaSpeed);
        EXPECT_EQ(c.magicWallTime, defaults.magicWallTime);

        // 4: the name comes from the world and the first piece, and every
        // piece is one the world's menu offers.
        ASSERT_FALSE(c.pieces.empty());
        EXPECT_EQ(c.name, std::string(Worlds::WORLDS[static_cast<size_t>(w)].name) + " — " +
                              CaveGen::piece_title(c.pieces.front()));
        const std::vector<const char*> menu = CaveGen::_menu(w, d);
        for (const std::string& p : c.pieces)
            EXPECT_TRUE(std::any_of(menu.begin(), menu.end(), [&](const char* m) { return p == m; })) << p;
        ASSERT_TRUE(c.mirrored.has_value());

        // 5: the fitter's time rule.
        ASSERT_TRUE(c.bot_ticks.has_value());
        const int bot = *c.bot_ticks;
        EXPECT_EQ(c.time, std::min(600, std::max(150, 60 + static_cast<int>(std::ceil(bot * 3.5 / 8)))));

        // 6: the bot's solution, from ten ticks of waiting, as long as the run.
        expect_bot_written(c.solution);
        EXPECT_TRUE(c.solution == ".10" || c.solution.rfind(".10 ", 0) == 0);
        EXPECT_EQ(static_cast<int>(Replay::parse(c.solution).size()), bot);
        ASSERT_TRUE(c.hunt_ticks.has_value());
        EXPECT_GE(*c.hunt_ticks, 0);

        // 7: the seed names the world, the cave and the try.
        const int64_t r = c.seed - int64_t{w} * 100000 - int64_t{n + 1} * 1000;
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1000);

        // 8: the quota is the share of some reachable count no larger than
        // the diamonds in the grid and no smaller than the bot must take.
        const int diamonds = count_of(c.tiles, '4');
        const double share = 0.6 + 0.2 * d;
        bool some_reach = false;
        for (int reach = 8; reach <= diamonds && !some_reach; ++reach)
            some_reach = std::max(4.0, std::round(reach * share)) == c.quota;
        EXPECT_TRUE(some_reach) << "quota " << c.quota << " of " << diamonds;

        // 9: unlike every row before it.
        ASSERT_TRUE(c.overlap.has_value());
        EXPECT_LT(*c.overlap, CaveSimilarity::MAX_ALLOWED);
        const std::vector<CaveDef> before(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(i));
        EXPECT_NEAR(*c.overlap, CaveSimilarity::worst(c, before), 0.0005);
    }
}

TEST(OwnTables, EveryStoredSolutionFinishesItsCave) {
    for (const CaveDef& c : all_rows()) {
        SCOPED_TRACE(c.id);
        const ReplayResult r = Replay::run(c, c.solution, 6000, false);
        EXPECT_TRUE(r.complete) << r.reason << " after " << r.ticks << " ticks, " << r.collected << " of "
                                << r.quota;
        EXPECT_GE(r.collected, c.quota);
    }
}

}  // namespace
}  // namespace zumro::cave
