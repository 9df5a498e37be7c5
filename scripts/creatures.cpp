/*
 * Simulates the creatures of a level over a shared cell grid. populate() picks random cells,
 * _spot() accepts or refuses them and add() appends the records. Once per frame step() moves each
 * living record by its kind, lets the surroundings kill it, then reports and erases the dead.
 * Between steps check_pabo(), blast() and rock_hit() only mark records dead, so list indices stay
 * valid until the next step. All random draws share one generator, so adding, removing or
 * reordering a draw changes the creatures and moves that follow.
 */
#include "scripts/creatures.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <numbers>

namespace zumro::dig {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double TWO_PI = 2.0 * PI;

// v moved toward `to` by the fraction k.
inline Vec2 blend(Vec2 v, Vec2 to, double k) {
    return v + (to - v) * k;
}

// The nearest point of the box x0..x1, y0..y1 to q.
inline Vec2 nearest_in_box(Vec2 q, double x0, double y0, double x1, double y1) {
    return {std::clamp(q.x, x0, x1), std::clamp(q.y, y0, y1)};
}

}  // namespace

// Shifts the points back by one from the oldest end, so none is overwritten before it is copied.
// With 7 points stored, the oldest drops out and count stays 7.
void Trail::push_front(Vec2 q) {
    for (int i = std::min(count, MAX - 1); i > 0; --i) pts[i] = pts[i - 1];
    pts[0] = q;
    count = std::min(count + 1, MAX);
}

std::string_view CreatureRecord::kind_word(Kind k) {
    static constexpr std::string_view WORDS[] = {"beetle", "bat", "burrower"};
    return static_cast<size_t>(k) < std::size(WORDS) ? WORDS[k] : "beetle";
}

std::string_view CreatureRecord::state_word(State s) {
    static constexpr std::string_view WORDS[] = {"walk", "perch", "fly", "wander", "retreat", "burrow"};
    return static_cast<size_t>(s) < std::size(WORDS) ? WORDS[s] : "walk";
}

std::string_view CreatureEvent::word(Kind k) {
    return k == DIED ? "died" : "wake";
}

std::string_view CreatureContact::word(Kind k) {
    return k == STOMP ? "stomp" : "bite";
}

Creatures::Creatures(World* w) : world(w) {
    list.reserve(32);
    events.reserve(32);
    _contacts.reserve(32);
}

int Creatures::_cell(Vec2 q) const {
    return world->get_cell(cell_of(q.x), cell_of(q.y));
}

CreatureRecord& Creatures::add(CreatureRecord::Kind kind, Vec2 p) {
    CreatureRecord c;
    c.t = kind;
    c.p = p;
    switch (kind) {
        case CreatureRecord::BEETLE:
            c.r = 10.0;
            c.state = CreatureRecord::WALK;
            break;
        case CreatureRecord::BAT:
            c.r = 9.0;
            c.state = CreatureRecord::PERCH;
            break;
        case CreatureRecord::BURROWER:
            c.r = 8.0;
            c.state = CreatureRecord::BURROW;
            break;
    }
    // Draw order: dir, age, then a burrower's heading.
    c.dir = rng.next_double() < 0.5 ? 1 : -1;
    c.age = rng.next_double() * 10.0;
    // Only burrowers take this third draw, so a burrower advances the generator by one draw more
    // than a beetle or a bat.
    if (kind == CreatureRecord::BURROWER) c.ang = rng.next_double() * TWO_PI;
    list.push_back(c);
    return list.back();
}

int Creatures::alive_count() const {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& c) { return !c.dead; }));
}

// Tells whether a creature of this kind fits near the cell and, only when it returns true, writes
// its centre in pixels to out. It draws nothing from the generator.
bool Creatures::_spot(CreatureRecord::Kind kind, int cx, int cy, Vec2& out) const {
    const World& w = *world;
    switch (kind) {
        case CreatureRecord::BEETLE: {
            if (w.get_cell(cx, cy) != World::AIR) return false;
            // Looks down as far as 12 cells for a floor. From cy 100 with solid ground at row 105,
            // gy stops at 104 and the centre lands at y = 105 * 4 - 10 = 410, so a beetle of
            // radius 10 just touches the ground at 420.
            int gy = cy;
            while (gy < cy + 12 && w.get_cell(cx, gy + 1) == World::AIR) ++gy;
            if (!World::is_solid(w.get_cell(cx, gy + 1))) return false;
            // Wants air five cells wide and two high, so a beetle does not start in a crack.
            for (int x = cx - 2; x <= cx + 2; ++x)
                if (w.get_cell(x, gy) != World::AIR || w.get_cell(x, gy - 1) != World::AIR) return false;
            out = {(cx + 0.5) * CELL, (gy + 1) * CELL - 10.0};
            return true;
        }
        case CreatureRecord::BAT: {
            if (w.get_cell(cx, cy) != World::AIR) return false;
            // The same search upward, at most 10 cells, for a ceiling with four cells of air under
            // it. With ty 50 the ceiling ends at y 200 and the bat hangs at 206.
            int ty = cy;
            while (ty > cy - 10 && w.get_cell(cx, ty - 1) == World::AIR) --ty;
            if (!World::is_solid(w.get_cell(cx, ty - 1))) return false;
            for (int y = ty; y <= ty + 3; ++y)
                if (w.get_cell(cx, y) != World::AIR) return false;
            out = {(cx + 0.5) * CELL, (ty + 1.5) * CELL};
            return true;
        }
        case CreatureRecord::BURROWER: {
            // The whole 7 by 7 block must be dirt or sand: 28 px across, enough for a body 16 px
            // wide with some soil around it.
            for (int y = cy - 3; y <= cy + 3; ++y)
                for (int x = cx - 3; x <= cx + 3; ++x) {
                    const int m = w.get_cell(x, y);
                    if (m != World::DIRT && m != World::SAND) return false;
                }
            out = {(cx + 0.5) * CELL, (cy + 0.5) * CELL};
            return true;
        }
    }
    return false;
}

