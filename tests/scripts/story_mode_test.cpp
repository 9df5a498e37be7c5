// The story's fixed sequence: the steps table, each chapter's caves (as
// indexes the cave game can read on its own list), the ending pages, the
// picture scenes' form and the main page's story line.
#include "scripts/story_mode.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "classic/scripts/game_caves.h"
#include "classic/scripts/story.h"
#include "engine/files.h"

namespace fs = std::filesystem;
using namespace zumro;
using cave::CaveDef;
using cave::CaveList;

namespace {

// The shipped list with no originals file anywhere.
CaveList shipped() {
    return cave::Worlds::all_caves(cave::OriginalsFolders{});
}

// Sets only the world and the lesson flag and leaves the rest at defaults, so a selection tested
// on these entries can depend on nothing else.
CaveDef entry(int world, bool lesson) {
    CaveDef c;
    c.world = world;
    c.tutorial = lesson;
    return c;
}

}  // namespace

TEST(StoryMode, StepsTable) {
    struct Row {
        int step;
        const char* kind;
        const char* scene;
        // Read as the level on adventure rows and as the world on classic and ending rows. Scene
        // rows carry a 0 that is never compared.
        int world_or_level;
    };
    // clang-format off
    const std::vector<Row> table = {
        {0, "scene", "prologue", 0},
        {1, "classic", "", 0},  {2, "adventure", "", 0},  {3, "ending", "", 0},  {4, "scene", "t1", 0},
        {5, "classic", "", 1},  {6, "adventure", "", 1},  {7, "ending", "", 1},  {8, "scene", "t2", 0},
        {9, "classic", "", 2},  {10, "adventure", "", 2}, {11, "ending", "", 2}, {12, "scene", "t3", 0},
        {13, "classic", "", 3}, {14, "adventure", "", 3}, {15, "ending", "", 3}, {16, "scene", "t4", 0},
        {17, "classic", "", 4}, {18, "adventure", "", 4}, {19, "ending", "", 4},
        {20, "scene", "finale", 0},
    };
    // clang-format on
    CaveList caves = shipped();
    std::vector<StoryStep> s = StoryMode::steps(caves);
    // Fatal on a mismatch, because the loop below indexes the steps by the row's own number.
    ASSERT_EQ(s.size(), table.size());
    EXPECT_EQ(StoryMode::total_steps(caves), StoryMode::STEP_COUNT);
    for (const Row& r : table) {
        SCOPED_TRACE(r.step);
        const StoryStep& st = s[static_cast<size_t>(r.step)];
        EXPECT_EQ(st.kind, r.kind);
        EXPECT_EQ(st.scene, r.scene);
        if (st.kind == "adventure") {
            EXPECT_EQ(st.level, r.world_or_level);
        }
        if (st.kind == "classic" || st.kind == "ending") {
            EXPECT_EQ(st.world, r.world_or_level);
        }
        if (st.kind == "classic") {
            // Compared with the selection function, not with literal indexes; those are pinned in
            // the ChapterCaves test, so a change to the selection shows up there.
            EXPECT_EQ(st.caves, StoryMode::chapter_caves(caves, st.world));
        }
        if (st.kind == "scene") {
            // An unknown scene key gives an empty page list, so this catches a step that names a
            // scene nobody defined.
            EXPECT_FALSE(StoryMode::scene_pages(st.scene).empty());
        }
    }
    // The number of steps does not depend on the list; a short one gives
    // short chapters, an empty one empty chapters.
    EXPECT_EQ(StoryMode::steps(cave::Worlds::all_caves_from({}, "")).size(), table.size());
    EXPECT_EQ(StoryMode::steps({}).size(), table.size());
    // Step 1 is the first classic step, the earliest place where an empty cave list can show.
    EXPECT_TRUE(StoryMode::steps({})[1].caves.empty());
}

