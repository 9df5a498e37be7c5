// The cave progress file: each key checked and held to its range on load,
// the whole record written back, unreadable files set aside rather than
// overwritten.
#include "classic/scripts/cave_progress.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/atomic_file.h"
#include "tests/classic/cave_flow_fixture.h"

namespace zumro::cave::test {
namespace {

// A bad entry is dropped by itself and the load still succeeds. Stars are cut to whole numbers and
// capped at 3, and those below 1 are dropped: 2.9 gives 2, 7 gives 3, 0 gives no entry. The cap
// has to work on the real number, since 1e308 does not fit an int.
TEST(CaveProgressFile, EveryKeyIsCheckedAndHeldToItsRange) {
    struct Case {
        const char* what;
        const char* text;
        StarsMap stars;
        std::vector<int> seen;
        std::string last;
    } cases[] = {
        {"stars as whole numbers 1..3",
         R"({"stars":{"a":1,"b":3.0,"c":2.9,"d":7,"e":0,"f":-2}})",
         {{"a", 1}, {"b", 3}, {"c", 2}, {"d", 3}},
         {},
         ""},
        {"stars of the wrong kind",
         R"({"stars":{"a":"3","b":true,"c":null,"d":[2],"e":2}})",
         {{"e", 2}},
         {},
         ""},
        {"stars not an object", R"({"stars":[1,2,3]})", {}, {}, ""},
        {"huge stars", R"({"stars":{"a":1e308,"b":-1e308}})", {{"a", 3}}, {}, ""},
        {"seen 0..5 once each, in file order",
         R"({"seen":[3,0,3.0,5,6,-1,"2",2.5,null]})",
         {},
         {3, 0, 5, 2},
         ""},
        {"seen not an array", R"({"seen":{"0":1}})", {}, {}, ""},
        {"last as text", R"({"last":"mine7"})", {}, {}, "mine7"},
        {"last stored as a number", R"({"last":7})", {}, {}, "7"},
        {"last as a real", R"({"last":7.0})", {}, {}, "7"},
        {"last of another kind", R"({"last":["mine1"]})", {}, {}, ""},
        {"unknown keys dropped", R"({"coins":5,"stars":{"a":2}})", {{"a", 2}}, {}, ""},
    };
    // In the seen row, 3.0 repeats 3, 6 and -1 are out of range, and "2" and null are not numbers;
    // 2.5 is cut to 2, which leaves 3, 0, 5, 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaveProgress p;
        ASSERT_TRUE(p.load_text(c.text).ok);
        EXPECT_EQ(p.stars, c.stars);
        EXPECT_EQ(p.seen, c.seen);
        EXPECT_EQ(p.last, c.last);
        // Keys absent from the text leave these two unset, which is different from present but
        // empty.
        EXPECT_FALSE(p.mode_stars);
        EXPECT_FALSE(p.modes);
    }
}

TEST(CaveProgressFile, ModeStarsAndBestsAreKeptWhenPresentAndChecked) {
    CaveProgress p;
    ASSERT_TRUE(p.load_text(R"({"mode_stars":{"time:mine1":2,"dark:x":"no"},
        "modes":{"endless":4.6,"daily":{"key":"2026-03-07","score":880}}})")
                    .ok);
    // Only the entry with a text value is lost; its neighbour in the same object is kept.
    EXPECT_EQ(*p.mode_stars, (StarsMap{{"time:mine1", 2}}));
    EXPECT_EQ(p.modes->endless, 4);
    EXPECT_EQ(p.modes->daily, (DailyBest{"2026-03-07", 880}));

    // A daily best needs both a text key and a score; with either missing or of the wrong kind the
    // whole daily entry is dropped, not half filled. A negative endless best is dropped, not
    // raised to 0.
    struct Case {
        const char* text;
        std::optional<int> endless;
        bool daily;
    } bad[] = {
        {R"({"modes":{"endless":-3}})", std::nullopt, false},
        {R"({"modes":{"endless":"9"}})", std::nullopt, false},
        {R"({"modes":{"daily":{"key":20260307,"score":5}}})", std::nullopt, false},
        {R"({"modes":{"daily":{"key":"2026-03-07"}}})", std::nullopt, false},
        {R"({"modes":{"daily":"2026-03-07"}})", std::nullopt, false},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.text);
        CaveProgress q;
        ASSERT_TRUE(q.load_text(c.text).ok);
        ASSERT_TRUE(q.modes) << "an object under modes is kept";
        EXPECT_EQ(q.modes->endless, c.endless);
        EXPECT_EQ(q.modes->daily.has_value(), c.daily);
    }
    CaveProgress q;
    ASSERT_TRUE(q.load_text(R"({"modes":[1],"mode_stars":3})").ok);
    EXPECT_FALSE(q.modes);
    EXPECT_FALSE(q.mode_stars);
}

// Some of these texts are valid JSON, such as 3, null and [1,2], but the top level must be an
// object. A refused text leaves the record as it was, so a caller can go on using it after a
// failed load.
TEST(CaveProgressFile, AnythingButAJsonObjectGivesTheStartValues) {
    for (const char* text : {"", "not json", "[1,2]", "\"stars\"", "{\"stars\":{\"a\":2}", "3", "null"}) {
        SCOPED_TRACE(text);
        CaveProgress p;
        p.stars["kept"] = 2;  // the record as it was stays
        EXPECT_FALSE(p.load_text(text).ok);
        EXPECT_EQ(p.stars.at("kept"), 2);
    }
}

