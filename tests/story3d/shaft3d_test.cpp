// The shaft scene and its hero node in a scene tree without a screen: what
// is built for each theme, the light layers, the keys and signals, the
// descent to the chest and the timer after it, the fallbacks for a missing
// model or textures, and the shared gem and star builders.
#include "story3d/shaft3d.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <glm/geometric.hpp>
#include <map>
#include <numbers>

#include "engine/3d/gltf_writer.h"
#include "engine/cmdline.h"
#include "engine/scene_tree.h"
#include "engine/ui_label.h"
#include "story3d/shaft_pilot.h"
#include "story3d/shaft_theme.h"
#include "story3d/zumro3d.h"
#include "tools/make_hero_model.h"

using namespace zumro;

namespace {

// Builds whole shaft scenes in a SceneTree, steps them at 60 ticks a second and compares the nodes
// with the play state, the theme table and the draw list. ShaftRun owns the tree, counts the two
// callbacks and feeds in keys, or hands the controls to ShaftPilot for a full descent. The
// fallback tests point the model or texture path at something unusable and set the command line,
// which is shared by the whole process and has to be put back. The last tests need no scene and
// look at the generated gem and star alone.
constexpr double DT = 1.0 / 60;

struct ShaftRun {
    SceneTree tree;
    Shaft3D* scene = nullptr;
    int finished = 0, quits = 0;

    explicit ShaftRun(int theme, std::function<void(Shaft3D&)> setup = {}) {
        auto s = std::make_unique<Shaft3D>();
        s->theme = theme;
        s->dust_seed = 1;
        // Both callbacks hold this, so a run has to stay where it was made: a copy would leave
        // them counting in the old object.
        s->finished = [this] { ++finished; };
        s->quit_requested = [this] { ++quits; };
        // Runs after the defaults and before the scene joins the tree, so a path changed here is
        // in place when the shaft is built.
        if (setup) setup(*s);
        // The tree takes ownership; scene is only a borrowed pointer and dangles once the node is
        // removed.
        scene = tree.root()->add_child(std::move(s));
        tree.advance(0);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) tree.advance(DT);
    }
    void key(Key k, bool pressed, bool repeat = false) {
        InputEvent e;
        e.type = InputEvent::Type::KEY;
        e.key = k;
        e.pressed = pressed;
        e.repeat = repeat;
        tree.feed_input(e);
    }
    // The scripted descent, until the chest; the ticks it took.
    int descend() {
        scene->drive = [](const ShaftPlay& p) { return ShaftPilot::next(p); };
        int n = 0;
        // Gives up after 5400 ticks, 90 seconds of play. The count comes back either way, so
        // whether the chest was reached has to be read from done.
        while (!scene->play().done && n < 60 * 90) {
            tree.advance(DT);
            ++n;
        }
        return n;
    }
};

// Walks depth first through what hangs below n, leaving out n itself, and matches by dynamic_cast,
// so derived types are found too. Callers name T because it cannot be deduced from a lambda.
template <class T>
void each(Node* n, const std::function<void(T&)>& fn) {
    for (const auto& c : n->children()) {
        if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
        each<T>(c.get(), fn);
    }
}

