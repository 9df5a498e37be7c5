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

// Neighbours by a compare, not a remainder: these run for every point of
// every shape.
inline size_t next_of(size_t i, size_t n) {
    return i + 1 == n ? 0 : i + 1;
}

float signed_area(std::span<const Vec2> p) {
    float s = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) s += cross(p[i], p[next_of(i, n)]);
    return s * 0.5f;
}

// Whether every turn goes the same way, turns of less than 1e-9 not counted.
// All turns are looked at, without an early way out: the shapes are small,
// and the loop then runs without branches to mispredict.
bool is_convex(std::span<const Vec2> p) {
    size_t n = p.size();
    bool left = false, right = false;
    Vec2 prev = p[n - 1] - p[n - 2 < n ? n - 2 : 0];
    for (size_t i = 0; i < n; ++i) {
        // the turn at p[i - 1]: from edge (i - 2 -> i - 1) to edge (i - 1 -> i)
        Vec2 e = p[i] - p[i == 0 ? n - 1 : i - 1];
        float z = cross(prev, e);
        bool counted = !(std::fabs(z) < 1e-9f);
        left |= counted && z > 0;
        right |= counted && !(z > 0);
        prev = e;
    }
    return !(left && right);
}

bool point_in_triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// The triangles of a convex polygon of n points as a fan from point 0.
void fan(size_t n, std::vector<uint32_t>& out) {
    if (n < 3) return;
    size_t at = out.size();
    out.resize(at + (n - 2) * 3);
    uint32_t* w = out.data() + at;
    for (uint32_t i = 1; i + 1 < n; ++i) {
        *w++ = 0;
        *w++ = i;
        *w++ = i + 1;
    }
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

// The fringe offsets of a closed outline of n points: the outward unit
// normal of each edge i -> i + 1 (`orient` > 0: (d.y, -d.x)), then at each
// point the miter of its two edges, fix_normal((prev + next) / 2) * half.
// Four points at a time where the processor has vector floats: square
// roots and quotients round the same in every lane, and the order of every
// operation is the one-at-a-time order, so the results are the same bits.
void fringe_offsets(const Vec2* p, size_t n, float orient, float half, Vec2* nm, Vec2* out) {
    size_t i = 0;
#if ZUMRO_CANVAS_SSE2
    const __m128 one = _mm_set1_ps(1.0f), zero = _mm_setzero_ps(), sign = _mm_set1_ps(-0.0f);
    auto select = [](__m128 mask, __m128 a, __m128 b) {
        return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
    };
    // Edges whose end point does not wrap to point 0.
    for (; i + 4 < n; i += 4) {
        __m128 a = _mm_sub_ps(_mm_loadu_ps(&p[i + 1].x), _mm_loadu_ps(&p[i].x));
        __m128 b = _mm_sub_ps(_mm_loadu_ps(&p[i + 3].x), _mm_loadu_ps(&p[i + 2].x));
        __m128 x = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)),
               y = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
        __m128 l2 = _mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y));
        __m128 inv = select(_mm_cmpgt_ps(l2, zero), _mm_div_ps(one, _mm_sqrt_ps(l2)), one);
        x = _mm_mul_ps(x, inv);
        y = _mm_mul_ps(y, inv);
        // outward: (y, -x) or (-y, x); negation flips the sign bit only
        __m128 nx = orient > 0 ? y : _mm_xor_ps(y, sign), ny = orient > 0 ? _mm_xor_ps(x, sign) : x;
        _mm_storeu_ps(&nm[i].x, _mm_unpacklo_ps(nx, ny));
        _mm_storeu_ps(&nm[i + 2].x, _mm_unpackhi_ps(nx, ny));
    }
#endif
    for (; i < n; ++i) {
        Vec2 d = p[next_of(i, n)] - p[i];
        float l2 = d.x * d.x + d.y * d.y;
        if (l2 > 0) d *= 1.0f / std::sqrt(l2);
        nm[i] = orient > 0 ? Vec2(d.y, -d.x) : Vec2(-d.y, d.x);
    }
    // Point 0 has its edge before at the end of the list; the rest read
    // their two edges as one pair of each.
    if (n > 0) out[0] = fix_normal((nm[n - 1] + nm[0]) * 0.5f) * half;
    i = 1;