TEST(CaveProgressFile, WhatIsWrittenIsReadBack) {
    const std::string dir = temp_dir("progress_rt");
    CaveProgress p;
    p.stars = {{"mine1", 3}, {"t2", 1}};
    p.seen = {0, 4, 2};
    p.last = "ice12";
    p.mode_stars = StarsMap{{"time:mine1", 2}, {"daily:gen", 1}};
    p.modes = ModeBests{7, DailyBest{"2026-01-05", 1234}};
    ASSERT_TRUE(p.save_to(dir + "progress.json").ok);
    // The file holds the text of save_text exactly, with nothing added at the end.
    EXPECT_EQ(read_file(dir + "progress.json"), p.save_text());
    EXPECT_EQ(p.save_text().find('\n'), std::string::npos) << "compact";
    CaveProgress q;
    ASSERT_TRUE(q.load_from(dir + "progress.json").ok);
    // Compares whole records, so a field that is saved but not loaded, or the reverse, shows up
    // here. The order of seen counts too: 0, 4, 2 must not come back sorted.
    EXPECT_EQ(q, p);

    CaveProgress fresh;
    // mode_stars and modes are left out while unset, whereas the three older keys are written even
    // when empty.
    EXPECT_EQ(fresh.save_text(), R"({"last":"","seen":[],"stars":{}})") << "absent until first written";
}

TEST(CaveProgressFile, AMissingFileIsAFirstStartAndAnUnreadableOneIsSetAside) {
    const std::string dir = temp_dir("progress_bad");
    const std::string path = dir + "progress.json";
    CaveProgress p;
    // A missing file counts as success, so a first start reports no error and sets nothing aside.
    EXPECT_TRUE(p.load_from(path).ok);
    EXPECT_TRUE(p.unreadable_path().empty());

    const std::string broken = "{\"stars\":{\"mine1\":3}";  // cut off
    // The closing brace of the outer object is missing, as when a write stops halfway; the mine1
    // entry is complete, yet nothing of it may be taken over.
    ASSERT_TRUE(write_file_atomic(path, broken).ok);
    CaveProgress q;
    EXPECT_FALSE(q.load_from(path).ok);
    EXPECT_TRUE(q.stars.empty());
    q.stars["t1"] = 1;
    // The same record that failed to load does the saving. It has to move the old file to the .bad
    // name before writing, or the player's only copy would be lost.
    ASSERT_TRUE(q.save_to(path).ok);
    EXPECT_EQ(read_file(path + ".bad"), broken) << "the player's old file is kept beside";
    CaveProgress r;
    ASSERT_TRUE(r.load_from(path).ok);
    EXPECT_EQ(r.stars.at("t1"), 1);
    // Only the first save sets it aside.
    ASSERT_TRUE(q.save_to(path).ok);
    EXPECT_EQ(read_file(path + ".bad"), broken);
}

// Covers a folder that does not exist and an empty path. Both come back as a failed result, and
// the stars in memory stay available for another try.
TEST(CaveProgressFile, AFailedSaveChangesNothing) {
    CaveProgress p;
    p.stars["a"] = 2;
    EXPECT_FALSE(p.save_to("/nonexistent-folder/none/progress.json").ok);
    EXPECT_FALSE(p.save_to("").ok);
    EXPECT_EQ(p.stars.at("a"), 2);
}

// Playing one cave saves the whole record again, so anything the game did not carry over from the
// load would vanish from the file. The earlier text therefore fills mode_stars and modes, which
// this visit never touches.
TEST(CaveProgressFile, EntriesWrittenByAnEarlierVisitSurviveALaterOne) {
    FlowRig r("visits");
    const std::string earlier =
        R"({"last":"","mode_stars":{"time:mine1":2},"modes":{"daily":{"key":"2026-03-07","score":90},"endless":3},)"
        R"("seen":[0],"stars":{}})";
    ASSERT_TRUE(write_file_atomic(r.save_path(), earlier).ok);
    r.start({"--menu"});
    r.choose(3);
    ASSERT_TRUE(r.finish_cave());
    ASSERT_TRUE(r.to_result());
    // Reads the file into a new record, so the checks see what reached the disk and not what the
    // running game holds in memory.
    CaveProgress after;
    ASSERT_TRUE(after.load_from(r.save_path()).ok);
    EXPECT_EQ(after.stars.at("mine2"), 3);
    EXPECT_EQ(after.mode_stars->at("time:mine1"), 2);
    EXPECT_EQ(after.modes->endless, 3);
    EXPECT_EQ(after.modes->daily, (DailyBest{"2026-03-07", 90}));

    // The endless summary shows the stored best when it is higher.
    FlowRig e("visits_endless");
    ASSERT_TRUE(write_file_atomic(e.save_path(), earlier).ok);
    e.flow->game_mode = "endless";
    e.start({});
    // Ends the endless run with 0 caves finished. Since 0 is below the stored 3, the last line of
    // the page must show 3 as the best.
    e.flow->_finish_special();
    EXPECT_EQ(e.flow->story.pages[0], "خلّصت 0 مغارة\nالنقاط: 0\nأفضل نتيجة لك: 3 مغارة");
}

}  // namespace
}  // namespace zumro::cave::test
