/*
 * Merges held keys, short taps, a demo direction and a replay into one input per simulator tick.
 */
#include "classic/scripts/cave_input.h"

#include <algorithm>

namespace zumro::cave {

void CaveInput::direction(int d, bool pressed, bool repeat) {
    if (d < 0 || d > 3 || repeat) return;
    // Removing first keeps each direction listed once and puts the newest press last, where next
    // reads it.
    held.erase(std::remove(held.begin(), held.end(), d), held.end());
    if (!pressed) return;
    held.push_back(d);
    latched.push_back(d);
}

TickInput CaveInput::next(int sim_ticks, const std::vector<MoveStep>* replay, std::optional<int> demo_dir) {
    TickInput t;
    if (demo_dir)
        t.dir = *demo_dir;
    else if (!held.empty())
        t.dir = held.back();
    else if (!latched.empty())
        t.dir = latched.back();
    // A key tapped and released between ticks still counts for one tick, then is forgotten.
    latched.clear();
    t.grab = grab;
    // A replay step overrides everything but suicide; past its end, live input applies.
    if (replay && sim_ticks >= 0 && static_cast<size_t>(sim_ticks) < replay->size()) {
        const MoveStep& m = (*replay)[static_cast<size_t>(sim_ticks)];
        t.dir = m.dir;
        t.grab = m.grab;
    }
    t.suicide = suicide;
    suicide = false;
    return t;
}

int CaveInput::demo_dir(int demo_tick) {
    const int n = static_cast<int>(DEMO.size());
    const int k = ((std::max(demo_tick, 0) / DEMO_TICKS) % n);
    return DEMO[static_cast<size_t>(k)];
}

}  // namespace zumro::cave
