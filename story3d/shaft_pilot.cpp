#include "story3d/shaft_pilot.h"

#include <cmath>

namespace zumro {

namespace {

int sign(float v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

}  // namespace

ShaftInput ShaftPilot::next(const ShaftPlay& play) {
    ShaftInput in;
    if (play.done) return in;
    if (play.climbing >= 0) {
        in.down = true;
        return in;
    }
    if (!play.on_floor) return in;
    const glm::vec3 at = play.position;
    // Standing on the top platform of a ladder: to its line, then down.
    for (const ShaftLadder& l : play.layout().ladder_info) {
        if (std::abs(at.y - l.y_top) > 0.3f) continue;
        const float dx = l.x - at.x;
        in.move = sign(dx);
        in.down = std::abs(dx) < TAKE_WITHIN;
        return in;
    }
    // On the floor: to the chest.
    const float dx = play.layout().chest_pos.x - at.x;
    in.move = std::abs(dx) > 0.2f ? sign(dx) : 0;
    return in;
}

}  // namespace zumro
