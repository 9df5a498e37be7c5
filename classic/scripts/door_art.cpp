/*
 * Paints a cave door as layers of plain shapes, all placed relative to the cell's top-left corner.
 * draw() lays down a faint glow and the doorway, hands over to the open or the shut variant, and
 * finishes with the stone frame. The order of calls is the order of paint, so the frame has to
 * come last to cover the doorway's rim.
 */
#include "classic/scripts/door_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace zumro::cave {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float ARCH_R = 22;  // the doorway's half width and the arch's inner radius
constexpr float ARCH_OUT = 30;

// With y growing downwards, angles from PI to 2 PI run from the left end over the top to the right
// end.
Vec2 polar(Vec2 c, float r, float a) {
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

// The height at which the arch stands above a seam xo px beside the middle.
float arch_top(float cy, float xo) {
    // At xo = 15 the root of 484 - 225 is about 16, so the arch stands 16 px above cy there. The
    // clamp keeps the root real for an xo beyond the radius.
    return cy - std::sqrt(std::max(0.0f, ARCH_R * ARCH_R - xo * xo));
}

}  // namespace

void DoorArt::draw(Canvas& ci, float px, float py, bool is_exit, bool open, double t) {
    const float cx = px + 32, cy = py + 28;
    ci.draw_circle({cx, py + 42}, 38, Color(1.0f, 0.8f, 0.4f, 0.06f));
    // The doorway: straight sides on the cell's bottom edge, a round top.
    std::array<Vec2, 19> way;
    // One bottom corner, 17 arc points and the other bottom corner fill the 19 slots. The arc
    // starts at (px + 10, py + 28), peaks at py + 6 and ends at (px + 54, py + 28), so the sides
    // come out vertical.
    way[0] = {px + 10, py + 64};
    for (int k = 0; k <= 16; ++k) way[static_cast<size_t>(k + 1)] = polar({cx, cy}, ARCH_R, PI + PI * k / 16);
    way[18] = {px + 54, py + 64};
    // Only an exit can stand open; a start door is drawn shut whatever `open` says.
    if (open && is_exit) {
        ci.draw_polygon(way, DOORWAY_LIGHT);
        _open(ci, px, py, t);
    } else {
        ci.draw_polygon(way, WOOD);
        _closed(ci, px, py, is_exit);
    }
    _frame(ci, px, py);
}

void DoorArt::_open(Canvas& c, float px, float py, double t) {
    const float cx = px + 32;
    // Swings between 0 and 1 about every 2.9 seconds, which moves the glow's radius between 15 and
    // 17 px.
    const float pulse = static_cast<float>(0.5 + 0.5 * std::sin(2.2 * t));
    c.draw_circle({cx, py + 46}, 15 + 2 * pulse, Color(1.0f, 0.95f, 0.72f, 0.9f));
    c.draw_circle({cx, py + 46}, 7, Color(1.0f, 1.0f, 0.92f, 0.95f));
    for (float side : {-1.0f, 1.0f}) {
        // The sign mirrors one leaf to both jambs. Each leaf is 6.5 px wide, the width the iron
        // bands below use.
        const float x0 = cx + ARCH_R * side, x1 = cx + 15.5f * side;
        const Vec2 leaf[4] = {{x0, py + 64}, {x1, py + 61}, {x1, py + 32}, {x0, py + 28}};
        c.draw_polygon(leaf, WOOD);
        c.draw_line({x1, py + 61}, {x1, py + 32}, WOOD_LIGHT, 1.5f);
        // Rectangles start at their left edge, which is the jamb side for the left leaf (cx - 22)
        // but the inner side for the right one (cx + 15.5).
        const float left = std::min(x0, x1);
        c.draw_rect({{left, py + 38}, {6.5f, 4}}, IRON);
        c.draw_rect({{left, py + 54}, {6.5f, 4}}, IRON);
    }
}

