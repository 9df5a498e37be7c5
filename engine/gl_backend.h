// Draws a recorded Canvas with OpenGL 3.3 core (shaders kept to the GLES 3.0
// subset: only the #version line differs on phones).
//
//   GlBackend gl;  auto r = gl.init();            // needs a current context
//   FrameStats st = gl.draw(canvas, {fb_w, fb_h}, clear_colour);
//   Image shot = gl.read_pixels(fb_w, fb_h);      // before the buffer swap
//
// Layers in increasing number; one glDrawElements per canvas command (see
// Canvas for the batching rule). The world layer gets the colour multiplier
// and up to four point lights in the same pass: colour x (multiplier + sum of
// lights). Main thread, with the window's GL context current. Nothing throws;
// a failed init leaves ok() false and draw() does nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/canvas.h"
#include "engine/image.h"

namespace zumro {

class ShaderMaterial;

struct FrameStats {
    int draw_calls = 0;
    size_t vertices = 0;
    size_t indices = 0;
};

class GlBackend {
public:
    GlBackend() = default;
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    ImageResult init(bool gles = false);
    bool ok() const { return _program != 0; }

    // Clears the framebuffer (fb_size device pixels) and draws the canvas
    // over the whole of it; without clear_first it draws over what the
    // framebuffer holds (a 3D scene drawn before it).
    FrameStats draw(Canvas& canvas, glm::ivec2 fb_size, Color clear, bool clear_first = true);

    // The current framebuffer's pixels as RGBA, top row first.
    Image read_pixels(int w, int h) const;

    // Whether a GL context is current on this thread: GPU objects that
    // outlive the window are then simply forgotten (the context freed them).
    static bool context_current();

    // Compiles and links a program with its vertex inputs at locations 0, 1,
    // ... in the order given; 0 (and the compiler's log) when it fails.
    static uint32_t build_program(const std::string& vs, const std::string& fs,
                                  std::initializer_list<const char*> attributes, std::string* log);

    // The shader text both platforms share, for tests and tools.
    static std::string vertex_source(bool gles);
    static std::string fragment_prelude(bool gles);

private:
    void _upload_atlas(GlyphAtlas& atlas);
    uint32_t _sampler(const TexBinding& t);
    bool _prepare_material(ShaderMaterial& m);
    void _set_common_uniforms(uint32_t prog, const CanvasLayer& L, const Canvas& canvas);

    bool _gles = false;
    uint32_t _program = 0;
    uint32_t _vao = 0, _vbo = 0, _ibo = 0;
    size_t _vbo_size = 0, _ibo_size = 0;
    uint32_t _atlas_tex = 0;
    int _atlas_size = 0;
    uint32_t _samplers[3][2][2] = {};  // wrap x nearest x mipmapped
};

}  // namespace zumro
