// Immediate-mode 2D drawing, recorded into a command list for the GL backend.
//
// Every frame the owner calls `begin_frame(viewport)`, the scene draws, and the
// backend draws the list (`GlBackend::draw`). Views, the colour multiplier and
// lights last one frame: whoever owns a camera or a light sets it every frame. Nothing here touches GL, so
// tests record a frame and read `layers()` directly.
//
//   canvas.set_layer(0);                       // the world: camera, lights, multiplier
//   canvas.set_transform(Xform2D::make(angle, centre));
//   canvas.draw_circle({0, 0}, 27, Color(0.16f, 0.155f, 0.15f));
//   canvas.reset_transform();
//   canvas.draw_texture_rect(tex.ref(), {{x, y}, {64, 64}}, Color(), {.src = {{0, 0}, {32, 32}}});
//   canvas.set_layer(10);                      // a screen layer over the world
//   canvas.draw_text(font, {40, 52}, "Score 3", {.size = 36, .outline_size = 8});
//
// Units: canvas units of the 1280 x 720 design canvas (screen layers) or
// world pixels (layers that follow the camera). Angles in radians; y down.
//
// Layers are drawn in increasing number. Layer 0 is the world: it follows the
// view set by `set_view(0, camera.view_xform(vp))`, is multiplied by the colour
// multiplier and lit by the point lights. Every other layer is a plain screen
// layer unless `set_layer_mode` says otherwise.
//
// Batching rule (the one place that decides): a primitive is appended to the
// last command of its layer when that command has the same clip and material
// and either already binds the primitive's texture or has a free texture slot
// (8 per command; slot 0 is the glyph atlas, whose white texel serves every
// untextured shape). Otherwise a new command starts. Painter's order within a
// layer is always kept. Buffers are kept and reused from frame to frame.
//
// Textures and materials are referenced, not owned: they must live until the
// frame has been drawn. Main thread only. Nothing throws; a degenerate shape
// (fewer than 3 points, zero radius) draws nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
// Vertices and indices are written with SSE2 stores where the processor has
// them; ZUMRO_CANVAS_SCALAR keeps to plain stores (the path of processors
// without them, built on a desktop by a test). The bytes are the same.
#if defined(__SSE2__) && !defined(ZUMRO_CANVAS_SCALAR)
#define ZUMRO_CANVAS_SSE2 1
#include <emmintrin.h>
#else
#define ZUMRO_CANVAS_SSE2 0
#endif

#include "engine/color.h"
#include "engine/glyph_atlas.h"
#include "engine/xform2d.h"

namespace zumro {

class Font;
class ShaderMaterial;
struct TextStyle;

// A texture as the canvas sees it; `Texture::ref()` makes one. id 0 is the
// glyph atlas (and its white texel).
struct TextureRef {
    uint32_t id = 0;
    int width = 0, height = 0;
    bool mipmapped = false;
    explicit operator bool() const { return id != 0 && width > 0 && height > 0; }
};

enum class Wrap : uint8_t { CLAMP, REPEAT, MIRROR };

struct TexBinding {
    uint32_t id = 0;
    Wrap wrap = Wrap::CLAMP;
    bool nearest = false;
    bool mipmapped = false;
    bool operator==(const TexBinding&) const = default;
};

// A per-frame buffer of plain values (vertices, indices), read like a
// std::vector. It grows without filling what is written next anyway, and
// resize() within the capacity only moves the end: one primitive reserves
// its room with a compare and a store.
template <class T>
class FrameVector {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>);

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    FrameVector() = default;
    FrameVector(std::initializer_list<T> init) { assign(init.begin(), init.size()); }
    FrameVector(const FrameVector& o) { assign(o.data(), o.size()); }
    FrameVector(FrameVector&& o) noexcept
        : _data(std::move(o._data)), _size(std::exchange(o._size, 0)), _cap(std::exchange(o._cap, 0)) {}
    FrameVector& operator=(const FrameVector& o) {
        if (this != &o) assign(o.data(), o.size());
        return *this;
    }
    FrameVector& operator=(FrameVector&& o) noexcept {
        _data = std::move(o._data);
        _size = std::exchange(o._size, 0);
        _cap = std::exchange(o._cap, 0);
        return *this;
    }

    size_t size() const { return _size; }
    size_t capacity() const { return _cap; }
    bool empty() const { return _size == 0; }
    T* data() { return _data.get(); }
    const T* data() const { return _data.get(); }
    T& operator[](size_t i) { return _data[i]; }
    const T& operator[](size_t i) const { return _data[i]; }
    T& at(size_t i) { return i < _size ? _data[i] : (throw std::out_of_range("FrameVector"), _data[0]); }
    const T& at(size_t i) const {
        return i < _size ? _data[i] : (throw std::out_of_range("FrameVector"), _data[0]);
    }
    T& front() { return _data[0]; }
    const T& front() const { return _data[0]; }
    T& back() { return _data[_size - 1]; }
    const T& back() const { return _data[_size - 1]; }
    T* begin() { return data(); }
    T* end() { return data() + _size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + _size; }
    const T* cbegin() const { return data(); }
    const T* cend() const { return data() + _size; }

