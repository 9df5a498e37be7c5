// The cave list is a contract: the shell's story and the cave game build it
// separately and pass indexes between them, while stars are kept by id.
#include "classic/scripts/worlds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "classic/scripts/levels.h"
#include "classic/scripts/own_caves.h"
#include "tests/classic/catalogue_fixture.h"

namespace zumro::cave {
namespace {

using test::full_tables;

// One expected entry. Listing just the first and last slot of a run is enough to catch a shift,
// because a cave added or lost earlier in the list puts another id at the known index.
struct Slot {
    int index;
    const char* id;
    int world;
    int n;
    bool tutorial;
};

// ASSERT_LT guards the lookup below it, but it returns only from this helper; the calling test
// carries on. A test that depends on the exact length therefore has to assert the size itself.
void expect_layout(const CaveList& caves, const std::vector<Slot>& slots) {
    for (const Slot& s : slots) {
        SCOPED_TRACE(s.index);
        ASSERT_LT(static_cast<size_t>(s.index), caves.size());
        const CaveDef& c = caves[static_cast<size_t>(s.index)];
        EXPECT_EQ(c.id, s.id);
        EXPECT_EQ(c.world, s.world);
        EXPECT_EQ(c.n, s.n);
        EXPECT_EQ(c.tutorial, s.tutorial);
    }
}

// Gives the list builder a real file to read. The file exists exactly as long as the object, so
// the object must outlive each build that uses path().
class TempFile {
public:
    explicit TempFile(const std::string& text) {
        path_ = std::filesystem::temp_directory_path() /
                ("zumro_worlds_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                 std::to_string(counter_++) + ".txt");
        // Binary mode keeps line ends as the test wrote them, so "\r\n" reaches the parser
        // unchanged on every platform. The stream is a temporary, destroyed at the end of this
        // statement, so the text is flushed and closed before anyone reads the path.
        std::ofstream(path_, std::ios::binary) << text;
    }
    ~TempFile() { std::filesystem::remove(path_); }
    std::string path() const { return path_.string(); }

private:
    // Shared by all instances, so two files alive in the same process get different names even
    // though the seed part is the same.
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

TEST(WorldTable, RowsKeysNamesAndOpen) {
    const std::vector<std::tuple<const char*, const char*, bool>> rows = {
        {"mine", "منجم الذهب", false}, {"ice", "مغارة الجليد", false},
        {"volcano", "البركان", false}, {"crystal", "كهوف الكريستال", false},
        {"petra", "البترا", false},    {"orig", "مغارات اللعبة الأصلية", true},
    };
    // The loop indexes WORLDS by the rows above, so the sizes have to agree before it runs.
    ASSERT_EQ(Worlds::WORLDS.size(), rows.size());
    for (size_t w = 0; w < rows.size(); ++w) {
        EXPECT_EQ(Worlds::WORLDS[w].key, std::get<0>(rows[w]));
        EXPECT_EQ(Worlds::WORLDS[w].name, std::get<1>(rows[w]));
        EXPECT_EQ(Worlds::WORLDS[w].open, std::get<2>(rows[w]));
    }
    // Own worlds are indexes 0 to 4. The sixth row, the only open one, is index 5, and the other
    // tests use that number for the originals.
    EXPECT_EQ(Worlds::OWN_WORLDS, 5);
}

// With no own caves the list is six lessons plus one cave for each of five worlds, 11 in all.
// Lessons belong to world 0 and use up n 0 to 5 there, so mine1 gets n 6 while ice1 starts again
// at 0.
TEST(CaveList, EmptyOwnTablesGiveLessonsThenOneFallbackPerWorld) {
    CaveList caves = Worlds::all_caves_from({}, "");
    ASSERT_EQ(caves.size(), 11u);
    expect_layout(caves, {
                             {0, "t1", 0, 0, true},
                             {5, "t6", 0, 5, true},
                             {6, "mine1", 0, 6, false},
                             {7, "ice1", 1, 0, false},
                             {8, "volcano1", 2, 0, false},
                             {9, "crystal1", 3, 0, false},
                             {10, "petra1", 4, 0, false},
                         });
    for (int i = 0; i < 6; ++i) EXPECT_EQ(caves[static_cast<size_t>(i)].skin, "mine");
    // The fallback caves are the older generator's, as it makes them.
    std::vector<CaveDef> fallback = Levels::all_levels();
    // World w's fallback sits at 6 + w and is taken from position w of the generator's list.
    // Reordering that list would therefore hand a world another world's cave.
    for (int w = 0; w < 5; ++w) {
        const CaveDef& c = caves[static_cast<size_t>(6 + w)];
        EXPECT_EQ(c.tiles, fallback[static_cast<size_t>(w)].tiles);
        EXPECT_EQ(c.name, fallback[static_cast<size_t>(w)].name);
        EXPECT_EQ(c.skin, fallback[static_cast<size_t>(w)].skin);
    }
    EXPECT_FALSE(Worlds::has_caves(caves, 5));
}

TEST(CaveList, ShippedTablesAreServedAsTheyAre) {
    // Twenty own caves in every own world: no fallback anywhere.
    EXPECT_EQ(OwnCaves::count(), 100);
    for (int w = 0; w < 5; ++w) EXPECT_EQ(OwnCaves::world(w).size(), 20u);
    EXPECT_TRUE(OwnCaves::world(-1).empty());
    EXPECT_TRUE(OwnCaves::world(5).empty());
    // Left at its defaults, so no originals are appended and the count below is lessons and own
    // caves only: 6 + 5 * 20 = 106.
    OriginalsFolders none;  // no folder to look in
    CaveList caves = Worlds::all_caves(none);
    ASSERT_EQ(caves.size(), 106u);
    // Lessons at 0 to 5, then each own world's twenty caves in table order.
    std::vector<std::string> ids;
    for (int i = 0; i < 6; ++i) ids.push_back("t" + std::to_string(i + 1));
    for (int w = 0; w < 5; ++w)
        for (int k = 0; k < 20; ++k)
            ids.push_back(std::string(Worlds::WORLDS[static_cast<size_t>(w)].key) + std::to_string(k + 1));
    std::vector<Slot> slots;
    for (int i = 0; i < 106; ++i) {
        // Past the lessons each world fills 20 slots. Index 45 gives (45 - 6) / 20 = 1 and 39 % 20
        // = 19, which is ice20. World 0 is the exception for n: its lessons are counted too, so
        // there n equals the index.
        const int w = i < 26 ? 0 : (i - 6) / 20;
        // The slot keeps a bare pointer into ids, so ids must be complete before this loop and
        // stay unchanged until the layout has been checked.
        slots.push_back({i, ids[static_cast<size_t>(i)].c_str(), w, w == 0 ? i : (i - 6) % 20, i < 6});
    }
    expect_layout(caves, slots);
    for (int w = 0; w < 5; ++w) {
        const std::vector<CaveDef> rows = OwnCaves::world(w);
        for (int k = 0; k < 20; ++k) {
            // Skips the six lessons, then w full worlds: w = 4 and k = 19 give 6 + 80 + 19 = 105,
            // the last entry.
            const CaveDef& c = caves[static_cast<size_t>(6 + 20 * w + k)];
            // Served as the table holds it.
            EXPECT_EQ(c.tiles, rows[static_cast<size_t>(k)].tiles);
            EXPECT_EQ(c.solution, rows[static_cast<size_t>(k)].solution);
        }
    }
    EXPECT_EQ(caves[6].id, "mine1");
    EXPECT_EQ(caves[105].id, "petra20");
    EXPECT_FALSE(Worlds::has_caves(caves, 5));
}

TEST(CaveList, FullOwnTablesGiveTheHundredAndSixIndexLayout) {
    CaveList caves = Worlds::all_caves_from(full_tables(), "");
    ASSERT_EQ(caves.size(), 106u);
    expect_layout(caves, {
                             {0, "t1", 0, 0, true},
                             {5, "t6", 0, 5, true},
                             {6, "mine1", 0, 6, false},
                             {25, "mine20", 0, 25, false},
                             {26, "ice1", 1, 0, false},
                             {45, "ice20", 1, 19, false},
                             {46, "volcano1", 2, 0, false},
                             {65, "volcano20", 2, 19, false},
                             {66, "crystal1", 3, 0, false},
                             {85, "crystal20", 3, 19, false},
                             {86, "petra1", 4, 0, false},
                             {105, "petra20", 4, 19, false},
                         });
    // Each world's entries are contiguous, in order.
    for (size_t i = 1; i < caves.size(); ++i) EXPECT_LE(caves[i - 1].world, caves[i].world);
    // Own rows keep their fields.
    EXPECT_TRUE(caves[30].hunt);
    // Entry 30 is the fifth row of world 1, since ice starts at 26. Renumbering and setting the id
    // must not disturb the other fields of a row.
    EXPECT_EQ(caves[30].solution, ".10 R");
    EXPECT_EQ(caves[30].pieces, (std::vector<std::string>{"den", "vault"}));
}

TEST(CaveList, OriginalsFollowTheOwnWorldsAndMoveNothing) {
    TempFile file("# my caves\nquota=3;tiles=al4m\nquota=4\r\nquota=5;width=12;height=10\n");
    // Three lines of the file are caves and the "#" line is not, so 106 grows to 109. The second
    // cave line ends in "\r\n" and still counts as one cave.
    CaveList with = Worlds::all_caves_from(full_tables(), file.path());
    CaveList without = Worlds::all_caves_from(full_tables(), "");
    ASSERT_EQ(with.size(), 109u);
    // Indexes pass between separately built lists, so adding originals may only append. All 106
    // earlier entries must keep their place.
    for (size_t i = 0; i < without.size(); ++i) EXPECT_EQ(with[i].id, without[i].id);
    expect_layout(with, {
                            {106, "orig1", 5, 0, false},
                            {107, "orig2", 5, 1, false},
                            {108, "orig3", 5, 2, false},
                        });
    StarsMap none;
    // In a chained world 107 and 108 would be locked without a star on the cave before. The
    // originals' world is marked open in the table, so each of its caves can be played at once.
    for (int i = 106; i < 109; ++i) EXPECT_TRUE(Worlds::is_unlocked(with, i, none));
    EXPECT_TRUE(Worlds::has_caves(with, 5));
    EXPECT_EQ(Worlds::of_world(with, 5), (std::vector<int>{106, 107, 108}));

    // Also after a world that fell back: the originals just follow it.
    CaveList short_list = Worlds::all_caves_from({}, file.path());
    // The fallback list has 11 entries, so the originals start at 11 here instead of 106. Their
    // index depends on the tables, while their ids and n do not.
    ASSERT_EQ(short_list.size(), 14u);
    expect_layout(short_list, {{11, "orig1", 5, 0, false}, {13, "orig3", 5, 2, false}});

    // A file found nowhere or holding no cave line adds nothing.
    TempFile empty("header only\n");
    EXPECT_EQ(Worlds::all_caves_from(full_tables(), empty.path()).size(), 106u);
    EXPECT_EQ(Worlds::all_caves_from(full_tables(), "/nonexistent/originals.txt").size(), 106u);
}

TEST(CaveList, AnEmptiedTableLeavesOneCaveAndLaterIndexesFallByNineteen) {
    Worlds::OwnTables own = full_tables();
    own[2].clear();
    CaveList caves = Worlds::all_caves_from(own, "");
    // World 2 shrinks from twenty caves to one: 106 - 20 + 1 = 87. Entries before it stay put and
    // those after it move down by 19, so crystal1 goes from 66 to 47 and petra20 from 105 to 86.
    ASSERT_EQ(caves.size(), 87u);
    expect_layout(caves, {
                             {45, "ice20", 1, 19, false},
                             {46, "volcano1", 2, 0, false},
                             {47, "crystal1", 3, 0, false},
                             {86, "petra20", 4, 19, false},
                         });
    EXPECT_EQ(caves[46].tiles, Levels::all_levels()[2].tiles);

    own = full_tables();
    // Emptying the first own world moves every later one, but mine1 itself keeps index 6 and n 6
    // because the lessons still precede it.
    own[0].clear();
    caves = Worlds::all_caves_from(own, "");
    expect_layout(caves, {{6, "mine1", 0, 6, false}, {7, "ice1", 1, 0, false}});
}

TEST(CaveList, IdsComeFromTheTablesOwnNumberAndNIsRenumbered) {
    Worlds::OwnTables own = full_tables();
    own[1][0].n = 41;  // a table row whose own number is off
    // The id and world written in a row are both overridden: the world follows from which table
    // the row is in, and the id is built from that world's key and the row's n.
    own[1][0].id = "whatever";
    own[1][0].world = 3;
    CaveList caves = Worlds::all_caves_from(own, "");
    // The id uses the row's own number plus one, 41 + 1 = 42, and only afterwards is n replaced by
    // the position within the world. Numbering first would give ice1 and so tie the cave to other
    // stars.
    EXPECT_EQ(caves[26].id, "ice42");
    EXPECT_EQ(caves[26].world, 1);
    EXPECT_EQ(caves[26].n, 0);
}

TEST(CaveList, TwoBuildsAgreeAndAReturnedListIsIndependent) {
    Worlds::OwnTables own = full_tables();
    TempFile file("quota=1\nquota=2\n");
    CaveList a = Worlds::all_caves_from(own, file.path());
    CaveList b = Worlds::all_caves_from(own, file.path());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].id, b[i].id);
        EXPECT_EQ(a[i].tiles, b[i].tiles);
    }
    // Changing one list changes neither the tables nor the next list.
    for (CaveDef& c : a) {
        c.tiles = "x";
        c.id = "changed";
        c.pieces.clear();
    }
    // The row still has n 0 although the same cave has n 6 in the list, so numbering has to work
    // on a copy and not on the caller's table.
    EXPECT_EQ(own[0][0].id, "mine1");
    EXPECT_EQ(own[0][0].n, 0);
    CaveList c = Worlds::all_caves_from(own, file.path());
    // Compared with b, which was left alone, because a has just been overwritten.
    for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(c[i].id, b[i].id);
        EXPECT_EQ(c[i].tiles, b[i].tiles);
        EXPECT_EQ(c[i].pieces, b[i].pieces);
    }
    // Without own tables the entries come from the lessons (index 0) and the older generator
    // (index 6). Emptying one of each shows whether either source hands out storage that the next
    // build would share.
    CaveList d = Worlds::all_caves_from({}, "");
    d[0].tiles.clear();
    d[6].tiles.clear();
    CaveList e = Worlds::all_caves_from({}, "");
    EXPECT_FALSE(e[0].tiles.empty());
    EXPECT_FALSE(e[6].tiles.empty());
}