TEST(StoryMode, ChapterCaves) {
    CaveList caves = shipped();
    // The indexes below are positions in this exact list, and the ids are read through them. A
    // different length stops the test before anything is indexed.
    ASSERT_EQ(caves.size(), 106u);
    struct Case {
        int world;
        std::vector<int> caves;
        std::vector<std::string> ids;
    };
    // World 0 opens with three lessons and two caves; each later world gives three caves. The
    // first non-lesson picks stand 20 apart: 6, 26, 46, 66, 86. The ids are listed too, since
    // reordered caves could keep the same indexes and still change what the player gets.
    const std::vector<Case> cases = {
        {0, {0, 1, 2, 6, 7}, {"t1", "t2", "t3", "mine1", "mine2"}},
        {1, {26, 27, 28}, {"ice1", "ice2", "ice3"}},
        {2, {46, 47, 48}, {"volcano1", "volcano2", "volcano3"}},
        {3, {66, 67, 68}, {"crystal1", "crystal2", "crystal3"}},
        {4, {86, 87, 88}, {"petra1", "petra2", "petra3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        std::vector<int> got = StoryMode::chapter_caves(caves, c.world);
        EXPECT_EQ(got, c.caves);
        std::vector<std::string> ids;
        for (int i : got) ids.push_back(caves[static_cast<size_t>(i)].id);
        EXPECT_EQ(ids, c.ids);
    }

    // Own tables backed by one fallback cave each: a world gives that one cave.
    CaveList thin = cave::Worlds::all_caves_from({}, "");
    // With one cave per world, world 0's cave stays at index 6 and world 4's lands at 6 + 4 = 10.
    // World 0 still gets its three lessons, but only one cave of its two.
    EXPECT_EQ(StoryMode::chapter_caves(thin, 0), (std::vector<int>{0, 1, 2, 6}));
    EXPECT_EQ(StoryMode::chapter_caves(thin, 4), (std::vector<int>{10}));
}

// Lessons are taken while fewer than three are, caves while fewer than the
// chapter's share are, wherever they stand; the taken keep list order.
TEST(StoryMode, ChapterCavesTakeInListOrder) {
    CaveList mixed = {entry(0, false), entry(1, false), entry(0, true),  entry(0, true),  entry(0, false),
                      entry(0, true),  entry(0, true),  entry(0, false), entry(1, false), entry(1, false),
                      entry(1, false), entry(1, false), entry(5, false)};
    // World 0 has lessons at 2, 3, 5, 6 and caves at 0, 4, 7. The walk takes cave 0, lessons 2 and
    // 3, cave 4 and lesson 5; by then both shares are full, so 6 and 7 are passed over.
    EXPECT_EQ(StoryMode::chapter_caves(mixed, 0), (std::vector<int>{0, 2, 3, 4, 5}));
    // World 1 has no lessons here, and its caves stand at 1, 8, 9, 10, 11. The first three are
    // taken, and the missing lessons are not made up with more caves.
    EXPECT_EQ(StoryMode::chapter_caves(mixed, 1), (std::vector<int>{1, 8, 9}));
    // The originals world is never in the story.
    for (const StoryStep& s : StoryMode::steps(mixed))
        for (int i : s.caves) EXPECT_NE(mixed[static_cast<size_t>(i)].world, 5);
}

TEST(StoryMode, EndingPages) {
    for (int w = 0; w < StoryMode::STORY_WORLDS; ++w) {
        SCOPED_TRACE(w);
        const cave::ChapterRow& row = cave::Story::CHAPTERS[static_cast<size_t>(w)];
        std::vector<CutscenePage> p = StoryMode::ending_pages(w);
        // The last chapter closes on two pages, the others on one. The count must hold before the
        // loop uses the page index to read the row's outro lines.
        ASSERT_EQ(p.size(), w == 4 ? 2u : 1u);
        for (size_t k = 0; k < p.size(); ++k) {
            // An ending page leaves the picture empty and names a card; scene pages do the
            // reverse.
            EXPECT_EQ(p[k].img, "");
            EXPECT_EQ(p[k].card, row.card);
            EXPECT_EQ(p[k].who, row.speaker);
            EXPECT_EQ(p[k].text, row.outro[k]);
            // Voice names count from one while worlds and pages count from zero: world 4, page 1
            // gives ch5_outro2.
            EXPECT_EQ(p[k].voice, "ch" + std::to_string(w + 1) + "_outro" + std::to_string(k + 1));
        }
    }
    EXPECT_EQ(StoryMode::ending_pages(4)[1].voice, "ch5_outro2");
    // Literal names, because the loop above compares with the chapter table and would follow any
    // change made there.
    EXPECT_EQ(StoryMode::ending_pages(0)[0].card, "ui_title_bg.jpg");
    EXPECT_EQ(StoryMode::ending_pages(1)[0].card, "ice_card.jpg");
}

TEST(StoryMode, ScenesHaveTheirForm) {
    const std::string hero = "زمرو";
    const std::string miner(cave::Story::CHAPTERS[0].speaker), merchant(cave::Story::CHAPTERS[2].speaker);
    struct Scene {
        std::string key;
        std::vector<std::string> ids, speakers;
    };
    const std::vector<Scene> table = {
        {"prologue", {"st_p1", "st_p2", "st_p3"}, {hero, miner, hero}},
        {"t1", {"st_t1"}, {hero}},
        {"t2", {"st_t2"}, {merchant}},
        {"t3", {"st_t3"}, {hero}},
        {"t4", {"st_t4"}, {miner}},
        {"finale", {"st_f1", "st_f2"}, {hero, hero}},
    };
    // Catches a scene added without a row here; the loop alone would only visit the keys it knows.
    EXPECT_EQ(StoryMode::scenes().size(), table.size());
    for (const Scene& s : table) {
        SCOPED_TRACE(s.key);
        std::vector<CutscenePage> p = StoryMode::scene_pages(s.key);
        ASSERT_EQ(p.size(), s.ids.size());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].img, s.ids[i]);
            EXPECT_EQ(p[i].voice, s.ids[i]);
            EXPECT_EQ(p[i].who, s.speakers[i]);
            EXPECT_EQ(p[i].card, "");
            // The wording is left free; only a missing caption fails.
            EXPECT_FALSE(p[i].text.empty());
        }
    }
    EXPECT_TRUE(StoryMode::scene_pages("t5").empty());
}

