// The plain side of the dig scene's look: where the digger is shown, the
// lamp, the camera's aim, the sandbox brush, the boulder scattering, the
// lighting quality with its watch and speed test, and the effects' answers
// to the simulation's events. Headless, on small hand-built worlds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/camera2d.h"
#include "scripts/creatures.h"
#include "scripts/dig_camera.h"
#include "scripts/dig_fx.h"
#include "scripts/rocks.h"
#include "scripts/run.h"
#include "scripts/speed_test.h"
#include "scripts/terrain_tools.h"
#include "tests/scripts/dig_fixture.h"
#include "tests/scripts/dig_look_fixture.h"

using namespace zumro::dig;
using namespace zumro::dig::test;

namespace {

// A boxed cave with a floor, a digger on it, the bodies, creatures and a run.
struct Scene : BoxedLevel {
    // The base part of Scene is built before this member, so f and heard already exist here.
    // Whatever the effects do can be read back from the scene's own state and port.
    DigEffects fx{f, heard, 7};

    // Cells are 4 px wide, so floor row 60 begins at y = 240 and the digger's feet rest on it. The
    // spawn point is set 160 px away from him, which makes a respawn visible as a change of
    // position.
    Scene() : BoxedLevel(120, 80, 60, 3) {
        pabo.pos = {200, 240};
        f.spawn_pos = {40, 240};
    }
    int count(Particle::Tex t) const {
        int n = 0;
        for (const Particle& p : f.particles) n += p.t == t;
        return n;
    }
    // assign replaces whatever the list held, so the size afterwards is exactly n.
    void fill_particles(size_t n) { f.particles.assign(n, Particle{.p = {}, .v = {}, .l = 10, .m = 10}); }
};

}  // namespace

// ---------------------------------------------------------------- terrain tools

TEST(DigLamp, ReachShrinksWithTheAirBelowThirtyPerCent) {
    struct Case {
        bool dev;
        double air, reach;
    };
    // Above 30 % air the reach stays at 460; below, it runs straight down to 138. Half of that
    // span, 0.15, gives 138 + (460 - 138) / 2 = 299. Negative and NaN air both count as empty, and
    // dev mode ignores the air.
    for (Case c :
         {Case{false, 1.0, 460}, Case{false, 0.3, 460}, Case{false, 0.15, 299}, Case{false, 0.0, 138},
          Case{false, -1.0, 138}, Case{false, NAN, 138}, Case{true, 0.0, 460}})
        EXPECT_NEAR(TerrainTools::lamp_radius(c.dev, c.air), c.reach, 1e-9) << c.dev << " " << c.air;
    // The lamp sits 6 px to the side the digger faces and 8 px above the given point.
    EXPECT_EQ(TerrainTools::lamp_pos({100, 200}, -1), (Vec2{94, 192}));
    EXPECT_EQ(TerrainTools::lamp_pos({100, 200}, 1), (Vec2{106, 192}));
}

// The shown place is a blend of the previous and the current feet, e.g. 290 + (300 - 290) * 0.5 =
// 295, with the fraction held to 0..1. A gap of more than 80 px is taken as a jump and shows the
// current feet at once. The last case uses fraction 0 because a glide would return the previous
// place there, so the two rules can't be confused.
TEST(DigShownPosition, GlidesBetweenTicksButJumpsOnARespawn) {
    const Vec2 feet{300, 400};
    struct Case {
        Vec2 prev;
        double fraction;
        Vec2 want;
    };
    for (Case c : {Case{{}, 0.5, feet},                 // before the first tick
                   Case{{290, 400}, 0.5, {295, 400}},   // between the ticks
                   Case{{290, 400}, 7.0, feet},         // fraction clamped
                   Case{{290, 400}, -1.0, {290, 400}},  //
                   Case{{300, 900}, 0.5, feet},         // a respawn 500 px away
                   Case{{300, 481}, 0.0, feet}})        // just beyond 80 px
        EXPECT_EQ(TerrainTools::pabo_shown(c.prev, feet, c.fraction), c.want) << c.prev.x << "," << c.prev.y;
    EXPECT_EQ(TerrainTools::shown_centre(feet), (Vec2{300, 386}));
}

TEST(DigCameraAim, FollowsTheDiggerOrTheCamCellWithShake) {
    // A cam cell of {-1, -1} means none is set and the aim stays on the digger.
    EXPECT_EQ(TerrainTools::camera_target({50, 60}, {-1, -1}, 0, 1, 1), (Vec2{50, 60}));
    // A set cell replaces the digger and is turned into pixels: 100 * 4 = 400, 200 * 4 = 800.
    EXPECT_EQ(TerrainTools::camera_target({50, 60}, {100, 200}, 0, 1, 1), (Vec2{400, 800}));
    EXPECT_EQ(TerrainTools::camera_target({50, 60}, {100, 200}, 1, 1, -1), (Vec2{422, 778}));
    // The offset grows with the square of the shake: 22 px at full shake, but 22 * 0.5 * 0.5 = 5.5
    // px at half, so x goes from 50 to 44.5. The last two arguments give the direction on each
    // axis.
    EXPECT_EQ(TerrainTools::camera_target({50, 60}, {-1, -1}, 0.5, -1, 0), (Vec2{44.5, 60}));
}

