/*
 * Exercises the player's progress record: its text form, its file on disk, and the shop, star,
 * gear and garage rules that work on it in memory. Tests built on the ProgressFile fixture use a
 * real temporary folder and follow the path from load_from through the notes it leaves to save_to.
 * The others stay in memory with load_text and save_text. Two shared references tie them together:
 * the exact text of a default save, and a record with each saved field away from its default.
 * Order matters in the file tests, because what a failed load notes decides what the next save
 * does with the file already there.
 */
#include "scripts/progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/atomic_file.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using zumro::Progress;

namespace {

// Several tests compare whole files or single keys with these bytes, so a changed default, a new
// key or a different number format has to be entered here too. The text has sorted keys, no spaces
// and no final newline.
const char* const DEFAULT_FILE =
    R"({"audio":{"Ambience":0.8,"Music":0.8,"SFX":1.0,"Voice":1.0},"best_time":{},"coins":0,)"
    R"("fullscreen":true,"game_speed":70,"haptics":2,"hero_puppet":true,"lesson_done":false,"level":0,)"
    R"("plat_stars":{},"quality":2,"race_best":0,"race_car":"mine","race_coins":0,"race_owned":["mine"],)"
    R"("race_stars":{},"race_up":{},"render_level":1,"sharp_ui":true,"stars":{},"story_step":0,"tips":{},)"
    R"("touch_opacity":100,"touch_pos":{},"touch_size":100,"touch_style":"dpad",)"
    R"("upgrades":{"air":0,"bag":0,"drill":0,"pick":0,"tnt":0}})";

// Every saved field away from its default.
Progress full_record() {
    // The values must also be legal ones, or the loader would clamp them and the round trip would
    // fail: the chosen car is among the owned ones, and each level lies within its range. The
    // reals are exact in binary, so they compare equal after being written and parsed.
    Progress p;
    p.audio_volumes = {{"Music", 0.25}, {"SFX", 0.5}, {"Ambience", 0.0}, {"Voice", 0.75}};
    p.best_time = {{"0", 41.5}, {"3", 12.25}};
    p.coins = 1234;
    p.fullscreen = false;
    p.game_speed = 85;
    p.haptics = 0;
    p.hero_puppet = false;
    p.lesson_done = true;
    p.level = 3;
    p.plat_stars = {{"p1", 3}, {"p12", 1}};
    p.quality = 0;
    p.race_best = 987;
    p.race_car = "beetle";
    p.race_coins = 4321;
    p.race_owned = {"mine", "beetle", "rocket"};
    p.race_stars = {{"r1", 2}, {"r7", 3}};
    p.race_up = {{"beetle:engine", 5}, {"mine:tires", 1}};
    p.render_level = 0;
    p.sharp_ui = false;
    p.stars = {{"0", 3}, {"1", 1}};
    p.story_step = 14;
    // The Arabic name takes text outside ASCII through the save and back.
    p.tips = {"gas", "air_low", "نصيحة"};
    p.touch_opacity = 55;
    p.touch_pos = {{"cross", {-12.5, 30.0}}, {"jump", {4.0, -8.75}}};
    p.touch_size = 120;
    p.touch_style = "stick";
    p.upgrades = {{"air", 5}, {"bag", 2}, {"pick", 3}, {"drill", 1}, {"tnt", 4}};
    return p;
}

// Reads in binary so that comparisons are byte for byte. A missing file gives an empty string, not
// an error, so an empty result alone does not prove that the file exists.
std::string read_file(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A fresh per-user data folder per test.
class ProgressFile : public ::testing::Test {
protected:
    void SetUp() override {
        // In this style a death test starts the test program again for its child process instead
        // of carrying on from a bare fork, so the child goes through SetUp as well.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        std::string tmpl = (fs::temp_directory_path() / "zumro-progress-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why the template is a writable
        // string and why the folder name is read from it afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        save = Progress::path_in(dir.string(), Progress::FILE_NAME);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces the whole content of the file. The unnamed stream is destroyed at the end of the
    // statement, so the bytes are written out before the caller goes on.
    void write(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // Loads the record's own save, which must fail, then saves it; `log`
    // gets what the save printed on stderr.
    static zumro::ProgressResult fail_load_then_save(Progress& p, std::string* log = nullptr) {
        // Both calls go without a path and use the one the record was constructed with. Capturing
        // starts only after the load, so the log holds nothing the load may have printed.
        EXPECT_FALSE(p.load_from().ok);
        ::testing::internal::CaptureStderr();
        const auto r = p.save_to();
        const std::string printed = ::testing::internal::GetCapturedStderr();
        if (log) *log = printed;
        return r;
    }

    fs::path dir;
    std::string save;
};

TEST_F(ProgressFile, RoundTripKeepsEveryField) {
    const Progress full = full_record();
    // The fixture is only worth something if every key differs from its default.
    const json a = json::parse(full.save_text());
    const json d = json::parse(DEFAULT_FILE);
    // A fixed count makes this test fail when a key is added to or dropped from the save, a
    // reminder to extend the full record and the default text with it.
    ASSERT_EQ(a.size(), 27u);
    for (const auto& [k, v] : d.items()) EXPECT_NE(a.at(k), v) << k << " is at its default";

    const auto saved = full.save_to(save);
    ASSERT_TRUE(saved.ok) << saved.reason;
    // A second record does the loading, so no value can survive merely by still being in memory.
    Progress back(save);
    const auto loaded = back.load_from();
    ASSERT_TRUE(loaded.ok) << loaded.reason;
    EXPECT_TRUE(back.has_save);
    EXPECT_EQ(back.save_text(), full.save_text());
    // The original never came from a file. The path and the flag that the loaded record carries
    // are therefore set by hand before the two are compared as whole records.
    Progress want = full;
    want.save_path = save;
    want.has_save = true;
    EXPECT_TRUE(back == want);
}

TEST_F(ProgressFile, DefaultFileIsExactlyThisText) {
    const Progress p(save);
    ASSERT_TRUE(p.save_to().ok);
    EXPECT_EQ(read_file(save), DEFAULT_FILE);
}

TEST(ProgressText, CompactAndSortedAtEveryLevel) {
    // Parsing into a sorted document and writing it compactly gives the
    // same bytes only when the text is already sorted and compact.
    const std::string text = full_record().save_text();
    EXPECT_EQ(json::parse(text).dump(), text);
    // This works as a check for compact output only while no name in the full record contains a
    // space, tab or newline itself.
    EXPECT_EQ(text.find_first_of(" \n\t"), std::string::npos);
    // Code-point order of the bus names, whole numbers as integers, reals as reals.
    EXPECT_NE(text.find(R"("audio":{"Ambience":0.0,"Music":0.25,"SFX":0.5,"Voice":0.75})"),
              std::string::npos);
    EXPECT_NE(text.find(R"("touch_pos":{"cross":[-12.5,30.0],"jump":[4.0,-8.75]})"), std::string::npos);
    // The comma right after the digits is part of the check: 1234.0 would not match.
    EXPECT_NE(text.find(R"("coins":1234,)"), std::string::npos);
}

// One key with a damaged or extreme value, and the value expected after a load and a save. Scalars
// of the wrong kind fall back to the default, while a bad entry inside a map is dropped and its
// neighbours stay. Fractions are cut, not rounded: coins 12.9 become 12. Huge amounts stop at a
// limit: coins 1e300 become 9007199254740992, which is 2 to the 53rd, and level 1e20 becomes
// 2147483647.
struct ClampCase {
    const char* key;
    const char* saved;  // the value in the file
    const char* want;   // what the next save writes for it
};

// Out of range, wrong kind, fractions and values no whole number holds.
const ClampCase CLAMP_CASES[] = {
    {"audio", R"({"Music":2,"Voice":-1})", R"({"Ambience":0.8,"Music":1.0,"SFX":1.0,"Voice":0.0})"},
    {"audio", R"({"Music":"x","Bass":0.1,"SFX":1e308})",
     R"({"Ambience":0.8,"Music":0.8,"SFX":1.0,"Voice":1.0})"},
    {"audio", "0.5", R"({"Ambience":0.8,"Music":0.8,"SFX":1.0,"Voice":1.0})"},
    {"best_time", R"({"2":50.5,"x":"slow","5":-3})", R"({"2":50.5,"5":-3.0})"},
    {"best_time", "[1]", "{}"},
    {"coins", "-40", "-40"},
    {"coins", "12.9", "12"},
    {"coins", "1e300", "9007199254740992"},
    {"coins", "-1e308", "-9007199254740992"},
    {"coins", R"("100")", "0"},
    {"fullscreen", "false", "false"},
    {"fullscreen", "0", "true"},
    {"game_speed", "20", "40"},
    {"game_speed", "500", "100"},
    {"game_speed", "85.7", "85"},
    {"game_speed", "[]", "70"},
    {"haptics", "-1", "0"},
    {"haptics", "9", "3"},
    {"haptics", "null", "2"},
    {"hero_puppet", R"("no")", "true"},
    {"lesson_done", "1", "false"},
    {"lesson_done", "true", "true"},
    {"level", "1e20", "2147483647"},
    {"level", "-3", "-3"},
    {"level", "{}", "0"},
    {"plat_stars", R"({"p1":4,"p2":-1,"p3":2.5,"p4":"x"})", R"({"p1":3,"p2":0,"p3":2})"},
    {"plat_stars", "3", "{}"},
    {"quality", "7", "2"},
    {"quality", "-5", "0"},
    {"race_best", "-5", "0"},
    {"race_best", "1e99", "2147483647"},
    {"race_car", R"("rocket")", R"("mine")"},
    {"race_car", "7", R"("mine")"},
    {"race_coins", "-1", "0"},
    {"race_coins", "1e300", "9007199254740992"},
    {"race_owned", R"(["beetle","mine","beetle"])", R"(["mine","beetle"])"},
    {"race_owned", R"(["x",3,null,"y"])", R"(["mine","x","y"])"},
    {"race_owned", R"("beetle")", R"(["mine"])"},
    {"race_stars", R"({"r1":4,"r2":-1})", R"({"r1":3,"r2":0})"},
    {"race_up", R"({"mine:engine":9,"a":-2,"b":"x"})", R"({"a":0,"mine:engine":5})"},
    {"render_level", "3", "1"},
    {"render_level", "-1", "0"},
    {"sharp_ui", "false", "false"},
    {"sharp_ui", R"("x")", "true"},
    {"stars", R"({"0":7,"1":-2,"2":1e12,"3":"x"})", R"({"0":7,"1":-2,"2":2147483647})"},
    {"stars", "[3]", "{}"},
    {"story_step", "-4", "0"},
    {"story_step", "21.9", "21"},
    {"tips", R"({"gas":false,"air":0})", R"({"air":true,"gas":true})"},
    {"tips", R"(["gas"])", "{}"},
    {"touch_opacity", "10", "40"},
    {"touch_opacity", "101", "100"},
    {"touch_pos", R"({"cross":[10,20],"jump":[1],"dig":[1,2,3],"tnt":["a",1],"menu":5})",
     R"({"cross":[10.0,20.0]})"},
    {"touch_pos", "[[1,2]]", "{}"},
    {"touch_size", "500", "130"},
    {"touch_size", "10", "70"},
    {"touch_style", R"("STICK")", R"("dpad")"},
    {"touch_style", R"("stick")", R"("stick")"},
    {"touch_style", "1", R"("dpad")"},
    {"upgrades", R"({"air":3,"laser":9})", R"({"air":3,"bag":0,"drill":0,"pick":0,"tnt":0})"},
    // A tampered file cannot push a level past its price list.
    {"upgrades", R"({"air":9,"drill":3,"pick":-1,"tnt":2.7,"bag":"x"})",
     R"({"air":5,"bag":0,"drill":2,"pick":0,"tnt":2})"},
    {"upgrades", R"("lots")", R"({"air":0,"bag":0,"drill":0,"pick":0,"tnt":0})"},
};

TEST(ProgressLoad, EachKeyIsValidatedAndClamped) {
    for (const ClampCase& c : CLAMP_CASES) {
        // Builds a document with a single key, such as {"coins":12.9}. Values that depend on
        // another key therefore meet that key's default: the car "rocket" turns into "mine"
        // because no owned list comes with it.
        const std::string text = std::string("{\"") + c.key + "\":" + c.saved + "}";
        Progress p;
        const auto r = p.load_text(text);
        // A bad value does not make the load fail. The result is still ok, and only the value is
        // repaired.
        ASSERT_TRUE(r.ok) << text << ": " << r.reason;
        EXPECT_TRUE(p.has_save);
        const json out = json::parse(p.save_text());
        // Compares the printed forms because the JSON library treats 1 and 1.0 as equal. Printing
        // tells them apart, so a real that was saved as an integer is caught.
        EXPECT_EQ(out.at(c.key).dump(), json::parse(c.want).dump()) << text;
    }
}

TEST(ProgressLoad, AMissingKeyGivesItsDefault) {
    const json full = json::parse(full_record().save_text());
    const json defaults = json::parse(DEFAULT_FILE);
    for (const auto& [key, value] : full.items()) {
        json doc = full;
        doc.erase(key);
        // Starting from the full record, not a fresh one, shows that a missing key is reset to its
        // default. A loader that just skipped missing keys would leave the old value here and
        // fail.
        Progress p = full_record();
        ASSERT_TRUE(p.load_text(doc.dump()).ok);
        const json out = json::parse(p.save_text());
        EXPECT_EQ(out.at(key), defaults.at(key)) << key;
        for (const auto& [other, v] : full.items()) {
            // The chosen car must be owned: without the owned list it is "mine" again.
            if (other == key || (key == "race_owned" && other == "race_car")) continue;
            EXPECT_EQ(out.at(other), v) << other << " changed when " << key << " was missing";
        }
    }
}

TEST_F(ProgressFile, UnusableFilesKeepTheRecordAndReportNoSave) {
    const std::string full_text = full_record().save_text();
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "coins=5"},
        {"JSON array", "[{\"coins\":5}]"},
        {"JSON text", "\"coins\""},
        {"empty", ""},
        {"truncated", full_text.substr(0, full_text.size() / 2)},
        {"one byte short", full_text.substr(0, full_text.size() - 1)},
        // Past the range of a real: the parser refuses the whole text.
        {"number out of range", R"({"coins":1e999})"},
    };
    // The second starting point. With a default record alone, a failed load that reset everything
    // would look the same as one that changed nothing.
    Progress changed;
    changed.coins = 77;
    changed.quality = 1;
    for (const auto& c : cases) {
        write(save, c.text);
        for (const Progress& start : {Progress(), changed}) {
            Progress p = start;
            const auto r = p.load_from(save);
            EXPECT_FALSE(r.ok) << c.what;
            // When loading from a file, the reason names the path as well, so a message is enough
            // to find the file.
            EXPECT_NE(r.reason.find(save), std::string::npos) << r.reason;
            EXPECT_FALSE(p.has_save) << c.what;
            EXPECT_TRUE(p == start) << c.what;
        }
    }
    // With no file at all the result is the same as with a bad one: the load reports failure and
    // the record equals a newly constructed one.
    fs::remove(save);
    Progress p(save);
    EXPECT_FALSE(p.load_from().ok);
    EXPECT_FALSE(p.has_save);
    EXPECT_TRUE(p == Progress(save));
    // A folder where the file should be.
    fs::create_directory(save);
    EXPECT_FALSE(p.load_from().ok);
    EXPECT_FALSE(p.has_save);
}

TEST(ProgressLoad, ARefusalSaysWhatIsWrongAndWhere) {
    // The record takes 11 bytes and the padding 1048576, together the 1048587 in the expected
    // message. Trailing spaces are valid JSON, so size is the only ground for refusal.
    const std::string big = "{\"coins\":5}" + std::string(Progress::MAX_FILE_BYTES, ' ');
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"coins=5", "not JSON at line 1, column 1 (byte 0): invalid literal; last read: 'c'"},
        {"",
         "not JSON at line 1, column 1 (byte 0): unexpected end of input; expected '[', '{', or a literal"},
        {"{\"coins\":5,\n\"tips\":tru}",
         "not JSON at line 2, column 11 (byte 22): invalid literal; last read: '\"tips\":tru}'"},
        {"{\"coins\":5,\n\"race_car\":\"b\xff\"}",
         "not JSON at line 2, column 14 (byte 25): invalid string: ill-formed UTF-8 byte; last read: "
         "'\"b\xff'"},
        {"{\"level\":2,\n\n  \"coins\":1e999}",
         "not JSON at line 3, column 15 (byte 27): number overflow parsing '1e999'"},
        {"{\"coins\":5", "not JSON at line 1, column 11 (byte 10): unexpected end of input; expected '}'"},
        {"{\"coins\":5}}", "not JSON at line 1, column 12 (byte 11): unexpected '}'; expected end of input"},
        {"[{\"coins\":5}]", "a JSON array, not an object, at line 1, column 1 (byte 0)"},
        {"\n  \"coins\"", "a JSON string, not an object, at line 2, column 3 (byte 3)"},
        {big, "the file holds 1048587 bytes, more than the 1048576 a save may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        Progress p;
        const auto r = p.load_text(c.text);
        EXPECT_FALSE(r.ok);
        // Lines and columns count from 1, bytes from 0. In the "tru}" case the first line takes 12
        // bytes with its newline, and the brace where an "e" was due is the 11th character of the
        // second line, so it is byte 12 + 10 = 22. When the text ends too early, the position is
        // one past its last byte.
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_FALSE(p.has_save);
    }
}

TEST_F(ProgressFile, AFileOverTheSizeCapIsRefused) {
    const std::string record = "{\"coins\":5}";
    const struct {
        size_t size;
        bool loads;
    } cases[] = {
        {record.size(), true},
        {Progress::MAX_FILE_BYTES, true},  // a valid record padded up to the cap loads
        {Progress::MAX_FILE_BYTES + 1, false},
        {Progress::MAX_FILE_BYTES * 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Pads with newlines, which JSON ignores, so the record stays valid and the cases differ
        // only in size. The cap itself is still allowed; one byte more is not.
        write(save, record + std::string(c.size - record.size(), '\n'));
        Progress p;
        const auto r = p.load_from(save);
        EXPECT_EQ(r.ok, c.loads) << r.reason;
        // A refused file leaves the default of 0 coins, although the record at its start could
        // have been parsed.
        EXPECT_EQ(p.coins, c.loads ? 5 : 0);
        if (!c.loads) {
            EXPECT_EQ(r.reason, save + ": the file holds " + std::to_string(c.size) +
                                    " bytes, more than the " + std::to_string(Progress::MAX_FILE_BYTES) +
                                    " a save may hold");
        }
    }
}

TEST_F(ProgressFile, AnUnreadableSaveIsSetAsideNeverOverwritten) {
    // The bad-byte case below swaps byte 40 of this text, the F in the "SFX" key, for 0xff, a byte
    // that never occurs in UTF-8. One damaged byte makes the whole save unreadable.
    const std::string good = full_record().save_text();
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"one unreadable number", R"({"coins":1e999,"story_step":12})"},
        {"one bad byte", good.substr(0, 40) + "\xff" + good.substr(41)},
        {"cut short", good.substr(0, good.size() - 1)},
        {"not an object", "[" + good + "]"},
        {"over the size cap", good + std::string(Progress::MAX_FILE_BYTES, ' ')},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an empty folder. A .bad file left by the case before would push the next
        // one to .bad.2.
        fs::remove_all(dir);
        fs::create_directory(dir);
        write(save, c.text);

        Progress p(save);
        const auto loaded = p.load_from();
        ASSERT_FALSE(loaded.ok);
        // The failed load only takes note of the path and the reason. The file is moved later, by
        // the first save, which relies on these notes.
        EXPECT_EQ(p.notes.unreadable, save);
        EXPECT_EQ(p.notes.unreadable_reason, loaded.reason);
        p.coins = 9;
        ::testing::internal::CaptureStderr();
        const auto first = p.save_to();
        const std::string log = ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(first.ok) << first.reason;
        // The player's file is kept byte for byte beside the new save.
        EXPECT_EQ(p.notes.set_aside, save + ".bad");
        EXPECT_EQ(read_file(save + ".bad"), c.text);
        // The whole log is compared: first the reason from the load, then where the old file went.
        EXPECT_EQ(log, "progress: " + loaded.reason + "\nprogress: the unreadable save is kept as " + save +
                           ".bad; a new one starts\n");
        // Loading through a new record shows that the file now at the normal path is a complete
        // save with the changed coins.
        Progress back(save);
        ASSERT_TRUE(back.load_from().ok);
        EXPECT_EQ(back.coins, 9);

        // Told once: the next save just saves.
        p.notes.set_aside.clear();
        p.coins = 10;
        ::testing::internal::CaptureStderr();
        ASSERT_TRUE(p.save_to().ok);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_TRUE(p.notes.set_aside.empty());
        EXPECT_EQ(read_file(save + ".bad"), c.text);
        // A second copy would mean that the good save just written had been taken for the
        // unreadable one.
        EXPECT_FALSE(fs::exists(save + ".bad.2"));
    }
}

