/*
 * Keeps a mesh's bounds in step with its data and frees its GPU buffers.
 */
#include "engine/3d/mesh3d.h"

#include <epoxy/gl.h>

#include "engine/gl_backend.h"

namespace zumro {

// _bounds is computed from _data, so _data must stay declared before it.
Mesh3D::Mesh3D(MeshData data) : _data(std::move(data)), _bounds(_data.bounds()) {}

Mesh3D::~Mesh3D() {
    // GL calls need a current context; without one the names are just dropped.
    if (!GlBackend::context_current()) return;
    if (_gpu.vbo) glDeleteBuffers(1, &_gpu.vbo);
    if (_gpu.ibo) glDeleteBuffers(1, &_gpu.ibo);
    if (_gpu.vao) glDeleteVertexArrays(1, &_gpu.vao);
}

void Mesh3D::set_data(MeshData data) {
    _data = std::move(data);
    _bounds = _data.bounds();
    _gpu.stale = true;
}

}  // namespace zumro