// The world is 448 x 720 cells of 4 px, hence the limits 1792 and 2880. The aims lie on corners,
// outside the world and near the top edge, and each gets a new camera and 200 frames at full
// shake, so the limit has to hold after the shake is added. The 0.01 leaves room for float
// rounding.
TEST(DigCameraAim, NeverShowsOutsideTheWorldEvenShaking) {
    const zumro::Vec2 vp{1280, 720};
    for (Vec2 aim : {Vec2{0, 0}, Vec2{1792, 2880}, Vec2{-500, 3500}, Vec2{896, 10}}) {
        DigCamera cam(5);
        for (int i = 0; i < 200; ++i) {
            cam.follow(1.0 / 60, aim, {-1, -1}, 1.0, vp);
            const zumro::Rect2 seen = cam.visible(vp);
            ASSERT_GE(seen.pos.x, -0.01f);
            ASSERT_GE(seen.pos.y, -0.01f);
            ASSERT_LE(seen.end().x, 1792.01f);
            ASSERT_LE(seen.end().y, 2880.01f);
        }
        // A zoom of 1.5 shows 1280 / 1.5 = 853.3 px of the world's width. Keeping the view inside
        // must not be done by changing the zoom.
        EXPECT_NEAR(cam.visible(vp).size.x, 1280 / 1.5, 0.5);
    }
}

TEST(DigSandbox, BrushFillsOnlyAirAndTheKeysChooseMaterials) {
    World w = boxed(40, 40);
    fill(w, 1, 20, 38, 38, DIRT);
    // Pixel (41, 103) falls in cell (10, 25), deep enough in the dirt that the whole brush lies
    // over filled cells.
    EXPECT_EQ(TerrainTools::paint(w, {4 * 10 + 1, 4 * 25 + 3}, SAND), 0);  // over dirt: nothing
    EXPECT_EQ(count_of(w, SAND), 0);
    // Pixel (43.9, 40.5) rounds down to cell (10, 10). The brush takes the cells with dx² + dy² <=
    // 9, which are 29, and returns how many it filled.
    EXPECT_EQ(TerrainTools::paint(w, {4 * 10 + 3.9, 4 * 10 + 0.5}, WATER), 29);  // a cave: a disc of 29
    EXPECT_EQ(w.get_cell(10, 7), WATER);
    EXPECT_EQ(w.get_cell(13, 10), WATER);
    EXPECT_EQ(w.get_cell(12, 12), WATER);  // 2² + 2² = 8 <= 9 is in, 3² + 1² is not
    EXPECT_EQ(w.get_cell(13, 11), AIR);
    // Painting left the dirt alone, so this count is a fair start for measuring what the carving
    // removes.
    const int at = count_of(w, DIRT);
    EXPECT_GT(TerrainTools::carve_at(w, {4 * 20, 4 * 20}).cells, 0);
    EXPECT_LT(count_of(w, DIRT), at);

    // The index is the number key. Keys 0 and 9 choose nothing and give -1, which a caller has to
    // check before using the result as a material.
    const int want[] = {-1, SAND, DIRT, WATER, LAVA, ROCK, GOLD, GAS, STEAM, -1};
    for (int k = 0; k <= 9; ++k) EXPECT_EQ(TerrainTools::material_for_key(k), want[k]) << k;
}

TEST(DigScatter, PlacesBoulderOnlyInOpenCavesAndRepeats) {
    World solid = boxed(448, 720);
    fill(solid, 1, 1, 446, 716, DIRT);
    Rocks none(&solid, 1);
    // The result is the number of boulders placed, which may be less than the 14 asked for. In a
    // level full of dirt the search must still come to an end.
    EXPECT_EQ(TerrainTools::scatter_rocks(solid, none, 14, 7), 0);  // gives up after its tries
    EXPECT_TRUE(none.bodies.empty());

    World open = boxed(448, 720);
    // The two Rocks have different seeds of their own, so equal boulders below show that the
    // places depend on the seed passed to scatter_rocks.
    Rocks a(&open, 1), b(&open, 2);
    EXPECT_EQ(TerrainTools::scatter_rocks(open, a, 14, 7), 14);
    EXPECT_EQ(TerrainTools::scatter_rocks(open, b, 14, 7), 14);
    for (size_t i = 0; i < 14; ++i) {
        const Boulder& r = a.bodies[i];
        EXPECT_EQ(r.p, b.bodies[i].p);  // the same seed, the same boulders
        EXPECT_GE(r.r, 12.0);
        EXPECT_LE(r.r, 26.0);
        // The margins are 30 cells on each side (120 / 4 and 448 - 1672 / 4); the rows run from
        // 110 to 660, which keeps boulders away from the top and bottom of the level.
        EXPECT_GE(r.p.x, 120.0);
        EXPECT_LE(r.p.x, 1672.0);
        EXPECT_GE(r.p.y, 440.0);
        EXPECT_LE(r.p.y, 2640.0);
    }
    // A spot is clear only when every second cell of its disc is air.
    World w = boxed(60, 60);
    EXPECT_TRUE(TerrainTools::clear_spot(w, 30, 30, 12));
    put(w, 30 + 4, 30, ROCK);  // on the disc's sampled ring (rc = 4)
    EXPECT_FALSE(TerrainTools::clear_spot(w, 30, 30, 12));
    // The first rock is taken out again so that the next check depends on the one between the
    // samples alone.
    put(w, 30 + 4, 30, AIR);
    // Samples are two cells apart from the centre: offset 4 is looked at, offset 1 is not. A
    // single filled cell can therefore go unnoticed, the price of testing fewer cells.
    put(w, 31, 30, ROCK);  // between the samples
    EXPECT_TRUE(TerrainTools::clear_spot(w, 30, 30, 12));
}

// ------------------------------------------------------------------ speed test

TEST(DigQuality, StartsFromTheRecordAPhoneWithoutSaveOrTheOption) {
    struct Case {
        int record;
        bool mobile, has_save;
        int forced, want;
        bool locked;
    };
    // In order: the record's quality is kept; a phone with no save starts at 1; a phone with a
    // save keeps its record, 2 or 0. A forced value of -1 means no option was given. Any other
    // value wins over the record and locks the quality, and 9 is brought down to the highest
    // level, 2.
    for (Case c : {Case{2, false, false, -1, 2, false}, Case{2, true, false, -1, 1, false},
                   Case{2, true, true, -1, 2, false}, Case{0, true, true, -1, 0, false},
                   Case{2, true, false, 0, 0, true}, Case{1, false, true, 9, 2, true}}) {
        DigSceneState f;
        SpeedTest::start_quality(f, c.record, c.mobile, c.has_save, c.forced);
        EXPECT_EQ(f.quality, c.want) << c.record << c.mobile << c.has_save << c.forced;
        EXPECT_EQ(f.quality_locked, c.locked);
    }
}

