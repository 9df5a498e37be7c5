/*
 * Answers theme lookups by scanning two small constant tables. A page name leads to a theme key
 * through for_page(), and the key leads to the full record through get(); a miss in either ends at
 * the default theme.
 */
#include "scripts/menu_themes.h"

#include <array>
#include <utility>

namespace zumro {

namespace {

constexpr Color GOLD{1.0f, 0.82f, 0.38f, 1};

// The default theme must stay first, because get() falls back on entry 0.
const std::array<MenuTheme, 6> THEMES = {{
    {"default", "res://classic/art/ui/ui_title_bg.jpg", GOLD, "m_menu_main", 1.0, "lalezar"},
    {"story", "res://classic/art/petra/petra_card.jpg", Color(0.98f, 0.8f, 0.55f), "m_menu_story", 0.94,
     "rakkas"},
    {"caves", "res://classic/art/ui/ui_title_bg.jpg", GOLD, "m_menu_caves", 1.0, "lalezar"},
    {"dig", "res://classic/art/volcano/volcano_card.jpg", Color(1.0f, 0.58f, 0.28f), "m_menu_dig", 0.88,
     "changa"},
    {"run", "", Color(0.55f, 0.95f, 0.4f), "m_menu_run", 1.18, "lalezar"},
    {"race", "res://art/plat/e003_bg.jpg", Color(1.0f, 0.62f, 0.22f), "m_race", 1.08, "changa"},
}};

// The second word of each pair must be a key of THEMES; a misspelt one would quietly show the
// default look.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> PAGE_THEME = {{
    {"modes", "caves"},
    {"race", "race"},
    {"garage", "race"},
    {"plat", "run"},
    {"plat_levels", "run"},
    {"settings", "default"},
    {"music_test", "default"},
    {"controls", "default"},
    {"sounds", "default"},
    {"sounds_group", "default"},
    {"voices", "default"},
    {"voices_group", "default"},
}};

}  // namespace

bool MenuThemes::has(std::string_view key) {
    for (const MenuTheme& t : THEMES)
        if (t.key == key) return true;
    return false;
}

// The reference points into a static table, so callers may keep it.
const MenuTheme& MenuThemes::get(std::string_view key) {
    for (const MenuTheme& t : THEMES)
        if (t.key == key) return t;
    return THEMES[0];
}

std::string_view MenuThemes::for_page(std::string_view page) {
    for (const auto& [p, theme] : PAGE_THEME)
        if (p == page) return theme;
    return "default";
}

}  // namespace zumro
