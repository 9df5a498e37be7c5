// CaveMenu: the cave menu's rules, without a screen. Two pages: the world
// list (one row per world that has caves, with its star total) and the cave
// grid of one world, six tiles a row and five rows a page, laid out from
// right to left: the first cave of a page sits at the top right and the
// numbers run leftwards, then on to the next row. A line under the grid tells
// about the cave under the cursor.
//
//   CaveMenu menu;
//   menu.on_chosen = [&](int cave) { ... };   // an unlocked cave, by index
//   menu.on_closed = [&] { ... };             // Escape on the world list
//   menu.setup(caves);
//   menu.set_stars(progress.stars, touch);    // before every showing
//   menu.show_worlds(0);
//   menu.handle_key(Key::ENTER);              // opens the world under the cursor
//   for (const MenuEntry& e : menu.entries()) ...   // what the page shows
//
// It knows nothing of playing: it reports the chosen cave by its index in the
// list it was set up with. Every lock, number and star count comes from
// Worlds and Story. The page's buttons are CaveMenuView's; it calls
// pointer_entered() and pressed() with an entry's position. `page_serial`
// changes whenever the page is built afresh (its entries are new), and
// `look_serial` whenever only the highlighting or the texts change.
//
// Places are on the 1280 x 720 design canvas of the menu's content. Main
// thread only. Nothing throws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classic/scripts/cave_ports.h"
#include "engine/color.h"
#include "engine/xform2d.h"

namespace zumro::cave {

// One row of the world list or one tile of the grid.
struct MenuEntry {
    int pos = 0;       // row on the world list, position in the world's caves on the grid
    int index = -1;    // the world number (world list) or the cave index (grid)
    Rect2 rect;        // on the content canvas
    std::string text;  // the row's name line, the tile's number
    std::string sub;   // the row's star total, the tile's stars or "—"
    Color text_color;  // of `text`
    Color tint;        // of the plain border
    bool selected = false;
    bool locked = false;
    bool lesson = false;
};

class CaveMenu : public CaveMenuPort {
public:
    static constexpr int COLS = 6;
    static constexpr int PAGE_ROWS = 5;
    static constexpr int PAGE_SIZE = COLS * PAGE_ROWS;
    static constexpr Vec2 TILE{70, 48};
    static constexpr Vec2 GAP{8, 6};
    static constexpr Vec2 GRID_ORIGIN{780, 335};
    static constexpr Vec2 ROW{460, 50};
    static constexpr float ROW_STEP = 54;

    static constexpr Color GOLD{1.0f, 0.85f, 0.35f};
    static constexpr Color TEXT{0.95f, 0.93f, 0.88f};
    static constexpr Color DIM{0.62f, 0.6f, 0.58f};
    static constexpr Color TEAL{0.45f, 0.92f, 0.9f};
    static constexpr Color CAVE_TINT{0.72f, 0.52f, 0.22f};

    static constexpr const char* LOCKED = "مقفلة — خلّص المغارة اللي قبلها";
    static constexpr const char* LOCKED_CHOSEN = "مقفلة — خلّص المغارة اللي قبلها أول";

    enum class Page : uint8_t { worlds, caves };

    void setup(const CaveList& caves) override;
    void set_stars(const StarsMap& stars, bool touch_mode) override;
    void show_worlds(int select_world = -1) override;
    void show_caves(int w, int select = -1) override;
    bool handle_key(Key k) override;

    // The pointer came over the entry at `pos` of the page shown, or pressed it.
    void pointer_entered(int pos);
    void pressed(int pos);

    Page page() const { return _page; }
    int world() const { return _world; }
    int world_sel() const { return _world_sel; }
    int cave_sel() const { return _cave_sel; }
    int grid_page() const { return _grid_page; }
    // Pages of the grid shown: ceil(count / PAGE_SIZE), at least 1.
    int page_count() const;
    const std::vector<int>& visible_worlds() const { return _visible_worlds; }
    const std::vector<int>& world_cave_ids() const { return _world_cave_ids; }
    // The cave index under the grid's cursor, -1 outside the list or on the world list.
    int cave_under_cursor() const;
    bool touch_mode() const { return _touch; }

    const std::string& title() const { return _title; }
    const std::string& info() const { return _info; }
    const std::string& hint() const { return _hint; }
    const std::vector<MenuEntry>& entries() const { return _entries; }
    uint64_t page_serial() const { return _page_serial; }
    uint64_t look_serial() const { return _look_serial; }

private:
    void _build_worlds();
    void _build_grid();
    void _highlight();
    void _write_info();
    void _move_to(int k);
    void _choose();
    bool _worlds_key(Key k);
    bool _caves_key(Key k);
    bool _unlocked(int cave) const;

    CaveList _caves;
    StarsMap _stars;
    bool _touch = false;
    Page _page = Page::worlds;
    int _world = 0;
    int _world_sel = 0;
    std::vector<int> _visible_worlds;
    int _cave_sel = 0;
    int _grid_page = 0;
    std::vector<int> _world_cave_ids;
    int _lessons = 0;  // lessons among the world's caves
    std::string _title, _info, _hint;
    std::vector<MenuEntry> _entries;
    uint64_t _page_serial = 0;
    uint64_t _look_serial = 0;
};

}  // namespace zumro::cave
