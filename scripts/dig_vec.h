// A plain 2D vector of the dig adventure's bodies: pixels, or pixels per
// second, y downward. Header-only; no engine dependency.
#pragma once

#include <cmath>

namespace zumro::dig {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2() = default;
    constexpr Vec2(double ax, double ay) : x(ax), y(ay) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(double k) const { return {x * k, y * k}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(double k) {
        x *= k;
        y *= k;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
    double length() const { return std::sqrt(x * x + y * y); }
    bool is_finite() const { return std::isfinite(x) && std::isfinite(y); }

    // This vector made unit length; a zero (or non-finite) vector gives
    // `fallback` instead of dividing by nothing.
    Vec2 unit_or(Vec2 fallback) const {
        const double l = length();
        if (!(l > 0.0) || !std::isfinite(l)) return fallback;
        return {x / l, y / l};
    }
};

constexpr Vec2 operator*(double k, Vec2 v) {
    return v * k;
}

// Straight up on screen: the fixed direction where a difference vanishes.
inline constexpr Vec2 UP{0.0, -1.0};

// The column (or row) of the 4 px cell that holds a pixel coordinate.
inline int cell_of(double px) {
    return static_cast<int>(std::floor(px / 4.0));
}

}  // namespace zumro::dig
