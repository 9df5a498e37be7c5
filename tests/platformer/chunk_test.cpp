// The terrain chunks on the recorded command list: their set-up, the tops
// of the columns under roofs, pits, the ground atlas bands, the drawn forms
// and pictures of the tile objects, roof stone, lanterns and decoration.
#include "platformer/chunk.h"

#include <gtest/gtest.h>

#include "platformer/look.h"
#include "tests/platformer/look_probe.h"
#include "tests/platformer/run_fixture.h"

namespace zumro::plat::test {
namespace {

using zumro::test::Prim;
using zumro::test::prims_of;
using zumro::test::same_rgba;
using zumro::test::select;
using zumro::test::with_rgb;
using zumro::test::with_texture;

// Tile rows from columns written top to bottom.
TileRows from_columns(const std::vector<std::string>& cols) {
    TileRows rows(cols[0].size(), std::string(cols.size(), '.'));
    for (size_t x = 0; x < cols.size(); ++x)
        for (size_t y = 0; y < cols[x].size(); ++y) rows[y][x] = cols[x][y];
    return rows;
}

// A 12-row column: ground from row `top` down ("" for air), with `roof`
// rows of ground at the top.
std::string column(int top, int roof = 0, int h = 12) {
    std::string c(static_cast<size_t>(h), '.');
    for (int y = 0; y < roof; ++y) c[static_cast<size_t>(y)] = '#';
    if (top >= 0)
        for (int y = top; y < h; ++y) c[static_cast<size_t>(y)] = '#';
    return c;
}

std::vector<std::string> flat(int n, int top = 9) {
    return std::vector<std::string>(static_cast<size_t>(n), column(top));
}

Sim sim_of(const TileRows& rows) {
    Sim s;
    s.load_rows(rows);
    return s;
}

class ChunkTest : public ::testing::Test {
protected:
    FakePictures pics;
    Canvas canvas;