std::string temp_file(const std::string& name, const std::string& bytes) {
    // The process id keeps test processes running side by side from overwriting each other's
    // files.
    const std::string path = testing::TempDir() + "/" + std::to_string(getpid()) + "_" + name;
    // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file closed before the path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST(Shaft3D, BuildsEachThemeWithItsLook) {
    for (int theme = 0; theme < ShaftThemes::COUNT; ++theme) {
        SCOPED_TRACE(theme);
        ShaftRun r(theme);
        Shaft3D& s = *r.scene;
        const ShaftTheme& th = ShaftThemes::get(theme);
        ASSERT_TRUE(s.built());
        EXPECT_EQ(s.env.background, th.bg);
        EXPECT_EQ(s.env.fog_color, th.fog);
        EXPECT_FLOAT_EQ(s.env.fog_density, th.fog_d);
        EXPECT_EQ(s.env.ambient, th.amb);
        EXPECT_FLOAT_EQ(s.env.glow_intensity, 0.7f);
        EXPECT_TRUE(s.missing_textures().empty());
        EXPECT_EQ(s.gem_nodes().size(), 13u);
        for (Node3D* g : s.gem_nodes()) {
            ASSERT_EQ(g->children().size(), 3u);
            EXPECT_EQ(g->children()[0]->name, "Stone");
            EXPECT_EQ(g->children()[1]->name, "Star");
        }
        EXPECT_EQ(s.camera, s.shaft_camera());
        EXPECT_FLOAT_EQ(s.shaft_camera()->fov_deg, 52);
        // One unit above the first platform, which lies at y = 0: the hero drops in, so tests that
        // need it standing run 40 ticks first.
        EXPECT_EQ(s.body()->position, glm::vec3(3.5f, 1, 0));
        EXPECT_EQ(s.hero()->name, "Body");
        EXPECT_EQ(s.hero()->get_parent(), s.body());
        EXPECT_FALSE(s.hero()->fallback_model());
        EXPECT_EQ(s.lamp()->color, th.lamp);
        EXPECT_TRUE(s.lamp()->shadow);
        EXPECT_EQ(s.label()->text, Shaft3D::hud_text(0, 13));
        EXPECT_EQ(s.label()->layer, Shaft3D::HUD_LAYER);
        int lava = 0;
        // The lava light is told apart only by its exact colour; the comparison adds 0 or 1.
        each<OmniLight3D>(&s, [&](OmniLight3D& o) { lava += o.color == glm::vec3(1.0f, 0.35f, 0.1f); });
        EXPECT_EQ(lava, theme == 2 ? 1 : 0);
    }
}

TEST(Shaft3D, ThemesOutsideTheRangeAreClamped) {
    ShaftRun low(-1), high(7);
    EXPECT_EQ(low.scene->theme, 0);
    EXPECT_EQ(high.scene->theme, 4);
    EXPECT_EQ(low.scene->env.background, ShaftThemes::get(0).bg);
    EXPECT_EQ(high.scene->env.fog_color, ShaftThemes::get(4).fog);
}

TEST(Shaft3D, SceneLightsLightLayerOneAndTheHerosOwnOnlyIt) {
    // Theme 2 is the one with lava, so the lava light takes part in the sum below, 26 in all.
    ShaftRun r(2);
    int own = 0, scene_lights = 0;
    // Sorts a light by whether it belongs to the hero's group and then demands the matching mask;
    // a light in the wrong group upsets both counts.
    auto check = [&](Node3D& light, uint32_t mask) {
        if (Zumro3D::in_light_group(&light)) {
            ++own;
            EXPECT_EQ(mask, layer_bit(2));
            EXPECT_TRUE(light.top_level) << "placed apart from the hero's turn";
        } else {
            ++scene_lights;
            EXPECT_EQ(mask, layer_bit(1));
        }
    };
    each<OmniLight3D>(r.scene, [&](OmniLight3D& o) { check(o, o.mask); });
    each<DirectionalLight3D>(r.scene, [&](DirectionalLight3D& d) { check(d, d.mask); });
    EXPECT_EQ(own, 3);
    EXPECT_EQ(scene_lights, 9 + 13 + 1 + 1 + 1 + 1);  // lanterns, gems, chest, lamp, lava, the sky light
    ModelInstance3D* model = r.scene->hero()->model();
    // On layer 2 the model is out of reach of the scene lights, whose masks hold layer 1 alone.
    EXPECT_EQ(model->layers, layer_bit(2));
    EXPECT_FALSE(model->cast_shadow);
    EXPECT_EQ(model->position, glm::vec3(0, 1, 0));

    // In the frame's draw list the hero takes its three lights and no other.
    r.ticks(2);
    const DrawList3D& L = r.scene->build(16.0f / 9);
    int heroes = 0;
    for (const DrawItem3D& it : L.opaque) {
        // Anything not on the hero's layer is scenery: the directional lights chosen for it must
        // be scene lights, never the hero's.
        if (it.layers != layer_bit(2)) {
            for (int d : L.directional_of(it))
                EXPECT_EQ(L.directional[static_cast<size_t>(d)].mask, layer_bit(1));
            continue;
        }
        ++heroes;
        EXPECT_EQ(it.omni_count, 0);
        // The group's three lights are all directional, hence no omni light on the hero and
        // exactly three of these.
        EXPECT_EQ(it.dir_count, 3);
        EXPECT_NE(it.joints, nullptr);
    }
    // Also proves that the loop met the hero; without it the checks inside could pass by never
    // running.
    EXPECT_EQ(heroes, 1);
    EXPECT_LT(L.draw_calls(), 60u);
}

