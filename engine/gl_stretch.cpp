/*
 * Redirects drawing into a texture and copies the result, scaled, to framebuffer 0. begin() leaves
 * the offscreen framebuffer bound, so whatever is drawn next lands in it; end() leaves framebuffer
 * 0 bound. _size also records what exists: it is {0, 0} after release(), so the next begin() makes
 * the objects again.
 */
#include "engine/gl_stretch.h"

#include <epoxy/gl.h>

#include "engine/gl_backend.h"

namespace zumro {

GlStretch::~GlStretch() {
    if (GlBackend::context_current()) release();
}

void GlStretch::release() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_tex) glDeleteTextures(1, &_tex);
    _fbo = _tex = 0;
    _size = {0, 0};
}

bool GlStretch::begin(glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) return false;
    if (size != _size) {
        release();
        glGenTextures(1, &_tex);
        glBindTexture(GL_TEXTURE_2D, _tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &_fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _tex, 0);
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            release();
            return false;
        }
        // Recorded only once the framebuffer is complete: after a failure _size stays {0, 0} and
        // the next begin() tries again.
        _size = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    return true;
}

void GlStretch::end(glm::ivec2 window_size) {
    // Without an offscreen picture nothing is copied, so what was drawn straight into the window
    // stays.
    if (!_fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _size.x, _size.y, 0, 0, window_size.x, window_size.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace zumro
