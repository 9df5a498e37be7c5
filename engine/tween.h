// Moves properties to target values over time: several at once, stoppable
// where they stand, with a call when all have arrived.
//
//   Tween* t = Tween::make(*owner);                       // a child of owner, dies with it
//   t->to(&bg_fade->opacity, 1.0f, 0.4);
//   t->to(&sky->opacity, 0.0f, 0.4);
//   t->to(&logo->position, Vec2(40, 8), 0.25);
//   t->on_finished = [this] { bg->texture = next; bg_fade->opacity = 0; };
//   ...
//   t->stop();                                           // values stay where they are; no call
//
// Each track starts from the property's value at the to() call and runs
// linearly; on the step that reaches its duration it is set to the target
// exactly. When every track has arrived, on_finished runs once and the tween
// frees itself (at the end of the frame). A duration of 0 or less sets the
// target on the next step. Steps come from the scene tree's per-frame pass
// (process); step(dt) drives it by hand. The properties must outlive the
// tween: make it a child of the node that owns them. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/node.h"
#include "engine/xform2d.h"

namespace zumro {

class Tween : public Node {
public:
    static Tween* make(Node& owner);

    Tween& to(float* prop, float target, double seconds);
    Tween& to(Vec2* prop, Vec2 target, double seconds);

    std::function<void()> on_finished;

    void step(double dt);
    void stop();
    bool is_running() const { return _running; }
    bool is_finished() const { return _finished; }

    void process(double dt) override { step(dt); }

private:
    struct Track {
        float* f = nullptr;
        Vec2* v = nullptr;
        Vec2 from{0, 0}, target{0, 0};
        double duration = 0, elapsed = 0;
        bool done = false;
    };
    void _end();
    std::vector<Track> _tracks;
    bool _running = true;
    bool _finished = false;
};

}  // namespace zumro