TEST(CaveList, NeighboursStayWithinTheirWorldAndKind) {
    CaveList caves = Worlds::all_caves_from(full_tables(), "");
    struct Case {
        int i;
        // -1 stands for no neighbour, both at the end of a run and for an index outside the list.
        int previous;
        int next;
    };
    const Case cases[] = {
        {0, -1, 1},                    // first lesson
        {5, 4, -1},                    // the last lesson does not lead into the caves
        {6, -1, 7},                    // mine1: no predecessor although lessons precede it
        {25, 24, -1},                  // mine20 does not lead into the next world
        {26, -1, 27},                  // ice1
        {105, 104, -1}, {-1, -1, -1},  // out of range: nothing
        {106, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.i);
        EXPECT_EQ(Worlds::previous_of(caves, c.i), c.previous);
        EXPECT_EQ(Worlds::next_of(caves, c.i), c.next);
    }
    // of_world goes by world alone, so world 0 returns its six lessons as well as its twenty
    // caves. The neighbour functions above also separate the two kinds.
    std::vector<int> w0 = Worlds::of_world(caves, 0);
    ASSERT_EQ(w0.size(), 26u);
    EXPECT_EQ(w0.front(), 0);
    EXPECT_EQ(w0.back(), 25);
    EXPECT_TRUE(Worlds::of_world(caves, 5).empty());
    EXPECT_TRUE(Worlds::of_world(caves, 9).empty());
}

