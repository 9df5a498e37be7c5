#include "engine/glyph_atlas.h"

#include <atomic>
#include <cstring>

namespace zumro {

namespace {
constexpr int PAD = 1;  // empty texels around each glyph so linear filtering never bleeds
// Epochs are unique across atlases: whatever keeps glyph places by epoch
// (recordings, text layouts) never mistakes a new atlas for an old one.
std::atomic<uint64_t> g_epochs{0};
}  // namespace

GlyphAtlas::GlyphAtlas(int size)
    : _size(size < 64 ? 64 : size), _pixels(static_cast<size_t>(_size) * _size, 0) {
    clear();
}

void GlyphAtlas::clear() {
    std::fill(_pixels.begin(), _pixels.end(), 0);
    _slots.clear();
    // A 4 x 4 white block at the corner; shapes sample its middle.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) _pixels[static_cast<size_t>(y) * _size + x] = 255;
    _white_uv = Vec2(2.0f / _size, 2.0f / _size);
    _shelf_x = 4 + PAD;
    _shelf_y = 0;
    _shelf_h = 4;
    _dirty_y0 = 0;
    _dirty_y1 = _size;
    _epoch = ++g_epochs;
}

void GlyphAtlas::begin_frame(float share) {
    float used = static_cast<float>(_shelf_y + _shelf_h) / _size;
    if (used > share) clear();
}

const GlyphSlot* GlyphAtlas::add(const GlyphKey& k, const uint8_t* bitmap, int w, int h, int pitch, int left,
                                 int top) {
    GlyphSlot s;
    s.left = left;
    s.top = top;
    if (w <= 0 || h <= 0 || !bitmap) {
        s.w = s.h = 0;
        return &(_slots[k] = s);
    }
    if (w + 2 * PAD > _size || h + 2 * PAD > _size) return nullptr;
    if (_shelf_x + w + PAD > _size) {
        _shelf_y += _shelf_h + PAD;
        _shelf_x = PAD;
        _shelf_h = 0;
    }
    if (_shelf_y + h + PAD > _size) return nullptr;
    int x0 = _shelf_x, y0 = _shelf_y + PAD;
    for (int y = 0; y < h; ++y)
        std::memcpy(&_pixels[static_cast<size_t>(y0 + y) * _size + x0],
                    bitmap + static_cast<ptrdiff_t>(y) * pitch, static_cast<size_t>(w));
    _shelf_x += w + PAD;
    if (h + PAD > _shelf_h) _shelf_h = h + PAD;
    if (y0 < _dirty_y0) _dirty_y0 = y0;
    if (y0 + h > _dirty_y1) _dirty_y1 = y0 + h;
    s.w = w;
    s.h = h;
    s.uv0 = Vec2(static_cast<float>(x0) / _size, static_cast<float>(y0) / _size);
    s.uv1 = Vec2(static_cast<float>(x0 + w) / _size, static_cast<float>(y0 + h) / _size);
    return &(_slots[k] = s);
}

}  // namespace zumro
