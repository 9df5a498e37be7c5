// The menu list's own drag-scroll on a fake list with a hand-driven clock:
// when a press becomes a drag, the speed filter, fling and glide, presses
// that stop a glide, sliders, taps, several fingers and touch copies.
#include "scripts/list_drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/scripts/input_events.h"

using namespace zumro;

namespace {

// A list 480 high over content that scrolls 0..2000.
class FakeList : public ListDrag::List {
public:
    Rect2 rect{{600, 200}, {660, 480}};
    int pos = 0, max = 2000;
    bool touch = true;
    std::vector<Rect2> sliders;
    std::vector<Vec2> taps, drags;

    bool contains(Vec2 p) const override { return rect.has_point(p); }
    bool near_slider(Vec2 p) const override {
        for (Rect2 r : sliders) {
            Vec2 m(ListDrag::SLIDER_MARGIN, ListDrag::SLIDER_MARGIN);
            if (Rect2{r.pos - m, r.size + m * 2.0f}.has_point(p)) return true;
        }
        return false;
    }
    int scroll() const override { return pos; }
    void set_scroll(int v) override { pos = std::clamp(v, 0, max); }
    void drag_started(Vec2 start) override { drags.push_back(start); }
    void tapped(Vec2 p) override { taps.push_back(p); }
    bool touch_ui() const override { return touch; }
};

InputEvent touch_ev(int finger, bool down, Vec2 p) {
    return test::touch_event(finger, down, p);
}
InputEvent drag_ev(int finger, Vec2 p) {
    return test::touch_drag_event(finger, p);
}
InputEvent mouse_ev(bool down, Vec2 p, bool emulated = false) {
    return test::mouse_button_event(down, p, emulated);
}
InputEvent motion_ev(Vec2 p, bool emulated = false) {
    return test::mouse_motion_event(p, {0, 1}, emulated);
}

struct Drag {
    ListDrag d;
    FakeList list;
    int64_t now = 10000;
    bool feed(const InputEvent& e) { return d.input(e, now, list); }
};

const Vec2 AT{900, 400};

}  // namespace

// Up to 8 units of vertical movement a press is still a press; past them
// it drags the list with the finger, and the row under the press forgets
// its press once. Sideways movement never drags, but past 9 units it is no
// tap and refuses the row's own press.
TEST(ListDrag, APressBecomesADragPastEightUnitsDown) {
    struct Case {
        Vec2 move;
        bool drag;
        bool tap;
    };
    for (Case c : {Case{{0, 8}, false, true}, Case{{0, -8}, false, true}, Case{{0, 9}, true, false},
                   Case{{0, -30}, true, false}, Case{{20, 0}, false, false}, Case{{9, 0}, false, true}}) {
        Drag t;
        t.list.pos = 500;
        EXPECT_FALSE(t.feed(touch_ev(0, true, AT)));
        t.now += 16;
        EXPECT_EQ(t.feed(drag_ev(0, AT + c.move)), c.drag) << c.move.x << "," << c.move.y;
        EXPECT_EQ(t.list.drags.size(), c.drag ? 1u : 0u);
        EXPECT_EQ(t.list.pos, c.drag ? 500 - static_cast<int>(c.move.y) : 500);
        t.now += 16;
        EXPECT_EQ(t.feed(touch_ev(0, false, AT + c.move)), c.drag);  // a drag's release is the drag's
        EXPECT_EQ(t.list.taps.size(), c.tap ? 1u : 0u) << c.move.x << "," << c.move.y;
        EXPECT_EQ(t.d.press_refused(t.now), !c.tap);
        EXPECT_FALSE(t.d.holding());
    }
}

// The speed is a filtered estimate: each move pulls it 0.4 of the way to
// 1.25 times the move's own speed, within ±7000 units per second.
TEST(ListDrag, SpeedFilterAndItsLimit) {
    Drag t;
    t.list.pos = 1000;
    t.feed(touch_ev(0, true, AT));
    t.now += 16;
    t.feed(drag_ev(0, AT + Vec2(0, -20)));  // 20 up in 16 ms: further down the list
    double v1 = 0.4 * (20 / 0.016 * 1.25);
    EXPECT_NEAR(t.d.scroll_vel, v1, 1e-9);
    t.now += 16;
    t.feed(drag_ev(0, AT + Vec2(0, -40)));
    EXPECT_NEAR(t.d.scroll_vel, v1 + (20 / 0.016 * 1.25 - v1) * 0.4, 1e-9);
    EXPECT_EQ(t.list.pos, 1040);
    // Two moves in the same millisecond count as one millisecond apart.
    t.feed(drag_ev(0, AT + Vec2(0, -400)));
    t.feed(drag_ev(0, AT + Vec2(0, 300)));
    EXPECT_EQ(t.d.scroll_vel, -ListDrag::MAX_SPEED);
    t.feed(drag_ev(0, AT + Vec2(0, -600)));
    EXPECT_EQ(t.d.scroll_vel, ListDrag::MAX_SPEED);
}

