#include "engine/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zumro {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

float signed_area(std::span<const Vec2> p) {
    float s = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) s += cross(p[i], p[(i + 1) % n]);
    return s * 0.5f;
}

bool is_convex(std::span<const Vec2> p) {
    size_t n = p.size();
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float z = cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        if (std::fabs(z) < 1e-9f) continue;
        int s = z > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

bool point_in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// The triangles of a convex polygon of n points as a fan from point 0.
void fan(size_t n, std::vector<uint32_t>& out) {
    for (uint32_t i = 1; i + 1 < n; ++i) out.insert(out.end(), {0, i, i + 1});
}

// Ear clipping into `out` (indices into p). Works for simple polygons of
// either winding; gives up gracefully (fan of the rest) on self-intersection.
void triangulate(std::span<const Vec2> p, std::vector<uint32_t>& out) {
    out.clear();
    size_t n = p.size();
    if (n < 3) return;
    if (is_convex(p)) {
        fan(n, out);
        return;
    }
    std::vector<uint32_t> v(n);
    for (uint32_t i = 0; i < n; ++i) v[i] = i;
    float orient = signed_area(p) >= 0 ? 1.0f : -1.0f;
    size_t guard = 0;
    while (v.size() > 3 && guard < n * n) {
        bool clipped = false;
        for (size_t i = 0; i < v.size(); ++i) {
            ++guard;
            uint32_t ia = v[(i + v.size() - 1) % v.size()], ib = v[i], ic = v[(i + 1) % v.size()];
            Vec2 a = p[ia], b = p[ib], c = p[ic];
            if (cross(b - a, c - b) * orient <= 0) continue;  // reflex or flat
            bool inside = false;
            for (uint32_t k : v) {
                if (k == ia || k == ib || k == ic) continue;
                if (p[k] == a || p[k] == b || p[k] == c) continue;
                if (point_in_triangle(p[k], a, b, c)) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {ia, ib, ic});
            v.erase(v.begin() + static_cast<ptrdiff_t>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;
    }
    if (v.size() >= 3)
        for (size_t i = 1; i + 1 < v.size(); ++i) out.insert(out.end(), {v[0], v[i], v[i + 1]});
}

// The miter normal: n scaled so that offsetting by it keeps the edges'
// distance, limited to twice the width at sharp turns.
Vec2 fix_normal(Vec2 n) {
    float d2 = n.x * n.x + n.y * n.y;
    if (d2 > 1e-6f) {
        float inv = 1.0f / d2;
        if (inv > 4) inv = 4;
        n *= inv;
    }
    return n;
}

}  // namespace

Canvas::Canvas() {
    begin_frame({1280, 720}, 1);
}

void Canvas::begin_frame(Vec2 viewport, float pixel_scale) {
    _viewport = viewport;
    _pixel_scale = pixel_scale > 0 ? pixel_scale : 1;
    for (auto& [id, L] : _layers) {
        L.vertices.clear();
        L.indices.clear();
        L.commands.clear();
        L.clips.clear();
        L.view = Xform2D();  // a scene that ended must not leave its camera behind
    }
    _lights.clear();
    _modulate = Color();
    _clip_stack.clear();
    _clip_index = -1;
    _material = nullptr;
    _xf = _base = Xform2D();
    _atlas.begin_frame();
    set_layer(WORLD_LAYER);
}

CanvasLayer& Canvas::_live_layer(int id) {
    auto it = _layers.find(id);
    if (it != _layers.end()) return it->second;
    CanvasLayer L;
    L.id = id;
    L.follow_view = id == WORLD_LAYER;
    L.lit = id == WORLD_LAYER;
    return _layers.emplace(id, std::move(L)).first->second;
}

CanvasLayer& Canvas::_layer(int id) {
    if (!_recording) return _live_layer(id);
    auto it = _recording->layers.find(id);
    if (it != _recording->layers.end()) return it->second;
    const CanvasLayer& live = _live_layer(id);
    CanvasLayer L;
    L.id = id;
    L.follow_view = live.follow_view;
    L.lit = live.lit;
    L.view = live.view;  // for the scale of fringes and circles only
    return _recording->layers.emplace(id, std::move(L)).first->second;
}

void Canvas::begin_recording(DrawRecording& rec, float scale_hint) {
    if (_recording) return;
    _saved = {_base, _xf, _layer_id, _clip_stack, _clip_index, _material};
    rec.layers.clear();
    rec.atlas_epoch = _atlas.epoch();
    _recording = &rec;
    _rec_scale = scale_hint > 0 ? scale_hint : 1;
    _clip_stack.clear();
    _clip_index = -1;
    _material = nullptr;
    _base = _xf = Xform2D();
    set_layer(_saved.layer);
}

void Canvas::end_recording() {
    if (!_recording) return;
    _recording = nullptr;
    _rec_scale = 1;
    _base = _saved.base;
    _xf = _saved.xf;
    _clip_stack = _saved.clips;
    _material = _saved.material;
    set_layer(_saved.layer);
    _clip_index = _saved.clip_index;
}

void Canvas::replay(const DrawRecording& rec, const Xform2D& xf) {
    if (_recording) return;
    int keep_layer = _layer_id;
    Xform2D keep_xf = _xf;
    int keep_clip = _clip_index;
    for (const auto& [id, R] : rec.layers) {
        set_layer(id);
        CanvasLayer& L = *_cur;
        for (const DrawCmd& rc : R.commands) {
            if (rc.index_count == 0) continue;
            int clip = keep_clip;
            if (rc.clip >= 0) {
                L.clips.push_back(R.clips[static_cast<size_t>(rc.clip)]);
                clip = static_cast<int>(L.clips.size()) - 1;
            }
            // Merge into the open command when clip, material and every texture fit.
            DrawCmd* cmd = L.commands.empty() ? nullptr : &L.commands.back();
            int map[DrawCmd::MAX_SLOTS] = {0};
            bool fits = cmd && cmd->clip == clip && cmd->material == rc.material;
            if (fits) {
                int count = cmd->slot_count;
                std::array<TexBinding, DrawCmd::MAX_SLOTS> slots = cmd->slots;
                for (int s = 1; s < rc.slot_count && fits; ++s) {
                    int found = -1;
                    for (int k = 1; k < count; ++k)
                        if (slots[static_cast<size_t>(k)] == rc.slots[static_cast<size_t>(s)]) found = k;
                    if (found < 0) {
                        if (count == DrawCmd::MAX_SLOTS)
                            fits = false;
                        else {
                            found = count++;
                            slots[static_cast<size_t>(found)] = rc.slots[static_cast<size_t>(s)];
                        }
                    }
                    map[s] = found;
                }
                if (fits) {
                    cmd->slots = slots;
                    cmd->slot_count = count;
                }
            }
            if (!fits) {
                DrawCmd nc = rc;
                nc.first_index = static_cast<uint32_t>(L.indices.size());
                nc.index_count = 0;
                nc.clip = clip;
                L.commands.push_back(nc);
                cmd = &L.commands.back();
                for (int s = 0; s < DrawCmd::MAX_SLOTS; ++s) map[s] = s;
            }
            // The command's vertices: those its indices use (recorded commands
            // own contiguous vertex ranges).
            uint32_t vmin = UINT32_MAX, vmax = 0;
            for (uint32_t i = 0; i < rc.index_count; ++i) {
                uint32_t v = R.indices[rc.first_index + i];
                vmin = std::min(vmin, v);
                vmax = std::max(vmax, v);
            }
            size_t nv = vmax - vmin + 1;
            size_t v0 = L.vertices.size(), i0 = L.indices.size();
            if (L.vertices.capacity() < v0 + nv) L.vertices.reserve((v0 + nv) * 2);
            if (L.indices.capacity() < i0 + rc.index_count) L.indices.reserve((i0 + rc.index_count) * 2);
            L.vertices.resize(v0 + nv);
            L.indices.resize(i0 + rc.index_count);
            bool ident = xf == Xform2D();
            for (size_t k = 0; k < nv; ++k) {
                Vertex v = R.vertices[vmin + k];
                if (!ident) {
                    Vec2 p = xf.apply({v.x, v.y});
                    v.x = p.x;
                    v.y = p.y;
                }
                v.slot = static_cast<float>(map[static_cast<int>(v.slot + 0.5f)]);
                L.vertices[v0 + k] = v;
            }
            for (uint32_t i = 0; i < rc.index_count; ++i)
                L.indices[i0 + i] = R.indices[rc.first_index + i] - vmin + static_cast<uint32_t>(v0);
            cmd->index_count += rc.index_count;
        }
    }
    set_layer(keep_layer);
    _xf = keep_xf;
    _clip_index = keep_clip;
    _update_scale();
}

void Canvas::set_layer(int layer) {
    _layer_id = layer;
    _cur = &_layer(layer);
    _update_scale();
    _clip_index = -1;
    if (!_clip_stack.empty()) {
        _cur->clips.push_back(_clip_stack.back());
        _clip_index = static_cast<int>(_cur->clips.size()) - 1;
    }
}

void Canvas::set_layer_mode(int layer, bool follow_view, bool lit) {
    CanvasLayer& L = _layer(layer);
    L.follow_view = follow_view;
    L.lit = lit;
    if (!follow_view) L.view = Xform2D();
    _update_scale();
}

void Canvas::set_view(int layer, const Xform2D& view) {
    CanvasLayer& L = _layer(layer);
    if (L.follow_view) L.view = view;
    _update_scale();
}

void Canvas::push_clip(Rect2 r) {
    if (!_clip_stack.empty()) {
        const Rect2& o = _clip_stack.back();
        Vec2 a = glm::max(r.pos, o.pos), b = glm::min(r.end(), o.end());
        r = {a, glm::max(b - a, Vec2(0, 0))};
    }
    _clip_stack.push_back(r);
    _cur->clips.push_back(r);
    _clip_index = static_cast<int>(_cur->clips.size()) - 1;
}

void Canvas::pop_clip() {
    if (_clip_stack.empty()) return;
    _clip_stack.pop_back();
    _clip_index = -1;
    if (!_clip_stack.empty()) {
        _cur->clips.push_back(_clip_stack.back());
        _clip_index = static_cast<int>(_cur->clips.size()) - 1;
    }
}

bool Canvas::add_light(const Light2D& light) {
    if (static_cast<int>(_lights.size()) >= MAX_LIGHTS || !light.texture) return false;
    _lights.push_back(light);
    return true;
}

void Canvas::_update_scale() {
    _xf_identity = _xf == Xform2D();
    float s = _pixel_scale * _xf.scale_factor() * _rec_scale;
    if (_cur && _cur->follow_view) s *= _cur->view.scale_factor();
    _ds = s > 1e-6f ? s : 1e-6f;
}

size_t Canvas::command_count() const {
    size_t n = 0;
    for (auto& [id, L] : _layers) n += L.commands.size();
    return n;
}

void Canvas::fade_since(size_t mark, float opacity) {
    if (!_cur || opacity >= 1) return;
    float o = std::max(0.0f, opacity);
    for (size_t i = mark; i < _cur->vertices.size(); ++i) _cur->vertices[i].a *= o;
}

size_t Canvas::vertex_count() const {
    size_t n = 0;
    for (auto& [id, L] : _layers) n += L.vertices.size();
    return n;
}

uint32_t Canvas::begin_primitive(const TexBinding& tex, size_t nv, size_t ni, float* slot) {
    CanvasLayer& L = *_cur;
    DrawCmd* cmd = L.commands.empty() ? nullptr : &L.commands.back();
    int s = -1;
    if (cmd && cmd->clip == _clip_index && cmd->material == _material) {
        if (tex.id == 0) {
            s = 0;
        } else {
            for (int i = 1; i < cmd->slot_count; ++i)
                if (cmd->slots[i] == tex) s = i;
            if (s < 0 && cmd->slot_count < DrawCmd::MAX_SLOTS) {
                s = cmd->slot_count++;
                cmd->slots[s] = tex;
            }
        }
    }
    if (s < 0) {
        DrawCmd c;
        c.first_index = static_cast<uint32_t>(L.indices.size());
        c.clip = _clip_index;
        c.material = _material;
        if (tex.id == 0) {
            s = 0;
        } else {
            c.slots[1] = tex;
            c.slot_count = 2;
            s = 1;
        }
        L.commands.push_back(c);
        cmd = &L.commands.back();
    }
    cmd->index_count += static_cast<uint32_t>(ni);
    *slot = static_cast<float>(s);
    size_t v0 = L.vertices.size(), i0 = L.indices.size();
    if (L.vertices.capacity() < v0 + nv) L.vertices.reserve((v0 + nv) * 2);
    if (L.indices.capacity() < i0 + ni) L.indices.reserve((i0 + ni) * 2);
    L.vertices.resize(v0 + nv);
    L.indices.resize(i0 + ni);
    _vw = L.vertices.data() + v0;
    _iw = L.indices.data() + i0;
    return static_cast<uint32_t>(v0);
}

const std::vector<Vec2>& Canvas::_unit_circle(int n) {
    if (_unit_circles.size() <= static_cast<size_t>(n)) _unit_circles.resize(static_cast<size_t>(n) + 1);
    std::vector<Vec2>& u = _unit_circles[static_cast<size_t>(n)];
    if (u.empty()) {
        u.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            float a = 2 * PI * static_cast<float>(i) / static_cast<float>(n);
            u[static_cast<size_t>(i)] = Vec2(std::cos(a), std::sin(a));
        }
    }
    return u;
}

int Canvas::_circle_segments(float radius) const {
    float rpx = radius * _ds;
    // Quarter-pixel buckets of the radius; the count only changes slowly.
    int bucket = static_cast<int>(rpx * 4);
    if (bucket < 0 || bucket >= static_cast<int>(_segment_table.size())) return _segments_for(rpx);
    uint8_t& n = _segment_table[static_cast<size_t>(bucket)];
    if (!n) n = static_cast<uint8_t>(_segments_for(bucket / 4.0f));
    return n;
}

int Canvas::_segments_for(float rpx) {
    // Largest error between the polygon and the true circle: 0.3 px, with
    // acos(1 - e) taken as sqrt(2e) (close for the radii where it matters).
    int n = static_cast<int>(std::ceil(PI * std::sqrt(std::max(rpx, 0.0f) / 0.6f)));
    n = std::clamp(n, 8, 128);
    return (n + 3) & ~3;  // quarters of a circle share its points
}

// ---- fills ---------------------------------------------------------------

void Canvas::draw_rect_gradient(Rect2 r, Color tl, Color tr, Color br, Color bl) {
    float s;
    uint32_t b = begin_primitive({}, 4, 6, &s);
    Vec2 w = _atlas.white_uv();
    push_vertex(r.pos, w, tl, s);
    push_vertex({r.pos.x + r.size.x, r.pos.y}, w, tr, s);
    push_vertex(r.end(), w, br, s);
    push_vertex({r.pos.x, r.pos.y + r.size.y}, w, bl, s);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) push_index(b + i);
}

