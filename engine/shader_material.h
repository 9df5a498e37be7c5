// A programmable material: fragment code of our own, with named uniforms and
// textures, used by the primitives drawn after `canvas.set_material(&m)`.
//
// The code (GLSL ES 3.00 subset, no #version line) defines
//     vec4 material(vec2 uv, vec4 color, vec2 world);
// uv and color are the primitive's, world its point before the camera. It may
// call `sample_slot(uv)` for the primitive's own texture and declares its own
// uniforms (`uniform sampler2D mat_tex; uniform float ambient;`). The result
// is multiplied by the colour multiplier on lit layers; point lights do not
// apply (a material lights itself).
//
//   ShaderMaterial terrain(source_text);
//   terrain.set_texture("mat_tex", cells.ref(), Wrap::CLAMP, true);
//   terrain.set_float("ambient", 0.3f);
//   canvas.set_material(&terrain); canvas.draw_texture_rect(...); canvas.set_material(nullptr);
//
// Values are read when the frame is drawn, so the last value set in a frame
// is the one used; a texture may be set before or after the first draw. A
// sampler the code declares but that was never set reads no texture (black;
// textureSize 0, or 1 where the driver stands in a texel), so a material can
// tell a missing picture by a size of at most 1. Compiling
// happens in the backend on first use; a material that fails to compile draws
// nothing and keeps its log in `error()` (failed() then says so). At most 7
// textures. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/canvas.h"

namespace zumro {

class ShaderMaterial {
public:
    explicit ShaderMaterial(std::string code = {});
    ~ShaderMaterial();
    ShaderMaterial(const ShaderMaterial&) = delete;
    ShaderMaterial& operator=(const ShaderMaterial&) = delete;

    static constexpr int MAX_TEXTURES = 7;

    void set_code(std::string code);
    const std::string& code() const { return _code; }

    void set_float(const std::string& name, float v) { _uniforms[name] = {1, {v, 0, 0, 0}, false}; }
    void set_int(const std::string& name, int v) {
        _uniforms[name] = {1, {static_cast<float>(v), 0, 0, 0}, true};
    }
    void set_vec2(const std::string& name, Vec2 v) { _uniforms[name] = {2, {v.x, v.y, 0, 0}, false}; }
    void set_vec4(const std::string& name, Color c) { _uniforms[name] = {4, {c.r, c.g, c.b, c.a}, false}; }
    // False when MAX_TEXTURES other names are already set.
    bool set_texture(const std::string& name, const TextureRef& tex, Wrap wrap = Wrap::CLAMP,
                     bool nearest = false);

    struct Uniform {
        int n = 1;
        float v[4] = {0, 0, 0, 0};
        bool integer = false;
    };
    struct Sampler {
        TextureRef tex;
        Wrap wrap = Wrap::CLAMP;
        bool nearest = false;
    };
    const std::map<std::string, Uniform>& uniforms() const { return _uniforms; }
    const std::map<std::string, Sampler>& textures() const { return _textures; }

    // Backend side.
    const std::string& error() const { return _error; }
    uint64_t version() const { return _version; }
    uint32_t program() const { return _program; }
    void set_program(uint32_t prog, uint64_t version, std::string error);
    bool needs_compile() const { return _program_version != _version; }
    // The backend tried this code and it did not compile or link.
    bool failed() const { return !needs_compile() && _program == 0; }

private:
    std::string _code;
    std::map<std::string, Uniform> _uniforms;
    std::map<std::string, Sampler> _textures;
    uint64_t _version = 1;
    uint32_t _program = 0;
    uint64_t _program_version = 0;
    std::string _error;
};

}  // namespace zumro
