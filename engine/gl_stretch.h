// An offscreen picture the canvas is drawn into at a lower resolution than
// the window, then stretched over the whole window with linear filtering
// (the light render level: fewer pixels to fill on a large phone screen).
//
//   GlStretch s;
//   s.begin({1280, 720});            // binds the offscreen picture of that size
//   backend.draw(canvas, {1280, 720}, clear);
//   s.end({2400, 1080});             // stretches it onto the window's framebuffer
//
// The offscreen picture is kept from frame to frame and made again only when
// its size changes. Main thread, with the window's GL context current.
// Nothing throws; when the offscreen picture cannot be made, begin() returns
// false and the caller draws straight into the window.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace zumro {

class GlStretch {
public:
    GlStretch() = default;
    ~GlStretch();
    GlStretch(const GlStretch&) = delete;
    GlStretch& operator=(const GlStretch&) = delete;

    bool begin(glm::ivec2 size);
    void end(glm::ivec2 window_size);
    // Frees the GL objects now (the context is about to go).
    void release();

private:
    uint32_t _fbo = 0, _tex = 0;
    glm::ivec2 _size{0, 0};
};

}  // namespace zumro