// Reseeds the generator but does not clear the list, so a second call adds to what is there. Kinds
// are placed in a fixed order from one sequence, so asking for another beetle can shift the bats
// and burrowers too.
void Creatures::populate(const CreatureCounts& counts, int64_t seed) {
    rng.seed(static_cast<uint64_t>(seed + SEED_OFFSET));
    const struct {
        CreatureRecord::Kind kind;
        int want;
    } kinds[] = {{CreatureRecord::BEETLE, counts.beetle},
                 {CreatureRecord::BAT, counts.bat},
                 {CreatureRecord::BURROWER, counts.burrower}};
    for (const auto& k : kinds) {
        int placed = 0;
        // Refused cells use up tries as well, so a level with few fitting places ends with fewer
        // creatures than wanted instead of looping forever.
        for (int tries = 0; tries < TRIES && placed < k.want; ++tries) {
            const int cx = static_cast<int>(rng.range(12, world->W - 12));
            const int cy = static_cast<int>(rng.range(100, world->H - 20));
            if (cx < 110 && cy < 120) continue;  // never near the camp
            Vec2 at;
            if (!_spot(k.kind, cx, cy, at)) continue;
            add(k.kind, at);
            ++placed;
        }
    }
}

// Records killed since the last step are skipped by the movement loop but still reported and
// erased at the end. Wake events are added during the loop, so they come before the deaths in
// events.
void Creatures::step(double dt, Vec2 target, bool awake_target) {
    events.clear();
    for (CreatureRecord& c : list) {
        if (c.dead) continue;
        c.age += dt;
        c.anim += dt;
        c.cd = std::max(0.0, c.cd - dt);
        switch (c.t) {
            case CreatureRecord::BEETLE:
                _beetle(c, dt);
                break;
            case CreatureRecord::BAT:
                _bat(c, dt, target, awake_target);
                break;
            case CreatureRecord::BURROWER:
                _burrower(c, dt, target, awake_target);
                break;
        }
        _environment(c, dt);
        // Tested only while the creature is alive, so one that lava kills inside the camp still
        // gives a "died" event.
        if (!c.dead && camp_rect.has(c.p)) {
            c.dead = true;
            c.silent = true;
        }
        assert(c.p.is_finite() && c.v.is_finite() && std::isfinite(c.ang));
    }
    // Must run before the erase, which discards the positions the events need.
    for (const CreatureRecord& c : list)
        if (c.dead && !c.silent) events.push_back({CreatureEvent::DIED, c.p});
    std::erase_if(list, [](const CreatureRecord& c) { return c.dead; });
}

// Judges only the cell under the centre, after the move. Drowning needs more than 3 s in water
// without a break, since a step in another harmless cell sets water_t back to 0.
void Creatures::_environment(CreatureRecord& c, double dt) {
    const int m = _cell(c.p);
    if (m == World::LAVA || m == World::FIRE) {
        c.dead = true;
    } else if (m == World::GAS && c.t == CreatureRecord::BAT) {
        c.dead = true;
    } else if (m == World::WATER && c.t != CreatureRecord::BAT) {
        c.water_t += dt;
        if (c.water_t > 3.0) c.dead = true;
    } else {
        c.water_t = 0.0;
    }
    if (c.p.y > world->H * CELL) c.dead = true;
}

