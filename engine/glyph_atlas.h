// One 8-bit coverage atlas for every glyph of every font, plus a white texel
// so that untextured shapes and text share one texture and one draw call.
//
// CPU only: the GL backend uploads the rows `take_dirty()` reports.
// Shelf packing; when the atlas is nearly full at the start of a frame it is
// emptied and glyphs are rasterised again as they are drawn (a glyph added in
// the middle of a frame is never moved). Main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/xform2d.h"

namespace zumro {

struct GlyphKey {
    uint32_t face = 0;       // Font face serial
    uint32_t glyph = 0;      // glyph index in the face
    uint32_t size_q = 0;     // raster size, 1/64 px
    uint32_t outline_q = 0;  // stroke radius, 1/64 px; 0 = the glyph itself
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& k) const {
        uint64_t h = k.face * 0x9E3779B97F4A7C15ull;
        h ^= (k.glyph + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2));
        h ^= (k.size_q * 0x85EBCA77C2B2AE63ull + (h << 6) + (h >> 2));
        h ^= (k.outline_q * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2));
        return static_cast<size_t>(h);
    }
};

// Where a rasterised glyph lies: its bitmap in the atlas and its placement
// relative to the pen (bitmap left/top in raster pixels, y down).
struct GlyphSlot {
    Vec2 uv0{0, 0}, uv1{0, 0};
    int w = 0, h = 0;
    int left = 0, top = 0;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(int size = 2048);

    const GlyphSlot* find(const GlyphKey& k) const {
        auto it = _slots.find(k);
        return it == _slots.end() ? nullptr : &it->second;
    }
    // Copies a w x h coverage bitmap (rows of `pitch` bytes) in; an empty
    // bitmap (a space) gets a zero-size slot. Returns null when full.
    const GlyphSlot* add(const GlyphKey& k, const uint8_t* bitmap, int w, int h, int pitch, int left,
                         int top);

    // Empties the atlas when it is more than `share` full (start of a frame).
    void begin_frame(float share = 0.85f);
    void clear();

    Vec2 white_uv() const { return _white_uv; }
    int size() const { return _size; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    // Changes whenever the atlas is emptied (glyph places from before are
    // void), and is never the same for two atlases.
    uint64_t epoch() const { return _epoch; }
    // Rows changed since the last call (y0 >= y1 when none); for the uploader.
    struct Rows {
        int y0, y1;
    };
    Rows take_dirty() {
        Rows r{_dirty_y0, _dirty_y1};
        _dirty_y0 = _size;
        _dirty_y1 = 0;
        return r;
    }
    size_t glyph_count() const { return _slots.size(); }

private:
    int _size;
    std::vector<uint8_t> _pixels;
    std::unordered_map<GlyphKey, GlyphSlot, GlyphKeyHash> _slots;
    int _shelf_x = 0, _shelf_y = 0, _shelf_h = 0;
    Vec2 _white_uv{0, 0};
    uint64_t _epoch = 0;
    int _dirty_y0 = 0, _dirty_y1 = 0;
};

}  // namespace zumro