TEST_F(ProgressFile, SettingAsideKeepsOlderOnesAndNeverTouchesAGoodSave) {
    // Older unreadable saves stay where they are; the new one takes the next free name.
    write(save + ".bad", "first");
    // The numbering goes .bad, .bad.2, .bad.3; there is no .bad.1.
    write(save + ".bad.2", "second");
    write(save, "third");
    Progress p(save);
    ASSERT_TRUE(fail_load_then_save(p).ok);
    EXPECT_EQ(p.notes.set_aside, save + ".bad.3");
    EXPECT_EQ(read_file(save + ".bad"), "first");
    EXPECT_EQ(read_file(save + ".bad.2"), "second");
    EXPECT_EQ(read_file(save + ".bad.3"), "third");
    EXPECT_EQ(read_file(save), DEFAULT_FILE);

    // With every name taken the file is kept where it is and nothing is saved.
    for (int n = 4; n <= zumro::MAX_SET_ASIDE; ++n) write(save + ".bad." + std::to_string(n), "old");
    write(save, "fourth");
    // A new record is needed here, since the first one has already dealt with its unreadable file
    // and would simply save over "fourth".
    Progress full(save);
    const auto refused = fail_load_then_save(full);
    EXPECT_FALSE(refused.ok);
    EXPECT_NE(refused.reason.find("not overwriting"), std::string::npos) << refused.reason;
    // When no name is free, the save fails and the unreadable file stays where it is: the new
    // record is given up before the old bytes are.
    EXPECT_EQ(read_file(save), "fourth");
    fs::remove(save);

    // A save that loads, a missing one and a save to another file set nothing aside.
    for (int n = 2; n <= zumro::MAX_SET_ASIDE; ++n) fs::remove(save + ".bad." + std::to_string(n));
    fs::remove(save + ".bad");
    ASSERT_TRUE(full_record().save_to(save).ok);
    Progress loads(save);
    ASSERT_TRUE(loads.load_from().ok);
    ASSERT_TRUE(loads.save_to().ok);
    Progress missing((dir / "none.json").string());
    EXPECT_FALSE(missing.load_from().ok);
    // A missing file is a failed load but not an unreadable one. Nothing is noted, so the next
    // save just creates the file.
    EXPECT_TRUE(missing.notes.unreadable.empty());
    ASSERT_TRUE(missing.save_to().ok);
    write(save, "broken");
    Progress dev(save);
    EXPECT_FALSE(dev.load_from().ok);
    // The note from the load still names the player's file, but the save now goes elsewhere.
    // Setting aside applies only when the save would replace the very file that could not be read.
    dev.save_path = Progress::path_in(dir.string(), Progress::DEV_PLAT_FILE);
    ASSERT_TRUE(dev.save_to().ok);
    EXPECT_EQ(read_file(save), "broken");
    size_t bad_files = 0;
    for (const auto& e : fs::directory_iterator(dir))
        bad_files += e.path().string().find(".bad") != std::string::npos;
    EXPECT_EQ(bad_files, 0u);
}

