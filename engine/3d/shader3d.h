// The shader text of the 3D layer: one uber-shader whose variants are
// chosen by #define lines, and the passes after it (glow, tone curve). The
// desktop (GLSL 3.30) and phone (GLSL ES 3.00) texts differ only in their
// first lines.
//
//   uint32_t v = Shader3D::variant_of(material, skinned);
//   std::string vs = Shader3D::vertex_source(v, gles), fs = Shader3D::fragment_source(v, gles);
//
// No GL here; the renderer compiles what this gives.
#pragma once

#include <cstdint>
#include <string>

#include "engine/3d/material3d.h"

namespace zumro {

class Shader3D {
public:
    enum Bits : uint32_t {
        SKINNED = 1u << 0,
        TRIPLANAR = 1u << 1,
        ALBEDO_TEX = 1u << 2,
        NORMAL_TEX = 1u << 3,
        ROUGH_TEX = 1u << 4,
        EMISSION_TEX = 1u << 5,
        UNSHADED = 1u << 6,
        BILLBOARD = 1u << 7,
        VERTEX_COLOR = 1u << 8,
        ADDITIVE = 1u << 9,
        TWO_SIDED = 1u << 10,
        SHADOW_PASS = 1u << 11,  // depth only, for the shadow cube map
    };
    static constexpr int BIT_COUNT = 12;

    static uint32_t variant_of(const Material3D& m, bool skinned);
    static std::string defines(uint32_t variant);
    static std::string name(uint32_t variant);  // "SKINNED TRIPLANAR", or "plain"

    static std::string vertex_source(uint32_t variant, bool gles);
    static std::string fragment_source(uint32_t variant, bool gles);

    // The passes over the lit picture: a triangle that covers the screen,
    // and the bright pass, blur and final picture drawn on it.
    static std::string screen_vertex_source(bool gles);
    static std::string bright_source(bool gles);
    static std::string blur_source(bool gles);
    static std::string final_source(bool gles);
};

}  // namespace zumro
