/*
 * Runs linear changes on properties, one track per to() call, stepped from process(). When the
 * last track lands, or on stop(), the tracks are dropped and the node queues itself for freeing,
 * so a tween runs once.
 */
#include "engine/tween.h"

#include <algorithm>

namespace zumro {

Tween* Tween::make(Node& owner) {
    return owner.add_child(std::make_unique<Tween>());
}

Tween& Tween::to(float* prop, float target, double seconds) {
    if (prop && _running) _tracks.push_back({prop, nullptr, {*prop, 0}, {target, 0}, seconds, 0, false});
    return *this;
}

Tween& Tween::to(Vec2* prop, Vec2 target, double seconds) {
    if (prop && _running) _tracks.push_back({nullptr, prop, *prop, target, seconds, 0, false});
    return *this;
}

void Tween::step(double dt) {
    if (!_running) return;
    bool all = true;
    for (Track& t : _tracks) {
        if (t.done) continue;
        t.elapsed += std::max(0.0, dt);
        if (t.duration <= 0 || t.elapsed >= t.duration) {
            t.done = true;
            if (t.f) *t.f = t.target.x;
            if (t.v) *t.v = t.target;
            continue;
        }
        all = false;
        // 0.1 s into a 0.4 s track k is 0.25, so a value going from 0 to 8 stands at 2.
        float k = static_cast<float>(t.elapsed / t.duration);
        Vec2 now = t.from + (t.target - t.from) * k;
        if (t.f) *t.f = now.x;
        if (t.v) *t.v = now;
    }
    // With no tracks the flag stays true, so an empty tween finishes on its first step.
    if (!all) return;
    _running = false;
    _finished = true;
    // The callback may free the owner (and this with it): nothing after it.
    auto fn = std::move(on_finished);
    on_finished = nullptr;
    _end();
    if (fn) fn();
}

void Tween::stop() {
    if (!_running) return;
    _running = false;
    on_finished = nullptr;
    _end();
}

void Tween::_end() {
    _tracks.clear();
    queue_free();
}

}  // namespace zumro
