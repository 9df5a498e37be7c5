// ListDrag: the menu list's own drag-scroll. A finger or the mouse that
// presses inside the list holds it; past 8 units of vertical movement the
// press becomes a drag that moves the list with the pointer and measures its
// speed; a quick release flings the list on as a glide that decays and stops
// at either end. A release that was no drag is a tap (with the touch UI).
//
//   ListDrag drag;
//   bool mine = drag.input(event, now_ms, list);   // first, for every event; mine: mark it handled
//   drag.glide(dt, list);                          // every frame
//   if (drag.press_refused(now_ms)) return;        // a row's own press after a drag
//
// `List` is what the drag moves: the menu, or a fake in tests. Touches are
// told by their touch index; the mouse is -1. A left-button event made from
// a touch counts as that touch, so a tap is taken once. Units: canvas units,
// times in milliseconds, speeds in units per second (positive = further down
// the list). Plain C++; main thread.
#pragma once

#include <cstdint>

#include "engine/input.h"

namespace zumro {

class ListDrag {
public:
    static constexpr int NONE = -2;  // no pointer holds the list
    static constexpr int MOUSE = -1;
    static constexpr float DRAG_FROM = 8;         // vertical units before a press is a drag
    static constexpr float MOVED_PRESS = 9;       // a press that moved farther is no tap
    static constexpr float SLIDER_MARGIN = 8;     // a press this near a slider leaves the list alone
    static constexpr double BLOCKING_SPEED = 40;  // a press on a faster glide stops it and is no tap
    static constexpr double MAX_SPEED = 7000;
    static constexpr double STOP_SPEED = 14;
    static constexpr double DECAY = 2.6;  // per second: speed × exp(-2.6 t)
    static constexpr int64_t FLING_WINDOW_MS =
        120;                                   // a release later than this after the last move does not fling
    static constexpr int64_t REFUSE_MS = 180;  // row presses refused this long after a drag

    class List {
    public:
        virtual ~List() = default;
        virtual bool contains(Vec2 p) const = 0;     // inside the list's rectangle
        virtual bool near_slider(Vec2 p) const = 0;  // within SLIDER_MARGIN of a slider of the page
        virtual int scroll() const = 0;              // the list's real position
        virtual void set_scroll(int v) = 0;          // the list clamps it to its range
        // The press at `start` became a drag: the row under it forgets its press.
        virtual void drag_started(Vec2 start) = 0;
        virtual void tapped(Vec2 p) = 0;
        virtual bool touch_ui() const = 0;
    };

    // One input event; true when the drag took it (it is to be marked handled).
    bool input(const InputEvent& e, int64_t now_ms, List& list);
    // Every frame, delta in seconds.
    void glide(double delta, List& list);
    // A glide from where the list stands (the scroll buttons).
    void start_glide(double speed, List& list);
    // Lets go of the list without a tap or a fling (the menu was hidden).
    void cancel();
    // A row's own press now is no press: it stopped a glide, moved, became a
    // drag, or came right after one.
    bool press_refused(int64_t now_ms) const;
    bool holding() const { return drag_id != NONE; }

    int drag_id = NONE;
    Vec2 drag_start{0, 0}, drag_last{0, 0};
    int64_t drag_last_ms = 0;
    double drag_from = 0;
    bool drag_on = false;
    bool press_blocked = false;
    float press_max = 0;
    int64_t drag_end_ms = -1000;
    double scroll_vel = 0;
    double scroll_f = 0;

private:
    void _down(int id, Vec2 p, int64_t now, List& list);
    bool _move(int id, Vec2 p, int64_t now, List& list);
    bool _up(int id, Vec2 p, int64_t now, List& list);
};

}  // namespace zumro