// A quick release flings the list on: it glides by its speed, slows by
// exp(-2.6 t) and stops under 14 units per second, or at an end of the list.
// A release more than 120 ms after the last move leaves it still.
TEST(ListDrag, FlingGlidesAndDecaysAndStopsAtTheEnd) {
    auto flick = [](int64_t hold_ms) {
        Drag t;
        t.list.pos = 500;
        t.feed(touch_ev(0, true, AT));
        for (int k = 1; k <= 4; ++k) {
            t.now += 10;
            t.feed(drag_ev(0, AT - Vec2(0, 30.0f * k)));
        }
        t.now += hold_ms;
        t.feed(touch_ev(0, false, AT - Vec2(0, 120)));
        return t;
    };
    Drag still = flick(121);
    EXPECT_EQ(still.d.scroll_vel, 0);
    still.d.glide(1.0 / 60, still.list);
    EXPECT_EQ(still.list.pos, 620);

    Drag t = flick(120);
    double v = t.d.scroll_vel;
    ASSERT_GT(v, 2000);
    double f = t.d.scroll_f;
    EXPECT_EQ(f, 620);
    const double dt = 1.0 / 60;
    t.d.glide(dt, t.list);
    EXPECT_EQ(t.list.pos, static_cast<int>(std::lround(f + v * dt)));
    EXPECT_NEAR(t.d.scroll_vel, v * std::exp(-2.6 * dt), 1e-9);
    // Left alone it slows below 14 units per second and stops.
    int frames = 0;
    while (t.d.scroll_vel != 0 && frames < 10000) {
        t.d.glide(dt, t.list);
        ++frames;
    }
    EXPECT_LT(frames, 10000);
    EXPECT_EQ(t.d.scroll_vel, 0);
    int rest = t.list.pos;
    t.d.glide(dt, t.list);
    EXPECT_EQ(t.list.pos, rest);

    // On a short list the glide meets the bottom: it stops there at once.
    Drag s = flick(0);
    s.list.max = 700;
    s.d.glide(dt, s.list);
    s.d.glide(dt, s.list);
    for (int k = 0; k < 30 && s.d.scroll_vel != 0; ++k) s.d.glide(dt, s.list);
    EXPECT_EQ(s.list.pos, 700);
    EXPECT_EQ(s.d.scroll_vel, 0);
    EXPECT_EQ(s.d.scroll_f, 700);
}

// A finger that lands on a list gliding faster than 40 units per second
// stops it and is no tap; on a slower glide the press is a tap as usual.
TEST(ListDrag, APressOnAGlideStopsItAndIsNoTap) {
    for (double speed : {41.0, 39.0}) {
        Drag t;
        t.list.pos = 800;
        t.d.start_glide(speed, t.list);
        t.feed(touch_ev(0, true, AT));
        EXPECT_EQ(t.d.scroll_vel, 0);
        t.now += 60;
        t.feed(touch_ev(0, false, AT));
        EXPECT_EQ(t.list.taps.size(), speed > 40 ? 0u : 1u) << speed;
        EXPECT_EQ(t.d.press_refused(t.now + 1000), speed > 40);
    }
}

// A press on a slider, or up to 8 units off it, leaves the list to the
// slider; so does a press outside the list.
TEST(ListDrag, SlidersAndTheOutsideKeepTheirPresses) {
    Rect2 slider{{700, 400}, {400, 40}};
    for (auto [p, takes] : std::vector<std::pair<Vec2, bool>>{{{900, 420}, false},
                                                              {{900, 392.5f}, false},
                                                              {{900, 391}, true},
                                                              {{691, 420}, true},
                                                              {{500, 420}, false},
                                                              {{900, 700}, false}}) {
        Drag t;
        t.list.sliders = {slider};
        t.feed(touch_ev(0, true, p));
        EXPECT_EQ(t.d.holding(), takes) << p.x << "," << p.y;
    }
}