TEST_F(ProgressFile, AnUnreadableSaveBehindALinkIsSetAsideAndTheLinkStays) {
    fs::create_directory(dir / "real");
    const std::string real = (dir / "real" / "progress.json").string();
    write(real, "{\"coins\":");
    fs::create_symlink(real, save);
    Progress p(save);
    ASSERT_TRUE(fail_load_then_save(p).ok);
    // The copy goes beside the file the link points to, not beside the link. Renaming the link
    // itself would cut the player's save off from the folder they had chosen.
    EXPECT_EQ(p.notes.set_aside, real + ".bad");
    EXPECT_EQ(read_file(real + ".bad"), "{\"coins\":");
    EXPECT_TRUE(fs::is_symlink(save));
    EXPECT_EQ(read_file(real), DEFAULT_FILE);
}

TEST_F(ProgressFile, InterruptedSaveLeavesTheOldFileWhole) {
    const Progress old = full_record();
    ASSERT_TRUE(old.save_to(save).ok);
    const std::string before = read_file(save);
    Progress newer = old;
    newer.coins = 0;
    newer.upgrades["air"] = 0;
    // The saving process dies after writing the new record, before the rename.
    EXPECT_EXIT(zumro::write_file_atomic(save, newer.save_text(), [](const std::string&) { _exit(3); }),
                ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(read_file(save), before);
    Progress back(save);
    ASSERT_TRUE(back.load_from().ok);
    EXPECT_EQ(back.save_text(), old.save_text());
}

TEST_F(ProgressFile, FailedSaveSaysWhyAndTouchesNothing) {
    const Progress p = full_record();
    // The parent folder does not exist. The save has to report that and must not create the
    // folder.
    const auto r = p.save_to((dir / "gone" / "physics_progress.json").string());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.reason.empty());
    EXPECT_FALSE(fs::exists(dir / "gone"));
    EXPECT_FALSE(Progress().save_to().ok) << "a record without a save path saved somewhere";
    EXPECT_FALSE(Progress().load_from().ok);
}