    void clear() { _size = 0; }
    void reserve(size_t n) {
        if (n > _cap) _grow(n);
    }
    // New elements are left unset.
    void resize(size_t n) {
        if (n > _cap) _grow(std::max(n, 2 * _cap));
        _size = n;
    }
    void push_back(const T& v) {
        resize(_size + 1);
        _data[_size - 1] = v;
    }
    void pop_back() { --_size; }

    bool operator==(const FrameVector& o) const {
        return _size == o._size && (_size == 0 || std::memcmp(data(), o.data(), _size * sizeof(T)) == 0);
    }

private:
    [[gnu::noinline]] void _grow(size_t n) {
        std::unique_ptr<T[]> d(new T[n]);
        if (_size) std::memcpy(d.get(), _data.get(), _size * sizeof(T));
        _data = std::move(d);
        _cap = n;
    }
    void assign(const T* p, size_t n) {
        _size = 0;
        reserve(n);
        if (n) std::memcpy(_data.get(), p, n * sizeof(T));
        _size = n;
    }
    std::unique_ptr<T[]> _data;
    size_t _size = 0, _cap = 0;
};

// 36 bytes; colours are floats so that tints above 1 survive to the shader.
struct Vertex {
    float x, y;
    float u, v;
    float r, g, b, a;
    float slot;
};

struct DrawCmd {
    static constexpr int MAX_SLOTS = 8;
    uint32_t first_index = 0;
    uint32_t index_count = 0;
    std::array<TexBinding, MAX_SLOTS> slots{};
    int slot_count = 1;  // slot 0 = atlas
    const ShaderMaterial* material = nullptr;
    int clip = -1;  // index into CanvasLayer::clips, -1 = none
};

struct CanvasLayer {
    int id = 0;
    bool follow_view = false;  // uses the layer's view transform (a camera)
    bool lit = false;          // colour multiplier and point lights apply
    Xform2D view;              // canvas units of this layer -> design canvas
    FrameVector<Vertex> vertices;
    FrameVector<uint32_t> indices;
    std::vector<DrawCmd> commands;
    std::vector<Rect2> clips;  // in the layer's own units
};

// A 2D point light: its gradient texture centred on `pos` (world units),
// drawn `scale` times the texture's size, adding colour x energy x texture to
// what it shines on.
struct Light2D {
    Vec2 pos{0, 0};
    TextureRef texture;
    Color color{1, 1, 1, 1};
    float energy = 1;
    float scale = 1;
};

// A drawing kept between frames (a node that draws once), in its own units.
struct DrawRecording {
    std::map<int, CanvasLayer> layers;
    uint64_t atlas_epoch = 0;  // glyphs in it are valid while the atlas keeps this epoch
    bool empty() const {
        for (auto& [id, L] : layers)
            if (!L.commands.empty()) return false;
        return true;
    }
};

enum class LineCap : uint8_t { BUTT, ROUND };

// Corner radii of a rounded rectangle, clockwise from the top left.
struct CornerRadii {
    float top_left = 0, top_right = 0, bottom_right = 0, bottom_left = 0;
    static CornerRadii all(float r) { return {r, r, r, r}; }
};

struct TextureDraw {
    Rect2 src{{0, 0}, {0, 0}};  // source sub-rectangle in texels; empty = whole texture
    bool flip_h = false, flip_v = false;
    Wrap wrap = Wrap::CLAMP;  // with REPEAT/MIRROR, `repeat` copies fill the rectangle
    Vec2 repeat{1, 1};
    float rotation = 0;  // about the rectangle's centre
    bool nearest = false;
};

class Canvas {
public:
    Canvas();

    static constexpr int WORLD_LAYER = 0;
    static constexpr int MAX_LIGHTS = 4;

    // Starts a frame: empties every layer (keeping their buffers), resets the
    // transform, layer 0 and the clip stack. `viewport` is the visible canvas
    // size; `pixel_scale` the window's device pixels per canvas unit.
    void begin_frame(Vec2 viewport, float pixel_scale = 1);
    Vec2 get_viewport() const { return _viewport; }
    float get_pixel_scale() const { return _pixel_scale; }

    // Layers.
    void set_layer(int layer);
    int get_layer() const { return _layer_id; }
    void set_layer_mode(int layer, bool follow_view, bool lit);
    void set_view(int layer, const Xform2D& view);
    const std::map<int, CanvasLayer>& layers() const { return _layers; }

