// A picture on the graphics card, owned by this value (move-only; the GL
// texture is deleted with it).
//
//   Texture t = Texture::load(path);          // PNG/JPEG, mipmapped; !t.ok() when missing
//   canvas.draw_texture_rect(t.ref(), rect);
//   Texture cells = Texture::make_r8(448, 720);  // one channel, no mipmaps
//   cells.update_r8(bytes.data(), bytes.size()); // every frame
//
// Needs the window's GL context current (main thread). One-channel textures
// read as (v, v, v, 1) in the built-in shader and as .r in a material; glyph
// coverage lives in the canvas's own atlas, not here.
#pragma once

#include <cstdint>
#include <string>

#include "engine/canvas.h"
#include "engine/image.h"

namespace zumro {

class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(Texture&& o) noexcept { *this = std::move(o); }
    Texture& operator=(Texture&& o) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static Texture load(const std::string& path, bool mipmaps = true, std::string* reason = nullptr);
    static Texture from_image(const Image& img, bool mipmaps = true);
    static Texture make_r8(int w, int h);

    // Replaces every texel of a one-channel texture; false (and no change)
    // when size differs from width x height.
    bool update_r8(const uint8_t* data, size_t size);
    // Replaces an RGBA texture's texels from an image of the same size.
    bool update(const Image& img);

    bool ok() const { return _id != 0; }
    TextureRef ref() const { return {_id, _w, _h, _mipmapped}; }
    int width() const { return _w; }
    int height() const { return _h; }
    uint32_t gl_id() const { return _id; }

private:
    uint32_t _id = 0;
    int _w = 0, _h = 0;
    int _channels = 4;
    bool _mipmapped = false;
};

}  // namespace zumro
