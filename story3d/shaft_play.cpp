/*
 * Advances the descent one step at a time. Input first decides whether the hero takes, climbs or
 * leaves a ladder; that or walking and gravity sets a velocity, and the slide against the layout's
 * rectangles turns it into a position. Camera, lamp, gems, chest and fall test then work from the
 * new position, so their place after the slide matters. What happened in the step is returned for
 * the caller to act on.
 */
#include "story3d/shaft_play.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace zumro {

namespace {

// Does not limit k itself; callers clamp it to 0..1 so that a long step lands on the target and
// does not overshoot.
float ease(float from, float to, float k) {
    return from + (to - from) * k;
}

float toward(float from, float to, float max_step) {
    if (to > from) return std::min(from + max_step, to);
    return std::max(from - max_step, to);
}

}  // namespace

ShaftPlay::ShaftPlay(ShaftLayout layout, bool slippery_floor)
    : slippery(slippery_floor), _layout(std::move(layout)) {
    position = _layout.start;
    // Gem positions are copied because they bob during play, while the layout keeps the originals.
    // Taken gems stay in the list, so indices keep matching the layout's.
    for (const ShaftGem& g : _layout.gems) pickups.push_back({g.pos, 0, 1, g.phase, false});
    diamonds_total = static_cast<int>(pickups.size());
    camera = position + CAMERA_OFFSET;
    camera_aim = position + AIM_OFFSET;
}

ShaftStep ShaftPlay::tick(float dt, const ShaftInput& in) {
    if (done) return {};
    // The clock advances only here; a driver calling step_hero directly leaves the lamp flicker
    // and gem sparkle at the same moment.
    t += dt;
    return step_hero(dt, in.move, in.up, in.down);
}

ShaftStep ShaftPlay::step_hero(float dt, int move, bool up, bool down) {
    ShaftStep out;
    move = std::clamp(move, -1, 1);
    const auto& ladders = _layout.ladder_info;

    if (climbing < 0 && (up || down)) {
        for (size_t i = 0; i < ladders.size(); ++i) {
            const ShaftLadder& l = ladders[i];
            if (std::abs(l.x - position.x) > LADDER_REACH) continue;
            const float y = position.y;
            // For a ladder from -3.2 up to 0, down takes hold above -2.0 and up to 0.6, so a hero
            // standing at its foot is not caught again and can take the next ladder instead.
            const bool going_down = down && y > l.y_bottom + 1.2f && y <= l.y_top + 0.6f;
            const bool going_up = up && !down && y < l.y_top - 1.0f && y >= l.y_bottom - 0.6f;
            if (going_down || going_up) {
                climbing = static_cast<int>(i);
                break;
            }
        }
    }

    if (climbing >= 0) {
        const ShaftLadder& l = ladders[static_cast<size_t>(climbing)];
        const float vy = up ? CLIMB : down ? -CLIMB : 0.0f;
        if (move != 0 && !up && !down) {
            velocity = {3.5f * move, 4.5f, 0};
            climbing = -1;
        } else if (up && position.y >= l.y_top - 0.05f) {
            velocity = {3.2f * l.inward, 6.8f, 0};
            climbing = -1;
        } else if (down && on_floor && position.y < l.y_top - 1.0f) {
            velocity = glm::vec3(0.0f);
            climbing = -1;
        } else {
            // Pulls the hero onto the ladder's line in proportion to the gap: 0.5 m off gives 6
            // m/s, closing a fifth of it in a 1/60 s step.
            velocity = {(l.x - position.x) * 12, vy, 0};
        }
    }
    on_ladder = climbing >= 0;

    if (!on_ladder) {
        float accel = move != 0 ? 16.0f : 30.0f;
        // On a slippery floor, letting go slows the hero by only 2 m/s each second instead of 30,
        // so it slides on.
        if (slippery && on_floor) accel = move != 0 ? 6.0f : 2.0f;
        velocity.x = toward(velocity.x, move * WALK, accel * dt);
        velocity.z = 0;
        velocity.y -= GRAVITY * dt;
        if (up && on_floor) velocity.y = JUMP;
    }

    const SlideResult r = CapsuleMover::move_and_slide({position.x, position.y}, {velocity.x, velocity.y}, dt,
                                                       HERO, _layout.solid);
    position = {r.position.x, r.position.y, 0};
    velocity = {r.velocity.x, r.velocity.y, 0};
    on_floor = r.on_floor;

    if (move != 0) facing = move;
    // Zero on a ladder, where sideways speed is only the pull to its line. The floor under dt
    // avoids dividing by zero.
    const float ax = on_ladder ? 0.0f : (velocity.x - prev_vx) / std::max(dt, 0.0001f);
    prev_vx = velocity.x;
    out.speed = std::abs(velocity.x);
    out.on_ladder = on_ladder;
    out.in_air = !on_floor && !on_ladder;
    out.vy = velocity.y;
    out.accel = ax * static_cast<float>(facing);

    look_ahead = ease(look_ahead, 1.3f * facing, std::clamp(2.5f * dt, 0.0f, 1.0f));
    const glm::vec3 want =
        position + glm::vec3(look_ahead, CAMERA_OFFSET.y + (on_ladder ? 0.5f : 0.0f), CAMERA_OFFSET.z);
    camera += (want - camera) * std::clamp(3.5f * dt, 0.0f, 1.0f);
    camera_aim = position + glm::vec3(0.6f * look_ahead, AIM_OFFSET.y, 0);

    lamp_energy = 3.6f + 0.15f * std::sin(17 * t) * std::sin(5.3f * t);

    const glm::vec3 middle = position + AIM_OFFSET;
    for (ShaftGemState& g : pickups) {
        if (g.taken) continue;
        g.spin += 1.8f * dt;
        g.sparkle = 0.45f + 0.55f * std::abs(std::sin(2.6f * t + g.phase));
        // Adds up a speed, not an offset: 0.12 / 2.2 gives a swing of about 5 cm either way, and x
        // shifts its timing from gem to gem.
        g.pos.y += std::sin(2.2f * t + g.pos.x) * 0.12f * dt;
        if (glm::length(g.pos - middle) < GEM_REACH) {
            g.taken = true;
            ++diamonds;
            ++out.taken;
        }
    }

    // step_hero can still be called after the end, so the test on done lets the chest be reported
    // only once.
    if (!done && glm::length(position - _layout.chest_pos) < CHEST_REACH) {
        done = true;
        out.reached_chest = true;
    }

    // A fall costs only the place: gems taken stay taken, and the camera is not reset but eases
    // back over the following steps.
    if (position.y < FALL_LIMIT) {
        position = _layout.start;
        velocity = glm::vec3(0.0f);
        climbing = -1;
        on_ladder = false;
        out.respawned = true;
    }
    return out;
}

}  // namespace zumro
