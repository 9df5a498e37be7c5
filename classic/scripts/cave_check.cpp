/*
 * Proves a cave playable by solving it with a bot, then derives its quota and time from the run
 * that worked. fit checks the grid, probes for the diamonds within reach, and if some are left
 * cuts them and solves again. The cave, its quota and the counted run are replaced together along
 * the way, so the moves, ticks and reach in the result belong to the same run. A last replay tests
 * those moves on the exact cave that is returned, and hunting_ticks plays them once more to
 * measure the chasing.
 */
#include "classic/scripts/cave_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "classic/scripts/replay.h"
#include "classic/scripts/sim.h"
#include "classic/scripts/solver.h"

namespace zumro::cave {

namespace {

FitResult refuse(std::string reason) {
    FitResult r;
    r.reason = std::move(reason);
    return r;
}

template <typename... A>
std::string format(const char* fmt, A... args) {
    // Longer text is cut at 95 characters.
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

int count_char(const std::string& s, char ch) {
    return static_cast<int>(std::count(s.begin(), s.end(), ch));
}

// One collect-all solve by a new bot; the bot's final grid is kept when asked.
SolveResult solve_new(const CaveDef& cave, int64_t seed, std::vector<int32_t>* grid = nullptr) {
    Solver bot;
    SolveResult r = bot.solve(cave, seed, true);
    if (grid) *grid = bot.sim.cell;
    return r;
}

bool gave_up(const SolveResult& r) {
    // These two reasons mean the bot stopped with diamonds left, which fit can mend by cutting.
    // They are matched as text, so they must stay the same as the solver's words.
    return r.reason == "no way" || r.reason == "no progress";
}

}  // namespace

int CaveCheck::fitted_quota(int reach, double share) {
    const double q = std::round(static_cast<double>(reach) * share);
    // The bounds are tested on the double, before the cast to int. A reach of 30 at share 0.75
    // gives 22.5, so 23.
    return q < 4.0 ? 4 : (q > 1e9 ? 1000000000 : static_cast<int>(q));
}

int CaveCheck::fitted_time(int ticks) {
    // Clamped in real numbers first, so no tick count can overflow the cast.
    const double t = std::ceil(static_cast<double>(ticks) / 8.0 * 3.5) + 60.0;
    // 800 ticks are 100 s, so 350 + 60 = 410 s; 200 ticks give 88 + 60 = 148, raised to 150.
    return static_cast<int>(std::clamp(t, double{TIME_MIN}, double{TIME_MAX}));
}

bool CaveCheck::_too_many_left(int left, int total) {
    // Of 10 diamonds 2 may be left, as 15 % is only 1.5; of 50 the limit is 7.5, so 7 pass and 8
    // do not.
    return static_cast<double>(left) > std::max(2.0, MAX_LEFT_SHARE * static_cast<double>(total));
}

std::string CaveCheck::_malformed(const CaveDef& cave) {
    if (cave.width < MIN_SIDE || cave.width > MAX_SIDE || cave.height < MIN_SIDE || cave.height > MAX_SIDE)
        return format("cave size %d x %d is outside %d to %d", cave.width, cave.height, MIN_SIDE, MAX_SIDE);
    // Comes before the length test, so braced extras get their own reason and not a wrong count.
    if (cave.tiles.find_first_of("{}") != std::string::npos) return "tiles hold braces";
    const size_t cells = static_cast<size_t>(cave.width) * static_cast<size_t>(cave.height);
    if (cave.tiles.size() != cells)
        return format("tiles hold %zu characters for %zu cells", cave.tiles.size(), cells);
    return "";
}

FitResult CaveCheck::fit(const CaveDef& cave, double quota_share) {
    if (std::string why = _malformed(cave); !why.empty()) return refuse(std::move(why));
    const int total = count_char(cave.tiles, '4');
    if (total < MIN_TAKEN) return refuse("too few diamonds");

    // The exit opens only once every diamond is in, and the clock never ends
    // the run: the bot shows how many it can reach.
    CaveDef probe = cave;
    probe.time = PROBE_TIME;
    probe.quota = total;

    std::vector<int32_t> grid;
    SolveResult counted = solve_new(probe, 1, &grid);
    // A run that ended otherwise, such as in a death, gets one more try with another seed. It
    // overwrites grid too, so grid and counted describe the same run.
    if (!counted.ok && !gave_up(counted)) counted = solve_new(probe, 8, &grid);

    CaveDef fitted = probe;
    int cut = 0;
    if (!counted.ok) {
        if (counted.reason == "dead") return refuse("dead while collecting");
        if (!gave_up(counted)) return refuse("run: " + counted.reason);
        const int took = counted.collected;
        if (took < MIN_TAKEN) return refuse(format("the bot takes only %d", took));
        const int left = static_cast<int>(std::count(grid.begin(), grid.end(), int32_t{DIAMOND}));
        if (_too_many_left(left, total)) return refuse(format("%d of %d diamonds out of reach", left, total));

        // Diamonds still lying where the tiles put them become dirt; one the
        // run moved or made is left alone.
        std::string tiles = cave.tiles;
        for (size_t i = 0; i < grid.size() && i < tiles.size(); ++i) {
            if (grid[i] == DIAMOND && tiles[i] == '4') {
                tiles[i] = '2';
                ++cut;
            }
        }
        fitted.tiles = std::move(tiles);
        fitted.quota = count_char(fitted.tiles, '4');

        SolveResult again;
        bool done = false;
        // Up to four solves: both seeds with every remaining diamond as the quota, then both with
        // the number the first run took. The quota that worked stays in fitted.
        for (int round = 0; round < 2 && !done; ++round) {
            if (round == 1) fitted.quota = took;
            for (int64_t seed : {int64_t{1}, int64_t{6}}) {
                again = solve_new(fitted, seed);
                if (again.ok) {
                    done = true;
                    break;
                }
            }
        }
        if (!done) return refuse("second run: " + again.reason);
        counted = std::move(again);
    }

    // Read before the next line overwrites it: this is the quota the counted run met, not yet the
    // player's share.
    const int reach = fitted.quota;
    fitted.quota = fitted_quota(reach, quota_share);
    fitted.time = fitted_time(counted.ticks);

    // The moves begin with the bot's own waits for the player, so they are
    // fed from the first tick.
    const ReplayResult check = Replay::run(fitted, counted.moves, REPLAY_TICKS, false);
    if (!check.complete) return refuse("replay does not finish");

    FitResult r;
    r.ok = true;
    // Has to come before the moves below, which empty fitted and counted.moves.
    r.hunt_ticks = hunting_ticks(fitted, counted.moves);
    r.cave = std::move(fitted);
    r.moves = std::move(counted.moves);
    r.ticks = counted.ticks;
    r.diamonds = reach;
    r.cut = cut;
    return r;
}

int CaveCheck::hunting_ticks(const CaveDef& cave, const std::string& moves) {
    Sim sim;
    if (!sim.setup(cave, CarryOver{0, 3, EXTRA_LIFE_EVERY}).ok) return 0;
    int sum = 0;
    for (const MoveStep& step : Replay::parse(moves)) {
        sim.tick(TickInput{step.dir, step.grab, false});
        // The tick that ends the run is not counted.
        if (sim.player_dead_tick >= 0 || sim.level_complete) break;
        for (size_t i = 0; i < sim.cell.size(); ++i)
            if (Sim::is_enemy(sim.cell[i]) && sim.alert[i] == 1) ++sum;
    }
    return sum;
}

}  // namespace zumro::cave
