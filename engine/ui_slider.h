// A horizontal slider from `min_value` (left) to `max_value` (right) in
// steps of `step`.
//
//   auto* s = row->add_child(std::make_unique<Slider>());
//   s->min_value = 0;  s->max_value = 100;  s->step = 5;
//   s->set_value_no_signal(70);
//   s->scrollable = false;                       // the wheel scrolls the list instead
//   s->on_value_changed = [](double v) { ... };
//   s->on_drag_ended = [](bool changed) { if (changed) save(); };
//
// A left press anywhere on it starts a drag: on the grabber the grabber
// follows the pointer from where it was taken, elsewhere on the track the
// value jumps under the pointer first. The release ends the drag, so a click
// on the track is a drag that ends, with changed true when the value moved.
// The track is drawn `track` style, as tall as its vertical content margins
// (its border widths when it has none) and centred; the filled part up to
// the grabber's centre with `fill`; the grabber picture centred on the value
// (a disc of the fill colour without one).
#pragma once

#include <functional>
#include <memory>

#include "engine/texture.h"
#include "engine/ui_control.h"

namespace zumro {

class Slider : public Control {
public:
    Slider();

    double min_value = 0, max_value = 100, step = 1;
    bool scrollable = true;  // the wheel moves it by one step
    PanelStyle track, fill;
    std::shared_ptr<Texture> grabber;

    std::function<void(double)> on_value_changed;
    std::function<void()> on_drag_started;
    std::function<void(bool changed)> on_drag_ended;

    double get_value() const { return _value; }
    void set_value(double v);
    void set_value_no_signal(double v) { _value = snapped(v); }
    // v rounded to the step from min_value and held within the range.
    double snapped(double v) const;
    bool is_dragging() const { return _dragging; }

    // The value whose grabber centre lies at local x.
    double value_at(float x) const;
    float grabber_x() const;  // local x of the grabber's centre
    Vec2 grabber_size() const;

    Vec2 get_min_size() const override;
    void gui_input(InputEvent& e) override;
    void capture_lost() override;

protected:
    void draw_control(Canvas& c) override;

private:
    double _value = 0;
    bool _dragging = false;
    double _drag_start_value = 0;
    float _grab_offset = 0;
};

}  // namespace zumro
