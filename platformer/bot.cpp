/*
 * Decides one step of input at a time from the simulation's current state, and plays whole levels
 * with those decisions. inputs() looks for obstacles just ahead, asks _best_hold() how long to
 * jump, and then spends that hold over the following calls through hold_jump. _best_hold()
 * compares landings that _try_hold() finds on clones, so the real simulation is not advanced by
 * the search.
 */
#include "platformer/bot.h"

#include <cmath>

namespace zumro::plat {

namespace {

constexpr double T = Sim::TILE;

}  // namespace

PlatInput Bot::inputs() {
    const Sim& s = *sim;
    PlatInput in;
    in.right = true;
    if (s.state != PlatState::play) {
        in.right = false;
        return in;
    }
    if (hold_jump > 0) {
        hold_jump -= 1;
        in.jump = true;
    }

    const double px = s.pos.x, py = s.pos.y;
    const double front = px + Sim::HALF_W + 6;
    if (s.on_ground || s.coyote_t > 0) {
        // A gap means no floor at any of three depths, down to two tiles below the feet, so a
        // shorter drop is simply run off.
        bool gap = !s.floor_under(px, py + 6) && !s.floor_under(px, py + T + 6) &&
                   !s.floor_under(px, py + 2 * T + 6);
        int wall_col = Sim::tile_of(front + 10);
        bool wall =
            s.solid_at(wall_col, Sim::tile_of(py - 10)) || s.solid_at(wall_col, Sim::tile_of(py - 44));
        bool thorns = false;
        for (double ahead : {front + 30, front + 60})
            for (double dy : {-4.0, 4.0})
                if (s.ch_at(Sim::tile_of(ahead), Sim::tile_of(py + dy)) == '^') thorns = true;
        bool bug = false;
        for (const PlatBug& b : s.bugs) {
            if (!b.alive) continue;
            double dx = b.x - px;
            if (std::abs(b.y - py) < 40 && dx > 16 && dx < 150) bug = true;
        }
        // At least nine frames lie between two jump decisions. jumped_at starts at -100, so a jump
        // at frame 0 passes.
        if ((gap || wall || thorns || bug) && s.frame - jumped_at > 8) {
            in.jump = true;
            // The winning trial held jump on its first `best` steps, this one
            // included: hold it for exactly that many.
            hold_jump = _best_hold() - 1;
            jumped_at = s.frame;
        }
    }

    for (const PlatJet& j : s.jets()) {
        double dist = T * j.tx + 32 - px;
        if (!(dist > 20 && dist < 230)) continue;
        if (std::abs(T * (j.ty + 1) - py) >= 3 * T) continue;
        // Steps to get two tiles past the jet at running speed, at 60 steps a second, plus 40
        // spare. The loop samples that span every sixth frame, and sparks count only within the
        // first 30.
        int need = static_cast<int>((dist + 2 * T) / Sim::RUN * 60) + 40;
        bool unsafe = false;
        for (int f = 0; f < need && !unsafe; f += 6)
            unsafe = Sim::jet_on(j, s.frame + f) || (f < 30 && Sim::jet_sparking(j, s.frame + f));
        if (unsafe && dist < 150 && s.on_ground) in.right = false;
    }
    return in;
}

int Bot::_best_hold() const {
    // The longest hold wins outright if it lands unharmed; the others are compared by how far
    // right they land.
    if (_try_hold(HOLDS[0]) >= 0) return HOLDS[0];
    int best = -1;
    double best_x = -1;
    for (size_t i = 1; i < std::size(HOLDS); ++i) {
        double x = _try_hold(HOLDS[i]);
        // Holds are tried longest first, so a tie keeps the longer one.
        if (x >= 0 && x > best_x) {
            best_x = x;
            best = HOLDS[i];
        }
    }
    // When no trial succeeds the bot still jumps, with the longest hold.
    return best < 0 ? HOLDS[0] : best;
}

double Bot::_try_hold(int hold) const {
    Sim copy = sim->clone();
    const int deaths = copy.deaths, hits = copy.hits;
    PlatInput in;
    in.right = true;
    for (int i = 0; i < TRIAL_STEPS; ++i) {
        in.jump = i < hold;
        copy.step(in);
        if (copy.deaths > deaths || copy.hits > hits || copy.state != PlatState::play) return -1;
        // The first five steps are skipped because the clone may still be standing on the ground
        // it jumps from.
        if (i > 4 && copy.on_ground) return copy.pos.x;
    }
    return -1;
}

BotRun Bot::play_through(const TileRows& rows, int max_steps, bool stop_on_death) {
    Sim s;
    s.load_rows(rows);
    Bot bot(s);
    BotRun run;
    while (run.steps < max_steps && s.state != PlatState::done) {
        s.step(bot.inputs());
        run.steps += 1;
        if (stop_on_death && s.deaths > 0) break;
    }
    run.ok = s.state == PlatState::done;
    run.deaths = s.deaths;
    run.hits = s.hits;
    run.gems = s.gems_taken;
    // Deaths without stop_on_death do not end the run, so the reason is then the step limit.
    if (!run.ok) run.reason = s.deaths > 0 && stop_on_death ? "died" : "goal not reached in time";
    return run;
}

}  // namespace zumro::plat
