// Reads a recorded canvas layer back as the primitives that made it: every
// primitive's vertices are joined only through its own triangles, so the
// connected pieces of the index list are the primitives, in drawing order.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/canvas.h"

namespace zumro::test {

struct Prim {
    std::vector<uint32_t> verts;            // in order
    uint32_t texture = 0;                   // the bound texture's id, 0 for plain shapes
    Color color;                            // of its most opaque vertex (fringes fade to 0)
    Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};  // bounds of its vertices
    Vec2 centre() const { return (lo + hi) * 0.5f; }
    Vec2 size() const { return hi - lo; }
    double area = 0;  // of its triangles, each counted once
};

inline bool same_rgb(Color a, Color b, float tol = 0.002f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}
inline bool same_rgba(Color a, Color b, float tol = 0.002f) {
    return same_rgb(a, b, tol) && std::fabs(a.a - b.a) < tol;
}

inline std::vector<Prim> prims_of(const CanvasLayer& L) {
    const size_t nv = L.vertices.size();
    std::vector<uint32_t> parent(nv);
    std::iota(parent.begin(), parent.end(), 0u);
    auto root = [&parent](uint32_t v) {
        while (parent[v] != v) v = parent[v] = parent[parent[v]];
        return v;
    };
    for (size_t i = 0; i + 2 < L.indices.size(); i += 3) {
        uint32_t a = root(L.indices[i]), b = root(L.indices[i + 1]), c = root(L.indices[i + 2]);
        uint32_t m = std::min({a, b, c});
        parent[a] = parent[b] = parent[c] = m;
    }
    // The texture of each vertex, from the command whose indices use it.
    std::vector<uint32_t> tex(nv, 0);
    for (const DrawCmd& cmd : L.commands)
        for (uint32_t i = cmd.first_index; i < cmd.first_index + cmd.index_count; ++i) {
            uint32_t v = L.indices[i];
            int slot = static_cast<int>(L.vertices[v].slot);
            tex[v] = slot > 0 ? cmd.slots[static_cast<size_t>(slot)].id : 0;
        }
    std::vector<Prim> out;
    std::vector<int> index_of(nv, -1);
    for (uint32_t v = 0; v < nv; ++v) {
        uint32_t r = root(v);
        if (index_of[r] < 0) {
            index_of[r] = static_cast<int>(out.size());
            out.emplace_back();
            out.back().color = Color(0, 0, 0, -1);
        }
        Prim& p = out[static_cast<size_t>(index_of[r])];
        const Vertex& x = L.vertices[v];
        p.verts.push_back(v);
        p.texture = std::max(p.texture, tex[v]);
        if (x.a > p.color.a) p.color = Color(x.r, x.g, x.b, x.a);
        p.lo = glm::min(p.lo, Vec2(x.x, x.y));
        p.hi = glm::max(p.hi, Vec2(x.x, x.y));
    }
    for (size_t i = 0; i + 2 < L.indices.size(); i += 3) {
        const Vertex &a = L.vertices[L.indices[i]], &b = L.vertices[L.indices[i + 1]],
                     &c = L.vertices[L.indices[i + 2]];
        double cr = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        out[static_cast<size_t>(index_of[root(L.indices[i])])].area += std::fabs(cr) * 0.5;
    }
    return out;
}

template <class Pred>
std::vector<Prim> select(const std::vector<Prim>& all, Pred pred) {
    std::vector<Prim> out;
    for (const Prim& p : all)
        if (pred(p)) out.push_back(p);
    return out;
}

inline std::vector<Prim> with_rgb(const std::vector<Prim>& all, Color c) {
    return select(all, [c](const Prim& p) { return p.texture == 0 && same_rgb(p.color, c); });
}

inline std::vector<Prim> with_texture(const std::vector<Prim>& all, uint32_t id) {
    return select(all, [id](const Prim& p) { return p.texture == id; });
}

}  // namespace zumro::test
