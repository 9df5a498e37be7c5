#include "classic/scripts/sim.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zumro::cave {

const char* event_word(EventKind kind) {
    switch (kind) {
        case EventKind::land:
            return "land";
        case EventKind::crush:
            return "crush";
        case EventKind::slide:
            return "slide";
        case EventKind::monster_down:
            return "monster_down";
        case EventKind::magic_on:
            return "magic_on";
        case EventKind::magic_zap:
            return "magic_zap";
        case EventKind::magic_off:
            return "magic_off";
        case EventKind::alert:
            return "alert";
        case EventKind::eat:
            return "eat";
        case EventKind::amoeba_grow:
            return "amoeba_grow";
        case EventKind::amoeba_done:
            return "amoeba_done";
        case EventKind::plasma:
            return "plasma";
        case EventKind::wall_grow:
            return "wall_grow";
        case EventKind::steam:
            return "steam";
        case EventKind::burn:
            return "burn";
        case EventKind::splash:
            return "splash";
        case EventKind::dig:
            return "dig";
        case EventKind::step:
            return "step";
        case EventKind::detonator:
            return "detonator";
        case EventKind::tube:
            return "tube";
        case EventKind::push:
            return "push";
        case EventKind::collect:
            return "collect";
        case EventKind::life:
            return "life";
        case EventKind::explode:
            return "explode";
    }
    return "";
}

const char* magic_state_word(MagicState s) {
    switch (s) {
        case MagicState::dormant:
            return "dormant";
        case MagicState::active:
            return "active";
        case MagicState::extinct:
            return "extinct";
    }
    return "";
}

namespace {

// Tile characters of the TileString. EXIT_OPEN and EXPLOSION have none.
constexpr std::array<int, 256> make_symbol_table() {
    std::array<int, 256> t{};
    for (auto& v : t) v = UNKNOWN;
    t['0'] = EMPTY;
    t['2'] = DIRT;
    t['3'] = BOULDER;
    t['4'] = DIAMOND;
    t['9'] = WALL;
    t['a'] = SOLID;
    t['l'] = START;
    t['m'] = EXIT;
    t['1'] = PLAYER;
    t['I'] = ICE;
    t['L'] = LOOSE;
    t['W'] = WATER;
    t['V'] = LAVA;
    t['5'] = FRAGILE;
    t['6'] = ORE;
    t['7'] = TNT;
    t['8'] = BOMB;
    t['b'] = PROTOZOA;
    t['c'] = CAVEGULL;
    t['d'] = CILLA;
    t['e'] = EATER;
    t['f'] = AGGRESSOR;
    t['g'] = AMOEBA;
    t['h'] = PLASMA;
    t['i'] = DETONATOR;
    t['j'] = MAGIC;
    t['k'] = TUBE;
    t['o'] = WALL_H;
    t['p'] = WALL_V;
    return t;
}
constexpr std::array<int, 256> SYMBOLS = make_symbol_table();

// Types the scan steps, as a bit set: the rest (most of a cave) is skipped
// with one test. LOOSE, WATER and LAVA step only in modern caves and are left
// to the switch.
constexpr uint32_t STEPPERS =
    ~type_sets::bits({EMPTY, DIRT, WALL, SOLID, EXIT_OPEN, UNKNOWN, ICE, MAGIC, TUBE});

}  // namespace

int Sim::symbol_type(char ch) {
    return SYMBOLS[static_cast<unsigned char>(ch)];
}

int Sim::idx(int x, int y) const {
    if (!usable()) return -1;
    int xm = x % w;
    if (xm < 0) xm += w;
    int ym = y % h;
    if (ym < 0) ym += h;
    return ym * w + xm;
}

CellXY Sim::player_xy() const {
    if (player_idx < 0 || w <= 0) return CellXY{};
    return CellXY{player_idx % w, player_idx / w};
}

int Sim::_det_press(int i) const {
    for (const auto& [c, t] : det_start)
        if (c == i) return t;
    return -1;
}

