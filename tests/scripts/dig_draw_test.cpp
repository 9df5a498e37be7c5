// What the dig scene draws over the terrain, read from the canvas's command
// list without a window: the drawn creatures and their darkness, the guide,
// the digger's pause and blink, the puppet's landing squash.
#include "scripts/dig_draw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "scripts/rocks.h"
#include "scripts/run.h"
#include "tests/scripts/dig_fixture.h"
#include "tests/scripts/dig_look_fixture.h"

using namespace zumro::dig;
using namespace zumro::dig::test;
using zumro::Canvas;
using zumro::Color;
using zumro::TextureRef;

namespace {

bool near(float a, float b) {
    return std::abs(a - b) < 0.002f;
}

// Vertices of layer 0 drawn in colour c (alpha ignored).
int vertices_in(const Canvas& canvas, Color c) {
    int n = 0;
    auto it = canvas.layers().find(Canvas::WORLD_LAYER);
    if (it == canvas.layers().end()) return 0;
    for (const zumro::Vertex& v : it->second.vertices)
        n += near(v.r, c.r) && near(v.g, c.g) && near(v.b, c.b);
    return n;
}

// Whether some command of layer 0 binds texture id.
bool binds(const Canvas& canvas, uint32_t id) {
    auto it = canvas.layers().find(Canvas::WORLD_LAYER);
    if (it == canvas.layers().end()) return false;
    for (const zumro::DrawCmd& cmd : it->second.commands)
        for (int s = 0; s < cmd.slot_count; ++s)
            if (cmd.slots[static_cast<size_t>(s)].id == id) return true;
    return false;
}

struct Stage : BoxedLevel {
    DigDraw look{&heard, 2};
    Canvas canvas;

    Stage() : BoxedLevel(120, 100, 80, 1) {
        f.dev_mode = true;  // no camp sign in the way
        pabo.pos = {200, 320};
        pabo.on_ground = true;
    }
    void draw(double dt = 1.0 / 60) {
        canvas.begin_frame({1280, 720});
        DigBodies b = bodies();
        look.draw(canvas, b, f, pabo.pos, dt);
    }
};

const Color BEETLE_BODY(0.24f, 0.17f, 0.11f);
const Color BAT_WING(0.13f, 0.1f, 0.11f);
const Color WORM_HEAD(0.82f, 0.66f, 0.58f);
const Color ORANGE_BOX(0.9f, 0.5f, 0.1f);
const Color NIGHT(0.01f, 0.01f, 0.015f);

}  // namespace

TEST(DigDraw, CreaturesWithoutPicturesAreDrawnShapes) {
    Stage s;
    s.creatures.add(CreatureRecord::BEETLE, {220, 300});
    s.creatures.add(CreatureRecord::BAT, {260, 250});
    CreatureRecord& worm = s.creatures.add(CreatureRecord::BURROWER, {300, 300});
    for (int i = 0; i < 5; ++i) worm.segs.push_front({300.0 - 6 * i, 300});
    s.draw();
    EXPECT_GT(vertices_in(s.canvas, BEETLE_BODY), 0);
    EXPECT_GT(vertices_in(s.canvas, BAT_WING), 0);
    EXPECT_GT(vertices_in(s.canvas, WORM_HEAD), 0);

    // With only the first beetle picture, both steps of the walk show it.
    Stage p;
    p.look.pics.creature["beetle_a"] = TextureRef{77, 38, 38};
    CreatureRecord& b = p.creatures.add(CreatureRecord::BEETLE, {220, 300});
    for (double anim : {0.05, 0.3}) {  // sin(14 anim) > 0, then < 0
        b.anim = anim;
        p.draw();
        EXPECT_TRUE(binds(p.canvas, 77)) << anim;
        EXPECT_EQ(vertices_in(p.canvas, BEETLE_BODY), 0);
    }
    p.look.pics.creature["beetle_b"] = TextureRef{78, 38, 38};
    p.draw();
    EXPECT_TRUE(binds(p.canvas, 78));
}

TEST(DigDraw, TheLampDarkensCreaturesFarFromIt) {
    EXPECT_NEAR(DigDraw::lamp_cover({5000, 0}, {0, 0}, 460), 0.93 * 0.92, 1e-12);
    EXPECT_EQ(DigDraw::lamp_cover({0, 0}, {0, 0}, 460), 0.0);
    EXPECT_EQ(DigDraw::lamp_cover({100, 0}, {0, 0}, 460), 0.0);  // still within the full light
    // With the air gone the reach is 138 px: the same creature is darker.
    EXPECT_GT(DigDraw::lamp_cover({120, 0}, {0, 0}, 138), DigDraw::lamp_cover({120, 0}, {0, 0}, 460));

    Stage s;
    s.creatures.add(CreatureRecord::BAT, {1000, 300});  // far beyond the lamp
    s.draw();
    EXPECT_GT(vertices_in(s.canvas, NIGHT), 0);
    Stage t;
    t.creatures.add(CreatureRecord::BAT, {205, 300});
    t.draw();
    EXPECT_EQ(vertices_in(t.canvas, NIGHT), 0);
}