// The watch waits 8 s of play, then judges windows of 4 s. Two slow windows in a row take the
// quality down one level and store it in the record; a fast window in between sets the count back
// to 0.
TEST(DigQuality, TwoSlowWindowsAfterEightSecondsLowerIt) {
    zumro::Progress record;
    SpeedTest s;
    s.record = &record;
    DigSceneState f;
    f.mode = "play";
    f.quality = 2;
    // Feeds whole frames at a steady rate and returns the last message that was not empty. The
    // frame count is rounded, e.g. 36 * 4.1 = 147.6 becomes 148, just past the end of a 4 s
    // window.
    auto frames = [&](double fps, double seconds, bool shot = false) {
        std::string said;
        for (int i = 0; i < static_cast<int>(std::lround(seconds * fps)); ++i) {
            std::string m = s.watch(1.0 / fps, f, shot);
            if (!m.empty()) said = m;
        }
        return said;
    };
    EXPECT_EQ(frames(36, 8), "");  // the first 8 s measure nothing
    EXPECT_EQ(frames(36, 4.1), "");
    EXPECT_EQ(s.slow_windows, 1);
    EXPECT_EQ(frames(36, 4.1), SpeedTest::LOWERED_TEXT);
    EXPECT_EQ(f.quality, 1);
    EXPECT_EQ(record.quality, 1);
    EXPECT_FALSE(f.quality_locked);  // two more slow windows lower it again

    // One slow window followed by a fast one lowers nothing.
    EXPECT_EQ(frames(36, 4.1), "");
    EXPECT_EQ(frames(60, 4.1), "");
    EXPECT_EQ(s.slow_windows, 0);
    EXPECT_EQ(f.quality, 1);

    // A pause starts the grace again; a shot, a lock or quality 0 stop the watch.
    f.mode = "pause";
    // Time outside play clears play_clock, so the 8 s grace has to pass again before anything is
    // measured.
    frames(36, 1);
    EXPECT_EQ(s.play_clock, 0);
    f.mode = "play";
    // 17 s hold the 8 s grace and two windows of 4 s, 16 s together, with a second to spare. That
    // is enough for exactly one step, from 1 to 0.
    EXPECT_EQ(frames(20, 17), SpeedTest::LOWERED_TEXT);
    EXPECT_EQ(f.quality, 0);
    EXPECT_EQ(frames(20, 30), "");
    // The quality is raised by hand so that there is something to lower; otherwise the level 0
    // rule would hide whether the shot and the lock work.
    f.quality = 2;
    EXPECT_EQ(frames(20, 30, true), "");
    f.quality_locked = true;
    EXPECT_EQ(frames(20, 30), "");
    EXPECT_EQ(f.quality, 2);
}

// The script is a plain function of the tick, so each run gets the same input: walk right, dig
// down from 120, dig right from 300, walk left from 420 with short jumps, and nothing from 520 on.
// The cases stand on both sides of each change, such as 119 and 120, and a jump lasts from 440 to
// 443.
TEST(DigSpeedTest, ScriptedInputByTick) {
    struct Case {
        int t;
        double move;
        bool jump, dig;
        int dx, dy;
    };
    for (Case c :
         {Case{0, 1, false, false, 0, 0}, Case{119, 1, false, false, 0, 0}, Case{120, 0, false, true, 0, 1},
          Case{299, 0, false, true, 0, 1}, Case{300, 0, false, true, 1, 0}, Case{419, 0, false, true, 1, 0},
          Case{420, -1, false, false, 0, 0}, Case{440, -1, true, false, 0, 0},
          Case{443, -1, true, false, 0, 0}, Case{444, -1, false, false, 0, 0},
          Case{480, -1, true, false, 0, 0}, Case{519, -1, false, false, 0, 0},
          Case{520, 0, false, false, 0, 0}, Case{9999, 0, false, false, 0, 0}}) {
        const DigInput in = SpeedTest::bench_input(c.t);
        EXPECT_EQ(in.move, c.move) << c.t;
        EXPECT_EQ(in.jump, c.jump) << c.t;
        EXPECT_EQ(in.dig, c.dig) << c.t;
        EXPECT_EQ(in.dx, c.dx) << c.t;
        EXPECT_EQ(in.dy, c.dy) << c.t;
        EXPECT_FALSE(in.down);
        EXPECT_EQ(in.face, 0);
    }
}

TEST(DigSpeedTest, UpkeepDropsTwoVolleysAndRainsMeanwhile) {
    Scene s;
    World big = boxed(448, 720);
    // The big level is assigned into the world the digger, rocks and creatures already point to.
    // Their pointers stay good, which would not be so if a second World took its place.
    s.world = big;
    s.pabo.pos = {800, 600};
    SpeedTest t;
    DigBodies b = s.bodies();
    int tnt_at_150 = 0, rained_at = -1;
    for (int i = 0; i < 480; ++i) {
        // The cell is emptied before each tick, so sand found in it afterwards must have come from
        // that very tick.
        s.world.set_cell(70, 3, AIR);
        t.bench_tick(b, s.fx);
        if (t.bench_frames == 150) tnt_at_150 = static_cast<int>(s.rocks.bodies.size());
        if (rained_at < 0 && s.world.get_cell(70, 3) == SAND) rained_at = t.bench_frames;
    }
    // One volley is six sticks. The total of 12 after 480 ticks shows that a second one followed
    // and no third.
    EXPECT_EQ(tnt_at_150, 6);
    EXPECT_EQ(s.rocks.bodies.size(), 12u);
    for (const Boulder& r : s.rocks.bodies) {
        EXPECT_EQ(r.kind, Boulder::TNT);
        EXPECT_EQ(r.v.y, -140.0);
        EXPECT_LE(std::abs(r.v.x), 80.0);
        // Nothing here steps the bodies or the digger, so the sticks of both volleys are still at
        // the throwing point with their first speed.
        EXPECT_EQ(r.p, s.pabo.center() + Vec2(0, -6));
    }
    EXPECT_EQ(rained_at, 102);
    EXPECT_EQ(s.world.get_cell(130, 3), WATER);
    // The last rainy tick may have left sand here, so it is cleared once more before checking that
    // no new sand falls.
    s.world.set_cell(70, 3, AIR);
    t.bench_tick(b, s.fx);  // tick 481: the rain has stopped
    EXPECT_EQ(s.world.get_cell(70, 3), AIR);
    EXPECT_EQ(s.heard.keys.front(), "tnt_throw");
}

