// The menu on its own (tests/scripts/menu_fixture.h): rows by kind and what
// they draw, showing pages again, the back table, themes with their fades,
// music and sounds, hover, presses and taps, sliders, star grids, toasts,
// the scroll buttons and the layout on wide screens.
#include "scripts/menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/ui_button.h"
#include "engine/ui_draw_surface.h"
#include "engine/ui_gradient_rect.h"
#include "engine/ui_picture.h"
#include "engine/ui_scroll_container.h"
#include "engine/ui_slider.h"
#include "scripts/menu_themes.h"
#include "tests/scripts/menu_fixture.h"

using namespace zumro;
using test::MenuFixture;

namespace {

// The main page's rows as the shell builds them, with their themes.
std::vector<MenuItem> main_rows(std::vector<std::string>* acted = nullptr) {
    std::vector<MenuItem> rows;
    struct Row {
        const char *title, *sub, *theme;
    };
    for (Row r : {Row{"رحلة زمرو", "رحلة زمرو ليلاقي خريطة أبوه: مغارات ومغامرات ومشاهد", "story"},
                  Row{"كنوز المغارات", "احفر واجمع الألماس: الرحلة الكاملة، تحدّي الوقت", "caves"},
                  Row{"حفّار المنجم", "حفر بفيزياء حقيقية: رمل وصخور وماء وغاز", "dig"},
                  Row{"زمرو فوق الأرض", "ركض وقفز بالشمس والليل: سوسة وأنفاق ونار", "run"},
                  Row{"سباق التلال", "سيارة منجم فوق تلال: بنزين وفرامل وعملات", "race"},
                  Row{"الصوت والإعدادات", "", "default"}, Row{"خروج", "", "default"}}) {
        std::string t = r.title;
        rows.push_back({.title = t,
                        .sub = r.sub,
                        .act =
                            [acted, t] {
                                if (acted) acted->push_back(t);
                            },
                        .theme = r.theme});
    }
    return rows;
}

std::vector<MenuItem> plain_rows(int n, std::vector<int>* acted = nullptr) {
    std::vector<MenuItem> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({.title = "سطر " + std::to_string(i), .sub = "وصف السطر", .act = [acted, i] {
                            if (acted) acted->push_back(i);
                        }});
    return rows;
}

std::vector<GridCell> cells(int n, std::vector<int>* started = nullptr) {
    std::vector<GridCell> out;
    for (int k = 0; k < n; ++k)
        out.push_back({.n = k + 1, .stars = k % 4, .act = [started, k] {
                           if (started) started->push_back(k + 1);
                       }});
    return out;
}

bool overlaps(Rect2 a, Rect2 b) {
    return a.pos.x < b.end().x && b.pos.x < a.end().x && a.pos.y < b.end().y && b.pos.y < a.end().y;
}

}  // namespace

// ---- rows ----

TEST(MenuRows, HeightByKind) {
    SliderSpec vol{.min = 0, .max = 10, .step = 1, .value = 7};
    struct Case {
        const char* what;
        bool main_page;
        MenuItem item;
        float height;
    };
    std::vector<Case> cases = {
        {"two lines on the main page",
         true,
         {.title = "رحلة زمرو", .sub = "سطر تاني"},
         Menu::MAIN_TWO_LINE_ROW},
        {"two lines elsewhere", false, {.title = "الرحلة الكاملة", .sub = "سطر تاني"}, 92},
        {"one line on the main page", true, {.title = "خروج"}, 68},
        {"one line elsewhere", false, {.title = "رجوع"}, 68},
        {"header", false, {.title = "مرج الشمس", .header = true}, 54},
        {"header with a second line", false, {.title = "مرج الشمس", .sub = "x", .header = true}, 54},
        {"slider", false, {.title = "الموسيقى: 7 من 10", .slider = vol}, 132},
        {"slider on the main page", true, {.title = "الموسيقى", .slider = vol}, 132},
        {"grid of 20", false, {.grid = cells(20)}, 16 + 92 * 4},
        {"grid of 5", false, {.grid = cells(5)}, 108},
        {"grid of 6", false, {.grid = cells(6)}, 16 + 92 * 2},
    };
    for (const Case& c : cases) {
        MenuFixture f;
        f.page(c.main_page ? "main" : "t", {c.item});
        f.frame();
        EXPECT_EQ(Menu::row_height(c.item, c.main_page), c.height) << c.what;
        EXPECT_EQ(f.menu->rows[0]->size.y, c.height) << c.what;
    }
}