// A tap is taken once: the touch taps, its mouse copies neither take the
// list nor tap again. The copy of a drag's release is the drag's as well.
// Without the touch UI a release is never a tap (the row takes its own press).
TEST(ListDrag, ATouchAndItsMouseCopyCountOnce) {
    Drag t;
    t.feed(touch_ev(0, true, AT));
    EXPECT_FALSE(t.feed(mouse_ev(true, AT, true)));
    EXPECT_EQ(t.d.drag_id, 0);
    t.feed(motion_ev(AT + Vec2(0, 30), true));  // a copy's motion moves nothing
    EXPECT_FALSE(t.d.drag_on);
    t.now += 40;
    t.feed(touch_ev(0, false, AT));
    EXPECT_FALSE(t.feed(mouse_ev(false, AT, true)));
    EXPECT_EQ(t.list.taps.size(), 1u);

    // The mouse copy may come while the touch still holds: it is that touch.
    Drag c;
    c.feed(touch_ev(0, true, AT));
    c.now += 40;
    c.feed(mouse_ev(false, AT, true));
    c.feed(touch_ev(0, false, AT));
    EXPECT_EQ(c.list.taps.size(), 1u);

    Drag m;
    m.list.touch = false;
    m.feed(mouse_ev(true, AT));
    EXPECT_EQ(m.d.drag_id, ListDrag::MOUSE);
    m.feed(mouse_ev(false, AT));
    EXPECT_TRUE(m.list.taps.empty());
    EXPECT_FALSE(m.d.press_refused(m.now + 200));
}

// The mouse drags the list as a finger does; its motion counts only while
// it holds the list.
TEST(ListDrag, TheMouseDragsWhileItHoldsTheList) {
    Drag t;
    t.list.pos = 300;
    EXPECT_FALSE(t.feed(motion_ev(AT + Vec2(0, 40))));
    t.feed(mouse_ev(true, AT));
    t.now += 16;
    EXPECT_TRUE(t.feed(motion_ev(AT + Vec2(0, 40))));
    EXPECT_EQ(t.list.pos, 260);
    EXPECT_TRUE(t.feed(mouse_ev(false, AT + Vec2(0, 40))));
    EXPECT_FALSE(t.feed(motion_ev(AT)));
    EXPECT_EQ(t.list.pos, 260);
}

// While one finger holds the list a second one neither takes it, moves it
// nor lets it go.
TEST(ListDrag, OtherFingersAreIgnoredWhileOneHolds) {
    Drag t;
    t.list.pos = 300;
    t.feed(touch_ev(0, true, AT));
    t.feed(touch_ev(1, true, AT + Vec2(50, 0)));
    EXPECT_EQ(t.d.drag_id, 0);
    t.now += 16;
    EXPECT_FALSE(t.feed(drag_ev(1, AT + Vec2(50, 60))));
    EXPECT_EQ(t.list.pos, 300);
    t.feed(touch_ev(1, false, AT + Vec2(50, 60)));
    EXPECT_TRUE(t.d.holding());
    t.feed(drag_ev(0, AT + Vec2(0, 20)));
    EXPECT_EQ(t.list.pos, 280);
}

// Row presses are refused for 180 ms after a drag or a moved press ends.
TEST(ListDrag, RowPressesWaitAfterADrag) {
    Drag t;
    t.feed(touch_ev(0, true, AT));
    t.now += 16;
    t.feed(drag_ev(0, AT + Vec2(0, 40)));
    t.now += 200;
    t.feed(touch_ev(0, false, AT + Vec2(0, 40)));
    int64_t end = t.now;
    t.list.touch = false;
    t.feed(mouse_ev(true, AT));  // a fresh press clears the last one's marks
    EXPECT_TRUE(t.d.press_refused(end + 179));
    EXPECT_FALSE(t.d.press_refused(end + 180));
}

// A hold whose release never comes (the menu was hidden meanwhile) is
// dropped, and a second press of the same pointer starts afresh.
TEST(ListDrag, ALostReleaseDoesNotKeepTheList) {
    Drag t;
    t.feed(touch_ev(0, true, AT));
    t.d.cancel();
    EXPECT_FALSE(t.d.holding());
    t.feed(mouse_ev(true, AT));
    t.feed(mouse_ev(true, AT + Vec2(0, 30)));
    EXPECT_EQ(t.d.drag_start.y, AT.y + 30);
}
