// CaveInput: the direction keys held and tapped between ticks, grab and
// restart, turned into one TickInput per tick.
//
//   in.direction(2, true, false);   // Left went down
//   in.direction(2, false, false);  // ... and up again before the tick
//   TickInput t = in.next(sim.ticks, nullptr, std::nullopt);   // dir 2: the tap still counts
//
// The newest held direction wins over older held ones, a held direction
// over taps, and a tap too short to be held at the tick still moves the
// hero one cell (several taps: the last one). Under a replay the stored
// move of the simulator's tick replaces direction and grab; the demo walk
// replaces the keys. Plain C++; main thread.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "classic/scripts/replay.h"

namespace zumro::cave {

class CaveInput {
public:
    // Six right, four down, four right, three down, five right, three left,
    // three down; each entry lasts DEMO_TICKS ticks.
    static constexpr std::array<int, 28> DEMO = {0, 0, 0, 0, 0, 0, 3, 3, 3, 3, 0, 0, 0, 0,
                                                 3, 3, 3, 0, 0, 0, 0, 0, 2, 2, 2, 3, 3, 3};
    static constexpr int DEMO_TICKS = 3;

    std::vector<int> held;     // in the order they went down; the last is the newest
    std::vector<int> latched;  // pressed since the last tick
    bool grab = false;
    bool suicide = false;

    // A direction key (0 right, 1 up, 2 left, 3 down): a fresh press moves it
    // to the end of `held` and latches it; a release drops it; a repeat does
    // nothing.
    void direction(int d, bool pressed, bool repeat);
    // Whether any direction or the grab is held now.
    bool any_held() const { return !held.empty() || grab; }

    // The input of the next tick; consumes the taps and the restart.
    // `replay` (may be null) is indexed by the simulator's tick count.
    TickInput next(int sim_ticks, const std::vector<MoveStep>* replay, std::optional<int> demo_dir);

    static int demo_dir(int demo_tick);

    // An attempt starts: nothing held or tapped (grab and restart stay).
    void clear() {
        held.clear();
        latched.clear();
    }
};

}  // namespace zumro::cave
