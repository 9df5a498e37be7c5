/*
 * Holds a picture in one of two states: decoded pixels in _img, or a GL texture named by _id with
 * _img emptied. Loading ends in from_image(), which records size and colour space without touching
 * GL, and gl_id() makes the one-way change.
 */
#include "engine/3d/texture3d.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/gl_backend.h"

namespace zumro {

std::shared_ptr<Texture3D> Texture3D::load(const std::string& path, bool srgb, std::string* reason) {
    Image img = Image::load(path, reason);
    if (img.empty()) return nullptr;
    return from_image(std::move(img), srgb);
}

std::shared_ptr<Texture3D> Texture3D::from_image(Image img, bool srgb) {
    if (img.empty()) return nullptr;
    std::shared_ptr<Texture3D> t(new Texture3D());
    t->_w = img.width();
    t->_h = img.height();
    t->_srgb = srgb;
    t->_img = std::move(img);
    return t;
}

Texture3D::~Texture3D() {
    // With no upload there is no texture to delete, and without a current context a GL delete has
    // nothing to act on, so the name is left alone.
    if (_id && GlBackend::context_current()) {
        GLuint id = _id;
        glDeleteTextures(1, &id);
    }
}

bool Texture3D::anisotropy_available() {
    return epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
           epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic");
}

uint32_t Texture3D::gl_id() {
    if (_id || _img.empty()) return _id;
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // GL expects rows to start at multiples of 4 bytes by default; a one-channel picture 5 wide
    // would then be read as 8 bytes per row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool one = _img.channels() == 1;
    const GLenum internal = one ? GL_R8 : (_srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), _w, _h, 0, one ? GL_RED : GL_RGBA,
                 GL_UNSIGNED_BYTE, _img.data());
    if (one) {
        // Spreads red over green and blue, so a stored 0.5 samples as (0.5, 0.5, 0.5, 1) rather
        // than (0.5, 0, 0, 1).
        GLint swz[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
    }
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (anisotropy_available()) {
        GLfloat most = 1;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(8.0f, most));
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    _id = id;
    _img = Image();
    return _id;
}

}  // namespace zumro