void Canvas::draw_rect(Rect2 r, Color c) {
    draw_rect_gradient(r, c, c, c, c);
}

void Canvas::draw_rect_outline(Rect2 r, Color c, float width) {
    // Four bars inside the rectangle's edge, not overlapping at the corners.
    float w = std::min({width, r.size.x * 0.5f, r.size.y * 0.5f});
    if (w <= 0) return;
    draw_rect({r.pos, {r.size.x, w}}, c);
    draw_rect({{r.pos.x, r.end().y - w}, {r.size.x, w}}, c);
    draw_rect({{r.pos.x, r.pos.y + w}, {w, r.size.y - 2 * w}}, c);
    draw_rect({{r.end().x - w, r.pos.y + w}, {w, r.size.y - 2 * w}}, c);
}

// Triangles of a convex fan over n vertices from b, every `stride`th vertex.
void Canvas::_push_fan(uint32_t b, uint32_t n, uint32_t stride) {
    for (uint32_t i = 1; i + 1 < n; ++i) {
        push_index(b);
        push_index(b + stride * i);
        push_index(b + stride * (i + 1));
    }
}

// Two triangles an edge between the inner (b + 2i) and outer (b + 2i + 1)
// rings of a closed fringe of n points.
void Canvas::_push_fringe(uint32_t b, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t j = i + 1 == n ? 0 : i + 1;
        uint32_t i0 = b + 2 * i, i1 = i0 + 1, j0 = b + 2 * j, j1 = j0 + 1;
        push_index(i0);
        push_index(j0);
        push_index(j1);
        push_index(i0);
        push_index(j1);
        push_index(i1);
    }
}

