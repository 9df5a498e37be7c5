// Sim: the cave simulator. One cave as a grid of cells, advanced one tick
// (1/8 s of cave time) at a time, with no screen, sound or clock of its own.
//
//   Sim sim;
//   if (!sim.setup(cave, carry).ok) { ... refused: size outside 1..256 ... }
//   while (!sim.level_complete) { sim.tick(input); for (auto& e : sim.events) ...; }
//
// Deterministic: the CaveDef (seed included), the CarryOver and the inputs
// decide every cell, field, event and random draw. All state is public: the
// cave game, the bot, the fitter and the replayer read it directly.
//
// Per-cell state lives in flat arrays indexed by y * w + x, so copy_from is a
// handful of array copies that reuse the target's storage; the bot copies a
// simulator for every look-ahead. Neighbour look-ups wrap on both axes; only
// the enemies' hunting search stops at the edges.
//
// Threading: one simulator is used by one thread at a time; instances share
// nothing but constant tables. Nothing throws.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "classic/scripts/cave_def.h"
#include "engine/random.h"

namespace zumro::cave {

struct CellXY {
    int x = -1;
    int y = -1;
    bool operator==(const CellXY&) const = default;
};

struct SetupResult {
    bool ok = true;
    std::string reason;
};

// The classification of cell types as bit sets over their values. Values
// outside the table belong to no set.
namespace type_sets {
constexpr uint32_t bits(std::initializer_list<int> ts) {
    uint32_t m = 0;
    for (int t : ts) m |= 1u << t;
    return m;
}
constexpr uint32_t FALLERS = bits({BOULDER, DIAMOND, FRAGILE, ORE, TNT, BOMB});
constexpr uint32_t ROUNDED = FALLERS | bits({WALL, MAGIC});
constexpr uint32_t RESISTS = bits({SOLID, EXPLOSION, UNKNOWN, TUBE});
constexpr uint32_t PUSHABLE = bits({BOULDER, ORE, TNT, BOMB});
constexpr uint32_t ENTERABLE = bits({EMPTY, DIRT, DIAMOND, EXIT_OPEN, LOOSE, FRAGILE});
constexpr bool in(uint32_t set, int t) {
    return static_cast<unsigned>(t) < 32u && ((set >> static_cast<unsigned>(t)) & 1u);
}
}  // namespace type_sets

enum class MagicState : uint8_t { dormant, active, extinct };
const char* magic_state_word(MagicState s);

class Sim {
public:
    // Grid size and switches.
    int w = 0;
    int h = 0;
    bool hunt = false;
    bool modern = false;
    Random rng;

    // Per-cell arrays, w * h long.
    std::vector<int32_t> cell;        // T value
    std::vector<int32_t> dirv;        // direction of the move that brought the object here, -1 at rest
    std::vector<uint8_t> acted;       // the scan skips this cell for the rest of the tick
    std::vector<int32_t> fallt;       // cells fallen in a row
    std::vector<int32_t> want;        // an enemy's heading
    std::vector<uint8_t> bomb_armed;  // a bomb reached by a blast, going off at its next step
    std::vector<int32_t> tube_mask;   // open sides of a tube, bit (1 << d)
    std::vector<int32_t> ex_begin;    // tick the explosion here began
    std::vector<int32_t> ex_time;     // its length in ticks
    std::vector<int32_t> ex_create;   // type it leaves, -1 for empty
    std::vector<uint8_t> alert;       // the enemy here hunts the player
    // Hunting search scratch: never cleared, a cell counts as seen only when
    // its mark equals the current generation. Not copied by copy_from.
    std::vector<int32_t> _hseen;
    std::vector<int32_t> _hdist;
    std::vector<int32_t> _hfirst;
    std::vector<int32_t> _hqueue;
    int32_t _hgen = 0;

    // Counters and book-keeping of one attempt.
    int ticks = 0;  // ticks completed; during a tick, its number from 0
    int quota = 0;
    int time_left = 0;  // seconds
    int dmval = 10;
    int exval = 15;
    int collected = 0;
    int score = 0;
    int lives = 3;
    int next_life_at = EXTRA_LIFE_EVERY;
    bool unlocked = false;
    bool level_complete = false;
    bool player_alive = false;
    int player_idx = -1;
    int player_dead_tick = -1;
    bool time_up = false;
    int push_timer = 0;
    bool facing_right = true;
    std::vector<SimEvent> events;  // what happened in the last tick
    TickInput input;               // the input of the last tick
    int _sec = 0;                  // ticks towards the next cave-clock second
    // Detonator presses: cell index -> tick of the press, in press order.
    // A flat list rather than a map so a copy reuses its storage.
    std::vector<std::pair<int32_t, int32_t>> det_start;
    int amoeba_speed = 134;
    int amoeba_max = 500;
    int amoeba_trapped = 1;
    std::vector<int32_t> amoeba_list;
    std::vector<int32_t> amoeba_next;
    int amoeba_chosen = -1;
    int plasma_speed = 1000;
    MagicState magic_state = MagicState::dormant;
    int magic_time = 0;       // cave-clock seconds the wall has been active
    int magic_duration = 20;  // seconds
    CellXY last_target;

    // Resets everything and decodes the tiles. A width or height outside
    // MIN_SIDE..MAX_SIDE is refused: the grid is left empty, tick() does
    // nothing and the reason says why.
    SetupResult setup(const CaveDef& level, const CarryOver& carry = CarryOver{});
    // Becomes an exact, independent copy of `other`, random stream included.
    void copy_from(const Sim& other);
    // One tick: the scan, the amoeba controller, the lava burn, the clock.
    void tick(const TickInput& in);
    // One step of the time bonus after the exit; false once the clock is 0.
    bool bonus_step();

