/*
 * Works out where the digger, its lamp and the camera are shown, and turns mouse or random
 * positions into changes of the cells and boulders. The shown feet come first, since the lamp and
 * the camera take the centre derived from them. It keeps no state between calls.
 */
#include "scripts/terrain_tools.h"

#include <algorithm>
#include <cmath>

#include "engine/random.h"
#include "scripts/rocks.h"

namespace zumro::dig {

Vec2 TerrainTools::pabo_shown(Vec2 prev, Vec2 feet, double fraction) {
    // A zero prev counts as no earlier position, and a jump beyond SNAP_PX is not glided through.
    if (prev == Vec2{} || (feet - prev).length() > SNAP_PX || !prev.is_finite()) return feet;
    const double f = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 1.0;
    return prev + (feet - prev) * f;
}

Vec2 TerrainTools::lamp_pos(Vec2 shown_centre, int facing) {
    return shown_centre + Vec2{6.0 * (facing < 0 ? -1 : 1), -8.0};
}

double TerrainTools::lamp_radius(bool dev_mode, double air_fraction) {
    if (dev_mode) return LAMP_PX;
    const double a = std::isfinite(air_fraction) ? air_fraction : 0.0;
    // With air at 0.15, half of LAMP_AIR_FULL, the reach is 460 * (0.3 + 0.7 * 0.5) = 299 px.
    return LAMP_PX * (LAMP_LOW + (1.0 - LAMP_LOW) * std::clamp(a / LAMP_AIR_FULL, 0.0, 1.0));
}

Vec2 TerrainTools::camera_target(Vec2 shown_centre, CellXY cam_cell, double shake, double jx, double jy) {
    Vec2 t = shown_centre;
    // A negative coordinate means that no cell was given.
    if (cam_cell.x >= 0 && cam_cell.y >= 0) t = {4.0 * cam_cell.x, 4.0 * cam_cell.y};
    const double k = shake * shake * SHAKE_PX;
    return t + Vec2{jx, jy} * k;
}

int TerrainTools::paint(World& w, Vec2 mouse, int material) {
    if (!mouse.is_finite()) return 0;
    const int mx = cell_of(mouse.x), my = cell_of(mouse.y);
    int n = 0;
    for (int dy = -PAINT_REACH; dy <= PAINT_REACH; ++dy)
        for (int dx = -PAINT_REACH; dx <= PAINT_REACH; ++dx) {
            if (dx * dx + dy * dy > PAINT_REACH * PAINT_REACH) continue;
            if (!w.in_bounds(mx + dx, my + dy) || w.get_cell(mx + dx, my + dy) != World::AIR) continue;
            w.set_cell(mx + dx, my + dy, material);
            // Reads the cell back, so the count covers only cells that really took the material.
            n += w.get_cell(mx + dx, my + dy) == material;
        }
    return n;
}

CarveResult TerrainTools::carve_at(World& w, Vec2 mouse) {
    if (!mouse.is_finite()) return {};
    return w.carve(mouse.x / 4.0, mouse.y / 4.0, CARVE_CELLS, World::DIG_BLAST);
}

int TerrainTools::material_for_key(int number) {
    static constexpr int BY_KEY[8] = {World::SAND, World::DIRT, World::WATER, World::LAVA,
                                      World::ROCK, World::GOLD, World::GAS,   World::STEAM};
    return number >= 1 && number <= 8 ? BY_KEY[number - 1] : -1;
}

bool TerrainTools::clear_spot(const World& w, int cx, int cy, double r) {
    // A radius of 12 px gives 3 + 1 = 4 cells, tested at offsets -4, -2, 0, 2 and 4.
    const int rc = static_cast<int>(std::ceil(r / 4.0)) + 1;
    for (int dy = -rc; dy <= rc; dy += 2)
        for (int dx = -rc; dx <= rc; dx += 2) {
            if (dx * dx + dy * dy > rc * rc) continue;
            if (w.get_cell(cx + dx, cy + dy) != World::AIR) return false;
        }
    return true;
}

int TerrainTools::scatter_rocks(const World& w, Rocks& rocks, int n, int64_t seed_v) {
    Random rng(static_cast<uint64_t>(seed_v + SCATTER_SEED));
    int placed = 0;
    // The limit on tries ends the search in a world with little open space, where fewer than n are
    // placed. The same seed and cells give the same boulders.
    for (int tries = 0; tries < SCATTER_TRIES && placed < n; ++tries) {
        const double r = 12.0 + 14.0 * rng.next_double();
        const int cx = static_cast<int>(rng.range(30, 418));
        const int cy = static_cast<int>(rng.range(110, 660));
        if (!clear_spot(w, cx, cy, r)) continue;
        rocks.add_rock({4.0 * cx, 4.0 * cy}, r);
        ++placed;
    }
    return placed;
}

}  // namespace zumro::dig
