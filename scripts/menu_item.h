// The records a menu page is made of: its rows (MenuItem), a row's slider
// (SliderSpec) and the cells of a star-grid row (GridCell). A page builder
// returns a MenuPage; the menu turns each item into a row (scripts/menu.h).
//
//   MenuPage p{"الصوت والإعدادات", {}};
//   p.items.push_back({.title = "اختبار الأصوات", .sub = "...", .act = [this] { menu->show_page("sounds");
//   }}); p.items.push_back({.title = "عالم 1", .enabled = false, .header = true}); p.items.push_back({.grid =
//   {{.n = 1, .stars = 3, .act = [] { ... }}, ...}});
//
// Actions run on the main thread and may show a page (the rows are released
// at the end of the frame). Plain data.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zumro {

// A slider on its row: the row's title follows label(v) while it moves,
// set(v) applies each value, save() runs once when a drag ends with a change.
struct SliderSpec {
    double min = 0, max = 10, step = 1;
    double value = 0;  // at start
    std::function<std::string(double)> label{};
    std::function<void(double)> set{};
    std::function<void()> save{};
};

// One level of a star-grid row.
struct GridCell {
    int n = 1;      // level number from 1, shown in the cell
    int stars = 0;  // 0..3
    std::function<void()> act{};
};

struct MenuItem {
    std::string title{};              // first line; empty on a star-grid row
    std::string sub{};                // second line; "" for a one-line row
    bool enabled = true;              // a disabled row is dim and skipped by the keys
    std::function<void()> act{};      // what activating it does (may be empty)
    std::string theme{};              // main page: the theme shown while it is selected
    std::function<void(int)> step{};  // Left (-1) and Right (+1); empty: none
    std::optional<SliderSpec> slider{};
    bool header = false;           // a section header (always disabled)
    std::vector<GridCell> grid{};  // not empty: the row is a star grid of levels
    std::string car{};             // a car id: the row carries the car's icon
};

struct MenuPage {
    std::string title;
    std::vector<MenuItem> items;
};

}  // namespace zumro
