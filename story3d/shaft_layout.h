// Where everything of the 3D mine shaft stands, as plain data made from a
// theme: the walls, nine platforms alternating between the side walls with
// beams and posts, a ladder from each platform's free end down to the level
// below, ropes, gems, lanterns, decor, the floor and the chest.
//
//   ShaftLayout lay = ShaftLayout::make(theme);      // the same for the same theme
//   for (const ShaftBox& b : lay.boxes) ...          // the scene makes a box of each
//   CapsuleMover::move_and_slide(p, v, dt, hero, lay.solid);
//
// The draws: one generator seeded with the theme's seed; per platform first
// its length, then per decor piece its x and then that piece's own draws, in
// the order of the decor table. That order fixes each theme's look.
// Metres; x across the shaft, y up, z toward the camera; the hero plays on
// z = 0. No GL; any thread.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/3d/capsule_mover.h"

namespace zumro {

enum class ShaftMat : uint8_t { WALL, PLATFORM, WOOD };

struct ShaftBox {
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    ShaftMat mat = ShaftMat::WALL;
    bool solid = false;
};

struct ShaftPlatform {
    float cx = 0, y = 0;  // centre across, top
    float length = 0;
    int side = 1;  // the wall it touches: +1 right, -1 left
};

// A ladder record; `inward` is the side on which its platform lies.
struct ShaftLadder {
    float x = 0, y_bottom = 0, y_top = 0;
    int inward = 1;
};

struct ShaftRope {
    glm::vec3 center{0.0f};  // a vertical cylinder
    float length = 0;
};

enum class DecorShape : uint8_t { CONE_DOWN, SPHERE, CONE_UP, PILLAR };

struct ShaftDecor {
    DecorShape shape = DecorShape::SPHERE;
    glm::vec3 pos{0.0f};
    float radius = 0;  // sphere, cone base; a pillar's top (its foot is 0.04 wider)
    float height = 0;  // cones and pillars
    float tilt = 0;    // about z, radians
};

struct ShaftGem {
    glm::vec3 pos{0.0f};
    float phase = 0;
};

struct ShaftLayout {
    static constexpr float DEPTH_STEP = 3.2f;  // between platform tops
    static constexpr int PLATFORMS = 9;
    static constexpr float SHAFT_HALF_WIDTH = 7.0f;
    static constexpr float DEPTH = DEPTH_STEP * (PLATFORMS + 1);  // 32 m
    static constexpr float BOTTOM = -DEPTH_STEP * PLATFORMS;      // the floor's top, -28.8 m
    static constexpr int DECOR_PER_PLATFORM = 4;
    // Solid boxes this near the play plane (in depth) stop the hero: its
    // capsule's radius. The back wall lies farther back and never touches.
    static constexpr float PLAY_DEPTH = 0.7f;

    int theme = 0;
    std::vector<ShaftBox> boxes;
    std::vector<ShaftPlatform> platforms;
    std::vector<ShaftLadder> ladder_info;
    std::vector<ShaftRope> ropes;
    std::vector<ShaftGem> gems;
    std::vector<glm::vec3> lanterns;
    std::vector<ShaftDecor> decor;
    bool decor_glows = true;  // stone decor (pillars, stalactites) does not
    glm::vec3 chest_pos{0.0f};
    glm::vec3 chest_size{1.2f, 0.8f, 0.8f};
    // The chest's light hangs over its lid toward the camera: inside the box
    // it would light everything round the chest but the chest itself.
    glm::vec3 chest_light{0.0f};
    glm::vec3 start{SHAFT_HALF_WIDTH - 3.5f, 1.0f, 0.0f};
    bool lava = false;
    glm::vec3 lava_pos{0.0f, BOTTOM - 1.4f, 0.0f};  // a 40 x 20 m plane
    glm::vec3 lava_light{0.0f, BOTTOM - 0.6f, 1.0f};
    std::vector<CollisionRect> solid;  // in the x-y play plane

    // The theme is clamped to 0..4.
    static ShaftLayout make(int theme);
};

}  // namespace zumro
