// The hero's pictures, rendered headless from the committed art and compared
// with their golden pictures (tolerance 2):
//  - hero_model_sheet.png: the puppet alone at twice the cave's size in every
//    pose the cave game, the dig scene and the run scene ask for;
//  - hero_poses.png: the cave hero as the cave game draws it in its cells
//    (zoom 1.5, the puppet's gain), in its main situations;
//  - hero_fallbacks.png: the same situations without the puppet (the pose
//    pictures) and without any picture (the drawn miner).
//
// To accept new pictures after looking at them:
//   ZUMRO_UPDATE_GOLDEN=1 ctest --test-dir build -R HeroSheet
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "classic/scripts/cave_hero.h"
#include "classic/scripts/hero_rig.h"
#include "engine/node.h"
#include "tests/classic/hero_fixture.h"
#include "tests/engine/golden_scene.h"

using namespace zumro;
using namespace zumro::cave;
using zumro::cave::test::hero_sim;
using zumro::cave::test::HeroSituation;

namespace {

constexpr double PI = std::numbers::pi;
const std::string ART = std::string(ZUMRO_SOURCE_DIR_FOR_TESTS) + "/classic/art/hero";

struct Shot {
    RigState st;
    bool left = false;
};

RigState pose(std::initializer_list<std::pair<const char*, double>> keys) {
    RigState s;
    for (auto [k, v] : keys) {
        const std::string key = k;
        if (key == "walk") s.walk = v;
        if (key == "phase") s.phase = v;
        if (key == "push") s.push = v;
        if (key == "scared") s.scared = v;
        if (key == "happy") s.happy = v;
        if (key == "air") s.air = v;
        if (key == "dig") s.dig = v;
        if (key == "dig_dir") s.dig_dir = static_cast<int>(v);
        if (key == "dig_phase") s.dig_phase = v;
        if (key == "t") s.t = v;
    }
    return s;
}

// Rows: standing, walking and the cave's push and fear; the dig strokes
// sideways, up and down; the dig scene's falls and swim and the run's jump
// and cheer; blends between poses and the mirror image.
std::vector<Shot> model_shots() {
    std::vector<Shot> v;
    v.push_back({pose({{"t", 0}})});
    v.push_back({pose({{"t", 2.0}})});
    for (int k = 0; k < 4; ++k) v.push_back({pose({{"walk", 1}, {"phase", k * PI / 2}})});
    v.push_back({pose({{"push", 1}, {"t", 0.3}})});
    v.push_back({pose({{"scared", 1}, {"t", 0.3}})});
    for (double p : {0.0, 0.28, 0.6, 0.8}) v.push_back({pose({{"dig", 1}, {"dig_phase", p}})});
    for (double p : {0.28, 0.6}) v.push_back({pose({{"dig", 1}, {"dig_dir", 1}, {"dig_phase", p}})});
    for (double p : {0.28, 0.6}) v.push_back({pose({{"dig", 1}, {"dig_dir", 3}, {"dig_phase", p}})});
    v.push_back({pose({{"air", 1}})});
    v.push_back({pose({{"air", 1}, {"scared", 1}, {"t", 0.5}})});
    v.push_back({pose({{"air", 1}, {"dig", 1}, {"dig_phase", 0.3}})});
    v.push_back({pose({{"air", 1}, {"walk", 1}, {"phase", 1.0}})});
    v.push_back({pose({{"happy", 1}, {"t", 0}})});
    v.push_back({pose({{"happy", 1}, {"t", PI / 18}})});
    v.push_back({pose({{"walk", 1}, {"phase", 2.2}, {"happy", 1}})});
    v.push_back({pose({{"walk", 0.6}, {"phase", 0.8}, {"air", 0.5}})});
    v.push_back({pose({{"walk", 0.5}, {"phase", 4}, {"push", 0.5}})});
    v.push_back({pose({{"walk", 0.5}, {"phase", 1}, {"dig", 0.5}, {"dig_phase", 0.5}})});
    v.push_back({pose({{"scared", 0.5}, {"air", 0.5}, {"t", 1}})});
    v.push_back({pose({{"push", 0.5}, {"scared", 0.5}})});
    v.push_back({pose({{"t", 0}}), true});
    v.push_back({pose({{"walk", 1}, {"phase", 1}}), true});
    v.push_back({pose({{"dig", 1}, {"dig_phase", 0.6}}), true});
    v.push_back({pose({{"happy", 1}}), true});
    return v;
}

struct ModelSheet : Node {
    HeroRig rig;
    void ready() override { ASSERT_TRUE(rig.load_from(ART + "/parts")) << rig.reason; }
    void draw(Canvas& c) override {
        c.draw_rect_gradient({{0, 0}, {1280, 720}}, Color(0.26f, 0.22f, 0.2f), Color(0.26f, 0.22f, 0.2f),
                             Color(0.16f, 0.13f, 0.12f), Color(0.16f, 0.13f, 0.12f));
        const std::vector<Shot> shots = model_shots();
        for (size_t i = 0; i < shots.size(); ++i) {
            const float x = 80 + 160.0f * static_cast<float>(i % 8),
                        y = 168 + 180.0f * static_cast<float>(i / 8);
            c.draw_rect({{x - 70, y}, {140, 3}}, Color(0.1f, 0.08f, 0.07f));
            rig.draw(c, shots[i].st,
                     Xform2D::translation({x, y}).scaled({shots[i].left ? -2.0f : 2.0f, 2.0f}));
        }
    }
};

// A strip of cave 128 px high: rock, a tunnel a cell and a quarter high,
// the dirt floor. A hero stands in it with its cell's top at top + 32.
void draw_tunnel(Canvas& c, float top, float width) {
    c.draw_rect({{0, top}, {width, 16}}, Color(0.16f, 0.15f, 0.16f));
    c.draw_rect({{0, top + 16}, {width, 80}}, Color(0.075f, 0.062f, 0.055f));
    c.draw_rect({{0, top + 16}, {width, 10}}, Color(0, 0, 0, 0.45f));
    c.draw_rect({{0, top + 96}, {width, 32}}, Color(0.35f, 0.26f, 0.19f));
    c.draw_rect({{0, top + 96}, {width, 4}}, Color(0.95f, 0.82f, 0.6f, 0.35f));
}

// One of the hero's situations in the cave.
struct Situation {
    HeroSituation sim;
    CaveHeroView view;
    // The puppet's eased state, as update() would have left it.
    double walk = 0, dig = 0, push = 0, scared = 0, phase = 0, dig_phase = 0;
    int dig_dir = 0;
};

std::vector<Situation> cave_situations() {
    std::vector<Situation> v(12);
    v[1].sim.dirv = 0, v[1].walk = 1, v[1].phase = 0.6 * PI, v[1].sim.ticks = 10;
    v[2].sim.dirv = 0, v[2].walk = 1, v[2].phase = 1.6 * PI, v[2].sim.ticks = 11;
    v[3].dig = 1, v[3].dig_phase = 0.62, v[3].sim.input = {0, true, false};
    v[4].dig = 1, v[4].dig_phase = 0.3, v[4].dig_dir = 1;
    v[5].dig = 1, v[5].dig_phase = 0.3, v[5].dig_dir = 3;
    v[6].push = 1, v[6].sim.push_timer = 5, v[6].view.anim = 0.2;
    v[7].scared = 1, v[7].view.falling_above = true, v[7].view.anim = 0.4;
    v[8].view.flinch = 1.0, v[8].view.flinch_dir = -1, v[8].scared = 0.8;
    v[9].view.stop_t = 0.1, v[9].view.anim = 1.0;
    v[10].sim.facing_right = false, v[10].view.anim = 2.5;
    v[11].sim.facing_right = false, v[11].sim.dirv = 2, v[11].walk = 1, v[11].phase = 0.3 * PI,
    v[11].sim.ticks = 11;
    return v;
}

struct CaveSheet : Node {
    enum Mode { PUPPET, FALLBACKS } mode;
    CaveHero hero;
    CaveHero plain;  // neither puppet nor pictures
    explicit CaveSheet(Mode m) : mode(m) {}

