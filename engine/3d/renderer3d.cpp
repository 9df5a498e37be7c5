/*
 * Draws a 3D draw list with OpenGL in stages: a depth cube for one shadowing point light, the
 * opaque and then the transparent items into an offscreen picture, and last the glow and final
 * passes into the framebuffer that was bound at the start. init() makes the fixed resources the
 * stages rely on. Shader programs are built at the first use of a variant, and mesh buffers are
 * refreshed just before drawing. The stages share GL state and leave their own framebuffers bound,
 * so their order matters.
 */
#include "engine/3d/renderer3d.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "engine/3d/shader3d.h"
#include "engine/gl_backend.h"

namespace zumro {

namespace {

// Texture units, in the same order as the sampler names in Program::locate(), where sampler i gets
// unit i. The two lists have to change together.
enum Unit { ALBEDO = 0, NORMAL = 1, ROUGH = 2, EMISSION = 3, SHADOW = 4 };

// The attribute names stand in slot order: _upload() feeds positions to slot 0, normals to slot 1
// and so on up to weights at slot 5. Reordering one side alone would mix up the arrays.
GLuint link(const std::string& vs, const std::string& fs, std::string& log) {
    return GlBackend::build_program(vs, fs, {"a_pos", "a_normal", "a_uv", "a_color", "a_joints", "a_weights"},
                                    &log);
}

glm::vec3 srgb_to_linear(glm::vec3 c) {
    auto one = [](float x) {
        x = std::max(x, 0.0f);
        // The inverse of the sRGB curve, for lighting in linear light: 0.5 becomes about 0.214.
        return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
    };
    return {one(c.r), one(c.g), one(c.b)};
}

// Makes a texture and attaches it as colour 0 of fbo. The framebuffer is created only if it is
// still 0, so a resize keeps it and swaps the texture; deleting the old texture is up to the
// caller. The framebuffer stays bound on return, and _targets() counts on that to attach the depth
// buffer.
GLuint make_target(GLenum internal, GLenum format, GLenum type, glm::ivec2 size, GLuint& fbo) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), size.x, size.y, 0, format, type, nullptr);
    // The default minifying filter expects mipmaps, and this texture has a single level, so it
    // would be incomplete without this line.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!fbo) glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t, 0);
    return t;
}

}  // namespace

// A linked shader variant and its uniform locations. A uniform that the linked program doesn't use
// has location -1, and GL ignores values sent there, so the drawing code can set them without
// asking which ones exist.
struct Renderer3D::Program {
    GLuint id = 0;
    GLint model, normal_mat, view_proj, cam_right, cam_up, joints;
    GLint albedo, pbr, emission, extra, tri_scale, uv_scale, cam_pos, ambient, fog;
    GLint omni_count, omni_pos, omni_col, dir_count, dir_dir, dir_col, shadow_pos, shadow_nf;

    void locate() {
        auto at = [&](const char* n) { return glGetUniformLocation(id, n); };
        model = at("u_model");
        normal_mat = at("u_normal_mat");
        view_proj = at("u_view_proj");
        cam_right = at("u_cam_right");
        cam_up = at("u_cam_up");
        joints = at("u_joints");
        albedo = at("u_albedo");
        pbr = at("u_pbr");
        emission = at("u_emission");
        extra = at("u_extra");
        tri_scale = at("u_tri_scale");
        uv_scale = at("u_uv_scale");
        cam_pos = at("u_cam_pos");
        ambient = at("u_ambient");
        fog = at("u_fog");
        omni_count = at("u_omni_count");
        omni_pos = at("u_omni_pos");
        omni_col = at("u_omni_col");
        dir_count = at("u_dir_count");
        dir_dir = at("u_dir_dir");
        dir_col = at("u_dir_col");
        shadow_pos = at("u_shadow_pos");
        shadow_nf = at("u_shadow_nf");
        // Uniforms are written to the program in use, so it is made current first. The cube shadow
        // sampler needs a unit of its own, since samplers of different types may not point at one
        // unit in the same draw.
        glUseProgram(id);
        const char* samplers[] = {"u_albedo_tex", "u_normal_tex", "u_rough_tex", "u_emission_tex",
                                  "u_shadow"};
        for (int i = 0; i < 5; ++i) glUniform1i(at(samplers[i]), i);
    }
};