// Whatever a row draws (its panel, both lines of text with their outlines,
// the tallest marks and the deepest tails of the faces we ship, slider,
// star cells) stays inside the row: the next row and the list's edge are
// never drawn over.
TEST(MenuRows, EverythingARowDrawsStaysInsideIt) {
    SliderSpec vol{.min = 0, .max = 10, .step = 1, .value = 7};
    struct Case {
        const char* what;
        bool main_page;
        MenuItem item;
    };
    const char* tall = "زمرو فوق الأرض حفّار";                           // hamza and shadda reach highest
    const char* deep = "ركض وقفز بالشمس والليل: سوسة وأنفاق ونار، جي";  // tails reach lowest
    std::vector<Case> cases = {
        {"two lines on the main page", true, {.title = tall, .sub = deep}},
        {"two lines elsewhere", false, {.title = tall, .sub = deep}},
        {"one line", true, {.title = "الصوت والإعدادات إلى"}},
        {"header", false, {.title = "جزر الغيم الأرض", .header = true}},
        {"slider", false, {.title = "التعليق الصوتي: 7 من 10", .slider = vol}},
        {"slider with a second line", false, {.title = tall, .sub = deep, .slider = vol}},
        {"header with a second line", false, {.title = tall, .sub = deep, .header = true}},
        {"grid", false, {.grid = cells(7)}},
    };
    for (bool touch : {false, true})
        for (const Case& c : cases) {
            MenuFixture f(touch);
            f.page(c.main_page ? "main" : "t", {c.item});
            f.frame();
            for (Control* w :
                 {static_cast<Control*>(f.menu->logo), static_cast<Control*>(f.menu->title),
                  static_cast<Control*>(f.menu->hint), static_cast<Control*>(f.menu->toast_label),
                  static_cast<Control*>(f.menu->back_btn)})
                w->visible = false;
            f.menu->backdrop->visible = false;
            Canvas canvas;
            canvas.begin_frame({1280, 720});
            f.tree.draw(canvas);
            Rect2 row = f.menu->rows[0]->get_global_rect();
            const CanvasLayer& L = canvas.layers().at(Menu::LAYER);
            ASSERT_FALSE(L.vertices.empty());
            float top = 1e9f, bottom = -1e9f;
            for (const Vertex& v : L.vertices) {
                top = std::min(top, v.y);
                bottom = std::max(bottom, v.y);
            }
            // One unit of antialiasing fringe round the panel's edge.
            EXPECT_GE(top, row.pos.y - 1) << c.what << (touch ? " (touch)" : "");
            EXPECT_LE(bottom, row.end().y + 1) << c.what << (touch ? " (touch)" : "");
        }
}

// The page's title, the toast and the hint keep their letters, tallest
// marks and deepest tails included, off their neighbours: the title off the
// list below it, the toast off the hint, the hint off the list and inside
// the screen.
TEST(MenuRows, TitleToastAndHintKeepOffTheirNeighbours) {
    for (const char* p : {"main", "sounds_group"}) {
        MenuFixture f;
        f.page(p, {}, "زمرو فوق الأرض حفّار جي");
        f.menu->toast("اضغط رجوع مرة ثانية للخروج جي");
        f.frame();
        Rect2 list = f.menu->list_scroll->get_global_rect(), hint = f.menu->hint->get_global_rect();
        struct Part {
            Label* label;
            float top, bottom;
        };
        for (Part part : {Part{f.menu->title, f.menu->title->get_global_rect().pos.y - 8, list.pos.y},
                          Part{f.menu->toast_label, f.menu->toast_label->get_global_rect().pos.y, hint.pos.y},
                          Part{f.menu->hint, list.end().y, 720}}) {
            for (auto& c : f.menu->children())
                if (auto* w = dynamic_cast<Control*>(c.get())) w->visible = w == part.label;
            f.menu->backdrop->visible = false;
            Canvas canvas;
            canvas.begin_frame({1280, 720});
            f.tree.draw(canvas);
            const CanvasLayer& L = canvas.layers().at(Menu::LAYER);
            ASSERT_FALSE(L.vertices.empty()) << part.label->text;
            for (const Vertex& v : L.vertices) {
                EXPECT_GE(v.y, part.top) << p << ": " << part.label->text;
                EXPECT_LE(v.y, part.bottom) << p << ": " << part.label->text;
            }
        }
    }
}

// A header is disabled whatever its item says; a page that begins with one
// starts on its first enabled row.
TEST(MenuRows, HeadersAreDisabledAndSkipped) {
    MenuFixture f;
    f.page("plat", {{.title = "مرج الشمس", .enabled = true, .header = true},
                    {.grid = cells(3)},
                    {.title = "الغابة", .header = true},
                    {.grid = cells(3)}});
    EXPECT_FALSE(f.menu->items[0].enabled);
    EXPECT_EQ(f.menu->sel, 1);
    f.press(Key::DOWN);
    EXPECT_EQ(f.menu->sel, 3);
    f.press(Key::DOWN);
    EXPECT_EQ(f.menu->sel, 1);
}

// ---- pages ----

