/*
 * Lets hero remarks through only in live play, by chance and spacing, and looks up bus levels.
 */
#include "scripts/dig_service_sound.h"

#include "scripts/dig_flow.h"

namespace zumro::dig {

void DigServiceSound::say_hero(const std::string& id, double gap, double chance) {
    if (!_f || _f->state.mode != "play" || _f->state.dead_t > 0.0) return;
    if (_rng.next_double() > chance) return;
    const int64_t now = _f->env.now_ms();
    if (now - _last_hero_ms < HERO_GAP_MS) return;
    // A refused line leaves the time alone, so it does not start the gap.
    if (_a.say(id, gap, false)) _last_hero_ms = now;
}

double DigServiceSound::volume(const std::string& bus) {
    auto it = _a.volumes.find(bus);
    return it == _a.volumes.end() ? 1.0 : it->second;
}

}  // namespace zumro::dig