Renderer3D::~Renderer3D() {
    // Without a current context no GL call may be made, so then just the Program objects are
    // freed. The map owns them, including those whose link failed.
    const bool live = GlBackend::context_current();
    for (auto& [v, p] : _programs) {
        if (live && p->id) glDeleteProgram(p->id);
        delete p;
    }
    if (!live) return;
    for (GLuint p : {_bright, _blur, _final})
        if (p) glDeleteProgram(p);
    if (_empty_vao) glDeleteVertexArrays(1, &_empty_vao);
    GLuint fbos[] = {_hdr_fbo, _glow_fbo[0], _glow_fbo[1], _glow_fbo[2], _glow_fbo[3], _shadow_fbo};
    GLuint texs[] = {_hdr_tex,     _glow_tex[0], _glow_tex[1], _glow_tex[2],
                     _glow_tex[3], _shadow_tex,  _white_tex};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint t : texs)
        if (t) glDeleteTextures(1, &t);
    if (_hdr_depth) glDeleteRenderbuffers(1, &_hdr_depth);
}

ImageResult Renderer3D::init(bool gles) {
    _gles = gles;
    std::string log;
    const std::string vs = Shader3D::screen_vertex_source(gles);
    // Each pass is linked only if the one before it worked. The log therefore holds the first
    // failure, and a nonzero _final means that all three programs exist.
    _bright = link(vs, Shader3D::bright_source(gles), log);
    if (_bright) _blur = link(vs, Shader3D::blur_source(gles), log);
    if (_blur) _final = link(vs, Shader3D::final_source(gles), log);
    if (!_final) return {false, "3D screen passes: " + log};
    glUseProgram(_final);
    glUniform1i(glGetUniformLocation(_final, "u_hdr"), 0);
    glUniform1i(glGetUniformLocation(_final, "u_glow_half"), 1);
    glUniform1i(glGetUniformLocation(_final, "u_glow_quarter"), 2);
    for (GLuint p : {_bright, _blur}) {
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "u_src"), 0);
    }
    glUseProgram(0);
    // The screen passes draw three vertices without any attributes, but a core profile still
    // requires a bound vertex array.
    glGenVertexArrays(1, &_empty_vao);
    // Desktop GL is taken to support float targets, while GLES has to name an extension.
    // _targets() still tests the real framebuffer and can turn the flag off.
    _float_targets = !gles || epoxy_has_gl_extension("GL_EXT_color_buffer_float") ||
                     epoxy_has_gl_extension("GL_EXT_color_buffer_half_float");

    // The shadow cube: depth compared in the sampler.
    glGenTextures(1, &_shadow_tex);
    glBindTexture(GL_TEXTURE_CUBE_MAP, _shadow_tex);
    for (int f = 0; f < 6; ++f)
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), 0, GL_DEPTH_COMPONENT24,
                     SHADOW_SIZE, SHADOW_SIZE, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns the result of the depth test, not the stored depth: 1
    // where the reference is no farther than what the cube holds, 0 where something nearer blocks
    // the light.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glGenFramebuffers(1, &_shadow_fbo);

    // White stands in for a texture a variant samples but a material lacks.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white_tex);
    glBindTexture(GL_TEXTURE_2D, _white_tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glBindTexture(GL_TEXTURE_2D, 0);
    return {true, ""};
}

// Returns the program for a variant, building it on the first request, or null if it can't be
// built. The entry goes into the map before linking, so a failed variant stays there with id 0 and
// isn't compiled and reported again each frame.
Renderer3D::Program* Renderer3D::_program(uint32_t variant) {
    auto it = _programs.find(variant);
    if (it != _programs.end()) return it->second->id ? it->second : nullptr;
    auto* p = new Program();
    _programs[variant] = p;
    std::string fs = Shader3D::fragment_source(variant, _gles);
    // The patched source is built once and cached like any other. Setting another hook later
    // doesn't change variants that already exist.
    if (patch_fragment) fs = patch_fragment(variant, fs);
    std::string log;
    p->id = link(Shader3D::vertex_source(variant, _gles), fs, log);
    if (!p->id) {
        _errors[variant] = log;
        std::fprintf(stderr, "zumro: 3D shader (%s) failed: %s\n", Shader3D::name(variant).c_str(),
                     log.c_str());
        return nullptr;
    }
    p->locate();
    return p;
}

