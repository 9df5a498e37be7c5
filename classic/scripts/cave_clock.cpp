#include "classic/scripts/cave_clock.h"

#include <algorithm>
#include <cmath>

namespace zumro::cave {

namespace {
// Frame times summed in doubles land a hair below an exact tick boundary
// (fifteen frames of 1/120 s make 0.12499999999999997); a tick that is due
// within this much is taken, so a steady frame rate gives a steady tick.
constexpr double DUE_SLACK = 1e-9;
}  // namespace

void CaveFeedback::decay(double delta) {
    slow_t = std::max(0.0, slow_t - delta);
    shake = std::max(0.0, shake - 2.2 * delta);
    flash = std::max(0.0, flash - 4.0 * delta);
    flinch = std::max(0.0, flinch - 3.2 * delta);
}

double CaveClock::time_scale(double slow_t) {
    const double k = std::min(1.0, std::max(0.0, slow_t) / SLOW_TIME);
    return 1.0 - 0.62 * std::pow(k, 0.7);
}

bool CaveClock::add(double delta, double clock_scale, double& freeze) {
    if (freeze > 0) {
        freeze -= delta;
        return false;
    }
    acc = std::min(acc + delta * clock_scale, BACKLOG);
    return true;
}

bool CaveClock::take_tick() {
    if (acc + DUE_SLACK < TICK) return false;
    acc = std::max(0.0, acc - TICK);
    return true;
}

double CaveClock::fraction() const {
    return std::min(1.0, std::max(0.0, acc / TICK));
}

}  // namespace zumro::cave
