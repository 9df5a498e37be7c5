// The sound, music and voice test pages on the headless menu with a
// recording sound backend, their captions and the voice text table, and the
// audio self-test's report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "classic/scripts/story.h"
#include "classic/scripts/tutorials.h"
#include "engine/font.h"
#include "scripts/audio_selftest.h"
#include "scripts/sound_test_pages.h"
#include "scripts/story_mode.h"
#include "scripts/voice_text.h"
#include "tests/scripts/menu_fixture.h"

namespace fs = std::filesystem;
using namespace zumro;
using zumro::test::FakeSoundBackend;
using zumro::test::MenuFixture;

namespace {

// One sound file for the test folder. Its text is not sound: the fake backend reads it as a length
// in seconds, so most tests name only the path and get half a second.
struct File {
    std::string rel;           // under audio/, as "sfx/s_step.ogg"
    std::string text = "0.5";  // the fake backend's length in seconds, or "broken"
};

// The menu with the test pages over a folder of sound files.
struct Pages {
    // The pages are built on the fixture's menu and audio and share its host's two numbers, the
    // open group and the open voice section, so the fixture has to be declared first. Tests set
    // those numbers before showing a page, and read them after a key has opened one.
    MenuFixture f;
    SoundTestPages pages{*f.menu, f.audio, f.host.sound_group, f.host.voice_section};

