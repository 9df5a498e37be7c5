/*
 * Picks the pedals by trying them out: inputs keeps its last choice until a countdown ends, then
 * score plays gas, brake and coast forward on clones and pick takes the best. The live sim is only
 * read, so its owner still has to apply the returned input.
 */
#include "racing/bot.h"

#include <algorithm>
#include <cmath>

namespace zumro::race {

DriveInput Bot::inputs() {
    const Sim& sim = *_sim;
    if (sim.fuel <= 0) return {false, false};
    // The countdown starts at 0, so the first call decides. With HOLD at 8, the next seven calls
    // repeat that choice and the eighth decides again.
    if (--wait > 0) return current;
    wait = sim.on_ground() ? HOLD : HOLD_AIR;
    static constexpr DriveInput CHOICES[3] = {{true, false}, {false, true}, {false, false}};
    const std::array<double, 3> scores = {score(true, false) + GAS_BONUS, score(false, true),
                                          score(false, false)};
    current = CHOICES[pick(scores)];
    return current;
}

int Bot::pick(const std::array<double, 3>& scores) {
    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (scores[i] > scores[best]) best = i;
    return best;
}

State Bot::drive(Sim& sim, int max_steps) {
    Bot bot(sim);
    for (int i = 0; i < max_steps && sim.state == State::play; ++i) sim.step(bot.inputs());
    return sim.state;
}

double Bot::score(bool gas, bool brake) const {
    const Sim& sim = *_sim;
    if (!sim.track) return 0;
    const Track& tr = *sim.track;
    Sim copy = sim.clone();
    const int look = sim.on_ground() ? LOOK : LOOK_AIR;
    double worst = 0;
    for (int i = 0; i < look; ++i) {
        copy.step(gas, brake);
        const double x = copy.pos.x;
        if (copy.state == State::crashed) return x - 3000 + i;  // an earlier crash scores lower
        if (copy.state == State::won) return x + 5000;
        const double ground = std::atan2(tr.height_at(x + 70) - tr.height_at(x - 70), 140.0);
        const double err = std::abs(copy.angle - ground);
        // A tilt error within 0.3 rad on the ground, or 1.0 in the air, costs nothing; 0.5 rad on
        // the ground costs 140 px of progress.
        worst = std::max(worst, err - (copy.on_ground() ? 0.3 : 1.0));
    }
    double score = copy.pos.x - 700 * worst;
    if (copy.fuel <= 0) score -= 400;
    return score + copy.fuel * 0.5;
}

}  // namespace zumro::race
