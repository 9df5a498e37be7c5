// The cave generator: sizes by number, determinism, the shape every cave must
// have (border, start, exit, reachable diamonds, its pieces), the draw order
// of a piece without room, and golden digests of the tiles.
#include "classic/scripts/cave_gen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "classic/scripts/sim.h"

namespace zumro::cave {
namespace {

uint64_t fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : s) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

char at(const CaveDef& c, int x, int y) {
    return c.tiles[static_cast<size_t>(y * c.width + x)];
}

int count_of(const CaveDef& c, char s) {
    return static_cast<int>(std::count(c.tiles.begin(), c.tiles.end(), s));
}

int count_of(const std::vector<std::string>& v, const std::string& key) {
    return static_cast<int>(std::count(v.begin(), v.end(), key));
}

TEST(CaveGen, SizeTimeAndPieceTriesFollowTheNumber) {
    struct Row {
        int n, w, h, tries, time;
    };
    const Row rows[] = {{0, 40, 24, 2, 150}, {6, 43, 26, 3, 168}, {7, 44, 26, 4, 172},
                        {8, 44, 27, 3, 175}, {9, 45, 27, 3, 178}, {19, 50, 30, 6, 210}};
    for (const Row& r : rows) {
        size_t most_pieces = 0;
        for (int world = 0; world < CaveGen::WORLDS; ++world) {
            for (int64_t seed = 1; seed <= 40; ++seed) {
                const CaveDef c = CaveGen::make(world, r.n, seed);
                EXPECT_EQ(c.width, r.w) << "n " << r.n;
                EXPECT_EQ(c.height, r.h) << "n " << r.n;
                EXPECT_EQ(c.time, r.time) << "n " << r.n;
                EXPECT_EQ(c.tiles.size(), static_cast<size_t>(r.w * r.h));
                EXPECT_LE(c.pieces.size(), static_cast<size_t>(r.tries));
                most_pieces = std::max(most_pieces, c.pieces.size());
            }
        }
        // Room is plentiful, so some cave of the lot places every try.
        EXPECT_EQ(most_pieces, static_cast<size_t>(r.tries)) << "n " << r.n;
    }
}

TEST(CaveGen, SameWorldNumberAndSeedGiveTheSameCave) {
    for (int world = 0; world < CaveGen::WORLDS; ++world) {
        const CaveDef a = CaveGen::make(world, 11, 987654321);
        const CaveDef b = CaveGen::make(world, 11, 987654321);
        EXPECT_EQ(a.tiles, b.tiles);
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.quota, b.quota);
        EXPECT_EQ(a.time, b.time);
        EXPECT_EQ(a.pieces, b.pieces);
        EXPECT_EQ(a.mirrored, b.mirrored);
        EXPECT_EQ(a.seed, b.seed);
        EXPECT_NE(a.tiles, CaveGen::make(world, 11, 987654322).tiles);
    }
}

TEST(CaveGen, RecordKeysFollowWorldAndNumber) {
    const CaveDef c = CaveGen::make(2, 0, 5);
    EXPECT_EQ(c.id, "volcano1");
    EXPECT_EQ(c.world, 2);
    EXPECT_EQ(c.n, 0);
    EXPECT_FALSE(c.tutorial);
    EXPECT_EQ(c.skin, "volcano");
    EXPECT_TRUE(c.modern);
    EXPECT_TRUE(c.hunt);
    EXPECT_EQ(c.dmval, 10);
    EXPECT_EQ(c.exval, 15);
    EXPECT_EQ(c.seed, 5);
    EXPECT_EQ(CaveGen::make(4, 19, 5).id, "petra20");
    EXPECT_FALSE(CaveGen::make(0, 3, 5).modern);
    // Out of range is clamped, never a crash.
    EXPECT_EQ(CaveGen::make(9, 40, 5).id, "petra20");
    EXPECT_EQ(CaveGen::make(-1, -3, 5).id, "mine1");
}