// Showing the page again keeps the selection (held to the new row count) and
// the scroll; another page starts at its first enabled row, at the top.
TEST(MenuPages, AgainKeepsSelectionAndScrollAnotherStartsAtTheTop) {
    MenuFixture f;
    int n = 12;
    f.menu->builders["long"] = [&n] { return MenuPage{"طويلة", plain_rows(n)}; };
    f.menu->show_page("long");
    f.menu->select(9);
    f.frames(3);  // the list scrolls to the selection two frames later
    int at = f.menu->list_scroll->get_scroll();
    ASSERT_GT(at, 0);
    f.menu->show_page("long");
    f.frames(3);
    EXPECT_EQ(f.menu->sel, 9);
    EXPECT_EQ(f.menu->list_scroll->get_scroll(), at);
    n = 5;
    f.menu->show_page("long");
    EXPECT_EQ(f.menu->sel, 4);
    f.page("other", plain_rows(3));
    EXPECT_EQ(f.menu->sel, 0);
    EXPECT_EQ(f.menu->list_scroll->get_scroll(), 0);
    EXPECT_EQ(f.menu->title->text, "صفحة");
    f.menu->show_page("no such page");  // keeps the title, shows no rows
    EXPECT_TRUE(f.menu->rows.empty());
    EXPECT_EQ(f.menu->title->text, "صفحة");
}

// A row's own action may show its page again (a setting that changed): the
// old rows go at the end of the frame and the selection stays.
TEST(MenuPages, ARowRebuildsItsOwnPage) {
    MenuFixture f;
    int level = 3;
    f.menu->builders["settings"] = [&] {
        std::vector<MenuItem> rows = plain_rows(4);
        rows[2].title = "جودة الإضاءة: " + std::to_string(level);
        rows[2].act = [&] {
            int keep = f.menu->sel;
            ++level;
            f.menu->show_page("settings");
            f.menu->select(keep);
        };
        return MenuPage{"الإعدادات", rows};
    };
    f.menu->show_page("settings");
    f.menu->select(2);
    Button* old = f.menu->rows[2];
    f.click(f.row_centre(2));
    EXPECT_EQ(level, 4);
    EXPECT_NE(f.menu->rows[2], old);
    EXPECT_EQ(f.menu->sel, 2);
    EXPECT_TRUE(old->is_queued_for_deletion());
    f.frame();
    f.wait_ms(300);
    f.click(f.row_centre(2));
    EXPECT_EQ(level, 5);
    EXPECT_EQ(f.menu->items[2].title, "جودة الإضاءة: 5");
}

// Escape on each page goes where the back table says and selects its row.
TEST(MenuPages, BackTable) {
    MenuFixture f;
    f.host.plat_world = 2;
    f.host.sound_group = 3;
    f.host.voice_section = 1;
    std::vector<std::string> settings_titles = {
        "الموسيقى", "اختبار الأصوات", "x",   "اختبار التعليق الصوتي", "اختبار الموسيقى",
        "y",        "التحكم والسرعة", "رجوع"};
    for (const char* p : {"main", "modes", "plat", "race", "garage", "plat_levels", "sounds", "sounds_group",
                          "voices", "voices_group", "music_test", "controls", "elsewhere"})
        f.menu->builders[p] = [p, &settings_titles] {
            std::vector<MenuItem> rows = plain_rows(12);
            if (std::string(p) == "settings")
                for (size_t i = 0; i < settings_titles.size(); ++i) rows[i].title = settings_titles[i];
            return MenuPage{p, rows};
        };
    f.menu->builders["settings"] = [&] {
        std::vector<MenuItem> rows;
        for (const std::string& t : settings_titles) rows.push_back({.title = t});
        return MenuPage{"الإعدادات", rows};
    };
    struct Case {
        std::string from, to;
        int sel;
    };
    for (const Case& c : std::vector<Case>{{"voices_group", "voices", 1},
                                           {"voices", "settings", 3},
                                           {"sounds_group", "sounds", 3},
                                           {"sounds", "settings", 1},
                                           {"music_test", "settings", 4},
                                           {"controls", "settings", 6},
                                           {"plat_levels", "plat", 5},
                                           {"garage", "race", 10},
                                           {"modes", "main", 1},
                                           {"plat", "main", 3},
                                           {"race", "main", 4},
                                           {"settings", "main", 5},
                                           {"elsewhere", "main", 5}}) {
        f.menu->show_page(c.from);
        f.wait_ms(300);
        f.press(Key::ESCAPE);
        EXPECT_EQ(f.menu->page, c.to) << c.from;
        EXPECT_EQ(f.menu->sel, c.sel) << c.from;
    }
    // A title the settings page lacks selects its first row.
    settings_titles[6] = "شي تاني";
    f.menu->show_page("controls");
    f.press(Key::ESCAPE);
    EXPECT_EQ(f.menu->sel, 0);
    // Leaving the music test stops the test piece and plays the theme's music again.
    f.host.music.clear();
    f.menu->show_page("music_test");
    f.audio->play_music("m_menu_dig");
    f.press(Key::ESCAPE);
    EXPECT_EQ(f.host.music, std::vector<std::string>{"m_menu_main"});
}