TEST(DigSpeedTest, FiguresAndTheBenchmarkLine) {
    SpeedTest t;
    // The times go in as seconds per frame and the simulation as microseconds, so 2000 comes out
    // as 2.0 ms. The slow frames are put at the end, but the figures are taken from the sorted
    // list.
    for (int i = 0; i < 600; ++i) t.record_frame(i == 594 ? 0.05 : (i > 594 ? 0.1 : 0.01), 2000);
    // Sorted: 594 of 10 ms, then 50 ms, then five of 100 ms.
    const BenchFigures g = t.figures();
    EXPECT_EQ(g.n, 600);
    // The 99 % mark of 600 frames is index 600 * 0.99 = 594, the one 50 ms frame between the fast
    // ones and the five worst. As a rate that is 1000 / 50 = 20.
    EXPECT_NEAR(g.p99_ms, 50, 1e-9);
    EXPECT_NEAR(g.p99_fps, 20, 1e-9);
    EXPECT_NEAR(g.worst_ms, 100, 1e-9);
    // The average is frames over total time, not the mean of the rates: 600 / 6.49 s is about
    // 92.4, printed as 92.
    EXPECT_NEAR(g.avg_fps, 600 / (594 * 0.01 + 0.05 + 0.5), 1e-9);
    EXPECT_NEAR(g.sim_ms, 2.0, 1e-12);
    EXPECT_EQ(t.bench_line(),
              "BENCH real run: 600 frames, average 92 FPS, slowest 1% of frames take 50.0 ms (20 FPS), "
              "worst frame 100.0 ms, avg sim 2.00 ms");
    EXPECT_EQ(SpeedTest{}.figures().n, 0);  // nothing recorded: no division by nothing
}

TEST(DigSpeedTest, ChoosesTheHighestQualityThatKeptFluid) {
    using R = SpeedPhaseResult;
    // Quality 2 fails with 48 and quality 1 passes with 58, so 1 wins although 0 is faster still.
    EXPECT_EQ(SpeedTest::choose({R{2, 48, 35}, R{1, 58, 31}, R{0, 90, 60}}), 1);
    // 49 is not enough, while 50 in the next case passes, so the limit itself counts as fluid.
    // When no level passes, the answer is 0, the same as for an empty list.
    EXPECT_EQ(SpeedTest::choose({R{2, 48, 35}, R{1, 49, 31}, R{0, 45, 29}}), 0);
    EXPECT_EQ(SpeedTest::choose({R{2, 50, 30}, R{1, 58, 31}, R{0, 90, 60}}), 2);
    EXPECT_EQ(SpeedTest::choose({}), 0);
}

// Drives the whole test as the game would: start, frames until record_frame reports the phase
// full, finish_bench, and so on for qualities 2, 1 and 0. The quality is locked throughout so that
// the slow-frame watch can't change the level being measured.
TEST(DigSpeedTest, ThreePhasesThenTheChoiceIsLockedAndSaved) {
    zumro::Progress record;
    record.quality = 2;
    int saves = 0;
    std::vector<std::string> printed;
    SpeedTest t;
    t.record = &record;
    t.save = [&] { ++saves; };
    t.print = [&](const std::string& l) { printed.push_back(l); };
    DigSceneState f;
    f.quality = 1;
    // A seed other than 7 shows that start sets its own, which gives the three phases the same
    // level to measure.
    f.seed_v = 12;
    bool creatures = false;
    t.start(f, creatures);
    EXPECT_TRUE(t.speed_active && t.bench && f.dev_mode && creatures);
    EXPECT_EQ(f.seed_v, 7);
    // Each phase runs at one steady rate, so its average and its slowest moments come out alike;
    // that is why the row below shows 55 twice.
    const double fps[3] = {40, 55, 90};  // quality 2 too slow, 1 passes, 0 passes
    for (int phase = 0; phase < 3; ++phase) {
        EXPECT_EQ(f.quality, 2 - phase);
        EXPECT_TRUE(f.quality_locked);
        EXPECT_NE(
            t.hud_text(f.quality).find("المرحلة " + std::to_string(phase + 1) + " من 3 — جودة الإضاءة: " +
                                       std::string(SpeedTest::quality_name(2 - phase))),
            std::string::npos);
        while (!t.record_frame(1.0 / fps[phase], 1500)) t.bench_frames++;
        // The last phase asks for a new game too: by then dev mode and the creatures switch have
        // been put back, and play goes on in a fresh level.
        EXPECT_EQ(t.finish_bench(f, creatures), SpeedTest::Next::NEW_GAME);
        if (phase < 2) {
            // The scripted input goes by this counter, so the next phase must begin again at tick
            // 0.
            EXPECT_EQ(t.bench_frames, 0);
        }
    }
    EXPECT_FALSE(t.speed_active || t.bench);
    EXPECT_FALSE(f.dev_mode || creatures);
    // Of 40, 55 and 90 the first is too slow, so the highest level that passed is 1. The lock
    // stays on after the test, so the watch leaves the measured choice alone.
    EXPECT_EQ(f.quality, 1);
    EXPECT_TRUE(f.quality_locked);
    EXPECT_EQ(record.quality, 1);
    // The choice is saved once at the end, not after each phase.
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(t.speed_show_result);
    // Results are kept in the order the phases ran, 2, 1, 0, so index 1 happens to be quality 1 as
    // well.
    ASSERT_EQ(t.speed_results.size(), 3u);
    EXPECT_NEAR(t.speed_results[1].avg, 55, 1e-6);
    EXPECT_NEAR(t.speed_results[1].sim, 1.5, 1e-9);
    EXPECT_EQ(printed.size(), 4u);

    const SpeedScreen scr = t.result_screen("هاتف", "Mesa", 1280, 720, f.quality);
    EXPECT_EQ(scr.title, "نتيجة اختبار السرعة");
    EXPECT_EQ(scr.body, "الجهاز: هاتف\nكرت الشاشة: Mesa\nالدقة: 1280x720");
    // One row for each phase and a last one for the chosen quality.
    ASSERT_EQ(scr.rows.size(), 4u);
    EXPECT_EQ(scr.rows[1], "إضاءة متوسطة: متوسط 55 إطار/ث • أبطأ لحظاتها 55 • فيزياء 1.5 ms");
    EXPECT_EQ(scr.rows[3], "الجودة المختارة لك: متوسطة");
    EXPECT_EQ(scr.footer, "صوّر هالشاشة وابعتها لي   •   Enter: متابعة");
}