    // The pages are installed before any page is shown. With no files the index is still made
    // again, and comes out empty.
    explicit Pages(const std::vector<File>& files = {}) {
        pages.install();
        add(files);
    }
    // More files, and the manager's index made again.
    void add(const std::vector<File>& files) {
        for (const File& file : files) {
            fs::path p = fs::path(f.dir) / "audio" / file.rel;
            // An output stream does not create folders: without this the file would silently not
            // be written and the take would be missing from the index.
            fs::create_directories(p.parent_path());
            std::ofstream(p) << file.text;
        }
        // Files written after a reload are not known to the audio manager until the next one.
        f.audio->reload();
    }
    // Selects after showing, because the row number refers to the rows of the page just built,
    // then passes a frame.
    void show(const std::string& page, int sel = 0) {
        f.menu->show_page(page);
        f.menu->select(sel);
        f.frame();
    }
    void key(Key k) {
        f.press(k);
        f.frame();
    }
    // The effects started since the last look, by file name; they end at once.
    std::vector<std::string> effects() {
        // Lists in the order of the pool's players, not in the order of starting. Each sound found
        // is finished, so the next call reports only what started since.
        std::vector<std::string> out;
        for (int p : f.audio->sfx_pool())
            if (f.backend->at(p).playing) {
                out.push_back(f.backend->file_of(p));
                f.backend->finish(p);
            }
        return out;
    }
    std::string voice_file() { return f.backend->file_of(f.audio->voice_player()); }
    bool voice_playing() { return f.backend->at(f.audio->voice_player()).playing; }
    // Look the row up again after a key: a play changes its second line and shows the page anew. A
    // number past the end throws instead of reading beyond the rows.
    const MenuItem& row(int i) { return f.menu->items.at(static_cast<size_t>(i)); }
};

// Repeats a whole piece of text, so a letter of two bytes stays intact.
std::string repeat(std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

// ---- takes ----

TEST(SoundTestTakes, SortedByTakeNumberAndOnlyTheFamilysOwn) {
    // The files are given out of order on purpose. By text "s_step_10" would come before
    // "s_step_2", so this order needs the numbers compared as numbers. A family name can also
    // begin another one: "s_step_snow" starts with "s_step_", but "snow" is no number, so it
    // belongs to step_snow.
    Pages p({{"sfx/s_step_10.ogg"},
             {"sfx/s_step.ogg"},
             {"sfx/s_step_2.ogg"},
             {"sfx/s_step_snow.ogg"},
             {"sfx/s_step_snow_2.ogg"},
             {"vo/vo_hero_dig_3.ogg"},
             {"vo/vo_hero_dig.ogg"}});
    EXPECT_EQ(p.pages.takes_of("step"), (std::vector<std::string>{"s_step", "s_step_2", "s_step_10"}));
    EXPECT_EQ(p.pages.takes_of("step_snow"), (std::vector<std::string>{"s_step_snow", "s_step_snow_2"}));
    EXPECT_EQ(p.pages.voice_takes("hero_dig"), (std::vector<std::string>{"vo_hero_dig", "vo_hero_dig_3"}));
    EXPECT_TRUE(p.pages.takes_of("dig_rock").empty());

    struct Case {
        std::string key;
        int no;
    };
    // The number is what follows the last underscore, if all of it reads as an integer. "plat0"
    // and "snow" do not, a value too large for an int does not either, and a key without an
    // underscore has none: all of these give 0, the same as a plain take.
    for (const Case& c : std::vector<Case>{{"s_step", 0},
                                           {"s_step_10", 10},
                                           {"vo_hero_blast_2", 2},
                                           {"s_step_snow", 0},
                                           {"m_plat0", 0},
                                           {"s_x_-3", -3},
                                           {"s_x_99999999999", 0},
                                           {"nounderscore", 0}})
        EXPECT_EQ(SoundTestPages::take_no(c.key), c.no) << c.key;
}

// ---- effects ----

TEST(SoundTestEffects, GroupRowsSayHowManyTakesAndAFamilyWithoutIsDisabled) {
    Pages p({{"sfx/s_step.ogg"}, {"sfx/s_step_2.ogg"}, {"sfx/s_step_10.ogg"}, {"sfx/s_step_snow.ogg"}});
    p.f.host.sound_group = 1;
    p.show("sounds_group");
    EXPECT_EQ(p.f.menu->title->text, "الخطوات والدفع");
    // Three families and the way back. The group's own families make the rows, whether or not they
    // have takes.
    ASSERT_EQ(p.f.menu->items.size(), 4u);
    EXPECT_EQ(p.row(0).title, "خطوات على التراب");
    EXPECT_EQ(p.row(0).sub, "3 أصوات: اضغط لسماعها بالترتيب");
    EXPECT_EQ(p.row(1).sub, "1 أصوات: اضغط لسماعها بالترتيب");
    EXPECT_EQ(p.row(2).title, "دفع صخرة");
    EXPECT_EQ(p.row(2).sub, "ما في أصوات بهالنوع");
    EXPECT_FALSE(p.row(2).enabled);
    EXPECT_EQ(p.row(3).title, "رجوع");
    EXPECT_TRUE(p.row(3).sub.empty());

    // The row without takes cannot be chosen, and plays nothing when asked.
    p.show("sounds_group", 2);
    // Up and then down from the disabled row ends on row 3: moving down steps over row 2 instead
    // of stopping there.
    p.key(Key::UP);
    p.key(Key::DOWN);
    EXPECT_EQ(p.f.menu->sel, 3);
    p.pages.sound_play("boulder_push", 1, true);
    EXPECT_TRUE(p.effects().empty());
    // A play that finds no takes must leave no position behind, or the row would later claim that
    // something had been heard.
    EXPECT_EQ(p.pages.sound_take.count("boulder_push"), 0u);
}

// Enter plays the plain take, 2, 10 and the plain one again; the row names
// the take number heard, and stays selected on the page shown again.
TEST(SoundTestEffects, EnterPlaysTheTakesInTurnAndStartsAgain) {
    Pages p({{"sfx/s_step.ogg"}, {"sfx/s_step_2.ogg"}, {"sfx/s_step_10.ogg"}, {"sfx/s_step_snow.ogg"}});
    p.f.host.sound_group = 1;
    p.show("sounds_group");
    ASSERT_EQ(p.f.menu->sel, 0);
    struct Heard {
        std::string file, sub;
    };
    // The first number is the one in the file's name and the second is how many takes there are,
    // so the third take reads as number 10 of 3. After it the turn goes back to the plain take,
    // number 0.
    for (const Heard& h : std::vector<Heard>{{"s_step.ogg", "سمعت الصوت رقم 0 من 3"},
                                             {"s_step_2.ogg", "سمعت الصوت رقم 2 من 3"},
                                             {"s_step_10.ogg", "سمعت الصوت رقم 10 من 3"},
                                             {"s_step.ogg", "سمعت الصوت رقم 0 من 3"}}) {
        p.key(Key::ENTER);
        EXPECT_EQ(p.effects(), std::vector<std::string>{h.file});
        EXPECT_EQ(p.row(0).sub, h.sub);
        EXPECT_EQ(p.f.menu->sel, 0);
    }
    // Played at full volume and unvaried pitch, with no gap between presses.
    p.key(Key::ENTER);
    int player = -1;
    // The player is looked up by hand because effects() would give only the name and finish the
    // sound. The earlier plays were finished by it, so just one player is busy here.
    for (int q : p.f.audio->sfx_pool())
        if (p.f.backend->at(q).playing) player = q;
    ASSERT_GE(player, 0);
    EXPECT_NEAR(p.f.backend->at(player).volume_db, -3.0, 1e-6);
    EXPECT_FLOAT_EQ(p.f.backend->at(player).pitch, 1.0f);
}

// Unlike Enter, the arrows do not wrap. On a row not yet played, left begins at the last take and
// right at the first; after that each moves one take and replays the end it has reached.
TEST(SoundTestEffects, LeftAndRightStopAtTheEnds) {
    struct Case {
        const char* what;
        int enters_first;  // takes played with Enter before
        Key key;
        const char* heard;
    };
    for (const Case& c :
         std::vector<Case>{{"left on a row never played: the last", 0, Key::LEFT, "s_step_10.ogg"},
                           {"right on a row never played: the first", 0, Key::RIGHT, "s_step.ogg"},
                           {"left on the first: the first again", 1, Key::LEFT, "s_step.ogg"},
                           {"right on the last: the last again", 3, Key::RIGHT, "s_step_10.ogg"},
                           {"left from the last", 3, Key::LEFT, "s_step_2.ogg"}}) {
        SCOPED_TRACE(c.what);
        // New pages for each case, since the position heard is kept in them and would carry over.
        Pages p({{"sfx/s_step.ogg"}, {"sfx/s_step_2.ogg"}, {"sfx/s_step_10.ogg"}});
        p.f.host.sound_group = 1;
        p.show("sounds_group");
        for (int i = 0; i < c.enters_first; ++i) p.key(Key::ENTER);
        // Drops the sounds of the Enter presses, so that only the arrow's own is looked at below.
        p.effects();
        p.key(c.key);
        EXPECT_EQ(p.effects(), std::vector<std::string>{c.heard});
    }
}

// Groups open from their page; the positions heard survive leaving and
// coming back, also through another group.
TEST(SoundTestEffects, GroupsOpenAndPositionsLastAsLongAsThePages) {
    Pages p({{"sfx/s_rock_land.ogg"}, {"sfx/s_rock_land_2.ogg"}, {"sfx/s_dig_dirt.ogg"}});
    p.show("sounds");
    EXPECT_EQ(p.f.menu->title->text, "اختبار الأصوات");
    ASSERT_EQ(p.f.menu->items.size(), 6u);
    EXPECT_EQ(p.row(4).title, "الألماس والجليد والوحش");
    EXPECT_EQ(p.row(5).title, "رجوع");

    p.show("sounds", 2);
    p.key(Key::ENTER);
    // Enter stores the row's number in the host and then opens the group page, which reads it from
    // there.
    EXPECT_EQ(p.f.host.sound_group, 2);
    EXPECT_EQ(p.f.menu->page, "sounds_group");
    EXPECT_EQ(p.f.menu->title->text, "الصخور");
    // Two presses hear the plain take and then take 2, which leaves the position on the last of
    // the two.
    p.key(Key::ENTER);
    p.key(Key::ENTER);
    EXPECT_EQ(p.row(0).sub, "سمعت الصوت رقم 2 من 2");
    EXPECT_EQ(p.row(1).sub, "ما في أصوات بهالنوع");  // rock_land_big's takes are its own

    p.key(Key::ESCAPE);
    EXPECT_EQ(p.f.menu->page, "sounds");
    // Going back selects the group that was open, not the first row.
    EXPECT_EQ(p.f.menu->sel, 2);
    p.show("sounds", 0);
    p.key(Key::ENTER);
    EXPECT_EQ(p.f.menu->title->text, "الحفر");
    p.key(Key::ESCAPE);
    p.show("sounds", 2);
    p.key(Key::ENTER);
    EXPECT_EQ(p.row(0).sub, "سمعت الصوت رقم 2 من 2");
    // Clears the two plays from the first visit, which are still marked as playing.
    p.effects();
    p.key(Key::ENTER);  // after the last: the first again
    EXPECT_EQ(p.effects(), std::vector<std::string>{"s_rock_land.ogg"});
    // The last row goes back.
    p.show("sounds_group", 3);
    // Row 3 follows the group's three families; Enter on it does the same as Escape.
    p.key(Key::ENTER);
    EXPECT_EQ(p.f.menu->page, "sounds");
}

// ---- music ----

TEST(SoundTestMusic, OneRowPerTakeByPlaceAndEachPlaysItsOwnTake) {
    // race_3 is written before race_2 to show that the rows are sorted by take number within a
    // piece. Here every take has its own row, where the effects have one row for a whole family.
    Pages p({{"music/m_menu_main.ogg", "60"},
             {"music/m_menu_main_2.ogg", "60"},
             {"music/m_race.ogg", "60"},
             {"music/m_race_3.ogg", "60"},
             {"music/m_race_2.ogg", "60"}});
    p.show("music_test");
    EXPECT_EQ(p.f.menu->title->text, "اختبار الموسيقى");
    std::vector<std::string> titles;
    for (const MenuItem& it : p.f.menu->items) {
        titles.push_back(it.title);
        EXPECT_TRUE(it.enabled);
        EXPECT_TRUE(it.sub.empty());
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"القائمة الرئيسية   —   menu_main",
                                        "القائمة الرئيسية   —   menu_main_2", "سباق التلال   —   race",
                                        "سباق التلال   —   race_2", "سباق التلال   —   race_3", "رجوع"}));

