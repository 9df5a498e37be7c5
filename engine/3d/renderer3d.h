// Draws a DrawList3D with OpenGL 3.3 core (GLES 3.0 shaders on phones):
// the shadow cube map, the lit scene into a floating-point picture, glow and
// bloom, then the tone curve into the framebuffer (see environment3d.h for
// the rules of each step).
//
//   Renderer3D r;  ImageResult ok = r.init(gles);   // in the window's GL context
//   FrameStats3D st = r.render(list, fb_size);       // into the framebuffer bound now
//
// Shader variants are compiled on first use. A variant that fails keeps its
// log in errors() (and says so once on stderr); the objects that need it
// draw nothing. Without float targets (a phone lacking the extension) the
// lit picture is 8-bit and glow sees no light above 1. `patch_fragment`
// lets a test or a shader author change the text before it is compiled.
// Main thread, GL context current. Nothing throws.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/3d/draw_list3d.h"
#include "engine/image.h"

namespace zumro {

struct FrameStats3D {
    int draw_calls = 0;         // scene items
    int shadow_draw_calls = 0;  // into the six faces of the shadow map
    int post_draw_calls = 0;    // glow and the final picture
    size_t triangles = 0;
};

class Renderer3D {
public:
    static constexpr int SHADOW_SIZE = 512;

    Renderer3D() = default;
    ~Renderer3D();
    Renderer3D(const Renderer3D&) = delete;
    Renderer3D& operator=(const Renderer3D&) = delete;

    ImageResult init(bool gles);
    bool ok() const { return _final != 0; }
    bool float_targets() const { return _float_targets; }

    FrameStats3D render(DrawList3D& list, glm::ivec2 fb_size);

    const std::map<uint32_t, std::string>& errors() const { return _errors; }
    std::function<std::string(uint32_t variant, const std::string& text)> patch_fragment;

private:
    struct Program;
    Program* _program(uint32_t variant);
    void _upload(Mesh3D& m);
    void _targets(glm::ivec2 size);
    void _shadow_pass(DrawList3D& list, FrameStats3D& st);
    void _draw_items(DrawList3D& list, std::vector<DrawItem3D>& items, bool transparent, FrameStats3D& st);
    void _post(DrawList3D& list, glm::ivec2 fb, FrameStats3D& st);
    uint32_t _bind_texture(int unit, Texture3D* t);

    bool _gles = false;
    bool _float_targets = true;
    std::map<uint32_t, Program*> _programs;
    std::map<uint32_t, std::string> _errors;
    uint32_t _bright = 0, _blur = 0, _final = 0;
    uint32_t _empty_vao = 0;
    glm::ivec2 _size{0, 0};
    uint32_t _hdr_fbo = 0, _hdr_tex = 0, _hdr_depth = 0;
    uint32_t _glow_fbo[4] = {}, _glow_tex[4] = {};  // half A, half B, quarter A, quarter B
    uint32_t _shadow_tex = 0, _shadow_fbo = 0;
    uint32_t _white_tex = 0;
    uint32_t _target = 0;  // the framebuffer bound when render() began
};

}  // namespace zumro
