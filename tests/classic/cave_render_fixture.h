// Helpers for the cave drawing tests: a simulator laid out by hand from tile
// rows (no set-up rules run, so every field is what the test says), a
// renderer whose skins load nothing or named fake pictures, and readers of
// the recorded vertices by colour.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "classic/scripts/cave_renderer.h"
#include "classic/scripts/sim.h"
#include "engine/canvas.h"

namespace zumro::cave::test {

inline Sim laid_out(const std::vector<std::string>& rows) {
    Sim s;
    s.w = static_cast<int>(rows[0].size());
    s.h = static_cast<int>(rows.size());
    const size_t n = static_cast<size_t>(s.w * s.h);
    s.cell.assign(n, EMPTY);
    s.dirv.assign(n, -1);
    s.fallt.assign(n, 0);
    s.tube_mask.assign(n, 0);
    s.ex_begin.assign(n, 0);
    s.ex_time.assign(n, 4);
    s.alert.assign(n, 0);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const int t = Sim::symbol_type(rows[static_cast<size_t>(y)][static_cast<size_t>(x)]);
            s.cell[static_cast<size_t>(y * s.w + x)] = t;
            if (t == PLAYER) s.player_idx = y * s.w + x;
        }
    return s;
}

inline void put(Sim& s, int x, int y, int t) {
    s.cell[static_cast<size_t>(y * s.w + x)] = t;
    if (t == PLAYER) s.player_idx = y * s.w + x;
}

// Fake pictures: a path whose picture name is in `have` gets a texture id
// (1 + its place in the list), anything else is missing. No GL is touched.
inline void fake_pictures(CaveRenderer& r, std::vector<std::string> have = {},
                          std::vector<std::string>* asked = nullptr) {
    r.skins.load_picture = [have, asked](const std::string& path) {
        if (asked) asked->push_back(path);
        for (size_t k = 0; k < have.size(); ++k)
            if (path.ends_with("/" + have[k] + ".png"))
                return SkinPicture{TextureRef{static_cast<uint32_t>(100 + k), 512, 512, true}, nullptr};
        return SkinPicture{};
    };
}

// A frame looking at the middle of the cave from far enough to see it whole.
inline CaveFrame whole_view(const Sim& s, double frac = 1, double anim = 0) {
    return CaveFrame{.centre = {s.w * 32.0f, s.h * 32.0f},
                     .view = {s.w * 64.0f + 64, s.h * 64.0f + 64},
                     .zoom = 1,
                     .frac = frac,
                     .anim = anim};
}

inline std::vector<Vertex> world_vertices(const Canvas& c) {
    const auto it = c.layers().find(0);
    if (it == c.layers().end()) return {};
    return {it->second.vertices.begin(), it->second.vertices.end()};
}

inline bool same(const Vertex& v, Color c, bool alpha = true, float tol = 2e-4f) {
    return std::fabs(v.r - c.r) < tol && std::fabs(v.g - c.g) < tol && std::fabs(v.b - c.b) < tol &&
           (!alpha || std::fabs(v.a - c.a) < tol);
}

inline std::vector<Vertex> of_color(const std::vector<Vertex>& vs, Color c, bool alpha = true) {
    std::vector<Vertex> out;
    for (const Vertex& v : vs)
        if (same(v, c, alpha)) out.push_back(v);
    return out;
}

// The index of the first vertex of the colour, -1 when none.
inline int first_of(const std::vector<Vertex>& vs, Color c, bool alpha = true) {
    for (size_t i = 0; i < vs.size(); ++i)
        if (same(vs[i], c, alpha)) return static_cast<int>(i);
    return -1;
}

inline int last_of(const std::vector<Vertex>& vs, Color c, bool alpha = true) {
    for (size_t i = vs.size(); i-- > 0;)
        if (same(vs[i], c, alpha)) return static_cast<int>(i);
    return -1;
}

inline Rect2 bounds(const std::vector<Vertex>& vs) {
    if (vs.empty()) return {{0, 0}, {0, 0}};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vertex& v : vs) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// The largest distance of the vertices from a point: a filled circle's radius.
inline float reach(const std::vector<Vertex>& vs, Vec2 p) {
    float r = 0;
    for (const Vertex& v : vs) r = std::max(r, std::hypot(v.x - p.x, v.y - p.y));
    return r;
}

struct Drawn {
    Canvas canvas;
    std::vector<Vertex> v;
};

inline void draw_into(Drawn& d, CaveRenderer& r, const Sim& s, const CaveFrame& f) {
    d.canvas.begin_frame({1280, 720});
    d.canvas.set_layer(0);
    r.draw(d.canvas, s, f);
    d.v = world_vertices(d.canvas);
}

}  // namespace zumro::cave::test
