/*
 * Draws a canvas with OpenGL: the canvas's layers hold vertices, indices and commands, and a frame
 * uploads them into one vertex and one index buffer, then replays the commands layer by layer.
 * init() has to run first with a context current, since draw() only clears while there is no
 * program. Shaders are joined from text pieces, so the built-in program and the materials share a
 * vertex stage, varyings and texture slots. Materials are built at the first draw that needs them.
 * Texture units are split by fixed ranges that the shader setup and the draw loop must agree on.
 */
#include "engine/gl_backend.h"

#include <SDL2/SDL_video.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <glm/vec2.hpp>

#include "engine/shader_material.h"

namespace zumro {

namespace {

// Canvas units have y down and clip space has y up, hence the minus sign. In an 800 x 600 viewport
// the point (200, 150) gives ndc (-0.5, -0.5) and is written as (-0.5, 0.5), in the upper left.
// v_world is the position before the view, so lights and materials stay fixed to the layer's
// content when the view moves.
const char* VERTEX_BODY = R"(
uniform mat3 u_view;
uniform vec2 u_viewport;
in vec2 a_pos;
in vec2 a_uv;
in vec4 a_color;
in float a_slot;
out vec2 v_uv;
out vec4 v_color;
out float v_slot;
out vec2 v_world;
void main() {
    vec3 p = u_view * vec3(a_pos, 1.0);
    vec2 ndc = p.xy / u_viewport * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
    v_slot = a_slot;
    v_world = a_pos;
}
)";

// Sampler arrays may only take constant indices in GLSL ES 3.00, hence the
// chain; derivatives are taken outside it so mipmaps work in every branch.
const char* FRAGMENT_PRELUDE_BODY = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_slot;
in vec2 v_world;
out vec4 frag_color;
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform sampler2D u_tex2;
uniform sampler2D u_tex3;
uniform sampler2D u_tex4;
uniform sampler2D u_tex5;
uniform sampler2D u_tex6;
uniform sampler2D u_tex7;
uniform vec4 u_modulate;
vec4 sample_slot(vec2 uv) {
    vec2 dx = dFdx(uv);
    vec2 dy = dFdy(uv);
    int s = int(v_slot + 0.5);
    if (s == 0) return textureGrad(u_tex0, uv, dx, dy);
    if (s == 1) return textureGrad(u_tex1, uv, dx, dy);
    if (s == 2) return textureGrad(u_tex2, uv, dx, dy);
    if (s == 3) return textureGrad(u_tex3, uv, dx, dy);
    if (s == 4) return textureGrad(u_tex4, uv, dx, dy);
    if (s == 5) return textureGrad(u_tex5, uv, dx, dy);
    if (s == 6) return textureGrad(u_tex6, uv, dx, dy);
    return textureGrad(u_tex7, uv, dx, dy);
}
)";

const char* FRAGMENT_MAIN_BODY = R"(
uniform int u_light_count;
uniform vec4 u_light_pos[4];    // xy centre, zw = 1 / drawn size
uniform vec4 u_light_color[4];  // rgb x energy
uniform sampler2D u_light0;
uniform sampler2D u_light1;
uniform sampler2D u_light2;
uniform sampler2D u_light3;
vec3 light_at(sampler2D t, int i) {
    vec2 uv = (v_world - u_light_pos[i].xy) * u_light_pos[i].zw + 0.5;
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) return vec3(0.0);
    vec4 g = texture(t, uv);
    return g.rgb * g.a * u_light_color[i].rgb;
}
void main() {
    vec4 c = v_color * sample_slot(v_uv);
    vec3 k = u_modulate.rgb;
    if (u_light_count > 0) k += light_at(u_light0, 0);
    if (u_light_count > 1) k += light_at(u_light1, 1);
    if (u_light_count > 2) k += light_at(u_light2, 2);
    if (u_light_count > 3) k += light_at(u_light3, 3);
    frag_color = vec4(c.rgb * k, c.a * u_modulate.a);
}
)";

// The material's own code goes between the prelude and this, so it must define material() with
// these three arguments. Lights are not applied here, only the modulate colour, alpha included.
const char* MATERIAL_MAIN_BODY = R"(
void main() {
    frag_color = material(v_uv, v_color, v_world) * u_modulate;
}
)";