// Brings the mesh's GL buffers up to date when its data is stale or it has no buffers yet. Normals
// are copied by the vertex count, so there must be at least as many normals as positions. After an
// upload the mesh's vertex array stays bound.
void Renderer3D::_upload(Mesh3D& mesh) {
    GpuMesh& g = mesh.gpu();
    if (!g.stale && g.vao) return;
    const MeshData& d = mesh.data();
    const size_t n = d.vertex_count();
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // One buffer of consecutive arrays; arrays the mesh lacks get defaults.
    const size_t sp = n * 12, sn = n * 12, su = n * 8, sc = n * 16, sj = n * 4, sw = n * 16;
    // For 100 vertices the blocks take 1200, 1200, 800, 1600, 400 and 1600 bytes, 6800 in all, and
    // the colours start at byte 3200.
    const size_t total = sp + sn + su + sc + sj + sw;
    // The buffer starts zeroed, so stepping over a missing block leaves uv 0 or joint 0 for its
    // vertices.
    std::vector<uint8_t> buf(total);
    uint8_t* at = buf.data();
    auto put = [&](const void* src, size_t bytes) {
        if (bytes) std::memcpy(at, src, bytes);
        at += bytes;
    };
    put(d.positions.data(), sp);
    put(d.normals.data(), sn);
    if (d.uvs.size() == n)
        put(d.uvs.data(), su);
    else
        at += su;
    if (d.colors.size() == n) {
        put(d.colors.data(), sc);
    } else {
        std::vector<glm::vec4> ones(n, glm::vec4(1));
        put(ones.data(), sc);
    }
    if (d.skinned() && d.joints.size() == n && d.weights.size() == n) {
        put(d.joints.data(), sj);
        put(d.weights.data(), sw);
    } else {
        at += sj;
        // Full weight on the first joint keeps the sum at 1 for vertices without a skin.
        std::vector<glm::vec4> w(n, glm::vec4(1, 0, 0, 0));
        put(w.data(), sw);
    }
    // The vertex array records the index buffer binding and the attribute pointers, so it has to
    // be bound before they are set.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // Storage only grows. A smaller mesh overwrites the front of the buffer and leaves the rest
    // unused, which avoids a new allocation when a batch shrinks and grows.
    if (total > g.vbo_bytes) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total), buf.data(), GL_DYNAMIC_DRAW);
        g.vbo_bytes = total;
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(total), buf.data());
    }
    // The offsets depend on the vertex count, so the pointers are set again at each upload, even
    // when the storage is kept.
    const auto off = [](size_t o) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(o)); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, off(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, off(sp));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, off(sp + sn));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, off(sp + sn + su));
    glEnableVertexAttribArray(4);
    // Not normalized: joint 3 reaches the shader as 3.0 and not as 3/255.
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_FALSE, 0, off(sp + sn + su + sc));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, 0, off(sp + sn + su + sc + sj));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    const size_t ib = d.indices.size() * 4;
    if (ib > g.ibo_bytes) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), d.indices.data(), GL_DYNAMIC_DRAW);
        g.ibo_bytes = ib;
    } else if (ib) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), d.indices.data());
    }
    // Callers skip the draw when this is 0.
    g.index_count = static_cast<uint32_t>(d.indices.size());
    g.stale = false;
}