    // The plain take's row plays that take, never another of its piece.
    for (int i = 0; i < 12; ++i) {
        p.show("music_test", i % 2 == 0 ? 0 : 3);
        p.key(Key::ENTER);
        EXPECT_EQ(p.f.backend->file_of(p.f.audio->music_front()),
                  i % 2 == 0 ? "m_menu_main.ogg" : "m_race_2.ogg");
    }
}

// The same row twice starts its piece again, cross-fading over 0.3 s;
// leaving stops it and the menu music comes back.
TEST(SoundTestMusic, TheSameRowStartsAgainAndLeavingBringsTheMenuMusicBack) {
    // One take only, so the second press has to start the very file that is already playing.
    Pages p(std::vector<File>{{"music/m_race.ogg", "60"}});
    p.show("music_test");
    p.key(Key::ENTER);
    int first = p.f.audio->music_front();
    EXPECT_TRUE(p.f.backend->at(first).playing);
    p.f.frames(30);
    p.key(Key::ENTER);
    int second = p.f.audio->music_front();
    // The new start takes another player, which lets both sound at once during the cross-fade.
    ASSERT_NE(second, first);
    EXPECT_EQ(p.f.backend->file_of(second), "m_race.ogg");
    EXPECT_TRUE(p.f.backend->at(second).playing);
    // The key press already ran one frame. A rise of 60 dB over 0.3 s is 18 frames, about 3.3 dB a
    // frame, so the tolerance of 3.5 allows for that one step and little more.
    EXPECT_NEAR(p.f.backend->at(second).volume_db, -60.0, 3.5);  // fading in from -60 dB
    p.f.frames(10);                                              // 0.17 s
    EXPECT_TRUE(p.f.backend->at(first).playing);
    p.f.frames(10);  // past 0.3 s
    // With the frame of the key press, 21 frames or 0.35 s have passed: the old start has been
    // stopped, not just turned down.
    EXPECT_FALSE(p.f.backend->at(first).playing);
    EXPECT_NEAR(p.f.backend->at(second).volume_db, 0.0, 1e-3);

    // Forgets earlier requests, so the check below sees only what leaving the page asks for.
    p.f.host.music.clear();
    p.key(Key::ESCAPE);
    EXPECT_EQ(p.f.menu->page, "settings");
    // The page stops its own piece and asks the host for the menu music. The host here only
    // records the request, so the audio manager itself is left with no piece.
    EXPECT_EQ(p.f.audio->music_current, "");
    EXPECT_EQ(p.f.host.music, std::vector<std::string>{"m_menu_main"});
}