TEST(Shaft3D, KeysMoveTheHeroAndEscapeAsksToQuitOnEveryPress) {
    ShaftRun r(0);
    r.ticks(40);
    const float x0 = r.scene->play().position.x;
    r.key(Key::A, true);
    r.ticks(20);
    EXPECT_LT(r.scene->play().position.x, x0 - 0.5f);
    EXPECT_EQ(r.scene->play().facing, -1);
    InputEvent lost;
    lost.type = InputEvent::Type::FOCUS_LOST;
    // No release of A is ever sent, so only the lost focus can stop the hero.
    r.tree.feed_input(lost);
    // Leaves time to come to rest, as the next ten ticks must not change x at all.
    r.ticks(20);
    const float x1 = r.scene->play().position.x;
    r.ticks(10);
    EXPECT_FLOAT_EQ(r.scene->play().position.x, x1) << "losing the focus lets go of the keys";
    r.key(Key::SPACE, true);
    r.ticks(3);
    EXPECT_GT(r.scene->play().position.y, 0.1f) << "space jumps";
    r.key(Key::SPACE, false);

    r.key(Key::ESCAPE, true);
    r.key(Key::ESCAPE, true, true);  // the key repeating
    r.key(Key::ESCAPE, false);
    r.key(Key::ESCAPE, true);
    // Four events, two of them fresh presses; the repeat and the release do not count.
    EXPECT_EQ(r.quits, 2);
}

TEST(Shaft3D, TheDescentFinishesOnce168TicksAfterTheChest) {
    for (int theme = 0; theme < ShaftThemes::COUNT; ++theme) {
        SCOPED_TRACE(theme);
        ShaftRun r(theme);
        r.descend();
        ASSERT_TRUE(r.scene->play().done);
        Shaft3D& s = *r.scene;
        EXPECT_EQ(s.label()->text, ShaftThemes::PIECES[static_cast<size_t>(theme)]);
        EXPECT_TRUE(s.hero()->anim.celebrating);
        EXPECT_EQ(s.hero()->anim.current, "celebrate");
        EXPECT_EQ(s.play().diamonds, 13);
        // Taken by value at the tick the chest is reached, to be compared exactly after the wait.
        const glm::vec3 body = s.body()->position, cam = s.shaft_camera()->position;
        const float lamp = s.lamp()->energy;
        int after = 0;
        while (r.finished == 0 && after < 400) {
            r.ticks(1);
            ++after;
        }
        // 168 / 60 = 2.8 seconds.
        EXPECT_EQ(after, 168);
        r.ticks(300);
        EXPECT_EQ(r.finished, 1) << "once";
        EXPECT_EQ(s.body()->position, body) << "everything stands still";
        EXPECT_EQ(s.shaft_camera()->position, cam);
        EXPECT_EQ(s.lamp()->energy, lamp);
        // The one thing that still moves: celebrating eases the turn to 0 while body, camera and
        // lamp are frozen.
        EXPECT_NEAR(s.hero()->rotation.y, 0, 1e-3f) << "the hero turns to face the camera";
        r.key(Key::ESCAPE, true);
        EXPECT_EQ(r.quits, 1) << "Escape still asks after the chest";
    }
}

TEST(Shaft3D, TheTimerGoesWithTheScene) {
    ShaftRun r(4);
    r.descend();
    // 100 of the 168 ticks, so the timer is still pending when the scene goes; the 200 that follow
    // would be more than enough to fire it.
    r.ticks(100);
    ASSERT_EQ(r.finished, 0);
    // From here r.scene points at freed memory; only the counter in the run may be read.
    r.tree.root()->remove_child(r.scene);  // freed mid-wait
    r.ticks(200);
    EXPECT_EQ(r.finished, 0);
}