void DoorArt::_closed(Canvas& c, float px, float py, bool is_exit) {
    const float cx = px + 32, cy = py + 28;
    // Lightens the left half only, up to the middle seam. The point at (-11, -19) lies about 21.95
    // px from the arch's centre, just inside the radius of 22, so the lighter wood does not spill
    // over the curve.
    const Vec2 lit[5] = {
        {px + 10, py + 64}, {px + 10, cy}, {cx - 11, cy - 19}, {cx, cy - ARCH_R}, {cx, py + 64}};
    c.draw_polygon(lit, WOOD_LIGHT);
    // Each seam starts 2 px under the arch at its own offset, so the outer ones are shorter than
    // the middle one.
    for (float xo : {-15.0f, -8.0f, 0.0f, 8.0f, 15.0f}) {
        const bool mid = xo == 0;
        c.draw_line({cx + xo, arch_top(cy, xo) + 2}, {cx + xo, py + 64},
                    Color(0.08f, 0.04f, 0.02f, mid ? 0.75f : 0.45f), mid ? 2.0f : 1.2f);
    }
    for (float xo : {-11.5f, 4.0f, 11.5f})
        c.draw_line({cx + xo, arch_top(cy, xo) + 6}, {cx + xo, py + 62}, Color(1, 0.85f, 0.6f, 0.12f), 1);
    for (float yy : {36.0f, 54.0f}) {
        c.draw_rect({{px + 10, py + yy}, {44, 5}}, IRON);
        c.draw_line({px + 10, py + yy}, {px + 54, py + yy}, Color(0.4f, 0.4f, 0.45f, 0.5f), 1);
        for (int k = 0; k < 6; ++k)
            c.draw_circle({px + 14 + 7.2f * k, py + yy + 2.5f}, 1.3f, Color(0.55f, 0.55f, 0.6f));
    }
    const auto stud = [&](float x, float y) {
        c.draw_circle({x, y}, 2.1f, Color(0.09f, 0.09f, 0.11f));
        c.draw_circle({x - 0.5f, y - 0.6f}, 0.9f, Color(0.6f, 0.6f, 0.66f));
    };
    for (float xo : {-15.0f, -8.0f, 8.0f, 15.0f}) stud(cx + xo, py + 45);
    for (float xo : {-8.0f, 8.0f}) stud(cx + xo, py + 28);
    const Color ring = is_exit ? BRASS : IRON.lightened(0.15f);
    for (float xo : {-6.5f, 6.5f}) {
        c.draw_circle({cx + xo, py + 45}, 2.8f, ring.darkened(0.2f));
        c.draw_circle_outline({cx + xo, py + 48}, 4.8f, 20, ring, 1.9f, true);
    }
    if (is_exit) c.draw_circle({cx - 3, py + 40}, 1.2f, Color(0.02f, 0.02f, 0.02f));
}

// The stone arch and the jambs, over both the shut door and the open one.
void DoorArt::_frame(Canvas& c, float px, float py) {
    const Vec2 centre{px + 32, py + 28};
    // Nine stones of 20 degrees each. The odd count makes both end stones and the one at the top
    // light.
    for (int k = 0; k < 9; ++k) {
        const float a0 = PI + PI * k / 9, a1 = PI + PI * (k + 1) / 9;
        const Vec2 stone[4] = {polar(centre, ARCH_R, a0), polar(centre, ARCH_OUT, a0),
                               polar(centre, ARCH_OUT, a1), polar(centre, ARCH_R, a1)};
        c.draw_polygon(stone, k % 2 == 0 ? STONE_LIGHT : STONE_DARK);
        c.draw_polyline(stone, Color(0, 0, 0, 0.45f), 1, false, LineCap::BUTT, true);
    }
    for (float x : {centre.x + ARCH_R, centre.x - ARCH_OUT}) {
        // Three blocks of 10 px and one of 6 px add up to 36, the distance from the arch's centre
        // line to the cell's bottom edge.
        for (int k = 0; k < 4; ++k) {
            const Rect2 r{{x, centre.y + 10.0f * k}, {8, k < 3 ? 10.0f : 6.0f}};
            c.draw_rect(r, k % 2 == 0 ? STONE_LIGHT : STONE_DARK);
            c.draw_rect_outline(r, Color(0, 0, 0, 0.35f), 1);
        }
    }
}

}  // namespace zumro::cave
