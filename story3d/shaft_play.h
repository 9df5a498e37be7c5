// One descent of the 3D mine shaft: the hero's walking, jumping and
// climbing on the engine's capsule collision, the following camera, the
// head lamp's flicker, the gems and the chest. The scene node mirrors it;
// tests and the scripted descent drive it directly.
//
//   ShaftPlay play(ShaftLayout::make(theme), ShaftThemes::get(theme).slippery);
//   ShaftStep s = play.tick(1.0f / 60, {.move = -1});   // t grows, then step_hero
//   if (s.reached_chest) ...
//
// step_hero(dt, move, up, down), walking speed 3.6 m/s:
//  1. not climbing, up or down held: the first ladder (in layout order)
//     within 1.15 m across whose span fits (down: above its bottom + 1.2 and
//     at most its top + 0.6; up without down: below its top - 1.0 and at
//     least its bottom - 0.6) is taken;
//  2. on a ladder, vy = +-2.6 m/s (up wins), then the first of: a direction
//     without up or down lets go with a hop (3.5 move, 4.5); up at the top
//     steps off onto the platform (3.2 inward, 6.8); down on a floor more
//     than 1 m under the top lets go standing; else the hero is pulled onto
//     the ladder's line ((ladder x - x) x 12, vy);
//  3. off a ladder (also right after letting go) the horizontal speed moves
//     toward 3.6 move by 16 m/s^2 (a direction held) or 30 (none), on a
//     slippery floor 6 or 2; gravity 22 m/s^2; up on a floor jumps at 8.6;
//  4. the capsule (radius 0.7, 1.9 tall, feet at the position) slides along
//     the solid boxes; depth stays 0;
//  5. what the hero controller is fed: see ShaftStep;
//  6. the camera eases after the hero, looking ahead where it faces;
//  7. the lamp flickers; 8. gems turn, sparkle, bob and are taken within
//     1.1 m of the hero's middle; 10. within 1.3 m of the chest the descent
//     is done; 11. below -35.2 m the hero starts again.
// "Standing on a floor" is what the previous move reported. Seconds and
// metres. No GL; any thread.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "story3d/shaft_layout.h"

namespace zumro {

struct ShaftInput {
    int move = 0;  // -1 left, 0, +1 right
    bool up = false;
    bool down = false;
};

struct ShaftGemState {
    glm::vec3 pos{0.0f};
    float spin = 0;     // about the vertical, radians
    float sparkle = 1;  // the star's scale
    float phase = 0;
    bool taken = false;
};

// What one step did: the controller's motion (set_motion's arguments) and
// what the scene shows of it.
struct ShaftStep {
    float speed = 0;  // |horizontal velocity|, m/s
    bool on_ladder = false;
    bool in_air = false;
    float vy = 0;
    float accel = 0;  // horizontal, in the facing direction, m/s^2
    int taken = 0;    // gems taken in this step
    bool reached_chest = false;
    bool respawned = false;
};

class ShaftPlay {
public:
    static constexpr float WALK = 3.6f;
    static constexpr float CLIMB = 2.6f;
    static constexpr float GRAVITY = 22.0f;
    static constexpr float JUMP = 8.6f;
    static constexpr float LADDER_REACH = 1.15f;
    static constexpr float GEM_REACH = 1.1f;
    static constexpr float CHEST_REACH = 1.3f;
    static constexpr float FALL_LIMIT = -ShaftLayout::DEPTH_STEP * (ShaftLayout::PLATFORMS + 2);
    static constexpr CapsuleShape HERO{.radius = 0.7f, .height = 1.9f, .center_y = 0.95f};
    static constexpr glm::vec3 CAMERA_OFFSET{0.0f, 1.7f, 4.3f};
    static constexpr glm::vec3 AIM_OFFSET{0.0f, 0.8f, 0.0f};

    ShaftPlay(ShaftLayout layout, bool slippery);

    // t grows by dt, then one step; nothing once done.
    ShaftStep tick(float dt, const ShaftInput& in);
    ShaftStep step_hero(float dt, int move, bool up, bool down);

    const ShaftLayout& layout() const { return _layout; }

    // The hero's body (its feet).
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    bool on_floor = false;  // as the last move left it

    int climbing = -1;  // index into ladder_info
    bool on_ladder = false;
    std::vector<ShaftGemState> pickups;
    int diamonds = 0;
    int diamonds_total = 0;
    bool done = false;
    float t = 0;
    int facing = 1;
    float look_ahead = 0;
    float prev_vx = 0;
    bool slippery = false;

    glm::vec3 camera{0.0f};
    glm::vec3 camera_aim{0.0f};
    float lamp_energy = 3.6f;

private:
    ShaftLayout _layout;
};

}  // namespace zumro
