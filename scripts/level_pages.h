// LevelPages: the pages that choose a level, "plat" (every run world as a
// header with its stars and a star grid of its levels), "plat_levels" (one
// run world's levels as a plain list) and "race" (every race place likewise,
// then the endless run and the door to the garage).
//
//   LevelPages levels(menu, host);   // host: scripts/pages_host.h
//   levels.install();                // builders "plat", "plat_levels", "race"
//
// The row layout is a contract with the shell's returns from a level and
// with the menu's back steps: per world or place a header row and then its
// grid row, in table order from 0, so world w's grid is row 2w + 1 and race
// g's place is row (g / 5) * 2 + 1; on the race page the endless row stands
// third from the end, the garage row second from the end, "رجوع" last.
//
// Main thread only. Nothing throws.
#pragma once

#include <string>
#include <string_view>

#include "scripts/menu_item.h"
#include "scripts/pages_host.h"

namespace zumro {

class Menu;

class LevelPages {
public:
    static constexpr std::string_view PLACE_SEPARATOR = " · ";

    LevelPages(Menu& menu, PagesHost& host) : _menu(menu), _host(host) {}
    void install();

    MenuPage plat_worlds_items();
    MenuPage plat_levels_items();
    MenuPage race_items();

    // A race place's header name: its first race's name up to the first " · ".
    static std::string place_of(std::string_view race_name);
    // A run level's time of day by its sky theme; "" for a theme we have no word for.
    static std::string_view time_of_day(std::string_view theme);
    // "★" for each earned star, "☆" for the rest, `of` characters in all.
    static std::string stars_text(int stars, int of = 3);
    // A world's or place's header: "name     7/60 ★".
    static std::string header_text(std::string_view name, int stars, int most);

private:
    int _plat_stars(int n) const;
    int _race_stars(int n) const;

    Menu& _menu;
    PagesHost& _host;
};

}  // namespace zumro
