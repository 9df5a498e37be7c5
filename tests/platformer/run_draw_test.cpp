// The run scene's drawing on the recorded command list, without a GPU:
// every object's drawn form and picture form, the tint of the sky, the
// night's lights, the hero's blinking, pipe trips and box, the culling to
// the view, and the heads-up layer.
#include "platformer/run_draw.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/test_fonts.h"
#include "tests/platformer/look_probe.h"
#include "tests/platformer/run_fixture.h"

namespace zumro::plat::test {
namespace {

using zumro::test::Prim;
using zumro::test::prims_of;
using zumro::test::same_rgb;
using zumro::test::same_rgba;
using zumro::test::select;
using zumro::test::with_rgb;
using zumro::test::with_texture;

// Everything at once, all in the first view: a gem (3, 2), a flag (6), a
// bug (9), a wasp (8, 1), a fire vent (10, 3), the goal (12) and a pipe
// from (14, 2) to (17, 2).
TileRows objects_rows() {
    // The tests lean on these places. With tiles of 64 px the gem's centre is x = 3 * 64 + 32 =
    // 224, and column plus row pick its colour: (3 + 2) mod 3 = 2. Moving a letter shifts the
    // numbers expected below.
    return {"............................", "........w...................", "S..o..C..e..DT..t...........",
            "##########F#################"};
}

// Draws a run into a command list and finds objects in it by colour or texture, as the shapes
// carry no names. Pictures registered in pics before a draw take the place of shapes. gtest builds
// a new fixture object per test, so a test has to register the ones it needs.
class RunDrawTest : public ::testing::Test {
protected:
    FakePictures pics;
    Canvas canvas;