// Back to the state of a fresh simulator with an empty grid. Containers keep
// their storage so repeated set-ups do not allocate.
void Sim::_clear() {
    w = h = 0;
    hunt = modern = false;
    rng.seed(1);
    cell.clear();
    dirv.clear();
    acted.clear();
    fallt.clear();
    want.clear();
    bomb_armed.clear();
    tube_mask.clear();
    ex_begin.clear();
    ex_time.clear();
    ex_create.clear();
    alert.clear();
    _hseen.clear();
    _hdist.clear();
    _hfirst.clear();
    _hqueue.clear();
    _hgen = 0;
    ticks = 0;
    quota = 0;
    time_left = 0;
    dmval = 10;
    exval = 15;
    collected = 0;
    score = 0;
    lives = 3;
    next_life_at = EXTRA_LIFE_EVERY;
    unlocked = level_complete = player_alive = time_up = false;
    player_idx = player_dead_tick = -1;
    push_timer = 0;
    facing_right = true;
    events.clear();
    input = TickInput{};
    _sec = 0;
    det_start.clear();
    amoeba_speed = 134;
    amoeba_max = 500;
    amoeba_trapped = 1;
    amoeba_list.clear();
    amoeba_next.clear();
    amoeba_chosen = -1;
    plasma_speed = 1000;
    magic_state = MagicState::dormant;
    magic_time = 0;
    magic_duration = 20;
    last_target = CellXY{};
}

SetupResult Sim::setup(const CaveDef& level, const CarryOver& carry) {
    _clear();
    if (level.width < MIN_SIDE || level.width > MAX_SIDE || level.height < MIN_SIDE ||
        level.height > MAX_SIDE) {
        return SetupResult{false, "cave size " + std::to_string(level.width) + " x " +
                                      std::to_string(level.height) + " is outside 1 to " +
                                      std::to_string(MAX_SIDE)};
    }
    w = level.width;
    h = level.height;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    cell.assign(n, EMPTY);
    dirv.assign(n, -1);
    acted.assign(n, 0);
    fallt.assign(n, 0);
    want.assign(n, 0);
    bomb_armed.assign(n, 0);
    tube_mask.assign(n, 0);
    ex_begin.assign(n, 0);
    ex_time.assign(n, 0);
    ex_create.assign(n, -1);
    alert.assign(n, 0);
    _hseen.assign(n, 0);
    _hdist.assign(n, 0);
    _hfirst.assign(n, 0);
    _hgen = 0;

    hunt = level.hunt;
    rng.seed(static_cast<uint64_t>(level.seed));
    ticks = 0;
    modern = level.modern;
    quota = level.quota;  // before the tiles: a player in the tiles unlocks a quota-0 exit
    time_left = level.time;
    dmval = level.dmval;
    exval = level.exval;
    amoeba_speed = level.amoebaSpeed;
    amoeba_max = level.amoebaGrowthMax;
    plasma_speed = level.plasmaSpeed;
    magic_duration = level.magicWallTime;

    score = carry.score;
    lives = carry.lives;
    next_life_at = carry.next_life;
    events.reserve(64);

    // TileString: one character per cell; "{...}" right after a cell is its
    // extra; a short text leaves the rest empty.
    const std::string& s = level.tiles;
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        const char ch = pos < s.size() ? s[pos] : '0';
        ++pos;
        size_t ex_from = 0, ex_len = 0;
        if (pos < s.size() && s[pos] == '{') {
            const size_t close = s.find('}', pos + 1);
            ex_from = pos + 1;
            if (close == std::string::npos) {
                ex_len = s.size() - ex_from;
                pos = s.size();
            } else {
                ex_len = close - ex_from;
                pos = close + 1;
            }
        }
        const int t = symbol_type(ch);
        cell[i] = t;
        if (t == PLAYER) {
            _player_born(static_cast<int>(i));
        } else if (t == TUBE) {
            int mask = 0;
            for (size_t k = 0; k < 4 && k < ex_len; ++k)
                if (s[ex_from + k] == '1') mask |= 1 << k;
            tube_mask[i] = mask;
        } else if (is_enemy(t)) {
            want[i] = static_cast<int32_t>(rng.next_u32() % 4u);
        }
    }
    return SetupResult{};
}

