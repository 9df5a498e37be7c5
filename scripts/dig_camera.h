// The dig scene's camera: a 2D camera at zoom 1.5 that eases (speed 8)
// after the digger's shown centre, or stays on the --cam= cell, jittered by
// the screen shake, and never shows anything outside the world.
//
//   DigCamera cam;  cam.setup(world.W, world.H);
//   cam.snap_next();                        // each install: no glide from the last level
//   cam.follow(delta, centre, fields.cam_cell, fields.shake, canvas.get_viewport());   // each frame
//   canvas.set_view(Canvas::WORLD_LAYER, cam.view(vp));
//
// The jitter is added to the target, so the smoothing and the limits still
// apply to it. Its draws come from the effects' own generator. World pixels;
// main thread; no errors.
#pragma once

#include <cstdint>

#include "engine/camera2d.h"
#include "engine/random.h"
#include "scripts/dig_fields.h"

namespace zumro::dig {

class DigCamera {
public:
    static constexpr float ZOOM = 1.5f;
    static constexpr float SMOOTHING = 8.0f;

    explicit DigCamera(uint64_t seed = effects_seed());

    Camera2D cam;

    void setup(int w_cells = 448, int h_cells = 720);
    void snap_next() { _snap = true; }
    // Places the camera for this frame; `viewport` in canvas units.
    void follow(double dt, Vec2 shown_centre, CellXY cam_cell, double shake, zumro::Vec2 viewport);
    Vec2 target() const { return _target; }
    zumro::Xform2D view(zumro::Vec2 viewport) const { return cam.view_xform(viewport); }
    zumro::Rect2 visible(zumro::Vec2 viewport) const { return cam.visible_rect(viewport); }
    Vec2 to_world(zumro::Vec2 screen, zumro::Vec2 viewport) const;

private:
    Random _rng;
    Vec2 _target;
    bool _snap = true;
};

}  // namespace zumro::dig
