/*
 * Owns one GL texture per value and fills it from images. load() and make_r8() both go through
 * from_image(), which fixes size, channel count and mipmapping; the update calls then replace
 * texels in place and refuse data that does not match. A default-constructed or failed texture has
 * id 0.
 */
#include "engine/texture.h"

#include <epoxy/gl.h>

#include "engine/gl_backend.h"

namespace zumro {

Texture::~Texture() {
    if (_id && GlBackend::context_current()) {
        GLuint id = _id;
        glDeleteTextures(1, &id);
    }
}

Texture& Texture::operator=(Texture&& o) noexcept {
    if (this != &o) {
        // The texture held so far is deleted before its id is overwritten, or it would leak.
        if (_id && GlBackend::context_current()) {
            GLuint id = _id;
            glDeleteTextures(1, &id);
        }
        _id = o._id;
        _w = o._w;
        _h = o._h;
        _channels = o._channels;
        _mipmapped = o._mipmapped;
        // With id 0 the source's destructor deletes nothing, leaving one owner.
        o._id = 0;
        o._w = o._h = 0;
    }
    return *this;
}

Texture Texture::load(const std::string& path, bool mipmaps, std::string* reason) {
    Image img = Image::load(path, reason);
    if (img.empty()) return {};
    return from_image(img, mipmaps);
}

Texture Texture::from_image(const Image& img, bool mipmaps) {
    Texture t;
    if (img.empty()) return t;
    GLuint id = 0;
    glGenTextures(1, &id);
    if (!id) return t;
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. GL's default alignment of 4 would expect a one-channel row 3 texels
    // wide to take 4 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (img.channels() == 1) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, img.width(), img.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     img.data());
        // Green and blue repeat red and alpha reads as one. The swizzle is stored with the
        // texture, so updates need not set it again.
        GLint swz[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width(), img.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     img.data());
    }
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    // GL's default minifying filter expects mipmaps; without them the texture would be incomplete,
    // so the filter is set in both cases.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    t._id = id;
    t._w = img.width();
    t._h = img.height();
    t._channels = img.channels();
    t._mipmapped = mipmaps;
    return t;
}

Texture Texture::make_r8(int w, int h) {
    return from_image(Image(w, h, 1), false);
}

bool Texture::update_r8(const uint8_t* data, size_t size) {
    // A 448 x 720 texture takes exactly 322560 bytes. The cast comes first so that the product is
    // computed in size_t.
    if (!_id || _channels != 1 || !data || size != static_cast<size_t>(_w) * _h) return false;
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _w, _h, GL_RED, GL_UNSIGNED_BYTE, data);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

bool Texture::update(const Image& img) {
    if (!_id || img.width() != _w || img.height() != _h || img.channels() != _channels) return false;
    glBindTexture(GL_TEXTURE_2D, _id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _w, _h, _channels == 1 ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                    img.data());
    // The upload replaces level 0 only; the smaller levels would still show the old picture.
    if (_mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

}  // namespace zumro