// The first entry of a run is open; any other needs at least one star on the entry directly before
// it. Lessons and caves are separate runs even inside world 0, so finished lessons open mine1 no
// further than it already is and do nothing for mine2.
TEST(Unlocking, ChainsWithinAWorldAndKindOnly) {
    CaveList caves = Worlds::all_caves_from(full_tables(), "");
    auto with = [](std::initializer_list<std::pair<const char*, int>> kv) {
        StarsMap m;
        for (auto& [k, v] : kv) m[k] = v;
        return m;
    };
    StarsMap lessons_done = with({{"t1", 3}, {"t2", 3}, {"t3", 3}, {"t4", 3}, {"t5", 3}, {"t6", 3}});
    struct Case {
        const char* what;
        StarsMap stars;
        int i;
        bool unlocked;
    };
    const std::vector<Case> cases = {
        {"first lesson", {}, 0, true},
        {"second lesson", {}, 1, false},
        {"second lesson after the first", with({{"t1", 1}}), 1, true},
        {"mine1 whatever the lessons", {}, 6, true},
        {"mine2", {}, 7, false},
        {"mine2 with every lesson done", lessons_done, 7, false},
        {"mine2 after mine1", with({{"mine1", 1}}), 7, true},
        {"mine3 needs mine2, not mine1", with({{"mine1", 3}}), 8, false},
        {"a zero in the map is no star", with({{"mine1", 0}}), 7, false},
        {"first cave of ice", {}, 26, true},
        {"first cave of volcano", {}, 46, true},
        {"first cave of crystal", {}, 66, true},
        {"first cave of petra", {}, 86, true},
        {"worlds are not chained", with({{"mine20", 0}}), 27, false},
        {"out of range", {}, 500, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Worlds::is_unlocked(caves, c.i, c.stars), c.unlocked) << c.what;
    }
}

