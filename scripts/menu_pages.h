// MenuPages: the menu's trunk, the pages "main", "modes", "settings" and
// "controls", registered in the menu's page-builder table together with the
// run-mode, race and garage pages (LevelPages, GaragePage).
//
//   pages = std::make_unique<MenuPages>(*menu, host);   // host: scripts/pages_host.h
//   pages->install();                                    // builders and the garage's car icons
//   menu->show_page("settings");
//
// Every setting is applied at once and the whole record saved at once; a
// slider applies its value while it moves and saves when its drag ends. A
// page that changes a setting and stays shows itself again with the same
// row selected. Which rows show depends on the build: a mobile build has no
// quit and no fullscreen row, the touch UI puts the controls row first, and
// the update row shows only when the checker has an address. Back steps
// find these rows by title (Menu::back), so titles are the contract.
//
// Main thread only. Nothing throws.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "scripts/garage_page.h"
#include "scripts/level_pages.h"
#include "scripts/menu_item.h"
#include "scripts/pages_host.h"

namespace zumro {

class Menu;

class MenuPages {
public:
    struct BusTitle {
        std::string_view bus, title;
    };
    static constexpr std::array<BusTitle, 4> BUS_TITLES = {{{"Music", "الموسيقى"},
                                                            {"SFX", "المؤثرات"},
                                                            {"Ambience", "أجواء المنجم"},
                                                            {"Voice", "التعليق الصوتي"}}};
    static constexpr std::array<std::string_view, 3> QUALITY_NAMES = {"خفيفة", "متوسطة", "كاملة"};
    static constexpr std::array<std::string_view, 4> GEAR_NAMES = {"بطيء", "هادي", "عادي", "سريع"};
    static constexpr std::array<std::string_view, 4> HAPTIC_NAMES = {"مطفي", "خفيف", "وسط", "قوي"};
    // Rows the back steps look for by title.
    static constexpr std::string_view CONTROLS_ROW = "التحكم والسرعة";
    static constexpr std::string_view SOUNDS_ROW = "اختبار الأصوات";
    static constexpr std::string_view VOICES_ROW = "اختبار التعليق الصوتي";
    static constexpr std::string_view MUSIC_ROW = "اختبار الموسيقى";

    MenuPages(Menu& menu, PagesHost& host);

    // Registers every page of this file, of LevelPages and of GaragePage,
    // and the menu's car icons.
    void install();

    MenuPage main_items();
    MenuPage modes_items();
    MenuPage settings_items();
    MenuPage controls_items();

    // The settings page's actions.
    void bump_volume(std::string_view bus, int d);
    void bump_quality(int d, bool wrap);
    void toggle_puppet();
    // "style", "places" or "sharp".
    void touch_option(std::string_view which);

    // The vibration preview after each change of its slider (milliseconds).
    std::function<void(int)> vibrate;

    LevelPages levels;
    GaragePage garage;

private:
    // The bus volume as the sound manager holds it (the saved one without a manager).
    double _volume(std::string_view bus) const;
    void _set_volume(std::string_view bus, double v);
    void _save();

    Menu& _menu;
    PagesHost& _host;
};

}  // namespace zumro