#if ZUMRO_CANVAS_SSE2
    const __m128 halfv = _mm_set1_ps(0.5f), four = _mm_set1_ps(4.0f), tiny = _mm_set1_ps(1e-6f),
                 widthv = _mm_set1_ps(half);
    for (; i + 4 <= n; i += 4) {
        __m128 pa = _mm_loadu_ps(&nm[i - 1].x), pb = _mm_loadu_ps(&nm[i + 1].x);
        __m128 ca = _mm_loadu_ps(&nm[i].x), cb = _mm_loadu_ps(&nm[i + 2].x);
        __m128 ma = _mm_mul_ps(_mm_add_ps(pa, ca), halfv), mb = _mm_mul_ps(_mm_add_ps(pb, cb), halfv);
        __m128 x = _mm_shuffle_ps(ma, mb, _MM_SHUFFLE(2, 0, 2, 0)),
               y = _mm_shuffle_ps(ma, mb, _MM_SHUFFLE(3, 1, 3, 1));
        __m128 d2 = _mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y));
        __m128 inv = _mm_div_ps(one, d2);
        inv = select(_mm_cmpgt_ps(inv, four), four, inv);
        inv = select(_mm_cmpgt_ps(d2, tiny), inv, one);
        x = _mm_mul_ps(_mm_mul_ps(x, inv), widthv);
        y = _mm_mul_ps(_mm_mul_ps(y, inv), widthv);
        _mm_storeu_ps(&out[i].x, _mm_unpacklo_ps(x, y));
        _mm_storeu_ps(&out[i + 2].x, _mm_unpackhi_ps(x, y));
    }
#endif
    for (; i < n; ++i) out[i] = fix_normal((nm[i - 1] + nm[i]) * 0.5f) * half;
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
        cmd = &_new_command(L, tex);
        s = tex.id == 0 ? 0 : 1;
    }
    cmd->index_count += static_cast<uint32_t>(ni);
    *slot = static_cast<float>(s);
    size_t v0 = L.vertices.size(), i0 = L.indices.size();
    if (L.vertices.capacity() < v0 + nv || L.indices.capacity() < i0 + ni) _grow(L, v0 + nv, i0 + ni);
    L.vertices.resize(v0 + nv);
    L.indices.resize(i0 + ni);
    _vw = L.vertices.data() + v0;
    _iw = L.indices.data() + i0;
    return static_cast<uint32_t>(v0);
}

DrawCmd& Canvas::_new_command(CanvasLayer& L, const TexBinding& tex) {
    DrawCmd c;
    c.first_index = static_cast<uint32_t>(L.indices.size());
    c.clip = _clip_index;
    c.material = _material;
    if (tex.id != 0) {
        c.slots[1] = tex;
        c.slot_count = 2;
    }
    L.commands.push_back(c);
    return L.commands.back();
}

void Canvas::_grow(CanvasLayer& L, size_t nv, size_t ni) {
    if (L.vertices.capacity() < nv) L.vertices.reserve(nv * 2);
    if (L.indices.capacity() < ni) L.indices.reserve(ni * 2);
}

