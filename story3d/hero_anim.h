// How the 3D hero moves its model, fed once a physics tick with the body's
// motion: which clip plays and how fast, the turn toward the walking
// direction, the lean with speed and acceleration, the squash and stretch in
// the air. Plain logic over a ClipPlayer, the little it needs of an
// animation player, so tests drive it with a fake.
//
//   HeroAnim anim;  anim.player = &clips;          // none: nothing plays
//   anim.face(+1);                                 // turn to face right
//   anim.set_motion(dt, 3.2f, false, false, 0, 0); // "run" at 3.2 / RUN_V
//   node->rotation = {anim.lean, anim.yaw, 0};     // turn, then tilt about its own x
//   model->scale = anim.model_scale();
//
// The model's front is +Z: a turn of +pi/2 about +Y faces right. Turns ease
// the shorter way round (through the front when both ways are equal); a
// positive lean tips the model forward. Once celebrating, an update only
// turns the hero back to face the camera. Seconds, radians, m/s. No GL.
#pragma once

#include <glm/vec3.hpp>
#include <string>

namespace zumro {

class ClipPlayer {
public:
    virtual ~ClipPlayer() = default;
    virtual bool has(const std::string& clip) const = 0;
    // Starts a clip, cross-fading from what is shown over `blend` seconds.
    virtual void start(const std::string& clip, float blend) = 0;
    virtual void set_speed(float factor) = 0;
};

class HeroAnim {
public:
    static constexpr float WALK_V = 1.16f;  // m/s at which "walk" plays at its own rate
    static constexpr float RUN_V = 2.11f;
    static constexpr float TOP_V = 3.6f;  // top walking speed, for the lean
    static constexpr float SCALE = 1.0f;
    static constexpr float BLEND = 0.12f;
    static constexpr float LAND_S = 0.27f;
    static constexpr const char* LOOPED[] = {"idle",  "walk", "run", "fall",
                                             "climb", "push", "dig", "celebrate"};
    static bool loops(const std::string& clip);

    ClipPlayer* player = nullptr;

    std::string current;   // the clip last started
    float yaw_target = 0;  // wished turn about the vertical
    float yaw = 0;         // the node's turn, in (-pi, pi]
    float squash = 0;      // + flattens, - stretches
    bool was_in_air = false;
    float land_until = 0;
    float clock = 0;
    bool celebrating = false;
    float lean = 0;

    void play(const std::string& clip, float speed = 1.0f);
    void face(int dir);
    void celebrate();
    void set_motion(float dt, float speed, bool climbing, bool in_air, float vy, float accel = 0.0f);

    glm::vec3 model_scale() const { return glm::vec3(1 + squash, 1 - squash, 1 + squash) * SCALE; }

    // from eased toward to along the shorter way round, by the share k.
    static float ease_angle(float from, float to, float k);
};

}  // namespace zumro
