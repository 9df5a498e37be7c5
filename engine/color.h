// Colours as four floats. Components may exceed 1 (a tint that brightens);
// nothing here clamps, the GPU does that when it writes the pixel.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace zumro {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    // "ff4d3a", "#ff4d3a" or "ff4d3a80"; anything malformed gives opaque white.
    static Color from_hex(std::string_view hex) {
        if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
        if (hex.size() != 6 && hex.size() != 8) return Color();
        uint32_t v = 0;
        for (char c : hex) {
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return Color();
            v = v * 16 + static_cast<uint32_t>(d);
        }
        if (hex.size() == 6) v = (v << 8) | 0xffu;
        return Color(((v >> 24) & 255) / 255.0f, ((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f,
                     (v & 255) / 255.0f);
    }

    // Hue h (any real, in turns), saturation s and value v, all 0..1.
    static Color from_hsv(double h, double s, double v) {
        h = (h - std::floor(h)) * 6;
        const int i = static_cast<int>(h) % 6;
        const double f = h - std::floor(h);
        const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
        const double rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
        return {static_cast<float>(rgb[i][0]), static_cast<float>(rgb[i][1]), static_cast<float>(rgb[i][2])};
    }

    // Each of r, g, b moved toward 1 (lightened) or 0 (darkened) by the share f.
    constexpr Color lightened(float f) const {
        return {r + (1 - r) * f, g + (1 - g) * f, b + (1 - b) * f, a};
    }
    constexpr Color darkened(float f) const { return {r * (1 - f), g * (1 - f), b * (1 - f), a}; }
    constexpr Color with_alpha(float na) const { return {r, g, b, na}; }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

}  // namespace zumro