// Pieces without takes get no dim row, unlike the effect families; only the last row remains.
TEST(SoundTestMusic, NoTakesAtAllLeavesOnlyTheWayBack) {
    Pages p;
    p.show("music_test");
    ASSERT_EQ(p.f.menu->items.size(), 1u);
    EXPECT_EQ(p.row(0).title, "رجوع");
}

// ---- voice ----

TEST(SoundTestVoices, SectionsCountTheirLines) {
    // No files at all: the counts are of the lines a section lists, not of recordings.
    Pages p;
    p.show("voices");
    EXPECT_EQ(p.f.menu->title->text, "اختبار التعليق الصوتي");
    ASSERT_EQ(p.f.menu->items.size(), 5u);
    struct Row {
        std::string title, sub;
    };
    std::vector<Row> want = {{"القصة: العمّ صابر وأبو راشد التاجر", "21 جملة"},
                             {"الدروس والمذيع", "19 جملة"},
                             {"زمرو", "19 جملة"},
                             {"مغامرة المنجم", "26 جملة"},
                             {"رجوع", ""}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(p.row(static_cast<int>(i)).title, want[i].title);
        EXPECT_EQ(p.row(static_cast<int>(i)).sub, want[i].sub);
    }
    p.show("voices", 2);
    p.key(Key::ENTER);
    EXPECT_EQ(p.f.host.voice_section, 2);
    EXPECT_EQ(p.f.menu->page, "voices_group");
    EXPECT_EQ(p.f.menu->title->text, "زمرو");
    // The section's 19 lines and the way back.
    EXPECT_EQ(p.f.menu->items.size(), 20u);
}

