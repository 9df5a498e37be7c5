// The living things of a dig level: beetles that walk floors and hop up
// small steps, bats that hang from ceilings until the digger comes near, and
// burrowers that eat through dirt and sand toward him.
//
//   Creatures cr(&world);
//   cr.camp_rect = {0, 0, 328, 304};       // creatures vanish inside it
//   cr.populate({6, 6, 5}, level_seed);    // the same seed, the same creatures
//   cr.step(dt, digger_centre, outside_camp);
//   for (const CreatureContact& k : cr.check_pabo(pos, vel, Pabo::HALF_W, Pabo::HEIGHT)) ...
//   cr.blast(p, radius_px); cr.rock_hit(p, r, speed);
//
// Every draw comes from the set's own generator (seed 4242 at creation, the
// level's seed + 200 at populate), so a level's creatures and their moves
// repeat exactly. Creatures only die; a dead record stays in `list` until the
// next step, which removes it and reports "died" (unless it died in the camp).
//
// Pixels, y down; speeds in px/s; times in s. Main thread only; no errors:
// negative counts place nothing, a radius of 0 or less kills nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/random.h"
#include "scripts/dig_vec.h"
#include "scripts/world.h"

namespace zumro::dig {

// The last few places of a burrower, newest first.
struct Trail {
    static constexpr int MAX = 7;
    std::array<Vec2, MAX> pts{};
    int count = 0;
    void push_front(Vec2 q);
    bool empty() const { return count == 0; }
    Vec2 front() const { return pts[0]; }
};

struct CreatureRecord {
    enum Kind : uint8_t { BEETLE, BAT, BURROWER };
    enum State : uint8_t { WALK, PERCH, FLY, WANDER, RETREAT, BURROW };
    static std::string_view kind_word(Kind k);    // "beetle", "bat", "burrower"
    static std::string_view state_word(State s);  // "walk", "perch", ...

    Kind t = BEETLE;
    Vec2 p;  // centre
    Vec2 v;
    double r = 10.0;
    int dir = 1;  // a beetle's walking side
    State state = WALK;
    double age = 0.0;
    double cd = 0.0;  // pause between bites; a retreat's time
    bool dead = false;
    Trail segs;
    double anim = 0.0;
    double ang = 0.0;  // heading, radians
    double carve_t = 0.0;
    double turn_t = 0.0;
    double water_t = 0.0;
    bool silent = false;  // died in the camp: leaves without a "died" event
};

struct CreatureEvent {
    enum Kind : uint8_t { DIED, WAKE };
    static std::string_view word(Kind k);  // "died", "wake"
    Kind kind = DIED;
    Vec2 p;
};

// The digger touched a creature; `c` is its index in `list`, valid until the
// next step.
struct CreatureContact {
    enum Kind : uint8_t { STOMP, BITE };
    static std::string_view word(Kind k);  // "stomp", "bite"
    Kind kind = BITE;
    int c = 0;
};

struct CreatureCounts {
    int beetle = 0;
    int bat = 0;
    int burrower = 0;
};

// A rectangle of pixels, x0 <= x < x1 and y0 <= y < y1.
struct PixelRect {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    bool has(Vec2 q) const { return q.x >= x0 && q.x < x1 && q.y >= y0 && q.y < y1; }
};

class Creatures {
public:
    static constexpr double CELL = 4.0;
    static constexpr double GRAVITY = 1400.0;
    static constexpr uint64_t START_SEED = 4242;
    static constexpr int64_t SEED_OFFSET = 200;  // populate seeds with level seed + this
    static constexpr int TRIES = 30000;          // per kind
    static constexpr double KILL_SPEED = 170.0;  // a boulder this fast kills
    static constexpr double BITE_PAUSE = 1.0;    // s between bites of one creature
    static constexpr double STOMP_SPEED = 80.0;  // the digger falls faster to stomp

    explicit Creatures(World* world);

    World* world = nullptr;  // not owned
    PixelRect camp_rect;     // empty until the scene sets it
    std::vector<CreatureRecord> list;
    std::vector<CreatureEvent> events;  // of the last step
    Random rng{START_SEED};

    // The new record, valid until the list next changes.
    CreatureRecord& add(CreatureRecord::Kind kind, Vec2 p);
    int alive_count() const;
    void populate(const CreatureCounts& counts, int64_t seed);
    void step(double dt, Vec2 target, bool awake_target);
    void scare(CreatureRecord& c, double seconds = 1.6);
    // The contacts of this check, valid until the next check.
    const std::vector<CreatureContact>& check_pabo(Vec2 pabo_pos, Vec2 pabo_vel, double half_w,
                                                   double height);
    int blast(Vec2 p, double radius);
    int rock_hit(Vec2 p, double r, double speed);

private:
    double _u(double a, double b) { return a + (b - a) * rng.next_double(); }
    int _cell(Vec2 q) const;
    bool _solid(Vec2 q) const { return World::is_solid(_cell(q)); }
    bool _spot(CreatureRecord::Kind kind, int cx, int cy, Vec2& out) const;
    void _beetle(CreatureRecord& c, double dt);
    void _bat(CreatureRecord& c, double dt, Vec2 target, bool awake_target);
    void _burrower(CreatureRecord& c, double dt, Vec2 target, bool awake_target);
    void _environment(CreatureRecord& c, double dt);

    std::vector<CreatureContact> _contacts;
};

}  // namespace zumro::dig