TEST(Shaft3D, StepHeroMirrorsTheDescentInTheNodes) {
    ShaftRun r(0);
    r.ticks(40);
    Shaft3D& s = *r.scene;
    // Stand the hero by the first gem and step it by hand.
    const glm::vec3 gem = s.play().pickups[0].pos;
    // Calls the scene directly, without advancing the tree, with -1 for left and at most two
    // seconds to reach the gem.
    for (int i = 0; i < 120 && !s.play().pickups[0].taken; ++i) s.step_hero(1.0f / 60, -1, false, false);
    ASSERT_TRUE(s.play().pickups[0].taken) << "the first gem lies on the way";
    // Gem nodes and pickups share their index: taking pickup 0 hides node 0 and leaves node 1
    // showing.
    EXPECT_FALSE(s.gem_nodes()[0]->visible);
    EXPECT_TRUE(s.gem_nodes()[1]->visible);
    EXPECT_EQ(s.label()->text, Shaft3D::hud_text(1, 13));
    // Exact equality holds because the nodes take over the play's values unchanged, with no
    // smoothing of their own.
    EXPECT_EQ(s.body()->position, s.play().position);
    EXPECT_EQ(s.shaft_camera()->position, s.play().camera);
    EXPECT_FLOAT_EQ(s.lamp()->energy, s.play().lamp_energy);
    EXPECT_EQ(s.gem_nodes()[1]->rotation.y, s.play().pickups[1].spin);
    EXPECT_LT(s.play().position.x, gem.x + 1.1f);
    // Left is -pi / 2, and the turn eases there from 0, so any yaw between the two is right at
    // this moment.
    EXPECT_GT(s.hero()->rotation.y, -std::numbers::pi_v<float> / 2 - 1e-3f);
    EXPECT_LT(s.hero()->rotation.y, 0) << "turning to face left";
    EXPECT_EQ(s.hero()->anim.current, "run");
}

TEST(Shaft3D, TheCountAndArrowsReadLeftToRightInsideTheArabicLine) {
    // U+2066 opens a left-to-right isolate and U+2069 closes it. Without them the right-to-left
    // line could show the count as 13 / 3 and swap the arrows.
    EXPECT_EQ(Shaft3D::hud_text(3, 13),
              "الألماس: \u20663 / 13\u2069      \u2066◀ ▶\u2069 امشِ   •   ▲ قفز وتسلّق   •   ▼ نزول");
}

// How often a developer run's output holds `what`.
int count_of(const std::string& out, const std::string& what) {
    int n = 0;
    // Moves on by one character, not by the length of the match, so overlapping finds count: "aa"
    // is in "aaa" twice.
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
    return n;
}

TEST(Shaft3D, MissingOrBrokenModelsGiveTheHeroBuiltInCode) {
    // Starts with the four letters that mark a binary glTF file, but no valid header follows, so
    // opening the file works and reading the model does not.
    const std::string garbage = temp_file("broken.glb", "glTF not really a model");
    CmdLine::set({"--shaft=0"});
    testing::internal::CaptureStdout();
    for (const std::string& path : {std::string("/no/such/zumro_rig.glb"), garbage}) {
        SCOPED_TRACE(path);
        ShaftRun r(0, [&](Shaft3D& s) { s.model_path = path; });
        Zumro3D* hero = r.scene->hero();
        EXPECT_TRUE(hero->fallback_model());
        ASSERT_NE(hero->model()->player(), nullptr);
        EXPECT_EQ(hero->model()->player()->current(), "idle");
        r.ticks(60);
        EXPECT_EQ(hero->anim.current, "idle");
    }
    // Two scenes fell back, yet the line is printed once, so the notice is not tied to a single
    // scene.
    EXPECT_EQ(count_of(testing::internal::GetCapturedStdout(), "the hero is built in code"), 1)
        << "said once in a developer run";
    // Later tests in this process would otherwise still count as a developer run.
    CmdLine::set({});
    std::remove(garbage.c_str());
}

TEST(Shaft3D, AClipTheModelLacksIsNeverPlayed) {
    auto model = HeroModel::build();
    // Written back as a proper model file, this loads without the fallback and differs only in the
    // two clips taken out.
    std::erase_if(model->clips, [](const AnimClip& c) { return c.name == "jump" || c.name == "land"; });
    const std::string path = temp_file("no_jump.glb", GltfWriter::to_glb(*model));
    ShaftRun r(0, [&](Shaft3D& s) { s.model_path = path; });
    Zumro3D* hero = r.scene->hero();
    EXPECT_FALSE(hero->fallback_model());
    AnimPlayer* p = hero->model()->player();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->loops("walk"));
    EXPECT_TRUE(p->loops("celebrate"));
    EXPECT_FALSE(p->loops("idle") && p->loops("jump"));
    r.ticks(40);  // dropped in and landed: no landing clip
    r.key(Key::UP, true);
    r.ticks(4);
    // Both sides are asked: the animator must not record a clip that the player never started.
    EXPECT_NE(hero->anim.current, "jump");
    EXPECT_NE(p->current(), "jump");
    r.key(Key::UP, false);
    r.ticks(60);
    std::remove(path.c_str());
}