void Creatures::_beetle(CreatureRecord& c, double dt) {
    const bool on_ground = _solid({c.p.x, c.p.y + c.r + 1.0});
    if (!on_ground) {
        c.v.y = std::min(c.v.y + GRAVITY * dt, 700.0);
        double left = c.v.y * dt;
        // Falls in pieces of at most 2 px so that a 4 px cell cannot be skipped: 700 px/s at 1/60
        // s is 11.7 px, done in six pieces. A blocked piece is not taken, and the gap it leaves is
        // closed by slower falls in later steps.
        while (left > 0.0) {
            const double sub = std::min(2.0, left);
            left -= sub;
            if (_solid({c.p.x, c.p.y + sub + c.r})) {
                c.v.y = 0.0;
                break;
            }
            c.p.y += sub;
        }
        return;
    }
    c.v.y = 0.0;
    // Probes 2 px beyond the leading edge decide between hopping, turning and walking. Looking 3
    // and 11 px below the feet lets a beetle walk down a step of 8 px but turn back at one of 12.
    const double front = c.p.x + c.dir * (c.r + 2.0);
    if (_solid({front, c.p.y})) {
        // A wall at the height of its middle: hop up it while there is room.
        if (!_solid({front, c.p.y - 5.0}) && !_solid({c.p.x, c.p.y - c.r - 5.0})) {
            c.p.y -= 4.0;
            c.p.x += c.dir * 2.0;
        } else {
            c.dir = -c.dir;
        }
    } else if (!_solid({front, c.p.y + c.r + 3.0}) && !_solid({front, c.p.y + c.r + 11.0})) {
        c.dir = -c.dir;  // a drop ahead
    } else {
        c.v.x = c.dir * 36.0;
        c.p.x += c.v.x * dt;
    }
}

// A bat leaves its perch once and never returns to it. After that it flies at the target, wanders
// when the target is asleep or far off, and retreats after scare(). The states only steer the
// velocity; the shared code at the end moves the bat.
void Creatures::_bat(CreatureRecord& c, double dt, Vec2 target, bool awake_target) {
    const Vec2 d = target - c.p;
    const double dist = d.length();
    // At distance 0 both ways point straight up.
    const Vec2 to_target = d.unit_or(UP);
    const Vec2 away = (-d).unit_or(UP);
    switch (c.state) {
        case CreatureRecord::PERCH:
            if (awake_target && dist < 210.0) {
                c.state = CreatureRecord::FLY;
                events.push_back({CreatureEvent::WAKE, c.p});
            }
            return;  // a perching bat does not move
        case CreatureRecord::RETREAT:
            c.v = blend(c.v, away * 110.0 + Vec2{0.0, -40.0}, std::min(1.0, 4.0 * dt));
            // step() counts cd down. Since check_pabo() reads the same field, a retreating bat
            // cannot bite until the retreat is over.
            if (c.cd <= 0.0) c.state = CreatureRecord::FLY;
            break;
        case CreatureRecord::WANDER:
            c.turn_t -= dt;
            if (c.turn_t <= 0.0) {
                c.turn_t = _u(0.6, 1.6);
                c.ang = _u(0.0, TWO_PI);
            }
            c.v = blend(c.v, Vec2{std::cos(c.ang), std::sin(c.ang)} * 45.0, std::min(1.0, 3.0 * dt));
            if (awake_target && dist < 220.0) c.state = CreatureRecord::FLY;
            break;
        default:  // FLY
            // Gives up beyond 420 px but resumes only under 220, so a bat at 300 px keeps its
            // present state instead of flickering between the two.
            if (!awake_target || dist > 420.0) c.state = CreatureRecord::WANDER;
            c.v = blend(c.v, to_target * 100.0 + Vec2{0.0, std::sin(c.age * 6.0) * 55.0},
                        std::min(1.0, 4.0 * dt));
            break;
    }
    const Vec2 next = c.p + c.v * dt;
    // A blocked bat stays where it is for this step and turns back at 60% speed with up to 40 px/s
    // of scatter per axis, which helps it out of corners. The new heading matters only to WANDER,
    // but is drawn in the other moving states too.
    if (_solid(next)) {
        const double jx = _u(-40.0, 40.0);
        const double jy = _u(-40.0, 40.0);
        c.v = c.v * -0.6 + Vec2{jx, jy};
        c.ang = _u(0.0, TWO_PI);
    } else {
        c.p = next;
    }
}

