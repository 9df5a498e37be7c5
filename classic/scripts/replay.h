// Replay: move strings (a cave's solution as text), the headless replayer
// and a text picture of a grid.
//
//   auto steps = Replay::parse(".10 D L5 d");      // one MoveStep per tick
//   ReplayResult r = Replay::run(cave, cave.solution, 6000, false);
//   if (r.complete) ...;  std::puts(Replay::render(r.sim).c_str());
//
// MoveString: tokens of one character and an optional decimal count
// (1 when absent, 0 gives nothing): "." waits, "R" "U" "L" "D" move, the
// lower-case letters grab. Blanks and tabs separate tokens, "#" starts a
// comment to the end of the line, and a count never runs across a line break.
// Move strings are outside input (a replay option), so parse survives
// anything: a bad token is reported as "replay: unknown move '<c>'" and
// skipped with its count (the first MAX_REPORTED_MOVES of them, then one line
// "replay: unknown moves not shown: N"), and counts are capped so that no text can
// make the list overflow or exhaust memory. Nothing throws.
//
// Static functions only; every call owns what it makes, so any thread may
// call them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classic/scripts/sim.h"

namespace zumro::cave {

// One tick of a move string. A wait is {-1, false}.
struct MoveStep {
    int dir = -1;
    bool grab = false;
    bool operator==(const MoveStep&) const = default;
};

struct ReplayResult {
    bool complete = false;  // left through the open exit
    bool alive = false;     // on the grid at the end (false after the exit too)
    bool dead = false;      // killed
    int ticks = 0;          // ticks run, waiting ticks before the moves included
    int collected = 0;
    int quota = 0;
    int time_left = 0;
    int moves_used = 0;   // steps of the list fed to the simulator
    int moves_total = 0;  // length of the list
    Sim sim;              // the simulator itself, for further inspection
    std::string reason;   // empty unless set-up refused the cave
};

class Replay {
public:
    // The most steps one token, or one whole text, may expand to. Far beyond
    // any cave's tick limit (thousands of ticks).
    static constexpr int MAX_STEPS = 1 << 20;
    // Unknown moves reported one by one; the rest are counted in one line.
    static constexpr int MAX_REPORTED_MOVES = 100;

    // One step per tick. Each problem is written to the error log (standard
    // error) and, when `errors` is given, appended to it.
    static std::vector<MoveStep> parse(std::string_view moves, std::vector<std::string>* errors = nullptr);

    // Plays the moves on a fresh simulator (score 0, 3 lives, next life at
    // 500). With start_after_player the moves begin once the player is on
    // the grid (at most 200 waiting ticks); without it they begin at tick 0,
    // as stored solutions expect. After the last move it waits until the
    // cave is quiet so a death caused by the last moves is seen.
    static ReplayResult run(const CaveDef& level, std::string_view moves, int max_ticks = 3000,
                            bool start_after_player = true);

    // No cell carries a direction mark and no cell is an explosion.
    static bool _quiet(const Sim& sim);

    // The grid as text, one line per row, in the picture alphabet (not the
    // tile characters): ' ' empty, '.' dirt, 'O' boulder, '*' diamond, ...
    static std::string render(const Sim& sim);
    static char render_char(int type);
};

}  // namespace zumro::cave
