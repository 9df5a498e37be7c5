/*
 * Turns touch and left-mouse events into one scroll position and one speed for a List. _down()
 * records where the pointer and the list stand, _move() measures from that record, and _up() ends
 * the hold and reports a tap if the press neither moved nor stopped a glide. One pointer id holds
 * the list at a time; moves and releases of other ids are turned away. glide() works on the same
 * scroll_f and scroll_vel between events.
 */
#include "scripts/list_drag.h"

#include <algorithm>
#include <cmath>

namespace zumro {

bool ListDrag::input(const InputEvent& e, int64_t now, List& list) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::TOUCH:
            if (e.pressed) {
                _down(e.finger, e.pos, now, list);
                return false;
            }
            return _up(e.finger, e.pos, now, list);
        case T::TOUCH_DRAG:
            return _move(e.finger, e.pos, now, list);
        case T::MOUSE_BUTTON: {
            if (e.button != MouseButton::LEFT) return false;
            int id = MOUSE;
            if (e.emulated) {
                // The copy of a touch, which came first: it is that touch.
                if (drag_id >= 0) {
                    // The touch itself has already run _down(). A second run would find the speed
                    // at zero and clear press_blocked, so a press that stopped a glide would count
                    // as a tap.
                    if (e.pressed) return false;
                    id = drag_id;
                } else if (!drag_on) {
                    return false;
                }
            }
            if (e.pressed) {
                _down(id, e.pos, now, list);
                return false;
            }
            return _up(id, e.pos, now, list);
        }
        case T::MOUSE_MOTION:
            return drag_id == MOUSE && _move(MOUSE, e.pos, now, list);
        default:
            return false;
    }
}

void ListDrag::_down(int id, Vec2 p, int64_t now, List& list) {
    // A second press of the holder means its release was lost: it starts afresh.
    if (drag_id != NONE && drag_id != id) return;
    if (list.near_slider(p) || !list.contains(p)) {
        if (drag_id == id) drag_id = NONE;
        return;
    }
    drag_id = id;
    drag_start = drag_last = p;
    drag_last_ms = now;
    drag_from = scroll_f = list.scroll();
    drag_on = false;
    // Must read the speed before it is zeroed below.
    press_blocked = std::abs(scroll_vel) > BLOCKING_SPEED;
    press_max = 0;
    scroll_vel = 0;
}

bool ListDrag::_move(int id, Vec2 p, int64_t now, List& list) {
    if (drag_id == NONE || id != drag_id) return false;
    float dy = p.y - drag_start.y;
    press_max = std::max(press_max, std::hypot(p.x - drag_start.x, p.y - drag_start.y));
    if (!drag_on && std::abs(dy) > DRAG_FROM) {
        drag_on = true;
        list.drag_started(drag_start);
    }
    if (!drag_on) return false;
    // Measured from the press, not from the last move, so rounding does not add up. Pressed at y
    // 300 with the list at 100, a pointer at y 280 gives dy -20 and scroll 120.
    scroll_f = drag_from - dy;
    list.set_scroll(static_cast<int>(std::lround(scroll_f)));
    // At least 1 ms, so two moves with the same time do not divide by zero.
    double dt = std::max(0.001, static_cast<double>(now - drag_last_ms) / 1000.0);
    double v = -(p.y - drag_last.y) / dt * 1.25;
    // Takes 40% of the step towards the new speed: from rest, 10 units up in 16 ms gives v 781 and
    // a speed of 312.
    scroll_vel = std::clamp(scroll_vel + (v - scroll_vel) * 0.4, -MAX_SPEED, MAX_SPEED);
    drag_last = p;
    drag_last_ms = now;
    return true;
}

bool ListDrag::_up(int id, Vec2 p, int64_t now, List& list) {
    if (drag_id == NONE || id != drag_id) return false;
    drag_id = NONE;
    if (drag_on || press_max > MOVED_PRESS) {
        drag_end_ms = now;
    } else if (!press_blocked && list.touch_ui()) {
        list.tapped(p);
    }
    if (!drag_on) return false;
    if (now - drag_last_ms > FLING_WINDOW_MS) scroll_vel = 0;
    return true;
}

void ListDrag::glide(double delta, List& list) {
    if (drag_id != NONE || std::abs(scroll_vel) < STOP_SPEED) {
        scroll_vel = 0;
        return;
    }
    scroll_f += scroll_vel * delta;
    int want = static_cast<int>(std::lround(scroll_f));
    list.set_scroll(want);
    // The list clamps what it is given. At the top, a want of -12 leaves it at 0, and the glide
    // ends there.
    if (std::abs(list.scroll() - want) > 1) {
        // It met the top or the bottom.
        scroll_vel = 0;
        scroll_f = list.scroll();
    }
    scroll_vel *= std::exp(-DECAY * delta);
}

void ListDrag::start_glide(double speed, List& list) {
    scroll_f = list.scroll();
    scroll_vel = speed;
}

void ListDrag::cancel() {
    drag_id = NONE;
    scroll_vel = 0;
}

bool ListDrag::press_refused(int64_t now) const {
    // The first three tests still hold after the release, until _down() accepts a new press and
    // resets them.
    return press_blocked || press_max > MOVED_PRESS || drag_on || now - drag_end_ms < REFUSE_MS;
}

}  // namespace zumro
