// Every lesson is proven by replaying its solution to the open exit, and the
// grids carry their lesson: the careless way dies.
#include <gtest/gtest.h>

#include "classic/scripts/replay.h"
#include "classic/scripts/tutorials.h"

namespace zumro::cave {
namespace {

TEST(LessonReplay, EverySolutionCompletesItsLesson) {
    std::vector<CaveDef> lessons = Tutorials::all();
    for (size_t k = 0; k < lessons.size(); ++k) {
        SCOPED_TRACE(lessons[k].id);
        // Solutions pair with lessons by index alone, so inserting or reordering a lesson means
        // doing the same in SOLUTIONS.
        ReplayResult r = Replay::run(lessons[k], Tutorials::SOLUTIONS[k], 3000, false);
        EXPECT_TRUE(r.complete) << Replay::render(r.sim);
        EXPECT_FALSE(r.dead);
        EXPECT_GE(r.collected, lessons[k].quota);
        // A solution with moves left unused fails here, even if the lesson was completed.
        EXPECT_EQ(r.moves_used, r.moves_total);
        EXPECT_GT(r.time_left, 0);
    }
}

TEST(LessonReplay, TheCarelessWayDies) {
    std::vector<CaveDef> lessons = Tutorials::all();
    struct Case {
        // Zero-based position in Tutorials::all(), so 1 picks the second lesson; reordering the
        // lessons would replay these moves in the wrong cave.
        size_t lesson;
        const char* moves;
        const char* what;
    };
    const Case cases[] = {
        {1, ".10 D3 R7 D", "stepping down from under the boulder"},
        {3, ".10 D2 R8 U2 R", "walking into the diamond beside the lava"},
        {4, ".10 R5", "walking up to the enemy"},
        {5, ".10 R U R5 .20", "waiting beside the TNT"},
    };
    for (const Case& c : cases) {
        ReplayResult r = Replay::run(lessons[c.lesson], c.moves, 3000, false);
        // EXPECT rather than ASSERT lets the remaining cases run after one survives; the text and
        // the rendered cave tell which one it was.
        EXPECT_TRUE(r.dead) << c.what << "\n" << Replay::render(r.sim);
    }
}

}  // namespace
}  // namespace zumro::cave
