// The terrain's plain side: where the digger is shown between ticks, the
// lamp it carries, where the camera aims, the sandbox brush of developer
// runs, and the loose boulders scattered into open caves at each install.
//
//   Vec2 feet = TerrainTools::pabo_shown(fields.pabo_prev, pabo.pos, tree.physics_fraction());
//   Vec2 lamp = TerrainTools::lamp_pos(TerrainTools::shown_centre(feet), pabo.facing);
//   double reach = TerrainTools::lamp_radius(fields.dev_mode, run.air_fraction());
//   TerrainTools::scatter_rocks(world, rocks, 14, fields.seed_v);
//
// Pixels (a cell is 4 px), y down. Static functions over the world and the
// bodies; no engine, no state. Main thread (they touch the world).
#pragma once

#include <cstdint>

#include "scripts/boulder.h"
#include "scripts/dig_vec.h"
#include "scripts/world.h"

namespace zumro::dig {

class Rocks;

class TerrainTools {
public:
    static constexpr int PAINT_REACH = 3;         // cells: the brush is dx^2 + dy^2 <= 9
    static constexpr double CARVE_CELLS = 4.0;    // the right button's blast radius
    static constexpr double SNAP_PX = 80.0;       // farther jumps are shown at once
    static constexpr double CENTRE_UP = 14.0;     // the digger's centre above its feet
    static constexpr double LAMP_PX = 460.0;      // the lamp's full reach
    static constexpr double LAMP_LOW = 0.3;       // share of the reach left with no air
    static constexpr double LAMP_AIR_FULL = 0.3;  // air share from which the reach is full
    static constexpr double SHAKE_PX = 22.0;      // camera jitter at a shake of 1
    static constexpr int SCATTER_TRIES = 4000;
    static constexpr int64_t SCATTER_SEED = 99;  // added to the developer seed

    // The digger's feet as this frame shows them: between the feet before
    // the last tick and now, at the physics fraction (clamped to 0..1).
    static Vec2 pabo_shown(Vec2 prev, Vec2 feet, double fraction);
    static Vec2 shown_centre(Vec2 shown_feet) { return shown_feet + Vec2{0.0, -CENTRE_UP}; }
    static Vec2 lamp_pos(Vec2 shown_centre, int facing);
    static double lamp_radius(bool dev_mode, double air_fraction);
    // The camera's aim: the shown centre (or the --cam= cell's pixel when one
    // is given) jittered by jx, jy in -1..1 scaled by shake^2 x 22 px.
    static Vec2 camera_target(Vec2 shown_centre, CellXY cam_cell, double shake, double jx, double jy);

    // One stroke of the sandbox brush at the mouse: air cells in the disc
    // become `material`. Returns how many did.
    static int paint(World& w, Vec2 mouse, int material);
    // The right button: a blast carving of 4 cells at the mouse.
    static CarveResult carve_at(World& w, Vec2 mouse);
    // The number keys 1..8 of the sandbox: the material they choose, -1 for
    // any other number.
    static int material_for_key(int number);

    // Up to n boulders in open caves, from a generator seeded with
    // seed_v + 99; returns how many were placed.
    static int scatter_rocks(const World& w, Rocks& rocks, int n, int64_t seed_v);
    // Whether a boulder of radius r px fits around cell (cx, cy): every second
    // cell of the disc of ceil(r / 4) + 1 cells is air.
    static bool clear_spot(const World& w, int cx, int cy, double r);
};

}  // namespace zumro::dig
