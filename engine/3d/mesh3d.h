// A mesh ready for drawing: its data, its bounds, and the GPU buffers the
// renderer makes on first use (freed with the mesh).
//
//   auto box = std::make_shared<Mesh3D>(MeshBuilder::box({1, 1, 1}));
//   instance->mesh = box;                    // shared by any number of instances
//
// The data is fixed once made (a particle batch replaces it each frame
// through set_data, which marks the buffers for refilling). Main thread.
#pragma once

#include <cstdint>

#include "engine/3d/mesh_data.h"

namespace zumro {

struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    size_t vbo_bytes = 0, ibo_bytes = 0;
    uint32_t index_count = 0;
    bool stale = true;
};

class Mesh3D {
public:
    explicit Mesh3D(MeshData data = {});
    ~Mesh3D();
    Mesh3D(const Mesh3D&) = delete;
    Mesh3D& operator=(const Mesh3D&) = delete;

    const MeshData& data() const { return _data; }
    const Aabb& bounds() const { return _bounds; }
    void set_data(MeshData data);
    // Changes the data in place (keeping its storage); the bounds follow and
    // the buffers are refilled on the next draw.
    template <class F>
    void edit(F&& change) {
        change(_data);
        _bounds = _data.bounds();
        _gpu.stale = true;
    }

    GpuMesh& gpu() { return _gpu; }

private:
    MeshData _data;
    Aabb _bounds;
    GpuMesh _gpu;
};

}  // namespace zumro
