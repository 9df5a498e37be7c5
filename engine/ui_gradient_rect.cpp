/*
 * Cuts the width at the stops that lie inside it and draws one band between each pair of
 * neighbouring edges, so a gradient of several stops becomes a row of two-colour rectangles.
 * color_at() gives the plain colour at an edge, and the opacity is multiplied in as the bands are
 * drawn.
 */
#include "engine/ui_gradient_rect.h"

#include <algorithm>

namespace zumro {

namespace {
Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

Color GradientRect::color_at(float t) const {
    if (stops.empty()) return Color(0, 0, 0, 0);
    if (t <= stops.front().offset) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        const GradientStop &a = stops[i - 1], &b = stops[i];
        if (t <= b.offset) {
            float span = b.offset - a.offset;
            // With stops at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4, a quarter of the way from a to
            // b.
            return span > 0 ? mix(a.color, b.color, (t - a.offset) / span) : b.color;
        }
    }
    return stops.back().color;
}

void GradientRect::draw_control(Canvas& c) {
    float o = effective_opacity();
    if (stops.empty() || o <= 0 || size.x <= 0 || size.y <= 0) return;
    auto faded = [&](Color col) { return col.with_alpha(col.a * o); };
    // One band per pair of neighbouring edges: 0, each stop inside, 1.
    std::vector<float> xs{0};
    for (const GradientStop& s : stops)
        if (s.offset > 0 && s.offset < 1) xs.push_back(s.offset);
    xs.push_back(1);
    for (size_t i = 1; i < xs.size(); ++i) {
        float x0 = xs[i - 1], x1 = xs[i];
        // Stops that share an offset leave a band of no width between them.
        if (x1 <= x0) continue;
        Color a = faded(color_at(x0)), b = faded(color_at(x1));
        c.draw_rect_gradient({{x0 * size.x, 0}, {(x1 - x0) * size.x, size.y}}, a, b, b, a);
    }
}

}  // namespace zumro
