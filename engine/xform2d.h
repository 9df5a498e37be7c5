// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
// Columns are the images of the x and y axes, so rotation by r radians turns
// +x toward +y (clockwise on a y-down screen). A * B applies B first.
#pragma once

#include <cmath>
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace zumro {

using Vec2 = glm::vec2;

struct Xform2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Xform2D identity() { return {}; }
    static Xform2D translation(Vec2 o) { return {1, 0, 0, 1, o.x, o.y}; }
    static Xform2D scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Xform2D rotation(float r) {
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Rotate by r, then move by o (the usual placement of a part at a joint).
    static Xform2D make(float r, Vec2 o) {
        Xform2D x = rotation(r);
        x.tx = o.x;
        x.ty = o.y;
        return x;
    }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 apply_vector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Vec2 origin() const { return {tx, ty}; }

    Xform2D operator*(const Xform2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }

    Xform2D translated(Vec2 o) const { return *this * translation(o); }
    Xform2D rotated(float r) const { return *this * rotation(r); }
    Xform2D scaled(Vec2 s) const { return *this * scaling(s); }

    float determinant() const { return a * d - b * c; }
    // A singular transform inverts to the identity rather than to infinities.
    Xform2D inverse() const {
        float det = determinant();
        if (det == 0) return {};
        float id = 1 / det;
        Xform2D r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // The geometric mean of the axis scales: how many units one unit becomes.
    float scale_factor() const { return std::sqrt(std::fabs(determinant())); }

    bool operator==(const Xform2D&) const = default;
};

struct Rect2 {
    Vec2 pos{0, 0};
    Vec2 size{0, 0};
    Vec2 end() const { return pos + size; }
    bool intersects(const Rect2& o) const {
        return pos.x < o.pos.x + o.size.x && o.pos.x < pos.x + size.x && pos.y < o.pos.y + o.size.y &&
               o.pos.y < pos.y + size.y;
    }
    bool has_point(Vec2 p) const {
        return p.x >= pos.x && p.y >= pos.y && p.x < pos.x + size.x && p.y < pos.y + size.y;
    }
};

}  // namespace zumro
