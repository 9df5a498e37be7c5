// The pieces of the cave game's frame: the tick clock under gear, backlog
// cap, hit-stop and slow motion; the keys turned into tick inputs; the
// camera's fitting, following, holding and shake; the lamp.
#include <gtest/gtest.h>

#include <cmath>

#include "classic/scripts/cave_camera.h"
#include "classic/scripts/cave_clock.h"
#include "classic/scripts/cave_input.h"
#include "tests/classic/sim_fixture.h"

namespace zumro::cave::test {
namespace {

// Frames of `dt` real seconds at a gear; the number of the frames (from 1)
// in which a tick fell.
std::vector<int> tick_frames(double dt, double gear, int frames) {
    CaveClock clock;
    CaveFeedback fb;
    std::vector<int> at;
    for (int f = 1; f <= frames; ++f) {
        fb.decay(dt);
        if (!clock.add(dt * CaveClock::time_scale(fb.slow_t), gear, fb.freeze)) continue;
        while (clock.take_tick()) at.push_back(f);
    }
    return at;
}

TEST(CaveClock, TicksFollowTheGearAndTheBacklogIsCappedAfterAdding) {
    // A one-second stall at gear 100: four ticks, nothing left over.
    CaveClock clock;
    double freeze = 0;
    ASSERT_TRUE(clock.add(1.0, 1.0, freeze));
    int n = 0;
    while (clock.take_tick()) ++n;
    EXPECT_EQ(n, 4);
    EXPECT_EQ(clock.acc, 0.0);

    // Stand-alone (scale 1) at 60 frames a second: eight ticks a second.
    EXPECT_EQ(tick_frames(1.0 / 60, 1.0, 60).size(), 8u);
    // Gear 50 at a steady 60 frames a second: a tick every 15th frame.
    std::vector<int> want;
    for (int f = 15; f <= 150; f += 15) want.push_back(f);
    EXPECT_EQ(tick_frames(1.0 / 60, 0.5, 150), want);
    // Gear 70: 8 x 0.7 = 5.6 ticks a second.
    EXPECT_EQ(tick_frames(1.0 / 60, 0.7, 600).size(), 56u);
}

TEST(CaveClock, SlowMotionAndHitStop) {
    struct Case {
        double slow_t, scale;
    } cases[] = {{0.5, 0.38}, {0.25, 0.618}, {0.0, 1.0}, {0.9, 0.38}};
    for (const Case& c : cases) EXPECT_NEAR(CaveClock::time_scale(c.slow_t), c.scale, 0.001) << c.slow_t;

    // Slow motion runs out after 0.5 s of real time.
    CaveFeedback fb{.slow_t = 0.5};
    for (int i = 0; i < 30; ++i) fb.decay(1.0 / 60);
    EXPECT_NEAR(CaveClock::time_scale(fb.slow_t), 1.0, 1e-6);

    // The 0.055 s hit-stop counts scaled time: inside fresh slow motion it
    // holds the clock well over twice as long in real time (0.055 / 0.38 =
    // 0.145 s were the slow motion not fading meanwhile; 0.127 s as it
    // fades), and the backlog does not grow meanwhile.
    CaveClock clock;
    CaveFeedback hit{.freeze = 0.055, .slow_t = 0.5};
    double real = 0;
    const double dt = 0.001;
    while (true) {
        hit.decay(dt);
        real += dt;
        if (clock.add(dt * CaveClock::time_scale(hit.slow_t), 1.0, hit.freeze)) break;
        ASSERT_EQ(clock.acc, 0.0);
    }
    EXPECT_NEAR(real, 0.127, 0.003);
}

TEST(CaveInput, HeldKeysTapsAndRepeats) {
    CaveInput in;
    // Hold Right, then press Up: up; release Up while Right is held: right.
    in.direction(0, true, false);
    EXPECT_EQ(in.next(0, nullptr, std::nullopt).dir, 0);
    in.direction(1, true, false);
    EXPECT_EQ(in.next(1, nullptr, std::nullopt).dir, 1);
    in.direction(1, false, false);
    EXPECT_EQ(in.next(2, nullptr, std::nullopt).dir, 0);
    in.direction(0, false, false);
    EXPECT_EQ(in.next(3, nullptr, std::nullopt).dir, -1);

    // A tap between ticks moves once; several taps: the last one.
    in.direction(2, true, false);
    in.direction(2, false, false);
    EXPECT_EQ(in.next(4, nullptr, std::nullopt).dir, 2);
    EXPECT_EQ(in.next(5, nullptr, std::nullopt).dir, -1);
    in.direction(3, true, false);
    in.direction(3, false, false);
    in.direction(1, true, false);
    in.direction(1, false, false);
    EXPECT_EQ(in.next(6, nullptr, std::nullopt).dir, 1);

    // Repeats of a held direction add no taps.
    in.direction(0, true, false);
    in.next(7, nullptr, std::nullopt);
    in.direction(0, true, true);
    in.direction(0, false, false);
    EXPECT_EQ(in.next(8, nullptr, std::nullopt).dir, -1);

    // The restart is taken by one tick.
    in.suicide = true;
    EXPECT_TRUE(in.next(9, nullptr, std::nullopt).suicide);
    EXPECT_FALSE(in.next(10, nullptr, std::nullopt).suicide);
}

TEST(CaveInput, ReplayAndDemoTakeThePlaceOfTheKeys) {
    CaveInput in;
    in.grab = true;
    in.direction(0, true, false);
    const std::vector<MoveStep> moves = Replay::parse(".2 d L");
    EXPECT_EQ(in.next(0, &moves, std::nullopt), (TickInput{-1, false, false}));
    EXPECT_EQ(in.next(2, &moves, std::nullopt), (TickInput{3, true, false}));
    EXPECT_EQ(in.next(3, &moves, std::nullopt), (TickInput{2, false, false}));
    EXPECT_EQ(in.next(4, &moves, std::nullopt), (TickInput{0, true, false})) << "past the moves: the keys";

    // The demo walk: 28 entries of three ticks each.
    EXPECT_EQ(CaveInput::demo_dir(0), 0);
    EXPECT_EQ(CaveInput::demo_dir(17), 0);
    EXPECT_EQ(CaveInput::demo_dir(18), 3);
    EXPECT_EQ(CaveInput::demo_dir(3 * 22), 2);
    EXPECT_EQ(CaveInput::demo_dir(3 * 27 + 2), 3);
    EXPECT_EQ(CaveInput::demo_dir(3 * 28), 0) << "and round again";
    EXPECT_EQ(in.next(0, nullptr, CaveInput::demo_dir(18)).dir, 3) << "the demo wins over held keys";
}

// A cave of w x h ringed by SOLID cells (or not), the hero inside.
Sim cave_sim(int w, int h, bool ring) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string r(static_cast<size_t>(w), '0');
        if (ring && (y == 0 || y == h - 1)) r.assign(static_cast<size_t>(w), 'a');
        if (ring) r.front() = r.back() = 'a';
        rows.push_back(r);
    }
    rows[2][2] = '1';
    Sim s;
    s.setup(cave_of(rows));
    return s;
}

