// The cave menu: the world list with its star totals, the right-to-left
// grid with its numbers, stars and locks, its pages, keys and texts, the
// pointer's part; then the same menu on screen, driven through the input
// router and read back from the recorded drawing.
#include "classic/scripts/cave_menu.h"

#include <gtest/gtest.h>

#include "classic/scripts/cave_menu_view.h"
#include "engine/input_router.h"
#include "engine/scene_tree.h"
#include "scripts/assets.h"

namespace zumro::cave::test {
namespace {

// The shipped catalogue without an originals file: six lessons and twenty
// caves in world 0, twenty in each of worlds 1 to 4.
CaveList catalogue() {
    return Worlds::all_caves(OriginalsFolders{});
}

// A world of n caves (world 1), numbered as the catalogue numbers them.
CaveList world_of(int n, int world = 1) {
    // The ids join the world's key to a number from 1, which is the form the star maps use to name
    // a cave. With one world in the list, a cave's index equals its position in the grid.
    CaveList l;
    for (int i = 0; i < n; ++i) {
        CaveDef c;
        c.id = std::string(Worlds::WORLDS[static_cast<size_t>(world)].key) + std::to_string(i + 1);
        c.name = "cave " + std::to_string(i + 1);
        c.world = world;
        l.push_back(c);
    }
    // Numbering comes after the loop because it works on the finished list; a cave added later
    // needs another call.
    Worlds::_number(l);
    return l;
}

// A menu with its two callbacks recorded, so a test can read what was chosen and how often the
// menu closed. The callbacks hold this object's address, so a Watched must stay where it was
// built: a copy's callbacks would still write to the first object.
struct Watched {
    CaveMenu menu;
    std::vector<int> chosen;
    int closed = 0;
    explicit Watched(const CaveList& caves, const StarsMap& stars = {}, bool touch = false) {
        menu.on_chosen = [this](int i) { chosen.push_back(i); };
        menu.on_closed = [this] { ++closed; };
        menu.setup(caves);
        menu.set_stars(stars, touch);
    }
    // Looks an entry up by its position in the world, not by its index in entries(). The two
    // differ past the first page: position 90 is the first entry of page 3. A missing position
    // records a failure and returns an empty static entry, so the reference stays valid and the
    // test can go on.
    const MenuEntry& at(int pos) const {
        for (const MenuEntry& e : menu.entries())
            if (e.pos == pos) return e;
        static const MenuEntry none;
        ADD_FAILURE() << "no entry at " << pos;
        return none;
    }
};

// Indexes into the whole catalogue: six lessons come before mine1, and world 0's 26 entries come
// before ice1.
constexpr int MINE1 = 6, ICE1 = 26;

// World 0 holds 20 caves of three stars, hence 60, and mine1 and mine2 give 2 + 3 = 5. Had the six
// lessons counted, the row would read 23. Rows are 54 px apart and 50 px high, so the fifth starts
// at 335 + 4 * 54 = 551.
TEST(CaveMenuWorlds, RowsCarryTheirNumberNameAndStarTotal) {
    // Three stars on every lesson count for nothing; caves do.
    StarsMap stars = {{"mine1", 2}, {"mine2", 3}, {"ice1", 1}};
    for (const char* t : {"t1", "t2", "t3", "t4", "t5", "t6"}) stars[t] = 3;
    Watched w(catalogue(), stars);
    w.menu.show_worlds(1);
    EXPECT_EQ(w.menu.visible_worlds(), (std::vector<int>{0, 1, 2, 3, 4})) << "no originals: five worlds";
    EXPECT_EQ(w.menu.title(), "اختر العالم");
    EXPECT_EQ(w.menu.info(), "");
    EXPECT_EQ(w.menu.hint(), "الأسهم أو الفأرة للاختيار  •  Enter لفتح العالم  •  Esc للخروج");
    ASSERT_EQ(w.menu.entries().size(), 5u);
    EXPECT_EQ(w.at(0).text, "      1  —  منجم الذهب");
    EXPECT_EQ(w.at(1).text, "◀  2  —  مغارة الجليد");
    EXPECT_EQ(w.at(0).sub, "★ 5 / 60");
    EXPECT_EQ(w.at(1).sub, "★ 1 / 60");
    EXPECT_EQ(w.at(4).sub, "★ 0 / 60");
    EXPECT_EQ(w.at(1).text_color, CaveMenu::GOLD);
    EXPECT_EQ(w.at(0).text_color, CaveMenu::TEXT);
    EXPECT_TRUE(w.at(1).selected && !w.at(0).selected && !w.at(0).locked);
    EXPECT_EQ(w.at(0).rect.pos, (Vec2{780, 335}));
    EXPECT_EQ(w.at(4).rect.pos, (Vec2{780, 335 + 4 * 54}));
    EXPECT_EQ(w.at(4).rect.size, (Vec2{460, 50}));

    // The second argument of set_stars picks the touch wording of the hint, which names on-screen
    // buttons instead of keys.
    Watched touch(catalogue(), {}, true);
    touch.menu.show_worlds();
    EXPECT_EQ(touch.menu.hint(), "الأسهم للاختيار  •  موافق لفتح العالم  •  رجوع للخروج");
}

// World 5 is listed once the catalogue has a cave for it. Three caves make a total of 9, and a
// star on the middle one alone shows that neither neighbour needs a star before it to be open.
TEST(CaveMenuWorlds, TheExtraWorldShowsOnlyWithCavesOfItsOwn) {
    CaveList caves = catalogue();
    Watched five(caves);
    five.menu.show_worlds(5);
    EXPECT_EQ(five.menu.world_sel(), 0) << "a world not listed puts the cursor on the first row";
    for (int i = 0; i < 3; ++i) {
        CaveDef c;
        c.id = "orig" + std::to_string(i + 1);
        c.world = 5;
        caves.push_back(c);
    }
    // The new caves were appended after the catalogue was numbered, so the whole list is numbered
    // again before the menu gets it.
    Worlds::_number(caves);
    Watched six(caves);
    six.menu.show_worlds(5);
    EXPECT_EQ(six.menu.visible_worlds().size(), 6u);
    EXPECT_EQ(six.menu.world_sel(), 5);
    EXPECT_EQ(six.at(5).text, "◀  6  —  مغارات اللعبة الأصلية");
    EXPECT_EQ(six.at(5).sub, "★ 0 / 9");
    // Every cave of the open world is unlocked, and shows its stars line.
    six.menu.set_stars({{"orig2", 2}}, false);
    six.menu.show_caves(5);
    for (const MenuEntry& e : six.menu.entries()) EXPECT_FALSE(e.locked) << e.pos;
    EXPECT_EQ(six.at(0).sub, "☆☆☆");
    EXPECT_EQ(six.at(1).sub, "★★☆");
    EXPECT_EQ(six.at(2).sub, "☆☆☆");
}

// The steps share one menu, so each expected row follows from the one before: up from 0 wraps to
// 4, and down from 4 wraps back to 0. They end on row 1, so the later UP lands on row 0 and
// KP_ENTER opens world 0.
TEST(CaveMenuWorlds, KeysWrapOpenAndClose) {
    Watched w(catalogue());
    w.menu.show_worlds(0);
    struct Step {
        Key key;
        int sel;
    } steps[] = {{Key::UP, 4}, {Key::W, 3}, {Key::DOWN, 4}, {Key::S, 0}, {Key::DOWN, 1}};
    for (const Step& s : steps) {
        EXPECT_TRUE(w.menu.handle_key(s.key));
        EXPECT_EQ(w.menu.world_sel(), s.sel);
    }
    EXPECT_FALSE(w.menu.handle_key(Key::LEFT)) << "no sideways on the world list";
    EXPECT_FALSE(w.menu.handle_key(Key::Q));
    // The page serial changes when a page is built anew, so an equal value proves that the entries
    // were kept.
    const uint64_t page = w.menu.page_serial();
    w.menu.handle_key(Key::UP);
    EXPECT_EQ(w.menu.page_serial(), page) << "moving the cursor only restyles the rows";
    EXPECT_TRUE(w.menu.handle_key(Key::KP_ENTER));
    EXPECT_EQ(w.menu.page(), CaveMenu::Page::caves);
    EXPECT_EQ(w.menu.world(), 0);
    w.menu.handle_key(Key::ESCAPE);
    EXPECT_EQ(w.menu.page(), CaveMenu::Page::worlds);
    EXPECT_EQ(w.closed, 0);
    w.menu.handle_key(Key::ESCAPE);
    EXPECT_EQ(w.closed, 1);

    // The pointer: coming over a row moves the cursor, pressing one opens it.
    w.menu.pointer_entered(3);
    EXPECT_EQ(w.menu.world_sel(), 3);
    EXPECT_TRUE(w.at(3).selected);
    w.menu.pressed(2);
    EXPECT_EQ(w.menu.page(), CaveMenu::Page::caves);
    EXPECT_EQ(w.menu.world(), 2);
    // With no stars the world's first cave is open and unstarred, so the resume cursor falls on
    // it. The menu reports its index in the whole catalogue, the same kind of index of_world
    // returns.
    EXPECT_EQ(w.menu.cave_under_cursor(), Worlds::of_world(catalogue(), 2)[0]);
}

// A tile's place follows from its position p: x = 780 + (5 - p % 6) * 78 and y = 335 + p / 6 * 54.
// Position 25 is in column 1 of row 4, so it lies at x 1092, y 551. Caves are numbered apart from
// lessons, which makes position 25 number 20.
TEST(CaveMenuGrid, WorldZeroFitsOnePageFromTheTopRight) {
    const CaveList caves = catalogue();
    Watched w(caves);
    w.menu.show_caves(0);
    EXPECT_EQ(w.menu.title(), "منجم الذهب");
    EXPECT_EQ(w.menu.hint(), "الأسهم أو الفأرة للاختيار  •  Enter للبدء  •  Esc للعوالم");
    ASSERT_EQ(w.menu.entries().size(), 26u);
    EXPECT_EQ(w.menu.page_count(), 1);
    // The six lessons fill the first row from right to left, the caves follow.
    struct Tile {
        int pos;
        const char* number;
        float x, y;
    } tiles[] = {
        {0, "د1", 780 + 5 * 78, 335}, {5, "د6", 780, 335},           {6, "1", 780 + 5 * 78, 335 + 54},
        {11, "6", 780, 335 + 54},     {24, "19", 780 + 5 * 78, 551}, {25, "20", 780 + 4 * 78, 551},
    };
    for (const Tile& t : tiles) {
        SCOPED_TRACE(t.pos);
        EXPECT_EQ(w.at(t.pos).text, t.number);
        EXPECT_EQ(w.at(t.pos).rect.pos, (Vec2{t.x, t.y}));
        EXPECT_EQ(w.at(t.pos).rect.size, (Vec2{70, 48}));
    }
    // With no stars: the first lesson and the first cave are open.
    EXPECT_FALSE(w.at(0).locked);
    EXPECT_TRUE(w.at(1).locked);
    EXPECT_FALSE(w.at(6).locked);
    EXPECT_TRUE(w.at(7).locked);
    EXPECT_EQ(w.at(0).sub, "☆☆☆");
    EXPECT_EQ(w.at(1).sub, "—");
    // The cursor starts on the first open cave without a star.
    EXPECT_EQ(w.menu.cave_under_cursor(), MINE1);
    EXPECT_TRUE(w.at(6).selected);
    EXPECT_EQ(w.at(6).text_color, CaveMenu::GOLD);
    EXPECT_EQ(w.at(0).text_color, CaveMenu::TEAL);
    EXPECT_EQ(w.at(1).text_color, CaveMenu::DIM) << "locked lessons are dim too";
    EXPECT_EQ(w.at(0).tint, CaveMenu::TEAL);
    EXPECT_EQ(w.at(6).tint, CaveMenu::CAVE_TINT);
    const CaveDef& mine1 = caves[MINE1];
    EXPECT_EQ(w.menu.info(), mine1.name + "\nالألماس المطلوب " + std::to_string(mine1.quota) + "  •  الوقت " +
                                 std::to_string(mine1.time) + " ثانية");
    // Position 6 is the first tile of the second row, so one row up is position 0, an open lesson.
    // LEFT then reaches position 1, which is locked and shows the lock text in place of the quota
    // and time.
    w.menu.handle_key(Key::UP);  // onto the first row, the lesson above mine1
    const CaveDef& t1 = caves[0];
    EXPECT_EQ(w.menu.info(), t1.name + "\nدرس اختياري  •  الألماس المطلوب " + std::to_string(t1.quota) +
                                 "  •  الوقت " + std::to_string(t1.time) + " ثانية");
    w.menu.handle_key(Key::LEFT);
    EXPECT_EQ(w.menu.info(), caves[1].name + "\n" + CaveMenu::LOCKED);

    // A star on mine1 opens mine2 and moves the resume cursor there.
    w.menu.set_stars({{"mine1", 2}}, false);
    // Showing the grid again without a position makes the menu choose the resume cursor afresh
    // from the new stars.
    w.menu.show_caves(0);
    EXPECT_EQ(w.at(6).sub, "★★☆");
    EXPECT_FALSE(w.at(7).locked);
    EXPECT_EQ(w.menu.cave_under_cursor(), MINE1 + 1);
}

// Position grows to the left, so LEFT adds one and RIGHT takes one away, both stopping at the
// row's ends. DOWN adds six, but from 21 that gives 27, past the last cave, so the cursor is held
// to 25. A page is 30 positions, so from 8 both page keys run past an end and are held there.
TEST(CaveMenuGrid, KeysFollowTheRightToLeftGrid) {
    // World 0: 26 tiles, rows of six, the last row holding two.
    struct Case {
        int from;
        Key key;
        int to;
        const char* what;
    } cases[] = {
        {6, Key::LEFT, 7, "left goes on to the next cave"},
        {11, Key::A, 11, "nothing beyond the leftmost column"},
        {25, Key::LEFT, 25, "nothing past the last cave"},
        {7, Key::RIGHT, 6, "right goes back"},
        {6, Key::D, 6, "nothing beyond the rightmost column"},
        {8, Key::UP, 2, "up is six back"},
        {2, Key::W, 2, "nothing above the first row"},
        {8, Key::DOWN, 14, "down is six on"},
        {21, Key::S, 25, "from a row above a partial last row, down to the last cave"},
        {24, Key::DOWN, 24, "nothing below the last row"},
        {8, Key::PAGE_UP, 0, "a page back, held to the first"},
        {8, Key::PAGE_DOWN, 25, "a page on, held to the last"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new menu for each case keeps one key's result from feeding into the next.
        Watched w(catalogue());
        w.menu.show_caves(0, c.from);
        ASSERT_EQ(w.menu.cave_sel(), c.from);
        EXPECT_TRUE(w.menu.handle_key(c.key));
        EXPECT_EQ(w.menu.cave_sel(), c.to);
    }
    Watched w(catalogue());
    w.menu.show_caves(0);
    EXPECT_FALSE(w.menu.handle_key(Key::Q));
    w.menu.handle_key(Key::ESCAPE);
    EXPECT_EQ(w.menu.page(), CaveMenu::Page::worlds);
    EXPECT_EQ(w.menu.world_sel(), 0) << "back on the world of the grid";
}

// A page holds five rows of six, so position 95 is on page 95 / 30 = 3, counted from 0, while the
// info line counts from 1 and says 4. UP and the page keys can cross to another page, but LEFT
// from 29 and RIGHT from 30 stop at the row's end although a neighbouring cave exists.
TEST(CaveMenuGrid, AHundredCavesMakeFourPages) {
    const CaveList caves = world_of(100);
    Watched w(caves);
    w.menu.show_caves(1, 95);
    EXPECT_EQ(w.menu.page_count(), 4);
    EXPECT_EQ(w.menu.grid_page(), 3);
    ASSERT_EQ(w.menu.entries().size(), 10u) << "the last page holds ten tiles";
    EXPECT_EQ(w.at(90).rect.pos, (Vec2{780 + 5 * 78, 335})) << "each page starts at the top right";
    EXPECT_EQ(w.at(90).text, "91");
    EXPECT_EQ(w.menu.info(), "cave 96     (صفحة 4 من 4)\n" + std::string(CaveMenu::LOCKED));

    struct Case {
        int from;
        Key key;
        int to, page;
    } cases[] = {
        {95, Key::DOWN, 99, 3},      {95, Key::PAGE_UP, 65, 2}, {95, Key::PAGE_DOWN, 99, 3},
        {10, Key::PAGE_DOWN, 40, 1}, {30, Key::UP, 24, 0},      {30, Key::RIGHT, 30, 1},
        {29, Key::LEFT, 29, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        w.menu.show_caves(1, c.from);  // cave indexes are positions in this list
        // Both serials are read after show_caves, so that a difference can come only from the key
        // press.
        const uint64_t page = w.menu.page_serial(), look = w.menu.look_serial();
        w.menu.handle_key(c.key);
        EXPECT_EQ(w.menu.cave_sel(), c.to);
        EXPECT_EQ(w.menu.grid_page(), c.page);
        // A move within the page only restyles; onto another page builds it.
        const bool same_page = c.from / 30 == c.page;
        // Staying on the page must keep the page serial and leaving it must change it. For
        // example, 30 up to 24 goes from page 1 to page 0, while 95 down to 99 stays on page 3.
        EXPECT_EQ(w.menu.page_serial() == page, same_page);
        // A held cursor, such as 30 with RIGHT, is left out: the test sets no rule for the look
        // serial when nothing moves.
        if (c.from != c.to) {
            EXPECT_NE(w.menu.look_serial(), look);
        }
    }
}

// Choosing reports an index in the whole catalogue, while pressed and pointer_entered take a
// position in the open world. Tile 1 of world 1 is therefore reported as 27. The star on ice1
// opens ice2 and leaves the caves further on locked.
TEST(CaveMenuGrid, OnlyAnOpenCaveIsChosen) {
    const CaveList caves = catalogue();
    Watched w(caves, {{"ice1", 1}});
    w.menu.show_caves(1);
    ASSERT_EQ(w.menu.cave_under_cursor(), ICE1 + 1);
    // The pointer presses a locked tile: the cursor goes there, nothing is chosen.
    w.menu.pressed(5);
    EXPECT_EQ(w.menu.cave_sel(), 5);
    // Trying to choose a locked cave gives a different text from the one shown when the cursor
    // merely comes to rest on it.
    EXPECT_EQ(w.menu.info(), CaveMenu::LOCKED_CHOSEN);
    EXPECT_TRUE(w.chosen.empty());
    w.menu.handle_key(Key::ENTER);
    EXPECT_TRUE(w.chosen.empty());
    // Moving to another tile replaces the refusal with that cave's own details.
    w.menu.pointer_entered(1);
    EXPECT_EQ(w.menu.cave_sel(), 1);
    const CaveDef& ice2 = caves[ICE1 + 1];
    EXPECT_EQ(w.menu.info(), ice2.name + "\nالألماس المطلوب " + std::to_string(ice2.quota) + "  •  الوقت " +
                                 std::to_string(ice2.time) + " ثانية");
    w.menu.handle_key(Key::SPACE);
    // A cave that already has a star can still be chosen again.
    w.menu.pressed(0);
    EXPECT_EQ(w.chosen, (std::vector<int>{ICE1 + 1, ICE1}));
}

// ---------------------------------------------------------------- on screen

struct Screen {
    // The tree is declared before the router because members are built in this order and the
    // router is given the tree.
    SceneTree tree;
    InputRouter router{tree};
    Watched w;
    CaveMenuView* view = nullptr;
    Canvas canvas;
    explicit Screen(const CaveList& caves, const StarsMap& stars = {}) : w(caves, stars) {
        // The tree takes ownership of the view; the raw pointer is kept just to read the view's
        // parts. The view works on the same menu that the test drives directly.
        view = tree.root()->add_child(std::make_unique<CaveMenuView>(w.menu, Assets::arabic_font(700)));
    }
    // One 60th of a second: time passes, then the tree is drawn onto a fresh canvas. The menu
    // answers input at once, but the view's buttons and the recorded drawing follow here, so call
    // this after a change and before reading slots() or border_in().
    void frame() {
        tree.advance(1.0 / 60);
        canvas.begin_frame({1280, 720});
        tree.draw(canvas);
        tree.end_frame();
    }
    void mouse(InputEvent::Type type, Vec2 at, bool down = false) {
        InputEvent e;
        e.type = type;
        e.button = MouseButton::LEFT;
        e.pressed = down;
        e.pos = at;
        tree.feed_input(e);
    }
    // Press and release come with no frame between them, so both meet the buttons as the last
    // frame left them.
    void click(Vec2 at) {
        mouse(InputEvent::Type::MOUSE_BUTTON, at, true);
        mouse(InputEvent::Type::MOUSE_BUTTON, at, false);
    }
    // Vertices drawn in colour c along the edge of r (within a border's
    // width of it): the tile's or row's border, not the text inside.
    int border_in(Rect2 r, Color c) const {
        // Counts vertices through the canvas's layers, so the caller needn't know which one holds
        // the menu.
        int n = 0;
        for (const auto& [id, L] : canvas.layers())
            for (const Vertex& v : L.vertices) {
                // Half-transparent or fainter vertices do not count, even when their colour
                // matches.
                if (std::abs(v.r - c.r) > 0.01f || std::abs(v.g - c.g) > 0.01f ||
                    std::abs(v.b - c.b) > 0.01f || v.a < 0.5f)
                    continue;
                // Distances to the nearer side, negative outside the rectangle; one pixel outside
                // is allowed. The limit of 3.5 takes in the selected style's 3 px border but not
                // the text. For a row at (780, 335) of 460 by 50, a vertex at (783, 360) has
                // distances 3 and 25 and counts, while one at (800, 360) has 20 and 25 and does
                // not.
                const float dx = std::min(v.x - r.pos.x, r.pos.x + r.size.x - v.x);
                const float dy = std::min(v.y - r.pos.y, r.pos.y + r.size.y - v.y);
                if (dx >= -1 && dy >= -1 && std::min(dx, dy) <= 3.5f) ++n;
            }
        return n;
    }
    static Vec2 middle(const MenuEntry& e) { return e.rect.pos + e.rect.size * 0.5f; }
};

// Follows input from the tree to the menu and the result back to the drawing. Checks on the menu
// may come straight after an event, but those on slots and borders need a frame first.
TEST(CaveMenuView, ButtonsMirrorThePageAndCarryThePointerToTheMenu) {
    Screen s(catalogue());
    s.w.menu.show_worlds(0);
    s.frame();
    ASSERT_EQ(s.view->slots().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const CaveMenuView::Slot& slot = s.view->slots()[i];
        EXPECT_EQ(slot.button->get_rect().pos, s.w.menu.entries()[i].rect.pos);
        EXPECT_EQ(slot.main->text, s.w.menu.entries()[i].text);
        EXPECT_EQ(slot.sub->text, "★ 0 / 60");
    }
    EXPECT_EQ(s.view->title()->text, "اختر العالم");
    // Only the cursor's row has the gold border.
    EXPECT_GT(s.border_in(s.w.at(0).rect, CaveMenu::GOLD), 0);
    EXPECT_EQ(s.border_in(s.w.at(2).rect, CaveMenu::GOLD), 0);

    // Motion alone moves the cursor, with no button pressed.
    s.mouse(InputEvent::Type::MOUSE_MOTION, Screen::middle(s.w.at(2)));
    EXPECT_EQ(s.w.menu.world_sel(), 2);
    s.frame();
    EXPECT_EQ(s.view->slots()[2].main->text, "◀  3  —  البركان");
    EXPECT_GT(s.border_in(s.w.at(2).rect, CaveMenu::GOLD), 0);
    EXPECT_EQ(s.border_in(s.w.at(0).rect, CaveMenu::GOLD), 0);

    // A press on a row opens its grid; a second press before the next frame
    // lands on the old row's button and does nothing.
    s.click(Screen::middle(s.w.at(1)));
    ASSERT_EQ(s.w.menu.page(), CaveMenu::Page::caves);
    EXPECT_EQ(s.w.menu.world(), 1);
    // This point lies both in the old list's first row and in the new grid's first tile, which
    // spans x 1170 to 1240 and y 335 to 383. That tile is the open ice1, so a press wrongly passed
    // to the new page would show up in chosen, and one taken as a row press would change the
    // world.
    s.click({1200, 360});
    EXPECT_TRUE(s.w.chosen.empty());
    EXPECT_EQ(s.w.menu.world(), 1);
    s.frame();
    ASSERT_EQ(s.view->slots().size(), 20u);
    EXPECT_EQ(s.view->slots()[0].main->text, "1");
    EXPECT_EQ(s.view->slots()[0].sub->text, "☆☆☆");
    EXPECT_EQ(s.view->slots()[1].sub->text, "—");
    EXPECT_EQ(s.view->title()->text, "مغارة الجليد");

    // A locked tile: the cursor moves there and the lock is told.
    s.click(Screen::middle(s.w.at(1)));
    EXPECT_TRUE(s.w.chosen.empty());
    s.frame();
    EXPECT_EQ(s.view->info()->text, CaveMenu::LOCKED_CHOSEN);
    EXPECT_GT(s.border_in(s.w.at(1).rect, CaveMenu::GOLD), 0);
    // The open one is chosen.
    s.click(Screen::middle(s.w.at(0)));
    // The single entry also shows that the earlier click on the locked tile added nothing.
    EXPECT_EQ(s.w.chosen, std::vector<int>{ICE1});
}

TEST(CaveMenuView, LockedTilesHaveFaintBordersAndDimNumbers) {
    Screen s(catalogue());
    // The cursor is placed on mine1 so that mine2, the locked tile looked at below, is drawn
    // unselected.
    s.w.menu.show_caves(0, MINE1);
    s.frame();
    const PanelStyle open = CaveMenuView::style(false, CaveMenu::CAVE_TINT, false);
    const PanelStyle locked = CaveMenuView::style(false, CaveMenu::CAVE_TINT, true);
    const PanelStyle chosen = CaveMenuView::style(true, CaveMenu::CAVE_TINT, false);
    EXPECT_FLOAT_EQ(open.border_color.a, 0.55f);
    EXPECT_FLOAT_EQ(locked.border_color.a, 0.18f);
    EXPECT_EQ(chosen.border_color, CaveMenu::GOLD);
    EXPECT_FLOAT_EQ(chosen.border.left, 3);
    // On the first page slot indexes equal positions, so slot 7 is the tile after mine1 at 6.
    const CaveMenuView::Slot& mine2 = s.view->slots()[7];
    EXPECT_FLOAT_EQ(mine2.button->style_normal.border_color.a, 0.18f);
    EXPECT_EQ(mine2.main->color, CaveMenu::DIM);
    EXPECT_EQ(mine2.button->style_pressed.border_color, CaveMenu::GOLD) << "a pressed tile looks selected";
    // The button takes no keyboard focus, which leaves the menu's cursor as the one selection
    // shown.
    EXPECT_FALSE(mine2.button->focusable);
}

}  // namespace
}  // namespace zumro::cave::test
