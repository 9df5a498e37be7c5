// The cave game's event feedback: particles of each event with their cap,
// shake, flash, hit-stop, slow motion and flinch, squashes and rings, how
// they age and how they are drawn, and the per-cell hash.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/canvas.h"
#include "tests/classic/cave_sound_fx_fixture.h"

namespace zumro::cave::test {
namespace {

// Dots and shards share one list, so shards are told apart by their flag, which adds 1 when set.
// The number of dots is then the list's size less this count.
int shards(const CaveEffects& fx) {
    int n = 0;
    for (const Particle& p : fx.fx) n += p.shard;
    return n;
}

// Forgets what earlier events left.
void reset(SoundFxRig& r) {
    // Only the effect lists and the feedback go back to empty. The running cave, the hero's place
    // and the fixed random draw stay, so one rig can serve a whole table of events without
    // replaying the cave.
    r.effects.fx.clear();
    r.effects.rings.clear();
    r.effects.squash.clear();
    r.effects.pushed.clear();
    r.flow->fb = CaveFeedback{};
}

// Plays one event at a time into a cleared rig and compares the outcome with a table. The hero
// stands at (1, 2), and strength falls with distance as 1 - d / 14, so the far landing at (9, 2)
// gets 1 - 8 / 14, about 0.43.
TEST(CaveEffects, EachEventGivesItsParticlesAndFeedback) {
    SoundFxRig r;
    r.play(hero_cave(30, 6, 1, 2));
    // The landing rows follow from the cells fallen, h. A boulder throws 3 + 2h dust dots and 4 +
    // h grains, so h = 6 gives 15 + 10 = 25; a diamond throws the dust alone. Shards come to 2 + h
    // / 2 in the rows from four cells up and are absent at one and two. Shake is 0.1 + 0.06h
    // before distance and stops growing at six cells: 0.46 for both six and eight.
    struct Case {
        const char* what;
        EventKind kind;
        int x, y;
        std::vector<int> extra;
        int dots, shards, rings;
        // For a blast the shake is 0.5 + 0.5 x nearness and the flash 0.3 + 0.5 x nearness, so at
        // the hero's own cell they reach 1.0 and 0.8. The flinch does not fade with distance: it
        // is 1.4 at 2 and 2.24 cells, and 0 at 3 cells and at the hero's own cell.
        double shake, flash, flinch;
        double squash;  // power, 0 for none
    } cases[] = {
        {"a boulder after six cells",
         EventKind::land,
         3,
         2,
         {6, BOULDER},
         25,
         5,
         0,
         0.46 * NEAR2,
         0,
         1.0,
         1.0},
        {"a boulder after four", EventKind::land, 3, 2, {4, BOULDER}, 19, 4, 0, 0.34 * NEAR2, 0, 1.0, 1.0},
        {"a boulder after one", EventKind::land, 3, 2, {1, BOULDER}, 10, 0, 0, 0.16 * NEAR2, 0, 1.0, 0.35},
        {"a boulder after two", EventKind::land, 3, 2, {2, BOULDER}, 13, 0, 0, 0.22 * NEAR2, 0, 1.0, 0.5},
        {"a boulder after eight", EventKind::land, 3, 2, {8, BOULDER}, 31, 6, 0, 0.46 * NEAR2, 0, 1.0, 1.0},
        {"a diamond after one", EventKind::land, 3, 2, {1, DIAMOND}, 5, 0, 0, 0.16 * NEAR2, 0, 1.0, 0.35},
        {"a far landing", EventKind::land, 9, 2, {1, DIAMOND}, 5, 0, 0, 0.16 * (1 - 8 / 14.0), 0, 0, 0.35},
        {"a splash", EventKind::splash, 3, 2, {}, 7, 0, 0, 0, 0, 0, 0},
        {"steam", EventKind::steam, 3, 2, {}, 10, 0, 0, 0.15 * NEAR2, 0, 0, 0},
        {"a burn", EventKind::burn, 1, 2, {}, 0, 0, 0, 1.0, 0.6, 0, 0},
        {"a crush", EventKind::crush, 3, 2, {}, 14, 6, 0, 0.25 * NEAR2, 0, 0, 0},
        {"an ice slide", EventKind::slide, 3, 2, {2}, 2, 0, 0, 0, 0, 0, 0},
        {"a dig", EventKind::dig, 2, 2, {}, 5, 0, 0, 0, 0, 0, 0},
        {"a step", EventKind::step, 2, 2, {0}, 0, 0, 0, 0, 0, 0, 0},
        {"a pick-up", EventKind::collect, 2, 2, {}, 9, 0, 0, 0, 0, 0, 0},
        {"a push", EventKind::push, 1, 2, {0}, 3, 0, 0, 0, 0, 0, 0},
        {"a blast two cells off",
         EventKind::explode,
         3,
         2,
         {},
         36,
         10,
         1,
         0.5 + 0.5 * NEAR2,
         0.5 * NEAR2 + 0.3,
         1.4,
         0},
        {"a blast at the hero's own cell", EventKind::explode, 1, 2, {}, 36, 10, 1, 1.0, 0.8, 0, 0},
        {"a blast in the next-but-one row",
         EventKind::explode,
         2,
         4,
         {},
         36,
         10,
         1,
         0.5 + 0.5 * (1 - std::sqrt(5.0) / 14),
         0.5 * (1 - std::sqrt(5.0) / 14) + 0.3,
         1.4,
         0},
        {"a blast three cells off",
         EventKind::explode,
         4,
         2,
         {},
         36,
         10,
         1,
         0.5 + 0.5 * (1 - 3 / 14.0),
         0.5 * (1 - 3 / 14.0) + 0.3,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed before each row: particles add up in the lists, and leftover shake or flash could
        // hide a weaker event's own value.
        reset(r);
        r.event(c.kind, c.x, c.y, c.extra);
        EXPECT_EQ(static_cast<int>(r.effects.fx.size()) - shards(r.effects), c.dots);
        EXPECT_EQ(shards(r.effects), c.shards);
        EXPECT_EQ(static_cast<int>(r.effects.rings.size()), c.rings);
        EXPECT_NEAR(r.flow->fb.shake, std::min(1.0, c.shake), 1e-9);
        EXPECT_NEAR(r.flow->fb.flash, std::min(1.0, c.flash), 1e-9);
        EXPECT_NEAR(r.flow->fb.flinch, c.flinch, 1e-9);
        // The squash belongs to the cell of the landing, so it is looked up there. Its power is a
        // quarter per cell fallen, held between 0.35 and 1: two cells give 0.5, while one cell
        // gives 0.35 and not 0.25.
        const FxSquash* sq = r.effects.squash_at(c.x, c.y);
        if (c.squash > 0) {
            ASSERT_NE(sq, nullptr);
            EXPECT_FLOAT_EQ(sq->power, static_cast<float>(c.squash));
        } else {
            EXPECT_EQ(sq, nullptr);
        }
    }
    // Kinds whose only answer is their sound.
    for (EventKind k :
         {EventKind::monster_down, EventKind::magic_on, EventKind::magic_zap, EventKind::magic_off,
          EventKind::alert, EventKind::eat, EventKind::amoeba_grow, EventKind::amoeba_done, EventKind::plasma,
          EventKind::wall_grow, EventKind::detonator, EventKind::tube, EventKind::life}) {
        SCOPED_TRACE(event_word(k));
        reset(r);
        // The event is one cell from the hero, where a shake or flash would be close to full
        // strength and could not be lost to distance.
        r.event(k, 2, 2, {BOULDER});
        EXPECT_TRUE(r.effects.fx.empty());
        EXPECT_TRUE(r.effects.rings.empty());
        EXPECT_EQ(r.flow->fb.shake, 0);
        EXPECT_EQ(r.flow->fb.flash, 0);
    }
}

// Covers the feedback that depends on more than distance: whether the hero is still there, whether
// the run is a demo, and which way the hero faces. A fresh rig per row keeps the demo option and
// the changed simulator state from leaking into the next.
TEST(CaveEffects, BlastsNearTheHeroStopAndSlowTheClockAndTheHeroLeansAway) {
    struct Case {
        const char* what;
        int x, y;
        bool hero, demo, facing_right;
        double freeze, slow_t, flinch;
        // A blast on the right gives -1 and one on the left gives 1. Straight above or below there
        // is no side to lean from, so the sign follows the facing: 1 for right, -1 for left.
        int flinch_dir;
    } cases[] = {
        {"two cells right", 12, 2, true, false, true, 0.055, 0.5, 1.4, -1},
        {"two cells left", 8, 2, true, false, true, 0.055, 0.5, 1.4, 1},
        {"two cells above, facing left", 10, 0, true, false, false, 0.055, 0.5, 1.4, -1},
        {"two cells below, facing right", 10, 4, true, false, true, 0.055, 0.5, 1.4, 1},
        {"the hero already gone: nearness 0.5", 12, 2, false, false, true, 0.055, 0, 0, 1},
        {"eight cells off: nearness 0.43", 18, 2, true, false, true, 0.055, 0, 0, 1},
        {"nine cells off: nearness 0.36", 19, 2, true, false, true, 0, 0, 0, 1},
        {"a demo run", 12, 2, true, true, true, 0.055, 0, 1.4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundFxRig r;
        const CaveDef cave = hero_cave(30, 5, 10, 2);
        r.flow->start(CaveOptions::read(c.demo ? std::vector<std::string>{"--level=1", "--demo"}
                                               : std::vector<std::string>{"--level=1"}),
                      {cave});
        // The state, the facing and the missing hero are set by hand after start(), so that they
        // apply to the cave the event is about to be played in.
        r.flow->state = CaveState::play;
        r.flow->sim.facing_right = c.facing_right;
        // An index of -1 means no hero. Nearness then counts as 0.5, which is enough for the
        // hit-stop, since the eight-cell row still stops at 0.43 and the nine-cell row at 0.36
        // does not. Slow motion and flinch need a living hero.
        if (!c.hero) r.flow->sim.player_idx = -1;
        r.event(EventKind::explode, c.x, c.y);
        const CaveFeedback& fb = r.flow->fb;
        EXPECT_NEAR(fb.freeze, c.freeze, 1e-12);
        EXPECT_NEAR(fb.slow_t, c.slow_t, 1e-12);
        EXPECT_NEAR(fb.flinch, c.flinch, 1e-12);
        // The direction has meaning only with a flinch, so the rows without one leave it
        // unchecked.
        if (c.flinch > 0) {
            EXPECT_EQ(fb.flinch_dir, c.flinch_dir);
        }
    }
}

// The distance is the straight line between cells: one across and one down is 1.41, two across and
// one down is 2.24, both inside the limit. A landing in the hero's own cell gives no flinch, as it
// has no side to lean from.
TEST(CaveEffects, AFallingRockNearTheHeroMakesItFlinchWithinTwoPointThreeCells) {
    struct Case {
        int x, y;
        double flinch;
    } cases[] = {
        {11, 3, 1.0} /* 1.41 */, {12, 3, 1.0} /* 2.24 */, {13, 2, 0} /* 3 */, {10, 2, 0} /* its own cell */};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        SoundFxRig r;
        r.play(hero_cave(30, 6, 10, 2));
        r.event(EventKind::land, c.x, c.y, {1, BOULDER});
        EXPECT_EQ(r.flow->fb.flinch, c.flinch);
        if (c.flinch > 0) {
            EXPECT_EQ(r.flow->fb.flinch_dir, -1);
        }
    }
}

// Particles and rings have separate caps, and a full particle list must not swallow the rest of a
// blast: its ring, shake, flash, hit-stop and slow motion still have to come.
TEST(CaveEffects, TheCapHoldsAndAFullListStillTakesTheRestOfABlast) {
    SoundFxRig r;
    r.play(hero_cave(40, 30, 1, 1));
    // A chain of blasts over the whole cave in one tick.
    for (int y = 1; y < 29; ++y)
        for (int x = 1; x < 39; ++x) {
            r.event(EventKind::explode, x, y);
            r.event(EventKind::collect, x, y);
        }
    // The 28 x 38 cells each ask for 46 blast particles and 9 from the pick-up, far beyond the
    // cap, so the list has to end exactly full.
    EXPECT_EQ(r.effects.fx.size(), CaveEffects::MAX_FX);
    EXPECT_EQ(r.effects.rings.size(), CaveEffects::MAX_RINGS);
    // Taken as a copy, because a reference into the list would change along with it and the later
    // comparison would prove nothing. Had the list made room by dropping its oldest entry, the
    // front would differ.
    const Particle first = r.effects.fx.front();

    // Nothing is replaced: a spawn into the full list is dropped.
    r.effects.spawn({1, 2}, {0, 0}, 5, Color(), 3);
    r.effects.spawn_shard({1, 2}, {0, 0}, 5, Color(), 3);
    EXPECT_EQ(r.effects.fx.size(), CaveEffects::MAX_FX);
    EXPECT_EQ(r.effects.fx.front().p, first.p);

    reset(r);
    // Filled with plain dots after the reset, so any shard counted further down must come from the
    // blast.
    r.effects.fx.assign(CaveEffects::MAX_FX, Particle{{0, 0}, {0, 0}, 1, 1, Color(), 2, 0});
    r.event(EventKind::explode, 3, 1);
    EXPECT_EQ(r.effects.fx.size(), CaveEffects::MAX_FX);
    EXPECT_EQ(r.effects.rings.size(), 1u);
    EXPECT_NEAR(r.flow->fb.shake, 0.5 + 0.5 * NEAR2, 1e-9);
    EXPECT_NEAR(r.flow->fb.flash, 0.5 * NEAR2 + 0.3, 1e-9);
    EXPECT_EQ(r.flow->fb.freeze, 0.055);
    EXPECT_EQ(r.flow->fb.slow_t, 0.5);
    // Once some expire there is room again.
    r.effects.fx.resize(490);
    // The blast wants 36 dots and 10 shards, more than the free places. All ten shards fit because
    // they are spawned ahead of the dots, and the dots that find no room are dropped.
    r.event(EventKind::explode, 3, 1);
    EXPECT_EQ(r.effects.fx.size(), CaveEffects::MAX_FX);
    EXPECT_EQ(shards(r.effects), 10);  // the blast's shards come first
}

// Fixes where particles start and how they move, which the counts alone do not show. Cells are 64
// pixels wide, so a cell's centre is its index x 64 + 32, and y grows downwards.
TEST(CaveEffects, WhereTheParticlesOfALandingAndAPushGo) {
    SoundFxRig r;
    r.play(hero_cave(30, 6, 1, 2, "volcano"));
    r.rnd = 0.5;  // every draw is the middle of its range
    r.event(EventKind::land, 5, 3, {1, DIAMOND});
    ASSERT_EQ(r.effects.fx.size(), 5u);
    const float cx = 5 * 64 + 32, cy = 3 * 64 + 32;
    for (size_t k = 0; k < 5; ++k) {
        const Particle& p = r.effects.fx[k];
        // Dust leaves to the left and right in turn, starting on the left. It starts 28 pixels
        // below the centre, just above the cell's lower edge at 32, and moves outwards and up.
        const float side = k % 2 == 0 ? -1.0f : 1.0f;
        EXPECT_FLOAT_EQ(p.p.x, cx + side * 17);
        EXPECT_FLOAT_EQ(p.p.y, cy + 28);
        EXPECT_FLOAT_EQ(p.v.x, side * 55);
        EXPECT_FLOAT_EQ(p.v.y, -24);
        EXPECT_FLOAT_EQ(p.l, 0.375f);
        EXPECT_FLOAT_EQ(p.m, 0.375f);
        EXPECT_FLOAT_EQ(p.s, 3.75f);
        EXPECT_FLOAT_EQ(p.g, 60);
        EXPECT_EQ(p.c.r, 0.8f);  // the volcano's dust
        EXPECT_FALSE(p.shard);
    }

    // A push to the left from (4, 2): the boulder now lies two cells left,
    // and the dust rises on the hero's right, behind it.
    reset(r);
    r.event(EventKind::push, 4, 2, {2});
    EXPECT_TRUE(r.effects.is_pushed(2, 2));
    EXPECT_FALSE(r.effects.is_pushed(3, 2));
    EXPECT_FLOAT_EQ(r.effects.fx[0].p.x, 4 * 64 + 32 + 20);
    // There is no reset here, so the second push adds its three dots behind the first three and
    // its own first dot is at index 3. Direction 0 is right: the boulder ends at 4 + 2 = 6 and the
    // dust rises on the left.
    r.event(EventKind::push, 4, 2, {0});
    EXPECT_TRUE(r.effects.is_pushed(6, 2));
    EXPECT_FLOAT_EQ(r.effects.fx[3].p.x, 4 * 64 + 32 - 20);
    // Pushed marks hold for a single tick, so starting the next one must empty them.
    r.effects.begin_tick();
    EXPECT_TRUE(r.effects.pushed.empty());
}

TEST(CaveEffects, DustTakesTheSkinsColour) {
    struct Case {
        const char* skin;
        Color c;
    } cases[] = {{"crystal", {0.45f, 0.62f, 0.72f}}, {"petra", {0.45f, 0.62f, 0.72f}},
                 {"ice", {0.45f, 0.62f, 0.72f}},     {"volcano", {0.8f, 0.5f, 0.32f}},
                 {"mine", {0.62f, 0.5f, 0.38f}},     {"", {0.62f, 0.5f, 0.38f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        SoundFxRig r;
        r.play(hero_cave(20, 5, 1, 2, c.skin));
        // A dig is used because its particles are all dust, so the first one already shows the
        // skin's colour.
        r.event(EventKind::dig, 2, 2);
        ASSERT_FALSE(r.effects.fx.empty());
        const Color got = r.effects.fx[0].c;
        EXPECT_EQ(got.r, c.c.r);
        EXPECT_EQ(got.g, c.c.g);
        EXPECT_EQ(got.b, c.c.b);
    }
}

TEST(CaveEffects, DigsAndStepsCueTheHeroPuppet) {
    SoundFxRig r;
    r.play(hero_cave(20, 5, 1, 2));
    std::vector<int> digs;
    int steps = 0;
    r.effects.on_dig = [&](int d) { digs.push_back(d); };
    r.effects.on_step = [&] { ++steps; };
    // Directions 1 and 3 reach the callback unchanged, while 0, 2 and -1 all arrive as 0: a
    // sideways dig and one without a direction share the same cue. The separate step counter shows
    // that digs do not count as steps.
    for (int d : {1, 3, 0, 2, -1}) {
        r.flow->sim.input.dir = d;
        r.event(EventKind::dig, 2, 2);
    }
    r.event(EventKind::step, 2, 2, {0});
    EXPECT_EQ(digs, (std::vector<int>{1, 3, 0, 0, 0}));
    EXPECT_EQ(steps, 1);
}

TEST(CaveEffects, ParticlesRingsAndSquashesAge) {
    // Steps of whole binary fractions, so lives run out exactly.
    CaveEffects fx([] { return 0.25; });  // a shard turned a quarter turn, spinning at -7 rad/s
    fx.spawn({0, 0}, {10, -20}, 1.0f, Color(), 3, 100);
    fx.spawn_shard({5, 5}, {0, 0}, 0.0625f, Color(), 3, 0);
    fx.spawn({1, 1}, {0, 0}, 0.375f, Color(), 3, 0);
    fx.spawn_shard({7, 7}, {0, 0}, 0.375f, Color(), 3, -40);
    EXPECT_FLOAT_EQ(fx.fx[1].r, std::numbers::pi_v<float> / 2);
    EXPECT_FLOAT_EQ(fx.fx[1].w, -7);

    // With gravity first the speed becomes -20 + 100 x 0.125 = -7.5 and the move -7.5 x 0.125 =
    // -0.9375; moving first would give -2.5. The shard with a life of 0.0625 is removed, so the
    // later entries shift down by one index.
    fx.update(0.125);
    ASSERT_EQ(fx.fx.size(), 3u);  // the short-lived shard is gone, the order kept
    EXPECT_FLOAT_EQ(fx.fx[0].l, 0.875f);
    EXPECT_FLOAT_EQ(fx.fx[0].v.y, -7.5f);  // gravity first, then the move
    EXPECT_FLOAT_EQ(fx.fx[0].p.x, 1.25f);
    EXPECT_FLOAT_EQ(fx.fx[0].p.y, -0.9375f);
    EXPECT_EQ(fx.fx[1].p, Vec2(1, 1));
    EXPECT_FLOAT_EQ(fx.fx[2].v.y, -5);  // negative gravity lifts
    EXPECT_FLOAT_EQ(fx.fx[2].r, std::numbers::pi_v<float> / 2 - 0.875f);
    // Both particles with a life of 0.375 have now used 0.125 + 0.25 and stand at exactly 0, which
    // counts as expired. The first still has 0.625 left.
    fx.update(0.25);  // life runs out exactly
    EXPECT_EQ(fx.fx.size(), 1u);

    fx.rings.push_back({{0, 0}, 0});
    // The powers 0.6 and 0.59 sit on either side of the point where a squash changes from the
    // short life to the long one, and 0.6 itself belongs to the long.
    fx.squash = {{1, 1, 0, 1.0f}, {2, 1, 0, 0.6f}, {3, 1, 0, 0.59f}, {4, 1, 0, 0.35f}};
    fx.update(0.125);
    EXPECT_EQ(fx.squash.size(), 4u);
    fx.update(0.125);  // 0.25 s: past the small ones' 0.22
    ASSERT_EQ(fx.squash.size(), 2u);
    EXPECT_NE(fx.squash_at(1, 1), nullptr);
    EXPECT_NE(fx.squash_at(2, 1), nullptr);
    fx.update(0.0625);  // 0.3125 s
    EXPECT_EQ(fx.rings.size(), 1u);
    fx.update(0.0625);  // 0.375 s: past the ring's 0.35
    EXPECT_TRUE(fx.rings.empty());
    fx.update(0.125);  // 0.5 s, not yet past
    EXPECT_EQ(fx.squash.size(), 2u);
    fx.update(0.0625);
    EXPECT_TRUE(fx.squash.empty());

    // A new landing in the same cell starts its squash again.
    SoundFxRig r;
    r.play(hero_cave(20, 5, 1, 2));
    r.event(EventKind::land, 5, 2, {6, BOULDER});
    // After 0.3 s the squash of the six-cell fall is still alive, as a short one would not be, so
    // the next landing really meets an existing entry. It must replace it, even with a weaker
    // power, or the cell would hold two.
    r.effects.update(0.3);
    r.event(EventKind::land, 5, 2, {1, DIAMOND});
    ASSERT_EQ(r.effects.squash.size(), 1u);
    EXPECT_EQ(r.effects.squash[0].t, 0);
    EXPECT_FLOAT_EQ(r.effects.squash[0].power, 0.35f);
}

// The layer's vertices after drawing only `fx`.
std::vector<Vertex> drawn(const CaveEffects& fx) {
    // The canvas is local, so the vertices are copied out before it goes. If nothing was drawn the
    // layer may not exist, and the result is then empty.
    Canvas c;
    c.begin_frame({1280, 720});
    c.set_layer(0);
    fx.draw(c);
    const auto it = c.layers().find(0);
    if (it == c.layers().end()) return {};
    return {it->second.vertices.begin(), it->second.vertices.end()};
}

TEST(CaveEffects, DrawingFadesAndShrinksWithAge) {
    CaveEffects fx;
    // A dot half-way through its life: radius 3 x 0.75, alpha 0.8 x 0.5.
    fx.fx.push_back(Particle{{100, 50}, {0, 0}, 0.5f, 1.0f, Color(1, 0.5f, 0.2f, 0.8f), 3, 0});
    std::vector<Vertex> v = drawn(fx);
    ASSERT_FALSE(v.empty());
    // Each vertex must lie on the rim, so the disc has to be built without a centre vertex. Size
    // shrinks only to half over a life, hence 0.5 + 0.5 x 0.5 = 0.75, while alpha falls all the
    // way to 0.
    for (const Vertex& q : v) {
        EXPECT_NEAR(std::hypot(q.x - 100, q.y - 50), 2.25, 1e-4);
        EXPECT_NEAR(q.a, 0.4, 1e-6);
        EXPECT_NEAR(q.g, 0.5, 1e-6);
    }

    // A fresh shard turned a quarter turn: z = size, corners (-z, -0.6z),
    // (1.1z, -0.2z), (0.3z, z) turned by +90 degrees (x -> y).
    fx.fx = {Particle{{10, 20}, {0, 0}, 1, 1, Color(), 2, 0, std::numbers::pi_v<float> / 2, 0, true}};
    v = drawn(fx);
    ASSERT_EQ(v.size(), 3u);
    // A quarter turn takes (x, y) to (-y, x). With z = 2 the first corner (-2, -1.2) becomes (1.2,
    // -2), which is then moved by the shard's place (10, 20).
    const Vec2 want[3] = {{10 + 1.2f, 20 - 2}, {10 + 0.4f, 20 + 2.2f}, {10 - 2, 20 + 0.6f}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(v[i].x, want[i].x, 1e-4) << i;
        EXPECT_NEAR(v[i].y, want[i].y, 1e-4) << i;
        EXPECT_NEAR(v[i].a, 1.0, 1e-6);
    }
    // Past its life (a test may hold one) it is drawn at its smallest, clear.
    fx.fx = {Particle{{10, 20}, {0, 0}, -1, 1, Color(), 4, 0}};
    v = drawn(fx);
    // The share of life left is held at 0 here, giving half the size, 4 x 0.5 = 2. Without that
    // limit a share of -1 would bring the radius to 0 and alpha below it.
    for (const Vertex& q : v) {
        EXPECT_NEAR(std::hypot(q.x - 10, q.y - 20), 2, 1e-4);
        EXPECT_EQ(q.a, 0);
    }

    // A ring: radius 10 at birth, 150 at the end; wide and clear, thin and faint.
    fx.fx.clear();
    // Width and alpha change evenly, so at half the time they are midway: 3.5 and 0.375. The
    // radius runs ahead and slows down: at that moment it has covered three quarters of the way,
    // 10 + 140 x 0.75 = 115, and not 80.
    struct Ring {
        float t, radius, width, alpha;
    } rings[] = {{0, 10, 6, 0.75f}, {0.175f, 115, 3.5f, 0.375f}, {0.35f, 150, 1, 0}};
    for (const Ring& g : rings) {
        SCOPED_TRACE(g.t);
        fx.rings = {{{200, 300}, g.t}};
        v = drawn(fx);
        ASSERT_FALSE(v.empty());
        // The nearest and farthest vertices give the ring's inner and outer edge. Their mean is
        // the radius and their difference the width.
        float lo = 1e9f, hi = 0;
        for (const Vertex& q : v) {
            const float d = std::hypot(q.x - 200, q.y - 300);
            lo = std::min(lo, d);
            hi = std::max(hi, d);
            EXPECT_NEAR(q.a, g.alpha, 1e-6);
            EXPECT_NEAR(q.r, 1.0, 1e-6);
            EXPECT_NEAR(q.g, 0.88, 1e-6);
        }
        EXPECT_NEAR((lo + hi) / 2, g.radius, 0.5);
        EXPECT_NEAR(hi - lo, g.width, 0.5);
    }
}

// Pins exact values, negative coordinates included, so that a change in the integer arithmetic
// shows up at once. Results are steps of 1 / 65535, so both 0 and 1 can occur.
TEST(CaveEffects, TheHashGivesTheSameValuesEverywhere) {
    struct Case {
        int64_t x, y, k;
        int num;  // of 65535
    } cases[] = {{0, 0, 0, 0},      {1, 0, 0, 35957}, {0, 1, 0, 62818},  {0, 0, 1, 5517},
                 {-1, 0, 0, 32276}, {3, 5, 9, 57241}, {-1, -1, 0, 24253}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CaveEffects::hash(c.x, c.y, c.k), c.num / 65535.0)
            << c.x << "," << c.y << "," << c.k;
    // Far outside any cave, and where the products wrap.
    for (int64_t x : {int64_t{-1000000}, int64_t{1} << 40, INT64_MIN, INT64_MAX}) {
        const int64_t y = x == INT64_MIN ? x : -x;  // -INT64_MIN is not an int64_t
        const double h = CaveEffects::hash(x, y, 7);
        EXPECT_GE(h, 0.0);
        EXPECT_LE(h, 1.0);
        EXPECT_EQ(h, CaveEffects::hash(x, y, 7));
    }
}

// The flow's own loop: a boulder freed beside the hero falls, lands, sounds
// and shakes the picture.
TEST(CaveEffects, ABoulderFallingInARealCaveSoundsAndShakes) {
    SoundFxRig r;
    CaveDef c = cave_of({"aaaaaaa", "a00300a", "a00000a", "a00000a", "a10000a", "aaaaaaa"}, 1);
    c.id = "fall";
    r.flow->start(CaveOptions::read({"--level=1"}), {c});
    r.flow->state = CaveState::play;
    // Drops whatever sounded during the start, so the sounds checked below come from the fall.
    r.manager.clear();
    double shake = 0;
    // Stops at the first frame that leaves a squash, so shake and particles are read before they
    // age. If nothing lands within eight frames, the lookup after the loop fails.
    for (int i = 0; i < 8 && r.effects.squash.empty(); ++i) {
        r.flow->frame(0.125);
        shake = r.flow->fb.shake;
    }
    ASSERT_NE(r.effects.squash_at(3, 4), nullptr);
    // The boulder falls from row 1 to row 4, three cells, so its power is 3 / 4. That is also the
    // h in the particle count below: 9 dust dots and 7 grains, with no shards.
    EXPECT_FLOAT_EQ(r.effects.squash_at(3, 4)->power, 0.75f);
    EXPECT_GT(shake, 0);
    EXPECT_EQ(r.effects.fx.size(), 9u + 7u);  // 3 + 2h dust dots, 4 + h grains
    ASSERT_FALSE(r.manager.sfxs.empty());
    EXPECT_EQ(r.manager.sfxs.back().key, "rock_land");
    // The landing at (3, 4) is two cells from the hero at (1, 4), so nearness is 1 - 2 / 14, about
    // 0.857, and the volume comes to about 0.625.
    EXPECT_NEAR(r.manager.sfxs.back().vol, (1 - std::hypot(2, 0) / 14) * 0.81 * 0.9, 1e-9);
}

}  // namespace
}  // namespace zumro::cave::test
