// The cave game's developer options as the words of the command line give
// them: what makes a developer run, what each word switches, and values
// that cannot be used, reported and ignored.
#include "classic/scripts/cave_options.h"

#include <gtest/gtest.h>

#include "tests/classic/cave_flow_fixture.h"

namespace zumro::cave::test {
namespace {

// The shell's own words are left out of dev_args, while the others stay in the order given, even
// one that switches nothing known, such as --whatever. A single such word is enough for a
// developer run.
TEST(CaveOptions, AnyWordButTheShellsOwnMakesADeveloperRun) {
    EXPECT_FALSE(CaveOptions::read({}).developer_run());
    EXPECT_FALSE(CaveOptions::read({"--classic", "--app", "--fresh"}).developer_run());
    const CaveOptions o = CaveOptions::read({"--classic", "--touch", "--whatever", "--fresh"});
    EXPECT_TRUE(o.developer_run());
    EXPECT_EQ(o.dev_args, (std::vector<std::string>{"--touch", "--whatever"}));
    EXPECT_TRUE(o.touch_wanted);
}

TEST(CaveOptions, EachWordAndItsEffect) {
    const CaveOptions o =
        CaveOptions::read({"--rig-dir=/tmp/rig", "--no-rig", "--level=12", "--dev-original=4", "--cam=3,7",
                           "--demo", "--shot=a.png", "--shot-frame=60", "--menu", "--face-left", "--replay"});
    EXPECT_EQ(o.rig_dev_dir, "/tmp/rig");
    EXPECT_TRUE(o.no_rig);
    EXPECT_EQ(o.level, 12);
    EXPECT_EQ(o.dev_original, 4);
    EXPECT_EQ(o.cam_cell, (CellXY{3, 7}));
    EXPECT_TRUE(o.demo && o.show_menu_first && o.dev_face_left && o.dev_replay);
    EXPECT_EQ(o.shot_path, "a.png");
    EXPECT_EQ(o.shot_frame, 60);
    // None of the words above stops progress from being saved, not even --demo or --replay.
    EXPECT_FALSE(o.dev_no_save);

    // In the numbers, -1 means the word was not given, so each row also checks that its word
    // leaves the other fields alone. --world opens the menu and still saves; --story, --result and
    // --unlock turn saving off.
    struct Case {
        const char* word;
        bool menu_first, no_save, unlock;
        int world, story, result;
    } cases[] = {
        {"--world=2", true, false, false, 2, -1, -1},
        {"--story=3", false, true, false, -1, 3, -1},
        {"--result=1", false, true, false, -1, -1, 1},
        {"--unlock", false, true, true, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        const CaveOptions w = CaveOptions::read({c.word});
        EXPECT_EQ(w.show_menu_first, c.menu_first);
        EXPECT_EQ(w.dev_no_save, c.no_save);
        EXPECT_EQ(w.dev_unlock, c.unlock);
        EXPECT_EQ(w.dev_world, c.world);
        EXPECT_EQ(w.dev_story, c.story);
        EXPECT_EQ(w.dev_result, c.result);
    }
    // Read in order: the last of a word wins.
    EXPECT_EQ(CaveOptions::read({"--level=2", "--level=5"}).level, 5);

    for (const char* mode : {"time", "dark", "endless", "daily"})
        EXPECT_EQ(CaveOptions::read({std::string("--mode=") + mode}).dev_mode, mode);
    const CaveOptions bad = CaveOptions::read({"--mode=fast"});
    // A refused mode leaves the field empty, as if the word had not been given, and the note
    // quotes the word in full.
    EXPECT_EQ(bad.dev_mode, "");
    EXPECT_EQ(bad.notes, std::vector<std::string>{"--mode=fast: no such play mode; ignored"});
}

// read takes the words without knowing the caves; check then holds them against a list. A refused
// value goes back to -1 and leaves one note. --world=x becomes 0, which passes check without a
// note.
TEST(CaveOptions, AWorldNamingNoCaveIsReportedAndIgnored) {
    struct Case {
        std::vector<std::string> words;
        int world, story, result;
        size_t notes;
    } cases[] = {
        {{"--world=1", "--story=0", "--result=5"}, 1, 0, 5, 0},
        {{"--world=3"}, -1, -1, -1, 1},  // the list has no cave of world 3
        {{"--story=6"}, -1, -1, -1, 1},
        {{"--result=-2"}, -1, -1, -1, 1},
        {{"--world=x"}, 0, -1, -1, 0},  // a non-number reads 0
        {{"--cam=4"}, -1, -1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.words));
        CaveOptions o = CaveOptions::read(c.words);
        o.check(small_list());
        EXPECT_EQ(o.dev_world, c.world);
        EXPECT_EQ(o.dev_story, c.story);
        EXPECT_EQ(o.dev_result, c.result);
        EXPECT_EQ(o.notes.size(), c.notes);
    }
    // Refusing the world does not undo the other effect of the word: show_menu_first, set by read,
    // stays on.
    CaveOptions o = CaveOptions::read({"--world=3"});
    o.check(small_list());
    EXPECT_EQ(o.notes.at(0), "--world=3: no cave of that world; ignored");
    EXPECT_TRUE(o.show_menu_first) << "the menu still opens first, on the world list";
}

// The word counts from 1 and level_no from 0, so 7 gives 6. In a list of 10, 500 is held to the
// last index, 9, and zero, negative or absent levels give 0.
TEST(CaveOptions, TheLevelIsClampedToTheList) {
    struct Case {
        std::vector<std::string> words;
        int level_no;
    } cases[] = {{{}, 0},
                 {{"--level=1"}, 0},
                 {{"--level=7"}, 6},
                 {{"--level=500"}, 9},
                 {{"--level=0"}, 0},
                 {{"--level=-5"}, 0}};
    for (const Case& c : cases) EXPECT_EQ(CaveOptions::read(c.words).level_no(10), c.level_no);
}

}  // namespace
}  // namespace zumro::cave::test
