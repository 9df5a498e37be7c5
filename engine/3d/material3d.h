// How a surface looks: the one shading model of the 3D layer with its
// switches. A material is shared by every mesh that shows it and read when
// the frame is drawn.
//
//   auto wood = std::make_shared<Material3D>();
//   wood->albedo = {0.36f, 0.23f, 0.12f, 1};   wood->roughness = 0.9f;
//   wood->albedo_texture = Texture3D::load(path, true);
//   wood->triplanar = true;  wood->triplanar_scale = glm::vec3(1.5f);
//
// Colours are given as they look on screen (sRGB, alpha linear) and may
// exceed 1 as tints; the renderer turns them linear. Shading: diffuse plus
// a GGX specular lobe (F0 = 0.08 x specular for non-metals, the albedo for
// metals), a rim that brightens grazing edges toward the light's colour
// (rim_tint mixes it toward the albedo), and an approximate clear coat (a
// second, sharp GGX lobe with F0 0.04 that dims what lies under it).
// Emission adds emission x emission_energy (x emission_texture when set).
// Textures: with `triplanar` every picture is projected from the three axes
// by world position x triplanar_scale and blended by the normal; otherwise
// the mesh's coordinates x uv_scale are used. A missing texture leaves the
// colour alone. Blending: OPAQUE draws first, front to back; ALPHA and
// ADDITIVE draw after, back to front. `unshaded` ignores lights (colour x
// texture x vertex colour, plus emission); `billboard` turns the mesh's x-y
// plane to face the camera; `two_sided` draws back faces (lit from their
// own side). Main thread.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>

#include "engine/3d/texture3d.h"

namespace zumro {

enum class Blend : uint8_t { OPAQUE, ALPHA, ADDITIVE };

struct Material3D {
    glm::vec4 albedo{1.0f};
    std::shared_ptr<Texture3D> albedo_texture;
    std::shared_ptr<Texture3D> normal_texture;
    std::shared_ptr<Texture3D> roughness_texture;  // red channel times `roughness`
    std::shared_ptr<Texture3D> emission_texture;   // sRGB, times emission x energy

    float roughness = 1.0f;
    float metallic = 0.0f;
    float specular = 0.5f;
    float normal_strength = 1.0f;
    glm::vec3 emission{0.0f};
    float emission_energy = 1.0f;
    float rim = 0.0f, rim_tint = 0.0f;
    float clearcoat = 0.0f, clearcoat_roughness = 0.1f;

    bool triplanar = false;
    glm::vec3 triplanar_scale{1.0f};
    glm::vec2 uv_scale{1.0f};

    Blend blend = Blend::OPAQUE;
    bool unshaded = false;
    bool billboard = false;
    bool two_sided = false;
    bool vertex_colors = false;
    bool fog = true;
};

}  // namespace zumro
