// MenuThemes: the look and sound of each part of the menu, and which pages
// wear which theme. The main page follows its selected row's theme; every
// other page has a fixed one ("default" when the table has none).
//
//   const MenuTheme& t = MenuThemes::get("dig");     // unknown keys: "default"
//   std::string key = MenuThemes::for_page("garage");  // "race"
//
// Plain constant tables; any thread.
#pragma once

#include <string>
#include <string_view>

#include "engine/color.h"

namespace zumro {

struct MenuTheme {
    std::string_view key;
    std::string_view bg;  // background picture (resource path); empty: the sky backdrop
    Color accent;         // the title and the selected row
    std::string_view music;
    double pitch;           // of the menu's effects
    std::string_view font;  // title font, by Assets::font_named's names
};

class MenuThemes {
public:
    static bool has(std::string_view key);
    static const MenuTheme& get(std::string_view key);
    // The theme of a page other than "main".
    static std::string_view for_page(std::string_view page);
};

}  // namespace zumro
