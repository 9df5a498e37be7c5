// Pixels in memory: 8-bit RGBA or one 8-bit channel, rows top to bottom.
//
//   Image img = Image::load("art/plat/sun.png");   // PNG or JPEG; empty on failure
//   if (!img.empty()) { ... }
//   auto r = img.save_png("/tmp/out.png");         // r.ok, r.reason
//   img.save_jpg("/tmp/out.jpg", 90);              // quality 1..100; alpha dropped
//
// No GL; any thread (each Image is its own). Decoding uses stb_image from the
// system library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zumro {

struct ImageResult {
    bool ok = false;
    std::string reason;
};

class Image {
public:
    Image() = default;
    Image(int w, int h, int channels);  // zero-filled; channels 1 or 4

    // Loads PNG or JPEG as RGBA; an empty image (and a reason) on failure.
    static Image load(const std::string& path, std::string* reason = nullptr);
    static Image load_from_memory(const uint8_t* data, size_t size, std::string* reason = nullptr);

    // Writes a PNG whole, or not at all (written beside, then renamed).
    ImageResult save_png(const std::string& path) const;
    // Writes a JPEG of the colour channels (quality clamped to 1..100), whole
    // or not at all. The same pixels and quality give the same bytes.
    ImageResult save_jpg(const std::string& path, int quality = 90) const;

    bool empty() const { return _w <= 0 || _h <= 0; }
    int width() const { return _w; }
    int height() const { return _h; }
    int channels() const { return _c; }
    uint8_t* data() { return _px.data(); }
    const uint8_t* data() const { return _px.data(); }
    std::vector<uint8_t>& bytes() { return _px; }
    const std::vector<uint8_t>& bytes() const { return _px; }
    uint8_t* pixel(int x, int y) { return &_px[(static_cast<size_t>(y) * _w + x) * _c]; }
    const uint8_t* pixel(int x, int y) const { return &_px[(static_cast<size_t>(y) * _w + x) * _c]; }

    void flip_vertical();

private:
    int _w = 0, _h = 0, _c = 4;
    std::vector<uint8_t> _px;
};

}  // namespace zumro
