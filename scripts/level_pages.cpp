/*
 * Builds the level-choosing pages from the constant level tables and the stars in the player's
 * progress. groups_of() gathers the levels of a world or place, and add_group() turns each group
 * into a header row and a grid row whose closures start a level through the host. Level numbers n
 * serve for labels and star keys, while the host is given n - 1, an index from 0. The class holds
 * only references to the menu and the host, so each build reads the stars afresh.
 */
#include "scripts/level_pages.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "platformer/levels_data.h"
#include "platformer/names.h"
#include "racing/cars.h"
#include "racing/levels_data.h"
#include "scripts/menu.h"
#include "scripts/progress.h"

namespace zumro {

namespace {

int saved_stars(const std::map<std::string, int>& table, const std::string& key) {
    auto it = table.find(key);
    // A level without a record has no stars, and the clamp keeps a stored 7 at 3, so a group's sum
    // cannot exceed the maximum in its header.
    return it == table.end() ? 0 : std::clamp(it->second, 0, 3);
}

// Indexes of a table grouped by a key, groups in order of first occurrence.
template <class Table, class Key>
std::vector<std::vector<int>> groups_of(const Table& table, Key key) {
    std::vector<std::vector<int>> groups;
    std::map<int, size_t> where;
    for (size_t g = 0; g < table.size(); ++g) {
        int k = key(table[g]);
        // `where` maps a key to its group's position. groups.size() is read before the new group
        // is appended, so it is exactly the place that group will get. Keys 5, 5, 2, 5 give the
        // groups {0, 1, 3} and {2}.
        auto [it, fresh] = where.try_emplace(k, groups.size());
        if (fresh) groups.emplace_back();
        groups[it->second].push_back(static_cast<int>(g));
    }
    return groups;
}

// A group's header with its stars (three a level at most) and its star
// grid: a cell starts its level, the row by key the group's first. Levels
// are named by their numbers n; returns the group's stars.
template <class Table>
int add_group(std::vector<MenuItem>& items, std::string_view name, const Table& table,
              const std::vector<int>& indexes, const std::function<int(int)>& stars_of,
              const std::function<void(int)>& start) {
    MenuItem grid;
    int stars = 0;
    for (int g : indexes) {
        // `indexes` holds table positions, but stars_of and start both take the level's own
        // number, which need not equal its position.
        int n = table[static_cast<size_t>(g)].n;
        int s = stars_of(n);
        stars += s;
        // Each cell copies `start`, because the row outlives this call and the reference would
        // dangle.
        grid.grid.push_back({.n = n, .stars = s, .act = [start, n] { start(n); }});
    }
    // Needs a group that is not empty; groups_of() guarantees it, as it makes a group only to put
    // an index in it.
    int first = grid.grid.front().n;
    grid.act = [start, first] { start(first); };
    // The header must go in just before the grid, as others find the grids by row number. Twenty
    // levels give a maximum of 60.
    items.push_back({.title = LevelPages::header_text(name, stars, 3 * static_cast<int>(indexes.size())),
                     .enabled = false,
                     .header = true});
    items.push_back(std::move(grid));
    return stars;
}

std::string_view land_title(int w) {
    // The clamp keeps a world number outside the names table from reading past it; it gets the
    // nearest land's name instead.
    return plat::Names::LANDS[static_cast<size_t>(std::clamp(w, 0, plat::Names::WORLDS - 1))];
}

}  // namespace

void LevelPages::install() {
    // The builders hold `this`, so this object must outlive the menu's use of them.
    _menu.builders["plat"] = [this] { return plat_worlds_items(); };
    _menu.builders["plat_levels"] = [this] { return plat_levels_items(); };
    _menu.builders["race"] = [this] { return race_items(); };
}

std::string LevelPages::place_of(std::string_view race_name) {
    // With no separator find() gives npos and substr() keeps the whole name; "A · B · C" gives
    // "A".
    return std::string(race_name.substr(0, race_name.find(PLACE_SEPARATOR)));
}

std::string_view LevelPages::time_of_day(std::string_view theme) {
    if (theme == "day") return "نهار";
    if (theme == "dusk") return "غروب";
    if (theme == "night") return "ليل";
    if (theme == "dawn") return "فجر";
    return "";
}

std::string LevelPages::stars_text(int stars, int of) {
    // `of` must not be negative, since std::clamp needs its bounds in order. Two stars of 3 give
    // "★★☆", and 5 of 3 give three full ones.
    stars = std::clamp(stars, 0, of);
    std::string s;
    for (int k = 0; k < of; ++k) s += k < stars ? "★" : "☆";
    return s;
}

std::string LevelPages::header_text(std::string_view name, int stars, int most) {
    return std::string(name) + "     " + std::to_string(stars) + "/" + std::to_string(most) + " ★";
}

int LevelPages::_plat_stars(int n) const {
    return saved_stars(_host.progress().plat_stars, "p" + std::to_string(n));
}

int LevelPages::_race_stars(int n) const {
    return saved_stars(_host.progress().race_stars, "r" + std::to_string(n));
}

MenuPage LevelPages::plat_worlds_items() {
    const auto& table = plat::LEVELS;
    MenuPage p{"زمرو فوق الأرض", {}};
    for (const std::vector<int>& levels :
         groups_of(table, [](const plat::PlatLevel& l) { return l.world; })) {
        // The world number comes from the group's first level, not from the group's position, so
        // titles stay right whatever order the table has.
        int w = table[static_cast<size_t>(levels.front())].world;
        add_group(
            p.items, land_title(w), table, levels, [this](int n) { return _plat_stars(n); },
            [this, w](int n) {
                // The host learns the world before the level starts, as the player may pick a
                // level of any world on this page.
                _host.set_plat_world(w);
                _host.start_platformer(n - 1);
            });
    }
    p.items.push_back({.title = "رجوع", .act = [this] { _menu.back(); }});
    return p;
}

MenuPage LevelPages::plat_levels_items() {
    // The host's open world is clamped before both the title and the filter use it, so the two
    // agree.
    int w = std::clamp(_host.open_plat_world(), 0, plat::Names::WORLDS - 1);
    MenuPage p{std::string(land_title(w)), {}};
    for (const plat::PlatLevel& lv : plat::LEVELS) {
        if (lv.world != w) continue;
        int n = lv.n;
        p.items.push_back(
            {.title = std::to_string(n) + " — " + lv.name + "      " + stars_text(_plat_stars(n)),
             .sub = std::string(time_of_day(lv.theme)) + "   •   " + std::to_string(lv.gems) + " ألماسة",
             .act = [this, n] { _host.start_platformer(n - 1); }});
    }
    p.items.push_back({.title = "رجوع", .act = [this] { _menu.back(); }});
    return p;
}

MenuPage LevelPages::race_items() {
    const auto& table = race::LevelsData::LEVELS;
    const Progress& prog = _host.progress();
    MenuPage p{"سباق التلال", {}};
    int total = 0;
    for (const std::vector<int>& races : groups_of(table, [](const race::RaceLevel& l) { return l.env; })) {
        std::string place = place_of(table[static_cast<size_t>(races.front())].name);
        // Adds up the groups' stars for the garage row below, whose maximum is three for each race
        // in the table.
        total += add_group(
            p.items, place, table, races, [this](int n) { return _race_stars(n); },
            [this](int n) { _host.start_racing(n - 1); });
    }
    // The shell finds this row and the garage row by counting from the end, so a new row after
    // this one would shift them. The -1 asks for the endless race instead of a table index.
    p.items.push_back({.title = "مسافة لا تنتهي",
                       .sub = "أرض جديدة كل مرة بتصعب كل ما بعدت • رقمك القياسي: " +
                              std::to_string(prog.race_best) + " متر",
                       .act = [this] { _host.start_racing(-1); }});
    p.items.push_back({.title = "الورشة والسيارات",
                       .sub = "سيارتك: " + std::string(race::Cars::car(prog.race_car).name) +
                              "   •   رصيدك: " + std::to_string(prog.race_coins) +
                              " عملة   •   النجوم: " + std::to_string(total) + " من " +
                              std::to_string(3 * static_cast<int>(table.size())),
                       .act = [this] { _menu.show_page("garage"); }});
    p.items.push_back({.title = "رجوع", .act = [this] { _menu.back(); }});
    return p;
}

}  // namespace zumro