TEST_F(ProgressFile, DeveloperRunsAndFreshRuns) {
    ASSERT_TRUE(full_record().save_to(save).ok);
    const std::string player_bytes = read_file(save);

    // --race=N: start from the player's record, then save only to the developer file.
    Progress dev(save);
    ASSERT_TRUE(dev.load_from().ok);
    // The path is changed after the load and before the first save. The record starts from the
    // player's values, yet what it writes can no longer reach the player's file.
    dev.save_path = Progress::path_in(dir.string(), Progress::DEV_RACE_FILE);
    dev.race_coins += 50;
    ASSERT_TRUE(dev.save_to().ok);
    EXPECT_EQ(read_file(save), player_bytes);
    Progress dev_back;
    // The file name is spelled out here instead of taken from the constant, so renaming the
    // constant's file makes this fail.
    ASSERT_TRUE(dev_back.load_from((dir / "dev_race.json").string()).ok);
    EXPECT_EQ(dev_back.race_coins, full_record().race_coins + 50);
    EXPECT_EQ(dev_back.story_step, full_record().story_step);

    // --fresh: nothing is loaded; the first save overwrites the normal file.
    Progress fresh(save);
    EXPECT_FALSE(fresh.has_save);
    ASSERT_TRUE(fresh.save_to().ok);
    EXPECT_EQ(read_file(save), DEFAULT_FILE);
}