// The story's section holds the chapters' pages in order, as many as each
// chapter has.
TEST(SoundTestVoices, TheStorySectionIsTheChaptersPages) {
    // Chapter by chapter that is 5, 3, 3, 3, 4 and 3 ids, together the 21 lines the section's row
    // announces.
    EXPECT_EQ(SoundTestPages::voice_test()[0].ids,
              (std::vector<std::string>{"ch1_intro1", "ch1_intro2", "ch1_intro3", "ch1_intro4", "ch1_outro1",
                                        "ch2_intro1", "ch2_intro2", "ch2_outro1", "ch3_intro1", "ch3_intro2",
                                        "ch3_outro1", "ch4_intro1", "ch4_intro2", "ch4_outro1", "ch5_intro1",
                                        "ch5_intro2", "ch5_outro1", "ch5_outro2", "ch6_intro1", "ch6_intro2",
                                        "ch6_outro1"}));
}

// A line with one take, with several, with a file that is missing, and
// without any: titles, second lines and what plays.
TEST(SoundTestVoices, RowsByTheirTakesAndAMissingFileIsSilence) {
    // Line by line: hero_dig has three takes, hero_push one, hero_land one that will not load, and
    // hero_dig_hard none. The last is a line of its own, although its name begins like hero_dig.
    Pages p({{"vo/vo_hero_push.ogg", "1.2"},
             {"vo/vo_hero_dig.ogg", "1.0"},
             {"vo/vo_hero_dig_2.ogg", "1.0"},
             {"vo/vo_hero_dig_3.ogg", "1.0"},
             {"vo/vo_hero_land.ogg", "broken"}});
    p.f.host.voice_section = 2;
    p.show("voices_group");
    // hero_dig, hero_dig_hard, hero_push, hero_land, ...
    EXPECT_EQ(p.row(0).title, "زمرو: حفر، حفر، حفر…");
    EXPECT_EQ(p.row(0).sub, "3 جمل، اضغط لسماعها بالترتيب   (hero_dig)");
    // Without a recording the title falls back to the line's id and the row is disabled.
    EXPECT_EQ(p.row(1).title, "hero_dig_hard");
    EXPECT_EQ(p.row(1).sub, "ما في تسجيل بهالاسم");
    EXPECT_FALSE(p.row(1).enabled);
    EXPECT_EQ(p.row(2).sub, "اضغط لسماعها   (hero_push)");
    EXPECT_EQ(p.row(3).title, "زمرو: أوف! نزلت قوية.");
    EXPECT_EQ(p.row(3).sub, "اضغط لسماعها   (hero_land)");
    EXPECT_EQ(p.f.menu->items.back().title, "رجوع");

    p.show("voices_group", 2);
    p.key(Key::ENTER);
    EXPECT_EQ(p.voice_file(), "vo_hero_push.ogg");
    EXPECT_TRUE(p.voice_playing());
    EXPECT_EQ(p.f.audio->voice_current, "hero_push");
    // Voice rows count by place from 1, so the plain take reads 1 of 1, where an effect row would
    // call it number 0.
    EXPECT_EQ(p.row(2).sub, "سمعت الجملة 1 من 1   (hero_push)");

    // Each take's own words are its title while it is the one heard.
    p.show("voices_group", 0);
    p.key(Key::ENTER);
    p.key(Key::ENTER);
    EXPECT_EQ(p.voice_file(), "vo_hero_dig_2.ogg");
    EXPECT_EQ(p.row(0).title, "زمرو: التراب هون طري.");
    EXPECT_EQ(p.row(0).sub, "سمعت الجملة 2 من 3   (hero_dig)");

    // The take whose file does not load: its row moves on, nothing plays.
    p.f.backend->finish(p.f.audio->voice_player());
    p.show("voices_group", 3);
    p.key(Key::ENTER);
    EXPECT_FALSE(p.voice_playing());
    // The position moves before it is known whether the file loads, so a broken take cannot hold
    // the row on itself.
    EXPECT_EQ(p.row(3).sub, "سمعت الجملة 1 من 1   (hero_land)");
    EXPECT_EQ(p.f.menu->sel, 3);

    // Leaving stops the line and selects the section that was open.
    p.show("voices_group", 0);
    p.key(Key::ENTER);
    EXPECT_TRUE(p.voice_playing());
    p.key(Key::ESCAPE);
    EXPECT_FALSE(p.voice_playing());
    EXPECT_EQ(p.f.menu->page, "voices");
    EXPECT_EQ(p.f.menu->sel, 2);
}

