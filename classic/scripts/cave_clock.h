// CaveClock: the fixed-step clock of the cave game. The simulator ticks
// every TICK (0.125 s) of game time; game time is frame time scaled by slow
// motion and by the speed gear, and the backlog is capped at BACKLOG (0.5 s)
// after adding, so a stalled frame never runs more than four catch-up ticks.
// CaveFeedback holds the feedback strengths that events raise and frames
// let fade: hit-stop, slow motion, shake, flash and the hero's flinch.
//
//   fb.decay(delta);                                  // real seconds
//   double ts = CaveClock::time_scale(fb.slow_t);
//   if (clock.add(delta * ts, gear / 100.0, fb.freeze))
//       while (clock.take_tick()) sim.tick(...);
//   double f = clock.fraction();                      // for drawing movers between ticks
//
// Plain C++; main thread. Seconds throughout.
#pragma once

namespace zumro::cave {

struct CaveFeedback {
    double freeze = 0;  // hit-stop left, in slow-motion-scaled seconds
    double slow_t = 0;  // slow motion left, 0..SLOW_TIME
    double shake = 0;   // 0..1
    double flash = 0;   // 0..1
    double flinch = 0;  // 0..1.4
    int flinch_dir = 1;

    // One frame of fading in real seconds (the hit-stop is burnt by the clock).
    void decay(double delta);
};

class CaveClock {
public:
    static constexpr double TICK = 0.125;
    static constexpr double BACKLOG = 0.5;
    static constexpr double SLOW_TIME = 0.5;

    double acc = 0;  // game time not yet turned into ticks

    // 0.38 right after slow motion starts, 1 once it has run out.
    static double time_scale(double slow_t);

    // Adds `delta` (already slow-motion scaled) times clock_scale to the
    // backlog, capped; false, burning the hit-stop instead, while `freeze` is
    // above 0 (the backlog does not grow then).
    bool add(double delta, double clock_scale, double& freeze);
    // Takes one tick off the backlog when one is due.
    bool take_tick();
    // How far the picture stands between the last tick and the next, 0..1.
    double fraction() const;
};

}  // namespace zumro::cave