// One primitive's vertices and indices, written through local pointers with
// the drawing transform copied in: the members would be stored back after
// every vertex. Same values, same order as push_vertex and push_index.
struct Canvas::Emit {
    Vertex* v;
    uint32_t* i;
    Xform2D xf;
    bool ident;
    float slot;
    uint32_t base;
    // A frame holds hundreds of thousands of vertices and indices: they are
    // written with as few stores as the processor allows (the store port is
    // what limits a frame), the bytes being the same either way.
    void vertex(Vec2 p, Vec2 uv, const Color& c) {
        if (!ident) p = xf.apply(p);
        put_vertex(v, p, uv, c, slot);
    }
    void index(uint32_t k) { *i++ = k; }
    void quad() {
        put_quad(i, base);
        i += 6;
    }
    // The bands between two rows of a stroke's vertices, a .. a + bands and
    // z .. z + bands: (a + k, z + k, z + k + 1) and (a + k, z + k + 1, a + k + 1).
    void band(uint32_t a, uint32_t z, uint32_t bands) {
        for (uint32_t k = 0; k < bands; ++k) {
#if ZUMRO_CANVAS_SSE2
            const int ak = static_cast<int>(a + k), zk = static_cast<int>(z + k);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(i), _mm_setr_epi32(ak, zk, zk + 1, ak));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(i + 4), _mm_setr_epi32(zk + 1, ak + 1, 0, 0));
            i += 6;
#else
            for (uint32_t q : {a + k, z + k, z + k + 1, a + k, z + k + 1, a + k + 1}) *i++ = q;
#endif
        }
    }
    // Triangles of a convex fan over n vertices from base, every `stride`th
    // vertex: (base, base + s k, base + s (k + 1)), two at a time.
    void fan(uint32_t n, uint32_t stride) {
        uint32_t k = 1;
#if ZUMRO_CANVAS_SSE2
        const int s = static_cast<int>(stride);
        __m128i a = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(base)), _mm_setr_epi32(0, s, 2 * s, 0));
        __m128i b = _mm_add_epi32(_mm_set1_epi32(static_cast<int>(base)), _mm_setr_epi32(2 * s, 3 * s, 0, 0));
        const __m128i step_a = _mm_setr_epi32(0, 2 * s, 2 * s, 0), step_b = _mm_set1_epi32(2 * s);
        for (; k + 2 < n; k += 2) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(i), a);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(i + 4), b);
            a = _mm_add_epi32(a, step_a);
            b = _mm_add_epi32(b, step_b);
            i += 6;
        }
#endif
        for (; k + 1 < n; ++k) {
            i[0] = base;
            i[1] = base + stride * k;
            i[2] = base + stride * (k + 1);
            i += 3;
        }
    }
    // Two triangles an edge between the inner (base + 2k) and outer
    // (base + 2k + 1) rings of a closed fringe of n points: i0, j0, j1, i0,
    // j1, i1 with j = k + 1, the last edge closing on point 0.
    void fringe(uint32_t n) {
        if (n == 0) return;
#if ZUMRO_CANVAS_SSE2
        const __m128i head = _mm_setr_epi32(0, 2, 3, 0), tail = _mm_setr_epi32(3, 1, 0, 0);
        for (uint32_t k = 0; k + 1 < n; ++k) {
            __m128i b = _mm_set1_epi32(static_cast<int>(base + 2 * k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(i), _mm_add_epi32(b, head));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(i + 4), _mm_add_epi32(b, tail));
            i += 6;
        }
        uint32_t k = n - 1;
#else
        for (uint32_t k = 0; k + 1 < n; ++k) {
            uint32_t i0 = base + 2 * k;
            i[0] = i0;
            i[1] = i0 + 2;
            i[2] = i0 + 3;
            i[3] = i0;
            i[4] = i0 + 3;
            i[5] = i0 + 1;
            i += 6;
        }
        uint32_t k = n - 1;
#endif
        uint32_t i0 = base + 2 * k, i1 = i0 + 1, j0 = base, j1 = j0 + 1;
        i[0] = i0;
        i[1] = j0;
        i[2] = j1;
        i[3] = i0;
        i[4] = j1;
        i[5] = i1;
        i += 6;
    }
};