// start has already raised the quality to 2, locked it and turned on dev mode and creatures.
// Ending with false must bring back the values from before start, leave the record as it was and
// drop the frames taken so far.
TEST(DigSpeedTest, CutShortRestoresEverythingAndSavesNothing) {
    zumro::Progress record;
    record.quality = 2;
    int saves = 0;
    SpeedTest t;
    t.record = &record;
    t.save = [&] { ++saves; };
    DigSceneState f;
    f.quality = 1;
    f.quality_locked = false;
    bool creatures = false;
    t.start(f, creatures);
    t.record_frame(0.02, 100);
    t.end(false, f, creatures);
    EXPECT_EQ(f.quality, 1);
    EXPECT_FALSE(f.quality_locked || f.dev_mode || creatures || t.speed_show_result || t.bench);
    EXPECT_EQ(record.quality, 2);
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(t.frame_times.empty());

    // The benchmark alone prints its line and quits.
    std::vector<std::string> printed;
    SpeedTest b;
    b.print = [&](const std::string& l) { printed.push_back(l); };
    // bench is set without start, so speed_active stays off. That is what makes finish_bench
    // answer QUIT here and NEW_GAME in the speed test.
    b.bench = true;
    b.record_frame(0.016, 100);
    EXPECT_EQ(b.finish_bench(f, creatures), SpeedTest::Next::QUIT);
    ASSERT_EQ(printed.size(), 1u);
    // rfind with position 0 can match at the very start only, so this tests the beginning of the
    // line.
    EXPECT_EQ(printed[0].rfind("BENCH real run: 1 frames", 0), 0u);
    SpeedTest silent;  // no printer: a player's run prints nothing
    EXPECT_EQ(silent.finish_bench(f, creatures), SpeedTest::Next::QUIT);
}

// --------------------------------------------------------------------- effects

TEST(DigFxBlast, DynamiteKillsWithinItsReachAndPushesBeyond) {
    struct Case {
        double dist;
        bool dies;
        double push;
    };
    // The deadly reach ends between 58 and 58.6 px. Beyond it the push fades evenly to zero at
    // 169.5 px: at 100 px it is 700 * (1 - 100 / 169.5) = 287.02.
    for (Case c : {Case{58, true, 0}, Case{58.6, false, 700 * (1 - 58.6 / 169.5)}, Case{100, false, 287.02},
                   Case{169.6, false, 0}}) {
        Scene s;
        // The blast is to the left of the digger, so a push away from it is a positive x speed.
        const Vec2 blast = s.pabo.center() + Vec2{-c.dist, 0};
        DigBodies b = s.bodies();
        s.fx.boom_fx(blast, 15, b);
        EXPECT_EQ(s.f.dead_t > 0, c.dies) << c.dist;
        if (c.dies) {
            EXPECT_EQ(s.f.score_msg, DigEffects::BLOWN_BY_TNT);
        }
        EXPECT_NEAR(s.pabo.vel.x, c.push, 0.01) << c.dist;
        // The hero speaks when he was pushed and lived; neither a death nor a blast out of reach
        // brings this line.
        EXPECT_EQ(s.heard.find("hero:hero_blast_2") != nullptr, c.push > 0) << c.dist;
        EXPECT_EQ(s.f.shake, 1.0);
        EXPECT_EQ(s.f.flash, 1.0);
        EXPECT_EQ(s.heard.keys.front(), "explosion");
    }
    Scene s;  // a small blast that kills is the gas's
    DigBodies b = s.bodies();
    s.fx.boom_fx(s.pabo.center(), 5, b);
    EXPECT_EQ(s.f.score_msg, DigEffects::BLOWN_BY_GAS);
}