void Canvas::_fill_convex(std::span<const Vec2> pts, const Color& c, bool aa) {
    size_t n = pts.size();
    if (n < 3) return;
    Vec2 w = _atlas.white_uv();
    float s;
    if (!aa) {
        uint32_t b = begin_primitive({}, n, (n - 2) * 3, &s);
        for (const Vec2& p : pts) push_vertex(p, w, c, s);
        _push_fan(b, static_cast<uint32_t>(n), 1);
        return;
    }
    _tmp_idx.clear();
    triangulate(pts, _tmp_idx);
    _fill_aa(pts, c);
}

// Fill with an antialiasing fringe: inner ring inset by half a pixel, outer
// ring half a pixel out at alpha 0. Uses the triangulation in _tmp_idx.
void Canvas::_fill_aa(std::span<const Vec2> pts, const Color& c) {
    size_t n = pts.size();
    float aa = _fringe();
    float orient = signed_area(pts) >= 0 ? 1.0f : -1.0f;
    _tmp_normals.resize(n);
    // Edge normals pointing outward.
    for (size_t i = 0; i < n; ++i) {
        Vec2 d = pts[i + 1 == n ? 0 : i + 1] - pts[i];
        float l2 = d.x * d.x + d.y * d.y;
        if (l2 > 0) d *= 1.0f / std::sqrt(l2);
        // y-down: for a positive (clockwise on screen) area, outward is (d.y, -d.x)
        _tmp_normals[i] = orient > 0 ? Vec2(d.y, -d.x) : Vec2(-d.y, d.x);
    }
    Vec2 w = _atlas.white_uv();
    Color edge = c.with_alpha(0);
    float s;
    uint32_t b = begin_primitive({}, n * 2, _tmp_idx.size() + n * 6, &s);
    for (size_t i = 0; i < n; ++i) {
        Vec2 nm = fix_normal((_tmp_normals[i == 0 ? n - 1 : i - 1] + _tmp_normals[i]) * 0.5f) * (aa * 0.5f);
        push_vertex(pts[i] - nm, w, c, s);     // b + 2i: inner
        push_vertex(pts[i] + nm, w, edge, s);  // b + 2i + 1: outer
    }
    for (uint32_t i : _tmp_idx) push_index(b + 2 * i);
    _push_fringe(b, static_cast<uint32_t>(n));
}

