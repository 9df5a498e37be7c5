// Race autopilot: drives a car sim by trying gas, brake and coast on
// look-ahead copies and keeping the best for a while.
//
//   Bot bot(sim);                      // one per attempt
//   while (sim.state == State::play) sim.step(bot.inputs());
//
// Each decision steps three clones (LOOK steps from the ground, LOOK_AIR from
// the air) and scores how far each gets while keeping its wheels parallel to
// the ground. It reads the live sim and never changes it; the sim must
// outlive the bot. Same thread as the sim.
#pragma once

#include <array>

#include "racing/sim.h"

namespace zumro::race {

class Bot {
public:
    static constexpr int HOLD = 8;        // steps between decisions on the ground
    static constexpr int HOLD_AIR = 4;    // ... and in the air
    static constexpr int LOOK = 48;       // look-ahead steps from the ground
    static constexpr int LOOK_AIR = 130;  // look-ahead steps from the air
    static constexpr double GAS_BONUS = 6;

    explicit Bot(const Sim& sim) : _sim(&sim) {}

    // Once per sim step, before the step.
    DriveInput inputs();

    // Where holding (gas, brake) from the live car's state leads.
    double score(bool gas, bool brake) const;
    // Index of the winner of gas, brake, coast (in that order): the first
    // strictly greater than every earlier one, so a tie keeps the earlier.
    static int pick(const std::array<double, 3>& scores);

    // Lets a fresh autopilot drive `sim` until the attempt ends or
    // `max_steps` steps have passed; returns the state reached.
    static State drive(Sim& sim, int max_steps);

    DriveInput current{true, false};
    int wait = 0;

private:
    const Sim* _sim;
};

}  // namespace zumro::race
