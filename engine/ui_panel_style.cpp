/*
 * Turns a panel style into triangles, painted back to front: shadow, border, background. The
 * shapes are made of outlines with the same number of points for a given n, which lets a band be
 * stitched between two of them point by point. Soft edges are such bands too: their outer side has
 * alpha 0, so the colour fades across them. The corner count n is chosen once per panel and shared
 * by its shapes.
 */
#include "engine/ui_panel_style.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace zumro {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Keeps two corners on one side from overlapping: a box of 100 x 40 allows at most 20 per corner.
// A negative radius becomes 0, and so does each radius of an empty box.
CornerRadii clamp_radii(CornerRadii r, Vec2 size) {
    float m = std::max(0.0f, std::min(size.x, size.y) * 0.5f);
    return {std::clamp(r.top_left, 0.0f, m), std::clamp(r.top_right, 0.0f, m),
            std::clamp(r.bottom_right, 0.0f, m), std::clamp(r.bottom_left, 0.0f, m)};
}

// Adding the same amount to the radius as grow() adds to each side leaves the corner's centre
// where it was, so both arcs stay concentric. A square corner grown by 6 gets a radius of 6, which
// rounds the outer edge of a shadow.
CornerRadii grown(CornerRadii r, float by) {
    auto g = [&](float v) { return std::max(0.0f, v + by); };
    return {g(r.top_left), g(r.top_right), g(r.bottom_right), g(r.bottom_left)};
}

Rect2 grow(Rect2 r, float by) {
    return {r.pos - Vec2(by, by), r.size + Vec2(2 * by, 2 * by)};
}

// Clockwise outline with `n` + 1 points per corner (a square corner repeats
// its point), so that outlines of one panel pair up point for point.
void outline(Rect2 r, CornerRadii rad, int n, std::vector<Vec2>& out) {
    out.clear();
    rad = clamp_radii(rad, r.size);
    Vec2 p0 = r.pos, p1 = r.end();
    struct Corner {
        float rad;
        Vec2 centre;
        float a0;
    };
    const Corner corners[4] = {
        {rad.top_left, {p0.x + rad.top_left, p0.y + rad.top_left}, PI},
        {rad.top_right, {p1.x - rad.top_right, p0.y + rad.top_right}, 1.5f * PI},
        {rad.bottom_right, {p1.x - rad.bottom_right, p1.y - rad.bottom_right}, 0},
        {rad.bottom_left, {p0.x + rad.bottom_left, p1.y - rad.bottom_left}, 0.5f * PI},
    };
    for (const Corner& k : corners)
        for (int i = 0; i <= n; ++i) {
            // With y pointing down, a growing angle turns clockwise: the top left corner runs from
            // PI (its left side) to 1.5 PI (its top side), where the next corner takes over.
            float a = k.a0 + 0.5f * PI * static_cast<float>(i) / static_cast<float>(n);
            out.push_back(k.centre + Vec2(std::cos(a), std::sin(a)) * k.rad);
        }
}

class Painter {
public:
    Painter(Canvas& c, int n) : _c(c), _n(n), _white(c.atlas().white_uv()) {}

    void fill(Rect2 r, CornerRadii rad, Color col) {
        if (r.size.x <= 0 || r.size.y <= 0 || col.a <= 0) return;
        outline(r, rad, _n, _a);
        size_t np = _a.size();
        float s;
        // A fan from the first point covers the whole shape because the outline is convex. With n
        // = 4 there are 20 points, hence 18 triangles and 54 indices. The call also sets s, which
        // each vertex needs, so it comes before the pushes.
        uint32_t b = _c.begin_primitive({}, np, (np - 2) * 3, &s);
        for (const Vec2& p : _a) _c.push_vertex(p, _white, col, s);
        for (uint32_t i = 1; i + 1 < np; ++i) {
            _c.push_index(b);
            _c.push_index(b + i);
            _c.push_index(b + i + 1);
        }
    }

