// The loose bodies of one dig level: boulders, dynamite and debris, with
// their collisions, splits, shatters, settling and explosions.
//
//   Rocks rocks(&world, seed);              // seed: any number, see below
//   rocks.add_rock({400, 300}, 22);
//   rocks.add_tnt({500, 300});              // goes off after 2 s
//   rocks.step(1.0 / 60);                   // once per tick, after the world step
//   for (const BodyEvent& e : rocks.events) ...
//   rocks.explode({600, 900}, 5.0);         // a gas fire's blast
//
// `bodies` is the one list of bodies, in the order they were added; the
// digger keeps a pointer to it and pushes boulders in it between steps.
// During step() no body leaves or joins the list: removals wait for the end
// of the step, and bodies born in it (halves, debris) are appended then.
// Resting boulders are stepped one step in six. At most MAX_CHUNKS debris
// live at once.
//
// The draws (split speeds, debris) need not repeat between runs: they come
// from `rng`, which the owner seeds as it likes (the scene from the clock,
// tests with a fixed number). Nothing else is random.
//
// Pointers returned by add_* are valid until the list next changes. Main
// thread only. Bad values do nothing: a radius of 0 or less adds no body and
// blasts nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/random.h"
#include "scripts/boulder.h"
#include "scripts/dig_vec.h"
#include "scripts/world.h"

namespace zumro::dig {

// What one step of the set reported.
//   ROCK_HIT: x, y where it hit, value = closing speed (px/s)
//   SPLIT:    x, y = centre of the boulder, value = its radius (px)
//   BOOM:     x, y = blast centre, value = cells removed, radius = blast radius (cells)
//   SETTLE:   x, y = top-left pixel of the new sand cell, value = 0
struct BodyEvent {
    enum Kind : uint8_t { ROCK_HIT, SPLIT, BOOM, SETTLE };
    Kind kind = ROCK_HIT;
    double x = 0.0;
    double y = 0.0;
    double value = 0.0;
    double radius = 0.0;
    static std::string_view word(Kind k);  // "rock_hit", "split", "boom", "settle"
};

class Rocks {
public:
    static constexpr double CELL = 4.0;
    static constexpr double SPLIT_SPEED = 800.0;    // px/s into terrain
    static constexpr double SHATTER_SPEED = 650.0;  // px/s into terrain
    static constexpr double MIN_SPLIT_R = 15.0;     // px
    static constexpr int MAX_CHUNKS = 160;
    static constexpr double BLAST_RADIUS_CELLS = 15.0;
    static constexpr double BLAST_REACH_PER_CELL = 11.3;  // px of push reach per cell
    static constexpr double TNT_RADIUS = 6.0;
    static constexpr double TNT_FUSE = 2.0;  // s
    static constexpr double CHUNK_RADIUS = 3.0;
    static constexpr int MAX_THROWN = 36;  // debris of one blast
    static constexpr int REST_EVERY = 6;   // a resting boulder steps once in this many
    static constexpr int REST_STEPS = 30;  // still steps before a boulder rests

    Rocks(World* world, uint64_t seed);

    World* world = nullptr;  // not owned
    std::vector<Boulder> bodies;
    std::vector<BodyEvent> events;  // of the last step
    int chunk_count = 0;            // debris alive
    int64_t ticks = 0;              // steps so far
    Random rng;                     // the bodies' unrepeatable draws

    Boulder* add_rock(Vec2 p, double r, Vec2 v = {});
    Boulder* add_tnt(Vec2 p, Vec2 v = {}, double fuse = TNT_FUSE);
    // Nothing (null) once MAX_CHUNKS debris are alive.
    Boulder* add_chunk(Vec2 p, Vec2 v = {}, double r = CHUNK_RADIUS);

    void step(double dt);

    // An explosion at pixel p; the debris it throws join the list at once.
    CarveResult explode(Vec2 p, double radius_cells = BLAST_RADIUS_CELLS);
    // The explosion itself: debris go into `born`; bodies already in the
    // list are pushed, shattered or have their fuses shortened.
    CarveResult _explode(Vec2 p, std::vector<Boulder>& born, double radius_cells);

private:
    double _u(double a, double b) { return a + (b - a) * rng.next_double(); }
    Boulder _body(Boulder::Kind kind, Vec2 p, double r, Vec2 v) const;
    void _make_chunk(std::vector<Boulder>& born, Vec2 p, Vec2 v);
    void _split(const Boulder& b, std::vector<Boulder>& born);
    void _shatter(const Boulder& b, std::vector<Boulder>& born);
    void _settle(const Boulder& b);
    void _pairs();

    std::vector<Boulder> _born;    // births of the running step
    std::vector<Boulder> _thrown;  // debris of an explosion outside a step
};

}  // namespace zumro::dig