void Canvas::draw_polygon(std::span<const Vec2> pts, Color c, bool antialiased) {
    if (pts.size() < 3) return;
    _tmp_idx.clear();
    triangulate(pts, _tmp_idx);
    if (antialiased) {
        _fill_aa(pts, c);
        return;
    }
    float s;
    Vec2 w = _atlas.white_uv();
    uint32_t b = begin_primitive({}, pts.size(), _tmp_idx.size(), &s);
    for (const Vec2& p : pts) push_vertex(p, w, c, s);
    for (uint32_t i : _tmp_idx) push_index(b + i);
}

void Canvas::draw_polygon_colors(std::span<const Vec2> pts, std::span<const Color> colors) {
    if (pts.size() < 3 || colors.empty()) return;
    _tmp_idx.clear();
    triangulate(pts, _tmp_idx);
    float s;
    Vec2 w = _atlas.white_uv();
    uint32_t b = begin_primitive({}, pts.size(), _tmp_idx.size(), &s);
    for (size_t i = 0; i < pts.size(); ++i) push_vertex(pts[i], w, colors[std::min(i, colors.size() - 1)], s);
    for (uint32_t i : _tmp_idx) push_index(b + i);
}

void Canvas::draw_polygon_textured(std::span<const Vec2> pts, std::span<const Vec2> uvs,
                                   const TextureRef& tex, Color c, Wrap wrap) {
    if (pts.size() < 3 || uvs.size() < pts.size()) return;
    if (!tex) {
        draw_polygon(pts, c);
        return;
    }
    _tmp_idx.clear();
    triangulate(pts, _tmp_idx);
    float s;
    uint32_t b = begin_primitive({tex.id, wrap, false, tex.mipmapped}, pts.size(), _tmp_idx.size(), &s);
    for (size_t i = 0; i < pts.size(); ++i) push_vertex(pts[i], uvs[i], c, s);
    for (uint32_t i : _tmp_idx) push_index(b + i);
}