// GLSL wants #version ahead of everything else, so this starts each source. GLES fragment shaders
// have no default float precision, hence the extra lines there.
std::string version_line(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

constexpr int MATERIAL_UNIT = 8;  // material textures on units 8..14
// Units 12 to 14 are shared with material textures. That works because a program uses one set or
// the other, and the lights are bound again when drawing returns to the built-in program.
constexpr int LIGHT_UNIT = 12;    // light textures on units 12..15 (the built-in program only)
constexpr int EMPTY_UNIT = 15;    // a material's samplers that were never set: no texture
// Keeps material textures off the empty unit: seven of them end at unit 14, and an eighth would
// land on 15.
static_assert(MATERIAL_UNIT + ShaderMaterial::MAX_TEXTURES <= EMPTY_UNIT);

// Returns 0 on failure, with the shader already deleted and the reason in log; on success log is
// left as it was.
GLuint compile(GLenum kind, const std::string& src, std::string* log) {
    GLuint s = glCreateShader(kind);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof buf, &n, buf);
        if (log) *log = std::string(buf, static_cast<size_t>(n));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The order of the attribute names gives locations 0 to 3, which draw() uses as plain numbers.
// Sampler units are program state, so setting them once here is enough. A name the program lacks
// has location -1, which GL ignores, so materials without light samplers can pass through the same
// code.
GLuint link(const std::string& vs, const std::string& fs, std::string* log) {
    GLuint p = GlBackend::build_program(vs, fs, {"a_pos", "a_uv", "a_color", "a_slot"}, log);
    if (!p) return 0;
    glUseProgram(p);
    for (int i = 0; i < DrawCmd::MAX_SLOTS; ++i) {
        std::string name = "u_tex" + std::to_string(i);
        glUniform1i(glGetUniformLocation(p, name.c_str()), i);
    }
    for (int i = 0; i < Canvas::MAX_LIGHTS; ++i) {
        std::string name = "u_light" + std::to_string(i);
        glUniform1i(glGetUniformLocation(p, name.c_str()), LIGHT_UNIT + i);
    }
    return p;
}

}  // namespace

uint32_t GlBackend::build_program(const std::string& vs, const std::string& fs,
                                  std::initializer_list<const char*> attributes, std::string* log) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, log);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, log);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    GLuint at = 0;
    // Locations take effect only at link time, so this must come before glLinkProgram.
    for (const char* a : attributes) glBindAttribLocation(p, at++, a);
    glLinkProgram(p);
    // Attached shaders are only marked here and go away with the program, so deleting the program
    // later frees everything.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[4096];
        GLsizei n = 0;
        glGetProgramInfoLog(p, sizeof buf, &n, buf);
        if (log) *log = std::string(buf, static_cast<size_t>(n));
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

std::string GlBackend::vertex_source(bool gles) {
    return version_line(gles) + VERTEX_BODY;
}
std::string GlBackend::fragment_prelude(bool gles) {
    return version_line(gles) + FRAGMENT_PRELUDE_BODY;
}

// SDL answers for the calling thread, so a context current on another thread does not count.
bool GlBackend::context_current() {
    return SDL_GL_GetCurrentContext() != nullptr;
}

GlBackend::~GlBackend() {
    if (!context_current()) return;  // the context went first and took everything with it
    if (_program) glDeleteProgram(_program);
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_ibo) glDeleteBuffers(1, &_ibo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_atlas_tex) glDeleteTextures(1, &_atlas_tex);
    // Samplers are made on demand, and a zero marks a combination that was never used.
    for (auto& a : _samplers)
        for (auto& b : a)
            for (uint32_t s : b)
                if (s) glDeleteSamplers(1, &s);
}

// Needs a current context. Only names are made for the buffers and the atlas texture; their
// storage comes from draw(). If the shader fails, it returns before making any of them.
ImageResult GlBackend::init(bool gles) {
    _gles = gles;
    std::string log;
    _program = link(vertex_source(gles), fragment_prelude(gles) + FRAGMENT_MAIN_BODY, &log);
    if (!_program) return {false, "built-in shader: " + log};
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glGenTextures(1, &_atlas_tex);
    return {true, ""};
}