[[gnu::always_inline]] inline Canvas::Emit Canvas::_emit(const TexBinding& tex, size_t nv, size_t ni) {
    Emit e;
    e.xf = _xf;
    e.ident = _xf_identity;
    // The common case inline: an untextured shape that joins the open
    // command, with room in the buffers. Anything else as begin_primitive.
    CanvasLayer& L = *_cur;
    if (tex.id == 0 && !L.commands.empty()) {
        DrawCmd& cmd = L.commands.back();
        size_t v0 = L.vertices.size(), i0 = L.indices.size();
        if (cmd.clip == _clip_index && cmd.material == _material && L.vertices.capacity() >= v0 + nv &&
            L.indices.capacity() >= i0 + ni) {
            cmd.index_count += static_cast<uint32_t>(ni);
            e.slot = 0;
            L.vertices.resize(v0 + nv);
            L.indices.resize(i0 + ni);
            e.v = L.vertices.data() + v0;
            e.i = L.indices.data() + i0;
            e.base = static_cast<uint32_t>(v0);
            return e;
        }
    }
    e.base = begin_primitive(tex, nv, ni, &e.slot);
    e.v = _vw;
    e.i = _iw;
    return e;
}

void Canvas::_done(const Emit& e) {
    _vw = e.v;
    _iw = e.i;
}

// A rectangle with a colour per corner, clockwise from the top left.
[[gnu::always_inline]] inline void Canvas::_rect(const Rect2& r, const Color& tl, const Color& tr,
                                                 const Color& br, const Color& bl) {
    Emit e = _emit({}, 4, 6);
    Vec2 w = _atlas.white_uv();
    e.vertex(r.pos, w, tl);
    e.vertex({r.pos.x + r.size.x, r.pos.y}, w, tr);
    e.vertex(r.end(), w, br);
    e.vertex({r.pos.x, r.pos.y + r.size.y}, w, bl);
    e.quad();
    _done(e);
}

// The points of the unit circle for every count _segments_for gives (the
// multiples of 4 from 8 to 128), made once.
[[gnu::always_inline]] inline const Vec2* Canvas::_unit_circle(int n) {
    static const std::array<std::vector<Vec2>, 33> circles = [] {
        std::array<std::vector<Vec2>, 33> all;
        for (int k = 2; k <= 32; ++k) {
            int m = 4 * k;
            std::vector<Vec2>& u = all[static_cast<size_t>(k)];
            u.resize(static_cast<size_t>(m));
            for (int i = 0; i < m; ++i) {
                float a = 2 * PI * static_cast<float>(i) / static_cast<float>(m);
                u[static_cast<size_t>(i)] = Vec2(std::cos(a), std::sin(a));
            }
        }
        return all;
    }();
    return circles[static_cast<size_t>(n / 4)].data();
}

[[gnu::always_inline]] inline int Canvas::_circle_segments(float radius) const {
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
    _rect(r, tl, tr, br, bl);
}