// ---- themes ----

// On the main page the theme follows the selection: moving from the caves
// to the dig row fades to the volcano picture over 0.4 s, switches the
// music and sounds the tink at the dig theme's pitch; the title takes the
// accent colour and every row's title the theme's font.
TEST(MenuTheme, TheMainPageFollowsTheSelectedRow) {
    const std::string caves = std::string(MenuThemes::get("caves").bg);
    const std::string volcano = std::string(MenuThemes::get("dig").bg);
    MenuFixture f(false, {1280, 720}, {caves, volcano});
    f.page("main", main_rows());
    f.menu->select(1);
    f.frames(30);
    MenuBackdrop& bd = *f.menu->backdrop;
    auto caves_pic = bd.picture(caves);
    ASSERT_TRUE(caves_pic);
    ASSERT_EQ(bd.bg->texture, caves_pic);
    f.host.music.clear();
    size_t before = f.effects().size();

    f.press(Key::DOWN);
    EXPECT_EQ(f.menu->cur_theme, "dig");
    EXPECT_EQ(f.host.music, std::vector<std::string>{"m_menu_dig"});
    auto fx = f.effects();
    ASSERT_EQ(fx.size(), before + 1);
    EXPECT_EQ(fx.back().first, "s_diamond_tink.ogg");
    EXPECT_NEAR(fx.back().second, 0.88, 0.88 * 0.031);  // the manager varies a pitch by ±3 %
    EXPECT_EQ(f.menu->accent, MenuThemes::get("dig").accent);
    EXPECT_EQ(f.menu->title->color, MenuThemes::get("dig").accent);
    EXPECT_EQ(f.menu->title->font, f.menu->theme_font);
    for (Button* r : f.menu->rows)
        for (auto& c : r->children())
            if (c->name == "t") {
                EXPECT_EQ(static_cast<Label*>(c.get())->font, f.menu->theme_font);
            }

    EXPECT_EQ(bd.bg_fade->texture, bd.picture(volcano));
    f.frames(12);  // 0.2 s
    EXPECT_NEAR(bd.bg_fade->opacity, 0.5f, 0.05f);
    EXPECT_EQ(bd.bg->texture, caves_pic);
    f.frames(13);
    EXPECT_EQ(bd.bg->texture, bd.picture(volcano));
    EXPECT_EQ(bd.bg_fade->opacity, 0);
    EXPECT_EQ(bd.sky_bg->opacity, 0);
    // Each picture was looked for once.
    EXPECT_EQ(std::count(f.looked_for.begin(), f.looked_for.end(), volcano), 1);
}

// Moving between rows of one theme changes nothing and plays nothing; a
// theme changes only while the menu shows and no game runs makes no sound.
TEST(MenuTheme, SameThemeOrHiddenMenuPlaysNothing) {
    MenuFixture f;
    std::vector<MenuItem> rows = main_rows();
    f.page("main", rows);
    f.menu->select(5);
    f.frames(30);
    f.host.music.clear();
    size_t fx = f.effects().size();
    f.press(Key::DOWN);  // "default" to "default"
    EXPECT_EQ(f.menu->sel, 6);
    EXPECT_TRUE(f.host.music.empty());
    EXPECT_EQ(f.effects().size(), fx);
    EXPECT_FALSE(f.menu->backdrop->fading());

    f.host.game = true;  // a mode's return shows its page while the game still runs
    f.menu->select(2);
    EXPECT_EQ(f.menu->cur_theme, "dig");
    EXPECT_TRUE(f.host.music.empty());
    f.host.game = false;
    f.menu->visible = false;
    f.menu->select(0);
    EXPECT_TRUE(f.host.music.empty());
}

