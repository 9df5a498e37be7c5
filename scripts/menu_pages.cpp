/*
 * Builds the rows of four menu pages and carries out what those rows do. A builder reads the
 * progress record at the moment it is called and returns a fresh MenuPage, so no page content is
 * kept here. Control comes back through the closures stored in the rows: the bump, toggle and
 * touch actions change the record, save it and have the page shown again, which makes the builder
 * read the new values. Sliders instead write while they move and save through their own callback.
 * install() has to run before the menu can find these builders in its table.
 */
#include "scripts/menu_pages.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/scene_tree.h"
#include "scripts/audio.h"
#include "scripts/frame_watchdog.h"
#include "scripts/menu.h"
#include "scripts/progress.h"
#include "scripts/touch_controls.h"
#include "scripts/updater.h"

namespace zumro {

namespace {

std::string num(double v) {
    return std::to_string(std::lround(v));
}

// Rounds v to an index and clamps it into the table, so a saved value out of range still gets a
// name: with three names, 5 gives the last and -1 the first. The table must not be empty, as the
// upper bound would then be -1.
std::string_view pick(std::span<const std::string_view> names, double v) {
    long i = std::clamp(std::lround(v), 0L, static_cast<long>(names.size()) - 1);
    return names[static_cast<size_t>(i)];
}

}  // namespace

// The sub-pages take the parameters, not _menu and _host: those two members are declared after
// them and are not bound yet at that point. Both references are kept, so the menu and the host
// must outlive this object. vibrate is a public function object, so the real buzz can be replaced.
MenuPages::MenuPages(Menu& menu, PagesHost& host)
    : vibrate([](int ms) { TouchControls::buzz(ms); }),
      levels(menu, host),
      garage(menu, host),
      _menu(menu),
      _host(host) {}

// The builders capture this, so the object must stay alive and in place for as long as the menu
// may call them.
void MenuPages::install() {
    _menu.builders["main"] = [this] { return main_items(); };
    _menu.builders["modes"] = [this] { return modes_items(); };
    _menu.builders["settings"] = [this] { return settings_items(); };
    _menu.builders["controls"] = [this] { return controls_items(); };
    levels.install();
    garage.install();
}

// Writes the record as it stands, so callers change their field first and call this after.
void MenuPages::_save() {
    _host.progress().save_to();
}

// ---- main and modes ----

MenuPage MenuPages::main_items() {
    // The checker may be null; the settings row then has an empty second line.
    Updater* up = _host.update_checker();
    MenuPage p{"الخلد زمرو", {}};
    // A row that leads to a mode, and the row a return from it selects.
    auto mode_row = [this](int row, const char* title, std::string sub, const char* theme,
                           std::function<void()> go) {
        return MenuItem{.title = title,
                        .sub = std::move(sub),
                        .act =
                            [this, row, go] {
                                // The row is noted before go() runs, because go() may hand control
                                // to a mode; the place to return to is then already set.
                                _host.set_last_game_row(row);
                                go();
                            },
                        .theme = theme};
    };
    // The number given to mode_row is the row's own index in this list. Inserting or moving a row
    // means renumbering the rows after it, and also the 1 that modes_items() passes for the caves.
    p.items = {
        mode_row(0, "رحلة زمرو", _host.story_sub(), "story", [this] { _host.start_story(false); }),
        mode_row(1, "كنوز المغارات",
                 "احفر واجمع الألماس: الرحلة الكاملة، تحدّي الوقت، مغارة لا تنتهي، مغارة اليوم، الظلام",
                 "caves", [this] { _menu.show_page("modes"); }),
        mode_row(2, "حفّار المنجم", "حفر بفيزياء حقيقية: رمل وصخور وماء وغاز", "dig",
                 [this] { _host.start_physics(false); }),
        mode_row(3, "زمرو فوق الأرض", "ركض وقفز بالشمس والليل: سوسة وأنفاق ونار، ومئة مرحلة", "run",
                 [this] { _menu.show_page("plat"); }),
        mode_row(4, "سباق التلال", "سيارة منجم فوق تلال: بنزين وفرامل وعملات، ومئة سباق وسيارات وتحسينات",
                 "race", [this] { _menu.show_page("race"); }),
        {.title = "الصوت والإعدادات",
         .sub = up ? up->main_note() : "",
         .act = [this] { _menu.show_page("settings"); },
         .theme = "default"},
    };
    // Added at the end, so the indexes of the mode rows are the same with and without it.
    if (!_host.is_mobile_build())
        p.items.push_back({.title = "خروج",
                           .act =
                               [this] {
                                   // The menu has no tree while it is not attached to one; the
                                   // press then does nothing.
                                   if (SceneTree* tree = _menu.get_tree()) tree->quit();
                               },
                           .theme = "default"});
    return p;
}

// Turns a constant table into rows, so a further mode needs only one more table line with a word
// that start_classic() accepts.
MenuPage MenuPages::modes_items() {
    struct Mode {
        const char *title, *sub, *mode;
    };
    // The third field is passed on to start_classic() unchanged; the full journey is the empty
    // word.
    static constexpr Mode MODES[] = {
        {"الرحلة الكاملة", "5 عوالم، 100 مغارة ودروس، وبالنجوم تفتح الباقي", ""},
        {"تحدّي الوقت", "نفس المغارات بوقت أقصر بكتير", "time"},
        {"مغارة لا تنتهي", "مغارات جديدة كل مرة تزيد صعوبتها لحد ما تخلص أرواحك", "endless"},
        {"مغارة اليوم", "مغارة وحدة كل يوم، نفسها لكل الناس", "daily"},
        {"الظلام", "ما بتشوف غير حوالين المصباح", "dark"},
    };
    MenuPage p{"كنوز المغارات", {}};
    for (const Mode& m : MODES) {
        // The closure takes its own copy of the word, as it runs long after this loop has ended.
        std::string mode = m.mode;
        p.items.push_back({.title = m.title, .sub = m.sub, .act = [this, mode] {
                               // Index 1 is the caves row of main_items(), so each of these modes
                               // returns to that row and not to a row of this page.
                               _host.set_last_game_row(1);
                               _host.start_classic(mode);
                           }});
    }
    p.items.push_back({.title = "رجوع", .act = [this] { _menu.show_page("main"); }});
    return p;
}

// ---- settings ----

double MenuPages::_volume(std::string_view bus) const {
    // Asks the live manager first and falls back to the saved record, also when the manager has no
    // entry for this bus.
    std::string key(bus);
    if (Audio* a = _host.audio())
        if (auto it = a->volumes.find(key); it != a->volumes.end()) return it->second;
    const BusVolumes& saved = _host.progress().audio_volumes;
    // A bus that was never saved counts as full volume.
    auto it = saved.find(key);
    return it == saved.end() ? 1.0 : it->second;
}

// Clamps once, then gives the same number to the manager and the record so the two agree. It does
// not save: a slider calls it for each value of a drag, and the file is written only when the drag
// ends.
void MenuPages::_set_volume(std::string_view bus, double v) {
    v = std::clamp(v, 0.0, 1.0);
    if (Audio* a = _host.audio()) a->set_volume(std::string(bus), v);
    _host.progress().audio_volumes[std::string(bus)] = v;
}

void MenuPages::bump_volume(std::string_view bus, int d) {
    // Works in whole tenths so that repeated steps do not drift: 0.74 rounds to 7, a step of +1
    // makes 8, and 0.8 is stored. At full volume 10 + 1 gives 1.1, which _set_volume() brings back
    // to 1.0.
    long level = std::lround(_volume(bus) * 10) + d;
    _set_volume(bus, static_cast<double>(level) / 10.0);
    _save();
    _menu.click();
    _menu.show_page_again();
}

void MenuPages::bump_quality(int d, bool wrap) {
    Progress& p = _host.progress();
    int q = p.quality + d;
    // Only the upper end wraps: from 2, a step of +1 gives 3 and then 0. Without wrap the clamp
    // holds it at 2, and a step of -1 from 0 stays at 0 in both cases.
    if (wrap && q > 2) q = 0;
    p.quality = std::clamp(q, 0, 2);
    _save();
    _menu.click();
    _menu.show_page_again();
}

void MenuPages::toggle_puppet() {
    Progress& p = _host.progress();
    // Only the record changes here; the toast tells the player that it takes effect when the game
    // is started again.
    p.hero_puppet = !p.hero_puppet;
    _save();
    _menu.click();
    _menu.show_page_again();
    _menu.toast("تمام، يسري لما تبدأ اللعبة من جديد", 1.8);
}

MenuPage MenuPages::settings_items() {
    Progress& prog = _host.progress();
    MenuPage p{"الصوت والإعدادات", {}};
    // Built once and added at one of two places: first with the touch UI, further down without it.
    // The two tests are exact opposites, so the row appears once.
    MenuItem controls{.title = std::string(CONTROLS_ROW),
                      .sub = "أسهم أو عصا، حجم الأزرار، شفافيتها، وجير السرعة",
                      .act = [this] { _menu.show_page("controls"); }};
    if (_host.touch_ui()) p.items.push_back(controls);

    for (const BusTitle& b : BUS_TITLES) {
        std::string bus(b.bus), name(b.title);
        // Captures name by value, because the menu goes on calling the label after this loop's
        // locals are gone. The same function makes the first title and the titles during a drag,
        // so they cannot differ.
        auto label = [name](double v) { return name + ": " + num(v) + " من 10"; };
        double level = static_cast<double>(std::lround(_volume(bus) * 10));
        // The slider counts 0 to 10 while the buses use 0 to 1, hence the division by 10 in set.
        // Pressing the row does nothing; the keys go through bump_volume(), which saves at once,
        // and a drag saves at its end.
        p.items.push_back({.title = label(level),
                           .act = [] {},
                           .step = [this, bus](int d) { bump_volume(bus, d); },
                           .slider = SliderSpec{.min = 0,
                                                .max = 10,
                                                .step = 1,
                                                .value = level,
                                                .label = label,
                                                .set = [this, bus](double v) { _set_volume(bus, v / 10.0); },
                                                .save = [this] { _save(); }}});
    }
    // Pressing the row cycles through the levels and wraps around, while Left and Right stop at
    // the ends.
    p.items.push_back({.title = "جودة الإضاءة: " + std::string(pick(QUALITY_NAMES, prog.quality)),
                       .sub = "الخفيفة أسرع على الجوالات القديمة",
                       .act = [this] { bump_quality(1, true); },
                       .step = [this](int d) { bump_quality(d, false); }});
    if (!_host.is_mobile_build())
        p.items.push_back({.title = std::string("ملء الشاشة: ") + (_host.is_fullscreen() ? "مفعّل" : "متوقف"),
                           .sub = "F11 بأي وقت، حتى وأنت تلعب",
                           .act = [this] { _host.toggle_fullscreen(); }});
    p.items.push_back({.title = std::string(SOUNDS_ROW),
                       .sub = "اسمع كل صوت من الأصوات الحقيقية الجديدة، واحد واحد",
                       .act = [this] { _menu.show_page("sounds"); }});
    p.items.push_back({.title = std::string(VOICES_ROW),
                       .sub = "اسمع كل جملة سجّلتها بصوتك، ومين بيقولها",
                       .act = [this] { _menu.show_page("voices"); }});
    p.items.push_back({.title = std::string(MUSIC_ROW),
                       .sub = "اسمع كل مقطوعة موسيقى وين انحطّت، وقول لي أي وحدة بدك تتبدّل",
                       .act = [this] { _menu.show_page("music_test"); }});
    p.items.push_back(
        {.title = std::string("حركة البطل: ") + (prog.hero_puppet ? "رجلين وإيدين بمفاصل" : "صور كاملة"),
         .sub = "تسري لما تبدأ اللعبة من جديد",
         .act = [this] { toggle_puppet(); }});
    if (!_host.touch_ui()) p.items.push_back(controls);
    // The row needs both a checker and an address; the test on up comes first so that a null one
    // is not asked.
    if (Updater* up = _host.update_checker(); up && up->has_address())
        p.items.push_back({.title = up->title_text(), .sub = up->sub_text(), .act = [this] {
                               // Fetches the checker again instead of capturing up, so the press
                               // works with the one the host has at that time, or with none.
                               Updater* u = _host.update_checker();
                               if (!u) return;
                               // The link opens only on the player's own press.
                               if (u->available())
                                   u->open_download();
                               else
                                   u->check();
                           }});
    p.items.push_back(
        {.title = "إعادة القصة من البداية", .sub = "رحلة زمرو بتبدأ من أول مشهد", .act = [this] {
             // Resets this one field and leaves the rest of the record, such as settings and
             // stars, as it was.
             _host.progress().story_step = 0;
             _save();
             _menu.toast("تمام، القصة رح تبدأ من البداية", 2.0);
         }});
    p.items.push_back({.title = "إعادة درس مغامرة المنجم", .sub = "يظهر من جديد بأول مستوى", .act = [this] {
                           _host.progress().lesson_done = false;
                           _save();
                           _menu.toast("تمام، الدرس رح يظهر من جديد", 2.0);
                       }});
    p.items.push_back({.title = "رجوع", .act = [this] { _menu.show_page("main"); }});
    return p;
}

// ---- controls ----

void MenuPages::touch_option(std::string_view which) {
    // A word other than the three known ones changes no setting, but the options are still applied
    // and saved and the page is still shown.
    Progress& p = _host.progress();
    if (which == "style") {
        // Any saved value other than "stick" turns into "stick", so an unknown style ends up valid
        // after one press.
        p.touch_style = p.touch_style == "stick" ? "dpad" : "stick";
    } else if (which == "places") {
        // With no saved positions left, the apply call below lets the buttons go back to their own
        // places.
        p.touch_pos.clear();
        _menu.toast("رجعت الأزرار لأماكنها", 1.5);
    } else if (which == "sharp") {
        // Clamped before the flip so that the result is 0 or 1 whatever was saved: 5 counts as 1
        // and becomes 0.
        p.render_level = 1 - std::clamp(p.render_level, 0, 1);
    }
    _host.apply_touch_options();
    _save();
    _menu.show_page("controls");
}

MenuPage MenuPages::controls_items() {
    Progress& prog = _host.progress();
    MenuPage p{std::string(CONTROLS_ROW), {}};
    p.items.push_back({.title = std::string("شكل التحكم: ") + (prog.touch_style == "stick" ? "عصا" : "أسهم"),
                       .sub = "أزرار اللمس: أسهم بأربع اتجاهات أو عصا دائرية",
                       .act = [this] { touch_option("style"); }});

    // A slider that writes one saved number and hands it to the touch
    // controls; the vibration's also plays its preview at the new strength.
    Progress* pr = &prog;
    // The label and write functions are copied into the row, since the row outlives this call. The
    // write functions hold pr, so the host's record must stay at the same address while the page
    // shows.
    auto slider = [this](double lo, double hi, double step, double at,
                         std::function<std::string(double)> label, std::function<void(double)> write,
                         bool preview = false) {
        return MenuItem{.title = label(at),
                        .act = [] {},
                        .slider = SliderSpec{.min = lo,
                                             .max = hi,
                                             .step = step,
                                             .value = at,
                                             .label = label,
                                             .set =
                                                 [this, write, preview](double v) {
                                                     // The order counts: the record is written before the
                                                     // touch controls are told to take it over, and the
                                                     // buzz comes last so that it is felt at the new
                                                     // strength. An empty vibrate is skipped.
                                                     write(v);
                                                     _host.apply_touch_options();
                                                     if (preview && vibrate) vibrate(40);
                                                 },
                                             .save = [this] { _save(); }}};
    };
    // Rounds, then clamps to the same bounds the slider has, so the record stays in range even if
    // v does not: 83.6 is stored as 84, and 200 as 130 for the button size.
    auto whole = [](double v, long lo, long hi) {
        return static_cast<int>(std::clamp(std::lround(v), lo, hi));
    };
    p.items.push_back(slider(
        70, 130, 5, prog.touch_size, [](double v) { return "حجم الأزرار: " + num(v) + "٪"; },
        [pr, whole](double v) { pr->touch_size = whole(v, 70, 130); }));
    p.items.push_back(slider(
        40, 100, 5, prog.touch_opacity, [](double v) { return "شفافية الأزرار: " + num(v) + "٪"; },
        [pr, whole](double v) { pr->touch_opacity = whole(v, 40, 100); }));
    // Gears count from 1 but the tables from 0, hence the v - 1.
    p.items.push_back(slider(
        1, 4, 1, prog.gear(),
        [](double v) { return "جير السرعة: " + num(v) + " (" + std::string(pick(GEAR_NAMES, v - 1)) + ")"; },
        [pr, whole](double v) {
            // The record keeps the speed itself, not the gear number: gear 3 stores GEARS[2], the
            // entry that goes with GEAR_NAMES[2]. The clamp to 1..4 keeps the index within 0..3.
            pr->game_speed = Progress::GEARS[static_cast<size_t>(whole(v, 1, 4) - 1)];
        }));
    p.items.push_back(slider(
        0, 3, 1, prog.haptics, [](double v) { return "قوة الاهتزاز: " + std::string(pick(HAPTIC_NAMES, v)); },
        [pr, whole](double v) { pr->haptics = whole(v, 0, 3); }, true));
    // Disabled because it only explains a gesture used during play; there is nothing to activate.
    p.items.push_back(
        {.title = "ترتيب الأزرار",
         .sub = "اضغط مطوّلاً على العصا (أو على زر ☰) جوّا اللعب، وبتسحب أي زر للمكان اللي بدك ياه",
         .enabled = false});
    p.items.push_back({.title = "رجّع أماكن الأزرار", .sub = "كل زر يرجع لمكانه الأصلي", .act = [this] {
                           touch_option("places");
                       }});
    p.items.push_back(
        {.title = "وضوح الصورة: " + std::string(pick(FrameWatchdog::RENDER_NAMES, prog.render_level)),
         .sub = "حاد: بدقة شاشة جوالك (أثقل). خفيف: أسرع على جوال ضعيف بس أقل وضوحاً. اللعبة بتخفّف لحالها إذا "
                "قطّعت",
         .act = [this] { touch_option("sharp"); }});
    // Goes through the menu's own back step, which finds the row to select by its title,
    // CONTROLS_ROW.
    p.items.push_back({.title = "رجوع", .act = [this] { _menu.back(); }});
    return p;
}

}  // namespace zumro