    // The whole level painted as its chunks paint it.
    std::vector<Prim> paint(const Sim& s, int land = 0, const char* theme = "day", int level_g = 0) {
        canvas.begin_frame({1280, 720});
        for (auto& ch :
             Chunk::make_all(s, land, Look::sky(theme).tint, std::string(theme) == "night", level_g))
            ch->paint(canvas);
        return prims_of(canvas.layers().at(0));
    }
    static size_t count(const std::vector<Prim>& p, Color c) { return with_rgb(p, c).size(); }
};

TEST_F(ChunkTest, OneChunkForEveryTenColumnsSharingTheTops) {
    const Sim s = sim_of(from_columns(flat(25)));
    auto cs = Chunk::make_all(s, 2, Color(1, 0.9f, 0.8f), true, 7);
    ASSERT_EQ(cs.size(), 3u);
    const std::pair<int, int> spans[] = {{0, 9}, {10, 19}, {20, 24}};
    for (size_t i = 0; i < cs.size(); ++i) {
        EXPECT_EQ(cs[i]->x0, spans[i].first);
        EXPECT_EQ(cs[i]->x1, spans[i].second);
        EXPECT_EQ(cs[i]->tops, cs[0]->tops);
        EXPECT_TRUE(cs[i]->keep_drawing) << "drawn once";
        EXPECT_EQ(cs[i]->land, 2);
        EXPECT_TRUE(cs[i]->night);
        EXPECT_EQ(cs[i]->level_g, 7);
        EXPECT_EQ(cs[i]->sim, &s);
    }
}

TEST_F(ChunkTest, TopsSkipTheRoofAndPitsStartUnderTheHighestGroundNearby) {
    std::vector<std::string> cols = {
        column(9),      // 0: plain ground
        column(9, 4),   // 1: a roof over ground: the roof is not the top
        column(-1, 4),  // 2: only a roof: no top, a pit
        column(-1),     // 3: open pit
        column(5),      // 4: raised ground, the highest near
    };
    cols[3][8] = 'F';                                        // a vent hanging in the pit counts as a top
    for (int i = 0; i < 6; ++i) cols.push_back(column(-1));  // 5..10: a wide pit
    cols.push_back(column(10));                              // 11
    const Sim s = sim_of(from_columns(cols));
    const std::vector<int> tops = Chunk::tops_of(s);
    EXPECT_EQ(tops, (std::vector<int>{9, 9, -1, 8, 5, -1, -1, -1, -1, -1, -1, 10}));
    EXPECT_EQ(Chunk::pit_top(tops, 2), 5);
    EXPECT_EQ(Chunk::pit_top(tops, 7), 5);
    EXPECT_EQ(Chunk::pit_top(tops, 9), 10) << "only columns 5 to 13";

    const std::vector<Prim> p = paint(s);
    const auto pits = select(p, [](const Prim& q) { return same_rgba(q.color, Color(0.02f, 0, 0.06f, 1)); });
    // Columns 2, 5, 6, 7, 8, 9 and 10 are pits; column 3 has its vent.
    ASSERT_EQ(pits.size(), 7u);
    EXPECT_EQ(pits[0].lo, Vec2(128, 5 * 64 + 8));
    EXPECT_EQ(pits[0].hi, Vec2(192, 12 * 64 + 400));
    EXPECT_EQ(pits[5].lo.y, 10 * 64 + 8);

    // The cloud islands' pits are lighter.
    const std::vector<Prim> q = paint(s, 4);
    EXPECT_EQ(
        select(q, [](const Prim& r) { return same_rgba(r.color, Color(0.1f, 0.06f, 0.32f, 1)); }).size(), 7u);

    // A pit farther than four columns from any ground stays empty.
    std::vector<std::string> wide = flat(1);
    for (int i = 0; i < 10; ++i) wide.push_back(column(-1));
    EXPECT_EQ(select(paint(sim_of(from_columns(wide))),
                     [](const Prim& r) { return same_rgba(r.color, Color(0.02f, 0, 0.06f, 1)); })
                  .size(),
              4u);
}

TEST_F(ChunkTest, DeepGroundTakesItsAtlasBandByDepth) {
    for (int d = 1; d <= 4; ++d) EXPECT_EQ(Chunk::band_of(d), d);
    EXPECT_EQ(Chunk::band_of(5), 4);
    EXPECT_EQ(Chunk::band_of(6), 3);
    EXPECT_EQ(Chunk::band_of(7), 4);
    EXPECT_EQ(Chunk::band_of(8), 3);

    // A plain column (ground from row 9: the surface and two below) and a
    // roofed one (ground from row 2: its rows 2 to 5 are roof stone, and
    // the open tiles from row 6 lie 4 to 9 tiles deep), on a ground atlas
    // of 32-px cells.
    struct Case {
        int height;  // of the picture
        std::vector<float> src;
    };
    const float u = 32, surf = 0.45f;
    auto row = [&](int band) { return (surf + band) * u; };
    for (const Case& c :
         std::vector<Case>{{200, {0, row(1), row(2), row(4), row(4), row(3), row(4), row(3), row(4)}},
                           // A short picture: what would run past it comes from its last row of cells.
                           {150, {0, row(1), row(2), 118, 118, row(3), 118, row(3), 118}}}) {
        SCOPED_TRACE(c.height);
        pics.clear();
        const uint32_t id = pics.add("ground_0", 12 * 32, c.height);
        const Sim s = sim_of(from_columns({column(9), column(2)}));
        const std::vector<Prim> p = with_texture(paint(s), id);
        ASSERT_EQ(p.size(), 9u);
        const CanvasLayer& L = canvas.layers().at(0);
        for (size_t i = 0; i < p.size(); ++i) {
            float v = 1e9f;
            for (uint32_t k : p[i].verts) v = std::min(v, L.vertices[k].v * c.height);
            EXPECT_NEAR(v, c.src[i], 1e-3) << i;
        }
        // The surface tile reaches its lip above the tile.
        EXPECT_NEAR(p[0].lo.y, 9 * 64 - surf * 64, 1e-3);
        EXPECT_NEAR(p[0].size().y, (surf + 1) * 64, 1e-3);
        EXPECT_EQ(p[1].lo.y, 10 * 64);
        EXPECT_EQ(p[3].lo.y, 6 * 64);
    }
}

TEST_F(ChunkTest, GrassStripsOnlyOnTheLandsThatHaveThem) {
    for (int land : {0, 1}) {
        pics.clear();
        pics.add("ground_" + std::to_string(land), 384, 200);
        const uint32_t grass = pics.add("grass_" + std::to_string(land), 64, 44);
        const Sim s = sim_of(from_columns(flat(6)));
        EXPECT_EQ(with_texture(paint(s, land), grass).size(), land == 1 ? 6u : 0u) << land;
    }
    // An environment's ground picture brings its own surface height and never the grass.
    pics.clear();
    const uint32_t env = pics.add("e001_ground", 384, 200);
    const uint32_t grass = pics.add("grass_1", 64, 44);
    Look::set_world(5);
    const std::vector<Prim> p = paint(sim_of(from_columns(flat(3))), 1);
    Look::set_world(0);
    const auto tops = select(with_texture(p, env), [](const Prim& q) { return q.lo.y < 9 * 64; });
    ASSERT_EQ(tops.size(), 3u);
    EXPECT_NEAR(tops[0].lo.y, 9 * 64 - 0.1 * 64, 1e-3);
    EXPECT_TRUE(with_texture(p, grass).empty());
}

TEST_F(ChunkTest, DrawnGroundGrassBandsSpecksAndEdges) {
    // A two-column island two tiles deep.
    std::vector<std::string> cols = {column(-1), column(10), column(10), column(-1)};
    const std::vector<Prim> p = paint(sim_of(from_columns(cols)));
    const LandPalette& pal = Look::palette(0);
    EXPECT_EQ(count(p, pal.soil), 4u) << "one fill per ground tile";
    EXPECT_EQ(count(p, pal.soil2), 20u) << "five specks per tile";
    EXPECT_EQ(count(p, pal.top), 2u * (1 + 4)) << "a band and four tufts on each surface tile";
    EXPECT_EQ(count(p, pal.top2), 2u);
    EXPECT_EQ(count(p, pal.soil.darkened(0.2f)), 4u) << "the island's outer sides only";
}

TEST_F(ChunkTest, RoofStoneWithStalactitesUnderItsLowestRow) {
    const Sim s = sim_of(from_columns({column(9, 4), column(9, 4)}));
    const std::vector<Prim> p = paint(s);
    const Color stone = Look::palette(0).stone;
    EXPECT_EQ(count(p, stone), 8u);
    EXPECT_EQ(count(p, stone.lightened(0.15f)), 8u);
    EXPECT_EQ(count(p, stone.darkened(0.25f)), 2u);
    const auto tips = with_rgb(p, stone.darkened(0.15f));
    ASSERT_EQ(tips.size(), 2u);
    EXPECT_NEAR(tips[0].lo.y, 4 * 64, 1);
    EXPECT_GE(tips[0].hi.y, 4 * 64 + 18);
    EXPECT_LE(tips[0].hi.y, 4 * 64 + 28 + 1);
}

TEST_F(ChunkTest, TileObjectsDrawnFormsTintedButForTheirGlows) {
    std::vector<std::string> cols = flat(7);
    cols[1][8] = '=';
    cols[2][8] = '^';
    cols[3][8] = 'F';
    cols[4][8] = 'T';
    cols[5][8] = 'J';
    const Sim s = sim_of(from_columns(cols));
    const Color night = Look::sky("night").tint;
    const std::vector<Prim> p = paint(s, 0, "night");
    auto t = [&](uint32_t v) { return Look::tinted(hex(v), night); };
    EXPECT_EQ(count(p, t(0xd79a4a)), 3u) << "the plank's bar and round ends";
    EXPECT_EQ(count(p, t(0xff4f8b)), 3u) << "three spikes";
    EXPECT_EQ(count(p, t(0x6b4a47)), 1u);
    EXPECT_EQ(
        select(p, [](const Prim& q) { return same_rgba(q.color, Color(1, 0.55f, 0.15f, 0.9f)); }).size(), 3u)
        << "the vent's slots glow untinted";
    EXPECT_EQ(count(p, t(0x38c46a)), 1u);
    EXPECT_EQ(
        select(p, [](const Prim& q) { return same_rgba(q.color, Color(0.05f, 0.12f, 0.08f, 0.9f)); }).size(),
        1u);
    EXPECT_EQ(count(p, t(0xff5a5a)), 1u);
    EXPECT_EQ(count(p, t(0xd0d4e0)), 3u) << "the spring's coils";

    // With their pictures.
    std::vector<uint32_t> ids;
    for (const char* n : {"plank", "thorns", "fire_vent", "pipe_green", "spring"})
        ids.push_back(pics.add(n, 64, 60));
    const std::vector<Prim> q = paint(s, 0, "night");
    for (uint32_t id : ids) {
        const auto it = with_texture(q, id);
        ASSERT_EQ(it.size(), 1u) << id;
    }
    EXPECT_EQ(count(q, t(0xd79a4a)) + count(q, t(0xff4f8b)) + count(q, t(0x38c46a)), 0u);
}

TEST_F(ChunkTest, LanternsStandInEveryNinthOpenColumnAtNight) {
    std::vector<std::string> cols = flat(40);
    cols[13] = column(9, 2);  // roofed: no lantern
    const Sim s = sim_of(from_columns(cols));
    EXPECT_EQ(count(paint(s, 0, "night"), hex(0xffe08a)), 3u) << "columns 4, 22 and 31";
    EXPECT_EQ(count(paint(s, 0, "day"), hex(0xffe08a)), 0u);
    const uint32_t id = pics.add("lantern", 30, 58);
    const std::vector<Prim> p = paint(s, 0, "night");
    EXPECT_EQ(with_texture(p, id).size(), 3u);
    EXPECT_EQ(count(p, hex(0xffe08a)), 0u);
    EXPECT_EQ(count(p, hex(0x3a3350)), 3u) << "the posts";
}

TEST_F(ChunkTest, DecorationIsStableForALevelAndDiffersBetweenLevels) {
    const Sim s = sim_of(from_columns(flat(60)));
    paint(s, 0, "day", 3);
    const FrameVector<Vertex> first = canvas.layers().at(0).vertices;
    paint(s, 0, "day", 3);
    EXPECT_TRUE(first == canvas.layers().at(0).vertices);
    paint(s, 0, "day", 4);
    EXPECT_FALSE(first == canvas.layers().at(0).vertices);
}

TEST_F(ChunkTest, RoofedColumnsCarryNoTreesBushesOrFlowers) {
    const Color trunk = hex(0x8a5a2b), flower_heart = hex(0xffe27a);
    const std::vector<Prim> open = paint(sim_of(from_columns(flat(60))));
    ASSERT_GT(count(open, trunk), 0u);
    ASSERT_GT(count(open, flower_heart), 0u);
    const std::vector<Prim> roofed = paint(sim_of(from_columns(std::vector<std::string>(60, column(9, 2)))));
    EXPECT_EQ(count(roofed, trunk), 0u);
    EXPECT_EQ(count(roofed, flower_heart), 0u);
    EXPECT_EQ(count(roofed, Look::palette(0).leaf), 0u);
}

}  // namespace
}  // namespace zumro::plat::test