TEST(CaveCamera, SmallCavesAreFittedWholeLargerOnesFollowedAtAZoomStep) {
    const Vec2 view{1280, 720};
    struct Case {
        int w, h;
        bool ring;
        bool fit;
        float zoom;
    } cases[] = {
        {16, 9, true, true, 1.3996f},  {21, 12, true, true, 1.005f},
        {22, 12, true, false, 1.5f},    // 0.984 would be needed
        {16, 9, false, true, 1.1389f},  // no ring, no cut: min(1272/1024, 656/576)
        {8, 5, true, true, 2.0f},       // capped
        {4, 4, true, true, 2.0f},       // too small to count as framed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        CaveCamera cam;
        const Sim s = cave_sim(c.w, c.h, c.ring);
        EXPECT_EQ(CaveCamera::frame_cells(s), c.ring && c.w >= 5 && c.h >= 5 ? 1 : 0);
        cam.update_zoom(s, view);
        EXPECT_EQ(cam.fit_whole, c.fit);
        EXPECT_NEAR(cam.cam.get_zoom(), c.zoom, 0.0005f);
        // Z changes nothing while the cave fits; else it steps 1.5, 2, 1, 1.5.
        EXPECT_EQ(cam.zoom_step(), !c.fit);
        if (!c.fit) {
            EXPECT_EQ(cam.cam.get_zoom(), 2.0f);
            cam.zoom_step();
            EXPECT_EQ(cam.cam.get_zoom(), 1.0f);
            cam.update_zoom(s, view);  // the next attempt keeps the step
            EXPECT_EQ(cam.cam.get_zoom(), 1.0f);
        }
    }
    CaveCamera cam;
    Sim empty;
    cam.update_zoom(empty, view);
    EXPECT_FALSE(cam.fit_whole) << "nothing before the first cave";
}

