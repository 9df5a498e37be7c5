// The race scene's picture on the recorded command list, without a GPU:
// pictures are made-up texture refs handed out by a fake loader, so each
// element is seen both from its picture and in its drawn form.
#include "racing/race_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

#include "platformer/look.h"
#include "racing/cars.h"
#include "tests/platformer/look_probe.h"
#include "tests/racing/race_flow_fixture.h"

namespace zumro::race::test {
namespace {

using zumro::test::Prim;
using zumro::test::prims_of;
using zumro::test::same_rgb;
using zumro::test::select;
using zumro::test::with_rgb;
using zumro::test::with_texture;
using P2 = zumro::Vec2;
using Paint = zumro::Color;
using plat::Look;

// The widest of some primitives (a line's round caps are primitives of their own).
Prim widest(const std::vector<Prim>& all) {
    // An empty list gives back this default Prim, and among equals the first one stays.
    Prim best;
    for (const Prim& p : all)
        if (p.size().x > best.size().x) best = p;
    return best;
}

// Draws the view of a RaceFlowTest flow into a canvas that only records, then reads the primitives
// back from layer 0. A test decides by calling picture() whether an element has its texture or
// must be drawn by hand.
class RaceViewTest : public RaceFlowTest {
protected:
    void SetUp() override {
        // Look is static and shared between tests, so it is cleared before this test's loader goes
        // in.
        Look::reset();
        Look::set_loader([this](const std::string& path) {
            auto it = files.find(path);
            // A path that was not registered gives an empty picture, which sends the view to its
            // drawn form.
            return it == files.end() ? plat::LookPicture{} : plat::LookPicture{it->second, nullptr};
        });
    }
    void TearDown() override {
        // The loader captures this fixture, so it must be gone before the fixture is.
        Look::set_loader(nullptr);
        Look::reset();
    }
    uint32_t picture(const std::string& name, int w, int h) {
        // Each picture gets an id of its own, by which with_texture later finds the primitives
        // drawn from it.
        const uint32_t id = next_id++;
        files["res://art/plat/" + name + ".png"] = TextureRef{id, w, h, true};
        return id;
    }
    // A stand-alone flow of race g, in play, its camera on the car.
    void race(int g) {
        make(g, false);
        to_play();
    }
    // Throws if nothing was drawn to that layer, so a missing layer does not read as an empty one.
    const CanvasLayer& layer(int id) const { return canvas.layers().at(id); }
    std::vector<Prim> world() {
        // Every call starts a fresh frame, so nothing from an earlier draw is counted. The vertex
        // indices in the returned primitives fit the layer only until the next draw.
        canvas.begin_frame({1280, 720});
        view.draw_world(canvas, *flow);
        return prims_of(layer(0));
    }
    std::vector<Prim> hud() {
        canvas.begin_frame({1280, 720});
        // The font is null here, so the checks rest on shapes and not on text.
        view.draw_hud(canvas, *flow, nullptr, {1280, 720});
        return prims_of(layer(0));
    }
    // The texture rectangles of a layer: their left edge and whether u runs backwards (mirrored).
    struct Tile {
        float x0, x1, y0;
        bool mirrored;
        Paint tint;
    };
    std::vector<Tile> tiles(uint32_t id) {
        std::vector<Tile> out;
        const CanvasLayer& L = layer(0);
        for (const Prim& p : with_texture(prims_of(L), id)) {
            // Corners 0 and 1 are the left and right ends of the top edge. If u falls from one to
            // the other, the picture is mirrored.
            const Vertex& a = L.vertices[p.verts[0]];
            const Vertex& b = L.vertices[p.verts[1]];
            out.push_back({p.lo.x, p.hi.x, p.lo.y, b.u < a.u, p.color});
        }
        return out;
    }

