// CaveMenuList: a plain cave menu. A list of the worlds that have caves,
// then the caves of one world, one row each with its stars or its lock.
//
//   menu.setup(caves);
//   menu.set_stars(progress.stars, false);
//   menu.show_worlds(0);
//   menu.handle_key(Key::ENTER);       // opens the world under the cursor
//   menu.draw(canvas, font);           // on a screen layer, design canvas units
//
// Up and Down (or W and S) move the cursor, Enter or Space opens a world or
// chooses an unlocked cave (a locked one says so), Escape goes back to the
// worlds and, on the world list, closes the menu. Locks and stars come from
// Worlds and Story. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "classic/scripts/cave_ports.h"
#include "engine/canvas.h"
#include "engine/font.h"

namespace zumro::cave {

class CaveMenuList : public CaveMenu {
public:
    static constexpr int ROWS_SHOWN = 8;

    void setup(const CaveList& caves) override;
    void set_stars(const StarsMap& stars, bool touch_mode) override;
    void show_worlds(int select_world) override;
    void show_caves(int world, int select_cave) override;
    bool handle_key(Key k) override;

    void draw(Canvas& c, Font& font, Vec2 view) const;

    // What shows, for the drawing and the tests.
    bool on_worlds() const { return _page_worlds; }
    int world() const { return _world; }
    int cursor() const { return _page_worlds ? _world_sel : _cave_sel; }
    // The cave index under the cursor on the cave page, -1 otherwise.
    int cave_under_cursor() const;
    const std::vector<int>& visible_worlds() const { return _worlds; }
    const std::vector<int>& world_caves() const { return _cave_ids; }
    const std::string& info() const { return _info; }
    std::string row_text(int row) const;
    bool row_locked(int row) const;

private:
    void _move(int step);
    void _choose();
    void _write_info();

    CaveList _caves;
    StarsMap _stars;
    bool _touch = false;
    bool _page_worlds = true;
    std::vector<int> _worlds;
    int _world_sel = 0;
    int _world = 0;
    std::vector<int> _cave_ids;
    int _cave_sel = 0;
    std::string _info;
};

}  // namespace zumro::cave