void Sim::copy_from(const Sim& o) {
    if (this == &o) return;
    w = o.w;
    h = o.h;
    hunt = o.hunt;
    modern = o.modern;
    // Vector assignment reuses this simulator's storage once it is big enough.
    cell = o.cell;
    dirv = o.dirv;
    acted = o.acted;
    fallt = o.fallt;
    want = o.want;
    bomb_armed = o.bomb_armed;
    tube_mask = o.tube_mask;
    ex_begin = o.ex_begin;
    ex_time = o.ex_time;
    ex_create = o.ex_create;
    alert = o.alert;
    // The hunting scratch is never read across searches, so it is only
    // resized, not copied.
    if (_hseen.size() != o.cell.size()) {
        _hseen.assign(o.cell.size(), 0);
        _hdist.assign(o.cell.size(), 0);
        _hfirst.assign(o.cell.size(), 0);
        _hgen = 0;
    }
    rng.seed(o.rng.get_seed());
    rng.set_state(o.rng.get_state());

    ticks = o.ticks;
    quota = o.quota;
    time_left = o.time_left;
    dmval = o.dmval;
    exval = o.exval;
    collected = o.collected;
    score = o.score;
    lives = o.lives;
    next_life_at = o.next_life_at;
    unlocked = o.unlocked;
    level_complete = o.level_complete;
    player_alive = o.player_alive;
    player_idx = o.player_idx;
    player_dead_tick = o.player_dead_tick;
    time_up = o.time_up;
    push_timer = o.push_timer;
    facing_right = o.facing_right;
    events.clear();
    input = o.input;
    _sec = o._sec;
    det_start = o.det_start;
    amoeba_speed = o.amoeba_speed;
    amoeba_max = o.amoeba_max;
    amoeba_trapped = o.amoeba_trapped;
    amoeba_list = o.amoeba_list;
    amoeba_next = o.amoeba_next;
    amoeba_chosen = o.amoeba_chosen;
    plasma_speed = o.plasma_speed;
    magic_state = o.magic_state;
    magic_time = o.magic_time;
    magic_duration = o.magic_duration;
    last_target = o.last_target;
}

// ---------------------------------------------------------------------------
// The tick

void Sim::tick(const TickInput& in) {
    events.clear();
    input = in;
    if (!usable()) return;  // a refused cave stays as it is
    std::memset(acted.data(), 0, acted.size());
    amoeba_next.clear();
    bool has_amoeba = false;

    const Cells g = _cells();
    for (int y = 0; y < h; ++y) {
        const int row = y * w;
        const int row_end = row + w;
        for (int i = row; i < row_end; ++i) {
            const int t = g.cell[i];
            if (!type_sets::in(STEPPERS, t) || g.acted[i]) continue;
            const int x = i - row;
            // Fallers first, with a plain branch: they are most of what steps.
            if (is_faller(t)) {
                _fall(g, x, y, i, t);
                continue;
            }
            switch (t) {
                case PLAYER:
                    _step_player(x, y, i);
                    break;
                case EXPLOSION:
                    _step_explosion(i);
                    break;
                case START:
                    acted[i] = 1;
                    _explode(x, y, 0, PLAYER, START_EXPLOSION_TICKS);
                    break;
                case EXIT:
                    if (unlocked) {
                        cell[i] = EXIT_OPEN;
                        acted[i] = 1;
                    }
                    break;
                case PROTOZOA:
                case CAVEGULL:
                case CILLA:
                case EATER:
                case AGGRESSOR:
                    _step_enemy(x, y, i, t);
                    break;
                case AMOEBA:
                    has_amoeba = true;
                    _step_amoeba(x, y, i);
                    break;
                case PLASMA:
                    _step_plasma(x, y, i);
                    break;
                case WALL_H:
                case WALL_V:
                    _step_growing_wall(x, y, i, t);
                    break;
                case DETONATOR:
                    _step_detonator(i);
                    break;
                case LOOSE:
                    if (modern) _step_loose(x, y, i);
                    break;
                case WATER:
                case LAVA:
                    if (modern) _step_fluid(x, y, i, t);
                    break;
                default:  // inert
                    break;
            }
        }
    }

    if (player_idx >= 0) last_target = player_xy();
    _amoeba_controller(has_amoeba);
    if (modern) _lava_burn();
    ++ticks;
    _clock_step();
}

void Sim::_swap(int a, int b, int d) {
    std::swap(cell[a], cell[b]);
    dirv[b] = d;
    dirv[a] = -1;
    fallt[b] = d == 3 ? fallt[a] + 1 : 0;
    fallt[a] = 0;
    acted[a] = 1;
    acted[b] = 1;
}

void Sim::_explode(int cx, int cy, int size, int create, int time) {
    _emit(EventKind::explode, cx, cy);
    for (int a = -size; a <= size; ++a) {
        for (int b = -size; b <= size; ++b) {
            const int j = idx(cx + a, cy + b);
            const int t = cell[j];
            if (resists_blast(t)) continue;
            if (t == BOMB) {
                // Armed, not destroyed, and not marked: a bomb later in the
                // scan goes off in this same tick.
                bomb_armed[j] = 1;
                continue;
            }
            if (t == PLAYER) _player_gone(true);
            cell[j] = EXPLOSION;
            dirv[j] = -1;
            acted[j] = 1;
            ex_begin[j] = ticks;
            ex_time[j] = time;
            ex_create[j] = create;
        }
    }
}

