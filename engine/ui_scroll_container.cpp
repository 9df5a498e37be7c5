/*
 * Keeps one whole number, _scroll, and derives the content's place and the grabber's from it. The
 * wheel, the grabber and ensure_visible() change it through set_scroll(), which clamps it and lays
 * the children out at once. The layout clamps it again, since the content or the container may
 * have changed size in the meantime. A grabber drag remembers where it began and lasts until the
 * release or the loss of the capture.
 */
#include "engine/ui_scroll_container.h"

#include <algorithm>
#include <cmath>

namespace zumro {

Control* ScrollContainer::content() const {
    for (auto& n : children())
        if (auto* c = dynamic_cast<Control*>(n.get())) return c;
    return nullptr;
}

float ScrollContainer::get_max() const {
    Control* c = content();
    return c ? std::max(c->get_min_size().y, 0.0f) : 0;
}

void ScrollContainer::set_scroll(int v) {
    // Content 1000 tall in a page of 300 scrolls to 700 at most; content shorter than the page
    // stays at 0.
    int top = static_cast<int>(std::max(0.0f, std::round(get_max() - get_page())));
    _scroll = std::clamp(v, 0, top);
    if (Control* c = content()) c->position.y = static_cast<float>(-_scroll);
    // Children follow at once: hit tests between frames see the new places.
    layout_children();
}

bool ScrollContainer::ensure_visible(const Control& target) {
    Control* box = content();
    if (!box) return false;
    // Places as of now, not of the last frame.
    Control* root = this;
    while (root->parent_control()) root = root->parent_control();
    root->update_layout();
    float y = 0;
    const Control* c = &target;
    // Adds up the places from the target to the content, leaving out the content's own position,
    // which is the scroll itself. The sum therefore does not depend on how far the list is
    // scrolled.
    while (c && c != box) {
        y += c->position.y;
        c = c->parent_control();
    }
    // The walk ran past the top-level control without meeting the content, so the target is not
    // inside it.
    if (!c) return false;
    float top = y, bottom = y + target.size.y;
    float page = get_page();
    int s = _scroll;
    // With a page of 300 scrolled to 100, a row at 350 to 450 ends below 400 and moves the scroll
    // to 150; a row starting at 50 moves it to 50. Floor and ceil round outwards, so no fraction
    // of the row is cut off.
    if (top < static_cast<float>(s) || bottom - top > page)
        s = static_cast<int>(std::floor(top));
    else if (bottom > static_cast<float>(s) + page)
        s = static_cast<int>(std::ceil(bottom - page));
    set_scroll(s);
    return true;
}

void ScrollContainer::layout_children() {
    Control* box = content();
    if (!box) return;
    float w = size.x - (bar_shown() ? bar_width : 0);
    int top = static_cast<int>(std::max(0.0f, std::round(get_max() - get_page())));
    _scroll = std::clamp(_scroll, 0, top);
    box->position = {0, static_cast<float>(-_scroll)};
    // Short content is stretched to the container's height.
    box->size = {std::max(0.0f, w), std::max(box->get_min_size().y, size.y)};
    layout_child(*box);
    // Other children (overlays of the container) keep their anchors.
    for_each_child_control([&](Control& c) {
        if (&c == box) return;
        if (c.anchored) {
            c.position = size * Vec2(c.anchors.left, c.anchors.top) + Vec2(c.offsets.left, c.offsets.top);
            // The far edge less the position just set, so this must come after it.
            c.size = size * Vec2(c.anchors.right, c.anchors.bottom) +
                     Vec2(c.offsets.right, c.offsets.bottom) - c.position;
        }
        layout_child(c);
    });
}

Rect2 ScrollContainer::_grabber_rect() const {
    float max = get_max(), page = get_page();
    if (max <= 0) return {{size.x - bar_width, 0}, {bar_width, size.y}};
    // The grabber takes the page's share of the bar: page 300 of 1200 gives 75 of 300 units. The
    // inner min keeps the clamp's bounds in order when the container is shorter than min_grabber.
    float len = std::clamp(page / max * size.y, std::min(min_grabber, size.y), size.y);
    float travel = size.y - len;
    float range = std::max(1.0f, max - page);
    return {{size.x - bar_width, travel * static_cast<float>(_scroll) / range}, {bar_width, len}};
}

void ScrollContainer::gui_input(InputEvent& e) {
    if (e.type == InputEvent::Type::MOUSE_WHEEL) {
        // Left unhandled when there is nothing to scroll, so an outer control can use the wheel.
        if (!bar_shown() || e.wheel.y == 0) return;
        // +y is away from the player: up the list.
        set_scroll(_scroll - static_cast<int>(std::round(e.wheel.y * wheel_step)));
        e.handled = true;
        return;
    }
    Vec2 p = to_local(e.pos);
    if (e.type == InputEvent::Type::MOUSE_BUTTON && e.button == MouseButton::LEFT) {
        if (e.pressed && bar_shown() && p.x >= size.x - bar_width && p.x < size.x && p.y >= 0 &&
            p.y < size.y) {
            Rect2 g = _grabber_rect();
            if (!g.has_point(p)) {
                // A press beside the grabber moves it there first.
                float range = std::max(1.0f, get_max() - get_page());
                float travel = std::max(1.0f, size.y - g.size.y);
                // Puts the grabber's middle under the pointer, as far as the ends allow. The drag
                // start is recorded after this, so the following motion goes on from the new
                // place.
                set_scroll(static_cast<int>(std::round((p.y - g.size.y * 0.5f) / travel * range)));
            }
            _dragging = true;
            _drag_from_y = p.y;
            _drag_from_scroll = _scroll;
            e.handled = true;
        } else if (!e.pressed && _dragging) {
            _dragging = false;
            e.handled = true;
        }
        return;
    }
    if (e.type == InputEvent::Type::MOUSE_MOTION && _dragging) {
        Rect2 g = _grabber_rect();
        float range = std::max(1.0f, get_max() - get_page());
        float travel = std::max(1.0f, size.y - g.size.y);
        // Measured from the start of the drag, not from the last motion, so rounding does not add
        // up. With range 900 and travel 225, 10 units of pointer make 40 of scroll.
        set_scroll(_drag_from_scroll + static_cast<int>(std::round((p.y - _drag_from_y) / travel * range)));
        e.handled = true;
    }
}

void ScrollContainer::draw_control(Canvas& c) {
    if (!bar_shown()) return;
    float o = effective_opacity();
    bar_style.draw(c, {{size.x - bar_width, 0}, {bar_width, size.y}}, o);
    grabber_style.draw(c, _grabber_rect(), o);
}

}  // namespace zumro