void Canvas::draw_circle(Vec2 centre, float radius, Color c, bool antialiased) {
    if (radius <= 0) return;
    int n = _circle_segments(radius);
    const std::vector<Vec2>& unit = _unit_circle(n);
    if (!antialiased) {
        float s;
        Vec2 w = _atlas.white_uv();
        uint32_t un = static_cast<uint32_t>(n);
        uint32_t b = begin_primitive({}, un, (un - 2) * 3, &s);
        for (const Vec2& d : unit) push_vertex(centre + d * radius, w, c, s);
        _push_fan(b, un, 1);
        return;
    }
    // The unit vectors are the exact normals: inner ring half a pixel in,
    // outer ring half a pixel out at alpha 0.
    float h = _fringe() * 0.5f;
    Vec2 w = _atlas.white_uv();
    Color edge = c.with_alpha(0);
    float s;
    uint32_t un = static_cast<uint32_t>(n);
    uint32_t b = begin_primitive({}, 2 * un, (un - 2) * 3 + un * 6, &s);
    for (int i = 0; i < n; ++i) {
        Vec2 d = unit[static_cast<size_t>(i)];
        push_vertex(centre + d * (radius - h), w, c, s);
        push_vertex(centre + d * (radius + h), w, edge, s);
    }
    _push_fan(b, un, 2);
    _push_fringe(b, un);
}

