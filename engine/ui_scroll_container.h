// A window onto a taller child: vertical scrolling only, by the wheel, the
// bar's grabber or code. It has no touch dragging of its own (a list that
// wants it does its own in the first input pass and calls set_scroll).
//
//   auto* scroll = layer->add_child(std::make_unique<ScrollContainer>());
//   auto* box = scroll->add_child(std::make_unique<VBox>());   // the first child control scrolls
//   ...
//   scroll->ensure_visible(row);          // scroll the least so that row shows whole
//   int at = scroll->get_scroll();  scroll->set_scroll(at + 300);
//
// The content is as wide as the container (less the bar while it shows) and
// at least its minimum height tall. Positions are whole units; set_scroll
// clamps to 0 .. max(0, get_max() - get_page()). The content is clipped to
// the container's rectangle, for drawing and for hits.
#pragma once

#include "engine/ui_control.h"

namespace zumro {

class ScrollContainer : public Control {
public:
    ScrollContainer() {
        mouse_filter = MouseFilter::PASS;
        clip_contents = true;
    }

    float bar_width = 8;
    float wheel_step = 80;  // units per wheel notch
    PanelStyle bar_style{.bg = Color(0, 0, 0, 0.25f), .radius = CornerRadii::all(4)};
    PanelStyle grabber_style{.bg = Color(1, 1, 1, 0.5f), .radius = CornerRadii::all(4)};
    float min_grabber = 24;

    int get_scroll() const { return _scroll; }
    void set_scroll(int v);
    // The bar's range and visible part: content height and container height.
    float get_max() const;
    float get_page() const { return size.y; }
    bool bar_shown() const { return get_max() > get_page(); }

    // Scrolls by the least amount that shows `c` (a descendant) whole; a
    // control taller than the page shows its top. False when c is not ours.
    bool ensure_visible(const Control& c);

    Control* content() const;
    void gui_input(InputEvent& e) override;
    void capture_lost() override { _dragging = false; }

protected:
    void layout_children() override;
    void draw_control(Canvas& c) override;

private:
    Rect2 _grabber_rect() const;
    int _scroll = 0;
    bool _dragging = false;
    float _drag_from_y = 0;
    int _drag_from_scroll = 0;
};

}  // namespace zumro