TEST(DigFxBlast, AGasBlastOfFiveCells) {
    Scene s;
    // Far outside the box the digger is neither hurt nor pushed, so the particles and sounds
    // counted below belong to the blast alone.
    s.pabo.pos = {4000, 4000};
    DigBodies b = s.bodies();
    s.fx.boom_fx({200, 100}, 5, b);
    int sparks = 0, smoke = 0;
    for (const Particle& p : s.f.particles) {
        if (p.t != Particle::NONE) continue;
        (p.g == 700 ? sparks : smoke)++;
    }
    EXPECT_EQ(sparks, 17);
    EXPECT_EQ(smoke, 6);
    EXPECT_EQ(s.count(Particle::SMOKE), 2);
    EXPECT_EQ(s.count(Particle::DUST), 1);
    ASSERT_EQ(s.heard.calls.size(), 1u);
    EXPECT_EQ(s.heard.calls[0].key, "explosion_small");
    // Loudness, pitch and shake follow the radius as a share of 15: 5 / 15 = 1/3. The volume
    // climbs from 0.35 towards 1, and the pitch drops from 1.5 towards 1, so bigger blasts sound
    // louder and deeper.
    EXPECT_NEAR(s.heard.calls[0].vol, 0.35 + 0.65 / 3, 1e-9);
    EXPECT_NEAR(s.heard.calls[0].pitch, 1.5 - 0.5 / 3, 1e-9);
    EXPECT_EQ(s.heard.calls[0].gap, 110);
    EXPECT_NEAR(s.f.shake, 1.0 / 3, 1e-12);
}

TEST(DigFxGas, BurningCellsWhooshAndThreeOrMoreExplode) {
    for (int n : {0, 2, 3, 100}) {
        Scene s;
        s.pabo.pos = {4000, 4000};
        // n burning cells in rows 10.. of columns 20..29 (ten to a row).
        for (int i = 0; i < n; ++i) s.world.burns.push_back((10 + i / 10) * s.world.W + 20 + i % 10);
        DigBodies b = s.bodies();
        s.fx.gas_explosions(b);
        // The list is emptied even when too few cells burned for a blast; otherwise the same cells
        // would count again on the next call.
        EXPECT_TRUE(s.world.burns.empty());
        EXPECT_EQ(s.heard.find("fire_whoosh") != nullptr, n > 0) << n;
        // The explosion is not played here but left as an event among the rocks' events, with its
        // centre in pixels.
        const bool boom = !s.rocks.events.empty();
        EXPECT_EQ(boom, n >= 3) << n;
        if (!boom) continue;
        const BodyEvent& e = s.rocks.events.back();
        EXPECT_EQ(e.kind, BodyEvent::BOOM);
        // The radius grows with the root of the count: 2 + 0.55 * √3 is about 2.95 for 3 cells,
        // and 2 + 0.55 * 10 = 7.5 for 100.
        EXPECT_NEAR(e.radius, n == 3 ? 2.0 + 0.55 * std::sqrt(3.0) : 7.5, 1e-9);
        // The blast starts at the middle of the burning cells. Columns 20, 21 and 22 average 21,
        // and adding half a cell gives (21 + 0.5) * 4 = 86 px.
        const double mean_col = n == 3 ? 21 : 24.5, mean_row = n == 3 ? 10 : 14.5;
        EXPECT_NEAR(e.x, (mean_col + 0.5) * 4, 1e-9);
        EXPECT_NEAR(e.y, (mean_row + 0.5) * 4, 1e-9);
    }
}

// The cap is a limit for decoration: dirt, steam, puffs and crumbs are refused when the list is
// full. Blasts and pickups tell the player something, so they go past it, and the list can grow
// beyond MAX_PARTICLES.
TEST(DigFxCap, AFullListTakesOnlyBlastsAndPickups) {
    Scene s;
    s.pabo.pos = {4000, 4000};
    s.fill_particles(DigEffects::MAX_PARTICLES);
    s.fx.spawn_dirt({10, 10}, 5);
    s.fx.spawn_steam({10, 10});
    s.fx.spawn_puff({10, 10}, true, 8);
    s.rocks.add_rock({200, 200}, 14)->crushed.push_back({3, 3});
    DigBodies b = s.bodies();
    s.fx.body_reactions(b);  // the crumb of the crushed sand cell
    EXPECT_EQ(s.f.particles.size(), DigEffects::MAX_PARTICLES);
    s.fx.boom_fx({10, 10}, 15, b);
    EXPECT_EQ(s.f.particles.size(), DigEffects::MAX_PARTICLES + 44 + 16);
    s.fx.spawn_pickup(Particle::PICKUP_GOLD, s.pabo);
    EXPECT_EQ(s.count(Particle::PICKUP_GOLD), 1);

    // Below the cap each spawner adds its own.
    Scene t;
    t.fx.spawn_dirt({10, 10}, 5);
    t.fx.spawn_steam({10, 10});
    t.fx.spawn_puff({10, 10}, false, 8);
    EXPECT_EQ(t.f.particles.size(), 10u);
    // The flags are indexed by the particle's picture. With the flag off the puff is not added at
    // all, so the size stays at 10.
    t.fx.images[static_cast<size_t>(Particle::DUST)] = false;  // a picture the drawing cannot show
    t.fx.spawn_puff({10, 10}, false, 8);
    EXPECT_EQ(t.f.particles.size(), 10u);
}

TEST(DigFxBoulders, HitsSplitsCrumbsAndTheCrushingTest) {
    struct Hit {
        double speed;
        bool heard;
        double vol, shake;
        int dirt;
        double puff;
    };
    // The volume is speed / 900 held to 0.35..1 and the shake is speed / 3000. Dirt and puff both
    // follow speed / 60 within their own limits: 1500 gives 25, cut to 12 and 20, while 270 gives
    // 4.5, which becomes 4 bits of dirt and a puff of 6. A hit at 200 is too soft to notice.
    for (Hit h : {Hit{200, false, 0, 0, 0, 0}, Hit{600, true, 600.0 / 900, 0.2, 10, 10},
                  Hit{1500, true, 1, 0.5, 12, 20}, Hit{270, true, 0.35, 0.09, 4, 6}}) {
        Scene s;
        s.rocks.events.push_back({BodyEvent::ROCK_HIT, 100, 100, h.speed, 0});
        DigBodies b = s.bodies();
        s.fx.body_reactions(b);
        const HeardPort::Call* c = s.heard.find("rock_land");
        EXPECT_EQ(c != nullptr, h.heard) << h.speed;
        if (!c) {
            EXPECT_TRUE(s.f.particles.empty());
            continue;
        }
        EXPECT_NEAR(c->vol, h.vol, 1e-9);
        EXPECT_NEAR(s.f.shake, h.shake, 1e-9);
        EXPECT_EQ(static_cast<int>(s.f.particles.size()) - s.count(Particle::DUST), h.dirt);
        ASSERT_EQ(s.count(Particle::DUST), 1);
        // The puff is added after the dirt, so it is the last particle in the list.
        EXPECT_NEAR(s.f.particles.back().s, h.puff, 1e-9);
    }
}