// Going from the sky of the run theme to a picture fades the sky out while
// the picture fades in; going to the sky only fades the sky in over the
// picture that stays. A change during a fade goes on from where it stands.
TEST(MenuTheme, SkyAndPictureCrossFadesAndInterruptions) {
    const std::string caves = std::string(MenuThemes::get("caves").bg);
    const std::string race = std::string(MenuThemes::get("race").bg);
    MenuFixture f(false, {1280, 720}, {caves, race});
    f.page("main", main_rows());
    f.menu->select(1);
    f.frames(30);
    MenuBackdrop& bd = *f.menu->backdrop;
    auto caves_pic = bd.picture(caves), race_pic = bd.picture(race);
    ASSERT_TRUE(caves_pic && race_pic);

    f.menu->select(3);  // run: the sky
    f.frames(12);
    EXPECT_NEAR(bd.sky_bg->opacity, 0.5f, 0.05f);
    EXPECT_EQ(bd.bg->texture, caves_pic);
    double clock = bd.sky_clock;
    EXPECT_GT(clock, 0);  // the sky's clock runs while it shows

    f.menu->select(4);  // race, half way: the sky goes out from where it stood
    float sky = bd.sky_bg->opacity;
    EXPECT_NEAR(sky, 0.5f, 0.05f);
    EXPECT_EQ(bd.bg_fade->texture, race_pic);
    EXPECT_EQ(bd.bg_fade->opacity, 0);
    f.frame();
    EXPECT_LT(bd.sky_bg->opacity, sky);
    EXPECT_GT(bd.sky_bg->opacity, sky - 0.1f);
    f.frames(11);
    float half = bd.bg_fade->opacity;
    EXPECT_NEAR(half, 0.5f, 0.05f);

    // Back to the caves before the race picture covered them: the fade layer
    // goes out again, without a jump.
    f.menu->select(1);
    EXPECT_EQ(bd.bg_fade->texture, race_pic);
    EXPECT_EQ(bd.bg_fade->opacity, half);
    f.frames(30);
    EXPECT_EQ(bd.bg_fade->opacity, 0);
    EXPECT_EQ(bd.bg->texture, caves_pic);
    EXPECT_EQ(bd.sky_bg->opacity, 0);

    f.menu->select(3);
    f.frames(30);
    EXPECT_EQ(bd.sky_bg->opacity, 1);
    EXPECT_EQ(bd.bg->texture, caves_pic);  // the pictures under the sky stay as they are
    clock = bd.sky_clock;
    f.menu->select(4);
    f.frames(30);
    EXPECT_EQ(bd.sky_bg->opacity, 0);
    EXPECT_EQ(bd.bg->texture, race_pic);
    EXPECT_NEAR(bd.sky_clock, clock + 0.4, 0.05);  // it stopped once the sky had gone
}

// Until the pictures exist the sky stands in for every missing one, and a
// missing picture is not looked for again. The first theme is there at once.
TEST(MenuTheme, AMissingPictureShowsTheSky) {
    MenuFixture f;
    f.page("main", main_rows());
    MenuBackdrop& bd = *f.menu->backdrop;
    EXPECT_EQ(f.menu->cur_theme, "story");
    EXPECT_EQ(bd.sky_bg->opacity, 1);  // the first theme, without a fade
    EXPECT_FALSE(bd.fading());
    EXPECT_EQ(bd.bg->texture, nullptr);
    f.press(Key::DOWN);
    f.press(Key::DOWN);
    f.press(Key::UP);
    f.frames(30);
    EXPECT_EQ(bd.sky_bg->opacity, 1);
    const std::string volcano = std::string(MenuThemes::get("dig").bg);
    EXPECT_EQ(std::count(f.looked_for.begin(), f.looked_for.end(), volcano), 1);
}

// Other pages wear the theme of their table, "default" when it has none.
TEST(MenuTheme, PagesWearTheirTablesTheme) {
    struct Case {
        const char *page, *theme;
    };
    for (Case c : {Case{"modes", "caves"}, Case{"garage", "race"}, Case{"plat_levels", "run"},
                   Case{"voices_group", "default"}, Case{"nowhere", "default"}}) {
        MenuFixture f;
        f.page(c.page, plain_rows(2));
        EXPECT_EQ(f.menu->cur_theme, c.theme) << c.page;
    }
    MenuFixture f;
    std::vector<MenuItem> rows = main_rows();
    rows[0].theme = "no such theme";
    rows[1].theme = "";
    f.page("main", rows);
    EXPECT_EQ(f.menu->cur_theme, "default");
    f.press(Key::DOWN);
    EXPECT_EQ(f.menu->cur_theme, "default");
}

// ---- pointer input ----

// A hover selects a row only when the mouse moved within the last 250 ms: a
// row that slides under a resting pointer (a glide, a key scroll) does not
// take the selection.
TEST(MenuInput, HoverNeedsAMouseThatMoved) {
    MenuFixture f;
    f.page("t", plain_rows(12));
    f.frame();
    Vec2 p = f.row_centre(2);
    f.mouse_move(p - Vec2(3, 0), p);
    EXPECT_EQ(f.menu->sel, 2);
    f.wait_ms(300);
    f.menu->on_row_hover(3);  // what the router says when row 3 comes under the pointer
    EXPECT_EQ(f.menu->sel, 2);
    f.mouse_move(p, p + Vec2(0, 100));
    EXPECT_EQ(f.menu->sel, 3);
    // Disabled rows are passed over.
    f.menu->items[5].enabled = false;
    f.menu->on_row_hover(5);
    EXPECT_EQ(f.menu->sel, 3);
}

