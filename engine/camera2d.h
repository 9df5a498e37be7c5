// A 2D camera over the world layer: where it looks, how much it magnifies,
// how it glides after its target and where it must stop.
//
//   Camera2D cam;
//   cam.set_zoom(1.5f);                 // screen pixels per world pixel
//   cam.set_smoothing(true, 9.0f);      // closes 9 x dt of the gap per frame
//   cam.set_limits({0, -60}, {w, h});   // never shows outside these
//   cam.set_target(hero_pos);  cam.update(dt, viewport_size);
//   Rect2 seen = cam.visible_rect(viewport_size);   // for culling
//   canvas.set_view(0, cam.view_xform(viewport_size));
//
// Pure maths, no GL; main thread. `snap()` puts the camera on its target at
// once (a respawn, a new level). `offset` (shake) is added after smoothing and
// limits, so a shaking camera may peek past a limit by the shake's size.
#pragma once

#include "engine/xform2d.h"

namespace zumro {

class Camera2D {
public:
    void set_target(Vec2 t) { _target = t; }
    Vec2 get_target() const { return _target; }
    void set_zoom(float z) { _zoom = z > 0 ? z : 1; }
    float get_zoom() const { return _zoom; }
    void set_smoothing(bool on, float speed) {
        _smoothing = on;
        _speed = speed;
    }
    void set_limits(Vec2 top_left, Vec2 bottom_right) {
        _limit_min = top_left;
        _limit_max = bottom_right;
    }
    void clear_limits() {
        _limit_min = {-LIMIT_NONE, -LIMIT_NONE};
        _limit_max = {LIMIT_NONE, LIMIT_NONE};
    }
    void set_offset(Vec2 o) { _offset = o; }
    Vec2 get_offset() const { return _offset; }

    // Advances the smoothing by dt seconds for a view of vp canvas units.
    void update(float dt, Vec2 vp);
    // Jumps onto the (limited) target, forgetting the glide.
    void snap(Vec2 vp);

    // The centre the camera really shows, after smoothing, limits and offset.
    Vec2 get_screen_center() const { return _center + _offset; }
    // The world rectangle seen in a view of vp canvas units.
    Rect2 visible_rect(Vec2 vp) const;
    // World -> canvas transform: (p - centre) * zoom + vp / 2.
    Xform2D view_xform(Vec2 vp) const;
    // Canvas (screen) point -> world point.
    Vec2 screen_to_world(Vec2 screen, Vec2 vp) const { return view_xform(vp).inverse().apply(screen); }

    static constexpr float LIMIT_NONE = 10000000.0f;

private:
    Vec2 _limited(Vec2 p, Vec2 vp) const;

    Vec2 _target{0, 0};
    Vec2 _center{0, 0};
    Vec2 _offset{0, 0};
    float _zoom = 1;
    bool _smoothing = false;
    float _speed = 5;
    bool _has_center = false;
    Vec2 _limit_min{-LIMIT_NONE, -LIMIT_NONE};
    Vec2 _limit_max{LIMIT_NONE, LIMIT_NONE};
};

}  // namespace zumro
