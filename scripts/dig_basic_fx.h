// DigBasicFx: the dig scene's plain answers to deaths, dynamite, boulders
// and gas fires, standing in until the full event effects are wired in at
// the same seam (DigFx): the death pause and its messages, the respawn, a
// thrown stick, the loose bodies' step with gas blasts and the crushing
// test, and dirt specks.
//
//   DigBasicFx fx;  env.fx = &fx;   // DigFlow attaches it
//
// Pixels, seconds. Main thread only.
#pragma once

#include "engine/random.h"
#include "scripts/dig_ports.h"

namespace zumro::dig {

class DigBasicFx : public DigFx {
public:
    static constexpr double TNT_BLAST_CELLS = 14.0;  // this big or more: dynamite

    void attach(DigFlow& f) override { _f = &f; }
    void die(const std::string& message) override;
    void respawn() override;
    void drop_tnt(Vec2 p, Vec2 v) override;
    void step_boulders(double dt) override;
    void step_particles(double dt) override;
    void spawn_dirt(Vec2 p, int count) override;

private:
    double _u(double a, double b) { return a + (b - a) * _rng.next_double(); }
    void _boom(Vec2 p, double radius_cells);
    DigFlow* _f = nullptr;
    Random _rng{77};
};

}  // namespace zumro::dig