// On a desktop a row takes the mouse: hover selects it, a click activates
// it. With the touch UI the rows ignore the mouse; a press and release on
// the list is the list's tap. Either way a touch activates once.
TEST(MenuInput, ClicksOnDesktopsTapsWithTheTouchUi) {
    for (bool touch : {false, true}) {
        MenuFixture f(touch);
        std::vector<int> acted;
        f.page("t", plain_rows(6, &acted));
        f.frame();
        Vec2 one = f.row_centre(1);
        f.mouse_move(one - Vec2(2, 0), one);
        EXPECT_EQ(f.menu->sel, touch ? 0 : 1);
        f.click(f.row_centre(3));
        EXPECT_EQ(acted, std::vector<int>{3});
        EXPECT_EQ(f.menu->sel, 3);
        acted.clear();
        Vec2 p = f.row_centre(2);
        f.touch(0, true, p);
        f.wait_ms(50);
        f.touch(0, false, p);
        EXPECT_EQ(acted, std::vector<int>{2}) << (touch ? "touch UI" : "desktop");
        EXPECT_EQ(f.menu->sel, 2);
    }
}

// A press that became a drag activates nothing, on a desktop as on a phone,
// and the list moved with the pointer.
TEST(MenuInput, ADragIsNoPress) {
    for (bool touch : {false, true}) {
        MenuFixture f(touch);
        std::vector<int> acted;
        f.page("t", plain_rows(12, &acted));
        f.frame();
        Vec2 p = f.row_centre(3);
        if (touch) {
            f.touch(0, true, p);
            f.wait_ms(16);
            f.touch_move(0, p, p - Vec2(0, 60));
            f.wait_ms(200);
            f.touch(0, false, p - Vec2(0, 60));
        } else {
            f.mouse_move(p - Vec2(1, 0), p);
            f.mouse_button(true, p);
            f.wait_ms(16);
            f.mouse_move(p, p - Vec2(0, 60));
            f.wait_ms(200);
            f.mouse_button(false, p - Vec2(0, 60));
        }
        EXPECT_TRUE(acted.empty());
        EXPECT_EQ(f.menu->list_scroll->get_scroll(), 60);
        EXPECT_EQ(f.menu->drag.scroll_vel, 0);  // held too long to fling
    }
}

// A tap on a star cell starts that level; a tap beside the cells, on a
// header, on a disabled row or on a slider row does nothing; so does any tap
// while the menu pauses after a mode's return, or while a game runs.
TEST(MenuInput, TapsOnGridsAndRowsThatDoNothing) {
    MenuFixture f(true);
    std::vector<int> started, acted;
    SliderSpec vol{.min = 0, .max = 10, .value = 5};
    f.page("plat", {{.title = "مرج الشمس", .header = true},
                    {.grid = cells(7, &started)},
                    {.title = "مقفل", .enabled = false, .act = [&] { acted.push_back(2); }},
                    {.title = "الصوت", .act = [&] { acted.push_back(3); }, .slider = vol}});
    f.frame();
    f.menu->list_scroll->update_layout();
    Rect2 grid_row = f.menu->rows[1]->get_global_rect();
    // Cells run left to right in rows of five: level 2 is the second from the left.
    Vec2 second_cell = grid_row.pos + Vec2(8 + (grid_row.size.x - 16 - 4 * 8) / 5 * 1.5f + 8, 8 + 42);
    auto tap = [&](Vec2 p) {
        f.touch(0, true, p);
        f.wait_ms(40);
        f.touch(0, false, p);
    };
    tap(second_cell);
    EXPECT_EQ(started, std::vector<int>{2});
    EXPECT_EQ(f.menu->sel, 1);
    Rect2 last = grid_row;
    tap(last.end() - Vec2(20, 20));  // the second line of cells holds only two
    tap(f.row_centre(0));
    Rect2 slider_row = f.menu->rows[3]->get_global_rect();
    tap(slider_row.pos + Vec2(200, 30));  // on the row, away from the slider
    tap(f.row_centre(2));
    EXPECT_EQ(started, std::vector<int>{2});
    EXPECT_TRUE(acted.empty());

    f.host.paused_until = f.host.now_ms() + 250;
    tap(second_cell);
    f.host.paused_until = 0;
    f.host.game = true;
    tap(second_cell);
    EXPECT_EQ(started, std::vector<int>{2});
    EXPECT_EQ(f.menu->grid_cell_at(7, second_cell), nullptr);
    EXPECT_EQ(f.menu->grid_cell_at(0, second_cell), nullptr);
}

// The same on a desktop: a click on a cell starts its level and selects the
// row; a click on the grid row between cells only leaves it as it was.
TEST(MenuInput, ClicksOnGridCells) {
    MenuFixture f;
    std::vector<int> started;
    f.page("plat", {{.title = "مرج الشمس", .header = true}, {.grid = cells(5, &started)}});
    f.frame();
    Rect2 r = f.menu->rows[1]->get_global_rect();
    float cell_w = (r.size.x - 16 - 4 * 8) / 5;
    f.click(r.pos + Vec2(8 + cell_w * 4.5f + 32, 50));  // the fifth cell
    EXPECT_EQ(started, std::vector<int>{5});
    f.wait_ms(300);
    f.click(r.pos + Vec2(8 + cell_w + 4, 50));  // in the gap after the first cell
    EXPECT_EQ(started, std::vector<int>{5});
}

