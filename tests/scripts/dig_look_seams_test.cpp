// The look at the driver's seams: the scripted benchmark run and the speed
// test driven by DigFlow, the effects answering the flow's deaths and
// dynamite, the sandbox brush, over the flow's fakes and a flat world.
#include "scripts/dig_look_seams.h"

#include <gtest/gtest.h>

#include "tests/scripts/dig_look_fixture.h"
#include "tests/scripts/dig_scene_fixture.h"

namespace zumro::dig::test {
namespace {

struct LookFixture : DigFixture {
    HeardPort heard;
    LookFx look_fx{heard, 5};
    LookSpeed speed{look_fx};
    LookTerrain terrain;
    std::vector<std::string> printed;

    DigFlow& begin(const std::vector<std::string>& words) {
        fx_port = &look_fx;
        DigFixture::speed = &speed;
        look = &terrain;
        start(words);
        speed.speed.print = [this](const std::string& l) { printed.push_back(l); };
        return *flow;
    }
    // Ticks and frames as the node runs them, until the host quits or n ran.
    int play(int n) {
        int i = 0;
        for (; i < n && host.quits == 0; ++i) {
            flow->tick(1.0 / 60);
            flow->frame(1.0 / 60);
        }
        return i;
    }
};

TEST(DigLookSeams, TheBenchmarkRunPrintsItsLineAndQuits) {
    LookFixture f;
    f.begin({"--bench"});
    EXPECT_TRUE(f.speed.bench());
    EXPECT_EQ(f.flow->state.mode, "play");
    f.play(2000);
    EXPECT_EQ(f.host.quits, 1);
    EXPECT_EQ(f.speed.speed.bench_frames, SpeedTest::BENCH_TICKS);
    ASSERT_EQ(f.printed.size(), 1u);
    EXPECT_EQ(f.printed[0].rfind("BENCH real run: 560 frames, average 60 FPS", 0), 0u) << f.printed[0];
    EXPECT_EQ(std::count(f.heard.keys.begin(), f.heard.keys.end(), "tnt_throw"), 12);
}

TEST(DigLookSeams, ASpeedTestPlaysThreePhasesAndShowsItsChoice) {
    LookFixture f;
    {
        Progress p(f.save_path());
        p.quality = 0;
        p.lesson_done = true;
        ASSERT_TRUE(p.save_to().ok);
    }
    f.begin({"--physics"});
    ASSERT_EQ(f.flow->state.quality, 0);
    f.speed.start();
    EXPECT_TRUE(f.speed.running());
    EXPECT_TRUE(f.flow->state.dev_mode);
    EXPECT_EQ(f.flow->state.quality, 2);
    EXPECT_NE(f.speed.hud_line().find("المرحلة 1 من 3"), std::string::npos);
    f.play(3 * 600);
    EXPECT_FALSE(f.speed.running());
    EXPECT_EQ(f.flow->state.mode, "speed");  // the result screen after the level's install
    EXPECT_FALSE(f.flow->state.dev_mode);
    EXPECT_EQ(f.flow->state.quality, 2);  // 60 frames a second everywhere: the full quality
    EXPECT_TRUE(f.flow->state.quality_locked);
    ASSERT_EQ(f.speed.speed.speed_results.size(), 3u);
    Progress back;
    ASSERT_TRUE(back.load_from(f.save_path()).ok);
    EXPECT_EQ(back.quality, 2);
    EXPECT_EQ(f.printed.size(), 4u);  // three phases and the choice, in a developer start
}

TEST(DigLookSeams, EscapeCutsTheTestShortAndRestores) {
    LookFixture f;
    f.begin({"--physics", "--fresh"});
    f.flow->state.mode = "play";
    const int q = f.flow->state.quality;
    f.speed.start();
    f.play(100);
    f.press(Key::ESCAPE);
    EXPECT_FALSE(f.speed.running());
    EXPECT_FALSE(f.flow->state.dev_mode);
    EXPECT_EQ(f.flow->state.quality, q);
    EXPECT_FALSE(f.flow->state.quality_locked);
    EXPECT_EQ(f.flow->state.mode, "brief");
}

TEST(DigLookSeams, TheFlowsDeathsDynamiteAndTheSandboxBrush) {
    LookFixture f;
    f.begin({"--sandbox"});
    ASSERT_TRUE(f.look_fx.effects);
    f.flow->die("غرقت");
    EXPECT_EQ(f.flow->state.dead_t, DigEffects::DEATH_PAUSE_S);
    EXPECT_EQ(f.flow->state.score_msg, "غرقت");
    EXPECT_EQ(f.flow->state.particles.size(), 18u);
    const size_t bodies = f.flow->rocks->bodies.size();
    f.look_fx.drop_tnt({400, 200}, {0, 0});
    EXPECT_EQ(f.flow->rocks->bodies.size(), bodies + 1);

    f.press(Key::NUM_3);  // water
    EXPECT_EQ(f.terrain.tool_mat, World::WATER);
    f.terrain.sandbox({800, 200}, true, false);
    EXPECT_EQ(f.flow->world->get_cell(200, 50), World::WATER);
    f.terrain.sandbox({800, 330}, false, true);  // into the ground: a blast hole
    EXPECT_EQ(f.flow->world->get_cell(200, 82), World::AIR);
}

}  // namespace
}  // namespace zumro::dig::test