TEST(Stars, WorldStarsCountCavesNotLessons) {
    CaveList caves = Worlds::all_caves_from(full_tables(), "");
    StarsMap stars = {{"t1", 3}, {"t2", 3}, {"t3", 3}, {"t4", 3}, {"t5", 3}, {"t6", 3}};
    // Twenty caves at three stars each make 60. The 18 stars on lessons are in neither number.
    EXPECT_EQ(Worlds::world_stars(caves, 0, stars), (StarCount{0, 60}));
    stars["mine1"] = 2;
    stars["mine20"] = 3;
    stars["ice1"] = 1;
    stars["unknown"] = 3;
    // mine1 and mine20 give 2 + 3 = 5. The star on ice1 goes to world 1, and "unknown" matches no
    // cave in the list, so it is ignored.
    EXPECT_EQ(Worlds::world_stars(caves, 0, stars), (StarCount{5, 60}));
    EXPECT_EQ(Worlds::world_stars(caves, 1, stars), (StarCount{1, 60}));
    EXPECT_EQ(Worlds::world_stars(caves, 5, stars), (StarCount{0, 0}));
    CaveList fallback = Worlds::all_caves_from({}, "");
    // This list has only mine1 in world 0, so the maximum is 3. The stars for mine20 remain in the
    // map but no entry carries that id.
    EXPECT_EQ(Worlds::world_stars(fallback, 0, stars), (StarCount{2, 3}));
}