TEST(ProgressTouch, OffsetsGoThroughTheSave) {
    Progress p;
    // This entry is there to be lost: setting the offsets replaces the whole map, so "old" must
    // not show up after the round trip.
    p.touch_pos = {{"old", {1.0, 1.0}}};
    const zumro::TouchOffsets offs = {{"cross", {10.0, -20.5}}, {"jump", {0.0, 3.25}}};
    p.set_touch_offsets(offs);
    Progress back;
    ASSERT_TRUE(back.load_text(p.save_text()).ok);
    EXPECT_EQ(back.touch_offsets(), offs);
}

// The dig workshop.
TEST(ProgressShop, WorkshopValuesFollowTheLevels) {
    const struct {
        int air, bag, pick, drill, tnt;
        double air_s;
        int bag_cap, sticks;
        bool drill_ok;
        double radius, speed;
    } cases[] = {
        {0, 0, 0, 0, 0, 100.0, 25, 2, false, 0.0, 1.0},
        {5, 5, 3, 2, 5, 225.0, 100, 12, true, 1.35, 0.76},
        {1, 2, 1, 1, 1, 125.0, 55, 4, true, 0.35, 0.92},
        {0, 0, 2, 2, 0, 100.0, 25, 2, true, 1.0, 0.84},
    };
    for (const auto& c : cases) {
        Progress p;
        p.upgrades = {{"air", c.air}, {"bag", c.bag}, {"pick", c.pick}, {"drill", c.drill}, {"tnt", c.tnt}};
        EXPECT_DOUBLE_EQ(p.air_seconds(), c.air_s);
        EXPECT_EQ(p.bag_capacity(), c.bag_cap);
        EXPECT_EQ(p.tnt_stock(), c.sticks);
        EXPECT_EQ(p.has_drill(), c.drill_ok);
        EXPECT_DOUBLE_EQ(p.dig_radius_bonus(), c.radius);
        EXPECT_DOUBLE_EQ(p.dig_speed_factor(), c.speed);
    }
}