void Canvas::draw_rounded_rect(Rect2 r, Color c, CornerRadii radii, bool antialiased) {
    float maxr = std::min(r.size.x, r.size.y) * 0.5f;
    if (maxr <= 0) return;
    std::vector<Vec2>& pts = _tmp_pts;
    pts.clear();
    struct Corner {
        float rad;
        Vec2 centre;
        int quarter;  // which quarter of the unit circle the arc starts at
    };
    Vec2 p0 = r.pos, p1 = r.end();
    float rt = std::clamp(radii.top_left, 0.0f, maxr), rr = std::clamp(radii.top_right, 0.0f, maxr),
          rb = std::clamp(radii.bottom_right, 0.0f, maxr), rl = std::clamp(radii.bottom_left, 0.0f, maxr);
    // Clockwise on screen from the top-left corner's arc (angle pi).
    const Corner cs[4] = {{rt, {p0.x + rt, p0.y + rt}, 2},
                          {rr, {p1.x - rr, p0.y + rr}, 3},
                          {rb, {p1.x - rb, p1.y - rb}, 0},
                          {rl, {p0.x + rl, p1.y - rl}, 1}};
    for (const Corner& k : cs) {
        if (k.rad <= 0) {
            pts.push_back(k.centre);
            continue;
        }
        int n = _circle_segments(k.rad);  // a multiple of 4
        const std::vector<Vec2>& unit = _unit_circle(n);
        int q = n / 4;
        for (int i = 0; i <= q; ++i)
            pts.push_back(k.centre + unit[static_cast<size_t>((k.quarter * q + i) % n)] * k.rad);
    }
    if (!antialiased) {
        _fill_convex(pts, c, false);
        return;
    }
    _tmp_idx.clear();
    fan(pts.size(), _tmp_idx);
    _fill_aa(pts, c);
}