// Remakes the offscreen textures when the frame size changes and returns at once otherwise. The
// framebuffers and the depth renderbuffer keep their names and get new storage or attachments. It
// ends with _target bound, so that has to be set beforehand.
void Renderer3D::_targets(glm::ivec2 size) {
    if (size == _size) return;
    _size = size;
    GLuint texs[] = {_hdr_tex, _glow_tex[0], _glow_tex[1], _glow_tex[2], _glow_tex[3]};
    for (GLuint t : texs)
        if (t) glDeleteTextures(1, &t);
    const GLenum internal = _float_targets ? GL_RGBA16F : GL_RGBA8;
    const GLenum type = _float_targets ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE;
    _hdr_tex = make_target(internal, GL_RGBA, type, size, _hdr_fbo);
    if (!_hdr_depth) glGenRenderbuffers(1, &_hdr_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _hdr_depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _hdr_depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE && _float_targets) {
        _float_targets = false;  // no float targets after all: 8 bits
        // Resetting the size gets the nested call past its equal-size return. It can't nest again,
        // because the float flag is now off.
        _size = {0, 0};
        _targets(size);
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // Targets 0 and 1 are the half-size pair, 2 and 3 the quarter-size pair: 640 x 360 and 320
        // x 180 for a 1280 x 720 frame. Each pair gives the blur a picture and a scratch copy.
        const int div = i < 2 ? 2 : 4;
        // A frame 3 pixels high would give a quarter height of 0, so a side is at least 1.
        const glm::ivec2 s = glm::max(size / div, glm::ivec2(1));
        _glow_tex[i] = make_target(internal, GL_RGBA, type, s, _glow_fbo[i]);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _target);
}

// Binds the texture to the unit, or white when there is none to bind, and returns 0 in that second
// case. The unit stays active afterwards.
uint32_t Renderer3D::_bind_texture(int unit, Texture3D* t) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    const uint32_t id = t ? t->gl_id() : 0;
    glBindTexture(GL_TEXTURE_2D, id ? id : _white_tex);
    return id;
}

