// A control whose picture is drawn by its owner's function, in the
// control's own units (e.g. a sky painted every frame, an arrow on a button).
//
//   auto* arrow = back_btn->add_child(std::make_unique<DrawSurface>());
//   arrow->fill_parent();
//   arrow->mouse_filter = MouseFilter::IGNORE;
//   arrow->painter = [](Canvas& c, Vec2 size, float opacity) { c.draw_line(...); };
//
// `opacity` is the control's effective opacity, for the painter to apply.
#pragma once

#include <functional>

#include "engine/ui_control.h"

namespace zumro {

class DrawSurface : public Control {
public:
    DrawSurface() { mouse_filter = MouseFilter::PASS; }
    std::function<void(Canvas&, Vec2 size, float opacity)> painter;

protected:
    void draw_control(Canvas& c) override {
        if (painter) painter(c, size, effective_opacity());
    }
};

}  // namespace zumro