void Sim::_step_explosion(int i) {
    acted[i] = 1;
    if (ticks > ex_begin[i] + ex_time[i]) {
        cell[i] = EMPTY;
        dirv[i] = -1;
        if (ex_create[i] >= 0) {
            cell[i] = ex_create[i];
            if (ex_create[i] == PLAYER) _player_born(i);
        }
    }
}

void Sim::_step_faller(int x, int y, int i, int t) {
    // Local array addresses: they hold for the whole tick, and the byte
    // stores would otherwise make the compiler fetch them again and again.
    int32_t* const c = cell.data();
    int32_t* const dv = dirv.data();
    int32_t* const ft = fallt.data();
    acted[i] = 1;
    if (t == BOMB && bomb_armed[i]) {
        bomb_armed[i] = 0;
        c[i] = EMPTY;
        _explode(x, y, 1, -1, EXPLOSION_TICKS);
        return;
    }
    const int b = y + 1 < h ? i + w : x;  // below, wrapped
    const int u = c[b];
    if (u == EMPTY) {
        _move(i, b, 3);
        return;
    }
    if (modern && t == BOULDER && u == WATER && ticks % WATER_PERIOD == 0) {
        _swap(i, b, 3);  // sinks one cell every second tick
        return;
    }
    const int last = dv[i];
    const int fall = ft[i];
    if (last == 3) {
        if (u != WATER) _emit(EventKind::land, x, y, fall, t);
        _impact(x, y, i, t, b);
    }
    dv[i] = -1;
    ft[i] = 0;
    if (c[i] != t) return;  // destroyed or converted by its own impact

    if (modern) {
        if (t == BOULDER && last == 3 && fall >= HEAVY_FALL && c[b] == LOOSE) {
            c[b] = EMPTY;
            dv[b] = -1;
            _emit(EventKind::crush, x, y + 1);
            return;
        }
        if ((last == 0 || last == 2) && c[b] == ICE) {
            const int nx = _nb(x, y, DX[last], 0);
            if (c[nx] == EMPTY) {
                _move(i, nx, last);
                _emit(EventKind::slide, x, y, last);
                return;
            }
        }
    }

    _roll(_cells(), x, i, b);
}

// The faller in cell i, at rest on cell b, rolls off it when it is rounded.
inline void Sim::_roll(const Cells& g, int x, int i, int b) {
    const int32_t* const c = g.cell;
    if (!is_rounded(c[b])) return;
    // Right first, then left; each needs the side and the cell under it free.
    const int dr = x + 1 < w ? 1 : 1 - w;
    if (c[i + dr] == EMPTY && c[b + dr] == EMPTY) {
        g.move(i, i + dr, 0);
        return;
    }
    const int dl = x > 0 ? -1 : w - 1;
    if (c[i + dl] == EMPTY && c[b + dl] == EMPTY) g.move(i, i + dl, 2);
}

// The faller step of the scan, with its common cases inline: falling into an
// empty cell, resting and rolling. An armed bomb, a landing and the water and
// ice of modern caves are left to _step_faller, which decides every case.
inline void Sim::_fall(const Cells& g, int x, int y, int i, int t) {
    const int b = y + 1 < h ? i + w : x;  // below, wrapped
    const int u = g.cell[b];
    if (t == BOMB && g.bomb_armed[i]) {
        _step_faller(x, y, i, t);
        return;
    }
    if (u == EMPTY) {
        g.acted[i] = 1;
        g.move(i, b, 3);
        return;
    }
    if (g.dirv[i] == 3 || (modern && (u == WATER || u == ICE))) {
        _step_faller(x, y, i, t);
        return;
    }
    g.acted[i] = 1;
    g.dirv[i] = -1;
    g.fallt[i] = 0;
    _roll(g, x, i, b);
}

