#include "platformer/bot.h"

#include <gtest/gtest.h>

#include "platformer/gen.h"

using namespace zumro::plat;

namespace {

Sim load(const TileRows& rows) {
    Sim s;
    s.load_rows(rows);
    return s;
}

}  // namespace

TEST(RunBot, OnFlatGroundItOnlyRunsRight) {
    Sim s = load({"....................", "....................", "....................",
                  "S...................", "####################", "####################"});
    Bot bot(s);
    for (int i = 0; i < 60; ++i) {
        PlatInput in = bot.inputs();
        EXPECT_TRUE(in.right);
        EXPECT_FALSE(in.jump || in.left || in.down);
        s.step(in);
    }
}

TEST(RunBot, JumpsOverADeepPitOnceItsFeetAreOverIt) {
    Sim s = load({"....................", "....................", "....................",
                  "S.......#...........", "######.......#######", "######.......#######",
                  "######.......#######", "######.......#######"});
    Bot bot(s);
    for (int i = 0; i < 400 && s.state == PlatState::play; ++i) {
        PlatInput in = bot.inputs();
        if (in.jump && bot.jumped_at == s.frame) {
            // The decision falls on the first step whose feet centre is past the edge.
            EXPECT_GE(s.pos.x, 6 * 64.0f);
            EXPECT_LT(s.pos.x, 6 * 64.0f + 340.0f / 60 * 7);
            break;
        }
        s.step(in);
    }
    EXPECT_NE(bot.jumped_at, -100);
}

TEST(RunBot, WaitsForAFireJetAndRunsOnWhenSafe) {
    Sim s = load({"..............", "..............", "..............", "S.............", "#######F######",
                  "##############"});
    s.frame = 90;  // the jet burns from frame 150 to 179
    Bot bot(s);
    int waited = 0;
    bool passed = false;
    for (int i = 0; i < 900 && !passed; ++i) {
        PlatInput in = bot.inputs();
        if (!in.right && s.state == PlatState::play) {
            ++waited;
            // It stops only with the jet due to burn within its passing time.
            EXPECT_LT(s.pos.x, 7 * 64 + 32 - 20.0f);
        }
        s.step(in);
        EXPECT_EQ(s.hits, 0);
        passed = s.pos.x > 9 * 64;
    }
    EXPECT_TRUE(passed);
    EXPECT_GT(waited, 0);
}

TEST(RunBot, WhenEveryTrialFailsItHoldsTheLongestJump) {
    // Every jump over the pit ends at the goal, and reaching it fails a trial.
    Sim s = load({"............", "............", "............", "S.......D...", "#####...####",
                  "#####...####", "#####...####", "#####...####"});
    Bot bot(s);
    for (int i = 0; i < 200 && bot.jumped_at < 0; ++i) s.step(bot.inputs());
    ASSERT_GE(bot.jumped_at, 0);
    EXPECT_EQ(bot.hold_jump, 21);  // 22 steps with the deciding one
}

TEST(RunBot, ReleasesEverythingWhenNotInPlay) {
    Sim s = load({"S...", "####"});
    Bot bot(s);
    for (PlatState st : {PlatState::dead, PlatState::done, PlatState::pipe}) {
        s.state = st;
        PlatInput in = bot.inputs();
        EXPECT_FALSE(in.right || in.left || in.jump || in.down) << Sim::state_word(st);
    }
}

TEST(RunBot, PerformsExactlyTheJumpItTested) {
    // At every decision, the jump actually made holds the key for as many
    // steps as the chosen trial did and lands where that trial landed.
    Gen gen;
    int decisions = 0, checked = 0;
    for (int g : {3, 11, 26, 48, 63, 91, 120, 177}) {
        Sim s = load(gen.make(g, 0).rows);
        Bot bot(s);
        for (int i = 0; i < 20000 && s.state != PlatState::done; ++i) {
            Sim before = s.clone();
            int last = bot.jumped_at;
            PlatInput in = bot.inputs();
            if (bot.jumped_at == last || !in.right) {
                s.step(in);
                continue;
            }
            ++decisions;
            const int best = Bot(before)._best_hold();
            const double want_x = Bot(before)._try_hold(best);
            s.step(in);
            int held = 1;
            double got_x = -1;
            for (int k = 1; k < Bot::TRIAL_STEPS && s.state == PlatState::play; ++k) {
                int last_decision = bot.jumped_at;
                PlatInput next = bot.inputs();
                s.step(next);
                // A new decision or a wait for a jet: no longer the tested jump.
                if (bot.jumped_at != last_decision || !next.right) break;
                held += next.jump;
                if (k > 4 && s.on_ground) {
                    got_x = s.pos.x;
                    break;
                }
            }
            if (want_x < 0 || got_x < 0) continue;
            ++checked;
            EXPECT_LE(held, best) << "g " << g << " frame " << before.frame;
            EXPECT_EQ(got_x, want_x) << "g " << g << " frame " << before.frame;
        }
    }
    EXPECT_GT(decisions, 50);
    EXPECT_GT(checked, decisions / 2);
}
