// Reads a rigged model from a glTF file (the single-file binary form or the
// text form with embedded data) into a ModelData.
//
//   ModelLoad r = GltfLoader::load_file(path);
//   if (!r.ok) std::fprintf(stderr, "model: %s\n", r.reason.c_str());
//
// What it takes: triangle meshes (positions; normals, first texture
// coordinates, four joints and weights when present), nodes with TRS or a
// matrix, skins with inverse bind matrices (at most ModelData::MAX_JOINTS
// joints), animations of translation, rotation and scale in LINEAR, STEP and
// CUBICSPLINE, and materials with a base colour (factor and picture),
// metallic, roughness, emission, alpha blending and two-sidedness. Other
// primitive kinds and morph weights are skipped.
//
// Errors: anything malformed (a cut file, an index or count out of range, a
// stride or offset past its buffer, a non-finite number, a node cycle, key
// times going back, a sparse accessor) fails with ok false and a reason, and
// nothing is returned. The file may not make the loader read any other file:
// buffers must be embedded, and a picture that is not embedded or cannot be
// decoded is left out (its material keeps only its colour). No GL; any
// thread; nothing throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/3d/model_data.h"

namespace zumro {

class GltfLoader {
public:
    static constexpr size_t MAX_BYTES = 64u << 20;
    static constexpr int MAX_IMAGE_SIDE = 4096;

    static ModelLoad load_file(const std::string& path);
    static ModelLoad load_memory(const uint8_t* data, size_t size);
};

}  // namespace zumro