    void ready() override {
        if (mode == PUPPET) {
            ASSERT_TRUE(hero.setup_rig(true, ART + "/parts"));
        } else {
            hero.load_poses(ART);
            ASSERT_TRUE(hero.has_pose("idle_right"));
        }
    }
    // Two strips of six at the game's first zoom (1.5) on the world layer,
    // then all twelve at zoom 1 on a layer of its own: one cell, 64 px.
    void draw(Canvas& c) override {
        const std::vector<Situation> all = cave_situations();
        // Without the puppet, the situations whose pose pictures differ, then three drawn miners.
        const int picked[12] = {0, 1, 2, 3, 6, 7, 8, 9, 11, -1, -1, -1};
        c.set_view(0, Xform2D::scaling({1.5f, 1.5f}));
        c.set_layer_mode(1, true, false);
        c.set_view(1, Xform2D::identity());
        for (int strip = 0; strip < 3; ++strip) {
            const bool small = strip == 2;
            c.set_layer(small ? 1 : 0);
            const float top = small ? 384 : 128.0f * static_cast<float>(strip);
            draw_tunnel(c, top, small ? 1280 : 1280 / 1.5f);
            for (int k = 0; k < (small ? 12 : 6); ++k) {
                const int i = small ? k : strip * 6 + k;
                Situation s = all[static_cast<size_t>(mode == PUPPET ? i : std::max(0, picked[i]))];
                CaveHero* who = &hero;
                if (mode == FALLBACKS && picked[i] < 0) {
                    // The drawn miner: facing right, facing left, blinking.
                    who = &plain;
                    s = Situation{};
                    s.sim.facing_right = i != 10;
                    s.view.anim = i == 11 ? 3.75 : 1.0;
                }
                who->rig_walk = s.walk, who->rig_dig = s.dig, who->rig_push = s.push,
                who->rig_scared = s.scared;
                who->rig_phase = s.phase, who->rig_dig_phase = s.dig_phase, who->rig_dig_dir = s.dig_dir;
                const Sim sim = hero_sim(s.sim);
                const Vec2 pos = small ? Vec2(100.0f * static_cast<float>(k) + 20, top + 32)
                                       : Vec2(128.0f * static_cast<float>(k) + 32, top + 32);
                EXPECT_EQ(who->draw(c, pos, sim, s.view), who == &plain    ? HeroDrawn::miner
                                                          : mode == PUPPET ? HeroDrawn::puppet
                                                                           : HeroDrawn::picture);
            }
        }
    }
};

}  // namespace

TEST(HeroSheet, ModelSheetMatchesGolden) {
    zumro::test::expect_frame_matches(std::make_unique<ModelSheet>(), {1280, 720}, "hero_model_sheet.png");
}

TEST(HeroSheet, CavePuppetMatchesGolden) {
    zumro::test::expect_frame_matches(std::make_unique<CaveSheet>(CaveSheet::PUPPET), {1280, 512},
                                      "hero_poses.png");
}

TEST(HeroSheet, FallbacksMatchGolden) {
    zumro::test::expect_frame_matches(std::make_unique<CaveSheet>(CaveSheet::FALLBACKS), {1280, 512},
                                      "hero_fallbacks.png");
}
