// The five looks of the 3D mine shaft (mine, ice, volcano, crystal, petra):
// colours, fog, textures, the layout seed, the decor kind and the text shown
// on reaching the chest. Plain data; any thread.
//
//   const ShaftTheme& th = ShaftThemes::get(7);      // clamped: petra
//   world->env.fog_density = th.fog_d;
//
// Colours are (r, g, b) from 0 to 1 as seen on screen; tints may exceed 1.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <string_view>

namespace zumro {

struct ShaftTheme {
    glm::vec3 bg;     // background
    glm::vec3 fog;    // fog colour
    float fog_d;      // fog density
    glm::vec3 amb;    // ambient colour
    float amb_e;      // ambient energy
    glm::vec3 wall;   // stone colour of stone decor (only the themes with stone decor use it)
    glm::vec3 wood;   // ladder wood
    glm::vec3 light;  // lanterns and dust
    glm::vec3 gem;
    glm::vec3 gem_e;         // gem glow
    glm::vec3 chest;         // chest light
    glm::vec3 lamp;          // head lamp
    int seed;                // layout
    std::string_view decor;  // "stalactites", "icicles", "embers", "crystals" or "pillars"
    std::string_view wall_tex;
    glm::vec3 wall_tint;
    std::string_view plat_tex;
    glm::vec3 plat_tint;
    bool slippery;
    bool lava;
};

class ShaftThemes {
public:
    static constexpr int COUNT = 5;
    static const std::array<ShaftTheme, COUNT> THEMES;
    // What the hero finds in the chest, by theme.
    static const std::array<std::string_view, COUNT> PIECES;

    static int clamp(int theme) { return theme < 0 ? 0 : theme >= COUNT ? COUNT - 1 : theme; }
    static const ShaftTheme& get(int theme) { return THEMES[static_cast<size_t>(clamp(theme))]; }
};

}  // namespace zumro
