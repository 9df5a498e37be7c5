/*
 * Replaces the stored command line with word lists and checks how words are found, split at a
 * prefix and read as numbers. The list belongs to the class, so each set() drops what the one
 * before it left.
 */
#include "engine/cmdline.h"

#include <gtest/gtest.h>

#include <climits>

using namespace zumro;

TEST(CmdLine, WordsPrefixesAndTheSeparator) {
    CmdLine::set({"--", "--classic", "--level=3", "--page=a", "--page=b", "--level"});
    EXPECT_EQ(CmdLine::words().size(), 5u);
    EXPECT_TRUE(CmdLine::has("--classic"));
    EXPECT_TRUE(CmdLine::has("--level"));
    // has() compares whole words: "--level" stands alone at the end of the list, but "--level=" is
    // just the start of "--level=3".
    EXPECT_FALSE(CmdLine::has("--level="));
    EXPECT_EQ(CmdLine::value("--level="), "3");
    EXPECT_EQ(CmdLine::values("--page="), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(CmdLine::value("--shot=").has_value());
    // The second argument is the answer when no word starts with the prefix.
    EXPECT_EQ(CmdLine::int_value("--shot-frame=", -1), -1);

    // Only one leading separator goes; later ones are words.
    CmdLine::set({"--", "--"});
    EXPECT_EQ(CmdLine::words(), (std::vector<std::string>{"--"}));
    CmdLine::set(std::vector<std::string>{});
    EXPECT_TRUE(CmdLine::empty());
}

TEST(CmdLine, NumbersAsOptionsReadThem) {
    struct Case {
        const char* text;
        int want;
    } cases[] = {{"12", 12},
                 {"-4", -4},
                 {"+7", 7},
                 {"x", 0},
                 {"", 0},
                 {"3abc", 3},
                 {"99999999999", 2147483647},
                 {"-99999999999", INT_MIN}};
    // Reading stops at the first character that is no digit, so "3abc" gives 3 and "x" gives 0.
    // Numbers beyond int stop at its limits instead of wrapping.
    for (const Case& c : cases) EXPECT_EQ(CmdLine::to_int(c.text), c.want) << c.text;
}