// ---- strokes -------------------------------------------------------------

void Canvas::_stroke(std::span<const Vec2> pts, bool closed, const Color& c, float width, bool aa,
                     LineCap cap) {
    size_t n = pts.size();
    if (n < 2 || width <= 0) return;
    size_t segs = closed ? n : n - 1;
    _tmp_normals.resize(n);
    for (size_t i = 0; i < segs; ++i) {
        Vec2 d = pts[(i + 1) % n] - pts[i];
        float l = std::sqrt(d.x * d.x + d.y * d.y);
        if (l > 0) d /= l;
        _tmp_normals[i] = Vec2(d.y, -d.x);
    }
    if (!closed) _tmp_normals[n - 1] = _tmp_normals[n - 2];
    Vec2 w = _atlas.white_uv();
    float half = width * 0.5f;
    float fringe = aa ? _fringe() : 0;
    // With antialiasing each point has four vertices: outer fringe, edge,
    // edge, outer fringe; without, two.
    int per = aa ? 4 : 2;
    float s;
    size_t nv = n * static_cast<size_t>(per);
    size_t ni = segs * (aa ? 18 : 6);
    uint32_t b = begin_primitive({}, nv, ni, &s);
    Color edge = c.with_alpha(0);
    float core = aa ? std::max(0.0f, half - fringe * 0.5f) : half;
    for (size_t i = 0; i < n; ++i) {
        Vec2 nm;
        if (!closed && i == 0)
            nm = _tmp_normals[0];
        else if (!closed && i == n - 1)
            nm = _tmp_normals[n - 2];
        else
            nm = fix_normal((_tmp_normals[(i + n - 1) % n] + _tmp_normals[i]) * 0.5f);
        if (aa) {
            push_vertex(pts[i] + nm * (core + fringe), w, edge, s);
            push_vertex(pts[i] + nm * core, w, c, s);
            push_vertex(pts[i] - nm * core, w, c, s);
            push_vertex(pts[i] - nm * (core + fringe), w, edge, s);
        } else {
            push_vertex(pts[i] + nm * half, w, c, s);
            push_vertex(pts[i] - nm * half, w, c, s);
        }
    }
    uint32_t up = static_cast<uint32_t>(per);
    for (size_t i = 0; i < segs; ++i) {
        uint32_t a = b + static_cast<uint32_t>(i) * up;
        uint32_t z = b + static_cast<uint32_t>((i + 1) % n) * up;
        for (uint32_t k = 0; k + 1 < up; ++k) {
            for (uint32_t q : {a + k, z + k, z + k + 1, a + k, z + k + 1, a + k + 1}) push_index(q);
        }
    }
    if (cap == LineCap::ROUND && !closed && half > 0) {
        draw_circle(pts[0], half, c, aa);
        draw_circle(pts[n - 1], half, c, aa);
    }
}

