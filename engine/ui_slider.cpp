/*
 * Maps the value to the x of the grabber's centre and back, over a travel that stops half a
 * grabber short of each end. Presses, drags and the wheel change the value through set_value(),
 * which snaps it and reports it only if it differs from the stored one. A drag begins with a press
 * and ends once, by the release or by the loss of the capture, whichever comes first.
 */
#include "engine/ui_slider.h"

#include <algorithm>
#include <cmath>

namespace zumro {

Slider::Slider() {
    focusable = true;
    track = {.bg = Color(0.1f, 0.1f, 0.1f, 0.9f), .radius = CornerRadii::all(4), .margin = {0, 4, 0, 4}};
    fill = {.bg = Color(0.7f, 0.7f, 0.75f, 1), .radius = CornerRadii::all(4), .margin = {0, 4, 0, 4}};
}

double Slider::snapped(double v) const {
    // The range may run backwards, but std::clamp needs its bounds in order.
    double lo = std::min(min_value, max_value), hi = std::max(min_value, max_value);
    if (!std::isfinite(v)) v = lo;
    // Steps count from min_value, not from 0: with minimum 1 and step 2, 4.2 becomes 5. The clamp
    // comes last because a step can overshoot: in 0 to 10 with step 4, 10 rounds to 12 and is
    // brought back to 10.
    if (step > 0) v = min_value + std::round((v - min_value) / step) * step;
    return std::clamp(v, lo, hi);
}

void Slider::set_value(double v) {
    v = snapped(v);
    if (v == _value) return;
    // Stored before the callback runs, so a handler that sets the same value again returns at once
    // instead of looping.
    _value = v;
    if (on_value_changed) on_value_changed(v);
}

Vec2 Slider::grabber_size() const {
    if (grabber && grabber->ok())
        return {static_cast<float>(grabber->width()), static_cast<float>(grabber->height())};
    // Without a picture the grabber is a circle as wide as the slider is high, at least 16.
    float d = std::max(size.y, 16.0f);
    return {d, d};
}

Vec2 Slider::get_min_size() const {
    float track_h = std::max(track.min_size().y, track.border.top + track.border.bottom);
    // Uses a fixed 16 rather than grabber_size().y, which follows the current height and would
    // keep the minimum from shrinking again.
    float h = std::max(track_h, grabber && grabber->ok() ? static_cast<float>(grabber->height()) : 16.0f);
    return glm::max(min_size, Vec2(grabber_size().x, h));
}

float Slider::grabber_x() const {
    float gw = grabber_size().x;
    double span = max_value - min_value;
    float ratio = span != 0 ? static_cast<float>((_value - min_value) / span) : 0;
    // Width 200, grabber 20 and value 25 of 0 to 100 give 10 + 0.25 * 180 = 55. An empty range
    // puts the grabber at the left end.
    return gw * 0.5f + std::clamp(ratio, 0.0f, 1.0f) * std::max(0.0f, size.x - gw);
}

double Slider::value_at(float x) const {
    float gw = grabber_size().x;
    // The reverse of grabber_x(): x = 55 gives 45 / 180, a value of 25. At least 1, so a slider no
    // wider than its grabber does not divide by zero.
    float travel = std::max(1.0f, size.x - gw);
    double ratio = std::clamp((x - gw * 0.5f) / travel, 0.0f, 1.0f);
    return min_value + ratio * (max_value - min_value);
}

void Slider::capture_lost() {
    // A release has already ended the drag, so on_drag_ended is not called a second time.
    if (!_dragging) return;
    _dragging = false;
    if (on_drag_ended) on_drag_ended(_value != _drag_start_value);
}

void Slider::gui_input(InputEvent& e) {
    Vec2 p = to_local(e.pos);
    switch (e.type) {
        case InputEvent::Type::MOUSE_BUTTON:
            if (e.button != MouseButton::LEFT) return;
            if (e.pressed) {
                if (!has_global_point(e.pos)) return;
                _dragging = true;
                // Taken before a press on the track moves the value, so that on_drag_ended reports
                // this move as a change.
                _drag_start_value = _value;
                float gx = grabber_x(), gw = grabber_size().x;
                if (std::fabs(p.x - gx) <= gw * 0.5f) {
                    // Keeps the pointer's distance from the grabber's centre, so that taking hold
                    // of it off-centre does not make it jump.
                    _grab_offset = p.x - gx;
                } else {
                    _grab_offset = 0;
                    set_value(value_at(p.x));
                }
                if (on_drag_started) on_drag_started();
                e.handled = true;
            } else if (_dragging) {
                _dragging = false;
                e.handled = true;
                if (on_drag_ended) on_drag_ended(_value != _drag_start_value);
            }
            return;
        case InputEvent::Type::MOUSE_MOTION:
            if (!_dragging) return;
            set_value(value_at(p.x - _grab_offset));
            e.handled = true;
            return;
        case InputEvent::Type::MOUSE_WHEEL:
            if (!scrollable || e.wheel.y == 0) return;
            // Only the wheel's direction counts. Without a step, one event moves a twentieth of
            // the range: 5 for 0 to 100.
            set_value(_value + (e.wheel.y > 0 ? 1 : -1) * (step > 0 ? step : (max_value - min_value) / 20));
            e.handled = true;
            return;
        default:
            return;
    }
}

void Slider::draw_control(Canvas& c) {
    float o = effective_opacity();
    float th = std::max(track.min_size().y, track.border.top + track.border.bottom);
    if (th <= 0) th = std::min(size.y, 8.0f);
    Rect2 tr{{0, (size.y - th) * 0.5f}, {size.x, th}};
    track.draw(c, tr, o);
    float gx = grabber_x();
    float fh = std::max(fill.min_size().y, fill.border.top + fill.border.bottom);
    if (fh <= 0) fh = th;
    // The fill ends at the grabber's centre, and the grabber is drawn after it, over that end.
    fill.draw(c, {{0, (size.y - fh) * 0.5f}, {gx, fh}}, o);
    Vec2 gs = grabber_size();
    Vec2 at{gx - gs.x * 0.5f, (size.y - gs.y) * 0.5f};
    if (grabber && grabber->ok())
        c.draw_texture_rect(grabber->ref(), {at, gs}, Color(1, 1, 1, o));
    else
        c.draw_circle({gx, size.y * 0.5f}, gs.y * 0.5f, fill.bg.with_alpha(fill.bg.a * o), true);
}

}  // namespace zumro