// A falling object of type t in cell i comes down on cell b below it.
void Sim::_impact(int x, int y, int i, int t, int b) {
    const int u = cell[b];
    if (is_enemy(u)) _emit(EventKind::monster_down, x, y + 1);
    if (u == PLAYER || (is_enemy(u) && u != CAVEGULL)) {
        _explode(x, y + 1, 1, -1, EXPLOSION_TICKS);
    } else if (u == CAVEGULL) {
        _explode(x, y + 1, 1, DIAMOND, EXPLOSION_TICKS);
    } else if (u == BOMB) {
        cell[b] = EMPTY;
        _explode(x, y + 1, 1, -1, EXPLOSION_TICKS);
    } else if (u == FRAGILE) {
        _explode(x, y + 1, 0, -1, EXPLOSION_TICKS);
    } else if (u == ORE && t == BOULDER) {
        _explode(x, y + 1, 0, DIAMOND, EXPLOSION_TICKS);
    } else if (u == MAGIC) {
        _magic_hit(x, y, i, t, b);
    }
    if (cell[i] == t) {
        if (t == BOMB) {
            cell[i] = EMPTY;
            _explode(x, y, 1, -1, EXPLOSION_TICKS);
        } else if (t == FRAGILE) {
            _explode(x, y, 0, -1, EXPLOSION_TICKS);
        }
    }
}

void Sim::_magic_hit(int x, int y, int i, int t, int /*b*/) {
    if (magic_state == MagicState::dormant) {
        magic_state = MagicState::active;
        _emit(EventKind::magic_on, x, y + 1);
    }
    if (t != BOULDER && t != DIAMOND) return;  // stays on the wall and may roll off
    cell[i] = EMPTY;
    dirv[i] = -1;
    if (magic_state != MagicState::active) return;  // lost in an extinct wall
    const int j = idx(x, y + 2);
    if (cell[j] != EMPTY) return;  // lost: no room under the wall
    cell[j] = t == BOULDER ? DIAMOND : BOULDER;
    dirv[j] = 3;  // counts as falling
    acted[j] = 1;
    _emit(EventKind::magic_zap, x, y + 1);
}

void Sim::_step_player(int x, int y, int i) {
    acted[i] = 1;
    dirv[i] = -1;
    player_idx = i;
    if (time_up || input.suicide) {
        _explode(x, y, 1, -1, EXPLOSION_TICKS);
        return;
    }
    const int d = input.dir;
    if (d < 0 || d > 3) {  // callers pass -1..3; anything else counts as no direction
        push_timer = 0;
        return;
    }
    if (d == 0) facing_right = true;
    if (d == 2) facing_right = false;
    const int tx = x + DX[d], ty = y + DY[d];
    const int j = _nb(x, y, DX[d], DY[d]);
    const int t = cell[j];
    const bool grab = input.grab;

    if (modern && t == WATER && !grab) {  // wading: player and water change places
        _move(i, j, d);
        cell[i] = WATER;
        dirv[i] = -1;
        acted[i] = 1;
        push_timer = 0;
        _emit(EventKind::splash, tx, ty);
        return;
    }

    if (_can_enter(t)) {
        push_timer = 0;
        // A falling diamond cannot be caught from below.
        if (d == 1 && (t == DIAMOND || t == LOOSE) && dirv[j] == 3) return;
        if (t == DIRT || t == LOOSE) _emit(EventKind::dig, tx, ty);
        if (!grab) {
            _move(i, j, d);
            if (t == EMPTY) {
                _emit(EventKind::step, tx, ty, d);
            } else if (t == DIAMOND) {
                _collect(tx, ty);
            } else if (t == EXIT_OPEN) {
                cell[j] = EXIT_OPEN;
                level_complete = true;
                _player_gone(false);
            }
        } else {
            if (t == DIRT || t == LOOSE || t == FRAGILE) {
                cell[j] = EMPTY;
                dirv[j] = -1;
            } else if (t == DIAMOND) {
                cell[j] = EMPTY;
                dirv[j] = -1;
                _collect(tx, ty);
            } else if (t == EXIT_OPEN) {
                cell[i] = EMPTY;
                level_complete = true;
                _player_gone(false);
            }
        }
        return;
    }

    if (t == DETONATOR && _det_press(j) < 0) {
        det_start.emplace_back(j, ticks);
        _emit(EventKind::detonator, tx, ty);
    }

    if (t == TUBE && (tube_mask[j] & (1 << d))) {
        const int k = idx(x + 2 * DX[d], y + 2 * DY[d]);
        if (cell[k] == EMPTY) {
            _move(i, k, d);
            _emit(EventKind::tube, tx, ty);
            push_timer = 0;
            return;
        }
    }

    if (_pushable(t) && (d == 0 || d == 2)) {
        ++push_timer;
        if (push_timer >= PUSH_TICKS) {
            const int k = idx(x + 2 * DX[d], y);
            if (cell[k] == EMPTY) {
                _move(j, k, d);
                _move(i, j, d);
                _emit(EventKind::push, x, y, d);
            }
            push_timer = 0;
        }
        return;
    }
    push_timer = 0;
}

