// The running game's cave list finds an originals file in the per-user data
// folder, the one place a player can put it without touching the install.
#include "classic/scripts/game_caves.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files.h"

namespace fs = std::filesystem;
using namespace zumro;
using namespace zumro::cave;

TEST(GameCaves, ReadsTheOriginalsFileFromTheDataFolder) {
    // Each test runs in its own process under ctest: a data folder of our own.
    char tmpl[] = "/tmp/zumro_game_caves_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    setenv("XDG_DATA_HOME", tmpl, 1);

    size_t without = GameCaves::all().size();
    {
        std::ofstream f(Files::data_dir() + "originals.txt");
        f << "title\ncolumns\n"
          << "quota=3;width=10;height=9;time=50\n"
          << "quota=4;width=11;height=12\n";
    }
    OriginalsFolders folders = GameCaves::folders();
    EXPECT_EQ(Originals::find(folders), Files::data_dir() + "originals.txt");
    // All four places are searched, and the data folder is the only one holding the file.
    const std::vector<std::string> tried = Originals::candidates(folders);
    ASSERT_EQ(tried.size(), 4u);
    for (const std::string& p : tried)
        EXPECT_EQ(fs::exists(p), p == Files::data_dir() + "originals.txt") << p;

    CaveList caves = GameCaves::all();
    ASSERT_EQ(caves.size(), without + 2);
    EXPECT_TRUE(Worlds::has_caves(caves, Originals::WORLD));
    EXPECT_EQ(caves[without].id, "orig1");
    // Two builds give the same caves at the same indexes.
    CaveList again = GameCaves::all();
    ASSERT_EQ(again.size(), caves.size());
    for (size_t i = 0; i < caves.size(); ++i) EXPECT_EQ(again[i].id, caves[i].id) << i;
    fs::remove_all(tmpl);
}