TEST(DigDraw, GuideLabels) {
    EXPECT_EQ(DigDraw::guide_label("way", 300), "هيك");
    EXPECT_EQ(DigDraw::guide_label("gold", 100), "ذهب  6 م");
    EXPECT_EQ(DigDraw::guide_label("camp", 1608), "المخيم  101 م");
}

TEST(DigDraw, NoDiggerBarsOrGuideInTheDeathPauseAndABlinkWhileProtected) {
    Stage s;  // no puppet, no pictures: the orange box
    s.pabo.breath = 0.5;
    s.f.guide_kind = "gold";
    s.f.guide_to = {600, 300};
    s.draw();
    EXPECT_EQ(vertices_in(s.canvas, ORANGE_BOX), 4);
    EXPECT_GT(vertices_in(s.canvas, Color(0.45f, 0.8f, 1.0f)), 0);  // the breath bar
    EXPECT_GT(vertices_in(s.canvas, Color(1.0f, 0.82f, 0.3f)), 0);  // the arrow
    s.f.dead_t = 1.0;
    s.draw();
    EXPECT_EQ(vertices_in(s.canvas, ORANGE_BOX), 0);
    EXPECT_EQ(vertices_in(s.canvas, Color(0.45f, 0.8f, 1.0f)), 0);
    EXPECT_EQ(vertices_in(s.canvas, Color(1.0f, 0.82f, 0.3f)), 0);
    s.f.dead_t = 0;
    s.f.invuln = 0.5;
    s.f.anim = 1.0 / 16 + 0.01;  // an odd sixteenth: hidden
    s.draw();
    EXPECT_EQ(vertices_in(s.canvas, ORANGE_BOX), 0);
    s.f.anim = 2.0 / 16 + 0.01;
    s.draw();
    EXPECT_EQ(vertices_in(s.canvas, ORANGE_BOX), 4);
}

TEST(DigDraw, AHardLandingSquashesThePuppetAndEasesBack) {
    Stage s;
    s.look.rig = std::make_unique<zumro::cave::HeroRig>();
    s.look.rig->make_picture = [](const zumro::Image& img) {
        return zumro::cave::RigPicture{TextureRef{5, img.width(), img.height()}, nullptr};
    };
    ASSERT_TRUE(s.look.rig->load_from(DigDraw::RIG_DIR)) << s.look.rig->reason;
    s.f.land_squash = 1.0;
    s.draw(0);
    const zumro::Xform2D& xf = s.look.rig_base;
    EXPECT_NEAR(xf.a, 0.6 * 1.16, 1e-5);
    EXPECT_NEAR(xf.d, 0.6 * 0.78, 1e-5);
    EXPECT_TRUE(binds(s.canvas, 5));
    for (int i = 0; i < 12; ++i) s.draw(1.0 / 60);  // 0.2 s
    EXPECT_NEAR(s.f.land_squash, 0.0, 1e-9);
    EXPECT_NEAR(s.look.rig_base.d, 0.6, 1e-5);
    s.pabo.facing = -1;  // facing left mirrors the puppet
    s.draw();
    EXPECT_LT(s.look.rig_base.a, 0);

    // Walking, the puppet's feet sound at each half stride.
    s.heard.clear();
    s.pabo.vel = {170, 0};
    for (int i = 0; i < 60; ++i) s.draw(1.0 / 60);
    const auto steps = std::count(s.heard.keys.begin(), s.heard.keys.end(), "step");
    EXPECT_GE(steps, 7);
    EXPECT_LE(steps, 9);  // 27.2 rad/s of phase: a step every pi
}

TEST(DigDraw, ParticlesFadeAndPicturesHaveStandIns) {
    Stage s;
    Particle dot{.p = {100, 100}, .v = {}, .l = 0.5, .m = 1.0, .s = 4};
    dot.c[0] = 0.3f, dot.c[1] = 0.6f, dot.c[2] = 0.9f, dot.c[3] = 0.8f;
    Particle gold{.p = {120, 100}, .v = {}, .l = 0.9, .m = 0.9, .s = 11};
    gold.t = Particle::PICKUP_GOLD;
    s.f.particles = {dot, gold};
    s.draw();
    EXPECT_GT(vertices_in(s.canvas, Color(0.3f, 0.6f, 0.9f)), 0);
    EXPECT_GT(vertices_in(s.canvas, Color(1.0f, 0.86f, 0.35f)), 0);  // the drawn nugget
    s.look.pics.pickup_gold = TextureRef{91, 32, 32};
    s.draw();
    EXPECT_TRUE(binds(s.canvas, 91));
    EXPECT_EQ(vertices_in(s.canvas, Color(1.0f, 0.86f, 0.35f)), 0);
}
