/*
 * Gives a Camera2D one jittered target per frame and maps screen points back to the world.
 */
#include "scripts/dig_camera.h"

#include "scripts/terrain_tools.h"

namespace zumro::dig {

DigCamera::DigCamera(uint64_t seed) : _rng(seed) {
    setup();
}

void DigCamera::setup(int w_cells, int h_cells) {
    cam.set_zoom(ZOOM);
    cam.set_smoothing(true, SMOOTHING);
    // A cell is 4 pixels wide: 448 by 720 cells give 1792 by 2880.
    cam.set_limits({0, 0}, {4.0f * w_cells, 4.0f * h_cells});
}

void DigCamera::follow(double dt, Vec2 shown_centre, CellXY cam_cell, double shake, zumro::Vec2 viewport) {
    const double jx = _rng.next_double() * 2 - 1, jy = _rng.next_double() * 2 - 1;
    _target = TerrainTools::camera_target(shown_centre, cam_cell, shake, jx, jy);
    // Keeps a NaN or infinite target out of the eased position.
    if (!_target.is_finite()) _target = shown_centre.is_finite() ? shown_centre : Vec2{};
    cam.set_target({static_cast<float>(_target.x), static_cast<float>(_target.y)});
    // Also true on the first frame, which has no earlier position to ease from.
    if (_snap) {
        cam.snap(viewport);
        _snap = false;
    } else {
        cam.update(static_cast<float>(dt), viewport);
    }
}

Vec2 DigCamera::to_world(zumro::Vec2 screen, zumro::Vec2 viewport) const {
    const zumro::Vec2 w = cam.screen_to_world(screen, viewport);
    return {w.x, w.y};
}

}  // namespace zumro::dig