TEST(ProgressShop, BuyingWalksThePriceListToTheEnd) {
    for (std::string_view id : Progress::ORDER) {
        // The lookup relies on each id in ORDER having an entry in UPGRADES. The entry at index n
        // of the list is the price for going from level n to n + 1.
        const auto& costs = Progress::UPGRADES.find(id)->second.costs;
        Progress p;
        // Has to stay above the sum of the longest price list, or the walk would stop for lack of
        // coins and not at the top level.
        p.coins = 100000;
        int64_t spent = 0;
        for (size_t lv = 0; lv < costs.size(); ++lv) {
            ASSERT_EQ(p.next_cost(id), costs[lv]) << id << " level " << lv;
            ASSERT_TRUE(p.buy(id));
            spent += costs[lv];
            EXPECT_EQ(p.upgrades.at(std::string(id)), static_cast<int>(lv) + 1);
        }
        // A cost of -1 means there is nothing left to buy. It must not be treated as a price: the
        // purchase is refused and the coins stay as they are.
        EXPECT_EQ(p.next_cost(id), -1) << id;
        EXPECT_FALSE(p.can_buy(id));
        EXPECT_FALSE(p.buy(id));
        EXPECT_EQ(p.coins, 100000 - spent);
    }
}

TEST(ProgressShop, PricesAndCoins) {
    Progress p;
    EXPECT_EQ(p.next_cost("drill"), 300);
    // One coin short is refused and takes nothing; the exact price is enough and leaves 0.
    p.coins = 299;
    EXPECT_FALSE(p.can_buy("drill"));
    EXPECT_FALSE(p.buy("drill"));
    EXPECT_EQ(p.coins, 299);
    p.coins = 300;
    EXPECT_TRUE(p.can_buy("drill"));
    EXPECT_TRUE(p.buy("drill"));
    EXPECT_EQ(p.coins, 0);
    EXPECT_EQ(p.upgrades.at("drill"), 1);
    EXPECT_EQ(p.next_cost("drill"), 700);

    // Unknown ids and levels set out of range in memory never read outside the list.
    p.coins = 5000;
    EXPECT_EQ(p.next_cost("laser"), -1);
    EXPECT_FALSE(p.buy("laser"));
    p.upgrades["pick"] = 99;
    EXPECT_EQ(p.next_cost("pick"), -1);
    EXPECT_FALSE(p.buy("pick"));
    // A negative level counts as 0 and so gives the first price. An entry missing from the map, as
    // with tnt below, does the same.
    p.upgrades["pick"] = -4;
    EXPECT_EQ(p.next_cost("pick"), 150);
    p.upgrades.erase("tnt");
    EXPECT_EQ(p.next_cost("tnt"), 100);

    // The same through a tampered file.
    Progress t;
    t.coins = 5000;
    // Here the loader has already clamped the levels: air becomes 5, the top, with nothing left to
    // buy, and drill becomes 0 with its first price of 300.
    ASSERT_TRUE(t.load_text(R"({"coins":5000,"upgrades":{"air":1e9,"drill":-7}})").ok);
    EXPECT_EQ(t.next_cost("air"), -1);
    EXPECT_FALSE(t.buy("air"));
    EXPECT_EQ(t.air_seconds(), 225.0);
    EXPECT_EQ(t.next_cost("drill"), 300);
}