// A line listed in the index whose file is not there at all.
TEST(SoundTestVoices, AListedFileThatIsNotThere) {
    Pages p;
    fs::path index = fs::path(p.f.dir) / "assets_index.json";
    // The index file names a take that is written nowhere, so here the listing comes from the
    // index and not from the folder.
    std::ofstream(index) << R"({"audio":{"sfx":[],"music":[],"ambience":[],"vo":["vo_ui_win.ogg"]}})";
    p.f.audio->reload();
    p.f.host.voice_section = 1;
    // Row 18 is the last of this section's 19 lines.
    p.show("voices_group", 18);
    ASSERT_EQ(p.row(18).sub, "اضغط لسماعها   (ui_win)");
    EXPECT_EQ(p.row(18).title, "المذيع: خلّصت كل المغارات! إنت بطل.");
    p.key(Key::ENTER);
    EXPECT_FALSE(p.voice_playing());
    // The same outcome as for a file that will not load: the row says it was heard, and nothing
    // plays.
    EXPECT_EQ(p.row(18).sub, "سمعت الجملة 1 من 1   (ui_win)");
}

// ---- captions and the voice text ----

TEST(SoundTestCaptions, CutAtFortyFourCharactersNotBytes) {
    const std::string letter = "ع";  // two bytes
    struct Case {
        std::string text, shown;
    };
    // Counted in bytes, 44 of these letters would be 88 and would be cut too early, perhaps in the
    // middle of a letter. The mark is added after the 44 characters kept, so a cut caption is 45
    // long.
    for (const Case& c : std::vector<Case>{{repeat(letter, 44), repeat(letter, 44)},
                                           {repeat(letter, 45), repeat(letter, 44) + "…"},
                                           {repeat("a", 45), repeat("a", 44) + "…"},
                                           {"", ""}}) {
        std::string cut = SoundTestPages::cut_caption(c.text);
        EXPECT_EQ(cut, c.shown) << c.text;
    }
    // The speaker's name comes first and is never cut.
    const std::string_view words = cave::Story::CHAPTERS[0].intro[0];
    // The check below only tells something if the line really is longer than the limit.
    ASSERT_GT(Font::utf8_to_u32(words).size(), 44u);
    EXPECT_EQ(SoundTestPages::voice_caption("vo_ch1_intro1"),
              std::string(cave::Story::CHAPTERS[0].speaker) + ": " + SoundTestPages::cut_caption(words));
    // A key with no words is shown as it is, with its "vo_" kept, so the row still names
    // something.
    EXPECT_EQ(SoundTestPages::voice_caption("vo_no_such_line"), "vo_no_such_line");
    EXPECT_EQ(SoundTestPages::voice_caption("vo_hero_dig_9"),
              "vo_hero_dig_9");  // a take without words of its own
}