// Every cell a diamond of the output can be walked to from the start door,
// by the generator's own idea of what blocks.
bool all_diamonds_reachable(const CaveDef& c, int sx, int sy) {
    const int w = c.width, h = c.height;
    std::vector<uint8_t> seen(static_cast<size_t>(w * h), 0);
    std::deque<int> q{sy * w + sx};
    seen[static_cast<size_t>(sy * w + sx)] = 1;
    while (!q.empty()) {
        const int i = q.front();
        q.pop_front();
        for (size_t k = 0; k < 4; ++k) {
            const int x = i % w + DX[k], y = i / w + DY[k];
            if (x < 1 || y < 1 || x > w - 2 || y > h - 2) continue;
            const char s = at(c, x, y);
            if (seen[static_cast<size_t>(y * w + x)] || std::string("a97Vi").find(s) != std::string::npos)
                continue;
            seen[static_cast<size_t>(y * w + x)] = 1;
            q.push_back(y * w + x);
        }
    }
    for (int i = 0; i < w * h; ++i)
        if (c.tiles[static_cast<size_t>(i)] == '4' && !seen[static_cast<size_t>(i)]) return false;
    return true;
}

TEST(CaveGen, EveryCaveHasItsBorderStartExitPiecesAndReachableDiamonds) {
    const std::string allowed = "a0234567898bcdefilmILWV";
    int mirrored = 0, caves = 0;
    for (int world = 0; world < CaveGen::WORLDS; ++world) {
        for (int n = 0; n < CaveGen::CAVES_PER_WORLD; ++n) {
            for (int64_t seed = 100; seed < 110; ++seed) {
                const CaveDef c = CaveGen::make(world, n, seed);
                SCOPED_TRACE("world " + std::to_string(world) + " n " + std::to_string(n) + " seed " +
                             std::to_string(seed));
                ++caves;
                const int w = c.width, h = c.height;
                for (char s : c.tiles) ASSERT_NE(allowed.find(s), std::string::npos) << s;
                for (int x = 0; x < w; ++x) ASSERT_TRUE(at(c, x, 0) == 'a' && at(c, x, h - 1) == 'a');
                for (int y = 0; y < h; ++y) ASSERT_TRUE(at(c, 0, y) == 'a' && at(c, w - 1, y) == 'a');
                ASSERT_EQ(count_of(c, 'l'), 1);
                ASSERT_EQ(count_of(c, 'm'), 1);
                ASSERT_TRUE(c.mirrored.has_value());
                const bool m = *c.mirrored;
                mirrored += m;
                const int sx = m ? w - 3 : 2;
                ASSERT_EQ(at(c, sx, 2), 'l');
                const size_t exit = c.tiles.find('m');
                const int ex = static_cast<int>(exit) % w, ey = static_cast<int>(exit) / w;
                const int ex_unmirrored = m ? w - 1 - ex : ex;
                EXPECT_TRUE(ex_unmirrored >= w - 6 && ex_unmirrored <= w - 3) << ex;
                EXPECT_TRUE(ey >= h - 5 && ey <= h - 3) << ey;
                EXPECT_TRUE(all_diamonds_reachable(c, sx, 2));

                const double d = n / 19.0;
                const int diamonds = count_of(c, '4');
                EXPECT_EQ(c.quota, std::max(4, static_cast<int>(std::round(diamonds * (0.55 + 0.25 * d)))));

                const auto menu = CaveGen::_menu(world, d);
                for (const auto& p : c.pieces)
                    EXPECT_TRUE(std::any_of(menu.begin(), menu.end(), [&](const char* k) { return p == k; }))
                        << p;
                if (world == 0 && n <= 4) {
                    EXPECT_EQ(count_of(c.pieces, "den"), 0);
                }
                const std::string title = CaveGen::piece_title(c.pieces.empty() ? "plain" : c.pieces[0]);
                EXPECT_EQ(c.name,
                          std::string(CaveGen::WORLD_NAMES[static_cast<size_t>(world)]) + " — " + title);
                // The lava cell, the detonator and the pool water sit where no
                // later step writes, so they count their pieces.
                EXPECT_EQ(count_of(c, 'V'), count_of(c.pieces, "lava"));
                EXPECT_EQ(count_of(c, 'i'), count_of(c.pieces, "tnt"));
                EXPECT_EQ(count_of(c, 'W'), 4 * count_of(c.pieces, "pool"));
                EXPECT_EQ(count_of(c, '7'), 3 * count_of(c.pieces, "tnt"));
                // Loose ground only in modern worlds, sprinkles only from n 4.
                if (world == 0) {
                    EXPECT_EQ(count_of(c, 'L'), 0);
                }
                if (n < 4) {
                    EXPECT_EQ(count_of(c, '5') + count_of(c, '6'), 0);
                }
            }
        }
    }
    // The coin flip mirrors about half of them.
    EXPECT_GT(mirrored, caves / 3);
    EXPECT_LT(mirrored, caves * 2 / 3);
}