TEST(ProgressStars, RecordKeepsBestStarsAndBestTimeApart) {
    Progress p;
    p.record(2, 1, 50.0);
    // Fewer stars but a faster run: the time improves to 40 while the star stays. The later run
    // with 3 stars in 60 seconds does the opposite.
    p.record(2, 0, 40.0);
    EXPECT_EQ(p.level_stars(2), 1);
    EXPECT_DOUBLE_EQ(p.best_time.at("2"), 40.0);
    p.record(2, 3, 60.0);
    EXPECT_EQ(p.level_stars(2), 3);
    EXPECT_DOUBLE_EQ(p.best_time.at("2"), 40.0);
    EXPECT_EQ(p.level_stars(4), 0);
    p.record(0, 2, 90.0);
    EXPECT_EQ(p.total_stars(), 5);
}

TEST(ProgressStars, UnlockingAndTotals) {
    Progress p;
    EXPECT_TRUE(p.is_unlocked(0));
    EXPECT_FALSE(p.is_unlocked(1));
    // A level opens when the one directly before it has at least one star, so a star on 2 opens 3
    // but not 2 itself. Level 0 has none before it and is open from the start.
    p.stars["2"] = 1;
    EXPECT_TRUE(p.is_unlocked(3)) << "only the level before counts";
    EXPECT_FALSE(p.is_unlocked(2));
    EXPECT_FALSE(p.is_unlocked(1));
    // An entry with 0 stars counts like no entry.
    p.stars["0"] = 0;
    EXPECT_FALSE(p.is_unlocked(1));
    // A tampered file full of stars cannot overflow the sum.
    ASSERT_TRUE(p.load_text(R"({"stars":{"0":1e12,"1":1e12,"2":1e12}})").ok);
    // Each of the three values is cut to 2147483647 on loading, and the sum stops at that same
    // limit instead of wrapping to a negative number.
    EXPECT_EQ(p.total_stars(), 2147483647);
}

