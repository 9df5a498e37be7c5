/*
 * Turns keys and pointer positions into a cursor over two pages and keeps a flat list of entries
 * for whoever draws them. show_worlds() and show_caves() fix the cursor and then build the
 * entries; the builders fill in what depends on the caves and stars, and _highlight() then adds
 * what depends on the cursor. A move within a grid page only runs _highlight(), while a move to
 * another page rebuilds the list. set_stars() refreshes no entries by itself, so it has to come
 * before the page is shown.
 */
#include "classic/scripts/cave_menu.h"

#include <algorithm>

#include "classic/scripts/cave_progress.h"
#include "classic/scripts/story.h"

namespace zumro::cave {

namespace {

constexpr const char* TITLE_WORLDS = "اختر العالم";
constexpr const char* HINT_WORLDS = "الأسهم أو الفأرة للاختيار  •  Enter لفتح العالم  •  Esc للخروج";
constexpr const char* HINT_WORLDS_TOUCH = "الأسهم للاختيار  •  موافق لفتح العالم  •  رجوع للخروج";
constexpr const char* HINT_CAVES = "الأسهم أو الفأرة للاختيار  •  Enter للبدء  •  Esc للعوالم";
constexpr const char* HINT_CAVES_TOUCH = "الأسهم للاختيار  •  موافق للبدء  •  رجوع للعوالم";

std::string world_name(int w) {
    if (w < 0 || static_cast<size_t>(w) >= Worlds::WORLDS.size()) return "";
    return std::string(Worlds::WORLDS[static_cast<size_t>(w)].name);
}

bool is_ok(Key k) {
    return k == Key::ENTER || k == Key::KP_ENTER || k == Key::SPACE;
}

}  // namespace

void CaveMenu::setup(const CaveList& caves) {
    _caves = caves;
}

void CaveMenu::set_stars(const StarsMap& stars, bool touch_mode) {
    _stars = stars;
    _touch = touch_mode;
}

bool CaveMenu::_unlocked(int cave) const {
    return Worlds::is_unlocked(_caves, cave, _stars);
}

int CaveMenu::page_count() const {
    const int n = static_cast<int>(_world_cave_ids.size());
    // Rounds up: 30 caves give 59 / 30 = 1 page and 31 give 60 / 30 = 2. An empty world gives 0,
    // which is lifted to 1.
    return std::max(1, (n + PAGE_SIZE - 1) / PAGE_SIZE);
}

int CaveMenu::cave_under_cursor() const {
    if (_page != Page::caves || _cave_sel < 0 || static_cast<size_t>(_cave_sel) >= _world_cave_ids.size())
        return -1;
    return _world_cave_ids[static_cast<size_t>(_cave_sel)];
}

// ---------------------------------------------------------------- the world list

void CaveMenu::show_worlds(int select_world) {
    _page = Page::worlds;
    _visible_worlds.clear();
    for (size_t w = 0; w < Worlds::WORLDS.size(); ++w)
        if (Worlds::has_caves(_caves, static_cast<int>(w))) _visible_worlds.push_back(static_cast<int>(w));
    // A negative select_world keeps the row of the last showing; a world that is not listed falls
    // back to the first row.
    if (select_world >= 0) {
        const auto it = std::find(_visible_worlds.begin(), _visible_worlds.end(), select_world);
        _world_sel = it == _visible_worlds.end() ? 0 : static_cast<int>(it - _visible_worlds.begin());
    }
    // The kept row may lie past the end of a list that has become shorter. The inner max holds the
    // upper bound at 0 for an empty list, because std::clamp needs low <= high.
    _world_sel = std::clamp(_world_sel, 0, std::max(0, static_cast<int>(_visible_worlds.size()) - 1));
    _title = TITLE_WORLDS;
    _info.clear();
    _hint = _touch ? HINT_WORLDS_TOUCH : HINT_WORLDS;
    _build_worlds();
}

// Row and world number can differ: if world 1 has no caves, row 1 stands for world 2. The row's
// text and its colour depend on the cursor and are written by _highlight() at the end.
void CaveMenu::_build_worlds() {
    _entries.clear();
    for (size_t r = 0; r < _visible_worlds.size(); ++r) {
        const int w = _visible_worlds[r];
        const StarCount s = Worlds::world_stars(_caves, w, _stars);
        MenuEntry e;
        e.pos = static_cast<int>(r);
        e.index = w;
        e.rect = {GRID_ORIGIN + Vec2(0, ROW_STEP * static_cast<float>(r)), ROW};
        e.sub = "★ " + std::to_string(s.earned) + " / " + std::to_string(s.possible);
        e.tint = CAVE_TINT;
        _entries.push_back(std::move(e));
    }
    ++_page_serial;
    _highlight();
}

bool CaveMenu::_worlds_key(Key k) {
    const int n = static_cast<int>(_visible_worlds.size());
    if (k == Key::UP || k == Key::W || k == Key::DOWN || k == Key::S) {
        if (n > 0) {
            const int step = (k == Key::UP || k == Key::W) ? -1 : 1;
            // Adding n keeps the remainder from going negative, so the cursor wraps: with 4 rows,
            // up from row 0 gives (0 - 1 + 4) % 4 = 3.
            _world_sel = (_world_sel + step + n) % n;
            _highlight();
        }
    } else if (is_ok(k)) {
        if (n > 0) show_caves(_visible_worlds[static_cast<size_t>(_world_sel)]);
    } else if (k == Key::ESCAPE) {
        if (on_closed) on_closed();
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the cave grid

void CaveMenu::show_caves(int w, int select) {
    _page = Page::caves;
    _world = w;
    _world_cave_ids = Worlds::of_world(_caves, w);
    _lessons = static_cast<int>(std::count_if(_world_cave_ids.begin(), _world_cave_ids.end(), [&](int i) {
        return _caves[static_cast<size_t>(i)].tutorial;
    }));
    _title = world_name(w);
    _hint = _touch ? HINT_CAVES_TOUCH : HINT_CAVES;
    // Without an explicit cave the cursor goes where Worlds::resume_cave() points. A cave that is
    // not in this world puts it on the first tile.
    const int want = select >= 0 ? select : Worlds::resume_cave(_caves, w, _stars);
    const auto it = std::find(_world_cave_ids.begin(), _world_cave_ids.end(), want);
    _cave_sel = it == _world_cave_ids.end() ? 0 : static_cast<int>(it - _world_cave_ids.begin());
    _build_grid();
}

void CaveMenu::_build_grid() {
    _entries.clear();
    // The page follows from the cursor, so _cave_sel must be set before this runs: position 31 is
    // on page 1, whose first tile is position 30.
    _grid_page = _cave_sel / PAGE_SIZE;
    const int n = static_cast<int>(_world_cave_ids.size());
    const int first = _grid_page * PAGE_SIZE;
    for (int k = first; k < std::min(n, first + PAGE_SIZE); ++k) {
        const int p = k - first;
        const int cave = _world_cave_ids[static_cast<size_t>(k)];
        const CaveDef& c = _caves[static_cast<size_t>(cave)];
        MenuEntry e;
        e.pos = k;
        e.index = cave;
        // Columns count from the right. Position 7 gets column 6 - 1 - 1 = 4 and row 1, so its
        // corner is at x = 780 + 4 * 78 = 1092, y = 335 + 54 = 389.
        const float col = static_cast<float>(COLS - 1 - p % COLS);
        const float row = static_cast<float>(p / COLS);
        e.rect = {GRID_ORIGIN + Vec2(col * (TILE.x + GAP.x), row * (TILE.y + GAP.y)), TILE};
        e.lesson = c.tutorial;
        e.locked = !_unlocked(cave);
        // Lessons are numbered by position, other caves by position less the lesson count. This
        // relies on the lessons standing first in the world: with 2 lessons the third tile reads
        // 1.
        e.text = c.tutorial ? "د" + std::to_string(k + 1) : std::to_string(k + 1 - _lessons);
        e.sub = e.locked ? "—" : Story::stars_text(CaveProgress::best(_stars, c.id));
        e.tint = c.tutorial ? TEAL : CAVE_TINT;
        _entries.push_back(std::move(e));
    }
    ++_page_serial;
    _highlight();
}

void CaveMenu::_move_to(int k) {
    const int n = static_cast<int>(_world_cave_ids.size());
    if (n == 0) return;
    _cave_sel = std::clamp(k, 0, n - 1);
    // _build_grid() ends in _highlight() too, so both branches refresh the look and the info line.
    if (_cave_sel / PAGE_SIZE != _grid_page)
        _build_grid();
    else
        _highlight();
}

void CaveMenu::_choose() {
    const int cave = cave_under_cursor();
    if (cave < 0) return;
    // The cursor may rest on a locked cave, but such a cave is not reported. The notice stays
    // until the next _highlight(); as none runs here, the look serial is raised by hand.
    if (!_unlocked(cave)) {
        _info = LOCKED_CHOSEN;
        ++_look_serial;
        return;
    }
    if (on_chosen) on_chosen(cave);
}

bool CaveMenu::_caves_key(Key k) {
    const int n = static_cast<int>(_world_cave_ids.size());
    const int c = _cave_sel;
    switch (k) {
        case Key::LEFT:
        case Key::A:
            // Left leads to the next cave because the numbers run leftwards. The column test keeps
            // the cursor in its row: position 5 is the leftmost tile of the first row, so Left
            // does nothing there.
            if (c % COLS != COLS - 1 && c < n - 1) _move_to(c + 1);
            break;
        case Key::RIGHT:
        case Key::D:
            if (c % COLS != 0) _move_to(c - 1);
            break;
        case Key::UP:
        case Key::W:
            if (c - COLS >= 0) _move_to(c - COLS);
            break;
        case Key::DOWN:
        case Key::S:
            // With no tile straight below, the cursor drops to the last cave unless it is already
            // in the last row. With 8 caves, Down from 4 lands on 7, while Down from 6 stays.
            if (c + COLS < n)
                _move_to(c + COLS);
            else if (n > 0 && c / COLS != (n - 1) / COLS)
                _move_to(n - 1);
            break;
        case Key::PAGE_UP:
            _move_to(std::max(0, c - PAGE_SIZE));
            break;
        case Key::PAGE_DOWN:
            _move_to(std::min(n - 1, c + PAGE_SIZE));
            break;
        case Key::ESCAPE:
            show_worlds(_world);
            break;
        default:
            // The accept keys are handled in this branch. A move stopped at an edge still counts
            // as handled; false is only for keys without a meaning on this page.
            if (!is_ok(k)) return false;
            _choose();
    }
    return true;
}

// ---------------------------------------------------------------- both pages

bool CaveMenu::handle_key(Key k) {
    return _page == Page::worlds ? _worlds_key(k) : _caves_key(k);
}

// Entering the tile already under the cursor changes nothing, so it does not wipe the locked
// notice that _choose() left in the info line.
void CaveMenu::pointer_entered(int pos) {
    if (_page == Page::worlds) {
        if (pos < 0 || static_cast<size_t>(pos) >= _visible_worlds.size() || pos == _world_sel) return;
        _world_sel = pos;
        _highlight();
    } else if (pos != _cave_sel) {
        _move_to(pos);
    }
}

void CaveMenu::pressed(int pos) {
    if (_page == Page::worlds) {
        if (pos < 0 || static_cast<size_t>(pos) >= _visible_worlds.size()) return;
        _world_sel = pos;
        show_caves(_visible_worlds[static_cast<size_t>(pos)]);
    } else {
        _move_to(pos);
        _choose();
    }
}

void CaveMenu::_highlight() {
    for (MenuEntry& e : _entries) {
        if (_page == Page::worlds) {
            e.selected = e.pos == _world_sel;
            e.text =
                (e.selected ? "◀  " : "      ") + std::to_string(e.pos + 1) + "  —  " + world_name(e.index);
            e.text_color = e.selected ? GOLD : TEXT;
        } else {
            e.selected = e.pos == _cave_sel;
            // Locked comes before selected, so a locked tile under the cursor stays dim and is
            // marked by its `selected` flag alone.
            e.text_color = e.locked ? DIM : e.selected ? GOLD : e.lesson ? TEAL : TEXT;
        }
    }
    _write_info();
    ++_look_serial;
}

void CaveMenu::_write_info() {
    // This is -1 on the world list as well, so _highlight() leaves the info line empty there.
    const int cave = cave_under_cursor();
    if (cave < 0) {
        _info.clear();
        return;
    }
    const CaveDef& c = _caves[static_cast<size_t>(cave)];
    std::string first = c.name;
    if (page_count() > 1)
        first += "     (صفحة " + std::to_string(_grid_page + 1) + " من " + std::to_string(page_count()) + ")";
    std::string second;
    if (!_unlocked(cave)) {
        second = LOCKED;
    } else {
        second =
            "الألماس المطلوب " + std::to_string(c.quota) + "  •  الوقت " + std::to_string(c.time) + " ثانية";
        if (c.tutorial) second = "درس اختياري  •  " + second;
    }
    _info = first + "\n" + second;
}

}  // namespace zumro::cave
