// A cave simulator holding only the hero, for the hero's drawing tests: a
// 3 x 3 grid with the hero in the middle cell, every field the hero reads
// set by hand.
#pragma once

#include "classic/scripts/sim.h"

namespace zumro::cave::test {

struct HeroSituation {
    int dirv = -1;  // the hero's last move, -1 none
    bool facing_right = true;
    int push_timer = 0;
    TickInput input{};
    int ticks = 10;
    bool on_grid = true;
};

inline Sim hero_sim(const HeroSituation& s = {}) {
    Sim sim;
    sim.w = sim.h = 3;
    sim.cell.assign(9, EMPTY);
    sim.dirv.assign(9, -1);
    sim.fallt.assign(9, 0);
    sim.player_idx = s.on_grid ? 4 : -1;
    if (s.on_grid) {
        sim.cell[4] = PLAYER;
        sim.dirv[4] = s.dirv;
    }
    sim.facing_right = s.facing_right;
    sim.push_timer = s.push_timer;
    sim.input = s.input;
    sim.ticks = s.ticks;
    return sim;
}

}  // namespace zumro::cave::test