TEST(DigFxBoulders, AFallingRockCrushesOnlyFromAboveAndFast) {
    struct Case {
        Vec2 offset;  // rock centre from the digger's centre
        double speed;
        bool crushed;
    };
    // The first case is the deadly one, and each of the others changes one thing: level with the
    // digger, too slow, hardly above him, or too high to touch him.
    for (Case c : {Case{{0, -20}, 300, true}, Case{{0, 0}, 300, false}, Case{{0, -20}, 200, false},
                   Case{{0, -4}, 300, false}, Case{{0, -26}, 300, false}}) {
        Scene s;
        s.pabo.pos = {200, 100};
        s.rocks.add_rock(s.pabo.center() + c.offset, 14, {0, c.speed});
        DigBodies b = s.bodies();
        s.fx.body_reactions(b);
        EXPECT_EQ(s.f.score_msg == DigEffects::CRUSHED_BY_BOULDER, c.crushed) << c.offset.y << " " << c.speed;
    }
}

TEST(DigFxDeath, MessagesTheBagAndTheRespawn) {
    struct Case {
        int gold;
        bool dev;
        std::string msg;
    };
    const std::string cause = "غرقت";
    // The words about the lost load are added when the bag held something. In dev mode the digger
    // dies with the plain message, keeps his gold, and the run counts no death.
    for (Case c :
         {Case{0, false, cause}, Case{3, false, cause + " — ضاع اللي كنت شايله"}, Case{3, true, cause}}) {
        Scene s;
        s.f.dev_mode = c.dev;
        s.pabo.gold = c.gold;
        s.pabo.hazard = Pabo::DROWNED;
        DigBodies b = s.bodies();
        EXPECT_TRUE(s.fx.hazard_check(b));
        EXPECT_EQ(s.f.score_msg, c.msg);
        EXPECT_EQ(s.pabo.gold, c.dev ? 3 : 0);
        EXPECT_EQ(s.run.deaths, c.dev ? 0 : 1);
        EXPECT_EQ(s.f.dead_t, DigEffects::DEATH_PAUSE_S);
        EXPECT_EQ(s.heard.keys, (std::vector<std::string>{"player_death", "vo:death"}));
        EXPECT_TRUE(s.heard.calls[1].interrupt);
        EXPECT_EQ(s.f.particles.size(), 18u);

        s.fx.die("again", b);  // a death in the pause is ignored
        EXPECT_EQ(s.f.score_msg, c.msg);
        // 95 ticks are 1.583 s, still inside the pause. Two more make 1.617 s, past its end, with
        // no need for the sum of many 1/60 steps to be exact.
        for (int i = 0; i < 95; ++i) s.fx.death_tick(1.0 / 60, b);
        EXPECT_GT(s.f.dead_t, 0);
        // A speed is given during the pause so that the check for zero proves the respawn cleared
        // it.
        s.pabo.vel = {50, 50};
        for (int i = 0; i < 2; ++i) s.fx.death_tick(1.0 / 60, b);
        EXPECT_EQ(s.f.dead_t, 0);
        EXPECT_EQ(s.pabo.pos, s.f.spawn_pos);
        EXPECT_EQ(s.pabo.vel, Vec2{});
        EXPECT_TRUE(s.f.score_msg.empty());
    }
    // Burnt by lava or fire: the hero's own line.
    for (Pabo::Hazard h : {Pabo::LAVA, Pabo::FIRE}) {
        Scene s;
        s.pabo.hazard = h;
        DigBodies b = s.bodies();
        s.fx.hazard_check(b);
        EXPECT_EQ(s.heard.keys.back(), "vo:hero_lava");
    }
    const std::pair<Pabo::Hazard, std::string> table[] = {{Pabo::LAVA, "احترقت بالحمم"},
                                                          {Pabo::CRUSH, "سحقك الانهيار"},
                                                          {Pabo::BURIED, "دفنك الرمل"},
                                                          {Pabo::FIRE, "احترقت بالغاز"},
                                                          {Pabo::DROWNED, "غرقت"},
                                                          {Pabo::GAS, "اختنقت بالغاز"},
                                                          {Pabo::NONE, ""}};
    for (const auto& [h, m] : table) EXPECT_EQ(DigEffects::hazard_message(h), m);
}

