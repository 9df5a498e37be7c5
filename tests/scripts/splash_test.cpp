// The title card: its flow and sparks stepped by hand with frame times, the
// node keeping every press from the menu beneath for its whole life, its
// two sounds, and what its drawing records.
#include "scripts/splash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/input_router.h"
#include "engine/scene_tree.h"
#include "engine/ui_button.h"
#include "scripts/assets.h"
#include "scripts/audio.h"
#include "tests/scripts/fake_sound_backend.h"

using namespace zumro;

namespace {

// Most tests step by this frame time, and the expected values are worked from it: 1.6 × DT is
// 0.0267 of fade a frame, 3 × DT is 0.05.
constexpr double DT = 1.0 / 60;
// The canvas handed to step(), the same size the node tests draw on. H is a double, so 1.05 * H
// below is worked out in doubles.
constexpr double W = 1280, H = 720;

// Frames of DT until t reaches `until` (or n frames); the title sounds seen.
int run_until(SplashState& s, double until) {
    // The 1e-9 absorbs rounding in the summed frame times: a t that lands a hair short of `until`
    // would otherwise run one frame more.
    int sounds = 0;
    while (s.t + 1e-9 < until) sounds += s.step(DT, W, H).title_sound;
    return sounds;
}

// At 1.6 per second the fade needs 37.5 frames to go from 1 to 0, so the 38th frame must stop at
// exactly 0 and not go below. The extra DT in the wait makes sure that frame has run.
TEST(SplashState, FadesInAndWaitsForAPress) {
    SplashState s;
    EXPECT_EQ(s.fade, 1);
    s.step(DT, W, H);
    EXPECT_NEAR(s.fade, 1 - 1.6 * DT, 1e-12);
    run_until(s, 0.625 + DT);
    EXPECT_EQ(s.fade, 0) << "in from black over 0.625 s";
    run_until(s, 60);
    EXPECT_FALSE(s.leaving) << "it never leaves by itself";
    EXPECT_FALSE(s.finished);
}

// A press before 0.9 s changes nothing; the first one at or after 0.9 s
// starts leaving; presses while leaving change nothing; black again within
// a third of a second, and finished only once.
TEST(SplashState, ThePressThatEndsIt) {
    SplashState s;
    run_until(s, 0.5);
    EXPECT_FALSE(s.press());
    EXPECT_FALSE(s.leaving);
    // Set by hand because a sum of frame times may miss 0.9 by a rounding error, and the limit
    // itself must already count as late enough.
    s.t = 0.9;  // exactly the moment
    EXPECT_TRUE(s.press());
    EXPECT_TRUE(s.leaving);
    EXPECT_FALSE(s.press()) << "a press during the fade-out";
    EXPECT_FALSE(s.prompt_shown());

    // Half a second in, the fade is still about 0.2. Starting from clear makes the count below
    // exact: 20 frames of 0.05 reach 1.
    s.fade = 0;
    int frames = 0, finished = 0;
    // The limit of 100 ends the loop even if finished is never reported; the count of 1 below then
    // fails.
    while (frames < 100) {
        ++frames;
        const SplashStep r = s.step(DT, W, H);
        finished += r.finished;
        if (r.finished) break;
        EXPECT_NEAR(s.fade, std::min(1.0, frames * 3 * DT), 1e-9);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(frames, 20) << "3 per second from clear: a third of a second";
    // Once finished, further steps don't report it again and a press is still refused.
    EXPECT_FALSE(s.step(DT, W, H).finished);
    EXPECT_FALSE(s.press());
}

// step() reports the sound in the one frame that carries t past 1.3, while the state's own
// title_sound stays set afterwards. Frame 78 lands on about 1.3, so the test accepts whichever
// frame first ends beyond it: t before must be at most 1.3, t after must be more.
TEST(SplashState, TheTitleSoundPlaysOnceAt1_3s) {
    SplashState s;
    double at = -1;
    int sounds = 0;
    while (s.t < 10) {
        const double before = s.t;
        if (s.step(DT, W, H).title_sound) {
            ++sounds;
            if (at < 0) at = s.t;
            EXPECT_LE(before, 1.3) << "its first frame";
        }
    }
    EXPECT_EQ(sounds, 1);
    EXPECT_GT(at, 1.3);
    EXPECT_TRUE(s.title_sound);
}

// Checks the start values, then the settled ones at 3 s. In between it only gathers what can't be
// read at the end: the largest title scale, and whether the prompt showed at or before 2.4 s. The
// hero goes from -300 to (1280 - 300) / 2 = 490, and the title size is 0.15 of the height, 720
// giving 108.
TEST(SplashState, AnimatedValues) {
    SplashState s;
    EXPECT_EQ(s.glow_growth(), 0);
    EXPECT_EQ(s.hero_x(W, 300), -300) << "the hero starts off the left edge";
    EXPECT_EQ(s.title_progress(), 0);
    double widest = 0;
    bool prompt_early = false;
    while (s.t < 3) {
        s.step(DT, W, H);
        widest = std::max(widest, s.title_scale());
        if (s.t <= 2.4) prompt_early |= s.prompt_shown();
        // The subtitle waits for the title's progress, not for a time of its own: it stays at 0
        // until that passes 0.6.
        if (s.title_progress() <= 0.6) {
            EXPECT_EQ(s.subtitle_alpha(), 0);
        }
    }
    EXPECT_GT(widest, 1.05) << "the title springs past its size";
    EXPECT_NEAR(s.title_scale(), 1, 1e-12);
    EXPECT_EQ(s.title_size(H), 108);
    EXPECT_EQ(s.subtitle_alpha(), 1);
    EXPECT_EQ(s.glow_growth(), 1);
    EXPECT_DOUBLE_EQ(s.hero_x(W, 300), (W - 300) / 2);
    EXPECT_FALSE(prompt_early);
    EXPECT_TRUE(s.prompt_shown());
    EXPECT_NEAR(s.bg_zoom(), 1.03, 1e-3);
}

// Every spark is born in its bounds and then rises under its pull; there
// are never more than 60, even at a thousand frames a second; none before
// 0.4 s; and every start draws the same values.
TEST(SplashState, SparksStayInTheirBounds) {
    // A usual, a very short and a very long frame time, since the bounds and the cap must not
    // depend on the frame rate.
    for (const double dt : {DT, 1.0 / 1000, 0.1}) {
        SCOPED_TRACE(dt);
        SplashState s;
        size_t most = 0;
        int births = 0;
        while (s.t < 12) {
            s.step(dt, W, H);
            most = std::max(most, s.sparks.size());
            if (s.t <= 0.4) {
                EXPECT_TRUE(s.sparks.empty());
            }
            // A spark born this frame has not moved yet: it sits at 1.05 H.
            for (const Spark& n : s.sparks) {
                // The exact comparison picks out newborn sparks, so each is counted and checked in
                // its first frame only. With W = 1280 the range for x is 640 ± 512, from 128 to
                // 1152.
                if (n.p.y != 1.05 * H) continue;
                ++births;
                EXPECT_GE(n.p.x, W / 2 - 0.4 * W);
                EXPECT_LE(n.p.x, W / 2 + 0.4 * W);
                EXPECT_GE(n.v.x, -12);
                EXPECT_LE(n.v.x, 12);
                EXPECT_GE(n.v.y, -70);
                EXPECT_LE(n.v.y, -30);
                EXPECT_GE(n.l, 1.2);
                EXPECT_LE(n.l, 2.4);
                EXPECT_GE(n.s, 1.5);
                EXPECT_LE(n.s, 3.5);
                EXPECT_EQ(n.m, 2.4);
            }
        }
        EXPECT_LE(most, SplashState::MAX_SPARKS);
        // Shows that the checks above did run; with no births they would pass unseen.
        EXPECT_GT(births, 20);
        if (dt < DT) {
            EXPECT_EQ(most, SplashState::MAX_SPARKS) << "a fast frame rate meets the cap";
        }
    }

    SplashState a, b;
    run_until(a, 5);
    run_until(b, 5);
    // An empty list would make the comparison below prove nothing, and unequal sizes would index
    // past the end of b.
    ASSERT_FALSE(a.sparks.empty());
    ASSERT_EQ(a.sparks.size(), b.sparks.size());
    for (size_t i = 0; i < a.sparks.size(); ++i) {
        EXPECT_EQ(a.sparks[i].p.x, b.sparks[i].p.x);
        EXPECT_EQ(a.sparks[i].v.y, b.sparks[i].v.y);
        EXPECT_EQ(a.sparks[i].l, b.sparks[i].l);
    }
}

// Position moves by the old velocity before the pull changes it: 700 - 50 × 0.02 = 699, where the
// new velocity would give 699.016. The pull adds 40 × 0.02 = 0.8, so -50 becomes -49.2.
TEST(SplashState, ASparkMovesThenFallsBackAndGoes) {
    SplashState s;
    Spark sp;
    sp.p = {100, 700};
    sp.v = {10, -50};
    sp.l = 0.05;
    s.sparks = {sp};
    // Three steps of 0.02 end at 0.16, well before 0.4, so the list holds this spark alone.
    s.t = 0.1;  // before any birth
    s.step(0.02, W, H);
    ASSERT_EQ(s.sparks.size(), 1u);
    EXPECT_DOUBLE_EQ(s.sparks[0].p.x, 100.2);
    EXPECT_DOUBLE_EQ(s.sparks[0].p.y, 699);
    EXPECT_DOUBLE_EQ(s.sparks[0].v.y, -49.2);
    // One step takes l from 0.05 to 0.03. Two more bring it below zero, and the spark is removed.
    EXPECT_NEAR(SplashState::spark_alpha(s.sparks[0]), 0.8 * 0.03 / 2.4, 1e-12);
    s.step(0.02, W, H);
    s.step(0.02, W, H);
    EXPECT_TRUE(s.sparks.empty()) << "life ran out";
}

// ---- the node ----

// The menu beneath: a button under the whole screen and a key listener of
// the last pass, counting what reaches them.
struct Menu : Node, UnhandledInput {
    int keys = 0, wheels = 0;
    void unhandled_input(InputEvent& e) override {
        if (e.type == InputEvent::Type::KEY && e.pressed) ++keys;
        if (e.type == InputEvent::Type::BACK) ++keys;
        if (e.type == InputEvent::Type::MOUSE_WHEEL) ++wheels;
    }
};

// Puts the splash over a menu in a real tree, so events take the route they take in the game.
// SetUp already runs one frame: each test starts with t at DT and a drawn canvas.
class SplashNode : public ::testing::Test {
protected:
    void SetUp() override {
        // The tree owns every node added here; the fixture keeps plain pointers to them. The
        // callbacks capture the fixture, whose counters outlive a freed splash.
        layer = tree.root()->add_child(std::make_unique<Node>());
        layer->layer = 5;
        menu = layer->add_child(std::make_unique<Menu>());
        auto b = std::make_unique<Button>();
        b->set_rect({{0, 0}, {1280, 720}});
        b->on_pressed = [this] { ++clicks; };
        button = layer->add_child(std::move(b));
        auto sp = std::make_unique<Splash>();
        sp->load_pictures = false;
        sp->finished = [this] { ++finished; };
        splash = tree.root()->add_child(std::move(sp));
        frame();
    }

    // The canvas is begun anew for each frame and keeps its layers after the call, so a test can
    // read what was drawn last.
    void frame(double dt = DT) {
        tree.advance(dt);
        canvas.begin_frame({1280, 720});
        tree.draw(canvas);
        tree.end_frame();
    }
    void until(double t) {
        while (splash_alive() && splash->state.t + 1e-9 < t) frame();
    }
    // Compares addresses only and never follows `splash`, which dangles once the tree has freed
    // the node. Hence until() asks this before it reads the state.
    bool splash_alive() {
        for (auto& c : tree.root()->children())
            if (c.get() == splash) return true;
        return false;
    }
    // Takes the event by value, so a handled mark set on the way doesn't reach the caller's copy.
    void send(InputEvent e) { tree.feed_input(e); }
    // Everything a player may do, in one go.
    void every_kind_of_press() {
        send({.type = InputEvent::Type::KEY, .pressed = true, .key = Key::ENTER});
        send({.type = InputEvent::Type::KEY, .pressed = false, .key = Key::ENTER});
        send({.type = InputEvent::Type::MOUSE_MOTION, .pos = {640, 360}, .relative = {4, 0}});
        send({.type = InputEvent::Type::MOUSE_BUTTON,
              .pressed = true,
              .button = MouseButton::LEFT,
              .pos = {640, 360}});
        send({.type = InputEvent::Type::MOUSE_BUTTON,
              .pressed = false,
              .button = MouseButton::LEFT,
              .pos = {640, 360}});
        send({.type = InputEvent::Type::TOUCH, .pressed = true, .pos = {600, 300}, .fingers_down = 1});
        send({.type = InputEvent::Type::TOUCH, .pressed = false, .pos = {600, 300}});
        send({.type = InputEvent::Type::MOUSE_WHEEL, .pos = {640, 360}, .wheel = {0, 1}});
        send({.type = InputEvent::Type::BACK});
    }

    SceneTree tree;
    // Holds a reference to the tree, so it must be declared after it.
    InputRouter router{tree};
    Canvas canvas;
    Node* layer = nullptr;
    Menu* menu = nullptr;
    Button* button = nullptr;
    Splash* splash = nullptr;
    int clicks = 0, finished = 0;
};

TEST_F(SplashNode, NothingReachesTheMenuWhileItShows) {
    // Before 0.9 s presses don't end the card, yet they must still be kept from the menu.
    until(0.3);
    every_kind_of_press();
    EXPECT_FALSE(splash->state.leaving) << "too early to leave";
    until(1.0);
    send({.type = InputEvent::Type::KEY, .pressed = true, .repeat = true, .key = Key::ENTER});
    EXPECT_FALSE(splash->state.leaving) << "a key repeat is no press";
    send({.type = InputEvent::Type::KEY, .pressed = true, .key = Key::ENTER});
    EXPECT_TRUE(splash->state.leaving);
    frame();
    every_kind_of_press();  // during the fade-out
    EXPECT_EQ(menu->keys, 0);
    EXPECT_EQ(menu->wheels, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->is_hovered());

    // The card is black and gone about a third of a second after the press, so this wait ends
    // through splash_alive() and not by the time.
    until(3);
    EXPECT_FALSE(splash_alive()) << "freed once black";
    EXPECT_EQ(finished, 1);
    every_kind_of_press();
    // The ENTER press and BACK make the two; the release of ENTER doesn't count.
    EXPECT_EQ(menu->keys, 2) << "the menu hears again";
    EXPECT_EQ(clicks, 1);
}

TEST_F(SplashNode, TheWindowsOwnEventsPassAndEveryKindOfPressEndsIt) {
    EXPECT_FALSE(Splash::swallows({.type = InputEvent::Type::QUIT}));
    EXPECT_FALSE(Splash::swallows({.type = InputEvent::Type::RESIZED}));
    // Sent while the card is up: swallowing it would leave the player unable to close the window.
    send({.type = InputEvent::Type::QUIT});
    EXPECT_TRUE(tree.quit_requested());

    const InputEvent presses[] = {
        {.type = InputEvent::Type::KEY, .pressed = true, .key = Key::SPACE},
        {.type = InputEvent::Type::MOUSE_BUTTON, .pressed = true, .button = MouseButton::RIGHT},
        {.type = InputEvent::Type::TOUCH, .pressed = true, .finger = 1},
        {.type = InputEvent::Type::BACK},
    };
    for (const InputEvent& p : presses) {
        EXPECT_TRUE(Splash::is_press(p));
        // A new card for each kind, because one that is already leaving refuses the next press. t
        // = 1 is past the 0.9 s limit.
        Splash s;
        s.state.t = 1;
        InputEvent e = p;
        s.input(e);
        EXPECT_TRUE(e.handled);
        EXPECT_TRUE(s.state.leaving);
    }
    // These don't end the card but are swallowed all the same, or the menu would see releases and
    // pointer moves without their presses.
    for (const InputEvent& other :
         {InputEvent{.type = InputEvent::Type::KEY, .pressed = false, .key = Key::A},
          InputEvent{.type = InputEvent::Type::TOUCH_DRAG},
          InputEvent{.type = InputEvent::Type::MOUSE_MOTION}}) {
        EXPECT_FALSE(Splash::is_press(other));
        EXPECT_TRUE(Splash::swallows(other));
    }
}

// Nothing is drawn on a canvas narrower than 10, the cover included; the
// first frame ends under the black cover, nearly opaque; once clear it is
// gone.
TEST_F(SplashNode, WhatItDraws) {
    // Looked up afresh at each call, since the layers change with every frame; null when the card
    // has no layer.
    auto layer_of = [&]() -> const CanvasLayer* {
        auto it = canvas.layers().find(Splash::LAYER);
        return it == canvas.layers().end() ? nullptr : &it->second;
    };
    ASSERT_TRUE(layer_of());
    const auto& vs = layer_of()->vertices;
    ASSERT_GE(vs.size(), 4u);
    float lo = 1e9f, hi = -1e9f;
    // The last four vertices are the cover's corners. After the single frame of SetUp its alpha is
    // 1 - 1.6 / 60, about 0.973.
    for (size_t i = vs.size() - 4; i < vs.size(); ++i) {
        EXPECT_FLOAT_EQ(vs[i].a, static_cast<float>(splash->state.fade));
        EXPECT_EQ(vs[i].r + vs[i].g + vs[i].b, 0);
        lo = std::min(lo, vs[i].x);
        hi = std::max(hi, vs[i].x);
    }
    EXPECT_GT(splash->state.fade, 0.95);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 1280) << "the cover spans the canvas, drawn last";

    until(3);
    ASSERT_TRUE(layer_of());
    // Without a press the card is still alive here and its fade is 0. A cover would show as an
    // opaque black vertex at the bottom right corner.
    for (const Vertex& v : layer_of()->vertices)
        EXPECT_FALSE(v.r == 0 && v.g == 0 && v.b == 0 && v.x == 1280 && v.y == 720 && v.a > 0.9f)
            << "no cover";

    // Stepped by hand because frame() always begins a canvas 1280 wide. Either no layer or an
    // empty one will do.
    tree.advance(DT);
    canvas.begin_frame({8, 720});
    tree.draw(canvas);
    tree.end_frame();
    EXPECT_TRUE(!layer_of() || layer_of()->vertices.empty());
}

// The two sounds through the sound manager: the title's, and the press's.
TEST(SplashSound, StarAtTheTitleTinkOnThePress) {
    namespace fs = std::filesystem;
    // The random number keeps runs at the same time out of each other's folder.
    const fs::path dir =
        fs::temp_directory_path() / ("zumro_splash_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "res" / "audio" / "sfx");
    for (const char* f : {"s_star_earn.ogg", "s_diamond_tink.ogg"})
        std::ofstream(dir / "res/audio/sfx" / f) << "1.0";
    test::FakeSoundBackend fake;
    int64_t now_ms = 100000;
    ResourceRoots roots{(dir / "res").string(), (dir / "exe").string()};
    Audio audio(
        fake, [&] { return now_ms; }, 7, [roots](const std::string& p) { return Assets::fs_path(p, roots); });
    audio.start();

    // Declared after `audio`, whose address it holds, so it is destroyed first.
    Splash s;
    s.audio = &audio;
    // Names the file of each pool player that has played, in pool order.
    auto played = [&] {
        std::vector<std::string> out;
        for (int p : audio.sfx_pool())
            if (fake.at(p).plays) out.push_back(fake.file_of(p));
        return out;
    };
    while (s.state.t < 2) {
        // The card is driven without a tree. The manager's clock moves along with it, 16 ms for
        // each frame.
        s.process(DT);
        now_ms += 16;
    }
    EXPECT_EQ(played(), std::vector<std::string>{"s_star_earn.ogg"});
    InputEvent e{.type = InputEvent::Type::TOUCH, .pressed = true};
    s.input(e);
    // The card is already leaving, so this press must add no further sound.
    InputEvent again{.type = InputEvent::Type::KEY, .pressed = true, .key = Key::ENTER};
    s.input(again);
    EXPECT_EQ(played(), (std::vector<std::string>{"s_star_earn.ogg", "s_diamond_tink.ogg"}));
    fs::remove_all(dir);
}

}  // namespace
