// The frame watchdog's windows, grace times, frame cap and threshold.
#include "scripts/frame_watchdog.h"

#include <gtest/gtest.h>

using namespace zumro;

namespace {

// Frames of `ms` milliseconds until the level drops (or `limit` frames pass);
// the number of frames it took, or -1.
int frames_until_drop(FrameWatchdog& dog, int& level, double ms, int limit = 2000) {
    for (int i = 1; i <= limit; ++i)
        if (dog.frame(ms / 1000.0, level)) return i;
    return -1;
}

}  // namespace

TEST(FrameWatchdog, SlowFramesLowerTheLevelOnceAfterTheGrace) {
    struct Case {
        double ms;
        int level;
        bool drops;
    };
    // 30 ms frames: 3 s of grace, a 3 s window with mean 0.030, then the drop.
    // 26 ms exactly keeps the level; level 0 has nowhere to go.
    for (Case c :
         std::vector<Case>{{30, 1, true}, {27, 1, true}, {26, 1, false}, {16, 1, false}, {40, 0, false}}) {
        FrameWatchdog dog;
        dog.restart();
        int level = c.level;
        int n = frames_until_drop(dog, level, c.ms);
        if (c.drops) {
            // Within a frame or two of 6 s: the sums run in binary fractions.
            EXPECT_NEAR(n * c.ms / 1000.0, 6.0, c.ms / 1000.0 * 2.5) << c.ms;
            EXPECT_EQ(level, c.level - 1);
            EXPECT_EQ(dog.note,
                      "الصورة بطّأت اللعبة فخفّفت دقتها (خفيف (أسرع)). بتقدر تغيّرها من «التحكم والسرعة».");
            EXPECT_DOUBLE_EQ(dog.adapt_skip, FrameWatchdog::GRACE_AFTER_DROP_S);
        } else {
            EXPECT_EQ(n, -1) << c.ms;
            EXPECT_EQ(level, c.level);
            EXPECT_TRUE(dog.note.empty());
        }
    }
}

TEST(FrameWatchdog, GraceCountsNothing) {
    FrameWatchdog dog;
    dog.restart();
    int level = 1;
    for (int i = 0; i < 99; ++i) dog.frame(0.030, level);
    EXPECT_EQ(dog.adapt_n, 0);
    EXPECT_DOUBLE_EQ(dog.adapt_t, 0.0);
}

// A stall adds its whole length to the window's time but only 0.1 s to the
// sum: a stall of 2.1 s ends the window early while adding little to the mean.
TEST(FrameWatchdog, LongFramesCountAtMostATenthOfASecond) {
    FrameWatchdog dog;
    int level = 1;
    for (int i = 0; i < 60; ++i) dog.frame(0.016, level);  // no grace at start
    EXPECT_EQ(dog.adapt_n, 60);
    EXPECT_FALSE(dog.frame(2.1, level));  // 0.96 + 2.1 s: the window ends
    EXPECT_EQ(dog.adapt_n, 0);            // mean (0.96 + 0.1) / 61 = 0.0174: kept
    EXPECT_EQ(level, 1);

    // A restart (a mode starting) gives 3 s of grace and empties the window.
    dog.frame(0.05, level);
    dog.restart();
    EXPECT_DOUBLE_EQ(dog.adapt_skip, 3.0);
    EXPECT_EQ(dog.adapt_n, 0);
    EXPECT_DOUBLE_EQ(dog.adapt_sum, 0.0);
}
