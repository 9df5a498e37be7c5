// A control that draws a PanelStyle over its rectangle (grid cells, boxes
// behind text). Children sit on top of it.
#pragma once

#include "engine/ui_control.h"

namespace zumro {

class Panel : public Control {
public:
    PanelStyle style;

protected:
    void draw_control(Canvas& c) override { style.draw(c, {{0, 0}, size}, effective_opacity()); }
};

}  // namespace zumro