void Canvas::draw_rect(Rect2 r, Color c) {
    _rect(r, c, c, c, c);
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

void Canvas::_fill_convex(std::span<const Vec2> pts, const Color& c, bool aa) {
    size_t n = pts.size();
    if (n < 3) return;
    Vec2 w = _atlas.white_uv();
    if (!aa) {
        Emit e = _emit({}, n, (n - 2) * 3);
        for (const Vec2& p : pts) e.vertex(p, w, c);
        e.fan(static_cast<uint32_t>(n), 1);
        _done(e);
        return;
    }
    _tmp_idx.clear();
    triangulate(pts, _tmp_idx);
    _fill_aa(pts, c, &_tmp_idx);
}

// Fill with an antialiasing fringe: inner ring inset by half a pixel, outer
// ring half a pixel out at alpha 0. The triangles are `tris` (indices into
// pts), or a fan from point 0 when null.
void Canvas::_fill_aa(std::span<const Vec2> pts, const Color& c, const std::vector<uint32_t>* tris) {
    size_t n = pts.size();
    float aa = _fringe();
    // y-down: for a positive (clockwise on screen) area, outward is (d.y, -d.x)
    float orient = signed_area(pts) >= 0 ? 1.0f : -1.0f;
    _tmp_normals.resize(2 * n);
    Vec2* off = _tmp_normals.data() + n;
    fringe_offsets(pts.data(), n, orient, aa * 0.5f, _tmp_normals.data(), off);
    Vec2 w = _atlas.white_uv();
    Color edge = c.with_alpha(0);
    size_t nt = tris ? tris->size() : (n - 2) * 3;
    Emit e = _emit({}, n * 2, nt + n * 6);
    for (size_t i = 0; i < n; ++i) {
        e.vertex(pts[i] - off[i], w, c);     // base + 2i: inner
        e.vertex(pts[i] + off[i], w, edge);  // base + 2i + 1: outer
    }
    if (tris)
        for (uint32_t i : *tris) e.index(e.base + 2 * i);
    else
        e.fan(static_cast<uint32_t>(n), 2);
    e.fringe(static_cast<uint32_t>(n));
    _done(e);
}

void Canvas::draw_polygon(std::span<const Vec2> pts, Color c, bool antialiased) {
    if (pts.size() < 3) return;
    // A convex outline triangulates to a fan from its first point: written
    // straight out, without the index list.
    const bool convex = is_convex(pts);
    if (!convex) {
        _tmp_idx.clear();
        triangulate(pts, _tmp_idx);
    }
    if (antialiased) {
        _fill_aa(pts, c, convex ? nullptr : &_tmp_idx);
        return;
    }
    Vec2 w = _atlas.white_uv();
    size_t n = pts.size();
    Emit e = _emit({}, n, convex ? (n - 2) * 3 : _tmp_idx.size());
    for (const Vec2& p : pts) e.vertex(p, w, c);
    if (convex)
        e.fan(static_cast<uint32_t>(n), 1);
    else
        for (uint32_t i : _tmp_idx) e.index(e.base + i);
    _done(e);
}

void Canvas::draw_polygon_colors(std::span<const Vec2> pts, std::span<const Color> colors) {
    if (pts.size() < 3 || colors.empty()) return;
    _tmp_idx.clear();
    triangulate(pts, _tmp_idx);
    Vec2 w = _atlas.white_uv();
    Emit e = _emit({}, pts.size(), _tmp_idx.size());
    for (size_t i = 0; i < pts.size(); ++i) e.vertex(pts[i], w, colors[std::min(i, colors.size() - 1)]);
    for (uint32_t i : _tmp_idx) e.index(e.base + i);
    _done(e);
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
    Emit e = _emit({tex.id, wrap, false, tex.mipmapped}, pts.size(), _tmp_idx.size());
    for (size_t i = 0; i < pts.size(); ++i) e.vertex(pts[i], uvs[i], c);
    for (uint32_t i : _tmp_idx) e.index(e.base + i);
    _done(e);
}

void Canvas::draw_circle(Vec2 centre, float radius, Color c, bool antialiased) {
    if (radius <= 0) return;
    int n = _circle_segments(radius);
    const Vec2* unit = _unit_circle(n);
    Vec2 w = _atlas.white_uv();
    uint32_t un = static_cast<uint32_t>(n);
    if (!antialiased) {
        Emit e = _emit({}, un, (un - 2) * 3);
        for (uint32_t i = 0; i < un; ++i) e.vertex(centre + unit[i] * radius, w, c);
        e.fan(un, 1);
        _done(e);
        return;
    }
    // The unit vectors are the exact normals: inner ring half a pixel in,
    // outer ring half a pixel out at alpha 0.
    float h = _fringe() * 0.5f;
    Color edge = c.with_alpha(0);
    Emit e = _emit({}, 2 * un, (un - 2) * 3 + un * 6);
    const float in = radius - h, out = radius + h;
    for (uint32_t i = 0; i < un; ++i) {
        Vec2 d = unit[i];
        e.vertex(centre + d * in, w, c);
        e.vertex(centre + d * out, w, edge);
    }
    e.fan(un, 2);
    e.fringe(un);
    _done(e);
}

void Canvas::draw_rounded_rect(Rect2 r, Color c, CornerRadii radii, bool antialiased) {
    float maxr = std::min(r.size.x, r.size.y) * 0.5f;
    if (maxr <= 0) return;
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
    int segs[4];
    size_t total = 0;
    for (int k = 0; k < 4; ++k) {
        segs[k] = cs[k].rad > 0 ? _circle_segments(cs[k].rad) : 0;  // a multiple of 4
        total += cs[k].rad > 0 ? static_cast<size_t>(segs[k] / 4 + 1) : 1;
    }
    std::vector<Vec2>& pts = _tmp_pts;
    pts.resize(total);
    Vec2* out = pts.data();
    for (int k = 0; k < 4; ++k) {
        const Corner& cr = cs[k];
        if (cr.rad <= 0) {
            *out++ = cr.centre;
            continue;
        }
        int n = segs[k];
        const Vec2* unit = _unit_circle(n);
        int q = n / 4;
        for (int i = 0; i <= q; ++i) *out++ = cr.centre + unit[(cr.quarter * q + i) % n] * cr.rad;
    }
    if (!antialiased) {
        _fill_convex(pts, c, false);
        return;
    }
    _fill_aa(pts, c, nullptr);
}

// ---- strokes -------------------------------------------------------------

void Canvas::_stroke(std::span<const Vec2> pts, bool closed, const Color& c, float width, bool aa,
                     LineCap cap) {
    size_t n = pts.size();
    if (n < 2 || width <= 0) return;
    size_t segs = closed ? n : n - 1;
    _tmp_normals.resize(n);
    Vec2* nrm = _tmp_normals.data();
    for (size_t i = 0; i < segs; ++i) {
        Vec2 d = pts[next_of(i, n)] - pts[i];
        float l = std::sqrt(d.x * d.x + d.y * d.y);
        if (l > 0) d /= l;
        nrm[i] = Vec2(d.y, -d.x);
    }
    if (!closed) nrm[n - 1] = nrm[n - 2];
    Vec2 w = _atlas.white_uv();
    float half = width * 0.5f;
    float fringe = aa ? _fringe() : 0;
    // With antialiasing each point has four vertices: outer fringe, edge,
    // edge, outer fringe; without, two.
    int per = aa ? 4 : 2;
    size_t nv = n * static_cast<size_t>(per);
    size_t ni = segs * (aa ? 18 : 6);
    Emit e = _emit({}, nv, ni);
    Color edge = c.with_alpha(0);
    float core = aa ? std::max(0.0f, half - fringe * 0.5f) : half;
    for (size_t i = 0; i < n; ++i) {
        Vec2 nm;
        if (!closed && i == 0)
            nm = nrm[0];
        else if (!closed && i == n - 1)
            nm = nrm[n - 2];
        else
            nm = fix_normal((nrm[i == 0 ? n - 1 : i - 1] + nrm[i]) * 0.5f);
        if (aa) {
            e.vertex(pts[i] + nm * (core + fringe), w, edge);
            e.vertex(pts[i] + nm * core, w, c);
            e.vertex(pts[i] - nm * core, w, c);
            e.vertex(pts[i] - nm * (core + fringe), w, edge);
        } else {
            e.vertex(pts[i] + nm * half, w, c);
            e.vertex(pts[i] - nm * half, w, c);
        }
    }
    uint32_t up = static_cast<uint32_t>(per);
    for (size_t i = 0; i < segs; ++i) {
        uint32_t a = e.base + static_cast<uint32_t>(i) * up;
        uint32_t z = e.base + static_cast<uint32_t>(next_of(i, n)) * up;
        // a + k, z + k, z + k + 1, a + k, z + k + 1, a + k + 1 for each band k
        e.band(a, z, up - 1);
    }
    _done(e);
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
    Emit e = _emit({tex.id, opt.wrap, opt.nearest, tex.mipmapped}, 4, 6);
    e.vertex(q[0], uv0, tint);
    e.vertex(q[1], {uv1.x, uv0.y}, tint);
    e.vertex(q[2], uv1, tint);
    e.vertex(q[3], {uv0.x, uv1.y}, tint);
    e.quad();
    _done(e);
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