    // The drawing transform applied to every point from now on, relative to
    // the base transform (the drawing node's place; identity outside nodes).
    void set_transform(const Xform2D& xf) {
        _xf = _base * xf;
        _update_scale();
    }
    void reset_transform() {
        _xf = _base;
        _update_scale();
    }
    const Xform2D& get_transform() const { return _xf; }
    void set_base_transform(const Xform2D& xf) {
        _xf = _base = xf;
        _update_scale();
    }

    // Clipping to a rectangle in the current layer's units (before the
    // drawing transform, which clip rectangles ignore); nested clips intersect.
    void push_clip(Rect2 r);
    void pop_clip();

    // The world's colour multiplier and point lights (layer 0 and lit layers).
    void set_modulate(Color c) { _modulate = c; }
    Color get_modulate() const { return _modulate; }
    // Up to MAX_LIGHTS per frame; later ones are ignored (returns false).
    bool add_light(const Light2D& light);
    const std::vector<Light2D>& lights() const { return _lights; }

    // The shader material of following primitives; null = the built-in one.
    void set_material(const ShaderMaterial* m) { _material = m; }

    // Shapes. Argument order everywhere: geometry, colour, then style.
    void draw_rect(Rect2 r, Color c);
    void draw_rect_outline(Rect2 r, Color c, float width = 1);
    void draw_rounded_rect(Rect2 r, Color c, CornerRadii radii, bool antialiased = true);
    void draw_circle(Vec2 centre, float radius, Color c, bool antialiased = false);
    // Arc from angle a0 to a1 (radians, y down) as `segments` pieces.
    void draw_arc(Vec2 centre, float radius, float a0, float a1, int segments, Color c, float width = 1,
                  bool antialiased = false);
    void draw_circle_outline(Vec2 centre, float radius, int segments, Color c, float width = 1,
                             bool antialiased = false);
    void draw_line(Vec2 a, Vec2 b, Color c, float width = 1, bool antialiased = false,
                   LineCap cap = LineCap::BUTT);
    void draw_polyline(std::span<const Vec2> pts, Color c, float width = 1, bool antialiased = false,
                       LineCap cap = LineCap::BUTT, bool closed = false);
    // Convex or concave (ear clipping); self-intersecting outlines draw what
    // the triangulation makes of them.
    void draw_polygon(std::span<const Vec2> pts, Color c, bool antialiased = false);
    void draw_polygon_colors(std::span<const Vec2> pts, std::span<const Color> colors);
    // Textured polygon; uvs in texture units (1 = the whole texture), which may
    // run past 1 with REPEAT or MIRROR wrapping.
    void draw_polygon_textured(std::span<const Vec2> pts, std::span<const Vec2> uvs, const TextureRef& tex,
                               Color c = Color(), Wrap wrap = Wrap::REPEAT);
    // A rectangle with a colour per corner, clockwise from the top left.
    void draw_rect_gradient(Rect2 r, Color top_left, Color top_right, Color bottom_right, Color bottom_left);

    // Pictures.
    void draw_texture_rect(const TextureRef& tex, Rect2 dst, Color tint = Color(),
                           const TextureDraw& opt = {});
    void draw_texture(const TextureRef& tex, Vec2 pos, Color tint = Color());

    // Text at a baseline; see Font for shaping, wrapping and the style.
    void draw_text(Font& font, Vec2 baseline, std::string_view text, const TextStyle& style);

    // Keeping a drawing: between begin and end, primitives go into `rec`
    // (from an identity transform, layers as they are set) instead of the
    // frame; `scale_hint` is the device scale the drawing will be shown at.
    // replay() appends a recording through `xf`, merging with the open
    // commands by the usual batching rule. Recording does not nest. A
    // recording whose atlas_epoch differs from atlas().epoch() holds stale
    // glyphs and must be recorded again (the scene tree does so).
    void begin_recording(DrawRecording& rec, float scale_hint = 1);
    void end_recording();
    bool is_recording() const { return _recording != nullptr; }
    void replay(const DrawRecording& rec, const Xform2D& xf);

    // Raw triangles: `idx` indexes `verts`; the uvs are of `tex` (or the white
    // texel when tex.id == 0). Points go through the drawing transform.
    void draw_triangles(std::span<const Vertex> verts, std::span<const uint32_t> idx, const TexBinding& tex);

    GlyphAtlas& atlas() { return _atlas; }
    const GlyphAtlas& atlas() const { return _atlas; }
    // Device pixels per unit of the current layer and transform (for sharp
    // glyphs and one-pixel antialiasing fringes).
    float device_scale() const { return _ds; }

