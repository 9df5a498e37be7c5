// The scene adds no rule of its own: the flow's own loop (frame clock,
// backlog cap, speed gear, hit-stop and slow motion) playing a stored
// solution under --replay reaches the same end as the plain replayer.
#include <gtest/gtest.h>

#include "classic/scripts/game_caves.h"
#include "classic/scripts/replay.h"
#include "engine/random.h"
#include "scripts/progress.h"
#include "tests/classic/cave_flow_fixture.h"

namespace zumro::cave::test {
namespace {

// Hit-stop and slow motion on every blast and landing, as the effects do
// near the hero, so the clock is held and slowed throughout.
struct StallingFx : CaveFx {
    int stalls = 0;
    void on_event(const SimEvent& e, CaveFeedback& fb) override {
        if (e.kind == EventKind::explode || e.kind == EventKind::land || e.kind == EventKind::collect) {
            fb.freeze = std::max(fb.freeze, 0.055);
            fb.slow_t = 0.5;
            ++stalls;
        }
    }
};

struct Pattern {
    const char* what;
    int gear;  // 0: stand-alone
    bool jitter;
};

TEST(CaveReplayLoop, TheFlowsLoopReachesTheReplayersEnd) {
    const CaveList caves = GameCaves::all();
    ASSERT_GT(caves.size(), 6u);
    const CaveDef& cave = caves[6];  // --level=7
    ASSERT_FALSE(cave.solution.empty());
    const ReplayResult want = Replay::run(cave, cave.solution, 20000, false);
    ASSERT_TRUE(want.complete) << want.reason;

    const Pattern patterns[] = {
        {"stand-alone at 60 frames a second", 0, false},
        {"gear 50, uneven frames with stalls", 50, true},
        {"gear 70 at 60 frames a second", 70, false},
        {"gear 100, uneven frames with stalls", 100, true},
        {"a loaded 43 percent", 43, true},
    };
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.what);
        Progress shell(temp_dir("replay_loop") + "p.json");
        shell.game_speed = p.gear;
        StallingFx fx;
        FlowRig r("replay_loop", p.gear ? &shell : nullptr);
        r.flow->env.fx = &fx;
        r.start({"--level=7", "--replay"}, caves);
        ASSERT_EQ(r.flow->cave().id, cave.id);
        Random rng(1234);
        int frames = 0;
        while (r.flow->state != CaveState::complete && r.flow->sim.player_dead_tick < 0 && frames < 100000) {
            double dt = 1.0 / 60;
            if (p.jitter) {
                const uint32_t k = rng.below(100);
                dt = k < 3 ? 1.0 : k < 8 ? 0.3 : 0.001 + rng.next_double() * 0.05;
            }
            r.flow->frame(dt);
            ++frames;
        }
        ASSERT_EQ(r.flow->state, CaveState::complete);
        EXPECT_GT(fx.stalls, 0);
        const Sim& s = r.flow->sim;
        EXPECT_EQ(s.collected, want.collected);
        EXPECT_EQ(s.score, want.sim.score);
        EXPECT_EQ(s.lives, want.sim.lives);
        EXPECT_EQ(s.time_left, want.time_left);
        // Ticks due in the frame of the exit still run (the cave goes on
        // without the hero): at most three past the replayer's last.
        EXPECT_GE(s.ticks, want.ticks);
        EXPECT_LE(s.ticks, want.ticks + 3);
        // The bonus is counted from the same clock.
        ASSERT_TRUE(r.to_result());
        EXPECT_EQ(r.flow->carry.score, want.sim.score + std::max(0, want.time_left - 1));
    }
}

}  // namespace
}  // namespace zumro::cave::test
