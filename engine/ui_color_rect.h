// A rectangle of one colour (backdrops, caption panels). Pointer events go
// on to its parent controls by default (PASS).
#pragma once

#include "engine/ui_control.h"

namespace zumro {

class ColorRect : public Control {
public:
    ColorRect() { mouse_filter = MouseFilter::PASS; }
    Color color{1, 1, 1, 1};

protected:
    void draw_control(Canvas& c) override {
        float o = effective_opacity();
        if (o > 0 && color.a > 0) c.draw_rect({{0, 0}, size}, color.with_alpha(color.a * o));
    }
};

}  // namespace zumro