TEST(StoryMode, MainPageLine) {
    const std::string opening = "رحلة زمرو ليلاقي خريطة أبوه: مغارات ومغامرات ومشاهد";
    struct Case {
        int step;
        std::string line;
    };
    // The line shows the step plus one: step 1 reads 2 of 21 and step 20 reads 21 of 21. Step 0
    // and anything outside the journey fall back to the opening line.
    for (const Case& c : std::vector<Case>{{0, opening},
                                           {-3, opening},
                                           {1, "متابعة الرحلة (الخطوة 2 من 21)"},
                                           {5, "متابعة الرحلة (الخطوة 6 من 21)"},
                                           {20, "متابعة الرحلة (الخطوة 21 من 21)"},
                                           {21, opening},
                                           {99, opening}})
        EXPECT_EQ(StoryMode::sub_text(c.step), c.line) << c.step;
}

// The story builds its list, the cave game builds its own: with a player's
// originals file present both are equal and the chapters name the same
// caves as without the file (the originals come after world 4).
TEST(StoryMode, ChaptersReadTheSameOnTheCaveGamesList) {
    // A writable array, since mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/zumro_story_caves_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // Must come before the first list is built and before the data folder is asked for, so that
    // both use the temporary folder.
    setenv("XDG_DATA_HOME", tmpl, 1);
    // Taken while no originals file exists yet; this is the baseline for the comparison below.
    std::vector<StoryStep> without = StoryMode::steps(cave::GameCaves::all());
    {
        // The inner block closes the stream, so the text is on disk before the next list is built.
        std::ofstream f(Files::data_dir() + "originals.txt");
        f << "quota=3;width=10;height=9;time=50\n"
          << "quota=4;width=11;height=12\n";
    }
    CaveList story_list = cave::GameCaves::all();
    std::vector<StoryStep> with = StoryMode::steps(story_list);
    CaveList game_list = cave::GameCaves::all();  // what the cave game builds at its start
    // Shows that the file was really picked up. Without world 5 in the list, the comparisons below
    // would pass without testing anything.
    ASSERT_TRUE(cave::Worlds::has_caves(game_list, 5));
    ASSERT_EQ(game_list.size(), story_list.size());
    for (size_t i = 0; i < game_list.size(); ++i) ASSERT_EQ(game_list[i].id, story_list[i].id) << i;
    for (size_t s = 0; s < with.size(); ++s) {
        // Compares whole steps, cave indexes included, so originals placed ahead of any story cave
        // would shift the numbers and fail here.
        EXPECT_EQ(with[s], without[s]) << s;
        for (int i : with[s].caves) {
            ASSERT_LT(static_cast<size_t>(i), game_list.size());
            EXPECT_EQ(game_list[static_cast<size_t>(i)].world, with[s].world);
            EXPECT_NE(game_list[static_cast<size_t>(i)].world, 5);
        }
    }
    fs::remove_all(tmpl);
}
