// The cave hero without a screen: the pose picture chosen for each
// situation, the puppet's weights and cycles driven frame by frame (the
// footfalls and paw scoops they fire, at both ends of the speed gears), the
// event cues, and what each of the three drawings puts on the command list.
#include "classic/scripts/cave_hero.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "classic/scripts/cave_hash.h"
#include "tests/classic/hero_fixture.h"

using namespace zumro;
using namespace zumro::cave;
using zumro::cave::test::hero_sim;
using zumro::cave::test::HeroSituation;

namespace {

constexpr double PI = std::numbers::pi;
constexpr double FRAME = 1.0 / 60;
const std::string PARTS = std::string(ZUMRO_SOURCE_DIR_FOR_TESTS) + "/classic/art/hero/parts";

struct Sound {
    std::string event;
    double volume, pitch;
    int gap_ms;
};
struct Dot {
    Vec2 p, v;
    double life, size, gravity;
    Color c;
};

class RecordingFx : public CaveHeroFx {
public:
    std::vector<Sound> sounds;
    std::vector<Dot> dots;
    void sfx(std::string_view event, double volume, double pitch, int gap_ms) override {
        sounds.push_back({std::string(event), volume, pitch, gap_ms});
    }
    void dust(Vec2 p, Vec2 v, double life, Color c, double size, double gravity) override {
        dots.push_back({p, v, life, size, gravity, c});
    }
    int count(std::string_view e) const {
        int n = 0;
        for (const Sound& s : sounds) n += s.event == e;
        return n;
    }
    void clear() {
        sounds.clear();
        dots.clear();
    }
};

// Made-up texture refs of the real pictures' sizes.
RigPicture fake_picture(const Image& img) {
    static uint32_t next = 1;
    return {{next++, img.width(), img.height(), true}, nullptr};
}

CaveHero puppet_hero() {
    CaveHero hero(7);
    EXPECT_TRUE(hero.setup_rig(true, PARTS, fake_picture));
    return hero;
}

// Pose pictures of the given names, as made-up refs with ids 100, 101, ...
CaveHero picture_hero(std::initializer_list<std::string_view> poses) {
    CaveHero hero(7);
    std::vector<std::string> have(poses.begin(), poses.end());
    hero.load_picture = [have](const std::string& path) -> RigPicture {
        for (size_t i = 0; i < CaveHero::POSES.size(); ++i)
            if (path == "res://classic/art/hero/hero_" + std::string(CaveHero::POSES[i]) + ".png")
                for (const std::string& h : have)
                    if (h == CaveHero::POSES[i])
                        return {{static_cast<uint32_t>(100 + i), 184, 184, true}, nullptr};
        return {};
    };
    hero.load_poses();
    return hero;
}

uint32_t pose_id(std::string_view pose) {
    for (size_t i = 0; i < CaveHero::POSES.size(); ++i)
        if (CaveHero::POSES[i] == pose) return static_cast<uint32_t>(100 + i);
    return 0;
}

// The texture of the first textured primitive drawn on the world layer.
uint32_t drawn_texture(const Canvas& c) {
    const CanvasLayer& L = c.layers().at(0);
    for (const DrawCmd& cmd : L.commands)
        for (uint32_t i = cmd.first_index; i < cmd.first_index + cmd.index_count; ++i) {
            int slot = static_cast<int>(L.vertices[L.indices[i]].slot);
            if (slot > 0) return cmd.slots[static_cast<size_t>(slot)].id;
        }
    return 0;
}

std::vector<Vertex> world_vertices(const Canvas& c) {
    const CanvasLayer& L = c.layers().at(0);
    return {L.vertices.begin(), L.vertices.end()};
}

// A hero walking steadily right for `seconds` of real time: a step event at
// every tick of game time (8 per second at full speed), moving every frame,
// drawn every frame.
int walk_for(CaveHero& hero, double seconds, double clock_scale, RecordingFx& fx) {
    const Sim sim = hero_sim({.dirv = 0});
    CaveHeroView view;
    view.clock_scale = clock_scale;
    double game = 0;
    int ticks = 0;
    Canvas c;
    for (double t = 0; t < seconds; t += FRAME) {
        game += FRAME * clock_scale;
        while (game >= 0.125) {
            game -= 0.125;
            ++ticks;
            hero.on_step(sim, fx);
        }
        view.anim = t;
        hero.update(FRAME, true, sim, view, fx);
        c.begin_frame({1280, 720});
        hero.draw(c, {64, 64}, sim, view);
    }
    return ticks;
}

}  // namespace

