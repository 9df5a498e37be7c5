// The cave flow driven headless: states and their timers, the carry of
// score and lives, results and stars, what follows a cave, the options that
// choose the start, Escape and the back request, pause, the gear, story
// chapters, the special modes with a fake builder, and the runs that save
// nothing.
#include <gtest/gtest.h>

#include "classic/scripts/cave_menu.h"
#include "engine/atomic_file.h"
#include "scripts/progress.h"
#include "tests/classic/cave_flow_fixture.h"

namespace zumro::cave::test {
namespace {

// Positions in small_list(), so reordering that list breaks the tests that use them; 0 and 1 are
// the two lessons. The --level= option counts from 1, which is why "--level=3" starts MINE1 (2)
// and "--level=4" starts MINE2 (3).
constexpr int MINE1 = 2, MINE2 = 3, ICE1 = 4, PETRA1 = 5, ORIG1 = 6;

// A cave whose exit opens only after the quota of 2: the hero can collect
// one diamond and still have to die or wait.
CaveDef slow_cave(std::string id, int world, int n) {
    // The row offers fewer diamonds than the quota given as the second argument, so holding Right
    // cannot finish this cave the way it finishes a walk_cave().
    CaveDef c = cave_of({"aaaaaaaa", "a1040m0a", "aaaaaaaa"}, 2);
    c.id = std::move(id);
    c.world = world;
    c.n = n;
    return c;
}

// Walks one cave through intro, play, complete and result. The shell's speed of 50 is there to
// show that the state timers follow the dt handed to frame() and not the pace of the ticks.
TEST(CaveFlowStates, IntroPlayCompleteAndTheResultInRealTime) {
    Progress shell;
    shell.game_speed = 50;  // ticks slow down; the state timers do not
    FlowRig r("states", &shell);
    r.start({"--level=3"});
    EXPECT_EQ(r.flow->state, CaveState::intro);
    EXPECT_EQ(r.flow->banner, "منجم الذهب — المغارة 1\nاجمع 1 ألماسة");
    // Nine frames end at 1.125 s, still in the intro, and the tenth ends at 1.25 s, in play. 0.125
    // has an exact binary form, so these sums carry no rounding that could move the change by a
    // frame.
    for (int i = 0; i < 9; ++i) r.flow->frame(0.125);  // 1.125 s
    EXPECT_EQ(r.flow->state, CaveState::intro);
    EXPECT_EQ(r.flow->sim.ticks, 0) << "no ticks run in the intro";
    r.flow->frame(0.125);
    EXPECT_EQ(r.flow->state, CaveState::play);
    EXPECT_EQ(r.flow->banner, "");

    ASSERT_TRUE(r.finish_cave());
    EXPECT_EQ(r.flow->banner, "خلصت المرحلة!");
    EXPECT_TRUE(r.sound.heard("sfx:complete"));
    EXPECT_EQ(r.sound.music, "victory");
    // The bonus drains one second a frame, and the state lasts at least 1 s.
    const int left = r.flow->sim.time_left;
    // Guards the check below: with plenty of clock left, two frames cannot finish the bonus count,
    // so the state seen after them is still the middle of the drain.
    ASSERT_GT(left, 20);
    // These frames are 0.25 s long, not 0.125 s, and still take one second of clock each. The
    // drain therefore goes by frames, not by dt, and the two together stay under the state's
    // minimum of 1 s.
    r.flow->frame(0.25);
    r.flow->frame(0.25);
    EXPECT_EQ(r.flow->state, CaveState::complete);
    EXPECT_EQ(r.flow->sim.time_left, left - 2);
    ASSERT_TRUE(r.to_result());
    EXPECT_EQ(r.flow->sim.time_left, 0);
    // The number in the title is the cave's place among its world's real caves: mine1 is third in
    // world 0 but shows as 1, because the two lessons are not counted.
    EXPECT_EQ(r.flow->story.title, "نتيجة المغارة 1      ★★★");
}

// Two moments matter here. The stars are worked out when complete is entered, because the drain
// that follows brings time_left to 0 and "fast" could then never be met. They reach progress and
// the file only when the result screen opens.
TEST(CaveFlowStates, StarsAreJudgedBeforeTheBonusDrainsTheClockThenStoredAndSaved) {
    FlowRig r("stars");
    r.start({"--level=3"});
    ASSERT_TRUE(r.finish_cave());
    // "fast": the clock left times two is at least the clock at set-up.
    EXPECT_EQ(r.flow->res_stars, 3);
    // The flags stand in the order of the lines on the result page: cave finished, all diamonds,
    // the chapter's mission. Each true flag is worth one star.
    EXPECT_EQ(r.flow->res_flags, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(CaveProgress::best(r.flow->progress.stars, "mine1"), 0)
        << "stored only once the bonus is counted";
    ASSERT_TRUE(r.to_result());
    EXPECT_EQ(r.flow->progress.stars.at("mine1"), 3);
    // Loading into a separate object proves that the stars reached the file; looking at the flow's
    // own progress would show only what is in memory.
    CaveProgress disk;
    ASSERT_TRUE(disk.load_from(r.save_path()).ok);
    EXPECT_EQ(disk.stars.at("mine1"), 3);
    EXPECT_EQ(r.flow->story.pages[0],
              "✔  خلّصت المرحلة\n✔  جمعت كل الألماس\n✔  " + std::string(Story::mission_line("fast")));
    EXPECT_EQ(r.flow->carry.score, r.flow->sim.score) << "the carry takes the score with the bonus";
}

TEST(CaveFlowStates, ResultAndMissionsAtTheMomentOfCompletion) {
    // Each row sets up the moment of completion by hand and calls _compute_result() on it.
    // Finishing alone is worth one star, so the rows vary the other two: all diamonds, and the
    // mission of the world.
    struct Case {
        const char* what;
        int world;  // chapter 0 "fast", chapter 1 "no_death"
        // For "fast", 50 left of 100 is met because 50 * 2 = 100, while 49 * 2 = 98 misses. For
        // "no_death" only the two life counts are compared: 3 against 3 is met even if a life was
        // lost and won back, 2 against 3 is not. More diamonds than counted at set-up, 4 against
        // 1, still count as all.
        int time_left, start_time, lives, attempt_lives, collected, gems;
        int stars;
    } cases[] = {
        {"fast met at half the clock", 0, 50, 100, 3, 3, 1, 1, 3},
        {"fast missed at 49 of 100", 0, 49, 100, 3, 3, 1, 1, 2},
        {"a diamond left", 0, 80, 100, 3, 3, 0, 1, 2},
        {"no_death with a life lost and won back", 1, 1, 100, 3, 3, 1, 1, 3},
        {"no_death missed", 1, 99, 100, 2, 3, 1, 1, 2},
        {"more diamonds than at set-up", 1, 9, 100, 1, 3, 4, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlowRig r("result");
        CaveList caves = {walk_cave("a", c.world, 0)};
        // "--touch" goes straight to the intro of cave 0 without a menu or chapter pages, so the
        // flow has a cave set up to work on.
        r.start({"--touch"}, caves);
        // The values are overwritten after start(), because setting up the cave fills in its own
        // clock, lives and diamond count and would wipe anything put there earlier.
        r.flow->sim.time_left = c.time_left;
        r.flow->level_start_time = c.start_time;
        r.flow->sim.lives = c.lives;
        r.flow->attempt_lives = c.attempt_lives;
        r.flow->sim.collected = c.collected;
        r.flow->total_gems = c.gems;
        r.flow->_compute_result();
        EXPECT_EQ(r.flow->res_stars, c.stars);
    }
}

TEST(CaveFlowStates, AStoredStarNeverGoesDown) {
    FlowRig r("keep");
    // The rig comes first because it makes the folder, and the file must be there before start(),
    // which is when the flow reads it. Other tests here that begin from a stored file keep the
    // same order.
    ASSERT_TRUE(write_file_atomic(r.save_path(), R"({"stars":{"mine1":3}})").ok);
    r.start({"--level=3"});
    // One star is offered against the three already stored. Saving and reading back then shows
    // that the higher number holds in the file too.
    r.flow->_store_stars("mine1", 1);
    r.flow->_save_progress();
    CaveProgress disk;
    ASSERT_TRUE(disk.load_from(r.save_path()).ok);
    EXPECT_EQ(disk.stars.at("mine1"), 3);
}

// ---------------------------------------------------------------- carry

TEST(CaveFlowCarry, ARetryKeepsTheScoreWithOneLifeLessAndTheFirstAttemptsLives) {
    FlowRig r("retry");
    // slow_cave() is needed here: in a walk_cave() the first diamond opens the exit and holding
    // Right would complete it, leaving no hero with a score to blow up.
    r.start({"--level=1"}, {slow_cave("s1", 0, 0)});
    ASSERT_TRUE(r.run_to(CaveState::play));
    r.flow->key(Key::RIGHT, true, false);
    // Stops at the first frame after the diamond is taken, so the score noted below is what the
    // retry has to bring back.
    ASSERT_TRUE(r.run_until([&] { return r.flow->sim.collected == 1; }));
    r.flow->key(Key::RIGHT, false, false);
    const int score = r.flow->sim.score;
    ASSERT_GT(score, 0);
    r.flow->key(Key::TAB, true, false);
    ASSERT_TRUE(r.run_to(CaveState::dead));
    EXPECT_EQ(r.flow->banner, "اضغط Enter");
    EXPECT_TRUE(r.sound.heard("sfx:death"));
    // Enter is ignored until 0.625 s have passed.
    r.flow->frame(0.3);
    // The two frames make 0.6 s, still under the wait, so the first Enter is dropped. The 0.1 s
    // frame below brings the total to 0.7 s and the same key is then accepted.
    r.flow->frame(0.3);
    r.press(Key::ENTER);
    EXPECT_EQ(r.flow->state, CaveState::dead);
    r.flow->frame(0.1);
    r.press(Key::ENTER);
    EXPECT_EQ(r.flow->state, CaveState::intro);
    EXPECT_EQ(r.flow->sim.score, score);
    EXPECT_EQ(r.flow->sim.lives, 2);
    // This is what keeps "no_death" honest: _compute_result() compares the lives left with
    // attempt_lives, so 2 against 3 misses the mission. If a retry reset attempt_lives to 2, dying
    // and trying again would earn the star.
    EXPECT_EQ(r.flow->attempt_lives, 3) << "a retry keeps the lives of the first attempt";
}

TEST(CaveFlowCarry, TheLastLifeLostIsGameOverAndEnterGoesBackToTheMenuAtTheCave) {
    FlowRig r("gameover");
    r.start({"--menu"});
    r.choose(MINE2);
    // Runs twice, for life 3 and life 2, and each retry leaves one life fewer: 2, then 1. The
    // third death, after the loop, is the one that has no life left to pay for a retry.
    for (int life = 3; life > 1; --life) {
        ASSERT_TRUE(r.run_to(CaveState::play));
        ASSERT_TRUE(r.die());
        r.press(Key::ENTER);
        ASSERT_EQ(r.flow->sim.lives, life - 1);
    }
    ASSERT_TRUE(r.run_to(CaveState::play));
    ASSERT_TRUE(r.die());
    r.press(Key::ENTER);
    // The last death passes through the dead state like the others; it is the Enter after the wait
    // that finds no life left and turns to game over.
    EXPECT_EQ(r.flow->state, CaveState::gameover);
    EXPECT_EQ(r.flow->banner, "انتهت اللعبة\nالنقاط: 0\nاضغط Enter لتبدأ من جديد");
    EXPECT_TRUE(r.sound.heard("sfx:gameover"));
    EXPECT_TRUE(r.sound.heard("say:ui_gameover"));
    r.press(Key::ENTER);
    EXPECT_EQ(r.flow->state, CaveState::menu);
    // The menu opens on the cave list of the lost cave's world with that cave selected, not on the
    // world list it showed at the start.
    EXPECT_EQ(r.menu.last(), "caves:0:" + std::to_string(MINE2));
}

TEST(CaveFlowCarry, ANewCaveOfARunStartsWithThreeLivesKeepingScoreAndThreshold) {
    FlowRig r("next");
    r.start({"--menu"});
    r.choose(MINE1);
    // Compares with a default CarryOver, so nothing from an earlier run can reach a cave picked by
    // hand.
    EXPECT_EQ(r.flow->carry, CarryOver{}) << "a cave chosen in the menu starts afresh";
    ASSERT_TRUE(r.run_to(CaveState::play));
    r.flow->sim.lives = 7;  // lives won during the cave do not carry to the next
    // 1000 differs from the 500 an untouched run still has after its first cave, as the chapter
    // test below shows, so a threshold that was reset rather than carried would be noticed.
    r.flow->sim.next_life_at = 1000;
    ASSERT_TRUE(r.finish_cave());
    ASSERT_TRUE(r.to_result());
    const int score = r.flow->sim.score;
    r.page_through();
    ASSERT_EQ(r.flow->level_no, MINE2);
    // The fields are score, lives and the score for the next extra life. The 7 lives set above
    // have become 3, while the other two came through unchanged.
    EXPECT_EQ(r.flow->carry, (CarryOver{score, 3, 1000}));
    EXPECT_EQ(r.flow->sim.lives, 3);
    EXPECT_EQ(r.flow->sim.score, score);
}

// ---------------------------------------------------------------- after a cave

TEST(CaveFlowAfterCave, RoutesByWhatFollowsTheCave) {
    // One row for each kind of ending that goes to the menu instead of to another cave. The
    // expected call gives the world, and for a cave list also the index in the whole list:
    // "caves:0:2" is mine1, not the third entry of some shorter list.
    struct Case {
        const char* what;
        int cave;
        std::string menu;  // the menu call that follows the result (and win) screens
        bool win = false;
    } cases[] = {
        {"the last lesson: the caves of world 0 at the first unlocked cave without a star", 1, "caves:0:2"},
        {"the last cave of a world: the next world", ICE1, "worlds:2"},
        {"the last campaign world: the win screen, then the world list on that world", PETRA1, "worlds:4",
         true},
        {"the extra world: the world list on it", ORIG1, "worlds:5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlowRig r("after");
        r.start({"--menu"});
        // Marking every world as seen keeps the chapter intros away, so on_chosen() leads straight
        // to the cave. Otherwise finish_cave() would hold Right on a story page, which does not
        // turn pages, until its frames ran out. It is set after start(), which loads progress.
        r.flow->progress.seen = {0, 1, 2, 3, 4, 5};
        r.menu.on_chosen(c.cave);
        ASSERT_TRUE(r.finish_cave());
        ASSERT_TRUE(r.to_result());
        const bool lesson = r.flow->cave().tutorial;
        // A world's last cave (not a lesson) adds the chapter's closing pages.
        const size_t outro = lesson ? 0 : Story::chapter_of(r.flow->cave().world).outro.size();
        EXPECT_EQ(r.flow->story.pages.size(), 1 + outro);
        // The pages are pressed one at a time because page_through() would also turn the win
        // screen that can follow, and that screen is checked next.
        for (size_t k = 0; k < r.flow->story.pages.size(); ++k) r.press(Key::ENTER);
        if (c.win) {
            EXPECT_EQ(r.flow->story.title, "مبروك، فزت!");
            EXPECT_EQ(r.flow->story.pages.at(0), "النقاط: " + std::to_string(r.flow->carry.score));
            EXPECT_TRUE(r.sound.heard("say:ui_win"));
            r.press(Key::ENTER);
        }
        EXPECT_EQ(r.flow->state, CaveState::menu);
        EXPECT_EQ(r.menu.last(), c.menu);
    }
}

TEST(CaveFlowAfterCave, ANextCaveOfTheSameKindFollowsAtOnce) {
    FlowRig r("nextcave");
    r.start({"--menu"});
    r.menu.on_chosen(0);  // lesson 1: its world's intro first
    ASSERT_EQ(r.flow->state, CaveState::story);
    EXPECT_EQ(r.flow->story.title, std::string(Story::CHAPTERS[0].title));
    EXPECT_EQ(r.flow->story.pages.size(), Story::CHAPTERS[0].intro.size());
    EXPECT_TRUE(r.sound.heard("say:" + Story::voice_id(0, "intro", 1)));
    r.page_through();
    ASSERT_EQ(r.flow->state, CaveState::intro);
    EXPECT_EQ(r.flow->banner, "درس 1 من 2\nاجمع 1 ألماسة");
    EXPECT_TRUE(r.sound.heard("say:les1"));
    ASSERT_TRUE(r.finish_cave());
    ASSERT_TRUE(r.to_result());
    EXPECT_EQ(r.flow->story.title, "نتيجة درس 1 / 2      ★★★");
    r.page_through();
    // The move from t1 to t2 needs no menu: both are lessons of one world. Paging through the
    // result is enough to set up and enter the next one.
    EXPECT_EQ(r.flow->level_no, 1) << "the next lesson, with no chapter intro (world 0 is seen)";
    EXPECT_EQ(r.flow->state, CaveState::intro);
}

// ---------------------------------------------------------------- options

TEST(CaveFlowOptions, TheStartFollowsTheOptions) {
    // Each row is a fresh start. Out of range, --level= is pulled to the nearest end (99 gives the
    // last cave, -3 the first), while --world=9 is ignored and the world list opens. --story=1 and
    // --result=0 pick the first cave of the world that is not a lesson, ICE1 and MINE1.
    struct Case {
        std::vector<std::string> words;
        CaveState state;
        // An empty string is also what FakeMenu::last() gives when nothing was shown, so those
        // rows check that the menu was not opened at all.
        std::string menu;  // last menu call, "" for none
        int level_no;
    } cases[] = {
        {{}, CaveState::menu, "worlds:0", 0},
        {{"--classic", "--app", "--fresh"}, CaveState::menu, "worlds:0", 0},
        {{"--touch"}, CaveState::intro, "", 0},
        {{"--level=4"}, CaveState::intro, "", MINE2},
        {{"--level=99"}, CaveState::intro, "", ORIG1},
        {{"--level=-3"}, CaveState::intro, "", 0},
        {{"--menu", "--level=5"}, CaveState::menu, "worlds:1", ICE1},
        {{"--world=1"}, CaveState::menu, "caves:1:" + std::to_string(ICE1), 0},
        {{"--world=9"}, CaveState::menu, "worlds:0", 0},
        {{"--story=1"}, CaveState::story, "", ICE1},
        {{"--result=0"}, CaveState::story, "", MINE1},
        {{"--mode=daily"}, CaveState::loading, "", 0},
        {{"--mode=time", "--menu"}, CaveState::menu, "worlds:0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        FlowRig r("options");
        r.start(c.words);
        EXPECT_EQ(r.flow->state, c.state);
        EXPECT_EQ(r.menu.last(), c.menu);
        EXPECT_EQ(r.flow->level_no, c.level_no);
    }
    // A mode the shell wrote stays; --mode= only fills an empty one.
    FlowRig r("mode");
    // game_mode is written before start(), as a shell would do it, because start() is what reads
    // the option and decides whether to use it.
    r.flow->game_mode = "dark";
    r.start({"--mode=endless", "--menu"});
    EXPECT_EQ(r.flow->game_mode, "dark");
    EXPECT_EQ(r.flow->state, CaveState::menu);
}

TEST(CaveFlowOptions, StoryAndResultShowTheirScreensOverTheirCave) {
    {
        FlowRig r("story");
        r.start({"--story=1"});
        EXPECT_EQ(r.flow->story.title, std::string(Story::CHAPTERS[1].title));
        EXPECT_EQ(r.flow->story.speaker, std::string(Story::CHAPTERS[1].speaker));
        EXPECT_EQ(r.flow->story.card, std::string(Story::CHAPTERS[1].card));
        r.page_through();
        EXPECT_EQ(r.flow->state, CaveState::intro);
        EXPECT_EQ(r.flow->level_no, ICE1);
    }
    {
        FlowRig r("result");
        r.start({"--result=0"});
        EXPECT_EQ(r.flow->res_stars, 2);
        // The cave's quota is 1, so a count of 5 cannot come from play: --result= fills the sim
        // with sample values and shows the result screen over them. The two stars match the two
        // ticked lines below.
        EXPECT_EQ(r.flow->sim.collected, 5);
        EXPECT_EQ(r.flow->story.title, "نتيجة المغارة 1      ★★☆");
        EXPECT_EQ(r.flow->story.pages[0],
                  "✔  خلّصت المرحلة\n✔  جمعت كل الألماس\n✘  " + std::string(Story::mission_line("fast")));
    }
}

// Takes each of the three options through the places that normally save, then compares the file
// byte for byte with what was there before.
TEST(CaveFlowOptions, UnlockStoryAndResultNeverWriteTheProgressFile) {
    for (const char* word : {"--unlock", "--story=0", "--result=0"}) {
        SCOPED_TRACE(word);
        FlowRig r("nosave");
        // "x" is the id of no cave in the list, so a save that recorded the current cave under
        // "last" would change the text and be caught.
        const std::string before = R"({"last":"x","seen":[],"stars":{"mine1":2}})";
        ASSERT_TRUE(write_file_atomic(r.save_path(), before).ok);
        r.start({word});
        r.flow->_save_progress();
        if (r.flow->state == CaveState::story) r.page_through();
        r.flow->key(Key::RIGHT, true, false);
        // Plays on with Right held so that completion and the storing of stars are passed on the
        // way. The return value is left unused, since the options start in different states and
        // only the file at the end decides.
        r.run_until([&] { return r.flow->state == CaveState::story || r.flow->state == CaveState::menu; },
                    600);
        r.page_through();
        r.flow->focus_lost();
        r.flow->close_requested();
        // Losing focus, a close request and leaving are the three events that save in a normal
        // run, as the last group of tests shows; here none of them may touch the file.
        r.flow->_exit_game();
        EXPECT_EQ(read_file(r.save_path()), before);
    }
}

TEST(CaveFlowOptions, UnlockGivesEveryCaveAStarKeepingHigherOnes) {
    FlowRig r("unlock");
    ASSERT_TRUE(write_file_atomic(r.save_path(), R"({"stars":{"mine2":3}})").ok);
    r.start({"--unlock", "--menu"});
    for (const CaveDef& c : small_list())
        EXPECT_GE(CaveProgress::best(r.flow->progress.stars, c.id), 1) << c.id;
    EXPECT_EQ(r.flow->progress.stars.at("mine2"), 3);
    // The fake menu keeps its own copy of the map passed to set_stars(), so this also checks the
    // order: the stars are filled in before the menu gets them.
    EXPECT_EQ(r.menu.stars.at("t1"), 1);
}

// ---------------------------------------------------------------- Escape and back

TEST(CaveFlowEscape, LeavesOrOpensTheMenuByTheKindOfRun) {
    // Escape has two outcomes, leaving through the host or opening the menu, and each row must
    // show exactly one of them. The last columns give what decides it: the mode, the story caves
    // and the words of the command line.
    struct Case {
        const char* what;
        std::string mode;
        std::vector<int> story;
        std::vector<std::string> words;
        bool leaves;
    } cases[] = {
        {"the player's journey", "", {}, {}, false},
        {"the time challenge", "time", {}, {}, false},
        {"a developer run without --menu", "", {}, {"--touch"}, true},
        {"a developer run with --menu", "", {}, {"--menu"}, false},
        {"a developer run with --world=", "", {}, {"--world=0"}, false},
        {"a story run", "", {MINE1, MINE2}, {}, true},
        {"the endless cave", "endless", {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlowRig r("escape");
        // Only the endless row uses the builder. With the build ready beforehand, the single frame
        // further down takes it from loading to the intro; the rows without a builder are already
        // there.
        r.builds->ready = true;
        r.builds->cave = walk_cave("gen", 0, 5);
        r.flow->game_mode = c.mode;
        r.flow->story_caves = c.story;
        r.start(c.words);
        // Rows that open the menu choose MINE1, which is why the menu is later expected back at
        // that index. The others already have a cave of their own, or one being built.
        if (r.flow->state == CaveState::menu) r.menu.on_chosen(MINE1);
        r.flow->progress.seen = {0};
        r.page_through();
        r.flow->frame(0.016);
        ASSERT_EQ(r.flow->state, CaveState::intro);
        r.press(Key::ESCAPE);
        EXPECT_EQ(r.host.leaves, c.leaves ? 1 : 0);
        EXPECT_EQ(r.flow->state == CaveState::menu, !c.leaves);
        if (!c.leaves) {
            EXPECT_EQ(r.menu.last(), "caves:0:" + std::to_string(MINE1));
        }
        EXPECT_EQ(r.host.story_dones, 0) << "leaving a story run does not advance the story";
    }
}

// The clock moves only when the test changes r.now, so the gaps between requests are exact. The
// same request means pause in play, the menu from pause, and Escape inside the menu.
TEST(CaveFlowEscape, TheBackRequestByStateAndNoTwiceWithin300ms) {
    FlowRig r("back");
    r.start({"--menu"});
    r.choose(MINE1);
    ASSERT_TRUE(r.run_to(CaveState::play));
    r.flow->back_request();
    EXPECT_EQ(r.flow->state, CaveState::paused);
    r.now += 200;
    r.flow->back_request();
    EXPECT_EQ(r.flow->state, CaveState::paused) << "a second request 200 ms later is ignored";
    // The clock is now 350 ms past the request that was accepted but only 150 ms past the ignored
    // one. This request works, so an ignored request does not start the 300 ms again.
    r.now += 150;
    r.flow->back_request();
    EXPECT_EQ(r.flow->state, CaveState::menu);
    r.now += 400;
    r.flow->back_request();
    EXPECT_EQ(r.menu.keys, std::vector<Key>{Key::ESCAPE}) << "in the menu it is the menu's Escape";
    // The flow did not leave by itself here: the fake menu answers Escape by calling on_closed,
    // and that callback is what reaches the host.
    EXPECT_EQ(r.host.leaves, 1);
}

TEST(CaveFlowEscape, InTheSpecialModesEveryRoadToTheMenuLeaves) {
    FlowRig r("special_back");
    r.builds->ready = true;
    r.builds->cave = walk_cave("gen", 0, 5);
    r.flow->game_mode = "daily";
    r.start({});
    r.flow->frame(0.016);
    ASSERT_EQ(r.flow->state, CaveState::intro);
    // Asked in the intro, not in play, so there is no pause step in between. A special mode has no
    // cave list to return to, and the menu must never have been shown.
    r.flow->back_request();
    EXPECT_EQ(r.host.leaves, 1);
    EXPECT_TRUE(r.menu.shown.empty());
}

// ---------------------------------------------------------------- pause and keys

TEST(CaveFlowPause, NoTicksWhilePausedAndWhatWasPressedActsAtTheNextTick) {
    FlowRig r("pause");
    r.start({"--level=3"});
    r.press(Key::P);
    EXPECT_EQ(r.flow->state, CaveState::intro) << "pause only from play";
    ASSERT_TRUE(r.run_to(CaveState::play));
    r.press(Key::P);
    ASSERT_EQ(r.flow->state, CaveState::paused);
    EXPECT_EQ(r.flow->banner, "إيقاف مؤقت");
    EXPECT_TRUE(r.flow->pause_panel);
    const int ticks = r.flow->sim.ticks;
    // press() sends both the down and the up before any tick can run, so this works only if the
    // input remembers a tap until a tick uses it, and does not look just at keys held at that
    // moment.
    r.press(Key::RIGHT);  // a tap during the pause
    for (int i = 0; i < 10; ++i) r.flow->frame(0.125);
    EXPECT_EQ(r.flow->sim.ticks, ticks);
    r.press(Key::P);
    EXPECT_EQ(r.flow->state, CaveState::play);
    EXPECT_EQ(r.flow->banner, "");
    EXPECT_FALSE(r.flow->pause_panel);
    r.flow->frame(0.125);
    // The hero starts at column 1 of row 1, so one step right gives column 2. One frame of 0.125 s
    // runs a single tick here.
    EXPECT_EQ(r.flow->sim.player_xy(), (CellXY{2, 1})) << "the tap moved the hero at the first tick";

    // Tab during a pause blows up the hero at the first tick after it.
    r.press(Key::P);
    r.press(Key::TAB);
    r.flow->frame(0.125);
    // -1 means the hero has not died. Tab is already released by now, yet it has to be kept, for
    // it takes effect at the first tick after the pause.
    EXPECT_EQ(r.flow->sim.player_dead_tick, -1);
    r.press(Key::P);
    r.flow->frame(0.125);
    EXPECT_GE(r.flow->sim.player_dead_tick, 0);
}

TEST(CaveFlowPause, ThePanelRowsAndTheirActions) {
    Progress shell(temp_dir("panel") + "p.json");
    struct Case {
        // Two things choose the rows: a shell record adds main_menu, since there is then a shell
        // to go back to, and visible touch buttons add arrange. The order matters too, as the
        // vectors are compared whole.
        Progress* app;
        bool touch;
        std::vector<PauseRow> rows;
    } cases[] = {
        {nullptr, false, {PauseRow::resume, PauseRow::cave_menu}},
        {nullptr, true, {PauseRow::resume, PauseRow::arrange, PauseRow::cave_menu}},
        {&shell, false, {PauseRow::resume, PauseRow::cave_menu, PauseRow::main_menu}},
    };
    for (const Case& c : cases) {
        FlowRig r("panel", c.app);
        r.flow->touch_visible = c.touch;
        EXPECT_EQ(r.flow->pause_rows(), c.rows);
    }
    FlowRig r("panel_act", &shell);
    r.start({"--menu"});
    r.choose(MINE1);
    ASSERT_TRUE(r.run_to(CaveState::play));
    r.press(Key::P);
    r.flow->pause_action(PauseRow::cave_menu);  // resume, then Escape's rule
    EXPECT_EQ(r.flow->state, CaveState::menu);
    // The cave is chosen a second time because the first action ended in the menu. World 0's intro
    // was already seen, and choose() copes with either case by paging only when a story shows.
    r.choose(MINE1);
    ASSERT_TRUE(r.run_to(CaveState::play));
    r.press(Key::P);
    r.flow->pause_action(PauseRow::main_menu);
    EXPECT_EQ(r.host.leaves, 1);
}

TEST(CaveFlowPause, KeysOfThePlayStates) {
    Progress shell(temp_dir("keys") + "p.json");
    FlowRig r("keys", &shell);
    r.start({"--level=3"});
    ASSERT_TRUE(r.run_to(CaveState::play));
    EXPECT_TRUE(r.flow->key(Key::G, true, false));
    EXPECT_EQ(shell.game_speed, 85);
    EXPECT_EQ(r.host.gears, std::vector<int>{3});
    // Reads the shell's file into a second record, so the check sees what was written and not the
    // value still in memory.
    Progress saved;
    EXPECT_TRUE(saved.load_from(shell.save_path).ok) << "the gear is saved at once";
    EXPECT_EQ(saved.game_speed, 85);
    EXPECT_FALSE(r.flow->key(Key::G, true, true)) << "a repeat does nothing";
    r.press(Key::Z);
    r.press(Key::F4);
    r.press(Key::F9);
    EXPECT_EQ(r.host.zooms, 1);
    EXPECT_EQ(r.host.fullscreens, 1);
    EXPECT_EQ(r.host.shots, 1);
    // The return value tells the caller whether the flow used the key; one without a meaning in
    // play gives false.
    EXPECT_FALSE(r.flow->key(Key::Q, true, false));

    // Without a shell record there is no game speed to change, so G must not report a gear to the
    // host either.
    FlowRig alone("keys_alone");
    alone.start({"--level=3"});
    alone.press(Key::G);
    EXPECT_TRUE(alone.host.gears.empty()) << "stand-alone the gear stays";
}

TEST(CaveFlowPause, TouchButtonsActAsTheirKeys) {
    FlowRig r("touch");
    r.flow->touch_visible = true;
    r.start({"--level=3"});
    EXPECT_EQ(r.flow->touch_mode(), "play");
    r.flow->touch_pressed("menu");
    EXPECT_EQ(r.flow->state, CaveState::intro) << "the menu button pauses only in play";
    ASSERT_TRUE(r.run_to(CaveState::play));
    r.flow->touch_pressed("right");
    // Directions are held as numbers and right is 0, the same list the keyboard fills. Releasing
    // the button has to take the number out again, or the hero would keep walking.
    EXPECT_EQ(r.flow->input.held, std::vector<int>{0});
    r.flow->touch_released("right");
    EXPECT_TRUE(r.flow->input.held.empty());
    r.flow->touch_pressed("grab");
    EXPECT_TRUE(r.flow->input.grab);
    r.flow->touch_released("grab");
    r.flow->touch_pressed("menu");
    EXPECT_EQ(r.flow->state, CaveState::paused);
    EXPECT_TRUE(r.flow->touch_hidden().empty());
    // Back on the pause panel follows Escape's rule, and this run was started with --level= and
    // without --menu, so it leaves instead of opening the cave list.
    r.flow->touch_pressed("back");
    EXPECT_EQ(r.host.leaves, 1);
    EXPECT_EQ(r.flow->_ok_word(), "موافق");
}

TEST(CaveFlowPause, TheHiddenTouchButtonsByState) {
    FlowRig r("hidden");
    r.start({"--menu"});
    EXPECT_EQ(r.flow->touch_mode(), "menu");
    EXPECT_EQ(r.flow->touch_hidden(), (std::vector<std::string>{"tab", "audio"}));
    // The state is set directly because touch_hidden() works from the current state alone; nothing
    // has to be played to reach game over. The arrows go as well, since only a confirmation is
    // wanted there.
    r.flow->state = CaveState::gameover;
    EXPECT_EQ(r.flow->touch_hidden(),
              (std::vector<std::string>{"tab", "audio", "up", "down", "left", "right"}));
}

// ---------------------------------------------------------------- story chapters

TEST(CaveFlowStory, AChapterShowsItsIntroPlaysItsCavesAndEndsOnce) {
    FlowRig r("chapter");
    ASSERT_TRUE(write_file_atomic(r.save_path(), R"({"seen":[0,1]})").ok);
    r.flow->story_caves = {MINE1, MINE2};
    r.start({});
    EXPECT_EQ(r.flow->state, CaveState::story) << "the chapter intro always shows at its start";
    // World 0 was in the file as seen, yet its intro shows again: it is taken out and added back
    // at the end, which turns 0, 1 into 1, 0.
    EXPECT_EQ(r.flow->progress.seen, (std::vector<int>{1, 0}));
    r.page_through();
    ASSERT_TRUE(r.finish_cave());
    ASSERT_TRUE(r.to_result());
    const int score = r.flow->carry.score;
    r.page_through();
    EXPECT_EQ(r.flow->level_no, MINE2);
    // Within a chapter the carry follows the same rule as in the journey: score and threshold go
    // on, lives return to 3.
    EXPECT_EQ(r.flow->carry, (CarryOver{score, 3, 500}));
    ASSERT_TRUE(r.finish_cave());
    ASSERT_TRUE(r.to_result());
    r.page_through();
    // The host is told once, after the last cave of the chapter's list, and not after each cave.
    EXPECT_EQ(r.host.story_dones, 1);
    EXPECT_TRUE(r.sound.heard("stop_voice"));
}

TEST(CaveFlowStory, GameOverThenEnterRestartsTheChapterCaveFromScratchWithoutItsIntro) {
    FlowRig r("chapter_retry");
    r.flow->story_caves = {MINE1, MINE2};
    r.start({});
    r.page_through();
    // A score is planted and the cave set up again with it, because a score of 0 at the end would
    // prove nothing if the run had never had any points.
    r.flow->carry.score = 120;
    r.flow->_start_level();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(r.run_to(CaveState::play));
        ASSERT_TRUE(r.die());
        r.press(Key::ENTER);
    }
    ASSERT_EQ(r.flow->state, CaveState::gameover);
    r.press(Key::ENTER);
    // Enter on game over differs from the journey, where it opens the menu. A chapter has no menu
    // to return to, so its cave begins again, directly in the intro state without the story pages.
    EXPECT_EQ(r.flow->state, CaveState::intro);
    EXPECT_EQ(r.flow->level_no, MINE1);
    EXPECT_EQ(r.flow->sim.score, 0);
    EXPECT_EQ(r.flow->sim.lives, 3);
}

TEST(CaveFlowStory, PagesTurnWithEnterOrSpaceEachSayingItsLine) {
    FlowRig r("paging");
    r.start({"--menu"});
    r.menu.on_chosen(MINE1);  // world 0's chapter intro: four pages
    ASSERT_EQ(r.flow->state, CaveState::story);
    const ChapterRow& ch = Story::CHAPTERS[0];
    ASSERT_EQ(r.flow->story.pages.size(), ch.intro.size());
    EXPECT_EQ(r.flow->story.card, std::string(ch.card));
    EXPECT_EQ(r.flow->story_hint(), "Enter ◂ 1 / 4");
    EXPECT_FALSE(r.flow->hud_visible);
    const Key turns[] = {Key::ENTER, Key::KP_ENTER, Key::SPACE};
    // Three turns, one with each accepted key, go from page 1 to page 4. Page indexes count from 0
    // and voice lines from 1, so after turn k the index is k + 1 and the line said is k + 2.
    for (int k = 0; k < 3; ++k) {
        EXPECT_FALSE(r.flow->key(Key::ENTER, true, true)) << "a key repeat turns no page";
        EXPECT_FALSE(r.flow->key(Key::RIGHT, true, false)) << "directions do nothing here";
        r.press(turns[k]);
        EXPECT_EQ(r.flow->story.idx, k + 1);
        EXPECT_EQ(r.flow->story.pages[static_cast<size_t>(k + 1)],
                  std::string(ch.intro[static_cast<size_t>(k + 1)]));
        EXPECT_EQ(r.sound.calls.back(), "say:" + Story::voice_id(0, "intro", k + 2));
    }
    r.flow->touch_visible = true;
    // The hint is worked out on each call, so it switches from the key's name to the touch
    // button's word as soon as the buttons are visible.
    EXPECT_EQ(r.flow->story_hint(), "موافق ◂ 4 / 4");
    r.press(Key::ENTER);
    EXPECT_EQ(r.flow->state, CaveState::intro) << "the continuation starts the cave";
    EXPECT_TRUE(r.flow->hud_visible);
    EXPECT_FALSE(r.flow->story.visible);

    // Escape on a page stops the voice and opens the menu at the cave.
    FlowRig e("paging_escape");
    e.start({"--menu"});
    e.menu.on_chosen(MINE1);
    // Escape must not run the pages' continuation, which would start the cave.
    e.press(Key::ESCAPE);
    EXPECT_EQ(e.flow->state, CaveState::menu);
    EXPECT_EQ(e.menu.last(), "caves:0:" + std::to_string(MINE1));
    EXPECT_TRUE(e.sound.heard("stop_voice"));
}

TEST(CaveFlowStory, IndexesOutsideTheListAreDropped) {
    FlowRig r("chapter_bad");
    // Neither index exists in a list of seven caves, so the chapter ends up empty. The flow then
    // leaves at once and does not report the story as done, as nothing was played.
    r.flow->story_caves = {99, -1};
    r.start({});
    EXPECT_EQ(r.host.leaves, 1);
    EXPECT_EQ(r.host.story_dones, 0);
}

// ---------------------------------------------------------------- special modes

TEST(CaveFlowSpecial, TheDailyCaveIsBuiltWhileTheLoadingBannerShows) {
    FlowRig r("daily");
    r.flow->game_mode = "daily";
    r.start({});
    EXPECT_EQ(r.flow->state, CaveState::loading);
    EXPECT_EQ(r.flow->banner, "جاري تجهيز المغارة…");
    // The day's number is year * 10000 + month * 100 + day, taken from the rig's fixed date. The
    // same number picks the parameters and serves as the builder's seed, so one day gives one
    // cave.
    const Modes::Params p = Modes::daily_params(20260307);
    ASSERT_EQ(r.builds->started.size(), 1u);
    EXPECT_EQ(r.builds->started[0], std::make_pair(p.world, p.n));
    EXPECT_EQ(r.builds->seeds[0], 20260307);
    // However many frames pass, the flow stays in loading until the builder says it is done; it
    // asks on each frame and does not block.
    for (int i = 0; i < 5; ++i) r.flow->frame(0.016);
    EXPECT_EQ(r.flow->state, CaveState::loading);
    r.builds->ready = true;
    r.builds->cave = walk_cave("daily-cave", p.world, p.n);
    r.flow->frame(0.016);
    EXPECT_EQ(r.flow->state, CaveState::intro);
    // The built cave becomes the whole list, so index-based code such as cave() and the result
    // works on it unchanged.
    EXPECT_EQ(r.flow->levels.size(), 1u);
    EXPECT_EQ(r.flow->banner, "مغارة اليوم — 2026-03-07\nاجمع 1 ألماسة");
    ASSERT_TRUE(r.finish_cave());
    ASSERT_TRUE(r.to_result());
    // Stars of a mode are kept under the mode's name, a colon and the cave's id, apart from the
    // journey's own map.
    EXPECT_EQ(r.flow->progress.mode_stars->at("daily:daily-cave"), 3);
    EXPECT_TRUE(r.flow->progress.stars.empty()) << "mode stars unlock nothing";
    r.page_out();  // the result and the chapter's closing pages
    EXPECT_EQ(r.flow->story.title, "مغارة اليوم");
    const int score = r.flow->carry.score;
    EXPECT_EQ(r.flow->story.pages[0], "مغارة اليوم (2026-03-07)\nنقاطك: " + std::to_string(score) +
                                          "\nأفضل نتيجة لك اليوم: " + std::to_string(score) +
                                          "\nبكرا بتجي مغارة جديدة");
    r.press(Key::ENTER);
    EXPECT_EQ(r.host.leaves, 1);
    CaveProgress disk;
    ASSERT_TRUE(disk.load_from(r.save_path()).ok);
    // The best is stored with the day it belongs to, which lets a later visit tell an old day's
    // score from today's.
    EXPECT_EQ(disk.modes->daily, (DailyBest{"2026-03-07", score}));
}

TEST(CaveFlowSpecial, AnEmptyBuildFallsBackToTheStoredCave) {
    // The daily mode looks the fallback up for depth 1: world 0, number 3.
    struct Case {
        // In the second list "a" also has number 3 but belongs to world 1, and the world 0 match
        // is a lesson, so neither will do. The last resort is position 6, the seventh cave.
        CaveList catalogue;
        std::string played;
    } cases[] = {
        {small_list(), "mine2"},
        // In the catalogue number 3 of world 0 is a lesson: the seventh cave is played.
        {{walk_cave("t1", 0, 3, true), walk_cave("a", 1, 3), walk_cave("b", 0, 4), walk_cave("c", 0, 5),
          walk_cave("d", 0, 6), walk_cave("e", 0, 7), walk_cave("seventh", 0, 8)},
         "seventh"},
    };
    for (const Case& c : cases) {
        FlowRig r("fallback");
        // The flow's env is replaced after construction but before start(). Capturing by reference
        // is fine because c outlives the rig of this pass.
        r.flow->env.catalogue = [&] { return c.catalogue; };
        r.flow->game_mode = "daily";
        r.start({});
        r.builds->ready = true;  // every try failed: take() is empty
        r.flow->frame(0.016);
        ASSERT_EQ(r.flow->state, CaveState::intro);
        EXPECT_EQ(r.flow->cave().id, c.played);
    }
}

TEST(CaveFlowSpecial, EndlessCavesChainKeepingLivesAndTheBestDepth) {
    FlowRig r("endless");
    r.flow->game_mode = "endless";
    r.start({});
    r.builds->ready = true;
    r.builds->cave = walk_cave("gen", 0, 2);
    r.flow->frame(0.016);
    ASSERT_EQ(r.flow->state, CaveState::intro);
    EXPECT_EQ(r.flow->banner, "مغارة لا تنتهي — المغارة 1\nاجمع 1 ألماسة");
    // The first entry is depth 1, built during loading; the second was started when that cave was
    // entered, so the player may find the next one waiting.
    ASSERT_EQ(r.builds->started.size(), 2u) << "the next depth is built while this one is played";
    EXPECT_EQ(r.builds->started[1],
              (std::pair<int, int>{Modes::endless_params(2).world, Modes::endless_params(2).n}));
    EXPECT_EQ(r.builds->seeds[1], 4242);
    // Both builders answer from the same log, so clearing this makes the second build look
    // unfinished. That forces the flow into loading after the cave, where it would otherwise go
    // straight on.
    r.builds->ready = false;
    ASSERT_TRUE(r.run_to(CaveState::play));
    r.flow->sim.lives = 5;
    ASSERT_TRUE(r.finish_cave());
    // No result screen comes in between: endless goes from the bonus count to the next depth, and
    // here has to wait for it.
    ASSERT_TRUE(r.run_to(CaveState::loading));
    EXPECT_EQ(r.flow->banner, "المغارة 1 جاهزة… جاري تجهيز اللي بعدها");
    EXPECT_EQ(r.flow->progress.modes->endless, 1);
    EXPECT_TRUE(r.sound.heard("say:ui_complete"));
    r.builds->ready = true;
    r.flow->frame(0.016);
    ASSERT_EQ(r.flow->state, CaveState::intro);
    EXPECT_EQ(r.flow->depth, 2);
    EXPECT_EQ(r.flow->sim.lives, 5) << "only the endless mode keeps lives from cave to cave";
    EXPECT_GT(r.flow->sim.score, 0);
    EXPECT_TRUE(r.flow->progress.stars.empty() && !r.flow->progress.mode_stars);

    // Three deaths: game over, then the summary, then out.
    r.flow->sim.lives = 1;
    // Set in the sim and in the carry alike, so that the next death is the last one without losing
    // five lives in turn.
    r.flow->carry.lives = 1;
    ASSERT_TRUE(r.run_to(CaveState::play));
    ASSERT_TRUE(r.die());
    r.press(Key::ENTER);
    ASSERT_EQ(r.flow->state, CaveState::gameover);
    r.press(Key::ENTER);
    EXPECT_EQ(r.flow->story.title, "مغارة لا تنتهي");
    // Depth 2 was entered but not finished, so the summary counts one cave, the same as the stored
    // best.
    EXPECT_EQ(r.flow->story.pages[0],
              "خلّصت 1 مغارة\nالنقاط: " + std::to_string(r.flow->carry.score) + "\nأفضل نتيجة لك: 1 مغارة");
}

TEST(CaveFlowSpecial, LeavingDuringABuildCancelsAndJoinsIt) {
    FlowRig r("cancel");
    r.flow->game_mode = "endless";
    r.start({});
    ASSERT_EQ(r.flow->state, CaveState::loading);
    r.flow->finish();
    EXPECT_EQ(r.builds->finished, 1);
    EXPECT_FALSE(r.flow->builder);
    // FakeBuilder's destructor finishes only a builder that is still running, so a count of 1
    // after the flow is gone shows that finish() neither left one running nor was applied twice.
    r.flow.reset();
    EXPECT_EQ(r.builds->finished, 1) << "finished once";

    // A real builder is joined too: destroying the flow mid-build returns.
    CaveFlow::Env env;
    env.save_path = temp_dir("cancel_real") + "progress.json";
    env.catalogue = [] { return small_list(); };
    CaveFlow real(std::move(env));
    real.game_mode = "endless";
    real.start({}, small_list());
    ASSERT_TRUE(real.builder);
    // The build has only just begun, so this call has to make it stop and wait for it; the test
    // ends only if it returns.
    real.finish();
    EXPECT_FALSE(real.builder);
}

TEST(CaveFlowSpecial, SummariesWeighTheStoredBestsByDate) {
    struct Case {
        const char* what;
        std::string mode;
        std::string file;   // the progress file before the visit
        bool lose;          // lose every life in the first cave instead of finishing it
        std::string page;   // "%d" stands for the run's score
        std::string daily;  // the day's best on disk afterwards, as "key score"
    } cases[] = {
        {"a best of an earlier day is replaced by the first score of this one", "daily",
         R"({"modes":{"daily":{"key":"2026-03-06","score":9999}}})", false,
         "مغارة اليوم (2026-03-07)\nنقاطك: %d\nأفضل نتيجة لك اليوم: %d\nبكرا بتجي مغارة جديدة",
         "2026-03-07 %d"},
        {"a higher best of the same day stays", "daily",
         R"({"modes":{"daily":{"key":"2026-03-07","score":9999}}})", false,
         "مغارة اليوم (2026-03-07)\nنقاطك: %d\nأفضل نتيجة لك اليوم: 9999\nبكرا بتجي مغارة جديدة",
         "2026-03-07 9999"},
        {"a day lost at once scores nothing and stores nothing", "daily", "{}", true,
         "مغارة اليوم (2026-03-07)\nنقاطك: 0\nأفضل نتيجة لك اليوم: 0\nبكرا بتجي مغارة جديدة", ""},
        {"the endless run lost in its first cave shows the stored best", "endless",
         R"({"modes":{"endless":7}})", true, "خلّصت 0 مغارة\nالنقاط: 0\nأفضل نتيجة لك: 7 مغارة", ""},
    };
    // Puts the score in place of each "%d". The loop ends because the digits put in never contain
    // "%d"; a text without one, such as the stored 9999, comes back unchanged.
    const auto fill = [](std::string t, int score) {
        for (size_t at = t.find("%d"); at != std::string::npos; at = t.find("%d"))
            t.replace(at, 2, std::to_string(score));
        return t;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlowRig r("summary");
        ASSERT_TRUE(write_file_atomic(r.save_path(), c.file).ok);
        // Set before start(), so the one frame after it is enough to pass loading.
        r.builds->ready = true;
        r.builds->cave = walk_cave("gen", 0, 5);
        r.flow->game_mode = c.mode;
        r.start({});
        r.flow->frame(0.016);
        ASSERT_EQ(r.flow->state, CaveState::intro);
        if (c.lose) {
            // Takes three rounds with three lives: the first two Enters retry the cave, the third
            // finds no life left. The Enter after the loop then goes from game over to the
            // summary, since these modes have no menu.
            while (r.flow->state != CaveState::gameover) {
                ASSERT_TRUE(r.run_to(CaveState::play));
                ASSERT_TRUE(r.die());
                r.press(Key::ENTER);
            }
            r.press(Key::ENTER);
        } else {
            ASSERT_TRUE(r.finish_cave());
            ASSERT_TRUE(r.to_result());
            r.page_out();  // the result and the chapter's closing pages
        }
        ASSERT_EQ(r.flow->story.title, std::string(Modes::name(c.mode)));
        const int score = r.flow->carry.score;
        EXPECT_EQ(r.flow->story.pages.at(0), fill(c.page, score));
        CaveProgress disk;
        ASSERT_TRUE(disk.load_from(r.save_path()).ok);
        // With no daily best in the file this gives an empty string, which is what the rows expect
        // that must not store one.
        const std::string daily =
            disk.modes && disk.modes->daily
                ? disk.modes->daily->key + " " + std::to_string(disk.modes->daily->score)
                : "";
        EXPECT_EQ(daily, fill(c.daily, score));
        r.press(Key::ENTER);
        EXPECT_EQ(r.host.leaves, 1) << "the summary's continuation leaves the game";
    }
}

// ---------------------------------------------------------------- time and dark

TEST(CaveFlowModes, TimeAndDarkStarsAreKeptByModeUnlockNothingAndKeepWhatWasThere) {
    for (const std::string mode : {"time", "dark"}) {
        SCOPED_TRACE(mode);
        FlowRig r("modes");
        // Values of other modes are put in the file first, because a save rewrites the whole file
        // and must carry them along with the new star.
        ASSERT_TRUE(write_file_atomic(r.save_path(), R"({"mode_stars":{"daily:x":2},"modes":{"endless":4,)"
                                                     R"("daily":{"key":"2026-03-01","score":50}}})")
                        .ok);
        r.flow->game_mode = mode;
        r.start({});
        ASSERT_EQ(r.flow->state, CaveState::menu) << "the flow of the full journey";
        r.choose(MINE1);
        // The time challenge plays a shorter clock and measures "fast" against it.
        const int clock = mode == "time" ? Modes::cave_for("time", small_list()[MINE1]).time : 100;
        // If "fast" were measured against the cave's own 100 s, the time challenge could never
        // give the third star: mine1 has 25 s there, and 25 * 2 = 50 is less than 100.
        EXPECT_EQ(r.flow->level_start_time, clock);
        EXPECT_EQ(r.flow->sim.time_left, clock);
        ASSERT_TRUE(r.finish_cave());
        ASSERT_TRUE(r.to_result());
        EXPECT_EQ(r.flow->res_stars, 3);
        EXPECT_TRUE(r.flow->progress.stars.empty()) << "only the journey's stars unlock caves";
        CaveProgress disk;
        ASSERT_TRUE(disk.load_from(r.save_path()).ok);
        ASSERT_TRUE(disk.mode_stars);
        EXPECT_EQ(*disk.mode_stars, (StarsMap{{"daily:x", 2}, {mode + ":mine1", 3}}));
        EXPECT_EQ(disk.modes, (ModeBests{4, DailyBest{"2026-03-01", 50}}));
        r.page_through();
        EXPECT_EQ(r.flow->level_no, MINE2) << "then the next cave, as in the journey";
        // MINE2 is played although the journey's stars still lock it. Going on to the next cave
        // does not ask for an unlock, and the star just won counts only for its mode.
        EXPECT_FALSE(Worlds::is_unlocked(r.flow->levels, MINE2, r.flow->progress.stars));
    }
}

TEST(CaveFlowModes, TheMenuTellsTheCavesOwnClockAndTakesOneChoice) {
    // A real CaveMenu stands in for the fake one, to test the two together. It is declared before
    // the flow, which holds a pointer to it, so it is destroyed after the flow.
    CaveMenu menu;
    CaveFlow::Env env;
    env.menu = &menu;
    env.save_path = temp_dir("menu_clock") + "progress.json";
    CaveFlow flow(std::move(env));
    flow.game_mode = "time";
    CaveList caves = small_list();
    // 150 is neither the usual 100 nor a challenge clock, so the text below can only have taken it
    // from the cave as listed.
    caves[MINE1].time = 150;
    flow.start({}, caves);
    ASSERT_EQ(flow.state, CaveState::menu);
    menu.show_caves(0, MINE1);
    EXPECT_EQ(menu.info(), "mine1\nالألماس المطلوب 1  •  الوقت 150 ثانية") << "not the challenge's clock";
    menu.handle_key(Key::ENTER);
    ASSERT_EQ(flow.state, CaveState::story) << "world 0's chapter intro";
    EXPECT_EQ(flow.level_no, MINE1);
    // A second choice that reaches the menu after it was left does nothing.
    menu.on_chosen(0);
    EXPECT_EQ(flow.level_no, MINE1);
    EXPECT_EQ(flow.state, CaveState::story);
}

// ---------------------------------------------------------------- texts and saves

TEST(CaveFlowTexts, BannersOfTheModesAndTheHeadsUpLine) {
    struct Case {
        std::string mode;
        // An index in the list; one is added below because --level= counts from 1. The time rows
        // show that the challenge shortens a real cave from 100 s to 25 but leaves a lesson its
        // full 100.
        int cave;
        std::string banner;
    } cases[] = {
        {"", 0, "درس 1 من 2\nاجمع 1 ألماسة"},
        {"", ICE1, "مغارة الجليد — المغارة 1\nاجمع 1 ألماسة"},
        {"dark", MINE2, "الظلام — منجم الذهب — المغارة 2\nاجمع 1 ألماسة"},
        {"time", MINE1, "تحدّي الوقت — منجم الذهب — المغارة 1 (25 ثانية)\nاجمع 1 ألماسة"},
        {"time", 1, "تحدّي الوقت — درس 2 من 2 (100 ثانية)\nاجمع 1 ألماسة"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        FlowRig r("banner");
        r.flow->game_mode = c.mode;
        r.start({"--level=" + std::to_string(c.cave + 1)});
        EXPECT_EQ(r.flow->banner, c.banner);
    }
    FlowRig r("hud");
    r.start({"--level=3"});
    EXPECT_EQ(r.flow->hud_text(), "الألماس: 0/1      الوقت: 100      الأرواح: 3      النقاط: 0");
    EXPECT_EQ(r.flow->ambient, (Color{0.2f, 0.19f, 0.25f})) << "a cave without a skin";
}

TEST(CaveFlowTexts, TheLessonCaptionAndItsTouchWording) {
    FlowRig r("caption");
    r.start({"--level=1"});
    EXPECT_EQ(r.flow->caption_text(), "اضغط Space + اتجاه لتلتقط");
    // The lesson's text is stored with the key's name, and the touch wording is put in when the
    // caption is asked for, so switching the buttons on changes it at once.
    r.flow->touch_visible = true;
    EXPECT_EQ(r.flow->caption_text(), "اضغط زر التقاط + سهم لتلتقط");
    // An open exit takes precedence over the lesson's own text, and once the cave is complete
    // there is no caption at all.
    r.flow->sim.unlocked = true;
    EXPECT_EQ(r.flow->caption_text(), "الباب انفتح! روح عليه (الباب عند الخروج).");
    r.flow->state = CaveState::complete;
    EXPECT_EQ(r.flow->caption_text(), "");
}

TEST(CaveFlowTexts, TheFileIsSavedOnLeavingFocusLossAndClose) {
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        FlowRig r("saves");
        r.start({"--menu"});
        r.choose(MINE2);
        // Starting and choosing a cave may already have saved, so the file is removed here; if it
        // exists afterwards, the event under test wrote it.
        std::filesystem::remove(r.save_path());
        if (way == 0) r.flow->_exit_game();
        if (way == 1) r.flow->focus_lost();
        if (way == 2) r.flow->close_requested();
        CaveProgress disk;
        ASSERT_TRUE(disk.load_from(r.save_path()).ok);
        EXPECT_EQ(disk.last, "mine2");
    }
}

TEST(CaveFlowTexts, NearnessToTheHeroAndAFallAboveIt) {
    FlowRig r("near");
    CaveList caves = {walk_cave("a", 0, 0)};
    // The row is 20 columns wide so that its far end lies beyond the hearing distance of 14. The
    // boulder sits in column 1 of the top row, directly over the hero.
    caves[0] = cave_of({"a3aaaaaaaaaaaaaaaaaa", "a1000000000000000000", "aaaaaaaaaaaaaaaaaaaa"});
    r.start({"--touch"}, caves);
    ASSERT_EQ(r.flow->sim.player_xy(), (CellXY{1, 1}));
    EXPECT_DOUBLE_EQ(r.flow->_near(1, 1), 1.0);
    EXPECT_NEAR(r.flow->_near(3, 1), 1 - 2 / 14.0, 1e-12);
    // Column 19 is 18 cells away and 1 - 18 / 14 would be negative, so the result stops at the
    // floor of 0.12 and far sounds stay faint but present.
    EXPECT_DOUBLE_EQ(r.flow->_near(19, 1), 0.12);
    EXPECT_FALSE(r.flow->_falling_above()) << "a boulder at rest above";
    // Entry 1 is column 1 of row 0, the cell above the hero. A boulder there is not enough; it
    // counts as falling only when its entry here says that it moves.
    r.flow->sim.dirv[1] = 3;
    EXPECT_TRUE(r.flow->_falling_above());
    // -1 stands for no hero in the cave. There is then no distance to measure, so nearness takes
    // the middle value 0.5, where the same cell gave about 0.86 before, and nothing counts as
    // falling above.
    r.flow->sim.player_idx = -1;
    EXPECT_DOUBLE_EQ(r.flow->_near(3, 1), 0.5);
    EXPECT_FALSE(r.flow->_falling_above());
}

}  // namespace
}  // namespace zumro::cave::test
