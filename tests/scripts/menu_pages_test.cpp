// The menu's pages inside the shell, headless with fakes: the rows of the
// main, settings and controls pages by build (desktop, touch screen,
// mobile), every setting applied and saved, and the back steps that find
// their rows by title; the run-mode and race pages laid out as the shell's
// level returns expect them; the garage's purchases and refusals; the car
// icon's drawing.
#include "scripts/menu_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/canvas.h"
#include "engine/ui_button.h"
#include "engine/ui_draw_surface.h"
#include "engine/ui_label.h"
#include "engine/ui_slider.h"
#include "platformer/levels_data.h"
#include "platformer/names.h"
#include "racing/cars.h"
#include "racing/levels_data.h"
#include "scripts/garage_page.h"
#include "scripts/level_pages.h"
#include "tests/scripts/app_fixture.h"
#include "tests/scripts/fake_update_transport.h"

using namespace zumro;
using namespace zumro::test;

namespace {

// One build of the shell as the tests vary it: the two flags are copied into the fake platform by
// start(), and the name labels failures. No variant sets both flags, so the mobile build has to
// bring its touch layout by itself, without a reported touch screen.
struct Variant {
    const char* name;
    bool mobile, touch_screen;
};
constexpr Variant DESKTOP{"desktop", false, false};
constexpr Variant TOUCH{"touch screen", false, true};
constexpr Variant MOBILE{"mobile", true, false};
constexpr Variant VARIANTS[] = {DESKTOP, TOUCH, MOBILE};

// The shell on that build; `save` (a save file's text) is loaded first.
App& start(ShellFixture& f, const Variant& v, const std::string& save = "",
           std::vector<std::string> words = {"--sel=0"}) {
    // The platform flags and the save file are put in place before f.start(), because the shell
    // builds its first page from them. Set afterwards, they would leave that page laid out for the
    // wrong build.
    f.platform.mobile = v.mobile;
    f.platform.touch_screen = v.touch_screen;
    // An empty text writes no file at all, so a test started that way begins without a save and
    // can take the file's appearance as proof of a write.
    if (!save.empty()) f.write_save(save);
    return f.start(words);
}

// Takes the titles from the page's items, which are what the page was built with. A label that a
// slider has changed since then is read with shown_title() instead.
std::vector<std::string> titles(const Menu& m) {
    std::vector<std::string> t;
    for (const MenuItem& it : m.items) t.push_back(it.title);
    return t;
}

// The title label's text of row i as drawn now (a slider moves it).
std::string shown_title(const Menu& m, int i) {
    // The cast is unchecked and rests on the row's child named "t" being a Label. An index past
    // the last row throws from at() and so fails the test.
    for (auto& c : m.rows.at(static_cast<size_t>(i))->children())
        if (c->name == "t") return static_cast<Label*>(c.get())->text;
    // A row without such a child gives an empty text, which matches none of the titles the tests
    // expect.
    return "";
}

// Selects the row titled `title` and presses Enter on it.
void enter_row(ShellFixture& f, const std::string& title) {
    // The title found is compared with the one asked for, so a title that is not on the page fails
    // here and does not press some other row. ASSERT needs a void function and leaves only this
    // helper: the calling test runs on after a failure.
    int i = f.menu().row_titled(title);
    ASSERT_EQ(f.menu().items.at(static_cast<size_t>(i)).title, title);
    f.menu().select(i);
    f.press(Key::ENTER);
}

// Parses the file on disk into a fresh record. Comparing this with app.progress() tells a value
// that was written from one that was merely changed in memory.
Progress saved(const ShellFixture& f) {
    Progress p;
    p.load_text(f.read_save());
    return p;
}

}  // namespace

// ---- main, modes ----

