// make_hero_model: writes the hero of the 3D shaft (HeroModel) as a binary
// glTF file, by default story3d/zumro_rig.glb. The same bytes every run.
//
//   build/tools/make_hero_model --out=story3d/zumro_rig.glb
#include <cstdio>

#include "engine/3d/gltf_writer.h"
#include "engine/cmdline.h"
#include "tools/make_hero_model.h"

int main(int argc, char** argv) {
    zumro::CmdLine::set(argc, argv);
    const std::string out = zumro::CmdLine::value("--out=").value_or("story3d/zumro_rig.glb");
    const auto model = zumro::HeroModel::build();
    const zumro::FileResult r = zumro::GltfWriter::save(*model, out);
    if (!r.ok) {
        std::fprintf(stderr, "make_hero_model: %s\n", r.reason.c_str());
        return 1;
    }
    std::printf("wrote %s: %zu nodes, %zu vertices, %zu clips\n", out.c_str(), model->nodes.size(),
                model->meshes[0].data.vertex_count(), model->clips.size());
    return 0;
}