// Renders the casters' depth into the six cube faces as seen from the shadowing light, or does
// nothing when the list has no such light. It leaves its own framebuffer and viewport set, so the
// caller has to set both again before drawing colour.
void Renderer3D::_shadow_pass(DrawList3D& list, FrameStats3D& st) {
    if (list.shadow_light < 0) return;
    const DrawOmni& L = list.omni[static_cast<size_t>(list.shadow_light)];
    // _draw_items() sends this same near and far pair as shadow_nf. If the two differ, the shaders
    // work with a depth range other than the one stored here.
    const float nr = 0.05f, fr = std::max(L.range, 0.1f);
    // Six square views of 90 degrees meet at their edges and together cover every direction around
    // the light.
    const glm::mat4 proj = glm::perspective(glm::radians(90.0f), 1.0f, nr, fr);
    const glm::vec3 dirs[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Cube map faces have a fixed orientation in GL, which is why the side faces use a downward up
    // vector. With an upward one their pictures would be stored turned over.
    const glm::vec3 ups[6] = {{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}};
    glBindFramebuffer(GL_FRAMEBUFFER, _shadow_fbo);
    const GLenum none = GL_NONE;
    // The framebuffer has depth and no colour attachment, so colour output and reading are
    // switched off for it.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glViewport(0, 0, SHADOW_SIZE, SHADOW_SIZE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both sides of a triangle cast a shadow, so open or one-sided meshes block the light from
    // behind too.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, so that a lit surface doesn't shadow
    // itself through rounding.
    glPolygonOffset(2.0f, 4.0f);
    for (int f = 0; f < 6; ++f) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                               static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + f), _shadow_tex, 0);
        glClear(GL_DEPTH_BUFFER_BIT);
        const glm::mat4 vp = proj * glm::lookAt(L.position, L.position + dirs[f], ups[f]);
        for (DrawItem3D& it : list.shadow_casters) {
            // Only the skinning bit of the item's variant is kept, so casters with many different
            // materials share two programs at most.
            const uint32_t v = Shader3D::SHADOW_PASS | (it.variant & Shader3D::SKINNED);
            Program* p = _program(v);
            if (!p || !it.mesh) continue;
            _upload(*it.mesh);
            if (!it.mesh->gpu().index_count) continue;
            glUseProgram(p->id);
            glUniformMatrix4fv(p->view_proj, 1, GL_FALSE, glm::value_ptr(vp));
            glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(it.model));
            // At most 32 joint matrices are sent, the same number as ModelData::MAX_JOINTS.
            if (it.joints && !it.joints->empty())
                glUniformMatrix4fv(p->joints, static_cast<GLsizei>(std::min<size_t>(it.joints->size(), 32)),
                                   GL_FALSE, glm::value_ptr((*it.joints)[0]));
            glBindVertexArray(it.mesh->gpu().vao);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(it.mesh->gpu().index_count), GL_UNSIGNED_INT,
                           nullptr);
            // Counted once a face, so one caster can add six.
            ++st.shadow_draw_calls;
        }
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws the items in list order, passing over those without a mesh, a material, a working program
// or indices. For transparent items that order decides how they blend. Depth writing and the
// shadow cube's binding are left to render(), which sets them before the call.
void Renderer3D::_draw_items(DrawList3D& list, std::vector<DrawItem3D>& items, bool transparent,
                             FrameStats3D& st) {
    const glm::mat4 vp = list.projection * list.view;
    const Environment3D& env = list.env;
    const bool shadow_live = list.shadow_light >= 0;
    Program* bound = nullptr;
    for (DrawItem3D& it : items) {
        if (!it.mesh || !it.material) continue;
        Program* p = _program(it.variant);
        if (!p) continue;
        _upload(*it.mesh);
        const GpuMesh& g = it.mesh->gpu();
        if (!g.index_count) continue;
        const Material3D& m = *it.material;
        // Camera, ambient light and shadow values hold for the whole list, so they are sent only
        // when the program differs from the last one used. Neighbouring items with the same
        // variant save these calls.
        if (p != bound) {
            glUseProgram(p->id);
            glUniformMatrix4fv(p->view_proj, 1, GL_FALSE, glm::value_ptr(vp));
            glUniform3fv(p->cam_pos, 1, glm::value_ptr(list.camera_position));
            glUniform3fv(p->cam_right, 1, glm::value_ptr(list.camera_right));
            glUniform3fv(p->cam_up, 1, glm::value_ptr(list.camera_up));
            const glm::vec3 amb = env.ambient * env.ambient_energy;
            glUniform3fv(p->ambient, 1, glm::value_ptr(amb));
            glUniform4f(p->fog, env.fog_color.r, env.fog_color.g, env.fog_color.b, env.fog_density);
            if (shadow_live) {
                const DrawOmni& L = list.omni[static_cast<size_t>(list.shadow_light)];
                // The fourth number is 1 when the list has a shadowing light and 0 in the other
                // branch, where no cube was drawn for this frame.
                glUniform4f(p->shadow_pos, L.position.x, L.position.y, L.position.z, 1);
                glUniform2f(p->shadow_nf, 0.05f, std::max(L.range, 0.1f));
            } else {
                glUniform4f(p->shadow_pos, 0, 0, 0, 0);
            }
            bound = p;
        }
        glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(it.model));
        // The inverse transpose keeps normals square to the surface under uneven scale: a model
        // stretched by 2 along x halves the x of its normals.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(it.model)));
        glUniformMatrix3fv(p->normal_mat, 1, GL_FALSE, glm::value_ptr(nm));
        if (it.joints && !it.joints->empty())
            glUniformMatrix4fv(p->joints, static_cast<GLsizei>(std::min<size_t>(it.joints->size(), 32)),
                               GL_FALSE, glm::value_ptr((*it.joints)[0]));
        // Material colours are stored as seen on screen and made linear here. Alpha is a coverage
        // and not a colour, so it passes unchanged.
        const glm::vec3 albedo = srgb_to_linear(glm::vec3(m.albedo));
        glUniform4f(p->albedo, albedo.r, albedo.g, albedo.b, m.albedo.a);
        glUniform4f(p->pbr, m.roughness, m.metallic, m.specular, m.normal_strength);
        const glm::vec3 em = srgb_to_linear(m.emission) * m.emission_energy;
        glUniform4f(p->emission, em.r, em.g, em.b, 0);
        glUniform4f(p->extra, m.rim, m.rim_tint, m.clearcoat, std::clamp(m.clearcoat_roughness, 0.03f, 1.0f));
        glUniform3fv(p->tri_scale, 1, glm::value_ptr(m.triplanar_scale));
        glUniform2fv(p->uv_scale, 1, glm::value_ptr(m.uv_scale));
        if (!m.fog) glUniform4f(p->fog, 0, 0, 0, 0);

        // Four floats a light: position with range, and colour with a shadow mark. omni_count must
        // not exceed MAX_OMNI, the number of lights these arrays hold.
        float opos[DrawList3D::MAX_OMNI * 4] = {}, ocol[DrawList3D::MAX_OMNI * 4] = {};
        for (int k = 0; k < it.omni_count; ++k) {
            // An item's lights form one run in light_refs, point lights first. With first_light 10
            // and 3 point lights, entries 10 to 12 are point lights and the directional ones start
            // at 13.
            const int li = list.light_refs[it.first_light + static_cast<uint32_t>(k)];
            const DrawOmni& L = list.omni[static_cast<size_t>(li)];
            const int i = k * 4;
            opos[i] = L.position.x, opos[i + 1] = L.position.y, opos[i + 2] = L.position.z,
            opos[i + 3] = L.range;
            ocol[i] = L.color.r, ocol[i + 1] = L.color.g, ocol[i + 2] = L.color.b;
            // Marks the light whose depth is in the cube; the others are sent with 0.
            ocol[i + 3] = li == list.shadow_light ? 1.0f : 0.0f;
        }
        glUniform1i(p->omni_count, it.omni_count);
        if (it.omni_count) {
            glUniform4fv(p->omni_pos, it.omni_count, opos);
            glUniform4fv(p->omni_col, it.omni_count, ocol);
        }
        // Sixteen floats hold four directional lights, so dir_count must not exceed 4.
        float ddir[16] = {}, dcol[16] = {};
        for (int k = 0; k < it.dir_count; ++k) {
            const DrawDirectional& L =
                list.directional[list.light_refs[it.first_light + it.omni_count + static_cast<uint32_t>(k)]];
            // The light's direction is the way it travels; the shader is given the way back toward
            // the light.
            const glm::vec3 to = -L.direction;
            ddir[k * 4] = to.x, ddir[k * 4 + 1] = to.y, ddir[k * 4 + 2] = to.z;
            dcol[k * 4] = L.color.r, dcol[k * 4 + 1] = L.color.g, dcol[k * 4 + 2] = L.color.b;
        }
        glUniform1i(p->dir_count, it.dir_count);
        if (it.dir_count) {
            glUniform4fv(p->dir_dir, it.dir_count, ddir);
            glUniform4fv(p->dir_col, it.dir_count, dcol);
        }
        _bind_texture(ALBEDO, m.albedo_texture.get());
        _bind_texture(NORMAL, m.normal_texture.get());
        _bind_texture(ROUGH, m.roughness_texture.get());
        _bind_texture(EMISSION, m.emission_texture.get());

        // Set for each item, since the one before may have left culling the other way. The back of
        // a two-sided material has to stay visible.
        if (m.two_sided || m.billboard)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        if (transparent) {
            glEnable(GL_BLEND);
            // Additive items add their colour to what is there. Alpha blending gives the alpha
            // channel its own factors so that it adds up as coverage: 0.5 over 0.5 leaves 0.75.
            if (m.blend == Blend::ADDITIVE)
                glBlendFunc(GL_ONE, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(g.index_count), GL_UNSIGNED_INT, nullptr);
        ++st.draw_calls;
        st.triangles += g.index_count / 3;
    }
}