// ---------------------------------------------------------------------------
// Enemies

void Sim::_step_enemy(int x, int y, int i, int t) {
    acted[i] = 1;
    for (int d = 0; d < 4; ++d) {
        const int n = cell[_nb(x, y, DX[d], DY[d])];
        if (n == PLAYER || n == AMOEBA) {
            cell[i] = EMPTY;
            _explode(x, y, 1, t == CAVEGULL ? DIAMOND : -1, EXPLOSION_TICKS);
            return;
        }
    }
    dirv[i] = -1;
    if (hunt && player_idx >= 0) {
        const int d = _hunt_dir(i, t);
        if (d >= 0) {
            if (!alert[i]) _emit(EventKind::alert, x, y);
            alert[i] = 1;
            // Hunters other than the aggressor keep to even ticks.
            if (t == AGGRESSOR || ticks % 2 == 0) _enemy_move(x, y, i, d);
            return;
        }
        alert[i] = 0;
    }
    _wander(x, y, i, t);
}

void Sim::_wander(int x, int y, int i, int t) {
    int hd = want[i];
    auto free = [&](int d) { return _enemy_can(t, cell[_nb(x, y, DX[d], DY[d])]); };
    if (t == PROTOZOA || (t == AGGRESSOR && hunt) || t == CAVEGULL || t == EATER) {
        // Protozoa try left, straight on, right; cavegulls and eaters the
        // mirror. Three failures leave the heading reversed.
        const bool left_first = t == PROTOZOA || t == AGGRESSOR;
        const int first = left_first ? 1 : 3;
        const int next = left_first ? 3 : 1;
        hd = (hd + first) & 3;
        for (int k = 0; k < 3; ++k) {
            if (free(hd)) {
                want[i] = hd;
                _enemy_move(x, y, i, hd);
                return;
            }
            hd = (hd + next) & 3;
        }
        want[i] = hd;
        return;
    }
    if (t == CILLA) {
        if (free(hd)) {
            _enemy_move(x, y, i, hd);
        } else {
            want[i] = static_cast<int32_t>(rng.next_u32() % 4u);  // may be the blocked one again
        }
        return;
    }
    // The aggressor of a cave without hunting closes in on the player, or on
    // where the player was last seen; horizontal closing first, no wrapping.
    const CellXY tg = player_idx >= 0 ? player_xy() : last_target;
    if (tg.x < 0 || tg.y < 0) return;
    const int mx = (tg.x > x) - (tg.x < x);
    int d = -1;
    if (mx != 0 && free(mx > 0 ? 0 : 2)) d = mx > 0 ? 0 : 2;
    if (d < 0) {
        const int my = (tg.y > y) - (tg.y < y);
        if (my != 0) d = my > 0 ? 3 : 1;
    }
    if (d >= 0 && free(d)) _enemy_move(x, y, i, d);
}

void Sim::_enemy_move(int x, int y, int i, int d) {
    const int n = _nb(x, y, DX[d], DY[d]);
    if (cell[i] == EATER && (cell[n] == DIAMOND || cell[n] == FRAGILE))
        _emit(EventKind::eat, x + DX[d], y + DY[d]);
    _move(i, n, d);
}