// One sampler object for each mix of wrap, filter and mipmaps, made at first use. It overrides the
// texture's own parameters, so one texture can be drawn in two ways in a frame. The texture id in
// the binding plays no part.
uint32_t GlBackend::_sampler(const TexBinding& t) {
    uint32_t& s = _samplers[static_cast<int>(t.wrap)][t.nearest ? 1 : 0][t.mipmapped ? 1 : 0];
    if (!s) {
        glGenSamplers(1, &s);
        GLint w = t.wrap == Wrap::REPEAT   ? GL_REPEAT
                  : t.wrap == Wrap::MIRROR ? GL_MIRRORED_REPEAT
                                           : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(s, GL_TEXTURE_WRAP_S, w);
        glSamplerParameteri(s, GL_TEXTURE_WRAP_T, w);
        GLint mag = t.nearest ? GL_NEAREST : GL_LINEAR;
        // A mipmap filter on a texture without its mipmap levels makes it incomplete and it
        // samples as black, so without mipmaps the minifying filter equals the magnifying one.
        GLint min = t.mipmapped ? (t.nearest ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR) : mag;
        glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, mag);
        glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, min);
    }
    return s;
}

void GlBackend::_upload_atlas(GlyphAtlas& atlas) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlas_tex);
    // The atlas has one byte per pixel, and the default alignment of 4 would expect padded rows at
    // widths that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GlyphAtlas::Rows rows = atlas.take_dirty();
    // A new size needs new storage, so the whole atlas goes up and the dirty rows just taken are
    // covered by it. Otherwise only those rows are sent: rows 64 to 80 of a 1024 wide atlas are 16
    // rows starting at byte 65536.
    if (_atlas_size != atlas.size()) {
        _atlas_size = atlas.size();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _atlas_size, _atlas_size, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        // Coverage reads as white with that alpha, so shapes and text share it.
        GLint swz[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swz);
    } else if (rows.y0 < rows.y1) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.y0, _atlas_size, rows.y1 - rows.y0, GL_RED,
                        GL_UNSIGNED_BYTE, atlas.pixels().data() + static_cast<size_t>(rows.y0) * _atlas_size);
    }
}

// False means there is no program to draw with, and draw() then skips the command. The version is
// stored with the result even when the build failed.
bool GlBackend::_prepare_material(ShaderMaterial& m) {
    if (m.needs_compile()) {
        std::string log;
        std::string fs = fragment_prelude(_gles) + m.code() + "\n" + MATERIAL_MAIN_BODY;
        GLuint p = link(vertex_source(_gles), fs, &log);
        m.set_program(p, m.version(), log);
        if (p) {
            // Every sampler of the material's own starts on the empty unit;
            // the draw points those it was given at their textures.
            glUseProgram(p);
            GLint n = 0;
            glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &n);
            // Samplers start at unit 0 by default, where the atlas is, so one left unset would
            // show glyphs. The names starting with u_ are passed over because link() has already
            // placed the prelude's samplers.
            for (GLint i = 0; i < n; ++i) {
                char name[128];
                GLsizei len = 0;
                GLint size = 0;
                GLenum type = 0;
                glGetActiveUniform(p, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
                if (type == GL_SAMPLER_2D && std::strncmp(name, "u_", 2) != 0)
                    glUniform1i(glGetUniformLocation(p, name), EMPTY_UNIT);
            }
        }
    }
    return m.program() != 0;
}

// The program must be in use already, since glUniform writes to the current one. An unlit layer
// gets the default colour and no lights.
void GlBackend::_set_common_uniforms(uint32_t prog, const CanvasLayer& L, const Canvas& canvas) {
    const Xform2D& v = L.view;
    // Column by column, as GL reads it: x becomes a * x + c * y + tx.
    const float m[9] = {v.a, v.b, 0, v.c, v.d, 0, v.tx, v.ty, 1};
    glUniformMatrix3fv(glGetUniformLocation(prog, "u_view"), 1, GL_FALSE, m);
    Vec2 vp = canvas.get_viewport();
    glUniform2f(glGetUniformLocation(prog, "u_viewport"), vp.x, vp.y);
    Color mod = L.lit ? canvas.get_modulate() : Color();
    glUniform4f(glGetUniformLocation(prog, "u_modulate"), mod.r, mod.g, mod.b, mod.a);
    // Materials stop here, so their texture units are not overwritten by lights.
    if (prog != _program) return;
    int n = L.lit ? static_cast<int>(canvas.lights().size()) : 0;
    glUniform1i(glGetUniformLocation(prog, "u_light_count"), n);
    // Room for four lights of four floats, as in the shader's arrays, so the canvas must not hold
    // more than that.
    float pos[16] = {}, col[16] = {};
    for (int i = 0; i < n; ++i) {
        const Light2D& li = canvas.lights()[static_cast<size_t>(i)];
        // The shader multiplies by 1 / size, so a zero scale or an empty texture is held at 0.001
        // to avoid dividing by zero. A 256 wide texture at scale 2 sends 1 / 512.
        float sw = std::max(1e-3f, li.texture.width * li.scale),
              sh = std::max(1e-3f, li.texture.height * li.scale);
        pos[i * 4 + 0] = li.pos.x;
        pos[i * 4 + 1] = li.pos.y;
        pos[i * 4 + 2] = 1 / sw;
        pos[i * 4 + 3] = 1 / sh;
        col[i * 4 + 0] = li.color.r * li.energy;
        col[i * 4 + 1] = li.color.g * li.energy;
        col[i * 4 + 2] = li.color.b * li.energy;
        col[i * 4 + 3] = li.color.a;
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + LIGHT_UNIT + i));
        glBindTexture(GL_TEXTURE_2D, li.texture.id);
        TexBinding tb{li.texture.id, Wrap::CLAMP, false, false};  // level 0 only: sampled in a branch
        glBindSampler(static_cast<GLuint>(LIGHT_UNIT + i), _sampler(tb));
    }
    glUniform4fv(glGetUniformLocation(prog, "u_light_pos"), 4, pos);
    glUniform4fv(glGetUniformLocation(prog, "u_light_color"), 4, col);
}