TEST(Stars, ResumeCaveOffersTheFirstUnfinishedUnlockedCave) {
    CaveList caves = Worlds::all_caves_from(full_tables(), "");
    // Puts one star on each of key1 to keyk, the least that counts as finished. With five on mine
    // the answer is 6 + 5 = 11, which is mine6.
    auto first_k = [](const char* key, int k) {
        StarsMap m;
        for (int n = 1; n <= k; ++n) m[key + std::to_string(n)] = 1;
        return m;
    };
    struct Case {
        const char* what;
        int world;
        StarsMap stars;
        int expected;
    };
    const std::vector<Case> cases = {
        {"no stars: first cave of world 0, after the lessons", 0, {}, 6},
        {"lessons do not count", 0, {{"t1", 3}}, 6},
        {"stars on the first 5", 0, first_k("mine", 5), 11},
        {"stars on the first 19", 1, first_k("ice", 19), 45},
        {"stars on all twenty: the first cave", 1, first_k("ice", 20), 26},
        {"a gap: the gap if it is unlocked", 2, {{"volcano1", 1}, {"volcano3", 2}}, 47},
        {"no stars, petra", 4, {}, 86},
        {"a world without entries", 5, {}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(Worlds::resume_cave(caves, c.world, c.stars), c.expected) << c.what;

    // A world that holds only lessons gives its first entry.
    CaveList lessons_only(caves.begin(), caves.begin() + 6);
    // Lessons are passed over only while the world has caves to offer. The result -1 is kept for a
    // world with no entries at all.
    EXPECT_EQ(Worlds::resume_cave(lessons_only, 0, {}), 0);
    // Stars on locked caves only: the first cave, the only unlocked one.
    EXPECT_EQ(Worlds::resume_cave(caves, 3, {{"crystal5", 3}}), 66);
}

TEST(CaveList, NumberingCountsPerWorldInListOrder) {
    CaveList caves(5);
    caves[0].world = 2;
    caves[1].world = 0;
    caves[2].world = 2;
    caves[3].world = 2;
    caves[4].world = 0;
    // A value that numbering could not produce for five entries, so an entry it skips is noticed,
    // even one whose right answer is 0.
    for (CaveDef& c : caves) c.n = 99;
    Worlds::_number(caves);
    std::vector<int> n;
    for (const CaveDef& c : caves) n.push_back(c.n);
    // The worlds run 2, 0, 2, 2, 0, so each needs its own counter: world 2 gets 0, 1, 2 and world
    // 0 gets 0, 1. Restarting whenever the world changes would give the last entry 0.
    EXPECT_EQ(n, (std::vector<int>{0, 0, 1, 2, 1}));
}

}  // namespace
}  // namespace zumro::cave
