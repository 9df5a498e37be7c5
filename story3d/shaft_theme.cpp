#include "story3d/shaft_theme.h"

namespace zumro {

// clang-format off
const std::array<ShaftTheme, ShaftThemes::COUNT> ShaftThemes::THEMES = {{
    {.bg = {0.015f, 0.01f, 0.008f}, .fog = {0.09f, 0.065f, 0.045f}, .fog_d = 0.03f,
     .amb = {0.34f, 0.26f, 0.2f}, .amb_e = 0.65f, .wall = {0.5f, 0.44f, 0.38f},
     .wood = {0.36f, 0.23f, 0.12f}, .light = {1.0f, 0.72f, 0.35f}, .gem = {0.35f, 0.85f, 1.0f},
     .gem_e = {0.1f, 0.55f, 0.95f}, .chest = {1.0f, 0.8f, 0.35f}, .lamp = {1.0f, 0.82f, 0.55f},
     .seed = 11, .decor = "stalactites", .wall_tex = "rock030", .wall_tint = {1.0f, 0.92f, 0.82f},
     .plat_tex = "planks037a", .plat_tint = {1.1f, 1.0f, 0.9f}, .slippery = false, .lava = false},
    {.bg = {0.01f, 0.02f, 0.04f}, .fog = {0.1f, 0.18f, 0.28f}, .fog_d = 0.03f,
     .amb = {0.4f, 0.55f, 0.78f}, .amb_e = 0.7f, .wall = {0, 0, 0},
     .wood = {0.55f, 0.7f, 0.85f}, .light = {0.55f, 0.85f, 1.0f}, .gem = {0.6f, 1.0f, 0.9f},
     .gem_e = {0.2f, 0.9f, 0.8f}, .chest = {0.5f, 0.85f, 1.0f}, .lamp = {0.9f, 0.95f, 1.0f},
     .seed = 23, .decor = "icicles", .wall_tex = "ice003", .wall_tint = {0.85f, 1.05f, 1.25f},
     .plat_tex = "ice003", .plat_tint = {1.05f, 1.25f, 1.45f}, .slippery = true, .lava = false},
    {.bg = {0.04f, 0.01f, 0.0f}, .fog = {0.28f, 0.08f, 0.02f}, .fog_d = 0.03f,
     .amb = {0.6f, 0.28f, 0.18f}, .amb_e = 0.65f, .wall = {0, 0, 0},
     .wood = {0.2f, 0.14f, 0.12f}, .light = {1.0f, 0.42f, 0.1f}, .gem = {1.0f, 0.7f, 0.2f},
     .gem_e = {1.0f, 0.45f, 0.05f}, .chest = {1.0f, 0.55f, 0.15f}, .lamp = {1.0f, 0.78f, 0.5f},
     .seed = 37, .decor = "embers", .wall_tex = "rock022", .wall_tint = {1.0f, 0.8f, 0.75f},
     .plat_tex = "rock022", .plat_tint = {1.2f, 0.95f, 0.9f}, .slippery = false, .lava = true},
    {.bg = {0.02f, 0.0f, 0.05f}, .fog = {0.2f, 0.06f, 0.3f}, .fog_d = 0.03f,
     .amb = {0.5f, 0.32f, 0.72f}, .amb_e = 0.7f, .wall = {0, 0, 0},
     .wood = {0.4f, 0.3f, 0.6f}, .light = {0.85f, 0.4f, 1.0f}, .gem = {1.0f, 0.55f, 0.95f},
     .gem_e = {0.9f, 0.25f, 1.0f}, .chest = {0.9f, 0.45f, 1.0f}, .lamp = {0.95f, 0.85f, 1.0f},
     .seed = 41, .decor = "crystals", .wall_tex = "onyx006", .wall_tint = {0.9f, 0.7f, 1.25f},
     .plat_tex = "onyx006", .plat_tint = {1.0f, 0.8f, 1.35f}, .slippery = false, .lava = false},
    {.bg = {0.04f, 0.025f, 0.01f}, .fog = {0.3f, 0.18f, 0.08f}, .fog_d = 0.028f,
     .amb = {0.65f, 0.45f, 0.3f}, .amb_e = 0.7f, .wall = {0.8f, 0.52f, 0.38f},
     .wood = {0.5f, 0.33f, 0.2f}, .light = {1.0f, 0.7f, 0.3f}, .gem = {1.0f, 0.85f, 0.3f},
     .gem_e = {1.0f, 0.7f, 0.1f}, .chest = {1.0f, 0.8f, 0.3f}, .lamp = {1.0f, 0.85f, 0.6f},
     .seed = 53, .decor = "pillars", .wall_tex = "rock027", .wall_tint = {1.15f, 0.85f, 0.65f},
     .plat_tex = "planks037a", .plat_tint = {1.25f, 1.1f, 0.95f}, .slippery = false, .lava = false},
}};
// clang-format on

const std::array<std::string_view, ShaftThemes::COUNT> ShaftThemes::PIECES = {
    "لقيت القطعة الأولى من الخريطة!",      "لقيت القطعة الثانية من الخريطة!",
    "لقيت القطعة الثالثة من الخريطة!",     "لقيت القطعة الرابعة من الخريطة!",
    "لقيت القطعة الأخيرة، الخريطة كاملة!",
};

}  // namespace zumro