// A slider moves under the pointer without dragging the list: the row's
// title follows the value, each value is applied, and the end of a drag that
// changed it saves once and clicks softly.
TEST(MenuInput, SlidersMoveApplyAndSave) {
    for (bool touch : {false, true}) {
        MenuFixture f(touch);
        std::vector<double> applied;
        int saves = 0;
        std::vector<MenuItem> rows = plain_rows(8);
        rows.insert(
            rows.begin() + 1,
            {.title = "الموسيقى: 5 من 10",
             .slider = SliderSpec{
                 .min = 0,
                 .max = 10,
                 .step = 1,
                 .value = 5,
                 .label =
                     [](double v) { return "الموسيقى: " + std::to_string(static_cast<int>(v)) + " من 10"; },
                 .set = [&](double v) { applied.push_back(v); },
                 .save = [&] { ++saves; }}});
        f.page("settings", rows);
        f.frame();
        ASSERT_EQ(f.menu->sliders.size(), 1u);
        Slider* s = f.menu->sliders[0];
        EXPECT_EQ(s->get_value(), 5);
        EXPECT_FALSE(s->scrollable);
        Rect2 track = s->get_global_rect();
        Vec2 from = track.pos + Vec2(s->grabber_x(), track.size.y / 2);
        Vec2 to = track.pos + Vec2(track.size.x - 1, track.size.y / 2 + 20);
        size_t fx = f.effects().size();
        if (touch) {
            f.touch(0, true, from);
            f.touch_move(0, from, to);
            f.touch(0, false, to);
        } else {
            f.mouse_move(from - Vec2(1, 0), from);
            f.mouse_button(true, from);
            f.mouse_move(from, to);
            f.mouse_button(false, to);
        }
        EXPECT_EQ(s->get_value(), 10);
        ASSERT_FALSE(applied.empty());
        EXPECT_EQ(applied.back(), 10);
        EXPECT_EQ(f.menu->items[1].title, "الموسيقى: 5 من 10");  // the item is as built
        for (auto& c : f.menu->rows[1]->children())
            if (c->name == "t") {
                EXPECT_EQ(static_cast<Label*>(c.get())->text, "الموسيقى: 10 من 10");
            }
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(f.effects().size(), fx + 1);
        EXPECT_EQ(f.menu->list_scroll->get_scroll(), 0);
    }
}

// Left and Right change only rows that have a step; Right is +1 although the
// text runs right to left. Repeats and a paused menu do nothing.
TEST(MenuInput, LeftAndRightStepOnlyRowsThatHaveAStep) {
    MenuFixture f;
    std::vector<int> steps;
    std::vector<MenuItem> rows = plain_rows(3);
    rows[1].step = [&](int d) { steps.push_back(d); };
    f.page("settings", rows);
    f.press(Key::RIGHT);
    f.menu->select(1);
    f.press(Key::RIGHT);
    f.press(Key::LEFT);
    f.press(Key::LEFT, true);
    f.host.paused_until = f.host.now_ms() + 100;
    f.press(Key::RIGHT);
    EXPECT_EQ(steps, (std::vector<int>{1, -1}));
}

// ---- toast, scroll buttons, layout ----

TEST(MenuToast, StaysThenFadesOverItsLastHalfSecond) {
    MenuFixture f;
    f.menu->toast("تمام", 1.5);
    struct At {
        int frames;  // more frames of 1/60 s
        float opacity;
    };
    for (At a : {At{60, 1.0f}, At{15, 0.5f}, At{14, 1.0f / 30}}) {
        f.frames(a.frames);
        EXPECT_NEAR(f.menu->toast_label->opacity, a.opacity, 0.02f) << a.frames;
        EXPECT_EQ(f.menu->toast_label->text, "تمام");
    }
    f.frames(2);
    EXPECT_EQ(f.menu->toast_label->text, "");
    EXPECT_EQ(f.menu->toast_left(), 0);
    f.menu->toast("أول");
    f.menu->toast("تاني", 1);  // a new one replaces the shown one at once
    EXPECT_EQ(f.menu->toast_label->text, "تاني");
    EXPECT_EQ(f.menu->toast_left(), 1);
}

