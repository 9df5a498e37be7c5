/*
 * Plays a cave by repeated short turns: solve() makes a plan with _plan_into, hands it to _go, and
 * _go plays the part of it, or the fallback, that _safe has tried out on the probe. Each tick of
 * sim passes through _do, which keeps moves in step with the simulator. Real plans and look-ahead
 * plans share the search arrays and the two in-reach flags, so those hold the result of the latest
 * search only, whichever simulator it read. The loop ends on completion, death, a time or tick
 * limit, or a fail_reason.
 */
#include "classic/scripts/solver.h"

#include <algorithm>
#include <array>

namespace zumro::cave {

namespace {

constexpr int WAIT = -1;
// Larger than a distance the search can reach, so the first diamond found beats it.
constexpr int FAR = 1 << 30;
// Shortest first, so the bot loses as few ticks as the danger allows.
constexpr int WAIT_TRIES[] = {1, 2, 3, 5, 8};

// Step 12 becomes direction 2 with grab set, step 2 the same direction without it, and a negative
// step a wait.
TickInput input_of(int step) {
    if (step < 0) return TickInput{-1, false, false};
    return TickInput{step % Solver::GRAB, step >= Solver::GRAB, false};
}

}  // namespace

// BOULDER is left out on purpose of the search: _plan_into tests a push itself, because that
// depends on the direction and on the cell beyond.
bool Solver::_passable(int t, bool unlocked) {
    switch (t) {
        case EMPTY:
        case DIRT:
        case DIAMOND:
        case EXIT_OPEN:
        case LOOSE:
        case FRAGILE:
        case WATER:
            return true;
        case EXIT:
            return unlocked;  // it opens in the next tick's scan
        default:
            return false;
    }
}

// Record and tick belong together: entry k of moves is the input of tick k, and a tick made
// elsewhere would shift the replay from there on.
void Solver::_do(int step) {
    const TickInput in = input_of(step);
    moves.push_back(MoveStep{in.dir, in.grab});
    sim.tick(in);
}

// Enemies, lava and plasma with their four neighbours (no wrap-around);
// an explosion by itself. Falling objects are the safety test's business.
void Solver::_danger_cells(const Sim& s) {
    const int w = s.w, h = s.h;
    _danger.assign(static_cast<size_t>(w * h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            const int t = s.cell[static_cast<size_t>(i)];
            if (t == EXPLOSION) {
                _danger[static_cast<size_t>(i)] = 1;
            } else if (Sim::is_enemy(t) || t == LAVA || t == PLASMA) {
                _danger[static_cast<size_t>(i)] = 1;
                for (size_t k = 0; k < 4; ++k) {
                    const int nx = x + DX[k], ny = y + DY[k];
                    if (nx >= 0 && nx < w && ny >= 0 && ny < h) _danger[static_cast<size_t>(ny * w + nx)] = 1;
                }
            }
        }
    }
}

// Breadth-first search from the player's cell. Besides the plan it sets both in-reach flags, which
// _safe reads to tell "nothing to do yet" from "boxed in". An empty plan means there is no player
// or no target.
void Solver::_plan_into(const Sim& s, bool real, std::vector<int>& plan) {
    plan.clear();
    exit_in_reach = false;
    diamond_in_reach = false;
    if (s.player_idx < 0 || !s.usable()) return;
    const int w = s.w, h = s.h;
    const size_t n = static_cast<size_t>(w * h);
    _danger_cells(s);
    _dist.assign(n, -1);
    _pred.assign(n, -1);
    _queue.clear();
    // A cell gets its distance when it is queued and is skipped afterwards, so the queue holds at
    // most n entries.
    _queue.reserve(n);
    const int start = s.player_idx;
    _dist[static_cast<size_t>(start)] = 0;
    _queue.push_back(start);

    int best = NO_CELL, best_dist = FAR, grab_from = NO_CELL, grab_dir = -1;
    int exit_target = NO_CELL;
    bool exit_noted = false, seen = false;
    const bool quota_met = s.collected >= s.quota;
    const bool want_exit = quota_met && !collect_all;

    for (size_t head = 0; head < _queue.size(); ++head) {
        const int c = _queue[head];
        const int ct = s.cell[static_cast<size_t>(c)];
        const int cd = _dist[static_cast<size_t>(c)];
        if (c != start) {
            if (ct == DIAMOND) {
                seen = true;
                // Cells leave the queue in order of distance, so later diamonds can only tie or
                // lose. The draw comes last in the tie test, so it happens only on a real tie;
                // moving it forward would shift the random stream and change the moves for a given
                // seed.
                if (!want_exit && cd < best_dist) {
                    best = c;
                    best_dist = cd;
                    // Must be cleared with every new best, or the walk back would start from the
                    // grabbing cell of an earlier diamond.
                    grab_from = NO_CELL;
                } else if (real && !want_exit && cd == best_dist && rng.next_u32() % 2 == 0) {
                    best = c;
                    grab_from = NO_CELL;
                }
            } else if ((ct == EXIT || ct == EXIT_OPEN) && exit_target == NO_CELL) {
                exit_target = c;
            }
        }
        const int cx = c % w, cy = c / w;
        for (int k = 0; k < 4; ++k) {
            // From the player's cell a real plan looks in a drawn order, one
            // draw per slot, so ties between first steps vary with the seed.
            const int d = (c == start && real) ? static_cast<int>((k + uint64_t{rng.next_u32()}) % 4) : k;
            const int nx = cx + DX[static_cast<size_t>(d)], ny = cy + DY[static_cast<size_t>(d)];
            // The search stays inside the edges although the simulator wraps; the walk back and
            // the cell arithmetic in _go rely on this.
            if (nx < 0 || nx >= w || ny < 0 || ny >= h) continue;
            const int nb = ny * w + nx;
            if (_dist[static_cast<size_t>(nb)] >= 0 || (real && nb == blocked)) continue;
            const int t = s.cell[static_cast<size_t>(nb)];
            // Noted before the passable test, so an exit that is still closed counts as in reach
            // even though no path enters it.
            if (t == EXIT || t == EXIT_OPEN) exit_noted = true;
            if (_danger[static_cast<size_t>(nb)]) {
                if (t == DIAMOND && !want_exit) {
                    seen = true;
                    // A grab costs the same as stepping in, one more than the cell it is made
                    // from.
                    if (cd + 1 < best_dist) {
                        best = nb;
                        best_dist = cd + 1;
                        grab_from = c;
                        grab_dir = d;
                    }
                }
                continue;  // never entered; another cell may meet it again
            }
            if (!_passable(t, s.unlocked)) {
                // A sideways push into a free, safe cell inside the outer columns.
                if (t != BOULDER || (d != 0 && d != 2)) continue;
                const int bx = nx + DX[static_cast<size_t>(d)];
                // With w = 10, a boulder at x = 7 pushed right lands on 8 and is accepted; one at
                // x = 8 would land on 9 and is refused.
                if (bx < 1 || bx > w - 2) continue;
                const int beyond = ny * w + bx;
                if (s.cell[static_cast<size_t>(beyond)] != EMPTY || _danger[static_cast<size_t>(beyond)])
                    continue;
            }
            // Distance counts cells, not ticks: a push adds 1 here, though the plan later repeats
            // its step PUSH_TICKS times.
            _dist[static_cast<size_t>(nb)] = cd + 1;
            _pred[static_cast<size_t>(nb)] = c;
            _queue.push_back(nb);
        }
    }

    exit_in_reach = exit_noted || exit_target != NO_CELL;
    diamond_in_reach = seen;
    int target = NO_CELL;
    bool grab = false;
    // The exit is the target in normal mode once the quota is met, and in collect-all mode once no
    // diamond was seen. The middle case is therefore collect-all with diamonds left, and the last
    // one a quota still open.
    if (quota_met && (want_exit || !seen)) {
        target = exit_target;
    } else if (quota_met) {
        target = best != NO_CELL ? best : exit_target;
    } else {
        target = best;
    }
    // Neither kind of target can be the start cell, so past this point the plan gets at least one
    // step.
    if (target == NO_CELL) return;
    grab = target == best && grab_from != NO_CELL;

    // Walk back from the target; the steps come out last first.
    int cur = target;
    // Pushed first because the list is reversed at the end, which makes the grab the last step.
    if (grab) {
        plan.push_back(GRAB + grab_dir);
        cur = grab_from;
    }
    while (cur != start) {
        const int p = _pred[static_cast<size_t>(cur)];
        const int px = p % w, py = p / w, x = cur % w, y = cur / w;
        // Direction from p to cur. With w = 20, p = 45 is (5, 2) and cur = 25 is (5, 1): the
        // column is equal and the row one less, so d = 1, up.
        const int d = x == px + 1 ? 0 : y == py - 1 ? 1 : x == px - 1 ? 2 : 3;
        const int reps = s.cell[static_cast<size_t>(cur)] == BOULDER ? PUSH_TICKS : 1;
        for (int r = 0; r < reps; ++r) plan.push_back(d);
        cur = p;
    }
    std::reverse(plan.begin(), plan.end());
}

// A missing player is no loss once the cave is complete; _safe asks this before it looks at
// completion.
bool Solver::_probe_lost() const {
    return probe.player_dead_tick >= 0 || (probe.player_idx < 0 && !probe.level_complete);
}

bool Solver::_safe(const std::vector<int>& steps, size_t count, int waits, bool future) {
    probe.copy_from(sim);
    for (int i = 0; i < waits; ++i) {
        probe.tick(input_of(WAIT));
        if (_probe_lost()) return false;
    }
    for (size_t k = 0; k < count && k < steps.size(); ++k) {
        probe.tick(input_of(steps[k]));
        if (_probe_lost()) return false;
        if (probe.level_complete) return true;
    }
    if (future) {
        // Plans into _ahead because steps may be _turn or _around, which a plan written there
        // would wipe.
        _plan_into(probe, false, _ahead);
        if (_ahead.empty() && !exit_in_reach && !diamond_in_reach) return false;  // boxed in
    }
    return true;
}

// Stops at death or completion, so no input is recorded after the attempt has ended.
void Solver::_play(const std::vector<int>& plan, size_t count) {
    for (size_t i = 0; i < count && i < plan.size(); ++i) {
        _do(plan[i]);
        if (sim.player_dead_tick >= 0 || sim.level_complete) break;
    }
}

// The plan must not be empty, since its first step is read below. True is returned only when plan
// steps were played; waits and random steps return false and count as stalls in solve().
bool Solver::_go(const std::vector<int>& plan) {
    const size_t look_n = static_cast<size_t>(look);
    if (_safe(plan, look_n)) {
        blocked = NO_CELL;
        // Plays fewer steps than were tested: with look at 8, five tested steps remain as margin
        // before the next plan.
        _play(plan, 3);
        return true;
    }
    for (int waits : WAIT_TRIES) {
        if (_safe(plan, look_n, waits)) {
            // Only the waits are played. The plan itself was tested behind them but is made afresh
            // next turn.
            for (int i = 0; i < waits; ++i) _do(WAIT);
            return false;
        }
    }
    // Around the first cell.
    const CellXY at = sim.player_xy();
    const int d0 = plan[0] % GRAB;
    // The remainder above drops the grab mark, so 12 and 2 both block the cell to the left.
    blocked = (at.y + DY[static_cast<size_t>(d0)]) * sim.w + at.x + DX[static_cast<size_t>(d0)];
    _plan_into(sim, true, _around);
    blocked = NO_CELL;
    if (!_around.empty() && _safe(_around, look_n)) {
        _play(_around, 2);
        return true;
    }
    // A random safe step, first one that keeps a way on, then any.
    std::array<int, 4> dirs = {0, 1, 2, 3};
    // Fisher-Yates shuffle, three draws whichever direction is taken in the end.
    for (int i = 3; i >= 1; --i) {
        const int j = static_cast<int>(rng.next_u32() % static_cast<uint32_t>(i + 1));
        std::swap(dirs[static_cast<size_t>(i)], dirs[static_cast<size_t>(j)]);
    }
    // The re-plan has been rejected by now, so its storage is reused for the trial step.
    std::vector<int>& step = _around;
    for (bool future : {true, false}) {
        for (int d : dirs) {
            const int nx = at.x + DX[static_cast<size_t>(d)], ny = at.y + DY[static_cast<size_t>(d)];
            if (nx < 0 || nx >= sim.w || ny < 0 || ny >= sim.h) continue;
            if (!_passable(sim.cell[static_cast<size_t>(ny * sim.w + nx)], sim.unlocked)) continue;
            // One step and four waits: checks that the player survives standing there, though only
            // the step is played.
            step.assign({d, WAIT, WAIT, WAIT, WAIT});
            if (_safe(step, step.size(), 0, future)) {
                _do(d);
                return false;
            }
        }
    }
    _do(WAIT);
    return false;
}

// Resets the state of an attempt, but max_ticks and look stay as the caller set them.
SolveResult Solver::solve(const CaveDef& level, int64_t seed, bool everything) {
    rng.seed(static_cast<uint64_t>(seed));
    collect_all = everything;
    moves.clear();
    blocked = NO_CELL;
    fail_reason.clear();
    exit_in_reach = diamond_in_reach = false;
    SolveResult res;
    const SetupResult set = sim.setup(level, CarryOver{0, 3, 500});
    if (!set.ok) {
        // A malformed cave never ticks; say why instead of waiting on it.
        res.reason = set.reason;
        return res;
    }

    // The limit is tested once per turn, so a turn of 8 waits begun at tick 3199 ends at 3207; the
    // extra room covers that.
    moves.reserve(static_cast<size_t>(max_ticks) + 256);
    for (int waited = 0; sim.player_idx < 0 && waited < 200; ++waited) _do(WAIT);
    for (int t : sim.cell) res.diamonds += t == DIAMOND;

    int last_collected = sim.collected;
    int last_progress = sim.ticks;
    int empty_plans = 0;
    int stalls = 0;
    while (!sim.level_complete && sim.player_dead_tick < 0 && !sim.time_up && sim.ticks < max_ticks &&
           fail_reason.empty()) {
        if (sim.collected != last_collected) {
            last_collected = sim.collected;
            last_progress = sim.ticks;
        }
        // Only a collected diamond counts as progress, so the walk to the exit must also fit in
        // these 300 ticks.
        if (sim.ticks - last_progress > 300) {
            fail_reason = "no progress";
            break;
        }
        if (sim.player_idx < 0) {
            fail_reason = "gone";
            break;
        }
        _plan_into(sim, true, _turn);
        if (_turn.empty()) {
            // Waiting may let the cave change and open a way; 150 empty plans in a row are
            // tolerated.
            if (++empty_plans > 150) {
                fail_reason = "no way";
                break;
            }
            _do(WAIT);
            continue;
        }
        empty_plans = 0;
        if (_go(_turn)) {
            // Empty plans do not reset this count, only played plan steps do. The 41st stall sets
            // the reason, which ends the loop.
            stalls = 0;
        } else if (++stalls > 40) {
            fail_reason = "no way";
        }
    }

    res.ok = sim.level_complete;
    res.moves = moves_text();
    res.ticks = sim.ticks;
    res.collected = sim.collected;
    res.quota = sim.quota;
    res.time_left = sim.time_left;
    if (!res.ok) {
        // A reason set by the loop comes first; "ticks" is what remains when no other cause
        // applies.
        if (!fail_reason.empty())
            res.reason = fail_reason;
        else if (sim.player_dead_tick >= 0)
            res.reason = "dead";
        else if (sim.time_up)
            res.reason = "time";
        else
            res.reason = "ticks";
    }
    return res;
}

// Run-length text: three moves right, a grab up and two waits give "R3 u .2".
std::string Solver::moves_text() const {
    std::string out;
    for (size_t i = 0; i < moves.size();) {
        size_t j = i + 1;
        while (j < moves.size() && moves[j] == moves[i]) ++j;
        const MoveStep& m = moves[i];
        char ch = '.';
        if (m.dir >= 0) {
            ch = "RULD"[m.dir];
            if (m.grab) ch = static_cast<char>(ch - 'A' + 'a');
        }
        if (!out.empty()) out += ' ';
        out += ch;
        if (j - i > 1) out += std::to_string(j - i);
        i = j;
    }
    return out;
}

}  // namespace zumro::cave
