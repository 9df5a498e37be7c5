// The base of every widget: a rectangle on a screen layer, laid out by its
// parent, drawn in its own units, and reached by pointer events through the
// input router's widget pass (engine/input_router.h).
//
//   auto* panel = layer_node->add_child(std::make_unique<Panel>());
//   panel->set_rect({{40, 40}, {400, 300}});               // fixed place
//   auto* title = panel->add_child(std::make_unique<Label>());
//   title->fill_parent({16, 8, -16, -8});                  // anchors 0,0,1,1 + offsets
//   title->mouse_filter = MouseFilter::IGNORE;
//
// Layout: a control whose parent is no control ("top-level") takes the
// canvas viewport as its parent's size; it lays out its whole subtree every
// frame (process and draw) and whenever the router is about to hit-test. An
// anchored child gets its rectangle from its parent's size (edge = anchor x
// parent + offset);
// containers (VBox, Grid, ScrollContainer) place their children themselves.
// A size is never below get_min_size(). `position` is relative to the
// parent; `scale` grows it about `pivot` (local units); `opacity` multiplies
// down the tree. A control with `clip_contents` clips its descendants'
// drawing and their hit area to its rectangle; a descendant that lies wholly
// outside the clip, more than CULL_MARGIN beyond it (room for letters that
// reach past their box), is not drawn at all, so a long list costs only its
// visible rows.
//
// Mouse filter: STOP takes a pointer press or motion that reaches it (marks
// it handled); PASS looks at it and lets it bubble to the parent controls;
// IGNORE is never hit (its children still are). Wheel events bubble past
// controls that do not use them.
//
// Widgets belong on screen layers (no camera): pointer positions and
// rectangles are both design-canvas units there. Axis-aligned transforms
// only (scale, no rotation) for hit tests. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/canvas.h"
#include "engine/node.h"
#include "engine/ui_panel_style.h"

namespace zumro {

enum class MouseFilter : uint8_t { STOP, PASS, IGNORE };

class Control : public Node {
public:
    static constexpr float CULL_MARGIN = 64;

    Control();

    Vec2 position{0, 0};
    Vec2 size{0, 0};
    Vec2 min_size{0, 0};
    Vec2 scale{1, 1};
    Vec2 pivot{0, 0};
    float opacity = 1;
    MouseFilter mouse_filter = MouseFilter::STOP;
    bool clip_contents = false;
    bool focusable = false;  // a press gives it the keyboard focus (buttons and sliders do)

    // Called by the router when the pointer comes over this control (it is
    // the top-most one hit) and when it leaves it.
    std::function<void()> on_mouse_entered;
    std::function<void()> on_mouse_exited;

    void set_rect(Rect2 r) {
        anchored = false;
        position = r.pos;
        size = r.size;
    }
    void set_anchors(Sides anchors, Sides offsets) {
        anchored = true;
        this->anchors = anchors;
        this->offsets = offsets;
    }
    void fill_parent(Sides offsets = {}) { set_anchors({0, 0, 1, 1}, offsets); }
    bool anchored = false;
    Sides anchors, offsets;

    virtual Vec2 get_min_size() const { return min_size; }

    // Lays out this control's subtree; a top-level control takes parent_size
    // for its anchors.
    void update_layout(Vec2 parent_size);
    // The subtree again, with the parent size used last time.
    void update_layout() { update_layout(_parent_size); }
    bool is_top_level() const { return parent_control() == nullptr; }
    Control* parent_control() const;

    Rect2 get_rect() const { return {position, size}; }
    // On the canvas (screen-layer units).
    Rect2 get_global_rect() const;
    Vec2 to_local(Vec2 canvas_point) const { return global_transform().inverse().apply(canvas_point); }
    // The intersection of the clipping ancestors' rectangles, if any clips.
    std::optional<Rect2> get_clip_rect() const;
    // Inside the rectangle and inside every clipping ancestor.
    bool has_global_point(Vec2 p) const;
    float effective_opacity() const;

    // Keyboard focus: at most one control of a tree holds it; key events of
    // the widget pass go to it. A press gives it to a focusable control.
    void grab_focus();
    void release_focus() { _focused = false; }
    bool has_focus() const { return _focused; }

    // The widget pass hands pointer events here (positions in canvas units;
    // to_local() makes them local). Mark `e.handled` to keep the event.
    virtual void gui_input(InputEvent&) {}
    // The router gave this control's pointer capture away (a release came or
    // the control was disabled): forget half-done presses and drags.
    virtual void capture_lost() {}
    // The router tells the control the pointer came over it or left it; the
    // default calls on_mouse_entered / on_mouse_exited.
    virtual void mouse_over_changed(bool over) {
        if (over && on_mouse_entered) on_mouse_entered();
        if (!over && on_mouse_exited) on_mouse_exited();
    }

    // Serial number for telling a control from a later one at the same address.
    uint64_t serial() const { return _serial; }

    void draw(Canvas& c) final;
    // A top-level control lays out its subtree every frame here, so that the
    // frame is drawn with this frame's places; an override calls this first.
    void process(double) override;

protected:
    // Draws in local units: (0, 0) is the top left corner, size is `size`.
    virtual void draw_control(Canvas&) {}
    // Places the child controls; the default applies anchors. Each placed
    // child is then laid out in turn (layout_child).
    virtual void layout_children();
    void layout_child(Control& c);
    template <class F>
    void for_each_child_control(F&& fn) const {
        for (auto& n : children())
            if (auto* c = dynamic_cast<Control*>(n.get())) fn(*c);
    }

private:
    void _layout_self();
    uint64_t _serial;
    bool _focused = false;
    Vec2 _parent_size{1280, 720};
};

}  // namespace zumro
