// One loose body of the dig world: a circle that falls, sinks in water,
// bounces, rolls and crushes sand, moving over the cell world in pixels.
//
//   Boulder b;                 // usually made by Rocks::add_rock/add_tnt/add_chunk
//   b.world = &world;
//   b.p = {400, 300}; b.r = 14;
//   b.step(1.0 / 60);          // then read last_impact, crushed
//
// Three kinds share the motion: boulders ("rock"), dynamite ("tnt") and
// debris ("chunk"). What becomes of a body after its step (splitting,
// exploding, settling into sand) is the set's business (scripts/rocks.h).
// Sub-steps never move more than 2.5 px, so a body cannot pass through a cell.
//
// Positions in pixels (a cell is 4 px), speeds in pixels per second, y down.
// Cells outside the grid count as solid. Main thread only; no errors.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "scripts/dig_vec.h"
#include "scripts/world.h"

namespace zumro::dig {

// A cell of the grid, by column and row.
struct CellXY {
    int x = 0;
    int y = 0;
    bool operator==(const CellXY&) const = default;
};

class Boulder {
public:
    enum Kind : uint8_t { ROCK, TNT, CHUNK };
    static std::string_view kind_word(Kind k);  // "rock", "tnt", "chunk"

    static constexpr double CELL = 4.0;
    static constexpr double GRAVITY = 1700.0;
    static constexpr double MAX_SPEED = 1500.0;
    static constexpr double MAX_SUB_MOVE = 2.5;    // px per sub-step
    static constexpr double CRUSH_SPEED = 260.0;   // into sand, px/s
    static constexpr double BOUNCE_SPEED = 220.0;  // slower impacts do not bounce
    static constexpr double RESTITUTION = 0.28;

    World* world = nullptr;  // not owned
    Vec2 p;                  // centre
    Vec2 v;
    double r = 14.0;
    double ang = 0.0;  // drawn angle, radians
    double w = 0.0;    // spin, radians per second
    Kind kind = ROCK;
    double fuse = -1.0;        // seconds until dynamite goes off; -1 for none
    double last_impact = 0.0;  // fastest run into terrain in the last step
    bool in_water = false;
    double age = 0.0;             // seconds (debris)
    double rest = 0.0;            // seconds below settling speed (debris)
    int still = 0;                // consecutive steps at rest
    std::vector<CellXY> crushed;  // sand cells crushed in the last step

    // Set by the body set while a step runs: the body leaves the list when
    // the step ends. Never set between steps.
    bool removed = false;

    void step(double dt);
    // Pushes the body out of solid cells, reflecting or removing the speed
    // into them and turning sliding into spin (at most four passes).
    void _resolve();
    bool _cell_solid(int cx, int cy) const;

private:
    int _cell_at(Vec2 q) const;
};

}  // namespace zumro::dig
