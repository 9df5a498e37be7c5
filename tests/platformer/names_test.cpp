/*
 * Pins the lookups that turn a level's running index into its world, its place in that world, its
 * title and its theme. The index space has two stretches: below 100 a world holds 20 levels, from
 * 100 on it holds 5, so the cases sit on the edges between worlds. Titles and themes must also
 * give a defined answer for stray indexes.
 */
#include "platformer/names.h"

#include <gtest/gtest.h>

#include <set>

using zumro::plat::Names;

TEST(RunNames, WorldsOfTheIndexSpace) {
    // 105 opens world 5 + 5 / 5 = 6, and 199 ends in 5 + 99 / 5 = 24.
    const std::pair<int, int> cases[] = {{0, 0},   {19, 0},  {20, 1},   {99, 4},   {100, 5},
                                         {104, 5}, {105, 6}, {149, 14}, {150, 15}, {199, 24}};
    for (auto [g, w] : cases) EXPECT_EQ(Names::world_of(g), w) << g;
    EXPECT_EQ(Names::index_in_world(45), 5);
    EXPECT_EQ(Names::index_in_world(107), 2);
}

TEST(RunNames, WorldTitles) {
    EXPECT_EQ(Names::LANDS[0], "مرج الشمس");
    EXPECT_EQ(Names::LANDS[4], "جزر الغيم");
    EXPECT_EQ(Names::LANDS[5], "المروج ١ · مرج الشمس");
    // size() counts bytes and Arabic takes several per letter, so the prefix length comes from the
    // literal itself.
    EXPECT_EQ(Names::LANDS[14].substr(0, std::string_view("المروج ١٠ · ").size()), "المروج ١٠ · ");
    EXPECT_EQ(Names::LANDS[15], "الغابات ١ · الغابة الدافئة");
    std::set<std::string_view> seen(Names::LANDS.begin(), Names::LANDS.end());
    EXPECT_EQ(seen.size(), Names::LANDS.size());
}

TEST(RunNames, LevelTitlesAreTwoWordsAndAllDifferent) {
    EXPECT_EQ(Names::title(0), "صباح المرج");
    EXPECT_EQ(Names::title(100), "مرج الشمس · صبح");
    EXPECT_EQ(Names::title(104), "مرج الشمس · القمّة");
    EXPECT_EQ(Names::title(199), "غابة الضباب · القمّة");
    std::set<std::string> seen;
    for (int g = 0; g < 200; ++g) {
        std::string t = Names::title(g);
        if (g < 100) {
            size_t blank = t.find(' ');
            ASSERT_NE(blank, std::string::npos) << g;
            EXPECT_EQ(t.find(' ', blank + 1), std::string::npos) << g << " " << t;
        }
        EXPECT_TRUE(seen.insert(t).second) << "twice: " << t;
    }
}

TEST(RunNames, Themes) {
    const std::pair<int, const char*> cases[] = {{0, "day"},    {7, "dusk"},    {8, "night"},  {22, "night"},
                                                 {23, "day"},   {97, "night"},  {100, "dawn"}, {101, "day"},
                                                 {102, "dusk"}, {103, "night"}, {104, "day"},  {199, "day"}};
    for (auto [g, th] : cases) EXPECT_EQ(Names::theme(g), th) << g;
}

TEST(RunNames, StrayIndexesNeverReachOutsideTheTables) {
    EXPECT_EQ(Names::title(200), "");
    // Titles wrap by a world of 20, -3 + 20 = 17; themes match by a cycle of 5, -3 + 5 = 2.
    EXPECT_EQ(Names::title(-3), Names::title(17));
    EXPECT_EQ(Names::theme(-3), Names::theme(2));
    EXPECT_EQ(Names::theme(1001), "day");
}