FrameStats GlBackend::draw(Canvas& canvas, glm::ivec2 fb, Color clear, bool clear_first) {
    FrameStats st;
    glViewport(0, 0, fb.x, fb.y);
    // glClear obeys the scissor, so one left on would clear only part of the target.
    glDisable(GL_SCISSOR_TEST);
    if (clear_first) {
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (!_program) return st;
    _upload_atlas(canvas.atlas());

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that drawing over an opaque target keeps it opaque: 0.5
    // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);

    // One upload for every layer; each layer then points the attributes at
    // its own part (GLES 3.0 has no base-vertex draw).
    size_t vbytes = 0, ibytes = 0;
    for (auto& [id, L] : canvas.layers()) {
        vbytes += L.vertices.size() * sizeof(Vertex);
        ibytes += L.indices.size() * sizeof(uint32_t);
    }
    if (vbytes == 0) return st;
    // Sizes only grow, to twice the need: with room for 2000 bytes, a frame of 1500 changes
    // nothing and one of 2100 makes it 4200.
    if (vbytes > _vbo_size) _vbo_size = vbytes * 2;
    if (ibytes > _ibo_size) _ibo_size = ibytes * 2;
    // Passing null gives fresh storage each frame, so the driver need not wait for draws still
    // reading the old data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vbo_size), nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_ibo_size), nullptr, GL_STREAM_DRAW);
    size_t voff = 0, ioff = 0;
    std::vector<std::pair<size_t, size_t>> offs;
    for (auto& [id, L] : canvas.layers()) {
        offs.emplace_back(voff, ioff);
        size_t vb = L.vertices.size() * sizeof(Vertex), ib = L.indices.size() * sizeof(uint32_t);
        if (vb)
            glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(voff), static_cast<GLsizeiptr>(vb),
                            L.vertices.data());
        if (ib)
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(ioff), static_cast<GLsizeiptr>(ib),
                            L.indices.data());
        voff += vb;
        ioff += ib;
    }
    for (int a = 0; a < 4; ++a) glEnableVertexAttribArray(static_cast<GLuint>(a));

    Vec2 vp = canvas.get_viewport();
    size_t li = 0;
    for (auto& [id, L] : canvas.layers()) {
        // Taken before the skip below, so the offsets stay in step with the layers even when one
        // has no commands.
        auto [vo, io] = offs[li++];
        if (L.commands.empty()) continue;
        // Buffer offsets passed as pointers: add as integers, since stepping a
        // null pointer (the first layer starts at 0) is undefined.
        const auto at = [vo = vo](size_t field) {
            return reinterpret_cast<const void*>(static_cast<uintptr_t>(vo + field));
        };
        // Each pointer remembers the buffer bound to GL_ARRAY_BUFFER at this call, so _vbo must
        // still be bound. Starting at the layer's own offset lets its indices count from its own
        // first vertex.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, r)));
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, slot)));
        st.vertices += L.vertices.size();
        st.indices += L.indices.size();

        // Reset for each layer, because the view and the lighting differ between layers even when
        // the program is the same.
        uint32_t bound_prog = 0;
        for (const DrawCmd& cmd : L.commands) {
            if (cmd.index_count == 0) continue;
            uint32_t prog = _program;
            if (cmd.material) {
                auto* m = const_cast<ShaderMaterial*>(cmd.material);
                if (!_prepare_material(*m)) continue;
                prog = m->program();
            }
            // Material commands set everything again even when the program repeats, since two
            // materials' values and textures can differ. Coming back to the built-in program also
            // passes here, which restores the light textures.
            if (prog != bound_prog || cmd.material) {
                glUseProgram(prog);
                _set_common_uniforms(prog, L, canvas);
                bound_prog = prog;
            }
            if (cmd.material) {
                // The fourth light uses this unit too, so it is emptied before each material draw.
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(EMPTY_UNIT));
                glBindTexture(GL_TEXTURE_2D, 0);
                int unit = MATERIAL_UNIT;
                for (auto& [name, smp] : cmd.material->textures()) {
                    // Set at every draw: a texture named after the first draw
                    // shifts the units of those after it.
                    glUniform1i(glGetUniformLocation(prog, name.c_str()), unit);
                    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                    glBindTexture(GL_TEXTURE_2D, smp.tex.id);
                    glBindSampler(static_cast<GLuint>(unit),
                                  _sampler({smp.tex.id, smp.wrap, smp.nearest, smp.tex.mipmapped}));
                    ++unit;
                }
                for (auto& [name, u] : cmd.material->uniforms()) {
                    GLint loc = glGetUniformLocation(prog, name.c_str());
                    // The uniform is not declared, or the shader compiler dropped it as unused.
                    if (loc < 0) continue;
                    if (u.integer)
                        glUniform1i(loc, static_cast<GLint>(u.v[0]));
                    else if (u.n == 1)
                        glUniform1f(loc, u.v[0]);
                    else if (u.n == 2)
                        glUniform2f(loc, u.v[0], u.v[1]);
                    else
                        glUniform4f(loc, u.v[0], u.v[1], u.v[2], u.v[3]);
                }
            }
            // Slot 0 is the atlas whatever the command's own entry says; the other slots come from
            // the command.
            for (int s = 0; s < cmd.slot_count; ++s) {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(s));
                TexBinding tb = s == 0 ? TexBinding{} : cmd.slots[static_cast<size_t>(s)];
                glBindTexture(GL_TEXTURE_2D, s == 0 ? _atlas_tex : tb.id);
                glBindSampler(static_cast<GLuint>(s), _sampler(tb));
            }
            if (cmd.clip >= 0 && static_cast<size_t>(cmd.clip) < L.clips.size()) {
                const Rect2& r = L.clips[static_cast<size_t>(cmd.clip)];
                // A mirrored view can swap the corners, so they are sorted again. The box is then
                // rounded outwards to keep pixels that are only partly inside.
                Vec2 a = L.view.apply(r.pos), b = L.view.apply(r.end());
                Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
                float sx = fb.x / vp.x, sy = fb.y / vp.y;
                int x0 = static_cast<int>(std::floor(lo.x * sx)), x1 = static_cast<int>(std::ceil(hi.x * sx));
                int y0 = static_cast<int>(std::floor(lo.y * sy)), y1 = static_cast<int>(std::ceil(hi.y * sy));
                glEnable(GL_SCISSOR_TEST);
                // GL counts scissor rows from the bottom. With a 1080 high target at scale 2, a
                // clip from y 10 to 50.25 becomes rows 20 to 101, so the box starts at 1080 - 101
                // = 979 and is 81 high.
                glScissor(x0, fb.y - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.index_count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(io + cmd.first_index * sizeof(uint32_t)));
            ++st.draw_calls;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    // A bound sampler overrides the parameters of any texture on its unit, so all 16 units used
    // here are released for other GL code.
    for (int s = 0; s < 16; ++s) glBindSampler(static_cast<GLuint>(s), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    return st;
}

// Reads the framebuffer bound at the time of the call. An empty size returns before any GL call.
Image GlBackend::read_pixels(int w, int h) const {
    Image img(w, h, 4);
    if (w <= 0 || h <= 0) return img;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.data());
    // GL returns the bottom row first, while the image has its top row first.
    img.flip_vertical();
    // The window has no meaningful alpha; a capture is opaque.
    for (size_t i = 3; i < img.bytes().size(); i += 4) img.bytes()[i] = 255;
    return img;
}

}  // namespace zumro