void Creatures::_burrower(CreatureRecord& c, double dt, Vec2 target, bool awake_target) {
    if (!_solid(c.p)) {
        // Fell out into a cave: drop until it meets ground, then dig in.
        c.v.y = std::min(c.v.y + GRAVITY * dt, 600.0);
        const Vec2 next = c.p + c.v * dt;
        // Each landing step sinks the body 6 px. A centre 8 px above the ground is 2 px above it
        // after one such step and 4 px inside after two, where burrowing can begin.
        if (_solid({next.x, next.y + c.r})) {
            c.v = {};
            c.p.y += 6.0;
        } else {
            c.p = next;
        }
        return;
    }
    c.v = {};
    c.turn_t -= dt;
    if (c.turn_t <= 0.0) {
        c.turn_t = _u(1.0, 2.2);
        c.ang += _u(-0.9, 0.9);
    }
    const Vec2 d = target - c.p;
    if (awake_target && d.length() < 280.0) {
        // With a heading of 170 degrees and a target at -170, the plain difference is -340; the
        // remainder makes it +20. At 1/60 s the next line then turns by 2.5% of that, half a
        // degree.
        double diff = std::remainder(std::atan2(d.y, d.x) - c.ang, TWO_PI);  // the shorter way
        c.ang += diff * std::min(1.0, 1.5 * dt);
    }
    const Vec2 heading{std::cos(c.ang), std::sin(c.ang)};
    // Looks 13 px from the centre for a radius of 8. A cell it will not enter costs this step's
    // movement and turns it by 90 to about 159 degrees. Air is not in the list, so it can break
    // out into a cave.
    const int ahead = _cell(c.p + heading * (c.r + 5.0));
    if (ahead == World::ROCK || ahead == World::BEDROCK || ahead == World::GOLD || ahead == World::DIAMOND ||
        ahead == World::WATER || ahead == World::LAVA) {
        c.ang += PI / 2.0 + _u(0.0, 1.2);
    } else {
        c.p += heading * (30.0 * dt);
        c.carve_t -= dt;
        // Clears soil every 0.1 s, about 3 px of travel and so less than one cell. The test keeps
        // 21 of the 25 cells, and ore or rock among them is left alone.
        if (c.carve_t <= 0.0) {
            c.carve_t = 0.1;
            const int cx = cell_of(c.p.x), cy = cell_of(c.p.y);
            for (int oy = -2; oy <= 2; ++oy)
                for (int ox = -2; ox <= 2; ++ox) {
                    if (ox * ox + oy * oy > 5) continue;  // not the corners
                    const int m = world->get_cell(cx + ox, cy + oy);
                    if (m == World::DIRT || m == World::SAND) world->set_cell(cx + ox, cy + oy, World::AIR);
                }
        }
    }
    // Spaces the trail by distance, not time: at 30 px/s a point comes about every 0.23 s. The
    // empty test is needed because front() would otherwise return an unset point.
    if (c.segs.empty() || (c.segs.front() - c.p).length() > 7.0) c.segs.push_front(c.p);
}

// Only _bat() acts on the state. For the other kinds the call just holds back bites for the given
// time.
void Creatures::scare(CreatureRecord& c, double seconds) {
    c.state = CreatureRecord::RETREAT;
    c.cd = seconds;
}

// pabo_pos is the middle of the feet, so the box reaches up from it by height. Neither half_w nor
// height may be negative, because std::clamp needs its lower bound first.
const std::vector<CreatureContact>& Creatures::check_pabo(Vec2 pabo_pos, Vec2 pabo_vel, double half_w,
                                                          double height) {
    _contacts.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        CreatureRecord& c = list[i];
        if (c.dead) continue;
        const Vec2 near =
            nearest_in_box(c.p, pabo_pos.x - half_w, pabo_pos.y - height, pabo_pos.x + half_w, pabo_pos.y);
        if ((near - c.p).length() >= c.r) continue;
        // A stomp needs a fast fall and feet less than 10 px below the creature's centre: with the
        // centre at 300, feet at 305 stomp and feet at 312 do not. It ignores cd, so a creature
        // that has just bitten can still be stomped.
        if (pabo_vel.y > STOMP_SPEED && pabo_pos.y - 10.0 < c.p.y) {
            c.dead = true;
            _contacts.push_back({CreatureContact::STOMP, static_cast<int>(i)});
        } else if (c.cd <= 0.0) {
            c.cd = BITE_PAUSE;
            _contacts.push_back({CreatureContact::BITE, static_cast<int>(i)});
        }
    }
    return _contacts;
}

int Creatures::blast(Vec2 p, double radius) {
    int killed = 0;
    for (CreatureRecord& c : list) {
        // Measured to the centre alone, so a creature whose edge reaches into the radius survives.
        // The negated test also spares everything when the radius is NaN.
        if (c.dead || !((c.p - p).length() < radius)) continue;
        c.dead = true;
        ++killed;
    }
    return killed;
}

int Creatures::rock_hit(Vec2 p, double r, double speed) {
    if (!(speed >= KILL_SPEED)) return 0;
    int killed = 0;
    for (CreatureRecord& c : list) {
        // Here both radii count: a rock of 14 kills a beetle of 10 when their centres are less
        // than 24 px apart.
        if (c.dead || !((c.p - p).length() < std::max(0.0, r) + c.r)) continue;
        c.dead = true;
        ++killed;
    }
    return killed;
}

}  // namespace zumro::dig
