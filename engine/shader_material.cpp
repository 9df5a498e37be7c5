/*
 * Keeps a material's source and its compiled program in step through version numbers, and owns the
 * GL program.
 */
#include "engine/shader_material.h"

#include <epoxy/gl.h>

#include "engine/gl_backend.h"

namespace zumro {

ShaderMaterial::ShaderMaterial(std::string code) : _code(std::move(code)) {}

ShaderMaterial::~ShaderMaterial() {
    if (_program && GlBackend::context_current()) glDeleteProgram(_program);
}

void ShaderMaterial::set_code(std::string code) {
    _code = std::move(code);
    // No longer equal to _program_version, so needs_compile() turns true; the old program stays
    // until set_program() replaces it.
    ++_version;
}

bool ShaderMaterial::set_texture(const std::string& name, const TextureRef& tex, Wrap wrap, bool nearest) {
    // A name already set can be replaced even at the limit.
    if (!_textures.count(name) && static_cast<int>(_textures.size()) >= MAX_TEXTURES) return false;
    _textures[name] = {tex, wrap, nearest};
    return true;
}

void ShaderMaterial::set_program(uint32_t prog, uint64_t version, std::string error) {
    if (_program && _program != prog && GlBackend::context_current()) glDeleteProgram(_program);
    _program = prog;
    _program_version = version;
    _error = std::move(error);
}

}  // namespace zumro