    std::map<std::string, TextureRef> files;
    uint32_t next_id = 100;
    Canvas canvas;
    RaceView view;
};

TEST_F(RaceViewTest, TheSkyPictureTilesMirroredAndScrollsAtAHundredthOfTheCameraTimesFive) {
    const uint32_t bg = picture("e002_bg", 400, 200);  // race 5 is in place 2
    race(5);
    ASSERT_EQ(flow->lv.env, 2);
    const P2 wide{3000, 720};
    // The sky is 1.1 screens high, 792 px, and the 400 by 200 picture makes each tile twice as
    // wide, 1584 px.
    const float sh = 1.1f * 720, sw = sh * 2;
    // The sky moves at 0.05 of the camera, so a camera at 20000 shifts it by 1000 px.
    flow->cam.x = 1000 / 0.05;  // 1000 px into the strip
    canvas.begin_frame(wide);
    view.draw_sky(canvas, *flow, wide);
    const std::vector<Tile> a = tiles(bg);
    // The tiles start at -1000, 584 and 2168, and the third reaches 3752, past the screen's 3000.
    ASSERT_EQ(a.size(), 3u) << "a very wide screen shows three tiles";
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(a[k].x0, k * sw - 1000, 0.05) << k;
        EXPECT_NEAR(a[k].x1 - a[k].x0, sw, 0.05);
        EXPECT_NEAR(a[k].y0, 720 - sh, 0.05) << "standing on the bottom edge";
        EXPECT_EQ(a[k].mirrored, k == 1);
        EXPECT_TRUE(same_rgb(a[k].tint, Paint(1, 1, 1)));
    }
    // A plain sky blue is laid down before the tiles.
    EXPECT_TRUE(same_rgb(prims_of(layer(0)).front().color, Paint(0.45f, 0.7f, 0.95f)));