TEST(MainPage, RowsLeadToTheModesAndRememberTheRowToReturnTo) {
    // A non-empty maker means that Enter must start exactly one mode of that name, and the page is
    // then not compared. With an empty maker the page shown is compared instead. Opening the
    // settings, row 5, is expected to leave last_game_row at 0.
    struct Case {
        int row;
        std::string maker, page;  // the mode started or the page shown
        int last_row;
    };
    const Case cases[] = {{0, "", "main", 0}, {1, "", "modes", 1}, {2, "physics", "main", 2},
                          {3, "", "plat", 3}, {4, "", "race", 4},  {5, "", "settings", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ShellFixture f;
        App& app = start(f, DESKTOP);
        f.menu().select(c.row);
        f.press(Key::ENTER);
        EXPECT_EQ(app.last_game_row, c.last_row);
        if (!c.maker.empty()) {
            ASSERT_EQ(f.started.size(), 1u);
            EXPECT_EQ(f.started[0].maker, c.maker);
            // The orders given to the started mode must point back to this very shell, not to a
            // copy or to null.
            EXPECT_EQ(f.started[0].orders.app, &app);
        } else {
            EXPECT_EQ(f.menu().page, c.page);
        }
    }
    // Every cave mode from the modes page, and its back row.
    const char* modes[] = {"", "time", "endless", "daily", "dark"};
    // Here i is both the row and the index of the mode name; the first row's mode has an empty
    // name. The page is opened by a start word, so the expected last_game_row of 1 cannot come
    // from a press on the main page's row 1.
    for (int i = 0; i < 5; ++i) {
        ShellFixture f;
        App& app = start(f, TOUCH, "", {"--page=modes", "--sel=" + std::to_string(i)});
        f.press(Key::ENTER);
        ASSERT_EQ(f.started.size(), 1u);
        EXPECT_EQ(f.started[0].orders.game_mode, modes[i]);
        EXPECT_EQ(app.last_game_row, 1);
    }
    // Row 5 follows the five modes and is the way back. It lands on the main page's first row, not
    // on row 1 that leads to the modes.
    ShellFixture f;
    start(f, DESKTOP, "", {"--page=modes", "--sel=5"});
    f.press(Key::ENTER);
    EXPECT_EQ(f.menu().page, "main");
    EXPECT_EQ(f.menu().sel, 0);
}

// ---- settings ----

TEST(SettingsPage, RowsByBuild) {
    // No save is written for these cases, so the numbers are the default volumes. Titles show
    // tenths, rounded: a stored 0.75 reads as 8, as the volume steps test shows.
    const std::vector<std::string> volumes = {"الموسيقى: 8 من 10", "المؤثرات: 10 من 10",
                                              "أجواء المنجم: 8 من 10", "التعليق الصوتي: 10 من 10"};
    const std::vector<std::string> tests = {"اختبار الأصوات", "اختبار التعليق الصوتي", "اختبار الموسيقى",
                                            "حركة البطل: رجلين وإيدين بمفاصل"};
    const std::vector<std::string> resets = {"إعادة القصة من البداية", "إعادة درس مغامرة المنجم", "رجوع"};
    // Strings the groups together in the order given, so that each case below reads like the page
    // from top to bottom.
    auto join = [](std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<std::string> quality = {"جودة الإضاءة: كاملة"};
    const std::vector<std::string> full = {"ملء الشاشة: متوقف"};
    const std::vector<std::string> controls = {"التحكم والسرعة"};
    struct Case {
        Variant v;
        std::vector<std::string> rows;
    };
    // The touch builds have the controls row first, the desktop has it after the test rows, and
    // mobile has no full-screen row. That makes 4 + 1 + 1 + 4 + 1 + 3 = 14 rows on the desktop and
    // 13 on mobile; other tests use these positions, such as row 4 for the quality.
    const Case cases[] = {
        {DESKTOP, join({volumes, quality, full, tests, controls, resets})},
        {TOUCH, join({controls, volumes, quality, full, tests, resets})},
        {MOBILE, join({controls, volumes, quality, tests, resets})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v.name);
        ShellFixture f;
        start(f, c.v, "", {"--page=settings"});
        EXPECT_EQ(titles(f.menu()), c.rows);
        for (const MenuItem& it : f.menu().items) EXPECT_TRUE(it.enabled) << it.title;
        // One slider for each volume row and for no other row, whatever the build.
        EXPECT_EQ(f.menu().sliders.size(), 4u);
    }
}

// Each back step finds its settings row by title wherever the build put it:
// the controls row (first with the touch UI), the three test rows.
TEST(SettingsPage, BackStepsFindTheirRowsInEveryBuild) {
    for (const Variant& v : VARIANTS) {
        for (std::string_view row :
             {MenuPages::CONTROLS_ROW, MenuPages::SOUNDS_ROW, MenuPages::VOICES_ROW, MenuPages::MUSIC_ROW}) {
            SCOPED_TRACE(std::string(v.name) + " " + std::string(row));
            ShellFixture f;
            start(f, v, "", {"--page=settings"});
            enter_row(f, std::string(row));
            EXPECT_NE(f.menu().page, "settings");
            f.press(Key::ESCAPE);
            ASSERT_EQ(f.menu().page, "settings");
            // The title is compared and not the index, since the index depends on the build: the
            // controls row is row 0 with the touch layout but row 10 on the desktop, after 4
            // volumes, quality, full screen and 4 test rows.
            EXPECT_EQ(f.menu().items.at(static_cast<size_t>(f.menu().sel)).title, row);
        }
        // The controls page's own back row does the same.
        ShellFixture f;
        // The shell opens directly on the controls page, so the settings page has not been shown
        // in this fixture and no earlier selection there could be reused. The row has to be found
        // by its title.
        start(f, v, "", {"--page=controls"});
        enter_row(f, "رجوع");
        ASSERT_EQ(f.menu().page, "settings");
        EXPECT_EQ(f.menu().items.at(static_cast<size_t>(f.menu().sel)).title, MenuPages::CONTROLS_ROW);
        // The settings page's back row shows the main page at its first row;
        // Escape selects the settings row.
        f.menu().show_page("settings");
        enter_row(f, "رجوع");
        EXPECT_EQ(f.menu().page, "main");
        EXPECT_EQ(f.menu().sel, 0);
        f.menu().show_page("settings");
        f.press(Key::ESCAPE);
        EXPECT_EQ(f.menu().page, "main");
        EXPECT_EQ(f.menu().sel, 5);
    }
}

// Left and Right step a volume by a tenth, stop at the ends, apply it to the
// sound manager, save it and keep the row.
TEST(SettingsPage, VolumeSteps) {
    struct Case {
        double music;
        Key key;
        std::string title_before;
        double after;
    };
    // The step counts from the rounded tenth that the title shows, not from the stored value: 0.75
    // shows as 8, so Right gives 0.9 and Left 0.7, where adding a plain tenth would give 0.85. The
    // last two cases push against the ends, 0 and 1, and must stay there.
    const Case cases[] = {
        {0.75, Key::RIGHT, "الموسيقى: 8 من 10", 0.9},
        {0.75, Key::LEFT, "الموسيقى: 8 من 10", 0.7},
        {0.0, Key::LEFT, "الموسيقى: 0 من 10", 0.0},
        {1.0, Key::RIGHT, "الموسيقى: 10 من 10", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title_before + (c.key == Key::RIGHT ? " right" : " left"));
        ShellFixture f;
        // std::to_string writes a double with six decimals, as in 0.750000, which is a valid JSON
        // number.
        App& app = start(f, DESKTOP, R"({"audio":{"Music":)" + std::to_string(c.music) + "}}",
                         {"--page=settings", "--sel=0"});
        EXPECT_EQ(f.menu().items[0].title, c.title_before);
        f.press(c.key);
        // The value is checked in three places that could drift apart: the running sound manager,
        // the file on disk and, below, the title of the rebuilt row.
        EXPECT_NEAR(app.audio()->volumes.at("Music"), c.after, 1e-9);
        EXPECT_NEAR(saved(f).audio_volumes.at("Music"), c.after, 1e-9);
        EXPECT_EQ(f.menu().sel, 0);
        EXPECT_EQ(f.menu().items[0].title,
                  "الموسيقى: " + std::to_string(std::lround(c.after * 10)) + " من 10");
    }
}

// A drag of a volume slider applies every value at once and saves once, when
// it ends.
TEST(SettingsPage, VolumeSliderAppliesWhileItMovesAndSavesWhenTheDragEnds) {
    ShellFixture f;
    App& app = start(f, DESKTOP, "", {"--fresh", "--page=settings"});
    // The pointer positions below are worked out from the slider's rectangle and grabber, so a
    // frame runs first to have the row laid out.
    f.frame();
    Slider* s = f.menu().sliders.at(1);  // the effects
    Rect2 r = s->get_global_rect();
    // Finds the canvas point that stands for a value by asking the slider itself: it walks right a
    // pixel at a time until value_at() reaches v, and takes the middle of the height. It relies on
    // values growing from left to right, and stops at the right edge if v is not reached.
    auto at_value = [&](double v) {
        float x = 0;
        while (x < r.size.x && s->value_at(x) < v) x += 1;
        return r.pos + Vec2(x, r.size.y / 2);
    };
    // The slider counts in tenths while the sound manager holds 0 to 1, so dragging to 3 must give
    // a volume of 0.3. The press goes on the grabber, where a drag begins.
    Vec2 from = r.pos + Vec2(s->grabber_x(), r.size.y / 2), to = at_value(3);
    auto feed = [&](InputEvent e) { f.tree->feed_input(e); };
    // The events keep the order of a real drag: hover, press, move, and the release only after the
    // checks. The live value and the missing save are therefore looked at with the button still
    // down.
    feed(mouse_motion_event(from, {1, 0}));
    feed(mouse_button_event(true, from));
    feed(mouse_motion_event(to, to - from));
    EXPECT_NEAR(app.audio()->volumes.at("SFX"), 0.3, 1e-9);
    EXPECT_EQ(shown_title(f.menu(), 1), "المؤثرات: 3 من 10");
    EXPECT_FALSE(f.has_save()) << "nothing saved while it moves";
    feed(mouse_button_event(false, to));
    ASSERT_TRUE(f.has_save());
    EXPECT_NEAR(saved(f).audio_volumes.at("SFX"), 0.3, 1e-9);
}

// The quality row cycles on activation and stops at its ends by the arrows;
// each change is saved and keeps the row.
TEST(SettingsPage, QualitySteps) {
    struct Case {
        int quality;
        Key key;
        int after;
    };
    // The levels run from 0 to 2. Enter takes the next one and wraps, so 2 goes to 0; the arrows
    // clamp, so Right on 2 and Left on 0 change nothing. The value on disk must agree in the
    // unchanged cases as well.
    const Case cases[] = {{2, Key::ENTER, 0}, {0, Key::ENTER, 1}, {1, Key::ENTER, 2}, {2, Key::RIGHT, 2},
                          {0, Key::LEFT, 0},  {1, Key::LEFT, 0},  {1, Key::RIGHT, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.quality) + " -> " + std::to_string(c.after));
        ShellFixture f;
        App& app = start(f, DESKTOP, R"({"quality":)" + std::to_string(c.quality) + "}", {"--page=settings"});
        // The desktop page has the quality row at index 4, right after the four volumes. The touch
        // layout puts it one lower.
        f.menu().select(4);
        f.press(c.key);
        EXPECT_EQ(app.progress().quality, c.after);
        EXPECT_EQ(saved(f).quality, c.after);
        EXPECT_EQ(f.menu().sel, 4);
        EXPECT_EQ(f.menu().items[4].title,
                  "جودة الإضاءة: " + std::string(MenuPages::QUALITY_NAMES[static_cast<size_t>(c.after)]));
    }
}

// One shell goes through all the rows in turn, and each press builds on the state left by the one
// before. Rows are looked up by the title they have at that moment, so the save must start with
// hero_puppet true for the first title to be found.
TEST(SettingsPage, PuppetFullscreenAndResets) {
    ShellFixture f;
    App& app =
        start(f, DESKTOP, R"({"story_step":7,"lesson_done":true,"hero_puppet":true})", {"--page=settings"});
    enter_row(f, "حركة البطل: رجلين وإيدين بمفاصل");
    EXPECT_FALSE(app.progress().hero_puppet);
    EXPECT_FALSE(saved(f).hero_puppet);
    EXPECT_EQ(f.menu().items[static_cast<size_t>(f.menu().sel)].title, "حركة البطل: صور كاملة");
    // The switch is stored at once, but the toast tells the player that it takes effect when the
    // game is started again.
    EXPECT_EQ(f.toast_text(), "تمام، يسري لما تبدأ اللعبة من جديد");

    // Full screen, unlike the hero's movement, is applied to the platform straight away as well as
    // saved.
    enter_row(f, "ملء الشاشة: متوقف");
    EXPECT_TRUE(f.platform.fullscreen);
    EXPECT_TRUE(saved(f).fullscreen);
    EXPECT_EQ(f.menu().items[static_cast<size_t>(f.menu().sel)].title, "ملء الشاشة: مفعّل");

    enter_row(f, "إعادة القصة من البداية");
    EXPECT_EQ(saved(f).story_step, 0);
    EXPECT_EQ(f.toast_text(), "تمام، القصة رح تبدأ من البداية");
    // Checked between the two resets, because each must clear its own field alone: starting the
    // story again leaves the lesson marked as done until its own row is pressed.
    EXPECT_TRUE(saved(f).lesson_done);
    enter_row(f, "إعادة درس مغامرة المنجم");
    EXPECT_FALSE(saved(f).lesson_done);
    EXPECT_EQ(f.toast_text(), "تمام، الدرس رح يظهر من جديد");
    EXPECT_EQ(f.menu().page, "settings");
}

// With a check address the settings page has the checker's row: it checks
// again while no newer build is known and opens the link (on this press
// only) when one is; the main page's settings row then says so.
TEST(SettingsPage, UpdateRowOnlyWithAnAddress) {
    ShellFixture f;
    FakeUpdateLog log;
    // Both files must be there before the shell starts, as the fake updater is made from them
    // during the start. The installed build has code 3, which the answers below are measured
    // against.
    std::ofstream(f.home + "build_info.json") << R"({"code":3,"name":"0.3"})";
    std::ofstream(f.home + "update_config.json") << R"({"url":"https://dl.example.org/zumro/check.json"})";
    AppDeps d = f.deps();
    d.make_updater = [&] {
        return make_fake_updater(log, f.home + "build_info.json", f.home + "update_config.json");
    };
    App& app = f.start({}, std::move(d));
    // The shell sends one check by itself at the start. Answers come when the test calls done(),
    // so the states before and after each answer can be looked at separately.
    ASSERT_EQ(log.calls.size(), 1u);
    EXPECT_EQ(f.menu().items[5].sub, "");
    // An answer with code 3 equals the installed code, so nothing newer is known and a press must
    // check again. The later answer with code 4 is newer and turns the same row into the one that
    // opens the link.
    log.calls[0].done({true, 200, R"({"code":3,"name":"0.3"})", ""});
    f.menu().show_page("settings");
    int row = f.menu().row_titled(app.updater->title_text());
    // Row 0 is a volume on the desktop, so neither 0 nor a negative index can be the checker's
    // row.
    ASSERT_GT(row, 0);
    EXPECT_EQ(f.menu().items[static_cast<size_t>(row)].sub, app.updater->sub_text());
    f.menu().select(row);
    f.press(Key::ENTER);
    EXPECT_EQ(log.calls.size(), 2u) << "checked again";
    EXPECT_TRUE(log.opened.empty());
    log.calls[1].done({true, 200, R"({"code":4,"name":"0.4","apk":"z.apk"})", ""});
    ASSERT_TRUE(app.updater->available());
    EXPECT_EQ(f.menu().sel, row) << "the page was built again on the same row";
    EXPECT_TRUE(log.opened.empty()) << "nothing opens without a press";
    f.press(Key::ENTER);
    ASSERT_EQ(log.opened.size(), 1u);
    // The file name in the answer is resolved against the check address: the last part,
    // check.json, gives way to z.apk in the same folder.
    EXPECT_EQ(log.opened[0], "https://dl.example.org/zumro/z.apk");
    f.menu().show_page("main");
    EXPECT_EQ(f.menu().items[5].sub, "نسخة جديدة جاهزة للتنزيل");

    // Without an address there is no such row.
    ShellFixture g;
    FakeUpdateLog none;
    AppDeps e = g.deps();
    e.make_updater = [&] {
        return make_fake_updater(none, g.home + "no_build.json", g.home + "no_config.json");
    };
    g.start({"--page=settings"}, std::move(e));
    // The same 14 rows as the desktop list in RowsByBuild. The loop after it makes sure that none
    // of them mentions a version.
    EXPECT_EQ(g.menu().items.size(), 14u);
    for (const MenuItem& it : g.menu().items) EXPECT_EQ(it.title.find("نسخة"), std::string::npos) << it.title;
}

// ---- controls ----

TEST(ControlsPage, RowsAndOptions) {
    // The save holds values whose change can be seen: the arrow style, the sharp picture and one
    // moved button. The other titles show the defaults.
    ShellFixture f;
    App& app = start(f, TOUCH, R"({"touch_style":"dpad","render_level":1,"touch_pos":{"cross":[30,-20]}})",
                     {"--page=controls"});
    EXPECT_EQ(titles(f.menu()),
              (std::vector<std::string>{"شكل التحكم: أسهم", "حجم الأزرار: 100٪", "شفافية الأزرار: 100٪",
                                        "جير السرعة: 2 (هادي)", "قوة الاهتزاز: وسط", "ترتيب الأزرار",
                                        "رجّع أماكن الأزرار", "وضوح الصورة: حاد", "رجوع"}));
    EXPECT_FALSE(f.menu().items[5].enabled);
    // The sliders sit on rows 1 to 4, below the style row, so slider i belongs to row i + 1. The
    // next test counts on this.
    EXPECT_EQ(f.menu().sliders.size(), 4u);
    // Up and Down pass over the information row.
    f.menu().select(4);
    f.press(Key::DOWN);
    EXPECT_EQ(f.menu().sel, 6);

    f.menu().select(0);
    f.press(Key::ENTER);
    // A setting has two homes, the touch controls that use it and the save that keeps it, and the
    // press must reach both.
    EXPECT_EQ(TouchControls::settings().style, "stick");
    EXPECT_EQ(saved(f).touch_style, "stick");
    EXPECT_EQ(f.menu().items[0].title, "شكل التحكم: عصا");
    EXPECT_EQ(f.menu().sel, 0);

    enter_row(f, "رجّع أماكن الأزرار");
    // The save moved the cross by 30 and -20, so an empty list here shows that the offsets were
    // cleared and were not merely absent from the start.
    EXPECT_TRUE(TouchControls::settings().offsets.empty());
    EXPECT_TRUE(saved(f).touch_pos.empty());
    EXPECT_EQ(f.toast_text(), "رجعت الأزرار لأماكنها");

    // The start may already have set the sharpness, so the number of calls is noted first and only
    // its growth is checked.
    int sharp_calls = f.platform.sharp_calls;
    enter_row(f, "وضوح الصورة: حاد");
    EXPECT_EQ(app.progress().render_level, 0);
    EXPECT_EQ(saved(f).render_level, 0);
    EXPECT_FALSE(f.platform.sharp);
    EXPECT_GT(f.platform.sharp_calls, sharp_calls);
    EXPECT_EQ(f.menu().items[static_cast<size_t>(f.menu().sel)].title, "وضوح الصورة: خفيف (أسرع)");
}

// The four sliders: each value goes into the record and the touch controls
// while it moves, the title follows, and the record is saved when the drag
// ends. The vibration previews 40 ms at each new strength, off included.
TEST(ControlsPage, SlidersApplyLiveAndSaveAtTheEnd) {
    ShellFixture f;
    App& app = start(f, TOUCH, R"({"touch_size":100,"touch_opacity":100,"game_speed":70,"haptics":2})",
                     {"--page=controls"});
    // Each preview: its length and the strength the touch controls hold then.
    std::vector<std::pair<int, int>> buzzes;
    // Replaces the device's vibration with a recorder. Reading the strength inside the callback
    // checks the order: the new strength must be in the touch controls before the preview is asked
    // for, or the preview would run at the old one.
    app.pages->vibrate = [&](int ms) { buzzes.emplace_back(ms, TouchControls::settings().haptics); };
    // The whole text of the save is kept, so a write that changes any field is noticed.
    std::string before = f.read_save();
    struct Case {
        int slider;
        double value;
        std::string title;
        std::function<void()> check;
    };
    // The cases share one shell, so their order matters. The gear goes to 3 and then to 1, which
    // leaves a speed of 50 for the final check, and the list of previews grows from case to case.
    // The gear slider holds a gear number while the record holds a speed: gear 3 is 85, gear 1 is
    // 50.
    const Case cases[] = {
        {0, 85, "حجم الأزرار: 85٪",
         [&] {
             EXPECT_EQ(app.progress().touch_size, 85);
             EXPECT_EQ(TouchControls::settings().size_pct, 85);
         }},
        {1, 40, "شفافية الأزرار: 40٪",
         [&] {
             EXPECT_EQ(app.progress().touch_opacity, 40);
             EXPECT_EQ(TouchControls::settings().opacity_pct, 40);
         }},
        {2, 3, "جير السرعة: 3 (عادي)",
         [&] {
             EXPECT_EQ(app.progress().game_speed, 85);
             EXPECT_EQ(TouchControls::settings().gear_no, 3);
         }},
        {2, 1, "جير السرعة: 1 (بطيء)", [&] { EXPECT_EQ(app.progress().game_speed, 50); }},
        {3, 0, "قوة الاهتزاز: مطفي",
         [&] {
             EXPECT_EQ(app.progress().haptics, 0);
             EXPECT_EQ(TouchControls::settings().haptics, 0);
             // Comparing the full list also shows that moving the size, opacity and gear sliders
             // caused no vibration.
             EXPECT_EQ(buzzes, (std::vector<std::pair<int, int>>{{40, 0}}));
         }},
        {3, 3, "قوة الاهتزاز: قوي",
         [&] {
             EXPECT_EQ(buzzes, (std::vector<std::pair<int, int>>{{40, 0}, {40, 3}}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Slider* s = f.menu().sliders.at(static_cast<size_t>(c.slider));
        // Setting the value from code reports the change but no end of a drag, so the state is
        // that of a drag still going on.
        s->set_value(c.value);
        EXPECT_EQ(shown_title(f.menu(), c.slider + 1), c.title);
        c.check();
        EXPECT_EQ(f.read_save(), before) << "saved only when the drag ends";
    }
    // Ending the drag of a single slider writes the whole record, so the values moved with the
    // other three reach the disk too.
    f.menu().sliders.at(0)->on_drag_ended(true);
    Progress p = saved(f);
    EXPECT_EQ(p.touch_size, 85);
    EXPECT_EQ(p.touch_opacity, 40);
    EXPECT_EQ(p.game_speed, 50);
    EXPECT_EQ(p.haptics, 3);
}

// ---- run-mode and race pages ----

// Per world a header with its stars and then its grid, worlds in table
// order: the run mode's return selects row 2w + 1, which holds the level
// played on to, and the back step goes to the main page's run row.
TEST(PlatPage, LayoutIsTheOneTheReturnsSelect) {
    const auto& lv = plat::LEVELS;
    for (const Variant& v : VARIANTS) {
        SCOPED_TRACE(v.name);
        ShellFixture f;
        App& app = start(f, v, R"({"plat_stars":{"p1":3,"p2":3,"p20":1,"p101":2,"p21":5}})", {"--page=plat"});
        const Menu& m = f.menu();
        ASSERT_EQ(m.items.size(), 2u * plat::Names::WORLDS + 1);
        // The first world has 20 levels of three stars each, hence 60; the save gives 3 + 3 + 1 =
        // 7 for levels 1, 2 and 20. Level 101 is the first of world 5, whose five levels make 15,
        // and its header is at 2 * 5 = 10.
        EXPECT_EQ(m.items[0].title, "مرج الشمس     7/60 ★");
        EXPECT_EQ(m.items[2].title, "الغابة الدافئة     3/60 ★") << "a saved 5 counts as 3";
        EXPECT_EQ(m.items[10].title, std::string(plat::Names::LANDS[5]) + "     2/15 ★");
        // The row must be tall enough for its cells: world 0 has twenty of them, and row 11, the
        // grid of world 5, has five.
        EXPECT_EQ(m.rows[1]->min_size.y, 384);
        EXPECT_EQ(m.rows[11]->min_size.y, 108);
        EXPECT_EQ(m.items.back().title, "رجوع");
        EXPECT_EQ(m.sel, 1) << "the first world's grid, past its header";
        for (int w = 0; w < plat::Names::WORLDS; ++w) {
            const MenuItem& header = m.items[static_cast<size_t>(2 * w)];
            const MenuItem& grid = m.items[static_cast<size_t>(2 * w + 1)];
            EXPECT_TRUE(header.header);
            EXPECT_TRUE(header.title.starts_with(plat::Names::LANDS[static_cast<size_t>(w)]));
            ASSERT_FALSE(grid.grid.empty());
            // A cell carries the level number counted from 1, while the table is indexed from 0.
            for (const GridCell& c : grid.grid) EXPECT_EQ(lv[static_cast<size_t>(c.n - 1)].world, w) << c.n;
        }
        EXPECT_EQ(m.items[1].grid[0].stars, 3);
        EXPECT_EQ(m.items[1].grid[19].stars, 1);

        // Played from a cell, on to another level, then back.
        for (int g : {0, 19, 45, 150, 199}) {
            int w = plat::Names::world_of(g);
            // The row and its cell are looked up afresh on each pass, since coming back shows the
            // page again with new items. References from the pass before must not be kept.
            const MenuItem& grid = f.menu().items[static_cast<size_t>(2 * w + 1)];
            auto cell =
                std::find_if(grid.grid.begin(), grid.grid.end(), [&](auto& c) { return c.n == g + 1; });
            ASSERT_NE(cell, grid.grid.end());
            // The cell's action only asks for the start; the mode is running after the next frame.
            cell->act();
            f.frame();
            ASSERT_TRUE(f.running());
            EXPECT_EQ(f.running()->level_at_ready, g);
            EXPECT_EQ(app.plat_world, w);
            // This stands for the player going on to the next level. From index 19 that is 20, the
            // first level of world 1, so the selection on return moves from row 1 to row 3. Index
            // 199 is the last level and stays where it is.
            int on = std::min(g + 1, static_cast<int>(lv.size()) - 1);
            // The return reads the level from the running mode, so it has to be changed before
            // back_from_platformer() is called.
            f.running()->level_g = on;
            app.back_from_platformer();
            f.frame();
            int back_w = plat::Names::world_of(on);
            ASSERT_EQ(f.menu().page, "plat");
            EXPECT_EQ(f.menu().sel, 2 * back_w + 1);
            const auto& cells = f.menu().items[static_cast<size_t>(f.menu().sel)].grid;
            EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [&](auto& c) { return c.n == on + 1; }));
        }
        // The menu can hold off input until a given time, so the clock is moved on after the
        // return. A key pressed too early could be swallowed and the back step would not happen.
        f.wait_ms(300);
        f.press(Key::ESCAPE);
        EXPECT_EQ(f.menu().page, "main");
        EXPECT_EQ(f.menu().sel, 3);
    }
}

// Enter on a grid row starts its world's first level; the back row is a
// back step.
TEST(PlatPage, KeysOnAGridRow) {
    ShellFixture f;
    App& app = start(f, DESKTOP, "", {"--page=plat", "--sel=15"});  // world 7, levels 111..115
    f.press(Key::ENTER);
    f.frame();
    ASSERT_TRUE(f.running());
    // Row 15 is 2 * 7 + 1, the grid of world 7. Its first level is number 111, which is index 110.
    EXPECT_EQ(f.running()->level_at_ready, 110);
    EXPECT_EQ(app.plat_world, 7);
    app.back_from_platformer();
    f.frame();
    f.wait_ms(300);
    f.menu().select(static_cast<int>(f.menu().items.size()) - 1);
    f.press(Key::ENTER);
    EXPECT_EQ(f.menu().page, "main");
    EXPECT_EQ(f.menu().sel, 3);
}

// The list of a single world's levels: one row for each level in table order, with its stars, time
// of day and gems, then the way back. Worlds of both sizes are tried, twenty levels and five, the
// first and the last world among them.
TEST(PlatLevelsPage, OneWorldsLevels) {
    for (int w : {0, 4, 5, 24}) {
        SCOPED_TRACE(w);
        ShellFixture f;
        App& app = start(f, DESKTOP, R"({"plat_stars":{"p1":2,"p101":3}})");
        // The page takes its world from the shell when it is built, so plat_world is set before
        // show_page(). Setting it later would leave the old world's rows on show.
        app.plat_world = w;
        f.menu().show_page("plat_levels");
        const Menu& m = f.menu();
        EXPECT_EQ(m.title->text, plat::Names::LANDS[static_cast<size_t>(w)]);
        // Counts through the level table and the page side by side, so a missing, extra or
        // misplaced row fails. The page must then have exactly one row more, the one that leads
        // back.
        size_t count = 0;
        for (const plat::PlatLevel& lv : plat::LEVELS) {
            if (lv.world != w) continue;
            ASSERT_LT(count, m.items.size());
            const MenuItem& it = m.items[count++];
            EXPECT_TRUE(it.title.starts_with(std::to_string(lv.n) + " — " + lv.name + "      "));
            EXPECT_EQ(it.sub, std::string(LevelPages::time_of_day(lv.theme)) + "   •   " +
                                  std::to_string(lv.gems) + " ألماسة");
            // A theme without a name would still match the text above, with an empty time of day
            // on both sides, so it is ruled out here for each level.
            EXPECT_FALSE(LevelPages::time_of_day(lv.theme).empty()) << lv.theme;
        }
        EXPECT_EQ(m.items.size(), count + 1);
        if (w == 0) {
            EXPECT_EQ(m.items[0].title, "1 — " + plat::LEVELS[0].name + "      ★★☆");
        }
        if (w == 5) {
            EXPECT_TRUE(m.items[0].title.ends_with("★★★"));
        }
        f.menu().select(1);
        f.press(Key::ENTER);
        f.frame();
        ASSERT_TRUE(f.running());
        int g = f.running()->level_at_ready;
        EXPECT_EQ(plat::LEVELS[static_cast<size_t>(g)].world, w);
        app.back_from_platformer();
        f.frame();
        f.wait_ms(300);
        // Set again so that the page shown and its back step do not depend on what the start and
        // the return left there. For world 24 the back step must select row 49.
        app.plat_world = w;
        f.menu().show_page("plat_levels");
        f.press(Key::ESCAPE);
        EXPECT_EQ(f.menu().page, "plat");
        EXPECT_EQ(f.menu().sel, 2 * w + 1);
    }
    EXPECT_EQ(LevelPages::time_of_day("day"), "نهار");
    EXPECT_EQ(LevelPages::time_of_day("dusk"), "غروب");
    EXPECT_EQ(LevelPages::time_of_day("night"), "ليل");
    EXPECT_EQ(LevelPages::time_of_day("dawn"), "فجر");
}

// Per place a header and its grid of five races, then the endless row, the
// garage row and "رجوع": the race mode's return selects (g / 5) * 2 + 1, the
// endless row third from the end, and the garage's back step the garage row.
TEST(RacePage, LayoutIsTheOneTheReturnsSelect) {
    const auto& races = race::LevelsData::LEVELS;
    for (const Variant& v : VARIANTS) {
        SCOPED_TRACE(v.name);
        ShellFixture f;
        App& app = start(
            f, v,
            R"({"race_stars":{"r1":3,"r2":2,"r7":1},"race_best":1840,"race_coins":250,"race_car":"rocket","race_owned":["mine","rocket"]})",
            {"--page=race"});
        const Menu& m = f.menu();
        size_t n = m.items.size();
        // With 100 races in places of five this is 2 * 20 + 3 = 43 rows: headers and grids up to
        // row 39, then the endless row at 40, the garage at 41 and the way back at 42.
        ASSERT_EQ(n, 2 * races.size() / 5 + 3);
        // Races 1 and 2 give 3 + 2 = 5 stars to the first place, and race 7 gives its one star to
        // the second. Together they are the 6 of 300 in the garage row's text.
        EXPECT_EQ(m.items[0].title, LevelPages::place_of(races[0].name) + "     5/15 ★");
        EXPECT_EQ(m.items[2].title, LevelPages::place_of(races[5].name) + "     1/15 ★");
        EXPECT_EQ(m.items[n - 3].title, "مسافة لا تنتهي");
        EXPECT_EQ(m.items[n - 3].sub, "أرض جديدة كل مرة بتصعب كل ما بعدت • رقمك القياسي: 1840 متر");
        EXPECT_EQ(m.items[n - 2].title, "الورشة والسيارات");
        EXPECT_EQ(m.items[n - 2].sub, "سيارتك: الصاروخ   •   رصيدك: 250 عملة   •   النجوم: 6 من 300");
        EXPECT_EQ(m.items[n - 1].title, "رجوع");
        for (size_t p = 0; p < races.size() / 5; ++p) {
            EXPECT_TRUE(m.items[2 * p].header);
            const auto& cells = m.items[2 * p + 1].grid;
            ASSERT_EQ(cells.size(), 5u);
            // All five races of a grid must share the surroundings of the place's first race, or
            // the header would name the wrong place for some of them.
            for (const GridCell& c : cells)
                EXPECT_EQ(races[static_cast<size_t>(c.n - 1)].env, races[5 * p].env);
        }

        // One trip out and back: what starts the race, the index it must start with, and the index
        // the mode holds when it returns. An index of -1 stands for the endless run.
        struct Return {
            int row;   // the row whose cell or action starts it
            int cell;  // -1: the row's own action
            int g_at_start, g_at_end;
        };
        const int endless = static_cast<int>(n) - 3;
        // The second trip starts at 4 and ends at 5, so the return must select the next place's
        // row, 5 / 5 * 2 + 1 = 3. The last one uses a grid row's own action, as Enter does: row 7
        // is place 3, whose first race is index 15.
        for (Return r : {Return{1, 0, 0, 0}, Return{1, 4, 4, 5}, Return{3, 1, 6, 6}, Return{39, 4, 99, 99},
                         Return{endless, -1, -1, -1}, Return{7, -1, 15, 15}}) {
            SCOPED_TRACE(r.g_at_start);
            const MenuItem& it = f.menu().items[static_cast<size_t>(r.row)];
            if (r.cell < 0)
                it.act();
            else
                it.grid[static_cast<size_t>(r.cell)].act();
            f.frame();
            ASSERT_TRUE(f.running());
            EXPECT_EQ(f.running()->level_at_ready, r.g_at_start);
            f.running()->level_g = r.g_at_end;
            app.back_from_racing();
            f.frame();
            ASSERT_EQ(f.menu().page, "race");
            const MenuItem& sel = f.menu().items[static_cast<size_t>(f.menu().sel)];
            if (r.g_at_end < 0) {
                EXPECT_EQ(sel.title, "مسافة لا تنتهي");
            } else {
                EXPECT_EQ(f.menu().sel, r.g_at_end / 5 * 2 + 1);
                EXPECT_TRUE(std::any_of(sel.grid.begin(), sel.grid.end(),
                                        [&](auto& c) { return c.n == r.g_at_end + 1; }));
            }
        }
        f.wait_ms(300);
        f.menu().select(static_cast<int>(n) - 2);
        f.press(Key::ENTER);
        ASSERT_EQ(f.menu().page, "garage");
        f.press(Key::ESCAPE);
        ASSERT_EQ(f.menu().page, "race");
        EXPECT_EQ(f.menu().items[static_cast<size_t>(f.menu().sel)].title, "الورشة والسيارات");
        f.press(Key::ESCAPE);
        EXPECT_EQ(f.menu().page, "main");
        EXPECT_EQ(f.menu().sel, 4);
    }
}

// The place is the part of a race's name before the first " · ", spaces included. A dot without
// spaces does not cut the name, a name without the separator is kept whole, and an empty one stays
// empty.
TEST(RacePage, PlaceNames) {
    EXPECT_EQ(LevelPages::place_of("المرج الأخضر · صباح"), "المرج الأخضر");
    EXPECT_EQ(LevelPages::place_of("وادي الريح"), "وادي الريح");
    EXPECT_EQ(LevelPages::place_of("أ · ب · ج"), "أ");
    EXPECT_EQ(LevelPages::place_of("أ·ب"), "أ·ب");
    EXPECT_EQ(LevelPages::place_of(""), "");
}

// ---- the garage ----

TEST(GaragePage, RowsShowCoinsCarsAndTheChosenCarsUpgrades) {
    ShellFixture f;
    // Upgrades are stored under the car and the part together. The tank level of 4 belongs to the
    // first car, so with the beetle chosen the tank row must show no stars.
    start(f, DESKTOP,
          R"({"race_coins":1250,"race_owned":["mine","beetle"],"race_car":"beetle",)"
          R"("race_up":{"beetle:engine":5,"beetle:tires":2,"mine:tank":4}})",
          {"--page=garage"});
    const Menu& m = f.menu();
    EXPECT_EQ(titles(m),
              (std::vector<std::string>{
                  "رصيدك: 1250 عملة", "عربة المنجم     اختيار", "الجُعَل     ✓ مختارة", "الصخرة     1000 عملة",
                  "الصاروخ     2000 عملة", "القلعة     3200 عملة", "تحسينات: الجُعَل", "المحرك     ★★★★★",
                  "الدواليب     ★★☆☆☆", "الخزان     ☆☆☆☆☆", "النوابض     ☆☆☆☆☆", "رجوع"}));
    EXPECT_TRUE(m.items[0].header);
    EXPECT_TRUE(m.items[6].header);
    // Rows 1 to 5 follow the car table, so row i shows car i - 1. The coin header at row 0 causes
    // the shift.
    for (size_t i = 1; i <= 5; ++i) {
        EXPECT_EQ(m.items[i].car, race::Cars::CARS[i - 1].id);
        EXPECT_EQ(m.items[i].sub, race::Cars::CARS[i - 1].desc);
    }
    EXPECT_EQ(m.items[7].sub, "قوة أكبر وسرعة أعلى   •   الأعلى");
    EXPECT_FALSE(m.items[7].enabled) << "a full upgrade cannot be bought";
    // The price depends on the level already owned: 260 for the step after level 2, and 80 for the
    // first step in the row below.
    EXPECT_EQ(m.items[8].sub, "إمساك أحسن بالأرض   •   التالي: 260 عملة");
    EXPECT_TRUE(m.items[8].enabled);
    EXPECT_EQ(m.items[9].sub, "بنزين أكتر وعبوات تعطي أكتر   •   التالي: 80 عملة");
    // From row 8, Up has to skip row 7, which is disabled at full level, and row 6, which is a
    // header.
    f.menu().select(8);
    f.press(Key::UP);
    EXPECT_EQ(f.menu().sel, 5) << "past the full upgrade and the header";
}

// A car the player cannot afford: the toast says what it costs and what
// there is, and nothing changes, on disk either. One that is affordable is
// paid, owned and chosen, all saved in the one write, and the page shows the
// new balance on the same row.
TEST(GaragePage, BuyingACar) {
    struct Case {
        int64_t coins;
        bool bought;
        std::string toast;
    };
    // The price is 400. The cases 399 and 400 lie on either side of the limit, so having exactly
    // the price must be enough.
    const Case cases[] = {
        {120, false, "ما عندك عملات كفاية: بدك 400 وعندك 120"},
        {399, false, "ما عندك عملات كفاية: بدك 400 وعندك 399"},
        {400, true, "اشتريت الجُعَل!"},
        {1000, true, "اشتريت الجُعَل!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        ShellFixture f;
        App& app = start(f, DESKTOP, R"({"race_coins":)" + std::to_string(c.coins) + "}", {"--page=garage"});
        // Taken after the start, so anything the start itself writes does not count as a change
        // made by the purchase.
        std::string before = f.read_save();
        EXPECT_EQ(f.menu().items[0].title, "رصيدك: " + std::to_string(c.coins) + " عملة");
        f.menu().select(2);
        f.press(Key::ENTER);
        EXPECT_EQ(f.toast_text(), c.toast);
        EXPECT_EQ(f.menu().sel, 2);
        const Progress& p = app.progress();
        if (!c.bought) {
            EXPECT_EQ(p.race_coins, c.coins);
            EXPECT_EQ(p.race_owned, std::vector<std::string>{"mine"});
            EXPECT_EQ(p.race_car, "mine");
            EXPECT_EQ(f.read_save(), before);
            continue;
        }
        // Coins, ownership and the chosen car are all read from the same saved record. With 1000
        // coins, 600 must be left.
        Progress disk = saved(f);
        EXPECT_EQ(disk.race_coins, c.coins - 400);
        EXPECT_EQ(disk.race_owned, (std::vector<std::string>{"mine", "beetle"}));
        EXPECT_EQ(disk.race_car, "beetle");
        EXPECT_EQ(f.menu().items[0].title, "رصيدك: " + std::to_string(c.coins - 400) + " عملة");
        EXPECT_EQ(f.menu().items[2].title, "الجُعَل     ✓ مختارة");
        EXPECT_EQ(f.menu().items[1].title, "عربة المنجم     اختيار");
        EXPECT_EQ(f.menu().items[6].title, "تحسينات: الجُعَل");
    }
}

// Choosing an owned car costs nothing and shows that car's upgrades.
TEST(GaragePage, ChoosingAnOwnedCar) {
    // The 50 coins are far below the 1000 that this car costs in the shop, so a purchase would be
    // refused; the press must treat the car as owned and leave the balance alone.
    ShellFixture f;
    App& app = start(f, DESKTOP,
                     R"({"race_coins":50,"race_owned":["mine","crawler"],"race_up":{"crawler:engine":3}})",
                     {"--page=garage"});
    EXPECT_EQ(f.menu().items[7].title, "المحرك     ☆☆☆☆☆");
    f.menu().select(3);
    f.press(Key::ENTER);
    EXPECT_EQ(app.progress().race_car, "crawler");
    EXPECT_EQ(saved(f).race_car, "crawler");
    EXPECT_EQ(app.progress().race_coins, 50);
    EXPECT_EQ(f.menu().items[3].title, "الصخرة     ✓ مختارة");
    EXPECT_EQ(f.menu().items[6].title, "تحسينات: الصخرة");
    EXPECT_EQ(f.menu().items[7].title, "المحرك     ★★★☆☆");
    EXPECT_EQ(f.menu().sel, 3);
}

// Buys one level of the tires, row 8, with exactly the price and with one coin less, at both ends
// of the scale: the first level costs 80 and the fifth 520.
TEST(GaragePage, BuyingAnUpgradeLevel) {
    struct Case {
        int level;
        int64_t coins;
        std::string toast;
        int level_after;
    };
    const Case cases[] = {
        {0, 80, "تحسّنت السيارة!", 1},
        {0, 79, "ما عندك عملات كفاية: بدك 80 وعندك 79", 0},
        {4, 520, "تحسّنت السيارة!", 5},
        {4, 519, "ما عندك عملات كفاية: بدك 520 وعندك 519", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " with " + std::to_string(c.coins));
        ShellFixture f;
        App& app = start(f, DESKTOP,
                         R"({"race_coins":)" + std::to_string(c.coins) + R"(,"race_up":{"mine:tires":)" +
                             std::to_string(c.level) + "}}",
                         {"--page=garage"});
        std::string before = f.read_save();
        f.menu().select(8);
        f.press(Key::ENTER);
        EXPECT_EQ(f.toast_text(), c.toast);
        EXPECT_EQ(app.progress().race_levels("mine").tires, c.level_after);
        bool bought = c.level_after > c.level;
        // The affordable cases hold exactly the price, so a purchase leaves 0. A refusal must
        // leave the coins and the save's text as they were.
        EXPECT_EQ(app.progress().race_coins, bought ? 0 : c.coins);
        if (bought) {
            EXPECT_EQ(saved(f).race_levels("mine").tires, c.level_after);
            EXPECT_EQ(saved(f).race_coins, 0);
        } else {
            EXPECT_EQ(f.read_save(), before);
        }
        EXPECT_EQ(f.menu().sel, 8) << "the same row, even when it is full now";
        // At full level the row is disabled and the arrows would pass over it, yet the rebuilt
        // page keeps it selected, so the player sees the result of the purchase.
        if (c.level_after == 5) {
            EXPECT_EQ(f.menu().items[8].title, "الدواليب     ★★★★★");
            EXPECT_FALSE(f.menu().items[8].enabled);
        }
    }
    // A full upgrade bought anyway (its row is disabled) changes nothing.
    ShellFixture f;
    App& app = start(f, DESKTOP, R"({"race_coins":900,"race_up":{"mine:engine":5}})", {"--page=garage"});
    // Calls the garage directly, because the disabled row cannot be pressed. The empty toast shows
    // that the call ends before either message, the thanks or the refusal.
    app.pages->garage.buy_upgrade("engine");
    EXPECT_EQ(app.progress().race_coins, 900);
    EXPECT_EQ(f.toast_text(), "");
}

// ---- the car icon ----

namespace {

// Area of a simple polygon by the shoelace sum. The modulo closes the outline from the last point
// to the first, and the absolute value makes the winding direction irrelevant. For (0,0), (2,0),
// (2,1) the terms are 0, 2 and 0, so the area is 1.
double area(std::span<const Vec2> p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& w = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * w.y - static_cast<double>(w.x) * u.y;
    }
    return std::abs(a) / 2;
}

// Area of the triangles drawn in the body colour.
double filled_area(const CanvasLayer& L, Color c) {
    // A triangle counts only if all three corners have the colour at nearly full alpha, which
    // leaves out the soft edge. The areas are summed, so triangles that overlap or spill into a
    // hollow of the outline make the total too large and fail the comparison.
    double a = 0;
    for (size_t i = 0; i + 2 < L.indices.size(); i += 3) {
        const Vertex* v[3] = {&L.vertices[L.indices[i]], &L.vertices[L.indices[i + 1]],
                              &L.vertices[L.indices[i + 2]]};
        bool body = true;
        for (const Vertex* x : v)
            body = body && std::abs(x->r - c.r) < 1e-5f && std::abs(x->g - c.g) < 1e-5f &&
                   std::abs(x->b - c.b) < 1e-5f && x->a > 0.99f;
        if (!body) continue;
        Vec2 t[3] = {{v[0]->x, v[0]->y}, {v[1]->x, v[1]->y}, {v[2]->x, v[2]->y}};
        a += area(t);
    }
    return a;
}

Color color_of(const race::Color& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
            static_cast<float>(c.a)};
}

}  // namespace

// Every car's body is filled exactly, concave parts too, in its colour, or
// in the shaded colour while it is not owned; the window keeps its glass
// colour; an unknown car wears the first car's look.
TEST(CarIcon, BodiesFilledInTheirColours) {
    for (const race::CarLookEntry& e : race::Cars::LOOKS) {
        SCOPED_TRACE(std::string(e.id));
        std::vector<Vec2> body;
        for (const race::Point& p : e.look.body)
            body.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
        // The outline is in the look's own units and the drawing scales both axes, so the expected
        // area grows with the square of the scale.
        double want = area(body) * GaragePage::ICON_SCALE * GaragePage::ICON_SCALE;
        for (bool owned : {true, false}) {
            Canvas c;
            c.begin_frame({1280, 720});
            GaragePage::draw_car(c, e.id, owned);
            const CanvasLayer& L = c.layers().at(0);
            // An owned car is multiplied by the default Color(), which has to leave the colour as
            // it is; otherwise the shade is multiplied in, the same way the drawing must do it.
            Color main = color_of(e.look.main) * (owned ? Color() : GaragePage::NOT_OWNED_SHADE);
            // Antialiased edges add a fringe of their own colour at alpha 0.
            EXPECT_NEAR(filled_area(L, main), want, want * 0.002) << (owned ? "owned" : "not owned");
            Color glass = color_of(e.look.glass);
            EXPECT_TRUE(std::any_of(L.vertices.begin(), L.vertices.end(), [&](const Vertex& v) {
                return std::abs(v.r - glass.r) < 1e-5f && std::abs(v.a - glass.a) < 1e-5f;
            })) << "the window, never shaded";
        }
    }
    // Everything stays inside the icon's box, and left of where a car row's
    // lines begin.
    for (const race::CarRow& car : race::Cars::CARS) {
        Canvas c;
        c.begin_frame({1280, 720});
        GaragePage::draw_car(c, car.id, true);
        for (const Vertex& v : c.layers().at(0).vertices) {
            EXPECT_GE(v.x, 0);
            // The icon is drawn in coordinates of its own, with 0 at its left edge, while the text
            // margin is measured from the row. The icon's offset in the row is therefore taken off
            // the limit.
            EXPECT_LE(v.x, Menu::CAR_ROW_TEXT_LEFT - GaragePage::ICON_X);
            EXPECT_GE(v.y, 0);
            EXPECT_LE(v.y, GaragePage::ICON_H);
        }
    }
    Canvas a, b;
    a.begin_frame({1280, 720});
    b.begin_frame({1280, 720});
    GaragePage::draw_car(a, "no such car", false);
    GaragePage::draw_car(b, "mine", false);
    // The sizes are asserted first, so that the byte comparison does not read past the shorter
    // list. Both cars are drawn as not owned, so the shading cannot make a difference between
    // them.
    ASSERT_EQ(a.layers().at(0).vertices.size(), b.layers().at(0).vertices.size());
    EXPECT_EQ(0, std::memcmp(a.layers().at(0).vertices.data(), b.layers().at(0).vertices.data(),
                             a.layers().at(0).vertices.size() * sizeof(Vertex)));
}

// The garage's rows carry the icons, drawn as owned or not by the save; the
// row's lines keep clear of them.
TEST(CarIcon, OnTheGaragesCarRows) {
    ShellFixture f;
    start(f, DESKTOP, R"({"race_owned":["mine","rocket"]})", {"--page=garage"});
    int icons = 0;
    for (size_t i = 0; i < f.menu().rows.size(); ++i) {
        for (auto& c : f.menu().rows[i]->children()) {
            auto* ctl = dynamic_cast<Control*>(c.get());
            // The children named "t" and "s" are the row's two lines of text. Their left margin is
            // checked on car rows alone, since other rows have no icon to keep clear of.
            if (c->name == "t" || c->name == "s") {
                if (!f.menu().items[i].car.empty()) {
                    EXPECT_GE(ctl->offsets.left, Menu::CAR_ROW_TEXT_LEFT);
                }
            } else if (dynamic_cast<DrawSurface*>(c.get())) {
                ++icons;
                EXPECT_EQ(ctl->position, Vec2(GaragePage::ICON_X, GaragePage::ICON_Y));
                EXPECT_EQ(ctl->size, Vec2(GaragePage::ICON_W, GaragePage::ICON_H));
            }
        }
    }
    // One icon for each of the five cars, owned or not, and no drawing surface on any other row of
    // the page.
    EXPECT_EQ(icons, 5);
}
