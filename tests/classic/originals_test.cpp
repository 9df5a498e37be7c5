// The originals file is a player's file: read without trusting it.
#include "classic/scripts/originals.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "classic/scripts/levels.h"
#include "classic/scripts/sim.h"

namespace zumro::cave {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    // The test's name and the process id keep tests and parallel runs apart. Make one only inside
    // a running test, since current_test_info is null elsewhere. Whatever an earlier run left
    // under the same name is cleared first, so a test starts with an empty folder.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = fs::temp_directory_path() /
                (std::string("zumro_orig_") + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    // Runs on an early return from a failed ASSERT too, as the object lives on the test's stack.
    ~TempDir() { fs::remove_all(path_); }
    fs::path path() const { return path_; }
    // Makes the parent folders as needed and replaces a file already there. The returned path can
    // be given straight to the loader.
    std::string write(const fs::path& rel, const std::string& text) const {
        fs::path p = path_ / rel;
        fs::create_directories(p.parent_path());
        // Binary mode keeps line endings and byte counts exactly as given. The temporary stream
        // closes at the end of this statement, so the file is complete before its path is
        // returned.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

private:
    fs::path path_;
};

TEST(OriginalsFile, AGoodLineGivesACaveOfWorldFive) {
    // Each number differs from its default, so a key that was not read would show up below.
    std::vector<CaveDef> caves = Originals::parse_all(
        "Caves of the old game\n"
        "quota=12;width=40;height=22;time=150;dmval=5;exval=8;amoebaSpeed=50;amoebaGrowthMax=200;"
        "plasmaSpeed=300;magicWallTime=7;tiles=al44m\n");
    ASSERT_EQ(caves.size(), 1u);
    const CaveDef& c = caves[0];
    EXPECT_EQ(c.width, 40);
    EXPECT_EQ(c.height, 22);
    EXPECT_EQ(c.quota, 12);
    EXPECT_EQ(c.time, 150);
    EXPECT_EQ(c.dmval, 5);
    EXPECT_EQ(c.exval, 8);
    EXPECT_EQ(c.amoebaSpeed, 50);
    EXPECT_EQ(c.amoebaGrowthMax, 200);
    EXPECT_EQ(c.plasmaSpeed, 300);
    EXPECT_EQ(c.magicWallTime, 7);
    // Five characters for a 40 by 22 cave: parsing neither pads the tiles nor demands a full grid.
    EXPECT_EQ(c.tiles, "al44m");
    // The number counts cave lines, not file lines: this cave is on the second line and is still
    // the first.
    EXPECT_EQ(c.id, "orig1");
    EXPECT_EQ(c.name, "المغارة 1");
    EXPECT_EQ(c.world, 5);
    EXPECT_FALSE(c.tutorial);
    // The seed is the cave's number as well.
    EXPECT_EQ(c.seed, 1);
    EXPECT_EQ(c.skin, "mine");
    EXPECT_FALSE(c.modern);
    EXPECT_FALSE(c.hunt);
}

TEST(OriginalsFile, AQuotaAloneTakesEveryOtherDefault) {
    // The shortest kind of cave line, also without a line feed at its end.
    std::vector<CaveDef> caves = Originals::parse_all("quota=5");
    ASSERT_EQ(caves.size(), 1u);
    const CaveDef& c = caves[0];
    EXPECT_EQ(c.width, 50);
    EXPECT_EQ(c.height, 30);
    EXPECT_EQ(c.tiles, "");
    EXPECT_EQ(c.quota, 5);
    EXPECT_EQ(c.time, 100);
    EXPECT_EQ(c.dmval, 10);
    EXPECT_EQ(c.exval, 15);
    EXPECT_EQ(c.amoebaSpeed, 134);
    EXPECT_EQ(c.amoebaGrowthMax, 500);
    EXPECT_EQ(c.plasmaSpeed, 1000);
    EXPECT_EQ(c.magicWallTime, 20);
    EXPECT_EQ(c.id, "orig1");
    EXPECT_EQ(c.seed, 1);
}

TEST(OriginalsFile, OnlyLinesStartingWithQuotaAreCaves) {
    struct Case {
        const char* line;
        bool cave;
    };
    // The match is on the exact first bytes. A leading blank, other letter case or a byte order
    // mark each stops a line from being a cave.
    const Case cases[] = {
        {"quota=1", true},  {" quota=1", false}, {"Quota=1", false},  {"QUOTA=1", false},
        {"quota 1", false}, {"", false},         {"#quota=1", false}, {"\xEF\xBB\xBFquota=1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Originals::is_cave_line(c.line), c.cave) << c.line;
}

TEST(OriginalsFile, PartsKeysAndValues) {
    // 50, 30 and empty tiles are the defaults, so where a row expects one of them for a key it
    // mentions, that part was ignored.
    struct Case {
        const char* line;
        int width;
        int height;
        const char* tiles;
    };
    const Case cases[] = {
        // A blank before "=" makes another key; blanks after it are trimmed.
        {"quota=1;width =40;height= 20 ", 50, 20, ""},
        // The first "=" divides: a tiles value may hold "=".
        {"quota=1;tiles=a=b=c", 50, 30, "a=b=c"},
        // A key given twice takes its last value.
        {"quota=1;width=10;width=12", 12, 30, ""},
        // No "=", "=" first, unknown keys and empty parts are ignored.
        {"quota=1;width;=40;colour=red;;height=9", 50, 9, ""},
        // Keys are case-sensitive.
        {"quota=1;Width=10;HEIGHT=10", 50, 30, ""},
        // Control characters are trimmed like blanks, tabs included.
        {"quota=1;tiles=\t al m \t;width=\t7", 7, 30, "al m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::optional<CaveDef> cave = Originals::parse_line(c.line);
        // The checks below dereference the cave, so a line that gives none must end the test here.
        ASSERT_TRUE(cave);
        EXPECT_EQ(cave->width, c.width);
        EXPECT_EQ(cave->height, c.height);
        EXPECT_EQ(cave->tiles, c.tiles);
    }
}

TEST(OriginalsFile, NumbersThatAreNotPlainDecimalsGiveTheDefault) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // An empty result means "not a number", which keeps bad text apart from a real 0. Digits
    // beyond the range of int still count as a number and stop at its nearest end. The lowest int
    // is written as a subtraction because 2147483648 itself does not fit an int.
    const Case cases[] = {
        {"0", 0},
        {"150", 150},
        {"007", 7},
        {"-5", -5},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {"5.0", std::nullopt},
        {"12a", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {"٣", std::nullopt},  // an Arabic-Indic digit is not a plain decimal
        {"99999999999999999999", 2147483647},
        {"-99999999999999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Originals::parse_int(c.text), c.value) << c.text;

    // A bad value costs only its own key. The line still counts as a cave because it starts with
    // "quota=", even though the quota cannot be read and becomes 0.
    std::optional<CaveDef> cave = Originals::parse_line("quota=abc;time=+20;dmval=1.5;exval=;width=4x");
    ASSERT_TRUE(cave);
    EXPECT_EQ(cave->quota, 0);
    EXPECT_EQ(cave->time, 100);
    EXPECT_EQ(cave->dmval, 10);
    EXPECT_EQ(cave->exval, 15);
    EXPECT_EQ(cave->width, 50);
}

TEST(OriginalsFile, RuleValuesAreHeldToWhatACaveCanUse) {
    constexpr int MAX = 2147483647;
    struct Case {
        const char* key;
        const char* text;
        int want;
    };
    // Rows sit on both sides of a bound where they can: a quota of 65536 is kept and 65537 is held
    // to it. The twenty-digit values pass two limits, first the end of the int range in parse_int,
    // then the bound of the key.
    const Case cases[] = {
        {"quota", "-5", 0},
        {"quota", "65536", Originals::MAX_CELLS},
        {"quota", "65537", Originals::MAX_CELLS},
        {"quota", "99999999999999999999", Originals::MAX_CELLS},
        {"time", "-1", 0},  // no limit, as before
        {"time", "-99999999999999999999", 0},
        {"time", "999", 999},
        {"time", "1000", Originals::MAX_SECONDS},
        {"time", "99999999999999999999", Originals::MAX_SECONDS},
        {"dmval", "-10", 0},
        {"dmval", "999", 999},
        {"dmval", "2147483647", Originals::MAX_POINTS},
        {"exval", "-2147483648", 0},
        {"exval", "99999999999999999999", Originals::MAX_POINTS},
        {"amoebaSpeed", "-1", 0},
        {"amoebaSpeed", "1001", Originals::PER_THOUSAND},
        {"amoebaGrowthMax", "-1", 0},
        {"amoebaGrowthMax", "99999999999999999999", Originals::MAX_CELLS},
        {"plasmaSpeed", "-99999999999999999999", 0},
        {"plasmaSpeed", "5000", Originals::PER_THOUSAND},
        {"magicWallTime", "-3", 0},
        {"magicWallTime", "99999999999999999999", Originals::MAX_SECONDS},
    };
    for (const Case& c : cases) {
        // For the quota rows the key stands twice in the line, and the later value is the one that
        // counts.
        const std::string line = std::string("quota=1;") + c.key + "=" + c.text;
        SCOPED_TRACE(line);
        std::optional<CaveDef> cave = Originals::parse_line(line);
        ASSERT_TRUE(cave);
        // Maps each key to the field it should have filled, so one loop can check every row. A new
        // key in the table needs an entry here too, or at() throws.
        const std::map<std::string, int> got = {
            {"quota", cave->quota},
            {"time", cave->time},
            {"dmval", cave->dmval},
            {"exval", cave->exval},
            {"amoebaSpeed", cave->amoebaSpeed},
            {"amoebaGrowthMax", cave->amoebaGrowthMax},
            {"plasmaSpeed", cave->plasmaSpeed},
            {"magicWallTime", cave->magicWallTime},
        };
        EXPECT_EQ(got.at(c.key), c.want);
        EXPECT_LE(got.at(c.key), MAX);
    }

    // Every value at its extreme at once: the cave plays, and its diamonds
    // score what the clamped values say, one life per 500 points.
    std::vector<CaveDef> caves = Originals::parse_all(
        "quota=99999999999999999999;dmval=99999999999999999999;exval=99999999999999999999;"
        "time=-99999999999999999999;magicWallTime=99999999999999999999;"
        "amoebaSpeed=99999999999999999999;amoebaGrowthMax=-99999999999999999999;"
        "plasmaSpeed=99999999999999999999;width=8;height=3;tiles=aaaaaaaaa1444440aaaaaaaa\n");
    // Extreme rule values are clamped and the cave is kept, unlike an extreme width or height,
    // which drops the line.
    ASSERT_EQ(caves.size(), 1u);
    caves[0].quota = 2;  // so the diamonds beyond it score exval
    Sim s;
    ASSERT_TRUE(s.setup(caves[0]).ok);
    // The player starts left of five diamonds in a row and takes one on each tick.
    for (int k = 0; k < 5; ++k) s.tick(TickInput{0, false, false});
    EXPECT_EQ(s.collected, 5);
    // Two diamonds score dmval and the other three exval, both held to 999, so the score is 4995.
    EXPECT_EQ(s.score, 5 * 999);
    // 4995 holds nine full steps of 500, so nine lives are added to the three at the start.
    EXPECT_EQ(s.lives, 3 + 9);
    // The negative time was held to 0, which means no limit, so a clock standing at 0 does not end
    // the cave.
    EXPECT_EQ(s.time_left, 0);
    EXPECT_FALSE(s.time_up);
}

TEST(OriginalsFile, LinesOutsideTheSizeBoundsAreSkippedAndKeepTheirPlace) {
    std::vector<CaveDef> caves = Originals::parse_all(
        "quota=1;width=0\n"                     // 1: width 0
        "quota=2;width=8;height=8\n"            // 2
        "quota=3;height=-4\n"                   // 3: negative height
        "quota=4;width=257;height=10\n"         // 4: too wide
        "quota=5;width=99999999999999999999\n"  // 5: huge
        "quota=6;width=256;height=256\n"        // 6: the largest that loads
        "quota=7;width=1;height=1\n");          // 7: the smallest
    ASSERT_EQ(caves.size(), 3u);
    EXPECT_EQ(caves[0].quota, 2);
    // The skipped first line used up number 1. Ids and seeds therefore stay with their lines when
    // a neighbour is bad.
    EXPECT_EQ(caves[0].id, "orig2");
    EXPECT_EQ(caves[0].seed, 2);
    EXPECT_EQ(caves[1].quota, 6);
    EXPECT_EQ(caves[1].id, "orig6");
    // 256 * 256 = 65536, so the largest cave uses exactly the whole cell bound.
    EXPECT_EQ(caves[1].width * caves[1].height, Originals::MAX_CELLS);
    EXPECT_EQ(caves[2].id, "orig7");
}

TEST(OriginalsFile, CrlfEndingsAndATrailingLineWithoutLineFeed) {
    std::vector<CaveDef> caves =
        Originals::parse_all("header\r\nquota=2;tiles=al4m\r\nquota=3;width=12\r\n\r\nquota=4;height=11");
    // The header and the line holding only a carriage return are no caves; the last line counts
    // without its line feed.
    ASSERT_EQ(caves.size(), 3u);
    EXPECT_EQ(caves[0].tiles, "al4m");  // the carriage return is trimmed with the value
    EXPECT_EQ(caves[1].width, 12);
    EXPECT_EQ(caves[2].height, 11);
    EXPECT_TRUE(Originals::parse_all("").empty());
    EXPECT_TRUE(Originals::parse_all("\n\n").empty());
}

TEST(OriginalsFile, SkinsGoByTheCaveNumber) {
    std::string text;
    // The quota repeats the line's number only to make the lines differ; the skin comes from the
    // position.
    for (int n = 1; n <= 200; ++n) text += "quota=" + std::to_string(n) + "\n";
    std::vector<CaveDef> caves = Originals::parse_all(text);
    ASSERT_EQ(caves.size(), 200u);
    // The pairs stand on both sides of each change: 60 to 61 and 80 to 81.
    const std::pair<int, const char*> skins[] = {{1, "mine"},     {60, "mine"},  {61, "crystal"},
                                                 {80, "crystal"}, {81, "petra"}, {200, "petra"}};
    for (auto [n, skin] : skins) {
        EXPECT_EQ(caves[static_cast<size_t>(n - 1)].skin, skin) << n;
        EXPECT_EQ(caves[static_cast<size_t>(n - 1)].id, "orig" + std::to_string(n));
        EXPECT_EQ(caves[static_cast<size_t>(n - 1)].name, "المغارة " + std::to_string(n));
    }
}

TEST(OriginalsFile, AtMostAThousandCaves) {
    std::string text;
    // Five more than the limit. The surplus is dropped from the end, so the last cave kept is
    // number 1000.
    for (int n = 1; n <= 1005; ++n) text += "quota=1\n";
    std::vector<CaveDef> caves = Originals::parse_all(text);
    ASSERT_EQ(caves.size(), 1000u);
    EXPECT_EQ(caves.back().id, "orig1000");
}

TEST(OriginalsFile, OnlyTheFirstFourMebibytesAreRead) {
    TempDir dir;
    // A cave line, then filler up to past the bound, with a cave line cut
    // by it and one wholly beyond it.
    std::string text = "quota=1;width=10\n";
    std::string filler(1000, 'x');
    // A filler line is now 1001 bytes. With a bound of 4194304 bytes the loop below stops at
    // 4194207, which leaves 97 bytes, and the next cave line takes 124, so it crosses the bound.
    // Other filler lengths may leave room for that whole line, and the test would then find two
    // caves.
    filler += '\n';
    while (text.size() + filler.size() < Originals::MAX_FILE_BYTES - 10) text += filler;
    text += "quota=2;width=20;tiles=" + std::string(100, '2') + "\n";  // crosses the bound
    text += "quota=3\n";
    std::string path = dir.write("originals.txt", text);
    std::vector<CaveDef> caves = Originals::load_all(path);
    // The line cut by the bound is dropped whole. Kept, it would load as a cave with shortened
    // tiles.
    ASSERT_EQ(caves.size(), 1u);
    EXPECT_EQ(caves[0].quota, 1);
    std::optional<std::string> read = Originals::read_text(path);
    ASSERT_TRUE(read);
    EXPECT_LE(read->size(), Originals::MAX_FILE_BYTES);
    // The text ends after its last complete line, not at the bound itself.
    EXPECT_EQ(read->back(), '\n');
}

TEST(OriginalsFile, NoFileOrAnUnreadableOneGivesNoCaves) {
    TempDir dir;
    EXPECT_TRUE(Originals::load_all((dir.path() / "missing.txt").string()).empty());
    EXPECT_TRUE(Originals::load_all(dir.path().string()).empty());  // a folder
    EXPECT_TRUE(Originals::load_all("").empty());
    // read_text tells a missing file from an empty one by returning no value; load_all turns both
    // into an empty list.
    EXPECT_FALSE(Originals::read_text((dir.path() / "missing.txt").string()));
}

TEST(OriginalsFind, SearchesTheFourFoldersInOrder) {
    TempDir dir;
    fs::path root = dir.path();
    OriginalsFolders f;
    // The dev-reference folder is looked for two levels above exe_dir and one above res_dir. With
    // this layout both lead to game/dev-reference.
    f.exe_dir = (root / "game" / "bin" / "x86").string();
    f.user_dir = (root / "data").string();
    f.res_dir = (root / "game" / "res").string();
    fs::create_directories(f.exe_dir);
    fs::create_directories(f.user_dir);
    fs::create_directories(f.res_dir);

    // The shared path is listed twice: candidates keeps one entry per search step and does not
    // remove duplicates.
    std::vector<std::string> want = {
        (root / "game/bin/x86/originals.txt").string(),
        (root / "data/originals.txt").string(),
        (root / "game/dev-reference/originals.txt").string(),
        (root / "game/dev-reference/originals.txt").string(),
    };
    EXPECT_EQ(Originals::candidates(f), want);

    // The three base folders exist, but none holds the file yet, so the answer is an empty string.
    EXPECT_EQ(Originals::find(f), "");
    // The dev-reference folder is reached from both the executable and the
    // resource folder; the first existing file wins.
    std::string dev = dir.write("game/dev-reference/originals.txt", "quota=1\n");
    EXPECT_EQ(Originals::find(f), dev);
    std::string user = dir.write("data/originals.txt", "quota=1\n");
    EXPECT_EQ(Originals::find(f), user);
    std::string exe = dir.write("game/bin/x86/originals.txt", "quota=1\n");
    EXPECT_EQ(Originals::find(f), exe);
    // A folder of that name is not a file.
    fs::remove(exe);
    fs::create_directories(exe);
    // The search goes on to the next candidate when a path exists but is no regular file.
    EXPECT_EQ(Originals::find(f), user);
}

TEST(OriginalsFind, EmptyBasesAreSkippedAndPathsAreNormalisedAndAbsolute) {
    // All bases are empty strings here, and an empty base adds no candidate at all.
    OriginalsFolders none;
    EXPECT_TRUE(Originals::candidates(none).empty());
    EXPECT_EQ(Originals::find(none), "");

    OriginalsFolders only_res;
    only_res.res_dir = "/opt/zumro/./share/../res/";
    // The path is tidied as text: "./" and "share/.." drop out, leaving /opt/zumro/res/, and one
    // level up from there is /opt/zumro. None of these folders has to exist.
    EXPECT_EQ(Originals::candidates(only_res),
              (std::vector<std::string>{"/opt/zumro/dev-reference/originals.txt"}));

    OriginalsFolders relative;
    relative.user_dir = "some/data";
    std::vector<std::string> c = Originals::candidates(relative);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_TRUE(fs::path(c[0]).is_absolute());
    // A relative base is taken from the current working folder.
    EXPECT_EQ(fs::path(c[0]), (fs::current_path() / "some/data/originals.txt").lexically_normal());

    // The process can tell its own executable's folder.
    OriginalsFolders self = OriginalsFolders::of_process();
    EXPECT_FALSE(self.exe_dir.empty());
    // The user folder is left for the caller to fill in; until then it is skipped like any empty
    // base.
    EXPECT_TRUE(self.user_dir.empty());
}

TEST(DevOriginal, SkipsTheFirstTwoLinesAndMatchesLoadAll) {
    TempDir dir;
    std::string path = dir.write("originals.txt",
                                 "title\n"
                                 "columns\n"
                                 "quota=3;width=10;height=9;tiles=al4m;time=50\n"
                                 "note\n"
                                 "quota=4;width=11;height=12;amoebaSpeed=5\n");
    std::vector<CaveDef> all = Originals::load_all(path);
    ASSERT_EQ(all.size(), 2u);
    // Here k counts cave lines from 0 after the two skipped lines. The note between the caves is
    // not counted, so k = 1 is the line with quota 4.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        std::optional<CaveDef> dev = Levels::dev_original(path, k);
        ASSERT_TRUE(dev);
        const CaveDef& a = all[static_cast<size_t>(k)];
        EXPECT_EQ(dev->width, a.width);
        EXPECT_EQ(dev->height, a.height);
        EXPECT_EQ(dev->tiles, a.tiles);
        EXPECT_EQ(dev->quota, a.quota);
        EXPECT_EQ(dev->time, a.time);
        EXPECT_EQ(dev->amoebaSpeed, a.amoebaSpeed);
        // Both ways number the caves from 1, so the seeds agree as long as no cave line stands
        // among the first two.
        EXPECT_EQ(dev->seed, a.seed);
        // The catalogue labels stay empty here; only load_all fills them in.
        EXPECT_EQ(dev->id, "");
        EXPECT_EQ(dev->name, "");
        EXPECT_EQ(dev->skin, "");
    }
    // Past the last cave, below zero and a missing file all give no cave.
    EXPECT_FALSE(Levels::dev_original(path, 2));
    EXPECT_FALSE(Levels::dev_original(path, -1));
    EXPECT_FALSE(Levels::dev_original((dir.path() / "missing.txt").string(), 0));

    // A cave line among the first two is skipped and shifts the numbering.
    std::string shifted = dir.write("shifted.txt", "quota=1\nquota=2\nquota=3\nquota=4\n");
    ASSERT_TRUE(Levels::dev_original(shifted, 0));
    EXPECT_EQ(Levels::dev_original(shifted, 0)->quota, 3);
    // Numbering starts after the skipped lines, so the third line of the file has seed 1, where
    // load_all would count it as the third cave.
    EXPECT_EQ(Levels::dev_original(shifted, 0)->seed, 1);
    EXPECT_EQ(Levels::dev_original(shifted, 1)->quota, 4);
    EXPECT_FALSE(Levels::dev_original(shifted, 2));
    // A line outside the size bounds gives nothing for its number.
    std::string bad = dir.write("bad.txt", "a\nb\nquota=1;width=0\nquota=2\n");
    EXPECT_FALSE(Levels::dev_original(bad, 0));
    // The bad line keeps number 0, so the good one after it stays at 1 and does not move up.
    EXPECT_EQ(Levels::dev_original(bad, 1)->quota, 2);
}

}  // namespace
}  // namespace zumro::cave
