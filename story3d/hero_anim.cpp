/*
 * Turns the body's motion into a clip, a yaw, a lean and a squash, one tick per set_motion call.
 * The clip is chosen by rank: climbing, air, landing, then ground speed. It goes through play,
 * which can be called each tick because it starts a clip only when the name changes. face and
 * celebrate set the yaw target that later ticks ease toward.
 */
#include "story3d/hero_anim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zumro {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

float wrap(float a) {
    a = std::remainder(a, 2 * PI);
    return a <= -PI ? a + 2 * PI : a;
}

float k_of(float rate, float dt) {
    return std::clamp(rate * dt, 0.0f, 1.0f);
}

}  // namespace

bool HeroAnim::loops(const std::string& clip) {
    for (const char* l : LOOPED)
        if (clip == l) return true;
    return false;
}

float HeroAnim::ease_angle(float from, float to, float k) {
    float d = wrap(to - from);
    // Half a turn either way: go round through the front (a turn of 0).
    if (std::abs(std::abs(d) - PI) < 1e-4f) d = wrap(from) > 0 ? -PI : PI;
    // From pi/2 to -pi/2 with k 0.25, d is -pi and the result pi/4, on the way through 0.
    return wrap(from + d * k);
}

void HeroAnim::play(const std::string& clip, float speed) {
    if (!player || !player->has(clip)) return;
    if (clip != current) {
        current = clip;
        player->start(clip, BLEND);
    }
    player->set_speed(speed);
}

void HeroAnim::face(int dir) {
    if (dir == 0) return;
    yaw_target = static_cast<float>(dir) * PI / 2;
}

void HeroAnim::celebrate() {
    celebrating = true;
    yaw_target = 0;
    play("celebrate");
}

void HeroAnim::set_motion(float dt, float speed, bool climbing, bool in_air, float vy, float accel) {
    clock += dt;
    if (celebrating) {
        yaw = ease_angle(yaw, 0, k_of(10, dt));
        return;
    }
    yaw = ease_angle(yaw, climbing ? 0.0f : yaw_target, k_of(14, dt));

    float squash_target = 0;
    if (climbing) {
        play("climb", std::clamp(std::abs(vy) / 3, 0.0f, 1.5f));
    } else if (in_air) {
        play(vy > 0.5f ? "jump" : "fall");
        // Rising at 5 gives -0.06, a stretch; falling flattens.
        squash_target = std::clamp(-0.012f * vy, -0.12f, 0.12f);
    } else if (was_in_air) {
        land_until = clock + LAND_S;
        play("land");
    } else if (clock < land_until) {
        // the landing plays on
    } else if (speed > 1.9f) {
        play("run", std::clamp(speed / RUN_V, 0.85f, 1.9f));
    } else if (speed > 0.3f) {
        play("walk", std::clamp(speed / WALK_V, 0.5f, 1.7f));
    } else {
        play("idle");
    }
    was_in_air = in_air;

    const float lean_target =
        climbing || in_air ? 0.0f : std::clamp(0.14f * speed / TOP_V + 0.01f * accel, -0.2f, 0.3f);
    lean += (lean_target - lean) * k_of(8, dt);
    squash += (squash_target - squash) * k_of(12, dt);
}

}  // namespace zumro