// With the touch UI a list longer than its page shows the scroll buttons it
// can use; pressing one glides the list at 780 units per second.
TEST(MenuScrollButtons, ShowWhereTheListCanGo) {
    MenuFixture f(true);
    f.page("t", plain_rows(12));
    f.frames(6);
    EXPECT_FALSE(f.menu->scroll_up->visible);
    EXPECT_TRUE(f.menu->scroll_down->visible);

    f.click(f.menu->scroll_down->get_global_rect().pos + Vec2(60, 40));
    EXPECT_NEAR(f.menu->drag.scroll_vel, 780, 1e-9);
    f.frames(6);
    EXPECT_TRUE(f.menu->scroll_up->visible);
    EXPECT_TRUE(f.menu->scroll_down->visible);
    int mid = f.menu->list_scroll->get_scroll();
    EXPECT_GT(mid, 40);

    f.menu->list_scroll->set_scroll(100000);
    f.menu->drag.cancel();
    f.frames(6);
    EXPECT_TRUE(f.menu->scroll_up->visible);
    EXPECT_FALSE(f.menu->scroll_down->visible);
    f.menu->scroll_by(-300);
    EXPECT_NEAR(f.menu->drag.scroll_vel, -780, 1e-9);

    f.page("short", plain_rows(2));
    f.frames(6);
    EXPECT_FALSE(f.menu->scroll_up->visible || f.menu->scroll_down->visible);
    f.host.game = true;
    f.page("t", plain_rows(12));
    f.frames(6);
    EXPECT_FALSE(f.menu->scroll_down->visible);

    MenuFixture desk;
    desk.page("t", plain_rows(12));
    desk.frames(6);
    EXPECT_FALSE(desk.menu->scroll_up->visible || desk.menu->scroll_down->visible);
}

// The canvas keeps its height of 720 and grows in width: on 16:9, the wide
// 21:9 screen and a phone's 20:9, nothing of the menu overlaps anything else
// and nothing leaves the screen, on the main page and on others.
TEST(MenuLayout, WideScreensOverlapNothing) {
    for (Vec2 vp : {Vec2(1280, 720), Vec2(2560.0f * 720 / 1080, 720), Vec2(2400.0f * 720 / 1080, 720)})
        for (const char* p : {"main", "modes"})
            for (float inset : {0.0f, 40.0f}) {
                MenuFixture f(true, vp);
                f.menu->layout(vp, inset);
                f.page(p, plain_rows(12));
                f.menu->toast("x");
                f.frames(6);
                f.menu->scroll_up->visible = f.menu->scroll_down->visible = true;
                std::vector<std::pair<const char*, Control*>> parts = {
                    {"title", f.menu->title},   {"list", f.menu->list_scroll}, {"hint", f.menu->hint},
                    {"back", f.menu->back_btn}, {"up", f.menu->scroll_up},     {"down", f.menu->scroll_down}};
                std::string where =
                    std::string(p) + " at " + std::to_string(vp.x) + " inset " + std::to_string(inset);
                for (auto& [name, c] : parts) {
                    Rect2 r = c->get_global_rect();
                    EXPECT_GE(r.pos.x, 0) << name << " " << where;
                    EXPECT_GE(r.pos.y, 0) << name << " " << where;
                    EXPECT_LE(r.end().x, vp.x) << name << " " << where;
                    EXPECT_LE(r.end().y, vp.y) << name << " " << where;
                }
                // The title and the list keep clear of a phone's cut-out.
                for (Control* c :
                     {static_cast<Control*>(f.menu->title), static_cast<Control*>(f.menu->list_scroll)})
                    EXPECT_LE(c->get_global_rect().end().x, vp.x - inset - 56) << where;
                for (size_t a = 0; a < parts.size(); ++a)
                    for (size_t b = a + 1; b < parts.size(); ++b) {
                        EXPECT_FALSE(
                            overlaps(parts[a].second->get_global_rect(), parts[b].second->get_global_rect()))
                            << parts[a].first << " / " << parts[b].first << " " << where;
                    }
                // The backdrop and the shade cover the whole screen.
                EXPECT_EQ(f.menu->backdrop->shade->get_global_rect().size, vp);
                EXPECT_EQ(f.menu->backdrop->bg->get_global_rect().size, vp);
            }
}

TEST(MenuPictures, TheGrabber) {
    Image g = Menu::grabber_image();
    ASSERT_EQ(g.width(), 56);
    ASSERT_EQ(g.height(), 56);
    auto px = [&](int x, int y) {
        const uint8_t* p = g.pixel(x, y);
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(px(0, 0)[3], 0);                                      // outside the disc
    EXPECT_EQ(px(28, 1)[3], 254);                                   // its soft edge
    EXPECT_EQ(px(28, 2), (std::vector<int>{92, 56, 18, 255}));      // the dark ring
    EXPECT_EQ(px(28, 6), (std::vector<int>{219, 158, 56, 255}));    // the gold band
    EXPECT_EQ(px(21, 19), (std::vector<int>{255, 247, 217, 255}));  // the shine
    EXPECT_EQ(px(28, 40)[0], 218);                                  // the body shades downwards
    EXPECT_GT(px(28, 12)[1], px(28, 40)[1]);
}