// ---- which pose picture ----------------------------------------------------

TEST(CaveHeroPose, ChosenByTheHerosSituationInOrder) {
    const CaveHero all =
        picture_hero({"idle_right", "walk_a", "walk_b", "push_right", "grab_right", "scared"});
    const CaveHero few = picture_hero({"idle_right", "walk_a"});
    struct Case {
        const char* what;
        HeroSituation sim;
        CaveHeroView view;
        const char* with_all;
        const char* with_few;
    };
    CaveHeroView flinching, falling, both;
    flinching.flinch = 0.5;
    falling.falling_above = true;
    both.flinch = 1;
    both.falling_above = false;
    const Case cases[] = {
        {"off the grid",
         {.dirv = 0, .push_timer = 3, .on_grid = false},
         flinching,
         "idle_right",
         "idle_right"},
        {"flinching", {.push_timer = 3}, flinching, "scared", "push_right"},
        {"a boulder falling above", {.push_timer = 3}, falling, "scared", "scared"},
        {"grabbing sideways", {.push_timer = 3, .input = {2, true, false}}, {}, "grab_right", "grab_right"},
        {"grab without a direction",
         {.push_timer = 3, .input = {-1, true, false}},
         {},
         "push_right",
         "push_right"},
        {"pushing", {.dirv = 0, .push_timer = 1}, {}, "push_right", "push_right"},
        {"walking, even tick", {.dirv = 2, .ticks = 10}, {}, "walk_a", "walk_a"},
        {"walking, odd tick", {.dirv = 2, .ticks = 11}, {}, "walk_b", "idle_right"},
        {"falling down a shaft", {.dirv = 3, .ticks = 11}, {}, "walk_b", "idle_right"},
        {"standing", {}, {}, "idle_right", "idle_right"},
        {"a small flinch", {}, {.flinch = 0.45}, "idle_right", "idle_right"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(all.hero_pose(hero_sim(c.sim), c.view), c.with_all) << c.what;
        EXPECT_EQ(few.hero_pose(hero_sim(c.sim), c.view), c.with_few) << c.what;
    }
}

TEST(CaveHeroPose, WithoutWalkBAWalkerAlternatesWalkAAndIdle) {
    CaveHero hero = picture_hero({"idle_right", "walk_a", "scared"});
    std::vector<uint32_t> seen;
    for (int tick = 10; tick < 14; ++tick) {
        Canvas c;
        c.begin_frame({1280, 720});
        EXPECT_EQ(hero.draw(c, {0, 0}, hero_sim({.dirv = 0, .ticks = tick}), {}), HeroDrawn::picture);
        seen.push_back(drawn_texture(c));
    }
    EXPECT_EQ(seen, (std::vector<uint32_t>{pose_id("walk_a"), pose_id("idle_right"), pose_id("walk_a"),
                                           pose_id("idle_right")}));
    // A pose without its picture is drawn as idle_right.
    CaveHero no_push = picture_hero({"idle_right"});
    Canvas c;
    c.begin_frame({1280, 720});
    no_push.draw(c, {0, 0}, hero_sim({.push_timer = 2}), {});
    EXPECT_EQ(drawn_texture(c), pose_id("idle_right"));
}

// ---- the puppet's cycles ---------------------------------------------------

TEST(CaveHeroCycle, OneFootfallPerCellAtEveryGear) {
    for (double gear : {1.0, 0.85, 0.7, 0.5}) {
        CaveHero hero = puppet_hero();
        RecordingFx fx;
        const int ticks = walk_for(hero, 6.0, gear, fx);
        const int steps = fx.count("step");
        EXPECT_NEAR(steps, ticks, 2) << "gear " << gear;
        EXPECT_EQ(fx.dots.size(), 2u * static_cast<size_t>(steps)) << "gear " << gear;
        for (const Sound& s : fx.sounds) {
            EXPECT_EQ(s.gap_ms, 120);
            EXPECT_GE(s.pitch, 0.94);
            EXPECT_LE(s.pitch, 1.08);
        }
        for (const Dot& d : fx.dots) {
            EXPECT_LT(d.v.x, 0) << "kicked backward from a hero facing right";
            EXPECT_NEAR(d.p.y, 64 + 69, 0.5) << "at the feet";
        }
    }
}

TEST(CaveHeroCycle, DiggingThroughDirtScoopsButStopsTheFootfalls) {
    for (int dir : {0, 1, 3}) {
        for (bool right : {true, false}) {
            CaveHero hero = puppet_hero();
            RecordingFx fx;
            // Moving into dirt every tick: dig events, never a step event.
            const Sim sim = hero_sim({.dirv = right ? 0 : 2, .facing_right = right});
            CaveHeroView view;
            Canvas c0;
            c0.begin_frame({1280, 720});
            hero.draw(c0, {64, 64}, sim, view);  // drawn once before the first scoop can fire
            hero.rig_step_idle = 0;              // it had just stepped before it reached the dirt
            double first_scoop = -1, last_step = -1;
            Canvas c;
            for (int f = 0; f < 180; ++f) {
                if (f % 8 == 0) hero.on_dig(dir);
                const size_t steps_before = static_cast<size_t>(fx.count("step"));
                hero.update(FRAME, true, sim, view, fx);
                c.begin_frame({1280, 720});
                hero.draw(c, {64, 64}, sim, view);
                const double t = (f + 1) * FRAME;
                if (first_scoop < 0 && fx.count("dig") > 0) first_scoop = t;
                if (static_cast<size_t>(fx.count("step")) > steps_before) last_step = t;
            }
            EXPECT_GT(first_scoop, 0);
            EXPECT_LE(first_scoop, 0.06) << "the near paw scoops within a few frames";
            EXPECT_LT(last_step, 0.3) << "no footfall once 0.3 s have passed since the last step";
            // Two scoops a cycle, four cycles a second at full dig weight: about 24 in 3 s.
            EXPECT_NEAR(fx.count("dig"), 23, 3);
            const float f = right ? 1.0f : -1.0f;
            double vy = 0;
            int scooped = 0;
            for (const Dot& d : fx.dots) {
                if (d.gravity != 300) continue;  // a footfall's dust
                ++scooped;
                if (dir == 1) {
                    EXPECT_LT(d.v.y, -50) << "thrown up";
                }
                if (dir == 0) {
                    EXPECT_GT(d.v.x * f, 0) << "thrown forward";
                }
                vy += d.v.y;
            }
            EXPECT_EQ(scooped, 3 * fx.count("dig"));
            if (dir == 3) {
                EXPECT_GT(vy / scooped, 0) << "thrown down on average";
            }
        }
    }
}

TEST(CaveHeroCycle, WeightsEaseAtTheirRatesAndOnlyWithAPuppet) {
    struct Case {
        const char* what;
        HeroSituation sim;
        CaveHeroView view;
        bool moving;
        double CaveHero::*weight;
        double after_50ms;
    };
    CaveHeroView falling;
    falling.falling_above = true;
    CaveHeroView flinch;
    flinch.flinch = 0.8;
    const Case cases[] = {
        {"walk rises at 9", {.dirv = 0}, {}, true, &CaveHero::rig_walk, 0.45},
        {"not walking off the grid", {.dirv = 0, .on_grid = false}, {}, true, &CaveHero::rig_walk, 0},
        {"push rises at 8", {.push_timer = 2}, {}, false, &CaveHero::rig_push, 0.4},
        {"fear of a falling boulder rises at 14", {}, falling, false, &CaveHero::rig_scared, 0.7},
        {"a strong flinch frightens", {}, flinch, false, &CaveHero::rig_scared, 0.7},
    };
    for (const Case& c : cases) {
        CaveHero hero = puppet_hero();
        RecordingFx fx;
        for (int i = 0; i < 5; ++i) hero.update(0.01, c.moving, hero_sim(c.sim), c.view, fx);
        EXPECT_NEAR(hero.*c.weight, c.after_50ms, 1e-9) << c.what;
    }
    // Falling back: walk at 6, fear at 4.
    CaveHero hero = puppet_hero();
    RecordingFx fx;
    hero.rig_walk = hero.rig_scared = 1;
    for (int i = 0; i < 10; ++i) hero.update(0.01, false, hero_sim(), {}, fx);
    EXPECT_NEAR(hero.rig_walk, 0.4, 1e-9);
    EXPECT_NEAR(hero.rig_scared, 0.6, 1e-9);
    // Standing, the phase runs at a quarter of the walking rate for idle motion.
    EXPECT_NEAR(hero.rig_phase, 0.01 * CaveHero::HERO_STEP_RATE * (10 * 0.25 + 0.75 * 6.7), 1e-9);

    // Without a puppet nothing moves and nothing fires.
    CaveHero none(1);
    none.update(0.5, true, hero_sim({.dirv = 0, .push_timer = 2}), falling, fx);
    none.on_step(hero_sim(), fx);
    EXPECT_EQ(none.rig_walk + none.rig_push + none.rig_scared + none.rig_phase, 0);
    EXPECT_TRUE(fx.sounds.empty());
}

TEST(CaveHeroCycle, EventCues) {
    CaveHero hero = puppet_hero();
    RecordingFx fx;
    hero.on_dig(3);
    EXPECT_EQ(hero.rig_dig_idle, 0);
    EXPECT_EQ(hero.rig_dig, 0.5);
    EXPECT_EQ(hero.rig_dig_phase, 0.45);
    EXPECT_EQ(hero.rig_dig_dir, 3);
    hero.rig_dig = 0.8;
    hero.rig_dig_phase = 2.2;
    hero.on_dig(2);
    EXPECT_EQ(hero.rig_dig, 0.8) << "already digging: no jump start";
    EXPECT_EQ(hero.rig_dig_phase, 2.2);
    EXPECT_EQ(hero.rig_dig_dir, 0);
    hero.on_dig(1);
    EXPECT_EQ(hero.rig_dig_dir, 1);

    // The first step from standing sounds at once; a walking hero's do not.
    const Sim sim = hero_sim({.dirv = 0});
    hero.on_step(sim, fx);
    EXPECT_EQ(fx.count("step"), 1);
    EXPECT_EQ(hero.rig_step_idle, 0);
    hero.rig_walk = 0.3;
    hero.on_step(sim, fx);
    EXPECT_EQ(fx.count("step"), 1);

    // Without a puppet the dig cue only notes the time and the direction.
    CaveHero none(1);
    none.on_dig(1);
    EXPECT_EQ(none.rig_dig, 0);
    EXPECT_EQ(none.rig_dig_dir, 1);
}

TEST(CaveHeroCycle, CrossedPhases) {
    struct Case {
        double a, b, k;
        bool crossed;
    };
    const Case cases[] = {{0.5, 0.7, 0.6, true},  {0.5, 0.6, 0.6, true},   {0.6, 0.7, 0.6, false},
                          {0.1, 0.5, 0.6, false}, {0.9, 0.05, 0.1, false}, {0.9, 0.1, 0.1, true},
                          {0.95, 0.2, 0.1, true}, {0.95, 0.2, 0.6, false}, {0.55, 0.02, 0.6, true}};
    for (const Case& c : cases) EXPECT_EQ(CaveHero::crossed(c.a, c.b, c.k), c.crossed) << c.a << " " << c.b;
}

// ---- drawing ---------------------------------------------------------------

TEST(CaveHeroDraw, PuppetMirrorsHopsTiltsAndSquashes) {
    CaveHero hero = puppet_hero();
    const Vec2 pos(128, 64);
    const float cx = pos.x + 32;
    auto draw = [&](bool right, CaveHeroView view) {
        Canvas c;
        c.begin_frame({1280, 720});
        EXPECT_EQ(hero.draw(c, pos, hero_sim({.facing_right = right}), view), HeroDrawn::puppet);
        EXPECT_EQ(c.get_transform(), Xform2D::identity());
        return world_vertices(c);
    };
    // Facing left is the mirror image about the cell's centre line (the
    // puppet's 13 pictures, after the shadow).
    const std::vector<Vertex> r = draw(true, {}), l = draw(false, {});
    ASSERT_EQ(r.size(), l.size());
    ASSERT_GT(r.size(), 52u);
    for (size_t i = r.size() - 52; i < r.size(); ++i) {
        EXPECT_NEAR(l[i].x, 2 * cx - r[i].x, 1e-3);
        EXPECT_NEAR(l[i].y, r[i].y, 1e-3);
    }
    // The shadow first, then the puppet standing on the feet point.
    EXPECT_EQ(hero.rig_base.origin(), Vec2(cx, pos.y + 69));
    // A flinch of 1.4 lifts by 12.6 px and tilts by 0.28 rad toward flinch_dir.
    CaveHeroView flinch;
    flinch.flinch = 1.4;
    flinch.flinch_dir = -1;
    draw(true, flinch);
    EXPECT_NEAR(hero.rig_base.origin().y, pos.y + 69 - 12.6, 1e-4);
    EXPECT_NEAR(std::atan2(hero.rig_base.b, hero.rig_base.a), -0.28, 1e-5);
    // Coming to a stop: squashed by up to 7 % in height, 5 % wider.
    CaveHeroView stop;
    stop.stop_t = 0.1;
    draw(true, stop);
    EXPECT_NEAR(hero.rig_base.d, 0.93, 1e-5);
    EXPECT_NEAR(hero.rig_base.a, 1.05, 1e-5);
    // The paw points come back, in the frame of the drawing transform.
    EXPECT_TRUE(hero.rig_points.posed);
    EXPECT_LT(hero.rig_points.head.y, -60);
}

TEST(CaveHeroDraw, PosePictureLeansBobsAndMirrors) {
    CaveHero hero = picture_hero({"idle_right", "walk_a", "push_right"});
    const Vec2 pos(64, 0);
    auto quad = [&](const HeroSituation& s, double anim) {
        Canvas c;
        c.begin_frame({1280, 720});
        CaveHeroView view;
        view.anim = anim;
        hero.draw(c, pos, hero_sim(s), view);
        std::vector<Vertex> v = world_vertices(c);
        return std::vector<Vertex>(v.end() - 4, v.end());  // the picture, after the shadow
    };
    // Standing at a breath's peak: 92 px wide less 0.8 %, its top 84 px (plus 1.4 %) above the feet.
    const double t = PI / 2 / 2.4;
    std::vector<Vertex> q = quad({}, t);
    EXPECT_NEAR(q[1].x - q[0].x, 92 * 0.992, 1e-3);
    EXPECT_NEAR(q[0].y, 62 - 84 * 1.014, 1e-3);
    // Facing left: the same quad, mirrored.
    std::vector<Vertex> ql = quad({.facing_right = false}, t);
    EXPECT_NEAR(ql[0].x, 2 * (pos.x + 32) - q[0].x, 1e-3);
    EXPECT_EQ(ql[0].u, q[0].u);
    // Pushing leans 0.14 rad into the push; walking bobs up to 3 px.
    std::vector<Vertex> p = quad({.push_timer = 2}, 0);
    EXPECT_NEAR(std::atan2(p[1].y - p[0].y, p[1].x - p[0].x), 0.14, 1e-4);
    std::vector<Vertex> w = quad({.dirv = 0, .ticks = 2}, PI / 32);
    EXPECT_NEAR(std::atan2(w[1].y - w[0].y, w[1].x - w[0].x), 0.06, 1e-4);
}

TEST(CaveHeroDraw, DrawnMinerWhenNothingElseAndTheSameEveryFrame) {
    CaveHero hero = picture_hero({});
    auto draw = [&](bool right, double anim) {
        Canvas c;
        c.begin_frame({1280, 720});
        EXPECT_EQ(hero.draw(c, {0, 0}, hero_sim({.facing_right = right}), {.anim = anim}), HeroDrawn::miner);
        EXPECT_EQ(drawn_texture(c), 0u);
        return world_vertices(c);
    };
    const std::vector<Vertex> a = draw(true, 1.0), b = draw(true, 2.9), blink = draw(true, 3.75),
                              left = draw(false, 1.0);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].x, b[i].x);
    EXPECT_NE(blink.size(), a.size()) << "closed eyes are lines, not circles";
    ASSERT_EQ(left.size(), a.size());
    int differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += a[i].x != left[i].x;
    EXPECT_GT(differ, 0) << "the pupils and the lamp turn";
    // A loaded puppet always wins over pictures; a failed one leaves the pictures.
    CaveHero with_rig = picture_hero({"idle_right"});
    EXPECT_FALSE(with_rig.setup_rig(true, "/nonexistent/folder", fake_picture));
    EXPECT_FALSE(with_rig.rig);
    EXPECT_FALSE(with_rig.setup_rig(false, PARTS, fake_picture)) << "--no-rig or the setting off";
    ASSERT_TRUE(with_rig.setup_rig(true, PARTS, fake_picture));
    EXPECT_EQ(with_rig.rig->gain, CaveHero::RIG_GAIN);
    Canvas c;
    c.begin_frame({1280, 720});
    EXPECT_EQ(with_rig.draw(c, {0, 0}, hero_sim(), {}), HeroDrawn::puppet);
}

TEST(CaveHash, KnownValuesAndNegativeCells) {
    struct Case {
        int64_t x, y, k;
        int num;  // the value times 65535
    };
    const Case cases[] = {{0, 0, 0, 0},      {1, 0, 0, 35957}, {0, 1, 0, 62818},  {0, 0, 1, 5517},
                          {-1, 0, 0, 32276}, {3, 5, 9, 57241}, {-1, -1, 0, 24253}};
    for (const Case& c : cases)
        EXPECT_EQ(CaveHash::hash(c.x, c.y, c.k), c.num / 65535.0) << c.x << "," << c.y;
}
