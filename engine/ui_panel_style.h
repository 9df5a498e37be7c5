// How a panel looks: background, border, rounded corners, a soft shadow and
// the margins that keep content off the edges. Buttons, panels, the slider
// and the scroll bar are drawn with it.
//
//   PanelStyle st{.bg = Color(0.15f, 0.09f, 0.055f, 0.92f), .border = {4, 4, 4, 4},
//                 .border_color = Color(0.86f, 0.62f, 0.22f), .radius = CornerRadii::all(26),
//                 .shadow_color = Color(0, 0, 0, 0.4f), .shadow_size = 6, .shadow_offset = {0, 4}};
//   st.draw(canvas, {{0, 0}, size});
//
// The border lies inside the rectangle and the background inside the
// border, so a see-through background never tints the border. The shadow
// is the panel's shape moved by shadow_offset, fading out over shadow_size
// units around it. Units are those of the canvas transform in force.
#pragma once

#include "engine/canvas.h"

namespace zumro {

// Left, top, right, bottom: widths, margins, offsets (units) or anchors (shares).
struct Sides {
    float left = 0, top = 0, right = 0, bottom = 0;
    static Sides all(float v) { return {v, v, v, v}; }
};

struct PanelStyle {
    Color bg{0, 0, 0, 0};
    Sides border{};
    Color border_color{0, 0, 0, 0};
    CornerRadii radius{};
    Color shadow_color{0, 0, 0, 0};
    float shadow_size = 0;
    Vec2 shadow_offset{0, 0};
    Sides margin{};  // content margins
    bool antialiased = true;

    // The content area of a panel drawn over r.
    Rect2 content_rect(Rect2 r) const {
        return {r.pos + Vec2(margin.left, margin.top),
                glm::max(r.size - Vec2(margin.left + margin.right, margin.top + margin.bottom), Vec2(0, 0))};
    }
    Vec2 min_size() const { return {margin.left + margin.right, margin.top + margin.bottom}; }
    // `opacity` multiplies every colour's alpha.
    void draw(Canvas& c, Rect2 r, float opacity = 1) const;
};

}  // namespace zumro