    // The band between two outlines of the same shape.
    void ring(Rect2 outer, CornerRadii orad, Color ocol, Rect2 inner, CornerRadii irad, Color icol) {
        if (ocol.a <= 0 && icol.a <= 0) return;
        outline(outer, orad, _n, _a);
        outline(inner, irad, _n, _b);
        size_t np = _a.size();
        float s;
        // Two vertices per outline point, and two triangles (six indices) for the quad between
        // each point and the next.
        uint32_t b = _c.begin_primitive({}, np * 2, np * 6, &s);
        for (size_t i = 0; i < np; ++i) {
            _c.push_vertex(_a[i], _white, ocol, s);
            _c.push_vertex(_b[i], _white, icol, s);
        }
        for (uint32_t i = 0; i < np; ++i) {
            // The last point joins up with the first again, which closes the band.
            uint32_t j = (i + 1) % static_cast<uint32_t>(np);
            // Outer vertices sit at even places after b and inner ones at odd places, as they were
            // pushed in turn.
            uint32_t a0 = b + 2 * i, b0 = a0 + 1, a1 = b + 2 * j, b1 = a1 + 1;
            for (uint32_t k : {a0, a1, b1, a0, b1, b0}) _c.push_index(k);
        }
    }

private:
    Canvas& _c;
    int _n;
    Vec2 _white;
    std::vector<Vec2> _a, _b;
};

Color faded(Color c, float o) {
    return c.with_alpha(c.a * o);
}

}  // namespace

void PanelStyle::draw(Canvas& c, Rect2 r, float opacity) const {
    if (r.size.x <= 0 || r.size.y <= 0 || opacity <= 0) return;
    float ds = std::max(0.01f, c.device_scale());
    // One device pixel in local units: at a device scale of 2 the fringe is 0.5 wide. The lower
    // bound on ds keeps this division finite.
    float fringe = antialiased ? 1.0f / ds : 0;
    CornerRadii rad = clamp_radii(radius, r.size);
    // The shadow's outer arc is the largest one drawn, so it sets the point count. Radius 26 and
    // shadow 6 at scale 1 give sqrt(32) * 1.6 = 9.05, so n = 10. Square corners without a shadow
    // give 0, which is raised to 1 because outline() divides by n.
    float rmax = std::max({rad.top_left, rad.top_right, rad.bottom_right, rad.bottom_left}) + shadow_size;
    // Enough points that a corner's chords stay within a third of a pixel.
    int n = std::clamp(static_cast<int>(std::ceil(std::sqrt(rmax * ds) * 1.6f)), 1, 24);
    Painter p(c, n);

    if (shadow_color.a > 0 && (shadow_size > 0 || shadow_offset != Vec2(0, 0))) {
        Rect2 core{r.pos + shadow_offset, r.size};
        Color sc = faded(shadow_color, opacity);
        p.fill(core, rad, sc);
        // A shadow that is only offset, with no size of its own, still gets the one-pixel fringe.
        float spread = std::max(shadow_size, fringe);
        if (spread > 0) p.ring(grow(core, spread), grown(rad, spread), sc.with_alpha(0), core, rad, sc);
    }

    bool has_border =
        border_color.a > 0 && (border.left > 0 || border.top > 0 || border.right > 0 || border.bottom > 0);
    Rect2 inner = r;
    CornerRadii irad = rad;
    if (has_border) {
        inner = {r.pos + Vec2(border.left, border.top),
                 glm::max(r.size - Vec2(border.left + border.right, border.top + border.bottom), Vec2(0, 0))};
        // The thicker of the two sides that meet at a corner is taken off its radius: 26 with a
        // border of 4 leaves 22, and a border thicker than the radius leaves a square inner
        // corner.
        irad = {std::max(0.0f, rad.top_left - std::max(border.left, border.top)),
                std::max(0.0f, rad.top_right - std::max(border.right, border.top)),
                std::max(0.0f, rad.bottom_right - std::max(border.right, border.bottom)),
                std::max(0.0f, rad.bottom_left - std::max(border.left, border.bottom))};
        Color bc = faded(border_color, opacity);
        // A border that uses up the whole box leaves no hole, so the full shape is filled with its
        // colour; the background's fill then returns early on the empty inner rectangle.
        if (inner.size.x > 0 && inner.size.y > 0)
            p.ring(r, rad, bc, inner, irad, bc);
        else
            p.fill(r, rad, bc);
        if (fringe > 0) p.ring(grow(r, fringe), grown(rad, fringe), bc.with_alpha(0), r, rad, bc);
    }
    Color bg_c = faded(bg, opacity);
    if (bg_c.a > 0) {
        p.fill(inner, irad, bg_c);
        // With a border, the outer edge belongs to the border, which has drawn its own fringe.
        if (!has_border && fringe > 0)
            p.ring(grow(r, fringe), grown(rad, fringe), bg_c.with_alpha(0), r, rad, bg_c);
    }
}

}  // namespace zumro