// Every line the pages list and every picture-scene page has words and a
// named speaker; the chapters and lessons say what the catalogue shows.
TEST(SoundTestCaptions, EveryLineHasWordsAndASpeaker) {
    // The nine picture-scene lines, which no test page lists; the pages' own ids are added to
    // them.
    std::vector<std::string> ids = {"st_p1", "st_p2", "st_p3", "st_t1", "st_t2",
                                    "st_t3", "st_t4", "st_f1", "st_f2"};
    for (const SoundTestPages::VoiceSection& s : SoundTestPages::voice_test())
        ids.insert(ids.end(), s.ids.begin(), s.ids.end());
    // The sections bring 21 + 19 + 19 + 26 = 85, the counts their rows show.
    EXPECT_EQ(ids.size(), 9u + 85u);
    for (const std::string& id : ids) {
        const VoiceLine* l = VoiceText::line(id);
        // Stops at the first id without an entry, since the pointer is read on the next lines.
        ASSERT_NE(l, nullptr) << id;
        EXPECT_FALSE(l->text.empty()) << id;
        EXPECT_FALSE(VoiceText::speaker_name(l->speaker).empty()) << id;
    }
    // The other way round: an entry that no page lists must have a known speaker too.
    for (const auto& [key, l] : VoiceText::lines())
        EXPECT_FALSE(VoiceText::speaker_name(l.speaker).empty()) << key;

    // The words here and in the story's own tables must agree. Ids count from 1 and the tables
    // from 0, so ch3 is CHAPTERS[2], the second outro page is outro[1] and les4 is LESSONS[3].
    const CutscenePage& miner = StoryMode::scenes().at("prologue")[1];
    EXPECT_EQ(VoiceText::line(miner.voice)->text, miner.text);
    EXPECT_EQ(VoiceText::speaker_name(VoiceText::line(miner.voice)->speaker), miner.who);
    const cave::ChapterRow& volcano = cave::Story::CHAPTERS[2];
    EXPECT_EQ(VoiceText::line("ch3_intro2")->text, volcano.intro[1]);
    EXPECT_EQ(VoiceText::speaker_name(VoiceText::line("ch3_intro2")->speaker), volcano.speaker);
    EXPECT_EQ(VoiceText::line("ch5_outro2")->text, cave::Story::CHAPTERS[4].outro[1]);
    EXPECT_EQ(VoiceText::line("les4")->text, cave::Tutorials::LESSONS[3].lesson);
    EXPECT_EQ(VoiceText::speaker_name("hero"), "زمرو");
    // An unknown speaker gives an empty name, while an unknown line gives a null pointer.
    EXPECT_EQ(VoiceText::speaker_name("nobody"), "");
    EXPECT_EQ(VoiceText::line("vo_st_p1"), nullptr);  // keys come without "vo_"
}

// ---- the audio self-test's report ----

