/*
 * Decodes images through stb into an Image's own pixel vector, encodes them back to disk and flips
 * them in place. Both loaders ask stb for four channels and finish in from_stb, which copies the
 * pixels out. Both savers turn away an empty image, then give write_whole a lambda that encodes to
 * whatever temporary path it is handed.
 */
#include "engine/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zumro {

// A negative size counts as 0, and a channel count other than 1 becomes 4, so asking for 3 gives
// RGBA.
Image::Image(int w, int h, int channels)
    : _w(w > 0 ? w : 0),
      _h(h > 0 ? h : 0),
      _c(channels == 1 ? 1 : 4),
      _px(static_cast<size_t>(_w) * _h * _c, 0) {}

// Takes over px and frees it after the copy; a null px means stb failed, and the image stays
// empty.
static Image from_stb(unsigned char* px, int w, int h, std::string* reason) {
    Image img;
    if (!px) {
        if (reason) *reason = stbi_failure_reason() ? stbi_failure_reason() : "cannot decode";
        return img;
    }
    img = Image(w, h, 4);
    std::memcpy(img.data(), px, static_cast<size_t>(w) * h * 4);
    stbi_image_free(px);
    return img;
}

Image Image::load(const std::string& path, std::string* reason) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    return from_stb(px, w, h, reason);
}

Image Image::load_from_memory(const uint8_t* data, size_t size, std::string* reason) {
    int w = 0, h = 0, n = 0;
    // stb takes the length as an int, so 0x7fffffff is the largest size the cast below can carry.
    if (!data || size == 0 || size > 0x7fffffff) {
        if (reason) *reason = "no data";
        return {};
    }
    unsigned char* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
    return from_stb(px, w, h, reason);
}

namespace {

// Writes beside the path, then renames over it: a reader never sees half a file.
template <class Write>
ImageResult write_whole(const std::string& path, Write write) {
    // Sharing the target's directory keeps the rename from having to cross file systems.
    std::string tmp = path + ".part";
    if (!write(tmp.c_str())) {
        std::remove(tmp.c_str());
        return {false, "cannot write " + tmp};
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::remove(tmp.c_str());
        return {false, "cannot rename to " + path + ": " + ec.message()};
    }
    return {true, ""};
}

}  // namespace

ImageResult Image::save_png(const std::string& path) const {
    if (empty()) return {false, "empty image"};
    return write_whole(path,
                       [&](const char* tmp) { return stbi_write_png(tmp, _w, _h, _c, _px.data(), _w * _c); });
}

ImageResult Image::save_jpg(const std::string& path, int quality) const {
    if (empty()) return {false, "empty image"};
    int q = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    // stb's JPEG writer takes 1 to 4 channels and ignores alpha.
    return write_whole(path, [&](const char* tmp) { return stbi_write_jpg(tmp, _w, _h, _c, _px.data(), q); });
}

void Image::flip_vertical() {
    size_t row = static_cast<size_t>(_w) * _c;
    std::vector<uint8_t> tmp(row);
    // Each step swaps two rows: with 5 rows, 0 and 4 then 1 and 3 trade places, and row 2 stays.
    for (int y = 0; y < _h / 2; ++y) {
        uint8_t* a = &_px[static_cast<size_t>(y) * row];
        uint8_t* b = &_px[static_cast<size_t>(_h - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

}  // namespace zumro