    // begin_frame starts a new list, so a test can change the flow and draw again without the
    // counts adding up. The flow is const here: drawing advances no time.
    std::vector<Prim> world(const RunFlow& f, const cave::HeroRig* rig = nullptr) {
        canvas.begin_frame(f.vp);
        RunDraw::world(canvas, f, rig);
        return prims_of(canvas.layers().at(0));
    }
    std::vector<Prim> hud(const RunFlow& f, Font* font = nullptr) {
        canvas.begin_frame(f.vp);
        RunDraw::hud(canvas, f, font);
        return prims_of(canvas.layers().at(0));
    }
    // Matches red, green and blue and leaves alpha out, so faded shapes still count. Where alpha
    // matters the tests use same_rgba instead.
    static size_t count(const std::vector<Prim>& p, Color c) { return with_rgb(p, c).size(); }
};

TEST_F(RunDrawTest, WithoutPicturesEveryObjectHasItsDrawnForm) {
    RunFixture f({level_of(0, 0, objects_rows())});
    RunFlow& fl = f.make();
    f.frames(1);         // the camera takes its place
    // Set by hand rather than reached by stepping, so the hero and the bugs stay put: 130 falls in
    // the vent's sparking time, 170 further down in its burning time.
    fl.sim.frame = 130;  // the vent sparks
    const std::vector<Prim> p = world(fl);
    EXPECT_EQ(count(p, hex(0xff6a6a)), 1u) << "a pennant not yet reached";
    EXPECT_EQ(count(p, hex(0xffcf3a)), 3u) << "the gate's posts and arch";
    EXPECT_EQ(count(p, hex(0xffd84a)), 1u) << "gem (3, 2): variant 5 mod 3";
    EXPECT_EQ(count(p, hex(0xff4d3a)), 1u) << "the ladybug's body";
    EXPECT_EQ(count(p, hex(0xffd23a)), 2u) << "the wasp's body and head";
    EXPECT_EQ(count(p, hex(0xc08a4a)), 1u) << "the box hero without rig files";
    EXPECT_EQ(select(p, [](const Prim& q) { return same_rgba(q.color, Color(1, 0.6f, 0.2f, 0.35f)); }).size(),
              1u)
        << "the sparking vent's glow";
    EXPECT_EQ(select(p, [](const Prim& q) { return same_rgba(q.color, Color(1, 0.95f, 0.5f, 0.9f)); }).size(),
              1u)
        << "the pipe entrance's arrow (the exit has none)";
    // Texture 0 marks a plain shape; with no pictures registered nothing textured may turn up.
    for (const Prim& q : p) EXPECT_EQ(q.texture, 0u);

    // Burning: seven flame circles and a core over the vent; the glow is gone.
    fl.sim.frame = 170;
    const std::vector<Prim> b = world(fl);
    EXPECT_EQ(count(b, Color(1, 0.95f, 0.6f)), 1u);
    EXPECT_EQ(select(b, [](const Prim& q) { return same_rgba(q.color, Color(1, 0.6f, 0.2f, 0.35f)); }).size(),
              0u);
    // The circles differ in green, so they are picked by red 1 and blue 0.1. The core, with blue
    // 0.6, falls outside.
    const std::vector<Prim> flames =
        select(b, [](const Prim& q) { return q.color.r == 1 && q.color.b == 0.1f && q.color.g >= 0.34f; });
    EXPECT_EQ(flames.size(), 7u);
}

TEST_F(RunDrawTest, PicturesReplaceTheShapes) {
    const uint32_t flag = pics.add("flag_goal", 40, 112), gate = pics.add("gate_goal", 100, 150);
    // The name has to carry the variant of the gem at (3, 2), which is 2.
    const uint32_t gem2 = pics.add("gem_2", 46, 40), glow = pics.add("glow"),
                   bug = pics.add("bug_ladybug", 60, 52);
    const uint32_t bee = pics.add("bug_bee", 70, 58);
    RunFixture f({level_of(0, 0, objects_rows())});
    const std::vector<Prim> p = world(f.make());
    for (uint32_t id : {flag, gate, gem2, glow, bug, bee}) EXPECT_EQ(with_texture(p, id).size(), 1u) << id;
    // A shape drawn underneath its picture would show up in these counts.
    for (Color c : {hex(0xff6a6a), hex(0xffd84a), hex(0xff4d3a), hex(0xffd23a)}) EXPECT_EQ(count(p, c), 0u);
    EXPECT_EQ(count(p, hex(0xfff6b0)), 1u) << "the gate's star stays drawn";
    // The gem picture is 46 px wide, centred on its bobbing place.
    const Prim g = with_texture(p, gem2)[0];
    EXPECT_NEAR(g.size().x, 46, 1e-3);
    EXPECT_NEAR(g.centre().x, 3 * 64 + 32, 1e-3);
}

TEST_F(RunDrawTest, AMissingGlowDropsOnlyTheGemsHalo) {
    const uint32_t gem2 = pics.add("gem_2", 46, 40);
    RunFixture f({level_of(0, 0, objects_rows())});
    const std::vector<Prim> p = world(f.make());
    // The gem and its halo fall back separately: the gem keeps its picture, and the halo is left
    // out rather than replaced by a shape in the gem's colour.
    EXPECT_EQ(with_texture(p, gem2).size(), 1u);
    EXPECT_EQ(count(p, hex(0xffd84a)), 0u) << "no drawn gem, no halo";
}

TEST_F(RunDrawTest, BugPicturesByLandAndEnvironment) {
    const uint32_t lady = pics.add("bug_ladybug", 60, 52), beetle = pics.add("bug_beetle", 60, 52);
    const uint32_t env = pics.add("e001_enemy", 80, 64);
    struct Case {
        int world;
        uint32_t id;
    };
    // All three pictures are registered throughout, so the world number alone makes the choice: 0
    // and 1 give the ladybug, 2 and 4 the beetle, and 5 the environment's own picture.
    for (const Case& c : std::vector<Case>{{0, lady}, {1, lady}, {2, beetle}, {4, beetle}, {5, env}}) {
        SCOPED_TRACE(c.world);
        RunFixture f({level_of(0, c.world, objects_rows())});
        const std::vector<Prim> p = world(f.make());
        EXPECT_EQ(with_texture(p, c.id).size(), 1u);
    }
}

TEST_F(RunDrawTest, TheSkyTintsTheWorldButNotGemsOrWasps) {
    RunFixture f({level_of(0, 0, objects_rows(), "night")});
    const std::vector<Prim> p = world(f.make());
    // The tint is read from Look instead of written out, so retuning the night's colours does not
    // break this test. What it pins is which objects get tinted.
    const Color night = Look::sky("night").tint;
    EXPECT_EQ(count(p, Look::tinted(hex(0xff4d3a), night)), 1u) << "the ladybug";
    EXPECT_EQ(count(p, Look::tinted(hex(0xff6a6a), night)), 1u) << "the pennant";
    EXPECT_EQ(count(p, hex(0xffd84a)), 1u) << "gems keep their colours";
    EXPECT_EQ(count(p, hex(0xffd23a)), 2u) << "so do wasps";
}

TEST_F(RunDrawTest, FirefliesAndTheHerosGlowOnlyAtNight) {
    for (const char* theme : {"day", "dawn", "dusk", "night"}) {
        SCOPED_TRACE(theme);
        RunFixture f({level_of(0, 0, objects_rows(), theme)});
        RunFlow& fl = f.make();
        f.frames(30);
        const std::vector<Prim> p = world(fl);
        const bool night = std::string(theme) == "night";
        const auto glow =
            select(p, [](const Prim& q) { return same_rgba(q.color, Color(1, 0.95f, 0.7f, 0.04f)); });
        EXPECT_EQ(glow.size(), night ? 4u : 0u);
        const auto flies = with_rgb(p, Color(0.9f, 1, 0.5f));
        EXPECT_EQ(flies.size(), night ? 18u : 0u);
        // The fireflies keep to the band between 35 % and 85 % of the view's height.
        const Vec2 half = fl.half_view();
        for (const Prim& q : flies) {
            // cam is the middle of the view and y grows downwards, so cam.y - half.y is the top
            // edge: a share of 0 is the top, 1 the bottom. The bounds leave 0.04 of slack on both
            // sides of the band.
            const double share = (q.centre().y - (fl.cam.y - half.y)) / (2 * half.y);
            EXPECT_GE(share, 0.31);
            EXPECT_LE(share, 0.89);
        }
    }
}

TEST_F(RunDrawTest, AStompedBugStaysSquashedForItsHalfSecond) {
    RunFixture f({level_of(0, 0, objects_rows())});
    RunFlow& fl = f.make();
    // bugs[0] is the ladybug, though the wasp stands higher up in the rows. The reference stays
    // good because nothing steps the sim between the draws.
    PlatBug& b = fl.sim.bugs[0];
    // Measured on the living bug first, so the test holds no pixel height of its own.
    const float tall = with_rgb(world(fl), hex(0xff4d3a))[0].size().y;
    b.alive = false;
    // A dead bug is drawn while dead_t has time left: at 0.3 it shows at a quarter of its height,
    // at 0 it is gone.
    b.dead_t = 0.3;
    const std::vector<Prim> squashed = with_rgb(world(fl), hex(0xff4d3a));
    ASSERT_EQ(squashed.size(), 1u);
    EXPECT_NEAR(squashed[0].size().y, tall * 0.25f, 1.5f);
    b.dead_t = 0;
    EXPECT_EQ(count(world(fl), hex(0xff4d3a)), 0u);
}

TEST_F(RunDrawTest, ObjectsOutsideTheViewAreNotDrawn) {
    // The second gem lands in column 104 and the gate in 107, far to the right: 104 * 64 = 6656
    // px.
    std::string row = "S..o" + std::string(100, '.') + "o..D";
    RunFixture f({level_of(0, 0, {std::string(row.size(), '.'), row, std::string(row.size(), '#')})});
    const std::vector<Prim> p = world(f.make());
    // The near gem has variant (3 + 1) mod 3 = 1, the far one (104 + 1) mod 3 = 0. Adding up the
    // three gem colours catches either of them.
    EXPECT_EQ(count(p, hex(0xffd84a)) + count(p, hex(0x46d8ff)) + count(p, hex(0xff7ad9)), 1u);
    EXPECT_EQ(count(p, hex(0xffcf3a)), 0u) << "the far gate";
}

TEST_F(RunDrawTest, ParticlesShrinkAndFadeAndTheFlashCoversTheView) {
    RunFixture f({level_of(0, 0, objects_rows())});
    RunFlow& fl = f.make();
    Particle q;
    q.p = {300, 100};
    // Half its life is left, l / m = 0.2 / 0.4, which takes the alpha to 0.8 * 0.5 = 0.4. The size
    // goes down more slowly: a diameter of 16 becomes 12.
    q.l = 0.2;
    q.m = 0.4;
    q.c = Color(0.2f, 0.3f, 0.4f, 0.8f);
    q.s = 8;
    // Replaces the whole list, so the dot counted below cannot come from anything else.
    fl.fx.particles = {q};
    fl.fx.flash = 0.5;
    const std::vector<Prim> p = world(fl);
    const auto dots = with_rgb(p, q.c);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_NEAR(dots[0].color.a, 0.4f, 1e-4);
    EXPECT_NEAR(dots[0].size().x, 2 * 8 * 0.75f, 1.5f);
    const auto flash = with_rgb(p, Color(1, 0.12f, 0.1f));
    ASSERT_EQ(flash.size(), 1u);
    EXPECT_NEAR(flash[0].color.a, 0.16f, 1e-5);
    const Vec2 half = fl.half_view();
    // The flash is 120 px wider than the view, which keeps its side edges out of sight.
    EXPECT_NEAR(flash[0].size().x, 2 * half.x + 120, 1e-2);
}

// The hero as the puppet: loaded from the game's own part pictures, whose
// textures are made-up ids from 1000 on.
class RunDrawHero : public RunDrawTest {
protected:
    cave::HeroRig rig;
    uint32_t next = 1000;
    void SetUp() override {
        // Has to be set before load_from, which calls it for the parts' images. The running id
        // gives each part a texture number of its own, and the start at 1000 lets parts() pick
        // them out. Capturing this holds because rig lives in the same fixture object.
        rig.make_picture = [this](const Image& img) {
            return cave::RigPicture{{next++, img.width(), img.height(), true}, nullptr};
        };
        // The parts are read from the source tree. A failed ASSERT in SetUp makes gtest skip the
        // test body, so no test goes on with a rig that did not load.
        ASSERT_TRUE(rig.load_from(std::string(ZUMRO_SOURCE_DIR_FOR_TESTS) + "/classic/art/hero/parts"))
            << rig.reason;
    }
    size_t parts(const std::vector<Prim>& p) const {
        return select(p, [](const Prim& q) { return q.texture >= 1000; }).size();
    }
    // The shadow tells where the hero's feet are, or that he is not drawn, without looking at the
    // pose of his parts.
    static std::vector<Prim> shadow(const std::vector<Prim>& p) {
        return select(p, [](const Prim& q) { return same_rgba(q.color, Color(0, 0, 0, 0.18f)); });
    }
};

TEST_F(RunDrawHero, ThePuppetBlinksWhileInvulnerableAndHidesWhileDead) {
    RunFixture f({level_of(0, 0, objects_rows())});
    RunFlow& fl = f.make();
    f.frames(5);
    // Baseline for the comparisons below. No frame is stepped after it, so the pose stays the same
    // and the blink shows as all parts or none.
    const size_t whole = parts(world(fl, &rig));
    EXPECT_GE(whole, 10u);
    EXPECT_EQ(count(world(fl, &rig), hex(0xc08a4a)), 0u) << "no box";
    // The blink is the parity of int(invuln_t * 14), so it flips about every 0.07 s.
    fl.sim.invuln_t = 1.0;  // int(14) even: skipped
    EXPECT_EQ(parts(world(fl, &rig)), 0u);
    fl.sim.invuln_t = 0.95;  // int(13.3) odd: shown
    EXPECT_EQ(parts(world(fl, &rig)), whole);
    fl.sim.state = PlatState::done;
    // Back to the value that hid the puppet in play, so it is the done state that shows it now.
    fl.sim.invuln_t = 1.0;
    EXPECT_EQ(parts(world(fl, &rig)), whole) << "on the result panel it always shows";
    fl.sim.state = PlatState::dead;
    EXPECT_EQ(parts(world(fl, &rig)), 0u);
    EXPECT_TRUE(shadow(world(fl, &rig)).empty());
    // Without rig files the box stays, dead or not.
    EXPECT_EQ(count(world(fl, nullptr), hex(0xc08a4a)), 1u);
    fl.sim.state = PlatState::pipe;
    EXPECT_EQ(count(world(fl, nullptr), hex(0xc08a4a)), 1u);
}

TEST_F(RunDrawHero, APipeTripSinksAndRises) {
    RunFixture f({level_of(0, 0, objects_rows())});
    RunFlow& fl = f.make();
    f.frames(5);
    Sim& s = fl.sim;
    s.state = PlatState::pipe;
    // Has to be set before the table below, which reads it: 17 * 64 + 32 = 1120 is the middle of
    // the exit's column, 2 * 64 = 128 the top of its row.
    s.pipe_to = {17 * 64 + 32, 2 * 64};
    struct Case {
        int phase;
        double t;
        Vec2 feet;
    };
    // Both halves of the trip cover 66 px in 0.45 s. Sinking, the feet go down from pos.y and are
    // 33 px lower at half time; rising, they start 4 px below pipe_to.y and end 62 px above it.
    for (const Case& c : std::vector<Case>{{0, 0.225, {s.pos.x, s.pos.y + 33}},
                                           {0, 0.45, {s.pos.x, s.pos.y + 66}},
                                           {1, 0.0, {s.pipe_to.x, s.pipe_to.y + 4}},
                                           {1, 0.45, {s.pipe_to.x, s.pipe_to.y - 62}}}) {
        SCOPED_TRACE(testing::Message() << c.phase << " " << c.t);
        s.pipe_phase = c.phase;
        s.state_t = c.t;
        const auto sh = shadow(world(fl, &rig));
        ASSERT_EQ(sh.size(), 1u);
        EXPECT_NEAR(sh[0].centre().x, c.feet.x, 0.01);
        // The shadow lies 2 px below the feet.
        EXPECT_NEAR(sh[0].centre().y, c.feet.y + 2, 0.01);
    }
}

TEST_F(RunDrawHero, ItsPoseComesFromTheScene) {
    RunFixture f({level_of(0, 0, objects_rows())});
    RunFlow& fl = f.make();
    fl.rig_walk = 0.7;
    fl.rig_air = 0.2;
    fl.rig_phase = 12;
    fl.anim = 3;
    // The pose takes walk, air and phase as the flow holds them, and its clock t from anim.
    cave::RigState st = RunDraw::rig_state(fl);
    EXPECT_EQ(st.walk, 0.7);
    EXPECT_EQ(st.air, 0.2);
    EXPECT_EQ(st.phase, 12);
    EXPECT_EQ(st.t, 3);
    EXPECT_EQ(st.happy, 0);
    EXPECT_EQ(st.dig, 0);
    // happy follows the flow's mode, while the blinking test above switches the sim's state. The
    // two are separate values.
    fl.mode = RunMode::done;
    EXPECT_EQ(RunDraw::rig_state(fl).happy, 1);
}

TEST_F(RunDrawTest, TheHeadsUpHeartsGemAndTitle) {
    RunFixture f({level_of(0, 0, objects_rows())});
    RunFlow& fl = f.make();
    // Two of three hearts are left, with three shapes to a heart: 2 * 3 = 6 in the full colour and
    // 3 in the dark one.
    fl.sim.hearts = 2;
    std::vector<Prim> p = hud(fl);
    EXPECT_EQ(count(p, hex(0xff4d6d)), 6u) << "two full hearts: two lobes and a tip each";
    EXPECT_EQ(count(p, Color(0.2f, 0.1f, 0.15f)), 3u) << "one empty heart";
    EXPECT_EQ(select(p, [](const Prim& q) { return same_rgba(q.color, Color(1, 1, 1, 0.7f)); }).size(), 2u);
    // The counter's icon is the blue variant 0, so it takes gem_0 once that picture exists.
    const auto gem = with_rgb(p, hex(0x46d8ff));
    ASSERT_EQ(gem.size(), 1u);
    EXPECT_NEAR(gem[0].centre().x, 1280 - 70, 1e-3);

    const uint32_t heart = pics.add("heart", 46, 44), gem0 = pics.add("gem_0", 48, 48);
    p = hud(fl);
    // With a picture the lost heart uses it as well, hence 3 and not 2.
    EXPECT_EQ(with_texture(p, heart).size(), 3u);
    EXPECT_EQ(with_texture(p, gem0).size(), 1u);
    EXPECT_EQ(count(p, hex(0xff4d6d)), 0u);

    // With a font: the count always, the title during the intro, fading out
    // over its last half second.
    std::shared_ptr<Font> font = Font::load(zumro::test::font_chain());
    ASSERT_TRUE(font);
    const Color title(1, 0.93f, 0.55f);
    fl.mode_t = 0.5;
    p = hud(fl, font.get());
    EXPECT_FALSE(with_rgb(p, Color(1, 0.97f, 0.85f)).empty()) << "the gem count";
    const auto full = with_rgb(p, title);
    ASSERT_FALSE(full.empty());
    EXPECT_NEAR(full[0].color.a, 1, 1e-5);
    // The title ends at 1.5 s, so (1.5 - 1.25) / 0.5 = 0.5 of it is left. At 0.5 s, above, the
    // fade has not begun.
    fl.mode_t = 1.25;
    EXPECT_NEAR(with_rgb(hud(fl, font.get()), title)[0].color.a, 0.5f, 1e-4);
    f.frames(100);
    ASSERT_EQ(fl.mode, RunMode::play);
    EXPECT_TRUE(with_rgb(hud(fl, font.get()), title).empty());

    // A title too long for the view shrinks to fit it.
    RunFixture g({level_of(0, 0, objects_rows(), "day", "مرج الشمس الواسع الأخضر · صبح جميل طويل جداً")});
    RunFlow& gl = g.make();
    const auto glyphs = with_rgb(hud(gl, font.get()), title);
    ASSERT_FALSE(glyphs.empty());
    // The extent is taken over all glyphs, since in right-to-left text the first one need not be
    // the leftmost. The lower bound of 1000 catches a title shrunk too far.
    float lo = 1e9f, hi = -1e9f;
    for (const Prim& q : glyphs) lo = std::min(lo, q.lo.x), hi = std::max(hi, q.hi.x);
    EXPECT_GT(hi - lo, 1000) << "still a big title";
    EXPECT_GE(lo, 0);
    EXPECT_LE(hi, 1280);
}

TEST_F(RunDrawTest, TheSkyDarkensUnderARoof) {
    RunFixture f({level_of(0, 0, objects_rows())});
    RunFlow& fl = f.make();
    // Draws the sky by itself, apart from world() and hud(), and keeps just the shapes in the
    // cover's colour.
    auto cover = [&] {
        canvas.begin_frame(fl.vp);
        RunDraw::sky(canvas, fl);
        return with_rgb(prims_of(canvas.layers().at(0)), Color(0.08f, 0.06f, 0.14f));
    };
    // Without a roof the dark layer is left out, not drawn at alpha 0. A fade of 0.5 gives alpha
    // 0.35 over the whole viewport.
    EXPECT_TRUE(cover().empty());
    fl.cover_fade = 0.5;
    const auto dark = cover();
    ASSERT_EQ(dark.size(), 1u);
    EXPECT_NEAR(dark[0].color.a, 0.35f, 1e-5);
    EXPECT_EQ(dark[0].size(), fl.vp);
}

}  // namespace
}  // namespace zumro::plat::test
