/*
 * Runs the world and cave menu as a single scrolling column and draws it straight onto a canvas.
 * Keys move a cursor or switch between the two lists, and an unlocked cave or an Escape from the
 * world list is reported through a callback. draw() works out the row texts, locks and colours
 * afresh from the caves, the stars and the cursor, so a move needs no rebuilding of rows. Only the
 * info line is stored, and whatever changes the cave cursor has to rewrite it.
 */
#include "classic/scripts/cave_menu_list.h"

#include <algorithm>

#include "classic/scripts/cave_progress.h"
#include "classic/scripts/story.h"

namespace zumro::cave {

namespace {

constexpr Color GOLD{1.0f, 0.85f, 0.35f};
constexpr Color TEXT{0.95f, 0.93f, 0.88f};
constexpr Color DIM{0.62f, 0.6f, 0.58f};
constexpr Color TEAL{0.45f, 0.92f, 0.9f};
constexpr const char* LOCKED = "مقفلة — خلّص المغارة اللي قبلها";

std::string world_name(int w) {
    if (w < 0 || static_cast<size_t>(w) >= Worlds::WORLDS.size()) return "";
    return std::string(Worlds::WORLDS[static_cast<size_t>(w)].name);
}

// All text in draw() takes its style from here, so the right-to-left direction and the dark
// outline are set in one place.
TextStyle style(float size, Color col, TextAlign align) {
    TextStyle st;
    st.size = size;
    st.color = col;
    st.outline_size = 7;
    st.outline_color = Color(0, 0, 0, 0.9f);
    st.direction = TextDirection::RTL;
    st.align = align;
    return st;
}

}  // namespace

void CaveMenuList::setup(const CaveList& caves) {
    _caves = caves;
}

void CaveMenuList::set_stars(const StarsMap& stars, bool touch_mode) {
    _stars = stars;
    _touch = touch_mode;
}

void CaveMenuList::show_worlds(int select_world) {
    _page_worlds = true;
    _worlds.clear();
    for (size_t w = 0; w < Worlds::WORLDS.size(); ++w)
        if (Worlds::has_caves(_caves, static_cast<int>(w))) _worlds.push_back(static_cast<int>(w));
    // A negative select_world keeps the earlier row, while an unlisted world selects the first
    // one.
    if (select_world >= 0) {
        const auto it = std::find(_worlds.begin(), _worlds.end(), select_world);
        _world_sel = it == _worlds.end() ? 0 : static_cast<int>(it - _worlds.begin());
    }
    // The kept row may be past the end of the new list. For an empty list the inner max gives the
    // range 0 to 0, as std::clamp must not get an upper bound below the lower one.
    _world_sel = std::clamp(_world_sel, 0, std::max(0, static_cast<int>(_worlds.size()) - 1));
    _info.clear();
}

void CaveMenuList::show_caves(int world, int select_cave) {
    _page_worlds = false;
    _world = world;
    _cave_ids = Worlds::of_world(_caves, world);
    // A negative select_cave leaves the choice to Worlds::resume_cave(), which is given the
    // current stars. If the wanted cave is not in this world, the cursor starts on the first row.
    const int want = select_cave >= 0 ? select_cave : Worlds::resume_cave(_caves, world, _stars);
    const auto it = std::find(_cave_ids.begin(), _cave_ids.end(), want);
    _cave_sel = it == _cave_ids.end() ? 0 : static_cast<int>(it - _cave_ids.begin());
    _write_info();
}

// Returns an index into the whole cave list, not a row. The -1 covers the world list and an empty
// world, and callers test for it before indexing _caves.
int CaveMenuList::cave_under_cursor() const {
    if (_page_worlds || _cave_sel < 0 || static_cast<size_t>(_cave_sel) >= _cave_ids.size()) return -1;
    return _cave_ids[static_cast<size_t>(_cave_sel)];
}

bool CaveMenuList::handle_key(Key k) {
    const bool up = k == Key::UP || k == Key::W;
    const bool down = k == Key::DOWN || k == Key::S;
    const bool ok = k == Key::ENTER || k == Key::KP_ENTER || k == Key::SPACE;
    if (up || down) {
        _move(up ? -1 : 1);
    } else if (ok) {
        _choose();
    } else if (k == Key::ESCAPE) {
        if (_page_worlds) {
            if (on_closed) on_closed();
        } else {
            // Passing the world just left puts the cursor back on its row.
            show_worlds(_world);
        }
    } else {
        return false;
    }
    return true;
}

void CaveMenuList::_move(int step) {
    if (_page_worlds) {
        const int n = static_cast<int>(_worlds.size());
        // The world list wraps round: with 3 worlds, down from row 2 gives (2 + 1 + 3) % 3 = 0.
        // The cave list below stops at its ends instead.
        if (n > 0) _world_sel = (_world_sel + step + n) % n;
        return;
    }
    const int n = static_cast<int>(_cave_ids.size());
    _cave_sel = std::clamp(_cave_sel + step, 0, std::max(0, n - 1));
    _write_info();
}

void CaveMenuList::_choose() {
    if (_page_worlds) {
        if (!_worlds.empty()) show_caves(_worlds[static_cast<size_t>(_world_sel)], -1);
        return;
    }
    const int idx = cave_under_cursor();
    if (idx < 0) return;
    // A locked cave is not reported; the notice replaces the info line until _write_info() runs
    // again on the next move.
    if (!Worlds::is_unlocked(_caves, idx, _stars)) {
        _info = std::string(LOCKED) + " أول";
        return;
    }
    if (on_chosen) on_chosen(idx);
}

void CaveMenuList::_write_info() {
    const int idx = cave_under_cursor();
    if (idx < 0) {
        _info.clear();
        return;
    }
    const CaveDef& c = _caves[static_cast<size_t>(idx)];
    std::string second =
        Worlds::is_unlocked(_caves, idx, _stars)
            ? "الألماس المطلوب " + std::to_string(c.quota) + "  •  الوقت " + std::to_string(c.time) + " ثانية"
            : LOCKED;
    // The std::string comparison looks at the contents, so a locked lesson shows just the locked
    // line, without the lesson prefix.
    if (c.tutorial && second != LOCKED) second = "درس اختياري  •  " + second;
    _info = c.name + "\n" + second;
}

// Returns false for the world list and for rows out of range, so draw() can ask about a row on
// either page.
bool CaveMenuList::row_locked(int row) const {
    if (_page_worlds || row < 0 || static_cast<size_t>(row) >= _cave_ids.size()) return false;
    return !Worlds::is_unlocked(_caves, _cave_ids[static_cast<size_t>(row)], _stars);
}

std::string CaveMenuList::row_text(int row) const {
    if (_page_worlds) {
        if (row < 0 || static_cast<size_t>(row) >= _worlds.size()) return "";
        const int w = _worlds[static_cast<size_t>(row)];
        const StarCount s = Worlds::world_stars(_caves, w, _stars);
        return std::to_string(row + 1) + "  —  " + world_name(w) + "      ★ " + std::to_string(s.earned) +
               " / " + std::to_string(s.possible);
    }
    if (row < 0 || static_cast<size_t>(row) >= _cave_ids.size()) return "";
    const CaveDef& c = _caves[static_cast<size_t>(_cave_ids[static_cast<size_t>(row)])];
    // Lessons are numbered by row and the other caves by row less the lesson count, which relies
    // on lessons coming first: with 3 lessons, row 3 is cave 1.
    const int lessons = static_cast<int>(std::count_if(
        _cave_ids.begin(), _cave_ids.end(), [&](int i) { return _caves[static_cast<size_t>(i)].tutorial; }));
    const std::string number = c.tutorial ? "د" + std::to_string(row + 1) : std::to_string(row + 1 - lessons);
    const std::string stars = row_locked(row) ? "—" : Story::stars_text(CaveProgress::best(_stars, c.id));
    return number + "  " + c.name + "   " + stars;
}

void CaveMenuList::draw(Canvas& c, Font& font, Vec2 view) const {
    // Centres a 1280-wide layout in a wider view: a view 1600 wide gives x0 = 160 and right =
    // 1400. A narrower view starts at 0, and the layout is not scaled down.
    const float x0 = std::max(0.0f, (view.x - 1280) / 2);
    const float right = x0 + 1240;
    c.draw_rect({{0, 0}, view}, Color(0.03f, 0.025f, 0.03f, 0.92f));
    const std::string title = _page_worlds ? "اختر العالم" : world_name(_world);
    font.draw(c, {right, 90}, title, style(40, Color(1, 0.9f, 0.6f), TextAlign::RIGHT));

    const int n = _page_worlds ? static_cast<int>(_worlds.size()) : static_cast<int>(_cave_ids.size());
    const int sel = cursor();
    // Scrolls so that the cursor sits near the middle of the window, except near the ends, where
    // the window stops at the first or last row. A list shorter than the window starts at row 0.
    const int first = std::clamp(sel - ROWS_SHOWN / 2, 0, std::max(0, n - ROWS_SHOWN));
    for (int r = first; r < std::min(n, first + ROWS_SHOWN); ++r) {
        const float y = 140 + 54.0f * static_cast<float>(r - first);
        const Rect2 box{{x0 + 420, y}, {820, 48}};
        const bool here = r == sel;
        c.draw_rounded_rect(box, here ? Color(0.24f, 0.15f, 0.06f, 0.82f) : Color(0.06f, 0.04f, 0.03f, 0.66f),
                            CornerRadii::all(8));
        if (here) c.draw_rect_outline(box, GOLD, 3);
        // The page test has to come first: on the world list r counts worlds and may lie outside
        // _cave_ids.
        const bool lesson =
            !_page_worlds && _caves[static_cast<size_t>(_cave_ids[static_cast<size_t>(r)])].tutorial;
        // Locked takes precedence over the cursor, so a locked row under it keeps dim text and
        // shows the cursor by its box and gold outline.
        const Color col = row_locked(r) ? DIM : here ? GOLD : lesson ? TEAL : TEXT;
        font.draw(c, {right - 16, y + 34}, row_text(r), style(28, col, TextAlign::RIGHT));
    }
    if (!_info.empty()) font.draw(c, {right, 660 - 34}, _info, style(22, TEXT, TextAlign::RIGHT));
    const char* hint = _page_worlds ? (_touch ? "الأسهم للاختيار  •  موافق لفتح العالم  •  رجوع للخروج"
                                              : "الأسهم للاختيار  •  Enter لفتح العالم  •  Esc للخروج")
                                    : (_touch ? "الأسهم للاختيار  •  موافق للبدء  •  رجوع للعوالم"
                                              : "الأسهم للاختيار  •  Enter للبدء  •  Esc للعوالم");
    TextStyle hs = style(22, DIM, TextAlign::CENTER);
    font.draw(c, {x0 + 640, 700}, hint, hs);
}

}  // namespace zumro::cave