// Breadth-first search for the first step of a shortest way (at most the
// reach in cells) that ends next to the player. It never wraps round the
// edges. Returns -1 when there is none.
int Sim::_hunt_dir(int i, int t) {
    const int reach = t == AGGRESSOR ? HUNT_RANGE_CHASER : HUNT_RANGE;
    const CellXY p = player_xy();
    const int ex = i % w, ey = i / w;
    if (std::abs(ex - p.x) + std::abs(ey - p.y) > reach + 1) return -1;
    if (_hgen == INT32_MAX) {  // generations wrapped: forget every mark once
        std::fill(_hseen.begin(), _hseen.end(), 0);
        _hgen = 0;
    }
    const int32_t gen = ++_hgen;
    _hseen[i] = gen;
    _hdist[i] = 0;
    _hfirst[i] = -1;
    _hqueue.clear();
    _hqueue.push_back(i);
    for (size_t q = 0; q < _hqueue.size(); ++q) {
        const int c = _hqueue[q];
        const int cx = c % w, cy = c / w;
        for (int d = 0; d < 4; ++d) {
            const int nx = cx + DX[d], ny = cy + DY[d];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const int n = ny * w + nx;
            if (_hseen[n] == gen) continue;
            _hseen[n] = gen;
            if (!_enemy_can(t, cell[n])) continue;
            _hdist[n] = _hdist[c] + 1;
            _hfirst[n] = c == i ? d : _hfirst[c];
            if (std::abs(nx - p.x) + std::abs(ny - p.y) == 1) return _hfirst[n];
            if (_hdist[n] < reach) _hqueue.push_back(n);
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Amoeba, plasma, growing walls, detonators

void Sim::_step_amoeba(int x, int y, int i) {
    acted[i] = 1;
    if (amoeba_trapped > 1) {
        // Enclosed (2) it turns into diamonds, too big (3) into boulders; all
        // at the first amoeba cell the scan reaches.
        const int nt = amoeba_trapped == 2 ? DIAMOND : BOULDER;
        for (size_t j = 0; j < cell.size(); ++j) {
            if (cell[j] == AMOEBA) {
                cell[j] = nt;
                dirv[j] = -1;
                acted[j] = 1;
            }
        }
        _emit(EventKind::amoeba_done, x, y, nt);
        return;
    }
    bool room = false;
    for (int d = 0; d < 4 && !room; ++d) {
        const int n = cell[_nb(x, y, DX[d], DY[d])];
        room = n == EMPTY || n == DIRT;
    }
    if (!room) return;
    amoeba_trapped = 0;
    amoeba_next.push_back(i);
    if (i != amoeba_chosen) return;
    const int d = static_cast<int>(rng.next_u32() % 4u);
    const int n = _nb(x, y, DX[d], DY[d]);
    if (cell[n] != EMPTY && cell[n] != DIRT) return;  // no second draw then
    if (static_cast<int>(rng.below(1000)) < amoeba_speed) {
        cell[n] = AMOEBA;
        dirv[n] = -1;
        acted[n] = 1;
        _emit(EventKind::amoeba_grow, x + DX[d], y + DY[d]);
        amoeba_next.clear();
    }
}

void Sim::_amoeba_controller(bool has_amoeba) {
    if (!has_amoeba) return;
    // Counted in blocks of four cells with a running count per place in the
    // block: the compiler keeps the four in one vector register.
    const int32_t* const c = cell.data();
    const size_t n = cell.size();
    int lane[4] = {0, 0, 0, 0};
    size_t j = 0;
    for (; j + 4 <= n; j += 4)
        for (int k = 0; k < 4; ++k) lane[k] += c[j + k] == AMOEBA;
    int count = lane[0] + lane[1] + lane[2] + lane[3];
    for (; j < n; ++j) count += c[j] == AMOEBA;
    if (count == 0) return;
    amoeba_list = amoeba_next;
    amoeba_chosen =
        amoeba_list.empty() ? -1 : amoeba_list[rng.next_u32() % static_cast<uint32_t>(amoeba_list.size())];
    ++amoeba_trapped;
    if (count >= amoeba_max) amoeba_trapped = 3;
}

void Sim::_step_plasma(int x, int y, int i) {
    acted[i] = 1;
    bool took = false;
    for (int d = 0; d < 4; ++d) {
        const int r = static_cast<int>(rng.below(1000));  // four draws, whatever the neighbours
        const int n = _nb(x, y, DX[d], DY[d]);
        if (r < plasma_speed && cell[n] == EMPTY) {
            cell[n] = PLASMA;
            acted[n] = 1;
            took = true;
        }
    }
    if (took) _emit(EventKind::plasma, x, y);
}

void Sim::_step_growing_wall(int x, int y, int i, int t) {
    acted[i] = 1;
    const int a = t == WALL_H ? _nb(x, y, 1, 0) : _nb(x, y, 0, 1);
    const int b = t == WALL_H ? _nb(x, y, -1, 0) : _nb(x, y, 0, -1);
    bool grew = false;
    for (int n : {a, b}) {
        if (cell[n] == EMPTY) {
            cell[n] = t;
            acted[n] = 1;
            grew = true;
        }
    }
    if (grew) _emit(EventKind::wall_grow, x, y);
}

void Sim::_step_detonator(int i) {
    acted[i] = 1;
    const int pressed = _det_press(i);
    if (pressed < 0 || ticks <= pressed + DETON_TICKS) return;
    // Boxes go off in index order. A box that an earlier box's blast has
    // already reached is an explosion cell by then and adds no blast of its
    // own: only a fired detonator makes TNT blast.
    const int n = static_cast<int>(cell.size());
    for (int j = 0; j < n; ++j) {
        if (cell[j] != TNT) continue;
        cell[j] = EMPTY;
        _explode(j % w, j / w, 1, -1, EXPLOSION_TICKS);
    }
}

// ---------------------------------------------------------------------------
// Modern materials

void Sim::_step_fluid(int x, int y, int i, int t) {
    acted[i] = 1;
    if (t == LAVA) {
        for (int d = 0; d < 4; ++d) {
            const int n = _nb(x, y, DX[d], DY[d]);
            if (cell[n] != WATER) continue;
            cell[i] = BOULDER;
            dirv[i] = -1;
            cell[n] = EMPTY;
            dirv[n] = -1;
            acted[n] = 1;
            _emit(EventKind::steam, x + DX[d], y + DY[d]);
            return;
        }
    }
    const int period = t == WATER ? WATER_PERIOD : LAVA_PERIOD;
    if (ticks % period != 0) return;  // the last move's mark stays
    const int b = _nb(x, y, 0, 1);
    if (cell[b] == EMPTY) {
        _move(i, b, 3);
        return;
    }
    dirv[i] = -1;
    fallt[i] = 0;
    // Only towards a drop; the side tried first alternates with place and time.
    const int first = (x + y + ticks / period) % 2 == 0 ? 1 : -1;
    for (int side : {first, -first}) {
        const int n = _nb(x, y, side, 0);
        if (cell[n] == EMPTY && cell[_nb(x, y, side, 1)] == EMPTY) {
            _move(i, n, side > 0 ? 0 : 2);
            return;
        }
    }
}

void Sim::_step_loose(int x, int y, int i) {
    acted[i] = 1;
    const int b = _nb(x, y, 0, 1);
    if (cell[b] == EMPTY) {
        _move(i, b, 3);
        return;
    }
    if (dirv[i] == 3) _emit(EventKind::land, x, y, fallt[i], LOOSE);
    dirv[i] = -1;
    fallt[i] = 0;
}

void Sim::_lava_burn() {
    if (!player_alive || player_idx < 0) return;
    const int px = player_idx % w, py = player_idx / w;
    for (int d = 0; d < 4; ++d) {
        if (cell[_nb(px, py, DX[d], DY[d])] == LAVA) {
            _emit(EventKind::burn, px, py);
            _explode(px, py, 1, -1, EXPLOSION_TICKS);
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Score, lives, the player's coming and going, the clock

void Sim::_player_born(int i) {
    player_idx = i;
    player_alive = true;
    if (quota == 0) unlocked = true;
}

void Sim::_collect(int cx, int cy) {
    ++collected;
    _emit(EventKind::collect, cx, cy);
    if (collected == quota) unlocked = true;
    // With quota 0 there is no "beyond the quota": every diamond is worth dmval.
    score = _sat_add(score, (quota == 0 || collected <= quota) ? dmval : exval);
    _check_life();
}

void Sim::_check_life() {
    if (score < next_life_at) return;
    // The thresholds from next_life_at up to the score, counted at once
    // rather than one by one, so no score makes this a long loop. The last
    // one is the highest whose successor still fits an int: past it the
    // threshold could not be held and no further life is given.
    constexpr int64_t LAST = INT32_MAX - EXTRA_LIFE_EVERY;
    if (next_life_at > LAST) return;
    const int64_t crossed = (std::min<int64_t>(score, LAST) - next_life_at) / EXTRA_LIFE_EVERY + 1;
    next_life_at = static_cast<int>(next_life_at + crossed * EXTRA_LIFE_EVERY);
    lives = _sat_add(lives, crossed);
    for (int64_t k = 0; k < std::min<int64_t>(crossed, MAX_LIFE_EVENTS); ++k) _emit(EventKind::life, 0, 0);
}

void Sim::_player_gone(bool died) {
    player_alive = false;
    player_idx = -1;
    if (died && !level_complete) player_dead_tick = ticks;
}

void Sim::_clock_step() {
    if (!player_alive || level_complete) return;
    if (++_sec < TICKS_PER_SECOND) return;
    _sec = 0;
    if (magic_state == MagicState::active) {
        ++magic_time;
        if (magic_time > magic_duration) {
            magic_state = MagicState::extinct;
            _emit(EventKind::magic_off, 0, 0);
        }
    }
    if (time_left > 0) {
        --time_left;
        if (time_left == 0) time_up = true;
    }
}

bool Sim::bonus_step() {
    // Tested before the count goes down, so no clock value can wrap.
    if (time_left <= 1) {
        time_left = 0;
        return false;
    }
    --time_left;
    score = _sat_add(score, 1);
    _check_life();
    return true;
}

}  // namespace zumro::cave