TEST(CaveGen, EnemiesFollowTheWorldsKinds) {
    // World 0 never has eaters, aggressors or cavegulls outside a den; enemy
    // counts stay within the number for the world plus one den guard each.
    for (int world = 0; world < CaveGen::WORLDS; ++world) {
        for (int64_t seed = 1; seed <= 20; ++seed) {
            const CaveDef c = CaveGen::make(world, 19, seed);
            const int number = 1 + static_cast<int>(std::round(3 + 0.8 * world));
            const int enemies =
                count_of(c, 'b') + count_of(c, 'c') + count_of(c, 'd') + count_of(c, 'e') + count_of(c, 'f');
            EXPECT_LE(enemies, number + count_of(c.pieces, "den"));
            if (world < 2) {
                EXPECT_EQ(count_of(c, 'e') + count_of(c, 'f'), 0);
            }
            if (world == 0) {
                EXPECT_LE(count_of(c, 'c'), count_of(c.pieces, "den"));
            }
        }
    }
}

TEST(CaveGen, APieceWithoutRoomSpendsItsTriesAndIsNotPlaced) {
    CaveGen::Grid g;
    g.w = 40;
    g.h = 24;
    g.c.assign(static_cast<size_t>(g.w * g.h), '9');
    Random r(42), expect(42);
    EXPECT_FALSE(CaveGen::_piece(g, r, "vault", 1.0));
    for (int i = 0; i < 800; ++i) expect.next_u32();  // 400 tries of x and y
    EXPECT_EQ(r.get_state(), expect.get_state());
    EXPECT_EQ(g.count('9'), g.w * g.h);
    // "plain" has a title but no builder, and draws nothing.
    Random p(42);
    EXPECT_FALSE(CaveGen::_piece(g, p, "plain", 1.0));
    EXPECT_EQ(p.get_state(), Random(42).get_state());
    EXPECT_STREQ(CaveGen::piece_title("plain"), "حقل الحفر");
}

TEST(CaveGen, SimulatorPlaysEveryGeneratedCave) {
    for (int world = 0; world < CaveGen::WORLDS; ++world) {
        const CaveDef c = CaveGen::make(world, 19, 31337);
        Sim sim;
        ASSERT_TRUE(sim.setup(c).ok);
        for (int t = 0; t < 10; ++t) sim.tick(TickInput{});
        EXPECT_GE(sim.player_idx, 0) << "world " << world;
        EXPECT_EQ(sim.quota, c.quota);
    }
}

// A hash of the tiles pins the generator against unnoticed change. When the
// generation rules are changed on purpose, every cave made from a seed moves,
// the cave of the day included: update these digests in the same commit.
TEST(CaveGen, GoldenTileDigests) {
    struct Golden {
        int world, n;
        int64_t seed;
        uint64_t digest;
    };
    const Golden golden[] = {
        {0, 0, 1, 0x5722307788e59de0ull},      {1, 7, 20260101, 0x5b4fd0ac15164b47ull},
        {2, 9, 424242, 0xcf6ba4b266fcb5dfull}, {3, 13, 7, 0x9cffe1cb4cc45d15ull},
        {4, 19, 77, 0xf5319b2c5c923af8ull},
    };
    for (const Golden& g : golden) {
        const CaveDef c = CaveGen::make(g.world, g.n, g.seed);
        EXPECT_EQ(fnv1a(c.tiles), g.digest)
            << "the generated tiles of world " << g.world << ", n " << g.n << ", seed " << g.seed
            << " changed (digest 0x" << std::hex << fnv1a(c.tiles) << std::dec
            << "). If the generation rules were changed on purpose, put the new digest in this table in the "
               "same commit; otherwise a change broke the generator's draw order.";
    }
}

}  // namespace
}  // namespace zumro::cave