// Builds the glow from the offscreen picture at half and quarter size, then draws the final
// picture into _target. With glow on this takes seven draws, two of them extractions, four blurs
// and one final; with glow off it takes one.
void Renderer3D::_post(DrawList3D& list, glm::ivec2 fb, FrameStats3D& st) {
    const Environment3D& env = list.env;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(_empty_vao);
    glActiveTexture(GL_TEXTURE0);
    const bool glow = env.glow_intensity > 0;
    auto pass = [&](GLuint prog, int target, GLuint src, glm::ivec2 src_size) {
        glBindFramebuffer(GL_FRAMEBUFFER, _glow_fbo[target]);
        const glm::ivec2 s = glm::max(_size / (target < 2 ? 2 : 4), glm::ivec2(1));
        glViewport(0, 0, s.x, s.y);
        glUseProgram(prog);
        glBindTexture(GL_TEXTURE_2D, src);
        // The step is one pixel of the source, which is larger than the target here, so the caller
        // passes the source's size.
        const glm::vec2 texel = 1.0f / glm::vec2(src_size);
        glUniform2f(glGetUniformLocation(prog, "u_texel"), texel.x, texel.y);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++st.post_draw_calls;
    };
    auto blur = [&](int a, int b) {
        const glm::ivec2 s = glm::max(_size / (a < 2 ? 2 : 4), glm::ivec2(1));
        const glm::vec2 texel = 1.0f / glm::vec2(s);
        for (int axis = 0; axis < 2; ++axis) {
            // A texture can't be read and written in the same draw, so the x blur goes from a to b
            // and the y blur comes back. The result ends in a, and b is scratch.
            const int from = axis == 0 ? a : b, to = axis == 0 ? b : a;
            glBindFramebuffer(GL_FRAMEBUFFER, _glow_fbo[to]);
            glViewport(0, 0, s.x, s.y);
            glUseProgram(_blur);
            glBindTexture(GL_TEXTURE_2D, _glow_tex[from]);
            glUniform2f(glGetUniformLocation(_blur, "u_step"), axis == 0 ? texel.x : 0,
                        axis == 0 ? 0 : texel.y);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++st.post_draw_calls;
        }
    };
    if (glow) {
        glUseProgram(_bright);
        // pass() doesn't set u_glow. The bright program runs twice with different values, so they
        // are set before each of the two runs.
        glUniform2f(glGetUniformLocation(_bright, "u_glow"), env.glow_threshold, env.glow_bloom);
        pass(_bright, 0, _hdr_tex, _size);
        blur(0, 1);
        glUseProgram(_bright);
        glUniform2f(glGetUniformLocation(_bright, "u_glow"), 0, 0);  // a plain halving
        // The source is the blurred half-size picture, so blurring it again at a quarter of the
        // size gives a wider glow.
        pass(_bright, 2, _glow_tex[0], glm::max(_size / 2, glm::ivec2(1)));
        blur(2, 3);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _target);
    glViewport(0, 0, fb.x, fb.y);
    glUseProgram(_final);
    // With glow off its strength is 0, and the white texture merely gives the two glow samplers
    // something valid to read. The lower bound keeps the white point above zero.
    glUniform4f(glGetUniformLocation(_final, "u_curve"), glow ? env.glow_intensity : 0.0f, env.exposure,
                std::max(env.white, 0.01f), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _hdr_tex);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glow ? _glow_tex[0] : _white_tex);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, glow ? _glow_tex[2] : _white_tex);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++st.post_draw_calls;
}

