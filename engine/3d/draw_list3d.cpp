/*
 * Empties the frame's lists, leaving the camera matrices and env at their last values, and copies
 * out an item's lights: with first_light 10, omni_count 2 and dir_count 1, entries 10 and 11 are
 * omni, 12 directional.
 */
#include "engine/3d/draw_list3d.h"

namespace zumro {

void DrawList3D::clear() {
    has_camera = false;
    omni.clear();
    directional.clear();
    light_refs.clear();
    shadow_light = -1;
    opaque.clear();
    transparent.clear();
    shadow_casters.clear();
}

std::vector<int> DrawList3D::omni_of(const DrawItem3D& it) const {
    std::vector<int> out;
    for (uint32_t k = 0; k < it.omni_count; ++k) out.push_back(light_refs[it.first_light + k]);
    return out;
}

std::vector<int> DrawList3D::directional_of(const DrawItem3D& it) const {
    std::vector<int> out;
    for (uint32_t k = 0; k < it.dir_count; ++k) out.push_back(light_refs[it.first_light + it.omni_count + k]);
    return out;
}

}  // namespace zumro