// Gears and names change at different speeds. Gear 2 starts at 70, gear 3 at 85 and gear 4 at 100,
// while 70 still has the name of 69 and 85 that of 84. Shifting goes to the next gear's starting
// speed, so 71 becomes 85, and from 100 it wraps round to 50.
TEST(ProgressGears, GearNameAndShift) {
    const struct {
        int speed, gear;
        const char* name;
        int shifted_speed, shifted_gear;
    } cases[] = {
        {40, 1, "بطيء", 70, 2},  {50, 1, "بطيء", 70, 2},  {60, 1, "هادي", 70, 2}, {69, 1, "هادي", 70, 2},
        {70, 2, "هادي", 85, 3},  {71, 2, "عادي", 85, 3},  {84, 2, "عادي", 85, 3}, {85, 3, "عادي", 100, 4},
        {99, 3, "سريع", 100, 4}, {100, 4, "سريع", 50, 1},
    };
    for (const auto& c : cases) {
        Progress p;
        p.game_speed = c.speed;
        EXPECT_EQ(p.gear(), c.gear) << c.speed;
        EXPECT_EQ(p.speed_name(), c.name) << c.speed;
        // Shifting changes the speed and returns the new gear, so the gear and the name for the
        // old speed have to be checked before this call.
        EXPECT_EQ(p.shift_gear(), c.shifted_gear) << c.speed;
        EXPECT_EQ(p.game_speed, c.shifted_speed) << c.speed;
    }
    Progress p;
    p.game_speed = 100;
    p.shift_gear();
    EXPECT_EQ(p.speed_name(), "بطيء");
}

TEST(ProgressGarage, BuyingCars) {
    Progress p;
    p.race_coins = 10000;
    // Ownership is checked apart from the price: even at a price of 0, a car already owned cannot
    // be bought again.
    EXPECT_FALSE(p.race_buy_car("mine", 0)) << "an owned car was sold again";
    EXPECT_EQ(p.race_coins, 10000);
    p.race_coins = 499;
    EXPECT_FALSE(p.race_buy_car("beetle", 500));
    EXPECT_EQ(p.race_owned, std::vector<std::string>{"mine"});
    p.race_coins = 500;
    EXPECT_TRUE(p.race_buy_car("beetle", 500));
    EXPECT_EQ(p.race_coins, 0);
    EXPECT_EQ(p.race_owned, (std::vector<std::string>{"mine", "beetle"}));
    // Buying a car also selects it.
    EXPECT_EQ(p.race_car, "beetle");
}

TEST(ProgressGarage, UpgradingCars) {
    Progress p;
    EXPECT_EQ(p.race_levels("beetle"), zumro::UpgradeLevels{});
    p.race_coins = 250;
    // The caller passes the price and the top level; the record stores the level under "car:part".
    // The two purchases use up 100 + 150 = 250 coins, so even a price of 1 is refused next.
    EXPECT_TRUE(p.race_buy_up("mine", "tank", 100, 5));
    EXPECT_TRUE(p.race_buy_up("mine", "tank", 150, 5));
    EXPECT_FALSE(p.race_buy_up("mine", "engine", 1, 5)) << "bought without coins";
    EXPECT_EQ(p.race_coins, 0);
    EXPECT_EQ(p.race_up.at("mine:tank"), 2);
    // The levels come in a fixed order, with the tank third and the springs fourth. Parts without
    // an entry count as 0.
    EXPECT_EQ(p.race_levels("mine"), (zumro::UpgradeLevels{0, 0, 2, 0}));
    p.race_coins = 1000;
    p.race_up["mine:springs"] = 5;
    // The level already equals the top of 5, so the purchase is refused before any of the 1000
    // coins are taken.
    EXPECT_FALSE(p.race_buy_up("mine", "springs", 10, 5)) << "bought past the top level";
    EXPECT_EQ(p.race_coins, 1000);
    EXPECT_EQ(p.race_levels("mine"), (zumro::UpgradeLevels{0, 0, 2, 5}));
}

}  // namespace