// Draws the list into the framebuffer bound at the call and returns what was counted on the way.
// Nothing is drawn when the renderer isn't ready or the frame has no area.
FrameStats3D Renderer3D::render(DrawList3D& list, glm::ivec2 fb) {
    FrameStats3D st;
    if (!ok() || fb.x <= 0 || fb.y <= 0) return st;
    // The final picture goes where the frame is being drawn (the window, or
    // the window's smaller offscreen picture).
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    // Read before _targets() and the passes, because they bind other framebuffers and use _target
    // to find the way back.
    _target = static_cast<uint32_t>(target);
    _targets(fb);
    // A leftover scissor box would cut the clears as well as the draws.
    glDisable(GL_SCISSOR_TEST);
    _shadow_pass(list, st);

    glBindFramebuffer(GL_FRAMEBUFFER, _hdr_fbo);
    const GLenum color = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &color);
    glViewport(0, 0, fb.x, fb.y);
    const glm::vec3 bg = list.env.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    // Clearing depth obeys the depth mask, so writing has to be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + SHADOW));
    // Bound after the shadow pass, so the cube isn't attached to this unit for reading while its
    // faces are being drawn.
    glBindTexture(GL_TEXTURE_CUBE_MAP, _shadow_tex);

    glDisable(GL_BLEND);
    _draw_items(list, list.opaque, false, st);
    // Transparent items are still tested against the opaque depth but write none of their own, so
    // one of them can't cut out another that is drawn later.
    glDepthMask(GL_FALSE);
    _draw_items(list, list.transparent, true, st);
    glDepthMask(GL_TRUE);

    _post(list, fb, st);

    // Leave the state the canvas expects.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + SHADOW));
    // Released so that the next frame's shadow pass doesn't render into a texture still bound for
    // reading.
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    // Covers the four material units. _post() uses the first three as well, so this also lets go
    // of the offscreen pictures before the next frame draws into them.
    for (int u = 0; u < 4; ++u) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, _target);
    return st;
}

}  // namespace zumro
