// A rectangle filled with a horizontal gradient through colour stops, as a
// gradient picture stretched over it: before the first stop the first
// colour, after the last the last one, linear in between.
//
//   auto* shade = layer->add_child(std::make_unique<GradientRect>());
//   shade->stops = {{0.3f, Color(0, 0, 0, 0)}, {1.0f, Color(0, 0, 0, 0.82f)}};
#pragma once

#include <vector>

#include "engine/ui_control.h"

namespace zumro {

struct GradientStop {
    float offset = 0;  // 0 = left edge, 1 = right edge
    Color color;
};

class GradientRect : public Control {
public:
    GradientRect() { mouse_filter = MouseFilter::PASS; }
    std::vector<GradientStop> stops;  // in increasing offset

    // The colour at share t of the width (no opacity applied).
    Color color_at(float t) const;

protected:
    void draw_control(Canvas& c) override;
};

}  // namespace zumro
