// Children stacked top to bottom, each as tall as its minimum height and as
// wide as the box, `separation` units apart. Hidden children take no room.
#pragma once

#include "engine/ui_control.h"

namespace zumro {

class VBox : public Control {
public:
    VBox() { mouse_filter = MouseFilter::PASS; }
    float separation = 4;
    Vec2 get_min_size() const override;

protected:
    void layout_children() override;
};

}  // namespace zumro
