// The lesson's steps and the guide's nearest cell, on plain bodies.
#include <gtest/gtest.h>

#include "scripts/lesson.h"
#include "tests/scripts/dig_scene_fixture.h"

namespace zumro::dig::test {
namespace {

struct LessonRig {
    World w;
    Rocks rocks{&w, 1};
    Pabo pabo{&w, &rocks.bodies};
    Progress progress;
    Run run;
    Lesson lesson;
    LessonRig() {
        flat_world(w, {});
        run.start(progress, 0);
        pabo.pos = {160, 319};
        lesson.begin(pabo);
    }
    // Seconds of updates; the events of every update gathered.
    std::vector<Lesson::Event> wait(double seconds) {
        std::vector<Lesson::Event> all;
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            lesson.update(0.1, pabo, run);
            all.insert(all.end(), lesson.events.begin(), lesson.events.end());
        }
        return all;
    }
};

TEST(DigLesson, AStepMetAtOnceStaysTwoSecondsOnScreen) {
    LessonRig r;
    r.pabo.pos.x += 45;  // walked
    r.wait(1.9);
    EXPECT_EQ(r.lesson.step, 0);
    r.wait(0.2);
    EXPECT_EQ(r.lesson.step, 1);
    EXPECT_EQ(r.lesson.counter(), "الدرس 2 من 4");
}

TEST(DigLesson, GoldFoundFirstLeadsThroughTheRemainingStepsOneAtATime) {
    LessonRig r;
    r.pabo.gold = 1;  // neither walked nor dug
    int steps_seen[4] = {};
    for (int i = 0; i < 70; ++i) {
        r.wait(0.1);
        steps_seen[std::min(r.lesson.step, 3)]++;
    }
    // Walk 2 s, dig 2 s, then the gold step; the bank step waits for a bank.
    EXPECT_EQ(r.lesson.step, 3);
    EXPECT_NEAR(steps_seen[1], 20, 1);
    EXPECT_NEAR(steps_seen[2], 20, 1);
    EXPECT_STREQ(std::string(r.lesson.kind()).c_str(), "camp");
}

TEST(DigLesson, BankingEndsWithTheClosingNoteThenDone) {
    LessonRig r;
    r.lesson.step = 3;
    r.run.banked_gold = 1;
    std::vector<Lesson::Event> ev = r.wait(2.05);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0], Lesson::STEP);
    EXPECT_GT(r.lesson.closing, 0.0);
    EXPECT_EQ(r.lesson.counter(), "أحسنت!");
    EXPECT_EQ(r.lesson.voice(), "tut_done");
    EXPECT_FALSE(r.lesson.target(r.w, r.pabo));
    ev = r.wait(5.1);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0], Lesson::DONE);
    EXPECT_FALSE(r.lesson.active);
}

TEST(DigLesson, TextsFollowTheTouchOverlay) {
    LessonRig r;
    EXPECT_EQ(r.lesson.text(), "امشِ يمين ويسار بالأسهم ◀ ▶");
    r.lesson.touch = true;
    EXPECT_EQ(r.lesson.text(), "امشِ بأزرار الأسهم ◀ ▶ على الشمال");
}

TEST(DigGuide, NearestKeepsTheFirstInRowOrderAndGivesNoneWithoutTheMaterial) {
    World w;
    flat_world(w, {});
    EXPECT_FALSE(Guide::nearest(w, {400, 400}, World::GOLD));
    // Two cells equally far from (100.5, 100.5) cells: one above, one to the left.
    w.cells[static_cast<size_t>(95) * w.W + 100] = World::GOLD;
    w.cells[static_cast<size_t>(100) * w.W + 95] = World::GOLD;
    w.cells[static_cast<size_t>(300) * w.W + 300] = World::GOLD;
    auto at = Guide::nearest(w, {402, 402}, World::GOLD);
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, (Vec2{402, 382}));  // the higher row wins the tie
}

}  // namespace
}  // namespace zumro::dig::test
