/*
 * Moves a box-shaped digger through a grid of cells, one step() at a time. pos is the middle of
 * the box's bottom edge and y grows downward, so upward speeds are negative. Each step checks
 * hazards, sets the speed from the input, moves sideways, then vertically, and digs last. The
 * parts work through shared fields: on_ground from the last step decides on jumps and grip, and
 * blocked_dir from _move_x() tells _dig() where to cut.
 */
#include "scripts/pabo.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

namespace zumro::dig {

namespace {

inline int sign_of(double v) {
    return (v > 0.0) - (v < 0.0);
}

// Moves toward the goal without passing it: from 100 to 120 with a step of 30 gives 120.
inline double toward(double from, double to, double step) {
    if (from < to) return std::min(from + step, to);
    return std::max(from - step, to);
}

inline int clamp_unit(int v) {
    return std::clamp(v, -1, 1);
}

}  // namespace

std::string_view Pabo::event_word(Event e) {
    // Indexed by the enum's value, so the order must match it; a value past the end gives an empty
    // word.
    static constexpr std::string_view WORDS[] = {"splash", "land", "land_hard", "dig",
                                                 "hard",   "gold", "diamond"};
    return static_cast<size_t>(e) < std::size(WORDS) ? WORDS[e] : "";
}

std::string_view Pabo::hazard_word(Hazard h) {
    static constexpr std::string_view WORDS[] = {"", "lava", "fire", "drowned", "gas", "crush", "buried"};
    return static_cast<size_t>(h) < std::size(WORDS) ? WORDS[h] : "";
}

// world is used without a check and must not be null. boulders may be null, in which case nothing
// stands in the way but terrain.
Pabo::Pabo(World* w, std::vector<Boulder>* b) : world(w), boulders(b) {
    events.reserve(8);
}

int Pabo::_cell_at(Vec2 q) const {
    return world->get_cell(cell_of(q.x), cell_of(q.y));
}

bool Pabo::box_hits_ground(Vec2 p) const {
    // The 0.01 keeps a box that only touches a cell's edge from counting as inside it; without it,
    // feet resting exactly on the floor would hit the floor.
    const int x0 = cell_of(p.x - HALF_W), x1 = cell_of(p.x + HALF_W - 0.01);
    const int y0 = cell_of(p.y - HEIGHT), y1 = cell_of(p.y - 0.01);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (World::is_solid(world->get_cell(x, y))) return true;
    return false;
}

bool Pabo::touching(int m) const {
    // Reaches one unit beyond the box on each side, so material beside or underfoot counts without
    // overlap.
    const int x0 = cell_of(pos.x - HALF_W - 1), x1 = cell_of(pos.x + HALF_W + 1);
    const int y0 = cell_of(pos.y - HEIGHT - 1), y1 = cell_of(pos.y + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (world->get_cell(x, y) == m) return true;
    return false;
}

int Pabo::_wall_side() const {
    // Tries the faced side first, so it wins between two walls. Two of three heights must be
    // solid, so a single jutting cell is no wall.
    for (int side : {facing, -facing}) {
        const int cx = cell_of(pos.x + side * 13.0);
        int solid = 0;
        for (double h : {4.0, 14.0, 24.0})
            if (World::is_solid(world->get_cell(cx, cell_of(pos.y - h)))) ++solid;
        if (solid >= 2) return side;
    }
    return 0;
}

void Pabo::_hazard_check(double dt) {
    // Decided anew each step, with the first match winning. An early return also leaves the timers
    // further down untouched for that step.
    hazard = NONE;
    if (touching(World::LAVA)) {
        hazard = LAVA;
        return;
    }
    if (touching(World::FIRE)) {
        hazard = FIRE;
        return;
    }

    const int head = _cell_at(pos + Vec2{0.0, -0.85 * HEIGHT});
    if (head == World::WATER) {
        // A full breath lasts BREATH_SECONDS and comes back at half per second, so two seconds out
        // of water refill an empty one.
        breath = std::max(0.0, breath - dt / BREATH_SECONDS);
        if (breath <= 0.0) {
            hazard = DROWNED;
            return;
        }
    } else {
        breath = std::min(1.0, breath + 0.5 * dt);
    }

    const int middle = _cell_at(pos + Vec2{0.0, -HEIGHT / 2});
    if (head == World::GAS || middle == World::GAS) {
        gas_t += dt;
        if (gas_t > GAS_LIMIT) {
            hazard = GAS;
            return;
        }
    } else {
        // Gas wears off more slowly than it builds up: one second in it takes 1.25 seconds to
        // clear.
        gas_t = std::max(0.0, gas_t - 0.8 * dt);
    }

    const int x0 = cell_of(pos.x - HALF_W), x1 = cell_of(pos.x + HALF_W - 0.01);
    const int y0 = cell_of(pos.y - HEIGHT), y1 = cell_of(pos.y - 0.01);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The arrays below are indexed directly, so cells outside the world must be skipped
            // first.
            if (!world->in_bounds(x, y)) continue;
            const size_t i = static_cast<size_t>(y) * world->W + x;
            if (world->cells[i] == World::FALLING && world->vel[i] >= 3) {
                hazard = CRUSH;
                return;
            }
        }

    if (!box_hits_ground(pos)) {
        buried_t = std::max(0.0, buried_t - 2.0 * dt);
        return;
    }
    // Terrain has closed over the body. The smallest lift that frees it, up to 40 units, is taken;
    // if none does, the body is held still and the burial time runs.
    for (int lift = 1; lift <= 40; ++lift) {
        const Vec2 up = pos + Vec2{0.0, -static_cast<double>(lift)};
        if (!box_hits_ground(up)) {
            pos = up;
            buried_t = 0.0;
            return;
        }
    }
    buried_t += dt;
    vel = {};
    if (buried_t > BURIED_SECONDS) hazard = BURIED;
}

void Pabo::step(double dt, const DigInput& raw) {
    DigInput in = raw;
    // A NaN or infinite move would spread into vel and pos, so it counts as no input.
    in.move = std::isfinite(raw.move) ? std::clamp(raw.move, -1.0, 1.0) : 0.0;
    in.dx = clamp_unit(raw.dx);
    in.dy = clamp_unit(raw.dy);
    in.face = clamp_unit(raw.face);

    // Events last one step; the caller has to read them before the next call.
    events.clear();
    _hazard_check(dt);

    if (in.move != 0.0)
        facing = sign_of(in.move);
    else if (in.face != 0)
        facing = in.face;

    const bool was_in_water = in_water;
    in_water = _cell_at(center()) == World::WATER;
    if (in_water && !was_in_water) events.push_back(SPLASH);

    // Walking.
    const double top = MOVE_SPEED * speed_scale * (in_water ? 0.55 : 1.0);
    stun_t = std::max(0.0, stun_t - dt);
    const double wish = in.move * top * (stun_t > 0.0 ? 0.35 : 1.0);
    // On the ground the acceleration value applies only from rest or when pushing the way the body
    // already moves; turning round or letting go uses the brake value.
    double accel;
    if (in_water)
        accel = 900.0;
    else if (on_ground)
        accel = (in.move != 0.0 && (vel.x == 0.0 || sign_of(vel.x) == sign_of(in.move))) ? GROUND_ACCEL
                                                                                         : GROUND_BRAKE;
    else
        accel = in.move != 0.0 ? AIR_ACCEL : AIR_BRAKE;
    vel.x = toward(vel.x, wish, accel * dt);

    // Gravity.
    const double g = GRAVITY * (in_water ? 0.28 : (vel.y > 0.0 ? FALL_GRAVITY : 1.0));
    // The cap limits falling only, since rising speeds are negative.
    vel.y = std::min(vel.y + g * dt, in_water ? 600.0 : 1100.0);
    if (in_water) vel.y *= 0.985;

    const bool up_wish = in.jump;
    const bool ceiling_close = up_wish && box_hits_ground(pos + Vec2{0.0, -10.0});

    // Clinging to a wall and pulling up.
    cling_t = std::max(0.0, cling_t - dt);
    // The timer is refilled while a wall is felt and outlasts it by CLING_SECONDS, so the pull
    // carries on past the wall's top edge. Without a move input, the sideways speed then leads
    // onto the ledge.
    if (up_wish && !in_water) {
        const int side = _wall_side();
        if (side != 0) {
            cling_t = CLING_SECONDS;
            cling_dir = side;
        }
    }
    const bool pulling = up_wish && cling_t > 0.0 && !in_water;
    if (pulling) {
        vel.y = -CLIMB_SPEED;
        if (in.move == 0.0 && cling_dir != 0) vel.x = cling_dir * 45.0;
    }

    // Grace time for a jump after leaving ground, from the last step's contact.
    coyote = on_ground ? 0.1 : std::max(0.0, coyote - dt);

    if (!up_wish && vel.y < -220.0 && !pulling && !in_water) vel.y *= JUMP_CUT;

    // Under a close ceiling no jump starts, which leaves the upward wish to automatic digging.
    if (up_wish && !ceiling_close && !pulling) {
        if (in_water) {
            vel.y = -230.0;
        } else if (on_ground || coyote > 0.0) {
            vel.y = -JUMP_SPEED;
            // Cleared so that holding the button cannot jump again within the grace time.
            coyote = 0.0;
            on_ground = false;
        }
    }

    // Digging comes after both moves because it reads blocked_dir from the first and on_ground
    // from the second.
    _move_x(dt);
    const bool landed = _move_y(dt);
    _dig(dt, in, ceiling_close);
    // On landing, _move_y() has stored the impact speed and zeroed vel.y; copying it here would
    // lose that speed.
    if (!landed) fall_speed = vel.y;
    assert(pos.is_finite() && vel.is_finite());
}

bool Pabo::_push_boulder(Vec2 moved, double sub) {
    if (!boulders) return true;
    for (Boulder& b : *boulders) {
        if (b.kind != Boulder::ROCK || b.removed) continue;
        // The point of the box nearest to the boulder's centre; closer than the radius less half a
        // unit means contact.
        const Vec2 near{std::clamp(b.p.x, moved.x - HALF_W, moved.x + HALF_W),
                        std::clamp(b.p.y, moved.y - HEIGHT, moved.y)};
        if ((near - b.p).length() >= b.r - 0.5) continue;
        // The first boulder in the way moves along, if the terrain lets it.
        const Vec2 old_p = b.p, old_v = b.v;
        const double old_w = b.w, old_impact = b.last_impact;
        b.p.x += sub;
        b._resolve();
        // A boulder that got less than half the way is stuck: for a push of 1, less than 0.5. It
        // is put back as it was and the body stops.
        if (std::fabs(b.p.x - old_p.x) < std::fabs(sub) * 0.5) {
            b.p = old_p;
            b.v = old_v;
            b.w = old_w;
            b.last_impact = old_impact;
            vel.x = 0.0;
            return false;
        }
        b.v.x = 0.9 * vel.x;
        return true;
    }
    return true;
}

void Pabo::_move_x(double dt) {
    blocked_dir = 0;
    const double total = vel.x * dt;
    const int dir = sign_of(total);
    // Walks in pieces of at most one unit, so 3.4 becomes 1, 1, 1 and 0.4, and the body stops
    // close to a wall instead of jumping into it.
    double left = std::fabs(total);
    while (left > 0.0) {
        const double sub = dir * std::min(1.0, left);
        left -= std::fabs(sub);
        const Vec2 moved = pos + Vec2{sub, 0.0};
        // A stuck boulder ends the move with blocked_dir still 0, so it does not set off automatic
        // digging.
        if (!_push_boulder(moved, sub)) return;
        if (!box_hits_ground(moved)) {
            pos = moved;
            continue;
        }
        bool stepped = false;
        if (on_ground || in_water) {
            // Tries the lowest lift first, so small ledges are walked up without a jump.
            for (int lift = 1; lift <= static_cast<int>(STEP_UP); ++lift) {
                const Vec2 lifted = moved + Vec2{0.0, -static_cast<double>(lift)};
                if (!box_hits_ground(lifted)) {
                    pos = lifted;
                    stepped = true;
                    break;
                }
            }
        }
        if (stepped) continue;
        vel.x = 0.0;
        blocked_dir = dir;
        return;
    }
}

bool Pabo::_move_y(double dt) {
    // Contact must be found again each step; gravity presses a standing body into the floor, which
    // sets it.
    on_ground = false;
    const double total = vel.y * dt;
    const int dir = sign_of(total);
    double left = std::fabs(total);
    while (left > 0.0) {
        const double sub = dir * std::min(1.0, left);
        left -= std::fabs(sub);
        const Vec2 moved = pos + Vec2{0.0, sub};
        if (!box_hits_ground(moved)) {
            pos = moved;
            continue;
        }
        bool landed = false;
        if (dir > 0) {
            on_ground = true;
            // Two separate tests, so a landing above both speeds reports both events.
            if (vel.y > LAND_SPEED) events.push_back(LAND);
            if (vel.y > HARD_LAND) {
                stun_t = STUN_SECONDS;
                events.push_back(LAND_HARD);
            }
            fall_speed = vel.y;
            landed = true;
        }
        vel.y = 0.0;
        return landed;
    }
    return false;
}

void Pabo::_dig(double dt, const DigInput& in, bool ceiling_close) {
    dig_cd = std::max(0.0, dig_cd - dt);
    digging_t = std::max(0.0, digging_t - dt);

    int dx = 0, dy = 0;
    bool wanted = false, automatic = false;
    if (in.dig) {
        wanted = true;
        dx = in.dx;
        dy = in.dy;
    } else if (auto_dig) {
        automatic = wanted = true;
        // Down comes before sideways and sideways before up; if none applies, nothing is dug.
        if (in.down && on_ground)
            dy = 1;
        else if (blocked_dir != 0 && blocked_dir == sign_of(in.move))
            dx = blocked_dir;
        else if (ceiling_close)
            dy = -1;
        else
            automatic = wanted = false;
    }
    if (!wanted || dig_cd > 0.0) return;

    if (dx == 0 && dy == 0) dx = facing;
    const Vec2 dir = Vec2{static_cast<double>(dx), static_cast<double>(dy)}.unit_or({1.0, 0.0});
    const Vec2 c = center();
    // The reach is scaled by the unit direction: down and right at once gives about 12 across and
    // 14 down from the centre.
    const Vec2 target = c + Vec2{dir.x * 17.0, dir.y * (dir.y > 0.0 ? 20.0 : 22.0)};
    double radius = dx == 0 ? 3.3 : (dy == 0 ? 2.8 : 2.6);
    if (tool == TOOL_DRILL) radius += 0.5;
    radius += dig_bonus;

    // The target's cell by division cut toward zero.
    dig_mat = world->get_cell(static_cast<int>(target.x / CELL), static_cast<int>(target.y / CELL));
    const int mode = tool == TOOL_DRILL ? World::DIG_DRILL : World::DIG_PICK;

    CarveResult got;
    if (dy == 0) {
        // A tunnel as high as the body.
        const double x = (c.x + dir.x * 15.0) / CELL;
        // Three cuts at different heights, summed, so that the whole body fits through.
        for (double oy : {-10.0, -2.0, 6.0}) {
            const CarveResult part = world->carve(x, (c.y + oy) / CELL, radius, mode);
            got.gold += part.gold;
            got.diamond += part.diamond;
            got.cells += part.cells;
        }
    } else {
        got = world->carve(target.x / CELL, target.y / CELL, radius, mode);
    }

    // dig_speed multiplies the wait, so a larger value digs more slowly. At 1, the pick waits 0.06
    // seconds, or 0.075 when digging automatically, even if nothing was cut.
    dig_cd = (tool == TOOL_DRILL ? 0.045 : 0.06) * dig_speed * (automatic ? 1.25 : 1.0);
    last_dig = dir;
    digging_t = 0.2;

    if (got.cells > 0) {
        dug_cells += got.cells;
        events.push_back(DIG);
        // Cutting upward renews the cling, so the body goes on climbing into the shaft it makes.
        if (automatic && dx == 0 && dy == -1) {
            cling_t = CLING_SECONDS;
            cling_dir = _wall_side();
        }
    } else if (dig_mat == World::ROCK || dig_mat == World::BEDROCK) {
        events.push_back(HARD);
    }
    if (got.gold > 0) {
        gold += got.gold;
        events.push_back(GOLD);
    }
    if (got.diamond > 0) {
        diamonds += got.diamond;
        events.push_back(DIAMOND);
    }
}

}  // namespace zumro::dig
