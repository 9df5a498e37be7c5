// Solver: the cave bot. Plays one cave from its set-up on a simulator of its
// own, tick by tick, and records every input as a MoveString.
//
//   Solver bot;
//   SolveResult r = bot.solve(cave, 1, true);   // seed 1, collect-all mode
//   if (r.ok) cave.solution = r.moves;           // replays from tick 0
//
// Greedy and short-sighted: each turn it searches the grid breadth-first for
// the nearest diamond (the exit once the quota is met, in normal mode),
// keeping clear of cells next to enemies, lava and plasma, pushing boulders
// sideways where the way beyond is free and grabbing a diamond that lies in a
// dangerous cell from the cell beside it. Before it plays the first steps of
// a plan it plays them ahead on a copy of the simulator (the probe) and
// checks that the player lives and is not boxed in; a plan that fails that
// test falls back to waiting, a plan around the first cell, then a random
// safe step. The collect-all mode (the fitter's) keeps collecting while any
// diamond is in reach and heads for the exit only when none is.
//
// Deterministic: its random draws come from its own generator seeded by
// solve(), and look-ahead never draws, so the same cave and seed give the
// same moves. The probe's copy reuses its storage, so after the first turn a
// look-ahead allocates nothing.
//
// Threading: one bot is used by one thread at a time; bots share nothing.
// Nothing throws: a cave the bot cannot finish ends with ok false and a
// reason ("no progress", "gone", "no way", "dead", "time", "ticks", or the
// simulator's refusal of a malformed cave).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classic/scripts/replay.h"
#include "classic/scripts/sim.h"
#include "engine/random.h"

namespace zumro::cave {

struct SolveResult {
    bool ok = false;     // the cave was completed
    std::string moves;   // the recorded inputs as a MoveString, from tick 0
    int ticks = 0;       // simulator ticks done, from set-up
    int collected = 0;   // diamonds collected
    int quota = 0;       // the quota as the simulator holds it
    int diamonds = 0;    // diamond cells when the player first existed
    std::string reason;  // "" when completed
    int time_left = 0;   // seconds left on the cave clock
};

class Solver {
public:
    // A plan step: 0..3 moves in that direction, 10 + d grabs toward d.
    static constexpr int GRAB = 10;
    static constexpr int NO_CELL = -1;

    Sim sim;                      // plays the cave; set up anew by every solve
    Sim probe;                    // look-ahead only; overwritten by a full copy of sim before each use
    std::vector<MoveStep> moves;  // one per tick since set-up
    Random rng;
    int max_ticks = 3200;
    int look = 8;  // plan steps a safety test plays ahead
    bool collect_all = false;
    std::string fail_reason;
    int blocked = NO_CELL;  // the one cell a re-plan must avoid, NO_CELL when none
    bool exit_in_reach = false;
    bool diamond_in_reach = false;

    SolveResult solve(const CaveDef& level, int64_t seed = 1, bool everything = false);
    std::string moves_text() const;

    // Internal steps, public so tests can drive them one by one.
    void _do(int step);  // records one step (-1 a wait) and ticks sim with it
    static bool _passable(int t, bool unlocked);
    void _danger_cells(const Sim& s);  // into _danger
    std::vector<int> _plan() { return _plan_for(sim, true); }
    // A plan on `s`; `real` plans draw from rng and respect the blocked cell.
    std::vector<int> _plan_for(const Sim& s, bool real) {
        std::vector<int> out;
        _plan_into(s, real, out);
        return out;
    }
    void _plan_into(const Sim& s, bool real, std::vector<int>& out);
    // Plays `waits` waits and then the first `count` of `steps` (a wait is
    // -1) on the probe: false when the player dies or vanishes, or, with
    // `future`, ends up boxed in.
    bool _safe(const std::vector<int>& steps, size_t count, int waits = 0, bool future = true);
    bool _go(const std::vector<int>& plan);  // true when it made progress

    // Search scratch, sized to the grid and reused from plan to plan.
    std::vector<uint8_t> _danger;
    std::vector<int32_t> _dist;
    std::vector<int32_t> _pred;
    std::vector<int32_t> _queue;
    std::vector<int> _turn;    // this turn's plan
    std::vector<int> _around;  // the re-plan around a blocked cell
    std::vector<int> _ahead;   // the safety test's look-ahead plan

private:
    bool _probe_lost() const;
    void _play(const std::vector<int>& plan, size_t count);
};

}  // namespace zumro::cave
