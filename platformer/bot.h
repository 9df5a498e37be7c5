// The run mode's autoplay bot.
//
// It always runs right, jumps over pits, walls, thorns and bugs, waits in
// front of a fire jet about to burn, and never presses left or down (so it
// never walks back or takes a pipe). The length of each jump is chosen by
// trying several holds on clones of the simulation; the jump it then
// performs is exactly the one its winning trial tested.
//
//   Bot bot(sim);
//   for (;;) { sim.step(bot.inputs()); ... }   // inputs() once per step, before step()
//
// play_through() runs a whole level this way, for the level tools and tests.
// Reads the simulation only; main thread of its simulation.
#pragma once

#include <string>

#include "platformer/sim.h"

namespace zumro::plat {

// The end of a bot run over one level.
struct BotRun {
    bool ok = false;     // reached the goal
    std::string reason;  // why not, when not
    int steps = 0;
    int deaths = 0;
    int hits = 0;
    int gems = 0;
};

class Bot {
public:
    static constexpr int HOLDS[] = {22, 17, 13, 10, 7, 5, 3};
    static constexpr int TRIAL_STEPS = 110;

    const Sim* sim;
    int hold_jump = 0;     // further steps to hold jump
    int jumped_at = -100;  // the simulation's frame at the last jump decision

    explicit Bot(const Sim& s) : sim(&s) {}

    PlatInput inputs();
    int _best_hold() const;
    double _try_hold(int hold) const;

    // Plays the rows with a fresh simulation for at most max_steps steps;
    // stop_on_death ends the run at the first death.
    static BotRun play_through(const TileRows& rows, int max_steps, bool stop_on_death = false);
};

}  // namespace zumro::plat