    // Statistics of the frame recorded so far.
    size_t command_count() const;
    size_t vertex_count() const;

    // Fading a drawing made by code that takes no opacity of its own: take a
    // mark before it draws, then multiply the opacity of every vertex the
    // current layer gained since the mark. Within one layer only.
    size_t layer_mark() const { return _cur ? _cur->vertices.size() : 0; }
    void fade_since(size_t mark, float opacity);

    // Low-level: reserves room for nv vertices and ni indices of one
    // primitive with texture `tex`; writes the slot number to *slot and
    // returns the first vertex number. Then exactly nv `push_vertex` (points
    // in the current transform's space) and ni `push_index` calls follow.
    uint32_t begin_primitive(const TexBinding& tex, size_t nv, size_t ni, float* slot);
    void push_vertex(Vec2 p, Vec2 uv, const Color& c, float slot) {
        if (!_xf_identity) p = _xf.apply(p);
        put_vertex(_vw, p, uv, c, slot);
    }
    void push_index(uint32_t i) { *_iw++ = i; }
    // The quad of vertices b .. b + 3 as the triangles (0, 1, 2) and (0, 2, 3).
    void push_quad(uint32_t b) {
        put_quad(_iw, b);
        _iw += 6;
    }

    // A frame holds hundreds of thousands of vertices and indices, and the
    // processor's store port is what limits it: they are written with as few
    // stores as it allows. The bytes are the same either way.
    static void put_vertex(Vertex*& w, Vec2 p, Vec2 uv, const Color& c, float slot) {
#if ZUMRO_CANVAS_SSE2
        _mm_storeu_ps(&w->x, _mm_setr_ps(p.x, p.y, uv.x, uv.y));
        _mm_storeu_ps(&w->r, _mm_loadu_ps(&c.r));
        w->slot = slot;
        ++w;
#else
        *w++ = {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, slot};
#endif
    }
    static void put_quad(uint32_t* w, uint32_t b) {
#if ZUMRO_CANVAS_SSE2
        __m128i v = _mm_set1_epi32(static_cast<int>(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_add_epi32(v, _mm_setr_epi32(0, 1, 2, 0)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(w + 4), _mm_add_epi32(v, _mm_setr_epi32(2, 3, 0, 0)));
#else
        w[0] = b;
        w[1] = b + 1;
        w[2] = b + 2;
        w[3] = b;
        w[4] = b + 2;
        w[5] = b + 3;
#endif
    }

private:
    CanvasLayer& _layer(int id);
    CanvasLayer& _live_layer(int id);
    struct Emit;
    Emit _emit(const TexBinding& tex, size_t nv, size_t ni);
    void _done(const Emit& e);
    void _rect(const Rect2& r, const Color& tl, const Color& tr, const Color& br, const Color& bl);
    DrawCmd& _new_command(CanvasLayer& L, const TexBinding& tex);
    static void _grow(CanvasLayer& L, size_t nv, size_t ni);
    void _fill_convex(std::span<const Vec2> pts, const Color& c, bool aa);
    void _fill_aa(std::span<const Vec2> pts, const Color& c, const std::vector<uint32_t>* tris);
    static const Vec2* _unit_circle(int n);
    void _stroke(std::span<const Vec2> pts, bool closed, const Color& c, float width, bool aa, LineCap cap);
    int _circle_segments(float radius) const;
    static int _segments_for(float radius_px);
    mutable std::array<uint8_t, 2048> _segment_table{};
    float _fringe() const {
        return 1.0f / _ds;
    }
    void _update_scale();

    std::map<int, CanvasLayer> _layers;
    CanvasLayer* _cur = nullptr;
    int _layer_id = 0;
    Xform2D _xf;
    Xform2D _base;
    DrawRecording* _recording = nullptr;
    float _rec_scale = 1;
    struct Saved {
        Xform2D base, xf;
        int layer = 0;
        std::vector<Rect2> clips;
        int clip_index = -1;
        const ShaderMaterial* material = nullptr;
    } _saved;
    bool _xf_identity = true;
    float _ds = 1;  // device pixels per unit under the current layer view and transform
    Vertex* _vw = nullptr;
    uint32_t* _iw = nullptr;
    std::vector<Rect2> _clip_stack;
    int _clip_index = -1;
    const ShaderMaterial* _material = nullptr;
    Color _modulate{1, 1, 1, 1};
    std::vector<Light2D> _lights;
    Vec2 _viewport{1280, 720};
    float _pixel_scale = 1;
    GlyphAtlas _atlas;
    // scratch reused between primitives
    std::vector<Vec2> _tmp_pts;
    std::vector<Vec2> _tmp_normals;
    std::vector<uint32_t> _tmp_idx;
    std::vector<Vec2> _tmp_arc;
};

}  // namespace zumro