namespace {

// A real audio manager over a temporary folder and the fake backend. A test writes its files first
// and calls make() afterwards, so that they are there when the manager starts.
class SelftestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random part keeps tests that run at the same time out of each other's folders.
        dir = fs::temp_directory_path() / ("zumro_selftest_" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "audio");
    }
    void TearDown() override {
        // The manager goes before the folder it reads from is removed.
        audio.reset();
        fs::remove_all(dir);
    }
    void file(const std::string& rel, const std::string& text) {
        fs::path p = dir / "audio" / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    Audio& make() {
        ResourceRoots roots{dir.string(), dir.string()};
        audio = std::make_unique<Audio>(
            fake, [] { return int64_t{5000000}; }, 3,
            [roots](const std::string& p) { return Assets::fs_path(p, roots); });
        audio->start();
        return *audio;
    }

    fs::path dir;
    // Declared before the manager, which uses it, so it is also destroyed after it.
    FakeSoundBackend fake;
    std::unique_ptr<Audio> audio;
};

}  // namespace

// The lengths are added up before rounding: 0.4 and 0.3 make 0.7, shown as 1 s, where rounding
// each would give 0. A broken file is listed but not loaded and adds no time, and a file that is
// not a sound is not listed at all.
TEST_F(SelftestTest, CountsLoadsAndSecondsByKindThenAStoryLine) {
    file("sfx/s_dig.ogg", "0.4");
    file("sfx/s_dig_2.ogg", "0.3");
    file("sfx/s_bad.ogg", "broken");
    file("sfx/readme.txt", "9");
    file("music/m_camp.ogg", "61.6");
    file("ambience/a_cave.ogg", "10");
    file("vo/vo_ch1_intro1.ogg", "2.5");  // halves round away from zero
    Audio& a = make();
    EXPECT_EQ(AudioSelftest::report(a),
              (std::vector<std::string>{"s_ listed 3, loaded 2, 1 s", "m_ listed 1, loaded 1, 62 s",
                                        "a_ listed 1, loaded 1, 10 s", "vo_ listed 1, loaded 1, 3 s",
                                        "say ch1_intro1: true (ch1_intro1) playing true"}));
}

// An empty index still gives all five lines, so the report keeps its shape. The brackets hold the
// name of the current line, here none.
TEST_F(SelftestTest, AnEmptyIndexReportsNothingAndSaysNothing) {
    Audio& a = make();
    EXPECT_EQ(AudioSelftest::report(a),
              (std::vector<std::string>{"s_ listed 0, loaded 0, 0 s", "m_ listed 0, loaded 0, 0 s",
                                        "a_ listed 0, loaded 0, 0 s", "vo_ listed 0, loaded 0, 0 s",
                                        "say ch1_intro1: false () playing false"}));
}

// A story line that will not load, while another line plays.
TEST_F(SelftestTest, ALineThatDoesNotLoadLeavesThePlayingOneNamed) {
    // The story line is refused, but the line already speaking goes on and is the one named in the
    // brackets. The seconds count only the file that loads, 3 s.
    file("vo/vo_ch1_intro1.ogg", "broken");
    file("vo/vo_hero_dig.ogg", "3");
    Audio& a = make();
    ASSERT_TRUE(a.say("hero_dig"));
    std::vector<std::string> lines = AudioSelftest::report(a);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], "vo_ listed 2, loaded 1, 3 s");
    EXPECT_EQ(lines[4], "say ch1_intro1: false (hero_dig) playing true");
}

TEST_F(SelftestTest, WritesTheLinesWholeOrNotAtAll) {
    std::string path = (dir / AudioSelftest::FILE_NAME).string();
    // Longer than the new report, so any tail left over from it would show in the text read back.
    std::ofstream(path) << "an older, longer report\nof several lines\nand more\n";
    ASSERT_TRUE(AudioSelftest::write(path, {"one", "two"}));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "one\ntwo\n");
    // The folders do not exist and are not created: the write fails and says so.
    EXPECT_FALSE(AudioSelftest::write((dir / "no" / "such" / "folder" / "x.txt").string(), {"one"}));
}
