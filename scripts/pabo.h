// The digger's body: a 20 x 28 px box that walks, jumps, swims, climbs walls,
// pushes boulders and digs, carrying the gold and diamonds it digs out.
//
//   Pabo pabo(&world, &rocks.bodies);
//   pabo.pos = spawn;                 // feet, px
//   pabo.step(1.0 / 60, input);       // once per tick, before the world step
//   for (Pabo::Event e : pabo.events) ...
//   if (pabo.hazard != Pabo::NONE) ...   // the scene ends the life
//
// The hazard check runs first in a step, on the position before the move;
// the first cause found ends it. Digging carves the world (World::carve) and
// happens by request or by itself: holding down on ground, walking into a
// wall, or jumping under a low ceiling.
//
// Positions in pixels (cells of 4 px), y down; speeds in px/s; times in s.
// `pos` is the middle of the box's bottom edge. Cells outside the grid count
// as bedrock. Input out of range is clamped (move to -1..1, the rest to their
// sign). Main thread only; no errors.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "scripts/boulder.h"
#include "scripts/dig_vec.h"
#include "scripts/world.h"

namespace zumro::dig {

// One tick's wish of the player; every field may be left at its default.
struct DigInput {
    double move = 0.0;  // -1 left .. +1 right
    bool jump = false;  // jump; swim up in water; pull up a wall
    bool down = false;  // dig straight down while standing
    bool dig = false;   // a stroke is asked for, toward (dx, dy)
    int dx = 0;         // -1, 0, 1
    int dy = 0;         // -1, 0, 1 (1 = down)
    int face = 0;       // side to face when not walking
};

class Pabo {
public:
    // In the order they can occur within one step.
    enum Event : uint8_t { SPLASH, LAND, LAND_HARD, DIG, HARD, GOLD, DIAMOND };
    static std::string_view event_word(Event e);
    enum Hazard : uint8_t { NONE, LAVA, FIRE, DROWNED, GAS, CRUSH, BURIED };
    static std::string_view hazard_word(Hazard h);  // "" for NONE

    static constexpr double CELL = 4.0;
    static constexpr double HALF_W = 10.0;
    static constexpr double HEIGHT = 28.0;
    static constexpr double STEP_UP = 12.0;
    static constexpr double GRAVITY = 1700.0;
    static constexpr double MOVE_SPEED = 170.0;
    static constexpr double JUMP_SPEED = 520.0;
    static constexpr double BREATH_SECONDS = 14.0;
    static constexpr double CLIMB_SPEED = 110.0;
    static constexpr double CLING_SECONDS = 0.45;
    static constexpr double GAS_LIMIT = 1.6;
    static constexpr double GROUND_ACCEL = 1250.0;
    static constexpr double GROUND_BRAKE = 2300.0;
    static constexpr double AIR_ACCEL = 750.0;
    static constexpr double AIR_BRAKE = 260.0;
    static constexpr double FALL_GRAVITY = 1.3;
    static constexpr double JUMP_CUT = 0.5;
    static constexpr double HARD_LAND = 760.0;
    static constexpr double STUN_SECONDS = 0.3;
    static constexpr double LAND_SPEED = 280.0;    // slower contacts are no landing
    static constexpr double BURIED_SECONDS = 1.4;  // stuck this long buries
    static constexpr int TOOL_PICK = 0, TOOL_DRILL = 1;

    Pabo(World* world, std::vector<Boulder>* boulders);

    World* world = nullptr;                    // not owned
    std::vector<Boulder>* boulders = nullptr;  // the body set's list, not owned

    Vec2 pos;  // feet
    Vec2 vel;
    bool on_ground = false;
    int facing = 1;
    bool in_water = false;
    double coyote = 0.0;
    double stun_t = 0.0;

    int gold = 0;
    int diamonds = 0;
    int64_t dug_cells = 0;

    int tool = TOOL_PICK;
    bool auto_dig = true;
    double dig_bonus = 0.0;    // cells added to every dig radius
    double dig_speed = 1.0;    // factor on the dig cooldown
    double speed_scale = 1.0;  // factor on the walking speed

    double dig_cd = 0.0;
    double digging_t = 0.0;  // 0.2 after each stroke, counting down
    Vec2 last_dig{0.0, 1.0};
    int dig_mat = World::AIR;
    int blocked_dir = 0;

    double cling_t = 0.0;
    int cling_dir = 0;

    double breath = 1.0;
    double gas_t = 0.0;
    double buried_t = 0.0;
    Hazard hazard = NONE;

    std::vector<Event> events;  // of the last step
    double fall_speed = 0.0;    // px/s; at a landing, the speed at contact

    void step(double dt, const DigInput& input);
    Vec2 center() const { return pos + Vec2{0.0, -HEIGHT / 2}; }
    // Whether the box with its feet at p overlaps a solid cell.
    bool box_hits_ground(Vec2 p) const;
    // Whether a cell of material m lies under the box grown by 1 px.
    bool touching(int m) const;

private:
    void _hazard_check(double dt);
    int _wall_side() const;
    void _move_x(double dt);
    bool _move_y(double dt);
    void _dig(double dt, const DigInput& in, bool ceiling_close);
    bool _push_boulder(Vec2 moved, double sub);
    int _cell_at(Vec2 q) const;
};

}  // namespace zumro::dig
