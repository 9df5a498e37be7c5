// Moves an upright capsule through still, axis-aligned rectangles in the x-y
// play plane, sliding along what it meets: the character body of a 3D scene
// whose action happens on one plane.
//
//   CapsuleShape hero{.radius = 0.7f, .height = 1.9f, .center_y = 0.95f};
//   std::vector<CollisionRect> solid{{.center = {0, -0.15f}, .half = {4.25f, 0.15f}}};
//   auto r = CapsuleMover::move_and_slide(pos, vel, dt, hero, solid);
//   pos = r.position;  vel = r.velocity;  if (r.on_floor) ...
//
// Swept, not stepped: the capsule's core segment is cast against each
// rectangle grown by the capsule (a rounded rectangle), so no speed carries
// it through a thin platform. A hit takes the capsule to the contact, keeps
// SKIN metres away, removes the velocity into the surface and goes on with
// the rest of the motion (at most MAX_SLIDES times a call). A contact whose
// normal points up by more than 45 degrees is a floor, down by more than
// 45 degrees a ceiling, otherwise a wall. A capsule that starts inside a
// rectangle is first pushed out the shortest way. Positions are the body's
// origin (its feet); metres and seconds. Plain code, any thread.
#pragma once

#include <glm/vec2.hpp>
#include <span>

namespace zumro {

struct CollisionRect {
    glm::vec2 center{0.0f};
    glm::vec2 half{0.5f};
};

struct CapsuleShape {
    float radius = 0.5f;
    float height = 2.0f;    // end to end, caps included
    float center_y = 1.0f;  // the centre's height above the body's origin
};

struct SlideResult {
    glm::vec2 position{0.0f};
    glm::vec2 velocity{0.0f};
    bool on_floor = false;
    bool on_ceiling = false;
    bool on_wall = false;
    glm::vec2 floor_normal{0.0f, 1.0f};
};

class CapsuleMover {
public:
    static constexpr float SKIN = 0.002f;
    static constexpr float FLOOR_NORMAL_Y = 0.7071f;
    static constexpr int MAX_SLIDES = 4;

    static SlideResult move_and_slide(glm::vec2 position, glm::vec2 velocity, float dt,
                                      const CapsuleShape& shape, std::span<const CollisionRect> solid);

    // The earliest time (0..1 of `motion`) at which a capsule centred at c
    // moving by `motion` touches r, and the contact normal; false when it
    // does not within the motion or moves away.
    static bool sweep(glm::vec2 c, glm::vec2 motion, const CapsuleShape& shape, const CollisionRect& r,
                      float& t, glm::vec2& normal);
    // Distance from a capsule centred at c to r (negative inside) and the
    // direction out of r.
    static float distance(glm::vec2 c, const CapsuleShape& shape, const CollisionRect& r, glm::vec2& out_dir);
};

}  // namespace zumro