TEST(CaveCamera, FollowsTheDrawnHeroAndHoldsAfterADeathOrTheExit) {
    const Vec2 view{1280, 720};
    Sim s = cave_sim(40, 30, true);
    CaveCamera cam;
    cam.update_zoom(s, view);
    ASSERT_FALSE(cam.fit_whole);
    EXPECT_EQ(cam.focus_world(s, 0.0), Vec2(2 * 64 + 32, 2 * 64 + 32));
    s.tick(TickInput{0, false, false});  // a step right
    ASSERT_EQ(s.player_xy(), (CellXY{3, 2}));
    // A quarter into the next tick the drawn hero is still 48 px behind.
    EXPECT_EQ(cam.focus_world(s, 0.25), Vec2(3 * 64 + 32 - 48, 2 * 64 + 32));
    cam.snap(s, 1.0, view);
    cam.follow(s, 1.0, 0.0, 1.0 / 60, view);
    const Vec2 held = cam.last_target;

    // Killed: no hero on the grid, the camera holds where it was, shaking
    // around that spot.
    s.tick(TickInput{-1, false, true});
    ASSERT_LT(s.player_idx, 0);
    ASSERT_GE(s.player_dead_tick, 0);
    cam.follow(s, 0.5, 0.8, 1.0 / 60, view);
    EXPECT_EQ(cam.last_target, held);
    const Vec2 shaken = cam.cam.get_target() - held;
    EXPECT_GT(std::fabs(shaken.x) + std::fabs(shaken.y), 0.0f);
    EXPECT_LE(std::fabs(shaken.x), 0.64f * 22);
    EXPECT_FALSE(CaveCamera::lamp_visible(s));

    // A developer cell overrides the target.
    Sim t = cave_sim(40, 30, true);
    CaveCamera fixed;
    fixed.cam_cell = {10, 5};
    fixed.update_zoom(t, view);
    EXPECT_EQ(fixed.frame_target(t, 0), Vec2(10 * 64 + 32, 5 * 64 + 32));
}

TEST(CaveCamera, BeforeTheHeroIsBornTheStartDoorIsTheFocus) {
    Sim s;
    s.setup(cave_of({"aaaaaa", "a00l0a", "aaaaaa"}));
    CaveCamera cam;
    EXPECT_EQ(cam.focus_world(s, 0), Vec2(3 * 64 + 32, 64 + 32));
    Sim none;
    none.setup(cave_of({"aaa", "a0a", "aaa"}));
    EXPECT_EQ(cam.focus_world(none, 0), Vec2(-32, -32));
}

TEST(CaveCamera, AFittedCaveIsCentredBelowTheBarAndTheLampStaysOnTheHero) {
    const Vec2 view{1280, 720};
    Sim s = cave_sim(16, 9, true);
    CaveCamera cam;
    cam.update_zoom(s, view);
    ASSERT_TRUE(cam.fit_whole);
    const Vec2 t = cam.camera_target(s, 1.0);
    EXPECT_FLOAT_EQ(t.x, 16 * 64 / 2.0f);
    EXPECT_NEAR(t.y, 9 * 64 / 2.0f - 31 / 1.3996f, 0.01f);
    EXPECT_EQ(cam.lamp_position(s, 1.0), Vec2(2 * 64 + 32 + 8, 2 * 64 + 32 - 10));
    s.facing_right = false;
    cam.hero_image = true;
    EXPECT_EQ(cam.lamp_position(s, 1.0), Vec2(2 * 64 + 32 - 14, 2 * 64 + 32 - 24));
    EXPECT_TRUE(CaveCamera::lamp_visible(s));
    EXPECT_NEAR(CaveCamera::lamp_energy(0.0, 0.0), 1.7, 1e-9);
    EXPECT_NEAR(CaveCamera::lamp_energy(1.0, 0.0), 4.2, 1e-9);
}

TEST(CaveCamera, AmbientLightBySkinLessonAndDarkMode) {
    struct Case {
        const char* skin;
        bool lesson, dark;
        Color c;
    } cases[] = {
        {"crystal", false, false, {0.27f, 0.3f, 0.4f}}, {"petra", false, false, {0.34f, 0.27f, 0.24f}},
        {"ice", false, false, {0.36f, 0.4f, 0.52f}},    {"volcano", false, false, {0.4f, 0.26f, 0.22f}},
        {"mine", false, false, {0.42f, 0.39f, 0.38f}},  {"", false, false, {0.2f, 0.19f, 0.25f}},
        {"mine", true, false, {0.58f, 0.55f, 0.6f}},    {"ice", true, true, {0.012f, 0.012f, 0.018f}},
    };
    for (const Case& c : cases) EXPECT_EQ(CaveCamera::ambient(c.skin, c.lesson, c.dark), c.c) << c.skin;
    EXPECT_EQ(CaveCamera::lamp_scale(false), 1.55f);
    EXPECT_EQ(CaveCamera::lamp_scale(true), 1.15f);
}

}  // namespace
}  // namespace zumro::cave::test