    CarryOver carry() const { return CarryOver{score, lives, next_life_at}; }
    CellXY player_xy() const;
    bool usable() const { return w > 0 && h > 0; }
    // The wrapped cell index; -1 on a grid that set-up refused.
    int idx(int x, int y) const;

    // Predicates over type values, as bit sets (see type_sets) so the hot
    // paths of the tick test them with one shift.
    static constexpr bool is_faller(int t) { return type_sets::in(type_sets::FALLERS, t); }
    static constexpr bool is_enemy(int t) { return t >= PROTOZOA && t <= AGGRESSOR; }
    // Objects roll off these.
    static constexpr bool is_rounded(int t) { return type_sets::in(type_sets::ROUNDED, t); }
    static constexpr bool resists_blast(int t) { return type_sets::in(type_sets::RESISTS, t); }
    static constexpr bool _pushable(int t) { return type_sets::in(type_sets::PUSHABLE, t); }
    // The player may step or grab into it.
    static constexpr bool _can_enter(int t) { return type_sets::in(type_sets::ENTERABLE, t); }
    static constexpr bool _enemy_can(int enemy, int target) {
        return target == EMPTY || (enemy == EATER && (target == DIAMOND || target == FRAGILE));
    }
    // The type of one tile character; anything unlisted is UNKNOWN.
    static int symbol_type(char ch);

    // Internal steps; public so the other rules of the cave can be tested
    // one by one.
    // The object in `from` goes to `to`, taking its direction mark, fall
    // count, heading, alert and bomb marks; `from` is left empty.
    [[gnu::always_inline]] void _move(int from, int to, int d) {
        if (_cells().move(from, to, d) == PLAYER) player_idx = to;
    }
    void _swap(int a, int b, int d);
    void _explode(int cx, int cy, int size, int create, int time);
    void _step_explosion(int i);
    void _step_faller(int x, int y, int i, int t);
    void _step_player(int x, int y, int i);
    void _player_born(int i);
    void _collect(int cx, int cy);
    void _check_life();
    // a + b held within the range of an int: points and lives saturate.
    static int _sat_add(int a, int64_t b) {
        const int64_t v = a + b;
        return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : static_cast<int>(v));
    }
    void _player_gone(bool died);
    void _emit(EventKind k, int x, int y) { events.push_back(SimEvent{k, x, y, 0, {0, 0}}); }
    void _emit(EventKind k, int x, int y, int a) { events.push_back(SimEvent{k, x, y, 1, {a, 0}}); }
    void _emit(EventKind k, int x, int y, int a, int b) { events.push_back(SimEvent{k, x, y, 2, {a, b}}); }
    // The tick of the press of detonator i, or -1 when it was never pressed.
    int _det_press(int i) const;

    // Cells that act on their own.
    void _step_enemy(int x, int y, int i, int t);
    int _hunt_dir(int i, int t);
    void _enemy_move(int x, int y, int i, int d);
    void _step_amoeba(int x, int y, int i);
    void _amoeba_controller(bool has_amoeba);
    void _step_plasma(int x, int y, int i);
    void _step_growing_wall(int x, int y, int i, int t);
    void _step_detonator(int i);
    // Modern materials.
    void _step_fluid(int x, int y, int i, int t);
    void _step_loose(int x, int y, int i);
    void _lava_burn();

private:
    // Raw addresses of the per-cell arrays. A store through a byte array may
    // alias anything, so code that works on members fetches every array's
    // address again after each; the hot paths of the tick keep these instead.
    // They hold while the grid is not resized: for the whole of a tick.
    struct Cells {
        int32_t* cell;
        int32_t* dirv;
        int32_t* fallt;
        int32_t* want;
        uint8_t* alert;
        uint8_t* bomb_armed;
        uint8_t* acted;

        // The move of Sim::_move without the player's book-keeping; returns
        // the type that moved. Inlined: it is the hottest operation of the tick.
        [[gnu::always_inline]] int move(int from, int to, int d) const {
            const int32_t t = cell[from];
            cell[to] = t;
            cell[from] = EMPTY;
            dirv[to] = d;
            dirv[from] = -1;
            fallt[to] = d == 3 ? fallt[from] + 1 : 0;
            fallt[from] = 0;
            want[to] = want[from];
            alert[to] = alert[from];
            alert[from] = 0;
            bomb_armed[to] = bomb_armed[from];
            bomb_armed[from] = 0;
            acted[to] = 1;
            return t;
        }
    };
    Cells _cells() {
        return Cells{cell.data(),  dirv.data(),       fallt.data(), want.data(),
                     alert.data(), bomb_armed.data(), acted.data()};
    }
    // Inlined into the scan; defined in sim.cpp, the only place using them.
    [[gnu::always_inline]] inline void _fall(const Cells& g, int x, int y, int i, int t);
    [[gnu::always_inline]] inline void _roll(const Cells& g, int x, int i, int below);
    void _clear();
    void _impact(int x, int y, int i, int t, int below);
    void _magic_hit(int x, int y, int i, int t, int below);
    void _clock_step();
    void _wander(int x, int y, int i, int t);

    // Wrapped neighbour for steps of at most one cell.
    int _wx(int x) const { return x < 0 ? x + w : (x >= w ? x - w : x); }
    int _wy(int y) const { return y < 0 ? y + h : (y >= h ? y - h : y); }
    int _nb(int x, int y, int dx, int dy) const { return _wy(y + dy) * w + _wx(x + dx); }
};

}  // namespace zumro::cave