TEST(DigFxEvents, TheDiggersWords) {
    struct Case {
        Pabo::Event e;
        int dig_mat;
        double fall;
        std::vector<std::string> keys;
        std::string msg;
        size_t particles;
    };
    const Case cases[] = {
        {Pabo::DIG, SAND, 0, {"dig_sand", "hero:hero_dig"}, "", 3},
        {Pabo::DIG, GOLD, 0, {"dig_rock", "hero:hero_dig"}, "", 3},
        {Pabo::DIG, DIRT, 0, {"dig_dirt", "hero:hero_dig"}, "", 3},
        {Pabo::DIG, STEAM, 0, {"dig_dirt", "hero:hero_dig"}, "", 3},
        {Pabo::HARD, ROCK, 0, {"hero:hero_dig_hard"}, "", 0},
        {Pabo::GOLD, GOLD, 0, {"gold_pick"}, "ذهب!", 1},
        {Pabo::SPLASH, AIR, 0, {"splash", "hero:hero_swim"}, "", 0},
        {Pabo::LAND_HARD, AIR, 0, {"rock_land"}, "", 8},
        {Pabo::LAND, AIR, 400, {"jump_land"}, "", 0},
        {Pabo::LAND, AIR, 900, {"jump_land", "hero:hero_land"}, "", 0},
    };
    for (const Case& c : cases) {
        Scene s;
        int hints = 0;
        s.fx.hard_rock_hint = [&] { ++hints; };
        // The event carries no details, so the material and the fall speed have to be set on the
        // digger before the call.
        s.pabo.dig_mat = c.dig_mat;
        s.pabo.fall_speed = c.fall;
        DigBodies b = s.bodies();
        s.fx.on_pabo_event(c.e, b);
        // In the table, gold is dug with the rock sound and steam falls back to the dirt sound. A
        // landing at 400 gets the thud alone; at 900 the hero adds a line.
        EXPECT_EQ(s.heard.keys, c.keys) << Pabo::event_word(c.e);
        EXPECT_EQ(s.f.score_msg, c.msg);
        EXPECT_EQ(s.f.particles.size(), c.particles) << Pabo::event_word(c.e);
        EXPECT_EQ(hints, c.e == Pabo::HARD ? 1 : 0);
    }
    Scene s;
    s.pabo.fall_speed = 900;
    DigBodies b = s.bodies();
    s.fx.on_pabo_event(Pabo::LAND, b);
    EXPECT_EQ(s.f.land_squash, 1.0);
    s.pabo.fall_speed = 575;
    s.fx.on_pabo_event(Pabo::LAND, b);
    // The squash grows with the fall speed: full at 900, half at 575.
    EXPECT_NEAR(s.f.land_squash, 0.5, 1e-12);
    // Each hard landing adds to the shake, so three in a row are enough to reach the limit.
    s.fx.on_pabo_event(Pabo::LAND_HARD, b);
    s.fx.on_pabo_event(Pabo::LAND_HARD, b);
    s.fx.on_pabo_event(Pabo::LAND_HARD, b);
    EXPECT_EQ(s.f.shake, 0.7);  // capped
    // The first diamond is announced once; later ones go to the streak rule.
    s.heard.clear();
    s.fx.on_pabo_event(Pabo::DIAMOND, b);
    s.fx.on_pabo_event(Pabo::DIAMOND, b);
    EXPECT_EQ(s.heard.keys,
              (std::vector<std::string>{"diamond_pick", "vo:diamond", "diamond_pick", "diamond_voice"}));
    EXPECT_EQ(s.f.score_msg, "ألماسة!");
    EXPECT_EQ(s.count(Particle::PICKUP_DIAMOND), 2);
}

TEST(DigFxWorld, SteamCaveInsAndImpactsNearTheDigger) {
    Scene s;
    s.world.events.push_back({"steam", 10, 20});
    s.world.collapse_cells = 5;
    s.world.impact = 3;
    s.world.impact_x = 50;
    s.world.impact_y = 58;  // its pixel is the digger's centre: near = 1
    // Cell (50, 58) has its middle at (50.5 * 4, 58.5 * 4) = (202, 234). The digger's centre is 14
    // px above his feet, so feet at 248 put it exactly there.
    s.pabo.pos = {202, 248};
    s.f.shake = 0.9;  // a stronger shake is never lowered by a cave-in
    DigBodies b = s.bodies();
    s.fx.world_reactions(b);
    EXPECT_EQ(s.heard.keys, (std::vector<std::string>{"lava_hiss", "cave_in", "rock_land"}));
    EXPECT_NEAR(s.heard.calls[2].vol, 0.6, 1e-9);
    EXPECT_EQ(s.f.shake, 0.9);
    EXPECT_EQ(s.f.particles.size(), 8u);
    s.f.shake = 0;
    s.fx.world_reactions(b);
    // The world still holds the same cave-in and impact, so the second call reacts again. Starting
    // from 0, the shake now shows their own strength, which 0.9 had covered before.
    EXPECT_NEAR(s.f.shake, 0.17, 1e-12);
}

TEST(DigFxParticles, StepAgesMovesAndKeepsOrder) {
    Scene s;
    s.f.particles = {Particle{.p = {0, 0}, .v = {10, 0}, .l = 1, .m = 1, .g = 600},
                     Particle{.p = {5, 5}, .v = {}, .l = 0.01, .m = 1},
                     Particle{.p = {9, 9}, .v = {0, -30}, .l = 0.5, .m = 1}};
    s.fx.step_particles(0.1);
    // The middle particle runs out during the step and is removed, and the third moves up to index
    // 1 without changing places with the first.
    ASSERT_EQ(s.f.particles.size(), 2u);
    EXPECT_NEAR(s.f.particles[0].v.y, 60, 1e-9);  // gravity first, then the move
    EXPECT_NEAR(s.f.particles[0].p.x, 1, 1e-9);
    // 600 * 0.1 gives a speed of 60, and moving with that new speed gives 60 * 0.1 = 6. Moving
    // before the speed changed would leave y at 0.
    EXPECT_NEAR(s.f.particles[0].p.y, 6, 1e-9);
    EXPECT_NEAR(s.f.particles[1].p.y, 6, 1e-9);
    EXPECT_NEAR(s.f.particles[1].l, 0.4, 1e-12);
    s.f.shake = 1;
    s.f.flash = 1;
    s.fx.fade(0.125);
    // The shake fades by 2.4 a second and the flash by 4: 1 - 2.4 * 0.125 = 0.7 and 1 - 4 * 0.125
    // = 0.5.
    EXPECT_NEAR(s.f.shake, 0.7, 1e-12);
    EXPECT_NEAR(s.f.flash, 0.5, 1e-12);
    // A very long frame would take both far below zero; they have to stop at exactly 0.
    s.fx.fade(10);
    EXPECT_EQ(s.f.shake, 0);
    EXPECT_EQ(s.f.flash, 0);
}
