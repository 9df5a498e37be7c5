// The cave renderer's decisions, read from the recorded command list: which
// cells it visits, the rock beyond the edge, where movers slide, how blasts
// grow, the door's shapes, and the order of it all.
#include "classic/scripts/cave_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "classic/scripts/cave_camera.h"
#include "classic/scripts/cave_effects.h"
#include "classic/scripts/cave_hash.h"
#include "classic/scripts/door_art.h"
#include "tests/classic/cave_render_fixture.h"

namespace zumro::cave::test {
namespace {

constexpr float PI = std::numbers::pi_v<float>;

TEST(CaveRendererRange, TheTerrainCoversTheViewAndTheFringeWhatTheZoomShows) {
    Sim big = laid_out(std::vector<std::string>(30, std::string(50, '2')));
    struct Case {
        Vec2 centre, view;
        CellRange want;
    } terrain[] = {
        {{640, 360}, {1280, 720}, {0, 21, 0, 12}},
        {{1600, 960}, {1280, 720}, {14, 36, 8, 21}},
        // Left of the cave: the cut toward zero, then held to the grid.
        {{100, 100}, {1280, 720}, {0, 12, 0, 8}},
        {{3190, 1910}, {1280, 720}, {38, 49, 23, 29}},
    };
    for (const Case& k : terrain) {
        SCOPED_TRACE(testing::Message() << k.centre.x << "," << k.centre.y);
        EXPECT_EQ(CaveRenderer::terrain_range(big, k.centre, k.view), k.want);
    }
    struct Fringe {
        Vec2 centre;
        float zoom;
        CellRange want;
    } fringe[] = {
        {{0, 0}, 2, {-6, 6, -4, 3}},
        {{100, 50}, 1.5f, {-7, 9, -4, 5}},
        {{640, 360}, 1, {-1, 21, -1, 12}},
    };
    for (const Fringe& k : fringe) {
        SCOPED_TRACE(k.zoom);
        EXPECT_EQ(CaveRenderer::fringe_range(k.centre, {1280, 720}, k.zoom), k.want);
    }

    // Only those cells are drawn, each once, and all of them in one batch.
    CaveRenderer r;
    fake_pictures(r);
    Drawn d;
    draw_into(d, r, big, CaveFrame{.centre = {1600, 960}, .view = {1280, 720}, .zoom = 1.5f});
    EXPECT_EQ(r.cells_drawn, 23 * 14);
    EXPECT_EQ(d.canvas.command_count(), 1u) << "drawn shapes share one batch";
    draw_into(d, r, big, whole_view(big));
    EXPECT_EQ(r.cells_drawn, 50 * 30);
}

TEST(CaveRendererFringe, RockBeyondTheEdgeDarkensAwayFromTheCave) {
    Sim s = laid_out({"2222", "2222", "2222"});
    struct Case {
        int x, y;
        float alpha;
    } cases[] = {{-1, 1, 0.26f}, {-2, 0, 0.36f}, {-3, 2, 0.46f}, {-5, 1, 0.62f}, {-9, 1, 0.62f},
                 {4, 1, 0.26f},  {1, -1, 0.26f}, {1, 4, 0.36f},  {-1, -3, 0.46f}};
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(CaveRenderer::fringe_alpha(s, k.x, k.y), k.alpha) << k.x << "," << k.y;

    // A view reaching past the left edge: rock at x = -1, -2, ... under black
    // of 0.26, 0.36, ..., drawn before the cave's own cells.
    CaveRenderer r;
    fake_pictures(r);
    Drawn d;
    draw_into(d, r, s, CaveFrame{.centre = {-64, 96}, .view = {640, 360}, .zoom = 1});
    for (int a = 1; a <= 4; ++a) {
        const std::vector<Vertex> cover = of_color(d.v, Color(0, 0, 0, std::min(0.62f, 0.16f + 0.1f * a)));
        ASSERT_FALSE(cover.empty()) << a;
        const Rect2 b = bounds(cover);
        EXPECT_FLOAT_EQ(b.pos.x, -64.0f * a) << "the nearest column of that depth";
    }
    EXPECT_LT(last_of(d.v, Color(0, 0, 0, 0.26f)), first_of(d.v, r.palette().dirt_dark))
        << "the fringe lies under the cave";

    // Looking inside the cave: no fringe at all.
    Sim big = laid_out(std::vector<std::string>(30, std::string(50, '2')));
    draw_into(d, r, big, CaveFrame{.centre = {1600, 960}, .view = {1280, 720}, .zoom = 1.5f});
    EXPECT_TRUE(of_color(d.v, Color(0, 0, 0, 0.26f)).empty());
}

TEST(CaveRendererTween, MoversSlideFromTheCellTheyLeft) {
    Sim s = laid_out({"0000", "0330", "0010", "0000"});
    CaveEffects fx;
    struct Case {
        const char* what;
        int x, y, type, dirv, fallt;
        double p;
        bool pushed;
        Vec2 want;
    } cases[] = {
        {"still", 1, 1, BOULDER, -1, 0, 0.3, false, {64, 64}},
        {"moved right, a quarter in", 1, 1, BOULDER, 0, 0, 0.25, false, {64 - 48, 64}},
        {"moved up", 1, 1, BOULDER, 1, 0, 0.5, false, {64, 64 + 32}},
        {"began to fall: 0.5^1.7 of the way",
         1,
         1,
         BOULDER,
         3,
         1,
         0.5,
         false,
         {64, 64 - 64 * (1 - static_cast<float>(std::pow(0.5, 1.7)))}},
        {"falling on", 1, 1, DIAMOND, 3, 2, 0.5, false, {64, 32}},
        {"the hero does not ease into a fall", 2, 2, PLAYER, 3, 1, 0.5, false, {128, 128 - 32}},
        {"pushed: eases out to 0.75", 1, 1, BOULDER, 0, 0, 0.5, true, {64 - 16, 64}},
        {"the tick is due", 1, 1, BOULDER, 2, 0, 1.0, false, {64, 64}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const size_t i = static_cast<size_t>(k.y * s.w + k.x);
        s.cell[i] = k.type;
        s.dirv[i] = k.dirv;
        s.fallt[i] = k.fallt;
        fx.pushed = k.pushed ? std::vector<CellXY>{{k.x, k.y}} : std::vector<CellXY>{};
        const Vec2 got = CaveRenderer::mover_pos(s, k.x, k.y, k.p, 0, &fx);
        EXPECT_NEAR(got.x, k.want.x, 1e-3);
        EXPECT_NEAR(got.y, k.want.y, 1e-3);
        s.dirv[i] = -1;
    }
    EXPECT_NEAR(64 * (1 - std::pow(0.5, 1.7)), 44.3, 0.1) << "about 31 % of the way at half a tick";

    // The boulder beside a straining hero trembles harder as the push goes on.
    Sim p = laid_out({"00000", "01300", "00000"});
    p.input.dir = 0;
    const double peak = PI / 150;  // sin(75 anim) = 1
    struct Push {
        int timer, dir;
        float dx;
    } pushes[] = {{4, 0, 0.9f}, {8, 0, 1.8f}, {0, 0, 0}, {8, 1, 0}, {8, 2, 0}};
    for (const Push& k : pushes) {
        p.push_timer = k.timer;
        p.input.dir = k.dir;
        EXPECT_NEAR(CaveRenderer::mover_pos(p, 2, 1, 1, peak, nullptr).x - 128, k.dx, 1e-4)
            << k.timer << " " << k.dir;
    }
    // No wrap-around: a hero at the right edge does not shake a boulder at the left.
    Sim e = laid_out({"00000", "30001", "00000"});
    e.push_timer = 8;
    e.input.dir = 0;
    EXPECT_FLOAT_EQ(CaveRenderer::mover_pos(e, 0, 1, 1, peak, nullptr).x, 0);
}

TEST(CaveRendererExplosion, AFireballSwellsItsRimShrinksItsCoreAndFades) {
    Sim s = laid_out({"000", "000", "000"});
    put(s, 1, 1, EXPLOSION);
    s.ex_begin[4] = 10;
    s.ex_time[4] = 4;
    CaveRenderer r;
    fake_pictures(r);
    const Vec2 m(96, 96);
    struct Case {
        int ticks;
        double p;
        float f;  // share of its life
    } cases[] = {{10, 0, 0}, {11, 0.5, 1.5f / 4}, {14, 0, 1}, {20, 0.9, 1}, {8, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ticks);
        s.ticks = k.ticks;
        Drawn d;
        draw_into(d, r, s, whole_view(s, k.p));
        const float a = 1 - k.f * k.f;
        const struct {
            Color c;
            float radius;
        } rings[] = {{Color(0.9f, 0.25f, 0.05f, 0.55f * a), 30 + 8 * k.f},
                     {Color(1.0f, 0.55f, 0.1f, 0.85f * a), 24 - 6 * k.f},
                     {Color(1.0f, 0.9f, 0.45f, 0.95f * a), 15 - 6 * k.f},
                     {Color(1, 1, 0.9f, a), 7}};
        for (const auto& g : rings) {
            const std::vector<Vertex> v = of_color(d.v, g.c);
            ASSERT_FALSE(v.empty()) << g.radius;
            EXPECT_NEAR(reach(v, m), g.radius, 0.05f);
        }
    }
}

TEST(DoorArt, ShutDoorsAreBandedAndRingedAnOpenExitGlows) {
    const auto door = [](bool is_exit, bool open, double t) {
        Canvas c;
        c.begin_frame({1280, 720});
        c.set_layer(0);
        DoorArt::draw(c, 128, 64, is_exit, open, t);
        return world_vertices(c);
    };
    const Color iron_ring(0.2605f, 0.2605f, 0.2775f), iron_ring_dark(0.2084f, 0.2084f, 0.222f);
    const Color brass_dark(0.688f, 0.544f, 0.208f), keyhole(0.02f, 0.02f, 0.02f);
    const Color rivet(0.55f, 0.55f, 0.6f), stud(0.09f, 0.09f, 0.11f), seam(0.08f, 0.04f, 0.02f);
    const auto has = [](const std::vector<Vertex>& v, Color c, bool alpha = false) {
        return first_of(v, c, alpha) >= 0;
    };

    const std::vector<Vertex> start = door(false, false, 0), shut = door(true, false, 0),
                              open = door(true, true, 0);
    // The start door: iron rings, no keyhole, never open.
    EXPECT_TRUE(has(start, iron_ring) && has(start, iron_ring_dark));
    EXPECT_FALSE(has(start, DoorArt::BRASS) || has(start, keyhole));
    EXPECT_EQ(door(false, true, 0).size(), start.size()) << "only an exit opens";
    // A shut exit: brass rings, a keyhole left of the middle.
    EXPECT_TRUE(has(shut, DoorArt::BRASS) && has(shut, brass_dark));
    EXPECT_FALSE(has(shut, iron_ring));
    EXPECT_NEAR(reach(of_color(shut, keyhole, false), {128 + 29, 64 + 40}), 1.2f, 1e-3);
    for (const auto* v : {&start, &shut}) {
        EXPECT_EQ(of_color(*v, rivet, false).size(), of_color(shut, rivet, false).size());
        EXPECT_TRUE(has(*v, stud) && has(*v, seam, false) && has(*v, DoorArt::WOOD_LIGHT));
        EXPECT_FALSE(has(*v, DoorArt::DOORWAY_LIGHT));
    }
    // An open exit: light in the doorway, none of the shut door's planks,
    // bands, studs or rings; its core breathes between 15 and 17 px.
    EXPECT_TRUE(has(open, DoorArt::DOORWAY_LIGHT));
    for (Color c : {rivet, stud, seam, DoorArt::BRASS, iron_ring, keyhole}) EXPECT_FALSE(has(open, c)) << c.r;
    const Color core(1.0f, 0.95f, 0.72f, 0.9f);
    const double low = 3 * std::numbers::pi / (2 * 2.2), high = std::numbers::pi / (2 * 2.2);
    EXPECT_NEAR(reach(of_color(door(true, true, low), core), {160, 110}), 15, 1e-3);
    EXPECT_NEAR(reach(of_color(door(true, true, high), core), {160, 110}), 17, 1e-3);
    EXPECT_NEAR(reach(of_color(door(true, true, high + 2.856), core), {160, 110}), 17, 0.01)
        << "a period of 2.856 s";

    // Both states: the arch reaches 2 px above the cell, the glow 16 px below,
    // and the stones of arch and jambs frame the doorway (5 light arch stones
    // and 2 light jamb stones a side).
    for (const auto* v : {&start, &open}) {
        std::vector<Vertex> all = of_color(*v, DoorArt::STONE_LIGHT);
        for (const Vertex& q : of_color(*v, DoorArt::STONE_DARK)) all.push_back(q);
        const Rect2 stones = bounds(all);
        EXPECT_NEAR(stones.pos.y, 64 - 2, 0.6f);
        EXPECT_NEAR(stones.pos.x, 128 + 2, 1e-3);
        EXPECT_NEAR(stones.pos.x + stones.size.x, 128 + 62, 1e-3);
        EXPECT_NEAR(stones.pos.y + stones.size.y, 64 + 64, 1e-3) << "the jambs end on the cell's bottom edge";
        const Rect2 glow = bounds(of_color(*v, Color(1.0f, 0.8f, 0.4f, 0.06f)));
        EXPECT_NEAR(glow.pos.y + glow.size.y, 64 + 64 + 16, 0.01f) << "the glow";
    }
}

TEST(CaveRendererDoors, ASkinsDoorPictureReplacesOnlyItsOwnDoor) {
    Sim s = laid_out({"0000", "0lm0"});
    CaveRenderer r;
    fake_pictures(r, {"mine_door_start"});
    r.use_skin("mine");
    Drawn d;
    draw_into(d, r, s, whole_view(s));
    // The start door is its picture over the cell grown by 3 px; the exit,
    // which has none, is drawn from shapes (and only it: one set of rings).
    std::vector<Vertex> textured;
    for (const Vertex& v : d.v)
        if (v.slot > 0.5f) textured.push_back(v);
    ASSERT_EQ(textured.size(), 4u);
    const Rect2 b = bounds(textured);
    EXPECT_EQ(b.pos, Vec2(64 - 3, 64 - 3));
    EXPECT_EQ(b.size, Vec2(70, 70));
    EXPECT_FALSE(of_color(d.v, DoorArt::BRASS).empty());
    EXPECT_TRUE(of_color(d.v, Color(0.2605f, 0.2605f, 0.2775f)).empty());
}

TEST(CaveRendererOrder, FringeTerrainDoorsEdgesMoversAndTheHeroInScanOrder) {
    // With a dirt picture the dirt's edges are gathered and laid after all
    // the terrain; the movers follow, a lower row over the row above.
    Sim s = laid_out({"2222", "2300", "0014", "0m30"});
    CaveRenderer r;
    fake_pictures(r, {"mine_dirt"});
    r.use_skin("mine");
    std::vector<size_t> hero_at;
    r.draw_hero = [&](Canvas& c, Vec2 pos) {
        hero_at.push_back(c.vertex_count());
        c.draw_rect({pos, {2, 2}}, Color(0, 1, 0));
    };
    Drawn d;
    draw_into(d, r, s, CaveFrame{.centre = {128, 128}, .view = {640, 360}, .zoom = 1, .frac = 1});
    const int fringe = last_of(d.v, Color(0, 0, 0, 0.26f));
    const int terrain = first_of(d.v, Color(0.03f, 0.02f, 0.015f, 0.82f));  // a pocket of the mine's tunnel
    const int door = first_of(d.v, DoorArt::BRASS);
    const int edges = first_of(d.v, Color(0, 0, 0, 0.5f));  // under the dirt over the tunnel
    const int last_pocket = last_of(d.v, Color(0.03f, 0.02f, 0.015f, 0.82f));
    const int first_boulder = first_of(d.v, Color(0, 0, 0, 0.3f));  // the first mover's shadow
    ASSERT_GE(fringe, 0);
    EXPECT_LT(fringe, terrain);
    EXPECT_LT(door, edges);
    EXPECT_LT(last_pocket, edges) << "every edge after the whole terrain";
    EXPECT_LT(edges, first_boulder);
    // Movers: the boulder at (1, 1), then the hero at (2, 2) and the diamond
    // at (3, 2), then the boulder at (2, 3).
    ASSERT_EQ(hero_at.size(), 1u);
    const int hero = static_cast<int>(hero_at[0]);
    const auto shadow_of = [&](Vec2 centre, float radius) {
        for (size_t i = 0; i < d.v.size(); ++i)
            if (same(d.v[i], Color(0, 0, 0, 0.3f)) &&
                std::fabs(std::hypot(d.v[i].x - centre.x, d.v[i].y - centre.y) - radius) < 0.01f)
                return static_cast<int>(i);
        return -1;
    };
    const int upper = shadow_of({64 + 36, 64 + 58}, 20), lower = shadow_of({128 + 36, 192 + 58}, 20);
    const int gem = shadow_of({192 + 34, 128 + 58}, 14);
    ASSERT_GE(upper, 0);
    ASSERT_GE(lower, 0);
    ASSERT_GE(gem, 0);
    EXPECT_LT(upper, hero);
    EXPECT_LT(hero, gem);
    EXPECT_LT(gem, lower);
    EXPECT_EQ(r.movers_drawn, 4);
}

TEST(CaveRendererTerrain, TunnelPocketsShadingAndUnknownRock) {
    // The mine's tunnel with a dirt picture: a dark pocket rounded (26 px)
    // only where both walls of a corner are mass.
    Sim s = laid_out({"22222", "20202", "22222"});
    CaveRenderer r;
    fake_pictures(r, {"mine_dirt", "mine_bedrock"});
    r.use_skin("mine");
    Drawn d;
    draw_into(d, r, s, whole_view(s));
    const Color pocket(0.03f, 0.02f, 0.015f, 0.82f);
    const auto corner_drawn = [&](Vec2 p) {  // within the antialiasing's half pixel
        for (const Vertex& v : of_color(d.v, pocket))
            if (std::fabs(v.x - p.x) < 1 && std::fabs(v.y - p.y) < 1) return true;
        return false;
    };
    EXPECT_FALSE(corner_drawn({64, 64}) || corner_drawn({128, 64}) || corner_drawn({128, 128}) ||
                 corner_drawn({64, 128}))
        << "walled in: four round corners";
    s = laid_out({"00000", "00000", "00000"});
    draw_into(d, r, s, whole_view(s));
    EXPECT_TRUE(corner_drawn({64, 64}) && corner_drawn({128, 64}) && corner_drawn({128, 128}) &&
                corner_drawn({64, 128}))
        << "open all round: square corners";

    // Drawn tunnels: shaded 14 px along a mass above, 12 px beside, 10 px below.
    CaveRenderer plain;
    fake_pictures(plain);
    plain.use_skin("ice");
    s = laid_out({"a2a", "202", "aIa"});
    draw_into(d, plain, s, whole_view(s));
    std::vector<Rect2> shades;
    const std::vector<Vertex> sh = of_color(d.v, Color(0, 0, 0, 0.45f));
    for (size_t i = 0; i + 3 < sh.size(); i += 4) {
        const Rect2 b = bounds({sh.begin() + static_cast<long>(i), sh.begin() + static_cast<long>(i) + 4});
        if (b.pos.x >= 64 && b.pos.x < 128 && b.pos.y >= 64 && b.pos.y < 128) shades.push_back(b);
    }
    ASSERT_EQ(shades.size(), 4u);
    EXPECT_EQ(shades[0].size, Vec2(64, 14));
    EXPECT_EQ(shades[1].size, Vec2(12, 64));
    EXPECT_EQ(shades[2].size, Vec2(12, 64));
    EXPECT_EQ(shades[3].size, Vec2(64, 10));
    EXPECT_FALSE(of_color(d.v, plain.palette().tunnel).empty());

    // An unrecognised tile is purple rock even where the skin has a bedrock picture.
    s = laid_out({"a?"});
    draw_into(d, r, s, whole_view(s));
    EXPECT_FALSE(of_color(d.v, Color(0.45f, 0.1f, 0.5f)).empty());
    // Pictures are quads: count those whose middle lies in each cell.
    int in_solid = 0, in_unknown = 0;
    for (size_t i = 0; i + 3 < d.v.size(); ++i) {
        if (d.v[i].slot < 0.5f) continue;
        const float mx = (d.v[i].x + d.v[i + 2].x) / 2, my = (d.v[i].y + d.v[i + 2].y) / 2;
        in_solid += mx > 0 && mx < 64 && my > 0 && my < 64;
        in_unknown += mx > 64 && mx < 128 && my > 0 && my < 64;
        i += 3;
    }
    EXPECT_EQ(in_solid, 1);
    EXPECT_EQ(in_unknown, 0) << "the bedrock picture for the solid cell only";
}

TEST(CaveRendererMovers, DiamondsBobWhileStillAndBouldersSquashOnLanding) {
    Sim s = laid_out({"000", "040", "000"});
    CaveRenderer r;
    fake_pictures(r, {"mine_diamond"});
    r.use_skin("mine");
    const double anim = 0.3;
    const float bob =
        1.6f * std::sin(2.6f * static_cast<float>(anim) + 6 * static_cast<float>(CaveHash::hash(1, 1)));
    const auto picture_top = [&](int dirv) {
        s.dirv[4] = dirv;
        Drawn d;
        draw_into(d, r, s, whole_view(s, 1, anim));
        std::vector<Vertex> t;
        for (const Vertex& v : d.v)
            if (v.slot > 0.5f) t.push_back(v);
        return bounds(t).pos.y;
    };
    EXPECT_NEAR(picture_top(-1), 64 - 2 + bob, 1e-3) << "a still diamond bobs";
    EXPECT_NEAR(picture_top(3), 64 - 2, 1e-3) << "a moving one does not";

    // A boulder landing hard: squashed by 0.16 at 0.11 s, its bottom kept on the ground.
    Sim b = laid_out({"000", "300", "000"});  // at x = 0 it is not turned
    CaveEffects fx;
    fx.squash = {FxSquash{0, 1, 0.11f, 1.0f}};
    CaveRenderer plain;
    fake_pictures(plain);
    CaveFrame f = whole_view(b);
    f.fx = &fx;
    Drawn d;
    draw_into(d, plain, b, f);
    const Rect2 rim = bounds(of_color(d.v, plain.palette().boulder_rim));
    EXPECT_NEAR(rim.size.y, 54 * 0.84f, 0.2f);
    EXPECT_NEAR(rim.size.x, 54 * 1.12f, 0.5f);
    EXPECT_NEAR(rim.pos.y + rim.size.y, 64 + 36 + 28 * 0.16f + (-1 + 27) * 0.84f, 0.3f);
}

TEST(CaveRendererHero, TheHeroIsDrawnThroughItsLight) {
    Sim s = laid_out({"000", "010", "000"});
    CaveRenderer r;
    fake_pictures(r);
    r.draw_hero = [](Canvas& c, Vec2 pos) { c.draw_rect({pos, {10, 10}}, Color(0.8f, 0.6f, 0.4f, 0.5f)); };
    CaveFrame f = whole_view(s);
    f.hero_light = Color(0.5f, 0.25f, 1, 1);
    Drawn d;
    draw_into(d, r, s, f);
    const std::vector<Vertex> hero = of_color(d.v, Color(0.4f, 0.15f, 0.4f, 0.5f));
    ASSERT_EQ(hero.size(), 4u) << "its colours multiplied, its alpha kept";
    EXPECT_EQ(bounds(hero).pos, Vec2(64, 64));

    // The light: ambient plus the lamp at the hero scaled down to HERO_LIGHT,
    // never brightened where the light is weaker than that.
    const Color mine = CaveCamera::ambient("mine", false, false);
    const Color at_lamp = CaveCamera::hero_light(mine, true, 1.7f, 1.55f, {0, 0}, {0, 0});
    EXPECT_NEAR(at_lamp.r, CaveCamera::HERO_LIGHT.r / (0.42f + 1.7f), 1e-5);
    EXPECT_NEAR(at_lamp.g, CaveCamera::HERO_LIGHT.g / (0.39f + 0.82f * 1.7f), 1e-5);
    EXPECT_NEAR(at_lamp.b, CaveCamera::HERO_LIGHT.b / (0.38f + 0.58f * 1.7f), 1e-5);
    EXPECT_LT(at_lamp.b / at_lamp.r, 1.5f);
    EXPECT_GT(at_lamp.b, at_lamp.r) << "the orange of the lamp taken out";
    EXPECT_EQ(CaveCamera::hero_light(mine, false, 1.7f, 1.55f, {0, 0}, {0, 0}), Color()) << "lamp off";
    EXPECT_EQ(CaveCamera::hero_light(mine, true, 1.7f, 1.55f, {0, 0}, {1000, 0}), Color())
        << "beyond the lamp";
    EXPECT_FLOAT_EQ(CaveCamera::lamp_alpha(0.35f), 0.75f);
    EXPECT_FLOAT_EQ(CaveCamera::lamp_alpha(0.7f), 0.22f);
    EXPECT_FLOAT_EQ(CaveCamera::lamp_alpha(1.2f), 0);
}

TEST(CavePalette, TheMineIsThePlainLookAndEveryWorldHasItsOwn) {
    // The mine's drawn dirt: the mix of (0.3, 0.225, 0.165) and (0.4, 0.3, 0.21) by the cell's hash.
    Sim s = laid_out({"2"});
    CaveRenderer r;
    fake_pictures(r);
    r.use_skin("mine");
    Drawn d;
    draw_into(d, r, s, CaveFrame{.centre = {32, 32}, .view = {64, 64}});
    const float k = static_cast<float>(CaveHash::hash(0, 0));
    EXPECT_GE(first_of(d.v, Color(0.3f + 0.1f * k, 0.225f + 0.075f * k, 0.165f + 0.045f * k)), 0);
    EXPECT_EQ(&CavePalette::of("somewhere"), &CavePalette::of("mine"));

    const char* worlds[] = {"mine", "ice", "volcano", "crystal", "petra"};
    std::set<std::tuple<float, float, float>> dirt, rock, boulders;
    for (const char* w : worlds) {
        const CavePalette& p = CavePalette::of(w);
        dirt.insert({p.dirt_a.r, p.dirt_a.g, p.dirt_a.b});
        rock.insert({p.rock_a.r, p.rock_a.g, p.rock_a.b});
        boulders.insert({p.boulder_body.r, p.boulder_body.g, p.boulder_body.b});
    }
    EXPECT_EQ(dirt.size(), 5u);
    EXPECT_EQ(rock.size(), 5u);
    EXPECT_EQ(boulders.size(), 5u);
}

TEST(CaveSkins, PicturesComeFromTheSkinItsBaseOrNowhere) {
    CaveRenderer r;
    std::vector<std::string> asked;
    fake_pictures(r, {"crystal_ice", "ice_dirt", "crystal_dirt", "enemy_B_cilla", "enemy_C_eater"}, &asked);
    const SkinSet& ice = r.skins.skin("ice");
    EXPECT_EQ(ice[SkinImage::dirt].id, 101u) << "its own first";
    EXPECT_EQ(ice[SkinImage::ice].id, 100u) << "from the crystal skin";
    EXPECT_FALSE(ice.has(SkinImage::boulder));
    EXPECT_EQ(asked.front(), "res://classic/art/ice/ice_dirt.png");
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "res://classic/art/crystal/crystal_boulder.png"), 1);
    EXPECT_FALSE(r.skins.skin("mine").has(SkinImage::ice)) << "the mine has no base";
    asked.clear();
    EXPECT_FALSE(r.skins.skin("").has(SkinImage::dirt));
    EXPECT_TRUE(asked.empty()) << "an empty skin loads nothing";
    r.skins.skin("ice");
    EXPECT_TRUE(asked.empty()) << "kept";

    // Enemies: crystal and ice caves take the C set alone, the rest the B set
    // with the C pictures filling in.
    const EnemySet& b = r.skins.enemies("volcano");
    EXPECT_TRUE(b.of(CILLA - PROTOZOA));
    EXPECT_TRUE(b.of(EATER - PROTOZOA));
    const EnemySet& c = r.skins.enemies("crystal");
    EXPECT_FALSE(c.of(CILLA - PROTOZOA)) << "a crystal cave's cilla is drawn from shapes";
    EXPECT_TRUE(c.of(EATER - PROTOZOA));
    EXPECT_EQ(&r.skins.enemies("ice"), &c);
}

}  // namespace
}  // namespace zumro::cave::test
