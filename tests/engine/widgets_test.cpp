// Widget behaviour without a screen: presses, the slider's drags, scrolling
// a row into view, layout of boxes and grids, the three input passes and
// tweens. Everything goes through SceneTree::feed_input, as in the game.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/input_router.h"
#include "engine/scene_tree.h"
#include "engine/tween.h"
#include "engine/ui_button.h"
#include "engine/ui_grid.h"
#include "engine/ui_label.h"
#include "engine/ui_picture.h"
#include "engine/ui_scroll_container.h"
#include "engine/ui_slider.h"
#include "engine/ui_vbox.h"
#include "tests/engine/test_fonts.h"

using namespace zumro;

namespace {

using T = InputEvent::Type;

// Feeds made-up events and fixed time steps to a scene tree and checks what the widgets did
// through counters, logs and positions. Small builders make the events, and the Ui fixture holds
// one tree with its input router, fresh for each test. Fixtures derived from it add a slider, a
// list of twenty rows, or a set of nodes that log which input pass reached them. Positions are
// exact numbers worked out from the rects set here, so a test that changes a size must change its
// points too. Tests that depend on container layout call update_layout themselves before feeding
// input.
InputEvent mouse(bool down, Vec2 p, bool emulated = false) {
    InputEvent e;
    e.type = T::MOUSE_BUTTON;
    e.button = MouseButton::LEFT;
    e.pressed = down;
    e.pos = p;
    e.emulated = emulated;
    return e;
}
InputEvent motion(Vec2 p) {
    InputEvent e;
    e.type = T::MOUSE_MOTION;
    e.pos = p;
    return e;
}
// A negative y scrolls towards the end: one notch of -1 moves a list down by 80 in these tests and
// lowers a scrollable slider by one step.
InputEvent wheel(Vec2 p, float y) {
    InputEvent e;
    e.type = T::MOUSE_WHEEL;
    e.pos = p;
    e.wheel = {0, y};
    return e;
}
// Makes key-down events only; the tests here feed no key releases.
InputEvent key(Key k, bool repeat = false) {
    InputEvent e;
    e.type = T::KEY;
    e.key = k;
    e.pressed = true;
    e.repeat = repeat;
    return e;
}

// The tree comes before the router because the router is built from it, and members are made in
// the order they are declared and destroyed in reverse.
struct Ui : ::testing::Test {
    SceneTree tree;
    InputRouter router{tree};
    // Takes the event by value, so the caller's copy stays unmarked and can be fed again. A test
    // that wants to read handled afterwards must call tree.feed_input itself.
    void feed(InputEvent e) { tree.feed_input(e); }
    // One frame of a sixtieth of a second. Queued frees and tweens need it; plain input does not.
    void frame() {
        tree.advance(1.0 / 60);
        tree.end_frame();
    }
};

// ---------------------------------------------------------------- buttons

struct Press {
    const char* name;
    Vec2 down, up;
    bool disable_between;
    int fires;
};

// Ui already derives from ::testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ButtonPresses : public Ui, public ::testing::WithParamInterface<Press> {};

TEST_P(ButtonPresses, FireOnlyOnReleaseOverTheButtonAfterAPressOnIt) {
    const Press& p = GetParam();
    auto* b = tree.root()->add_child(std::make_unique<Button>());
    // Covers x 100 to 300 and y 100 to 180, so of the points in the table (400, 130) and (50, 50)
    // miss it and the others hit.
    b->set_rect({{100, 100}, {200, 80}});
    int fired = 0;
    b->on_pressed = [&] { ++fired; };
    feed(mouse(true, p.down));
    if (p.disable_between) {
        // What the menu does when a press turns into a list drag.
        b->set_disabled(true);
        // Enabled again before the release: the button looks ready, yet the release must not fire,
        // because disabling has dropped the press for good.
        b->set_disabled(false);
    }
    // The pointer moves before it lets go, so the case where it comes in from outside has the
    // button hovered at the release and still must not fire.
    feed(motion(p.up));
    feed(mouse(false, p.up));
    EXPECT_EQ(fired, p.fires) << p.name;
    EXPECT_FALSE(b->is_pressing());
    // A later clean press still works.
    feed(mouse(true, {150, 120}));
    feed(mouse(false, {150, 120}));
    // Counts on top of the first result, so the check fails both when the button got stuck and
    // when the second press fired twice.
    EXPECT_EQ(fired, p.fires + 1) << p.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonPresses,
                         ::testing::Values(Press{"inside", {150, 120}, {160, 130}, false, 1},
                                           Press{"released outside", {150, 120}, {400, 130}, false, 0},
                                           Press{"pressed outside", {50, 50}, {150, 120}, false, 0},
                                           Press{"disabled while pressed", {150, 120}, {150, 120}, true, 0}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "released outside" becomes released_outside. The loop
                             // edits a copy.
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

TEST_F(Ui, DisabledButtonTakesNoPressAndDragOutAndBackStillFires) {
    auto* b = tree.root()->add_child(std::make_unique<Button>());
    b->set_rect({{0, 0}, {100, 50}});
    int fired = 0;
    b->on_pressed = [&] { ++fired; };
    b->set_disabled(true);
    feed(mouse(true, {10, 10}));
    feed(mouse(false, {10, 10}));
    EXPECT_EQ(fired, 0);
    b->set_disabled(false);
    feed(mouse(true, {10, 10}));
    // x = 300 is off the button, which ends at 100. Leaving takes away the hover but not the hold,
    // so coming back before the release still counts as a press.
    feed(motion({300, 10}));
    EXPECT_FALSE(b->is_hovered());
    feed(motion({20, 20}));
    feed(mouse(false, {20, 20}));
    EXPECT_EQ(fired, 1);
}

TEST_F(Ui, APressWhoseReleaseWasLostDoesNotKeepThePointer) {
    auto* a = tree.root()->add_child(std::make_unique<Button>());
    a->set_rect({{0, 0}, {100, 50}});
    auto* b = tree.root()->add_child(std::make_unique<Button>());
    b->set_rect({{200, 0}, {100, 50}});
    int fired_a = 0, fired_b = 0;
    a->on_pressed = [&] { ++fired_a; };
    b->on_pressed = [&] { ++fired_b; };
    feed(mouse(true, {10, 10}));  // released while the window had no focus
    // A second press with no release in between. The hold must pass from a to b, and a must lose
    // its pressed state without firing.
    feed(mouse(true, {210, 10}));
    feed(mouse(false, {210, 10}));
    EXPECT_EQ(fired_a, 0);
    EXPECT_EQ(fired_b, 1);
    EXPECT_FALSE(a->is_pressing());
}

// A tap arrives twice, as a touch and as an emulated mouse event for each half. Four events go in
// and one press must come out, so the button may react to only one of the two kinds.
TEST_F(Ui, ATapFiresOnceThroughItsMouseEvents) {
    auto* b = tree.root()->add_child(std::make_unique<Button>());
    b->set_rect({{0, 0}, {100, 50}});
    int fired = 0;
    b->on_pressed = [&] { ++fired; };
    InputEvent t;
    t.type = T::TOUCH;
    t.pressed = true;
    t.pos = {10, 10};
    feed(t);
    feed(mouse(true, {10, 10}, true));
    t.pressed = false;
    feed(t);
    feed(mouse(false, {10, 10}, true));
    EXPECT_EQ(fired, 1);
}

TEST_F(Ui, PointerEnteredOnceAndIgnoreLetsTheRowBelowTakeIt) {
    auto* row = tree.root()->add_child(std::make_unique<Button>());
    row->set_rect({{0, 0}, {300, 60}});
    auto* label = row->add_child(std::make_unique<Control>());
    label->fill_parent();
    // The child covers the whole row; without this it could take the pointer itself, and the row
    // would see neither the hover nor the press.
    label->mouse_filter = MouseFilter::IGNORE;
    int entered = 0, fired = 0;
    row->on_mouse_entered = [&] { ++entered; };
    row->on_pressed = [&] { ++fired; };
    // Starts outside, so that the next motion is a real entry. The third one moves within the row
    // and must not count again.
    feed(motion({500, 30}));
    feed(motion({10, 30}));
    feed(motion({20, 30}));
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(row->is_hovered());
    feed(mouse(true, {20, 30}));
    feed(mouse(false, {20, 30}));
    EXPECT_EQ(fired, 1);
    // A row that ignores the mouse altogether (touch menus) is never hit.
    row->mouse_filter = MouseFilter::IGNORE;
    feed(mouse(true, {20, 30}));
    feed(mouse(false, {20, 30}));
    EXPECT_EQ(fired, 1);
}

TEST_F(Ui, FreedOrHiddenHolderIsForgotten) {
    auto* a = tree.root()->add_child(std::make_unique<Button>());
    a->set_rect({{0, 0}, {100, 50}});
    auto* b = tree.root()->add_child(std::make_unique<Button>());
    b->set_rect({{200, 0}, {100, 50}});
    int fired_b = 0;
    b->on_pressed = [&] { ++fired_b; };
    feed(mouse(true, {10, 10}));
    EXPECT_EQ(router.pointer_holder(), a);
    // The button goes while it holds the pointer. After the frame its pointer is dead, so the
    // router must have dropped it before the release arrives; a must not be used below this.
    a->queue_free();
    frame();
    feed(mouse(false, {10, 10}));
    EXPECT_EQ(router.pointer_holder(), nullptr);
    feed(mouse(true, {210, 10}));
    // Hidden and not freed, with no frame in between: the release lands on the button's old place
    // and must neither fire nor leave it pressed.
    b->visible = false;
    feed(mouse(false, {210, 10}));
    EXPECT_EQ(fired_b, 0);
    EXPECT_FALSE(b->is_pressing());
}

// ----------------------------------------------------------------- slider

struct SliderFixture : Ui {
    Slider* s = nullptr;
    std::vector<double> changes;
    std::vector<bool> ends;
    void SetUp() override {
        s = tree.root()->add_child(std::make_unique<Slider>());
        s->set_rect({{100, 100}, {556, 56}});  // grabber 56 wide: 500 units of travel
        s->min_value = 0;
        s->max_value = 100;
        s->step = 5;
        // The range and step are set first, and the callbacks only after this, so the starting
        // value of 50 is not in the log.
        s->set_value_no_signal(50);
        s->on_value_changed = [&](double v) { changes.push_back(v); };
        s->on_drag_ended = [&](bool changed) { ends.push_back(changed); };
        s->update_layout({1280, 720});
    }
};

TEST_F(SliderFixture, ClickOnTheTrackIsADragThatEndsChanged) {
    ASSERT_TRUE(changes.empty());  // set without a signal
    // grabber_x is the grabber's centre measured from the slider's left edge: 28 at the minimum,
    // 528 at the maximum, 278 at 50.
    EXPECT_FLOAT_EQ(s->grabber_x(), 28 + 250);
    // The 28 skips the half grabber at the left end: 400 of 500 units is 80. The point lies
    // outside the grabber, which spans 250 to 306 in slider units, so the value jumps there at
    // once.
    feed(mouse(true, {100 + 28 + 400, 120}));  // 80 %
    feed(mouse(false, {100 + 28 + 400, 120}));
    EXPECT_EQ(changes, std::vector<double>{80});
    EXPECT_EQ(ends, std::vector<bool>{true});
}

TEST_F(SliderFixture, GrabberHeldAndLetGoIsUnchangedAndADragSnapsToSteps) {
    float gx = 100 + s->grabber_x();
    // A press on the grabber keeps its distance of 10 from the centre. If the centre jumped to the
    // pointer instead, every later position would be off by 2 points.
    feed(mouse(true, {gx + 10, 120}));  // on the grabber, off its centre: no jump
    feed(mouse(false, {gx + 10, 120}));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(ends, std::vector<bool>{false});
    feed(mouse(true, {gx + 10, 120}));
    feed(motion({gx + 10 + 61, 120}));  // 12.2 % -> 62.2 -> 60
    // Far past the right end, so the value stops at the maximum. The release at the same point
    // adds no change, which is why the list below has two entries for this drag and one end.
    feed(motion({gx + 10 + 2000, 120}));
    feed(mouse(false, {gx + 10 + 2000, 120}));
    EXPECT_EQ(changes, (std::vector<double>{60, 100}));
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
}

TEST_F(SliderFixture, WheelPassesToTheListWhenTheSliderIsNotScrollable) {
    // A list whose row holds the slider: the wheel scrolls the list.
    auto* list = tree.root()->add_child(std::make_unique<ScrollContainer>());
    list->set_rect({{0, 0}, {800, 200}});
    auto* box = list->add_child(std::make_unique<VBox>());
    auto* row = box->add_child(std::make_unique<Control>());
    // 600 units in a page of 200, so there is room to scroll when the wheel reaches the list.
    row->min_size = {0, 600};
    // Lets a wheel event that the slider leaves alone travel on through the row to the list.
    row->mouse_filter = MouseFilter::PASS;
    // remove_child hands back ownership as the base type. The pointer is moved into a unique_ptr
    // of Slider so that add_child gives back a Slider; the cast holds because the fixture made the
    // node as one.
    auto moved = tree.root()->remove_child(s);
    s = row->add_child(std::unique_ptr<Slider>(static_cast<Slider*>(moved.release())));
    list->update_layout({1280, 720});
    feed(wheel({300, 120}, -1));
    // One notch is one step of 5, from 50 to 45.
    EXPECT_EQ(changes, std::vector<double>{45});
    EXPECT_EQ(list->get_scroll(), 0) << "a scrollable slider keeps the wheel";
    // Back to 50 without a signal and with an empty log, so the second notch is judged alone.
    s->set_value_no_signal(50);
    changes.clear();
    s->scrollable = false;
    feed(wheel({300, 120}, -1));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(list->get_scroll(), 80);
}

// ----------------------------------------------------------------- scroll

struct ListFixture : Ui {
    ScrollContainer* list = nullptr;
    VBox* box = nullptr;
    std::vector<Button*> rows;
    void SetUp() override {
        list = tree.root()->add_child(std::make_unique<ScrollContainer>());
        list->set_rect({{100, 50}, {600, 300}});
        box = list->add_child(std::make_unique<VBox>());
        box->separation = 8;
        for (int i = 0; i < 20; ++i) {
            auto* r = box->add_child(std::make_unique<Button>());
            r->min_size = {0, 50};
            rows.push_back(r);
        }
        // Rows have no places until this runs, and the tests read positions and scroll straight
        // away.
        list->update_layout({1280, 720});
    }
};

TEST_F(ListFixture, BarRangeAndContentPlaces) {
    // get_max is the whole content length, not the furthest scroll; that is this less the page,
    // 852, as the clamping checks below show.
    EXPECT_FLOAT_EQ(list->get_max(), 20 * 50 + 19 * 8);
    EXPECT_FLOAT_EQ(list->get_page(), 300);
    EXPECT_FLOAT_EQ(rows[3]->position.y, 3 * 58);
    // The bar has a strip of its own at the side, so rows are narrower than the list by its width.
    EXPECT_FLOAT_EQ(rows[3]->size.x, 600 - list->bar_width);
    list->set_scroll(100000);
    EXPECT_EQ(list->get_scroll(), 1152 - 300);
    list->set_scroll(-5);
    EXPECT_EQ(list->get_scroll(), 0);
}

// Rows wholly outside the list, farther than the cull margin, are not drawn
// at all; rows in view, half in view or within the margin are.
TEST_F(ListFixture, RowsFarOutsideThePageAreNotDrawn) {
    // Without antialiasing the corners lie on the rows' exact edges, which the two checks at the
    // end compare with.
    for (Button* r : rows) r->style_normal = {.bg = Color(0.2f, 0.1f, 0.05f), .antialiased = false};
    list->set_scroll(300);  // content 300..600 shows
    Canvas c;
    c.begin_frame({1280, 720});
    tree.draw(c);
    // Start values beyond any screen position, so the first vertex replaces both; had nothing been
    // drawn, they would stay and the checks would fail.
    float lo = 1e9f, hi = -1e9f;
    for (auto& [id, L] : c.layers())
        for (const Vertex& v : L.vertices) {
            lo = std::min(lo, v.y);
            hi = std::max(hi, v.y);
        }
    // Drawn: rows 4 (232..282, within 64 of the page's top) to 11 (638..688).
    EXPECT_FLOAT_EQ(lo, 50 + 4 * 58 - 300);
    EXPECT_FLOAT_EQ(hi, 50 + 11 * 58 + 50 - 300);
}

TEST_F(ListFixture, ScrollTheLeastBringsARowJustIntoView) {
    // From above: row 10 (580..630) ends at the page's bottom edge.
    ASSERT_TRUE(list->ensure_visible(*rows[10]));
    EXPECT_EQ(list->get_scroll(), 630 - 300);
    // Already whole in view: nothing moves.
    ASSERT_TRUE(list->ensure_visible(*rows[8]));
    EXPECT_EQ(list->get_scroll(), 330);
    // From below: its top meets the page's top edge.
    list->set_scroll(800);
    ASSERT_TRUE(list->ensure_visible(*rows[10]));
    EXPECT_EQ(list->get_scroll(), 580);
    // Not ours: refused.
    Button stray;
    EXPECT_FALSE(list->ensure_visible(stray));
}

TEST_F(ListFixture, RowsOutsideThePageAreNotHitAndTheWheelScrolls) {
    int fired = -1;
    // i is captured by value because the loop variable is gone when a press fires; fired is shared
    // by reference and tells which row was hit.
    for (int i = 0; i < 20; ++i) rows[static_cast<size_t>(i)]->on_pressed = [&, i] { fired = i; };
    // Row 6 (348..398) lies below the page (0..300): a press just under the list hits nothing.
    feed(mouse(true, {300, 50 + 360}));
    feed(mouse(false, {300, 50 + 360}));
    EXPECT_EQ(fired, -1);
    // Two notches of 80 each; from here on a screen point maps to content as y - 50 + 160.
    feed(wheel({300, 100}, -2));
    EXPECT_EQ(list->get_scroll(), 160);
    feed(mouse(true, {300, 50 + 10}));  // list y 170: between row 2 (116..166) and row 3 (174..224)
    feed(mouse(false, {300, 50 + 10}));
    EXPECT_EQ(fired, -1) << "the gap between rows";
    feed(mouse(true, {300, 50 + 20}));  // list y 180: row 3 (174..224)
    feed(mouse(false, {300, 50 + 20}));
    EXPECT_EQ(fired, 3);
}

// ----------------------------------------------------------------- layout

TEST_F(Ui, GridSharesTheWidthEvenlyAndVBoxStacks) {
    auto* grid = tree.root()->add_child(std::make_unique<Grid>());
    grid->columns = 5;
    grid->h_gap = grid->v_gap = 8;
    // Four gaps of 8 leave 600 for five columns of 120. The height of 0 is a start value: the grid
    // grows to its lines.
    grid->set_rect({{0, 0}, {632, 0}});
    std::vector<Control*> cells;
    for (int i = 0; i < 12; ++i) {
        auto* c = grid->add_child(std::make_unique<Control>());
        c->min_size = {0, i == 7 ? 100.0f : 84.0f};
        cells.push_back(c);
    }
    grid->update_layout({1280, 720});
    EXPECT_FLOAT_EQ(cells[4]->position.x, 4 * (120 + 8));
    EXPECT_FLOAT_EQ(cells[4]->size.x, 120);
    EXPECT_FLOAT_EQ(cells[5]->position.y, 84 + 8);
    EXPECT_FLOAT_EQ(cells[5]->size.y, 100) << "a row is as tall as its tallest cell";
    EXPECT_FLOAT_EQ(cells[10]->position.y, 84 + 8 + 100 + 8);
    // Three lines, the last with two cells, and two gaps of 8: 284.
    EXPECT_FLOAT_EQ(grid->size.y, 84 + 100 + 84 + 16);

    auto* vb = tree.root()->add_child(std::make_unique<VBox>());
    vb->separation = 8;
    vb->set_rect({{0, 0}, {300, 0}});
    auto* a = vb->add_child(std::make_unique<Control>());
    a->min_size = {0, 68};
    auto* hidden = vb->add_child(std::make_unique<Control>());
    hidden->min_size = {0, 500};
    // A hidden child must take neither its 500 units nor a gap, so the next one starts at 68 + 8 =
    // 76.
    hidden->visible = false;
    auto* c = vb->add_child(std::make_unique<Control>());
    c->min_size = {0, 132};
    auto* anchored = c->add_child(std::make_unique<Control>());
    // Edges relative to the parent's box, left and top from its start, right and bottom from its
    // end. That makes it 234 wide and 52 high in a parent of 300 x 132.
    anchored->fill_parent({30, 70, -36, -10});
    vb->update_layout({1280, 720});
    EXPECT_FLOAT_EQ(c->position.y, 76);
    EXPECT_FLOAT_EQ(vb->size.y, 68 + 8 + 132);
    EXPECT_FLOAT_EQ(anchored->position.x, 30);
    EXPECT_FLOAT_EQ(anchored->size.x, 300 - 30 - 36);
    EXPECT_FLOAT_EQ(anchored->size.y, 132 - 70 - 10);
    EXPECT_EQ(anchored->get_global_rect().pos, Vec2(30, 76 + 70));
}

// Cover takes the larger of the two scales, max(0.5, 1) = 1, and cuts 50 texels off each side.
// Keep takes the smaller, 0.5, shows the whole picture at 100 x 50 and leaves 25 free above and
// below.
TEST(PicturePlace, CoverCropsTheMiddleAndKeepCentredLetterboxes) {
    // 200 x 100 picture in a 100 x 100 box: cover shows the middle 100 x 100 texels.
    auto cover = Picture::place(PictureFit::COVER, {100, 100}, {200, 100});
    EXPECT_EQ(cover.dst.size, Vec2(100, 100));
    EXPECT_EQ(cover.src.pos, Vec2(50, 0));
    EXPECT_EQ(cover.src.size, Vec2(100, 100));
    auto keep = Picture::place(PictureFit::KEEP_CENTERED, {100, 100}, {200, 100});
    EXPECT_EQ(keep.dst.pos, Vec2(0, 25));
    EXPECT_EQ(keep.dst.size, Vec2(100, 50));
    EXPECT_EQ(keep.src.size, Vec2(200, 100));
}

// ----------------------------------------------------------- input passes

struct First : Node {
    std::vector<std::string>* log;
    bool take = false;
    First(std::vector<std::string>* l) : log(l) {}
    void input(InputEvent& e) override {
        log->push_back("first");
        if (take) e.handled = true;
    }
};
// Takes part in the last pass through the UnhandledInput base. The tag tells two of these apart in
// the log, and so shows the order within that pass.
struct Late : Node, UnhandledInput {
    std::vector<std::string>* log;
    std::string tag;
    bool take = false;
    Late(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void unhandled_input(InputEvent& e) override {
        log->push_back(tag);
        if (take) e.handled = true;
    }
};
// Logs but never marks the event itself: whether the event ends here is left to mouse_filter,
// which the cases switch between STOP and PASS.
struct Widget : Control {
    std::vector<std::string>* log;
    Widget(std::vector<std::string>* l) : log(l) {}
    void gui_input(InputEvent&) override { log->push_back("widget"); }
};

struct Passes : Ui {
    std::vector<std::string> log;
    First* first = nullptr;
    Widget* widget = nullptr;
    Late *low = nullptr, *top = nullptr;
    // The adding order is part of the test. first comes after the widget and still must see events
    // before it, since passes go ahead of tree order; top is added after low and must be asked
    // before it.
    void SetUp() override {
        low = tree.root()->add_child(std::make_unique<Late>(&log, "unhandled low"));
        widget = tree.root()->add_child(std::make_unique<Widget>(&log));
        widget->set_rect({{0, 0}, {100, 100}});
        widget->mouse_filter = MouseFilter::PASS;
        first = tree.root()->add_child(std::make_unique<First>(&log));
        top = tree.root()->add_child(std::make_unique<Late>(&log, "unhandled top"));
    }
};

TEST_F(Passes, EachPassStopsAtTheFirstHandlerThatTakesTheEvent) {
    struct Case {
        bool first_takes, widget_stops, top_takes;
        std::vector<std::string> want;
        int pass;
    };
    const Case cases[] = {
        {true, false, false, {"first"}, 1},
        {false, true, false, {"first", "widget"}, 2},
        {false, false, true, {"first", "widget", "unhandled top"}, 3},
        {false, false, false, {"first", "widget", "unhandled top", "unhandled low"}, 0},
    };
    for (const Case& c : cases) {
        // The nodes are shared by all cases, so log and switches are set anew each time.
        log.clear();
        first->take = c.first_takes;
        widget->mouse_filter = c.widget_stops ? MouseFilter::STOP : MouseFilter::PASS;
        top->take = c.top_takes;
        InputEvent e = mouse(true, {50, 50});
        // Fed directly and not through feed, so that the handled mark comes back in e.
        tree.feed_input(e);
        // Lets go of any hold the press made, so the next case starts free. It also adds log
        // entries of its own, which is why only the beginning of the log is compared.
        feed(mouse(false, {50, 50}));
        // A log shorter than expected is compared whole; cutting it at want.size() would run past
        // its end.
        EXPECT_EQ(log.size() >= c.want.size()
                      ? std::vector<std::string>(log.begin(), log.begin() + c.want.size())
                      : log,
                  c.want);
        // pass numbers the pass that takes the event, 1 to 3, and 0 means that none did. With STOP
        // the mark comes from the router's handling of the filter, not from the widget's own code.
        EXPECT_EQ(e.handled, c.pass != 0);
    }
}

TEST_F(Passes, KeysSkipUnfocusedWidgetsAndKeepTheirRepeatMark) {
    std::vector<bool> repeats;
    struct Keys : Node, UnhandledInput {
        std::vector<bool>* r;
        explicit Keys(std::vector<bool>* x) : r(x) {}
        void unhandled_input(InputEvent& e) override { r->push_back(e.repeat); }
    };
    tree.root()->add_child(std::make_unique<Keys>(&repeats));
    feed(key(Key::DOWN));
    feed(key(Key::DOWN, true));
    // Checked before the touches go in, since this node logs each event that reaches the last
    // pass, whatever its type.
    EXPECT_EQ(repeats, (std::vector<bool>{false, true}));
    // Touches reach the last pass with their index; their mouse copies keep the mark.
    struct Touches : Node, UnhandledInput {
        std::vector<std::pair<int, bool>> seen;
        void unhandled_input(InputEvent& e) override { seen.emplace_back(e.finger, e.emulated); }
    };
    auto* touches = tree.root()->add_child(std::make_unique<Touches>());
    InputEvent t;
    t.type = T::TOUCH;
    t.pressed = true;
    t.finger = 2;
    t.pos = {500, 500};
    // At (500, 500), well off the widget, so both the touch and its mouse copy go through to the
    // last pass. The copy has the default finger 0 and is known by its emulated mark.
    feed(t);
    feed(mouse(true, {500, 500}, true));
    EXPECT_EQ(touches->seen, (std::vector<std::pair<int, bool>>{{2, false}, {0, true}}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "widget"), 0);
    widget->grab_focus();
    // With the focus the widget does get the key. Its filter is PASS, so the key goes on and no
    // pass takes it, hence the 0 below.
    feed(key(Key::ENTER));
    EXPECT_EQ(std::count(log.begin(), log.end(), "widget"), 1);
    EXPECT_EQ(router.last_pass(), 0);
}

TEST_F(Passes, AHigherLayerIsOnTopWhateverTheTreeOrder) {
    auto* over = tree.root()->add_child(std::make_unique<Button>());
    over->set_rect({{0, 0}, {100, 100}});
    // Added first but on the higher layer. By tree order the later button would be on top, so the
    // press tells which of the two rules decides.
    over->layer = 8;
    auto* under = tree.root()->add_child(std::make_unique<Button>());
    under->set_rect({{0, 0}, {100, 100}});
    under->layer = 5;
    int o = 0, u = 0;
    over->on_pressed = [&] { ++o; };
    under->on_pressed = [&] { ++u; };
    feed(mouse(true, {50, 50}));
    feed(mouse(false, {50, 50}));
    EXPECT_EQ(o, 1);
    EXPECT_EQ(u, 0);
}

TEST_F(Ui, AFirstPassDragThatTakesTheReleaseFreesTheWidgetHold) {
    // A list's own drag: it lets the press through, then takes the moves and the release.
    struct Drag : Node {
        bool on = false;
        void input(InputEvent& e) override {
            // The press finds on still false and goes through to the row; the first motion turns
            // it on, and from then on moves and releases end here.
            if (e.type == T::MOUSE_MOTION) on = true;
            if (on && (e.type == T::MOUSE_MOTION || (e.type == T::MOUSE_BUTTON && !e.pressed)))
                e.handled = true;
        }
    };
    auto* row = tree.root()->add_child(std::make_unique<Button>());
    row->set_rect({{0, 0}, {100, 100}});
    auto* other = tree.root()->add_child(std::make_unique<Button>());
    other->set_rect({{200, 0}, {100, 100}});
    auto* drag = tree.root()->add_child(std::make_unique<Drag>());
    int fired = 0;
    other->on_pressed = [&] { ++fired; };
    feed(mouse(true, {50, 50}));
    EXPECT_TRUE(row->is_pressing());
    feed(motion({50, 90}));
    // Taken in the first pass, so the row never sees it. The router still has to drop its hold, or
    // the next press would belong to a stale widget.
    feed(mouse(false, {50, 90}));
    EXPECT_FALSE(row->is_pressing());
    EXPECT_EQ(router.pointer_holder(), nullptr);
    // Turned off while the node is still there; after the frame the pointer must not be used.
    drag->on = false;
    drag->queue_free();
    frame();
    feed(mouse(true, {250, 50}));
    feed(mouse(false, {250, 50}));
    EXPECT_EQ(fired, 1);
}

// ----------------------------------------------------------------- tweens

TEST_F(Ui, TweensReachTheirEndExactlyAndCallBackOnce) {
    auto* owner = tree.root()->add_child(std::make_unique<Control>());
    owner->opacity = 0.2f;
    owner->position = {10, 10};
    owner->scale = {1, 1};
    int calls = 0;
    Tween* t = Tween::make(*owner);
    // The three parts run side by side with their own lengths, and the tween is finished when the
    // longest, 0.4 s, is done.
    t->to(&owner->opacity, 0.7f, 0.4)
        .to(&owner->position, {333.3f, -17.1f}, 0.25)
        .to(&owner->scale, {1.1f, 1.1f}, 0.1);
    t->on_finished = [&] { ++calls; };
    bool seen_between = false;
    for (int i = 0; i < 60; ++i) {
        frame();
        // Eleven frames, about 0.18 s: the scale (0.1 s) has arrived, position (0.25 s) and
        // opacity (0.4 s) are still on their way.
        if (i == 10) {
            seen_between = owner->opacity > 0.2f && owner->opacity < 0.7f && owner->position.x > 10 &&
                           owner->position.x < 333.3f && owner->scale == Vec2(1.1f, 1.1f);
            EXPECT_EQ(calls, 0);
        }
    }
    EXPECT_TRUE(seen_between);
    // Compared exactly on purpose: the end value itself must be set, not a sum of small steps that
    // comes close. The 60 frames last a full second, so extra calls after the end would show too.
    EXPECT_EQ(owner->opacity, 0.7f);
    EXPECT_EQ(owner->position, Vec2(333.3f, -17.1f));
    EXPECT_EQ(owner->scale, Vec2(1.1f, 1.1f));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(owner->children().empty()) << "a finished tween frees itself";
}

TEST_F(Ui, AStoppedTweenStaysWhereItStandsAndANewOneStartsFromThere) {
    auto* owner = tree.root()->add_child(std::make_unique<Control>());
    owner->opacity = 0;
    int calls = 0;
    Tween* t = Tween::make(*owner);
    t->to(&owner->opacity, 1.0f, 0.4);
    t->on_finished = [&] { ++calls; };
    for (int i = 0; i < 12; ++i) frame();  // 0.2 s
    // Stops without finishing: the value stays, and on_finished must not be called, which is
    // checked at the end with calls.
    t->stop();
    float reached = owner->opacity;
    EXPECT_NEAR(reached, 0.5f, 1e-4);
    Tween* back = Tween::make(*owner);
    // Starts from the value now in the field. After one frame of 0.4 s it must be a little under
    // 0.5; a start from 1 or a jump to 0 would fall outside the two bounds.
    back->to(&owner->opacity, 0.0f, 0.4);
    int back_calls = 0;
    back->on_finished = [&] { ++back_calls; };
    frame();
    EXPECT_LT(owner->opacity, reached);
    EXPECT_GT(owner->opacity, 0.4f);
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(owner->opacity, 0.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(back_calls, 1);
    // At once: set on the next step, called back once.
    Tween* now = Tween::make(*owner);
    // A length of zero must not divide or wait: the first frame sets the value, and the second
    // shows that the callback is not repeated.
    now->to(&owner->opacity, 1.0f, 0);
    int now_calls = 0;
    now->on_finished = [&] { ++now_calls; };
    frame();
    frame();
    EXPECT_EQ(owner->opacity, 1.0f);
    EXPECT_EQ(now_calls, 1);
}

}  // namespace

// A label given a baseline draws its letters there, whatever its box and
// vertical alignment: the same text moves by exactly the difference.
TEST(LabelBaseline, PlacesTheLettersNotTheFacesBox) {
    auto font = Font::load(test::font_chain());
    ASSERT_TRUE(font);
    // Draws one label by itself, without a tree, and returns the highest point of what it drew.
    // Layout and begin_frame have to come before draw, and set_layer(1) names the layer that is
    // read back below.
    auto glyph_top = [&](float baseline, VAlign v) {
        Label l;
        l.font = font;
        l.font_size = 30;
        l.text = "زمرو";
        l.valign = v;
        l.baseline = baseline;
        l.set_rect({{0, 0}, {300, 90}});
        l.update_layout({1280, 720});
        Canvas c;
        c.begin_frame({1280, 720});
        c.set_layer(1);
        l.draw(c);
        float top = 1e9f;
        for (const Vertex& v : c.layers().at(1).vertices) top = std::min(top, v.y);
        return top;
    };
    // A baseline of -1 stands for none given, so the box and the alignment decide.
    float by_box = glyph_top(-1, VAlign::TOP);
    float at_40 = glyph_top(40, VAlign::TOP);
    // At the top of the box the baseline lies one ascent down, so asking for 40 moves the letters
    // by 40 less that ascent.
    EXPECT_FLOAT_EQ(at_40 - by_box, 40 - font->ascent(30));
    // Another alignment with the same baseline changes nothing, and 12 more of baseline moves the
    // letters by 12.
    EXPECT_FLOAT_EQ(glyph_top(40, VAlign::BOTTOM), at_40);
    EXPECT_FLOAT_EQ(glyph_top(52, VAlign::CENTER), at_40 + 12);
}