    // Two tiles further on, the sky is the same picture.
    flow->cam.x += 2 * sw / 0.05;
    // The pattern repeats every two tiles and not every one, because each second tile is mirrored.
    // The camera has moved by 2 * 1584 / 0.05 = 63360.
    canvas.begin_frame(wide);
    view.draw_sky(canvas, *flow, wide);
    const std::vector<Tile> b = tiles(bg);
    ASSERT_EQ(b.size(), a.size());
    for (size_t k = 0; k < a.size(); ++k) {
        EXPECT_NEAR(b[k].x0, a[k].x0, 0.5);
        EXPECT_EQ(b[k].mirrored, a[k].mirrored);
    }
}

TEST_F(RaceViewTest, TheSkyIsTintedByTheStageAndFallsBackToTheFirstBackground) {
    // The only sky registered, so all five stages have to fall back to it and differ by tint
    // alone.
    const uint32_t bg0 = picture("bg_0", 300, 300);
    for (int stage = 0; stage < 5; ++stage) {
        race(stage);  // place 1 has no picture of its own here
        canvas.begin_frame({1280, 720});
        view.draw_sky(canvas, *flow, {1280, 720});
        const std::vector<Tile> t = tiles(bg0);
        ASSERT_FALSE(t.empty()) << stage;
        EXPECT_TRUE(same_rgb(t[0].tint, RaceView::STAGE_TINT[stage])) << stage;
    }
    EXPECT_FLOAT_EQ(RaceView::STAGE_TINT[3].b, 0.78f);
}

TEST_F(RaceViewTest, WithoutASkyPictureTheLandsDrawnBackdropStands) {
    race(0);
    canvas.begin_frame({1280, 720});
    view.draw_sky(canvas, *flow, {1280, 720});
    const std::vector<Prim> sky = prims_of(layer(0));
    EXPECT_GT(sky.size(), 40u) << "gradient, sun, clouds and hills, not a plain fill";
    EXPECT_FALSE(with_rgb(sky, Look::sky("day").far).empty()) << "the meadow's far hills";
    // Called with a stage, here 3, the night. fallback_land below takes the place first and then
    // the stage, and stage 2 wins over the place: place 11 is forest at stage 4 but snow at stage
    // 2.
    EXPECT_EQ(RaceView::fallback_theme(3), "night");
    EXPECT_EQ(RaceView::fallback_land(1, 0), 0);
    EXPECT_EQ(RaceView::fallback_land(11, 4), 1) << "places 11 to 20 are forests";
    EXPECT_EQ(RaceView::fallback_land(11, 2), 3) << "ice is snowy";
}

TEST_F(RaceViewTest, TheGroundPictureRunsAlongTheTrackShearedAndRepeating) {
    const uint32_t ground = picture("e001_ground", 384, 128);  // columns of 32: scaled twice up
    race(0);
    const std::vector<Prim> strip = with_texture(world(), ground);
    // The world is shown at 720 / 640 = 1.125, so 1280 px of screen cover about 1138 px of track,
    // some 71 columns of 16.
    ASSERT_GT(strip.size(), 60u);
    const CanvasLayer& L = layer(0);
    // The picture is raised by 6.4 px, so that its surface band, and not its top edge, lies on the
    // track.
    const float lip = 0.1f * 64;  // e001's surface band
    for (const Prim& p : strip) {
        const Vertex& tl = L.vertices[p.verts[0]];
        const Vertex& tr = L.vertices[p.verts[1]];
        const Vertex& bl = L.vertices[p.verts[3]];
        // Finds the height sample a column belongs to from its left edge; the next line makes sure
        // the edge really lies on a sample.
        const int i = static_cast<int>(std::lround(tl.x / Track::STEP));
        ASSERT_NEAR(tl.x, i * 16.0f, 1e-3);
        EXPECT_NEAR(tl.y, flow->track->heights[i] - lip, 1e-3);
        // Each column is half a pixel wider than the 16 px step and so overlaps its neighbour,
        // leaving no gap between them.
        EXPECT_NEAR(tr.x - tl.x, 16.5f, 1e-3);
        EXPECT_NEAR(bl.y - tl.y, 256, 1e-3) << "128 px scaled by 2";
        // Twice up, the picture is 768 px wide and repeats every 48 columns. U is not wrapped but
        // runs on past 1, so the texture itself has to repeat.
        EXPECT_NEAR(tl.u, tl.x / 768, 1e-6);
        // The extra half pixel is not counted in u, so the next column carries on exactly where
        // this one's 16 px end.
        EXPECT_NEAR(tr.u, (tl.x + 16) / 768, 1e-6);
        EXPECT_EQ(tl.v, 0);
        EXPECT_EQ(bl.v, 1);
    }
    // This draws the world again and replaces the vertices L refers to, so it has to come after
    // the loop.
    EXPECT_TRUE(with_rgb(world(), RaceView::GRASS).empty()) << "no grass line over the picture";
}

TEST_F(RaceViewTest, WithoutAGroundPictureTheEarthLiesUnderAGrassLine) {
    race(0);
    flow->cam.x = 3000;
    const std::vector<Prim> w = world();
    const Prim grass = widest(with_rgb(w, RaceView::GRASS));
    // About 1138 px of view, 80 of margin and 32 for two more samples, give or take 40.
    EXPECT_NEAR(grass.hi.x - grass.lo.x, 1280 / flow->zoom + 80 + 32, 40) << "across the screen";
    // The earth: a quad a sample, the Part's colours from top to bottom.
    size_t earth = 0;
    const CanvasLayer& L = layer(0);
    for (const Prim& p : w) {
        // Textured shapes and those without four corners cannot be earth quads.
        if (p.verts.size() != 4 || p.texture) continue;
        const Vertex& top = L.vertices[p.verts[0]];
        const Vertex& bottom = L.vertices[p.verts[3]];
        // The colours are compared at the corners, since an earth quad fades from top to bottom
        // and has no single colour. A match adds 1 to the count.
        earth += same_rgb(Paint(top.r, top.g, top.b), RaceView::EARTH_TOP) &&
                 same_rgb(Paint(bottom.r, bottom.g, bottom.b), RaceView::EARTH_BOTTOM);
    }
    EXPECT_GE(earth, 70u);

    // At the start the ground runs on to the left edge of the screen.
    flow->cam.x = 300;
    // The screen's left edge is at 300 - 569 = -269 here, before the track begins, and the grass
    // has to reach even further.
    EXPECT_LT(widest(with_rgb(world(), RaceView::GRASS)).lo.x, 300 - 1280 / 2 / flow->zoom);
}

TEST_F(RaceViewTest, CoinsAndCansNotYetTakenBobInView) {
    const uint32_t gem = picture("gem_2", 50, 50);
    race(0);
    flow->cam = {3000, flow->track->height_at(3000)};
    // The bobbing depends on this clock, so it is fixed to make the heights below exact.
    flow->anim = 0.25;
    // One coin in view, one in view but taken, and one 6000 px off, far beyond the half view of
    // 569.
    flow->track->coins = {{3000, 500, false}, {3100, 500, true}, {9000, 500, false}};
    flow->track->cans = {{3200, 600, false}};
    std::vector<Prim> w = world();
    const std::vector<Prim> coins = with_texture(w, gem);
    ASSERT_EQ(coins.size(), 1u) << "one in view and not taken";
    EXPECT_NEAR(coins[0].centre().x, 3000, 1e-3);
    // The phase takes in the coin's x, so neighbours do not bob together. Here it is 1 + 60 = 61,
    // which lifts the coin to about 496.1.
    EXPECT_NEAR(coins[0].centre().y, 500 + 4 * std::sin(4 * 0.25 + 0.02 * 3000), 1e-3);
    EXPECT_NEAR(coins[0].size().x, 34, 1e-3);
    const std::vector<Prim> can = with_rgb(w, Paint(0.82f, 0.12f, 0.1f));
    ASSERT_EQ(can.size(), 1u);
    EXPECT_NEAR(can[0].size().x, 30, 1e-3);
    // The can bobs with its full x as phase and reaches 20 px above its centre: 600 + 2 - 20,
    // about 582.
    EXPECT_NEAR(can[0].lo.y, 600 + 4 * std::sin(3 * 0.25 + 3200) - 20, 1e-3);

    // Without the picture a coin is a gold disc of radius 14.
    files.clear();
    // Look is reset along with the files, so that no gem kept from the first draw can be used
    // again.
    Look::reset();
    flow->track->cans.clear();  // its label is of the same gold
    w = world();
    const std::vector<Prim> disc = with_rgb(w, RaceView::COIN);
    ASSERT_EQ(disc.size(), 1u);
    // The disc is made of triangles, so its width may miss 28 by a little.
    EXPECT_NEAR(disc[0].size().x, 28, 1.5);
}

TEST_F(RaceViewTest, TheFinishShowsItsChequeredStripAndFlagsWhenNear) {
    const uint32_t flag = picture("flag_goal", 60, 126);
    race(0);
    const double L = flow->track->length;
    // Half the view is about 569, so the finish appears within 769 px of the camera: 1000 away is
    // too far, 700 is near enough.
    flow->cam.x = L - 1000;  // 1000 > half the view + 200
    EXPECT_TRUE(with_texture(world(), flag).empty());
    flow->cam.x = L - 700;
    const std::vector<Prim> w = world();
    const std::vector<Prim> flags = with_texture(w, flag);
    ASSERT_EQ(flags.size(), 2u);
    const float gy = static_cast<float>(flow->track->height_at(L));
    EXPECT_NEAR(flags[0].centre().x, L - 110, 1e-2);
    EXPECT_NEAR(flags[1].centre().x, L + 110, 1e-2);
    EXPECT_NEAR(flags[0].lo.y, gy - 126, 1e-2);
    // The flag is drawn 120 px high and keeps the picture's proportions, which makes it about 57
    // px wide.
    EXPECT_NEAR(flags[0].size().x, 120.0 * 60 / 126, 1e-2);
    EXPECT_EQ(with_rgb(w, Paint(0.1f, 0.1f, 0.1f)).size(), 4u) << "four dark blocks on the strip";
}

TEST_F(RaceViewTest, TheCarIsDrawnFromItsLookAtItsCurrentPoseWhenPaused) {
    for (const CarRow& row : Cars::CARS) {
        // A fresh record for every car, so nothing chosen or owned carries over from the row
        // before.
        record = Progress{};
        record.race_car = std::string(row.id);
        record.race_owned = {"mine", std::string(row.id)};
        make(0, true);
        to_play();
        flow->key(Key::ESCAPE, true, false);
        // Blending towards this point would shift the car by as much as 50 px, far more than the 3
        // px allowed below.
        flow->prev_pos = {flow->sim.pos.x - 50, flow->sim.pos.y};  // ignored while paused
        const std::vector<Prim> w = world();
        const CarLook& look = Cars::look(row.id);
        const Paint main(look.main.r, look.main.g, look.main.b);
        std::vector<Prim> body = with_rgb(w, main);
        ASSERT_FALSE(body.empty()) << row.id;
        // The main colour may be used on smaller parts too, so the largest shape of that colour is
        // taken as the body.
        std::ranges::sort(body, [](const Prim& a, const Prim& b) { return a.area > b.area; });
        double lo = 1e9, hi = -1e9;
        for (const Point& q : look.body) lo = std::min(lo, q.x), hi = std::max(hi, q.x);
        // The middle of the body's outline lies off the car's origin, so that offset is turned by
        // the car's angle before it is compared.
        const double mid = flow->sim.pos.x + (lo + hi) / 2 * std::cos(flow->sim.angle);
        EXPECT_NEAR(body[0].centre().x, mid, 3) << row.id << ": the current pose, not blended";

        const Paint hub = row.id == "fortress" ? Paint(0.7f, 0.78f, 0.9f) : Paint(0.85f, 0.65f, 0.25f);
        EXPECT_EQ(with_rgb(w, hub).size(), 2u) << row.id;
        const size_t treads = with_rgb(w, Paint(0.05f, 0.04f, 0.04f)).size();
        EXPECT_EQ(treads, row.id == "crawler" ? 24u : 0u) << row.id;
    }
}

TEST_F(RaceViewTest, TheRocketsFlameBurnsOnlyWithGas) {
    record.race_car = "rocket";
    record.race_owned = {"mine", "rocket"};
    make(0, true);
    to_play();
    const Paint flame(1, 0.95f, 0.6f);
    // The limit itself does not light the flame: 0.3 shows none and 0.31 does. Counting the
    // difference leaves out the headlamp.
    flow->gas_t = 0.3;
    const size_t lamp_only = with_rgb(world(), flame).size();  // the headlamp shares the colour
    flow->gas_t = 0.31;
    EXPECT_EQ(with_rgb(world(), flame).size(), lamp_only + 1);
}

TEST_F(RaceViewTest, TheNightShadeCoversTheCarItsBeamAndTheParticles) {
    race(3);
    ASSERT_EQ(flow->stage(), 3);
    Particle q;
    // Placed above the car in a magenta that tells it apart from the rest of the scene.
    q.p = {flow->sim.pos.x, flow->sim.pos.y - 100};
    q.l = q.m = 1;
    q.s = 6;
    q.c = Paint(1, 0, 1, 1);
    flow->particles = {q};
    const std::vector<Prim> w = world();
    ASSERT_GE(w.size(), 3u);
    // Being last is what darkens the car, the beam and the particle; anything drawn later would
    // shine through the night.
    EXPECT_TRUE(same_rgb(w.back().color, RaceView::NIGHT_SHADE)) << "the shade is drawn last";
    const Prim& shade = w.back();
    const double half_x = 640 / flow->zoom, half_y = 360 / flow->zoom;
    // The shade reaches 60 px beyond the view on the sides, so that a shaking camera does not
    // uncover an edge.
    EXPECT_NEAR(shade.lo.x, flow->cam.x - half_x - 60, 0.1);
    EXPECT_NEAR(shade.hi.y, flow->cam.y + half_y + 60, 0.1);
    EXPECT_EQ(with_rgb(w, Paint(1, 0.95f, 0.65f)).size(), 1u) << "the beam";
    EXPECT_EQ(with_rgb(w, Paint(1, 0, 1)).size(), 1u);

    // Makes a new flow, so the particle from the night race is gone too.
    race(2);
    EXPECT_TRUE(with_rgb(world(), Paint(1, 0.95f, 0.65f)).empty()) << "no beam by day";
    EXPECT_TRUE(with_rgb(world(), RaceView::NIGHT_SHADE).empty());

    // The crash flash lies over everything, night or day.
    flow->flash = 0.5;
    EXPECT_TRUE(same_rgb(world().back().color, Paint(1, 0.12f, 0.1f)));
    // The flash is see-through: at 0.5 its alpha is 0.16.
    EXPECT_NEAR(world().back().color.a, 0.16f, 1e-4);
}

TEST_F(RaceViewTest, TheFuelGaugeGoesGreenAmberRedAndBlinksWhenNearlyEmpty) {
    struct Case {
        double share, anim;
        Paint want;
    };
    const Paint green(0.35f, 0.85f, 0.3f), amber(1, 0.75f, 0.2f), red(1, 0.25f, 0.2f), light(1, 0.5f, 0.4f);
    // Both limits belong to the lower colour: 0.30 is amber and 0.15 is red. Blinking starts below
    // 0.15, so 0.15 stays red at time 0 where 0 is light. It changes every sixth of a second: 0.1
    // s is light, 0.2 s is red, 0.34 s is light again.
    for (const Case c : {Case{0.31, 0, green}, Case{0.30, 0, amber}, Case{0.16, 0, amber}, Case{0.15, 0, red},
                         Case{0.15, 1.0 / 6, red}, Case{0.14, 0.1, light}, Case{0.14, 0.2, red},
                         Case{0.14, 0.34, light}, Case{0, 0, light}})
        EXPECT_TRUE(same_rgb(RaceView::fuel_colour(c.share, c.anim), c.want)) << c.share << " at " << c.anim;

    race(0);
    // A fuel of 25 falls in the amber range and fills 75 px, three for each unit.
    flow->sim.fuel = 25;
    const std::vector<Prim> h = hud();
    const std::vector<Prim> bar = with_rgb(h, amber);
    ASSERT_EQ(bar.size(), 1u);
    EXPECT_NEAR(bar[0].lo.x, 28, 1e-3);
    EXPECT_NEAR(bar[0].size().x, 75, 1e-3);
    EXPECT_NEAR(bar[0].size().y, 36, 1e-3);
}

TEST_F(RaceViewTest, TheProgressBarShowsTheRaceAndTheEndlessRunShowsNoFlag) {
    race(0);
    flow->sim.pos.x = static_cast<float>(flow->track->length / 4);
    std::vector<Prim> h = hud();
    // The bar is 440 px wide around the middle of the screen and so starts at 420. A quarter of
    // the race fills 110 px and puts the knob at 530.
    const float b = 640 - 220;
    const std::vector<Prim> filled = with_rgb(h, Paint(1, 0.8f, 0.3f));
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_NEAR(filled[0].size().x, 110, 1e-2);
    const std::vector<Prim> knob = with_rgb(h, Paint(1, 0.9f, 0.5f));
    ASSERT_EQ(knob.size(), 1u);
    EXPECT_NEAR(knob[0].centre().x, b + 110, 0.5);
    EXPECT_NEAR(knob[0].centre().y, 40, 0.5);
    const size_t flag_squares = with_rgb(h, Paint(0.15f, 0.15f, 0.15f)).size();
    EXPECT_EQ(flag_squares, 1u) << "the drawn finish sign, the font having none";

    // The endless run has no finish to measure against, so the filled bar and the finish sign both
    // go.
    make(-1, false);
    h = hud();
    EXPECT_TRUE(with_rgb(h, Paint(1, 0.8f, 0.3f)).empty());
    EXPECT_TRUE(with_rgb(h, Paint(0.15f, 0.15f, 0.15f)).empty());
    EXPECT_EQ(with_rgb(h, Paint(0, 0, 0)).size(), 2u) << "the gauge's frame and the empty track";
}

TEST_F(RaceViewTest, EachLayerHasItsPartAndTheWorldFollowsTheCamera) {
    race(0);
    // The shake is in screen pixels and is added after scaling, so the camera's point lands at 640
    // + 3, 360 - 2.
    flow->shake_off = {3, -2};
    canvas.begin_frame({1280, 720});
    view.draw(canvas, *flow, nullptr);
    EXPECT_TRUE(canvas.layers().count(RaceView::SKY_LAYER));
    EXPECT_TRUE(canvas.layers().count(RaceView::HUD_LAYER));
    const CanvasLayer& w = layer(Canvas::WORLD_LAYER);
    EXPECT_FALSE(w.commands.empty());
    const P2 centre = w.view.apply(P2(flow->cam.x, flow->cam.y));
    EXPECT_NEAR(centre.x, 643, 1e-2);
    EXPECT_NEAR(centre.y, 358, 1e-2);
    // 640 px of world become 720 on the screen, the scale of 1.125 that the other tests reach
    // through zoom.
    EXPECT_NEAR(w.view.apply(P2(flow->cam.x + 640, flow->cam.y)).x - centre.x, 720, 1e-2)
        << "the world is 640 px high on any screen";
}

}  // namespace
}  // namespace zumro::race::test
