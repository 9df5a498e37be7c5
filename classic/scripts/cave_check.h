// CaveCheck: the fitter. Turns a generated cave into one proven playable.
//
//   FitResult f = CaveCheck::fit(CaveGen::make(world, n, seed), 0.7);
//   if (f.ok) { CaveDef c = f.cave; c.solution = f.moves; ... } else log(f.reason);
//
// fit lets the bot collect every diamond it can on a copy with a long clock,
// turns the diamonds it could not reach into dirt and proves the cut cave
// again, sets the quota to a share of the reachable diamonds and the time
// from the bot's length, and finally replays the bot's moves on the fitted
// cave to make sure they finish it. hunting_ticks measures how much enemy
// chasing a solution runs into.
//
// The given cave is never changed. Its tiles must be plain (one character
// per cell, no braced extras) and exactly width x height long: the cut works
// by cell index. A cave that breaks this, or whose side lies outside
// MIN_SIDE..MAX_SIDE, is refused with a reason of its own before any bot
// runs, so a cave from outside input cannot make it read out of range.
//
// Static and stateless; every call makes its own bots and simulators, so any
// thread may call it (the play modes call it on their builder's worker).
// Nothing throws: a refusal is ok false with a reason.
#pragma once

#include <string>

#include "classic/scripts/cave_def.h"

namespace zumro::cave {

struct FitResult {
    bool ok = false;
    std::string reason;  // why the cave was refused; "" on success
    // On success only:
    CaveDef cave;       // the given cave with tiles, quota and time fitted
    std::string moves;  // MoveString of the counted bot run, from tick 0
    int ticks = 0;      // the counted run's ticks
    int diamonds = 0;   // diamonds the bot can reach
    int cut = 0;        // diamonds turned into dirt
    int hunt_ticks = 0;
};

class CaveCheck {
public:
    static constexpr double MAX_LEFT_SHARE = 0.15;  // of the diamonds, that may stay out of reach
    static constexpr int MIN_TAKEN = 8;             // diamonds a cave must hold and the bot must take
    static constexpr int PROBE_TIME = 900;          // seconds: the clock never ends a probing run
    static constexpr int REPLAY_TICKS = 6000;       // limit of the final replay check
    static constexpr int TIME_MIN = 150;            // seconds
    static constexpr int TIME_MAX = 600;            // seconds

    static FitResult fit(const CaveDef& cave, double quota_share);
    // Over the moves' ticks, the number of hunting enemies on the grid.
    static int hunting_ticks(const CaveDef& cave, const std::string& moves);

    // The fitted quota: max(4, reach x share), halves rounded away from zero.
    static int fitted_quota(int reach, double share);
    // The fitted time in seconds: ceil(ticks / 8 x 3.5) + 60, kept to 150..600.
    static int fitted_time(int ticks);
    // More diamonds left than max(2, 15 % of the total) may stay out of reach.
    static bool _too_many_left(int left, int total);
    // Why a cave cannot be fitted as given; "" when its grid and tiles agree.
    static std::string _malformed(const CaveDef& cave);
};

}  // namespace zumro::cave
