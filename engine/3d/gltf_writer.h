// Writes a ModelData as a single-file binary glTF, the form GltfLoader reads
// back: the tools make the game's models with it.
//
//   std::string bytes = GltfWriter::to_glb(model);     // the whole file
//   FileResult r = GltfWriter::save(model, "story3d/zumro_rig.glb");
//
// Every mesh becomes one primitive of its node's mesh; pictures are stored as
// PNG; colours, factors and keys as the model holds them. The same model
// gives the same bytes on every run. No GL; any thread.
#pragma once

#include <string>

#include "engine/3d/model_data.h"
#include "engine/atomic_file.h"

namespace zumro {

class GltfWriter {
public:
    static std::string to_glb(const ModelData& model);
    // Written whole or not at all.
    static FileResult save(const ModelData& model, const std::string& path);
};

}  // namespace zumro