TEST(Shaft3D, MissingTexturesLeaveTintedMaterials) {
    CmdLine::set({"--shaft=2"});
    testing::internal::CaptureStdout();
    ShaftRun r(2, [](Shaft3D& s) { s.tex_dir = "/no/such/folder"; });
    ShaftRun again(1, [](Shaft3D& s) { s.tex_dir = "/no/such/folder"; });
    EXPECT_EQ(count_of(testing::internal::GetCapturedStdout(), "shaft textures missing"), 1)
        << "said once in a developer run";
    CmdLine::set({});
    const auto& missing = r.scene->missing_textures();
    EXPECT_EQ(missing.size(), 6u) << "rock022's three, the wood's two, the lava's one; each named once";
    EXPECT_NE(std::find(missing.begin(), missing.end(), "lava004_color.jpg"), missing.end());
    r.ticks(2);
    ShaftRun full(2);
    // Stepped the same two ticks and with the same dust seed as the run without textures, so the
    // draw calls can be compared one to one.
    full.ticks(2);
    EXPECT_EQ(r.scene->build(16.0f / 9).draw_calls(), full.scene->build(16.0f / 9).draw_calls())
        << "the shaft still stands, only untextured";
}

TEST(Shaft3D, GemMeshIsAClosedBrilliantFacingOut) {
    const MeshData m = Shaft3D::gem_mesh(0.3f);
    ASSERT_TRUE(m.valid());
    ASSERT_EQ(m.triangle_count(), 32u);
    // Counts how many triangles use an edge, with the smaller index first so that direction does
    // not matter. Closed means exactly two each: 32 x 3 / 2 = 48 edges. Corners must share
    // indices; doubled vertices would show up as open edges.
    std::map<std::pair<uint32_t, uint32_t>, int> edges;
    for (size_t t = 0; t < m.triangle_count(); ++t) {
        const uint32_t* i = &m.indices[t * 3];
        const glm::vec3 a = m.positions[i[0]], b = m.positions[i[1]], c = m.positions[i[2]];
        // For counter-clockwise corners this points outward, so its product with the way from an
        // inner point, (0, -0.05, 0), to the face's middle is positive.
        const glm::vec3 n = glm::cross(b - a, c - a);
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - glm::vec3(0, -0.05f, 0)), 0)
            << "face " << t << " looks in";
        for (int k = 0; k < 3; ++k) ++edges[std::minmax(i[k], i[(k + 1) % 3])];
    }
    for (const auto& [e, count] : edges) EXPECT_EQ(count, 2) << "open edge " << e.first << "-" << e.second;
    const Aabb b = m.bounds();
    // For radius 0.3 the tip lies a full radius down and the top half a radius up.
    EXPECT_NEAR(b.min.y, -0.3f, 1e-5f);
    EXPECT_NEAR(b.max.y, 0.15f, 1e-5f);
    float widest = 0;
    for (const glm::vec3& p : m.positions) widest = std::max(widest, std::hypot(p.x, p.z));
    EXPECT_NEAR(widest, 0.3f, 1e-5f);
}

TEST(Shaft3D, StarTextureIsAFourPointedSparkle) {
    const Image star = Shaft3D::star_texture();
    ASSERT_EQ(star.width(), 64);
    ASSERT_EQ(star.height(), 64);
    struct Px {
        // The centre falls between pixels 31 and 32, so mirrored pixels match. (20, 20) is nearer
        // to it than (31, 0), yet has 15 against 39: the light runs along the axes and fades on
        // the diagonals, which makes the four points.
        int x, y, alpha;
    } cases[] = {{31, 31, 182}, {32, 32, 182}, {31, 0, 39}, {0, 31, 39},
                 {63, 32, 39},  {0, 0, 0},     {20, 20, 15}};
    for (const Px& p : cases) {
        const uint8_t* px = star.pixel(p.x, p.y);
        EXPECT_EQ(px[3], p.alpha) << p.x << ", " << p.y;
        // The AND is 255 only if red, green and blue are all 255: the picture is white throughout
        // and its shape lies in the alpha.
        EXPECT_EQ(px[0] & px[1] & px[2], 255);
    }
}
