// The background builder: start, poll, take, finish in any state, and a
// builder dropped in the middle of a build. Run once under ThreadSanitizer
// (a build with -DZUMRO_SANITIZE=thread) whenever the builder changes.
#include "classic/scripts/mode_builder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include "classic/scripts/modes.h"
#include "classic/scripts/replay.h"

namespace zumro::cave {
namespace {

using namespace std::chrono_literals;

// Polls like the game does, one frame apart; false after ~20 s.
bool wait_done(ModeBuilder& b) {
    for (int frame = 0; frame < 20 * 60; ++frame) {
        if (b.done()) return true;
        std::this_thread::sleep_for(16ms);
    }
    return false;
}

// A stand-in make_cave: one cave made from its arguments, after `gate` opens.
struct Gate {
    std::atomic<bool> open{false};
    std::atomic<bool> entered{false};
    std::atomic<int> calls{0};
};

ModeBuilder::MakeFn gated(Gate& g) {
    return
        [&g](int world, int n, int64_t seed, int tries, const std::atomic<bool>*) -> std::optional<CaveDef> {
            ++g.calls;
            g.entered = true;
            while (!g.open) std::this_thread::sleep_for(1ms);
            CaveDef c;
            c.world = world;
            c.n = n;
            c.seed = seed;
            c.quota = tries;
            c.solution = "R";
            return c;
        };
}

TEST(ModeBuilder, IdleBuilderIsDoneAndEmpty) {
    ModeBuilder b;
    EXPECT_TRUE(b.done());
    EXPECT_FALSE(b.take().has_value());
    b.finish();
    b.finish();
    EXPECT_TRUE(b.done());
    EXPECT_FALSE(b.take().has_value());
}

TEST(ModeBuilder, StartPollTake) {
    Gate g;
    ModeBuilder b(gated(g));
    ASSERT_TRUE(b.start(3, 9, int64_t{1} << 40));
    EXPECT_FALSE(b.done());
    EXPECT_FALSE(b.take().has_value());  // nothing crosses before the join
    EXPECT_FALSE(b.start(1, 1, 1));      // one build at a time
    g.open = true;
    ASSERT_TRUE(wait_done(b));
    const std::optional<CaveDef> c = b.take();
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->world, 3);
    EXPECT_EQ(c->n, 9);
    EXPECT_EQ(c->seed, int64_t{1} << 40);  // seeds stay 64-bit
    EXPECT_EQ(c->quota, Modes::TRIES);
    EXPECT_EQ(g.calls, 1);
    EXPECT_TRUE(b.take().has_value());  // the result stays
    b.finish();
    b.finish();
    EXPECT_TRUE(b.take().has_value());
}

TEST(ModeBuilder, FinishWaitsForTheTryInProgress) {
    // A loop whose one try ends only after the owner has asked it to stop:
    // finish returns after that try, whose cave is kept since it passed.
    std::atomic<bool> inside{false};
    std::atomic<int> tries{0};
    ModeBuilder b([&](int world, int n, int64_t seed, int count, const std::atomic<bool>* cancel) {
        return Modes::_make_cave_with(
            [](int w, int num, int64_t s) {
                CaveDef c;
                c.world = w;
                c.n = num;
                c.seed = s;
                return c;
            },
            [&](const CaveDef& c) -> std::optional<CaveDef> {
                ++tries;
                inside = true;
                while (!cancel->load()) std::this_thread::sleep_for(1ms);
                return c;
            },
            world, n, seed, count, cancel);
    });
    ASSERT_TRUE(b.start(0, 3, 45));
    while (!inside) std::this_thread::sleep_for(1ms);
    b.finish();
    EXPECT_TRUE(b.done());
    ASSERT_TRUE(b.take().has_value());
    EXPECT_EQ(b.take()->seed, 45);
    EXPECT_EQ(tries, 1);
}

TEST(ModeBuilder, CancelledBuildGivesNothing) {
    std::atomic<int> tries{0};
    std::atomic<bool> inside{false};
    ModeBuilder b([&](int world, int n, int64_t seed, int count, const std::atomic<bool>* cancel) {
        return Modes::_make_cave_with([](int, int, int64_t) { return CaveDef{}; },
                                      [&](const CaveDef&) -> std::optional<CaveDef> {
                                          ++tries;
                                          inside = true;
                                          // Held until the cancel, however slow the machine.
                                          while (!cancel->load()) std::this_thread::sleep_for(1ms);
                                          return std::nullopt;
                                      },
                                      world, n, seed, count, cancel);
    });
    ASSERT_TRUE(b.start(0, 3, 1));
    while (!inside) std::this_thread::sleep_for(1ms);
    b.finish();
    EXPECT_TRUE(b.done());
    EXPECT_FALSE(b.take().has_value());
    EXPECT_LT(tries, Modes::TRIES);
}

TEST(ModeBuilder, DroppedMidBuildNeitherHangsNorCrashes) {
    for (int round = 0; round < 5; ++round) {
        Gate g;
        auto b = std::make_unique<ModeBuilder>(gated(g));
        ASSERT_TRUE(b->start(1, 2, round));
        while (!g.entered) std::this_thread::sleep_for(1ms);
        std::thread opener([&g] {
            std::this_thread::sleep_for(5ms);
            g.open = true;
        });
        b.reset();  // blocks until the try ends
        opener.join();
        EXPECT_EQ(g.calls, 1);
    }
    // Dropped with the real make_cave running: the current try ends and the
    // rest are skipped.
    for (int64_t seed : {7, 8, 9}) {
        ModeBuilder b;
        ASSERT_TRUE(b.start(4, 19, seed));
    }
}

TEST(ModeBuilder, BuildsARealCave) {
    ModeBuilder b;
    const auto p = Modes::endless_params(2);
    ASSERT_TRUE(b.start(p.world, p.n, 2024));
    ASSERT_TRUE(wait_done(b));
    const std::optional<CaveDef> c = b.take();
    ASSERT_TRUE(c.has_value());
    EXPECT_TRUE(Replay::run(*c, c->solution, 6000, false).complete);
    const std::optional<CaveDef> direct = Modes::make_cave(p.world, p.n, 2024);
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(direct->tiles, c->tiles);
    EXPECT_EQ(direct->solution, c->solution);
}

}  // namespace
}  // namespace zumro::cave