void Canvas::draw_line(Vec2 a, Vec2 b, Color c, float width, bool antialiased, LineCap cap) {
    const Vec2 pts[2] = {a, b};
    _stroke(pts, false, c, width, antialiased, cap);
}

void Canvas::draw_polyline(std::span<const Vec2> pts, Color c, float width, bool antialiased, LineCap cap,
                           bool closed) {
    _stroke(pts, closed, c, width, antialiased, cap);
}

void Canvas::draw_arc(Vec2 centre, float radius, float a0, float a1, int segments, Color c, float width,
                      bool antialiased) {
    if (radius <= 0 || segments < 1) return;
    std::vector<Vec2>& pts = _tmp_arc;
    pts.resize(static_cast<size_t>(segments) + 1);
    for (int i = 0; i <= segments; ++i) {
        float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(segments);
        pts[static_cast<size_t>(i)] = centre + Vec2(std::cos(a), std::sin(a)) * radius;
    }
    bool full = std::fabs(std::fabs(a1 - a0) - 2 * PI) < 1e-4f;
    if (full) pts.pop_back();
    _stroke(pts, full, c, width, antialiased, LineCap::BUTT);
}

void Canvas::draw_circle_outline(Vec2 centre, float radius, int segments, Color c, float width,
                                 bool antialiased) {
    draw_arc(centre, radius, 0, 2 * PI, segments, c, width, antialiased);
}

// ---- pictures ------------------------------------------------------------

void Canvas::draw_texture_rect(const TextureRef& tex, Rect2 dst, Color tint, const TextureDraw& opt) {
    if (!tex) return;
    Vec2 tsz(static_cast<float>(tex.width), static_cast<float>(tex.height));
    Rect2 src = opt.src;
    if (src.size.x == 0 || src.size.y == 0) src = {{0, 0}, tsz};
    Vec2 uv0 = src.pos / tsz, uv1 = src.end() / tsz;
    if (opt.wrap != Wrap::CLAMP) uv1 = uv0 + (uv1 - uv0) * opt.repeat;
    if (opt.flip_h) std::swap(uv0.x, uv1.x);
    if (opt.flip_v) std::swap(uv0.y, uv1.y);
    Vec2 q[4] = {dst.pos, {dst.end().x, dst.pos.y}, dst.end(), {dst.pos.x, dst.end().y}};
    if (opt.rotation != 0) {
        Vec2 ctr = dst.pos + dst.size * 0.5f;
        Xform2D rx = Xform2D::translation(ctr) * Xform2D::rotation(opt.rotation) * Xform2D::translation(-ctr);
        for (Vec2& p : q) p = rx.apply(p);
    }
    float s;
    uint32_t b = begin_primitive({tex.id, opt.wrap, opt.nearest, tex.mipmapped}, 4, 6, &s);
    push_vertex(q[0], uv0, tint, s);
    push_vertex(q[1], {uv1.x, uv0.y}, tint, s);
    push_vertex(q[2], uv1, tint, s);
    push_vertex(q[3], {uv0.x, uv1.y}, tint, s);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) push_index(b + i);
}

void Canvas::draw_texture(const TextureRef& tex, Vec2 pos, Color tint) {
    draw_texture_rect(tex, {pos, {static_cast<float>(tex.width), static_cast<float>(tex.height)}}, tint);
}

void Canvas::draw_triangles(std::span<const Vertex> verts, std::span<const uint32_t> idx,
                            const TexBinding& tex) {
    if (verts.empty() || idx.empty()) return;
    float s;
    uint32_t b = begin_primitive(tex, verts.size(), idx.size(), &s);
    Vec2 w = _atlas.white_uv();
    for (const Vertex& v : verts)
        push_vertex({v.x, v.y}, tex.id == 0 ? w : Vec2(v.u, v.v), Color(v.r, v.g, v.b, v.a), s);
    for (uint32_t i : idx) push_index(b + std::min<uint32_t>(i, static_cast<uint32_t>(verts.size() - 1)));
}

}  // namespace zumro
