/*
 * Moves the camera's centre towards its target, keeps it inside the limits and derives the visible
 * rectangle and the view transform from the result.
 */
#include "engine/camera2d.h"

#include <algorithm>

namespace zumro {

Vec2 Camera2D::_limited(Vec2 p, Vec2 vp) const {
    Vec2 half = vp / (2.0f * _zoom);
    Vec2 out = p;
    for (int i = 0; i < 2; ++i) {
        // With limits 0 to 1000, a view 400 wide and zoom 2, half is 100 and the centre stays
        // within 100 to 900.
        float lo = _limit_min[i] + half[i];
        float hi = _limit_max[i] - half[i];
        // A view wider than the limits shows their middle.
        out[i] = lo > hi ? (_limit_min[i] + _limit_max[i]) * 0.5f : std::clamp(p[i], lo, hi);
    }
    return out;
}

void Camera2D::update(float dt, Vec2 vp) {
    Vec2 goal = _limited(_target, vp);
    if (!_smoothing || !_has_center) {
        _center = goal;
        _has_center = true;
        return;
    }
    // Capped at 1 so that a long frame lands on the goal instead of overshooting it.
    float k = std::min(1.0f, std::max(0.0f, _speed * dt));
    _center += (goal - _center) * k;
    _center = _limited(_center, vp);
}

void Camera2D::snap(Vec2 vp) {
    _center = _limited(_target, vp);
    _has_center = true;
}

Rect2 Camera2D::visible_rect(Vec2 vp) const {
    Vec2 size = vp / _zoom;
    return {get_screen_center() - size * 0.5f, size};
}

Xform2D Camera2D::view_xform(Vec2 vp) const {
    Vec2 c = get_screen_center();
    return Xform2D{_zoom, 0, 0, _zoom, vp.x * 0.5f - c.x * _zoom, vp.y * 0.5f - c.y * _zoom};
}

}  // namespace zumro
