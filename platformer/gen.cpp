/*
 * Builds a level as a list of tile columns, laid from left to right. Each piece appends ground or
 * air at the current ground row _gt and stamps its objects into the new columns, so a piece needs
 * to know nothing about its neighbours. make() resets this state, lays the start, lets one of two
 * choosers add the middle pieces and finishes with the end; rows() then turns columns into rows.
 * The generator is seeded from the arguments of make() alone, so adding, dropping or reordering a
 * random draw changes the rest of the level.
 */
#include "platformer/gen.h"

#include <algorithm>

namespace zumro::plat {

void Gen::_use(const char* word) {
    // Each word is kept once, in order of first use; the choosers also ask this list whether a
    // tunnel has been laid.
    if (!_used(word)) _uses.emplace_back(word);
}

bool Gen::_used(const char* word) const {
    return std::find(_uses.begin(), _uses.end(), word) != _uses.end();
}

// An object stands in column x0 + dx of the piece just laid, `height` tiles
// above the ground; one beyond the piece is dropped.
void Gen::_place(int x0, int n, const std::vector<Obj>& objects) {
    for (const Obj& o : objects) {
        // Height 0 is the row just above the ground: with _gt = 8, height 0 is row 7 and height 2
        // is row 5.
        int row = _gt - 1 - o.height;
        if (o.dx < 0 || o.dx >= n || row < 0 || row >= H) continue;
        _cols[x0 + o.dx][row] = o.ch;
    }
}

int Gen::_flat(int n, const std::vector<Obj>& objects, int rise) {
    // Rows count downward, so a positive rise makes _gt smaller: 9 with a rise of 2 becomes 7. At
    // the limits 5 and 10 a further step comes out shorter or flat.
    _gt = std::clamp(_gt - rise, 5, 10);
    int x0 = static_cast<int>(_cols.size());
    for (int i = 0; i < n; ++i) {
        Column c;
        for (int y = 0; y < H; ++y) c[y] = y >= _gt ? '#' : '.';
        _cols.push_back(c);
    }
    _place(x0, n, objects);
    return x0;
}

// _gt is left alone, so the ground goes on at the same height behind the gap.
int Gen::_gap(int n, const std::vector<Plank>& planks, const std::vector<Obj>& objects) {
    int x0 = static_cast<int>(_cols.size());
    Column air;
    air.fill('.');
    _cols.insert(_cols.end(), n, air);
    for (const Plank& p : planks) {
        // A plank of height 0 lies in the ground row itself, level with the banks, one row lower
        // than an object of height 0.
        int row = _gt - p.height;
        if (row < 0 || row >= H) continue;
        for (int dx = std::max(p.dx, 0); dx < std::min(p.dx + p.length, n); ++dx) _cols[x0 + dx][row] = '=';
    }
    _place(x0, n, objects);
    return x0;
}

void Gen::_roof(int n, const std::vector<Obj>& objects) {
    int x0 = _flat(n, objects);
    // Five rows stay free between roof and ground: with _gt = 8 the roof fills rows 0 to 2, and
    // rows 3 to 7 are open.
    for (int x = x0; x < x0 + n; ++x)
        for (int y = 0; y <= _gt - 6; ++y) _cols[x][y] = '#';
    _use("roof");
}

void Gen::_gems_line(std::vector<Obj>& out, int dx0, int n, int height) {
    for (int i = 0; i < n; ++i) out.push_back({dx0 + i, 'o', height});
}

TileRows Gen::rows() const {
    TileRows out(H, std::string(_cols.size(), '.'));
    for (size_t x = 0; x < _cols.size(); ++x)
        for (int y = 0; y < H; ++y) out[y][x] = _cols[x][y];
    return out;
}

void Gen::_piece_run() {
    int n = _pick(5, 9);
    std::vector<Obj> gems;
    if (_roll() < 0.7) {
        int k = _pick(2, 4);
        _gems_line(gems, 1, k, _pick(0, 1));
    }
    _flat(n, gems);
}

void Gen::_piece_gap(int gmax) {
    _use("gap");
    int w = _pick(2, gmax);
    std::vector<Obj> gem;
    if (_roll() < 0.6) gem.push_back({w / 2, 'o', 2});
    // A gap of four or more tiles gets a longer run-up, five columns in place of two.
    _flat(w >= 4 ? 5 : 2);
    _gap(w, {}, gem);
    _flat(_pick(3, 5));
}

void Gen::_piece_planks(int gmax) {
    _use("planks");
    int w = _pick(5, 5 + gmax);
    std::vector<Plank> planks;
    int dx = 1, height = 0;
    // The bound w - 1 leaves room for both tiles of a plank. With w = 7 the first covers columns 1
    // and 2, the next starts at 4 or 5, and then the loop ends.
    while (dx < w - 1) {
        planks.push_back({dx, 2, height});
        dx += 2 + _pick(1, 2);
        height = _pick(0, 1);
    }
    _flat(2);
    _gap(w, planks, {{w / 2, 'o', 2}});
    _flat(4);
}

void Gen::_piece_step(bool up) {
    _use("step");
    int k = _pick(1, 2);
    _flat(_pick(4, 6), {}, up ? k : -k);
}

void Gen::_piece_bugs(int count) {
    _use("bug");
    // The piece grows by 3 per bug while the bugs stand 4 apart, which still fits for the counts
    // used: four bugs need column 15 of 20.
    int n = 8 + 3 * count;
    std::vector<Obj> objs;
    for (int i = 0; i < count; ++i) objs.push_back({3 + 4 * i, 'e', 0});
    if (_roll() < 0.5) objs.push_back({n - 2, 'o', 1});
    _flat(n, objs);
}

void Gen::_piece_thorns() {
    _use("thorns");
    _flat(4);
    int k = _pick(1, 2);
    std::vector<Obj> objs;
    if (k == 1) objs.push_back({0, 'o', 2});
    for (int dx = 1; dx <= k; ++dx) objs.push_back({dx, '^', 0});
    // The thorns fill columns 1 to k, which leaves one clear column before them and two after.
    _flat(k + 3, objs);
    _flat(3);
}

void Gen::_piece_spring() {
    _use("spring");
    _flat(5, {{2, 'J', 0}});
    // The gems form an arc over the ground that follows the spring.
    _flat(6, {{1, 'o', 3}, {2, 'o', 4}, {3, 'o', 4}, {4, 'o', 4}, {5, 'o', 3}});
}

void Gen::_piece_wasps(int count) {
    _use("wasp");
    int n = 12 + 3 * count;
    std::vector<Obj> objs;
    for (int i = 0; i < count; ++i) objs.push_back({6 + 8 * i, 'w', 3});
    objs.push_back({4, 'o', 0});
    _flat(n, objs);
}

void Gen::_piece_fire(int count) {
    _use("fire");
    _flat(6);
    for (int i = 0; i < count; ++i) {
        int x0 = _flat(3);
        // The vent replaces the top ground tile in the middle of three columns, so it is set after
        // _flat() has filled that row.
        _cols[x0 + 1][_gt] = 'F';
        std::vector<Obj> gem;
        if (_roll() < 0.5) gem.push_back({0, 'o', 3});
        _flat(2, gem);
    }
    _flat(3);
}

void Gen::_piece_tunnel() {
    _use("tunnel");
    _flat(4);
    int in = _flat(3);
    // Both tunnel ends replace a top ground tile, and no piece between them passes a rise, so they
    // lie in the same row.
    _cols[in + 1][_gt] = 'T';
    _gap(_pick(3, 4));
    _flat(1, {{0, 'o', 1}});
    int out = _flat(4);
    _cols[out + 1][_gt] = 't';
    std::vector<Obj> gems;
    _gems_line(gems, 0, 3, 1);
    _flat(3, gems);
}

void Gen::_piece_cave() {
    _flat(3);
    _roof(_pick(8, 13), {{2, 'o', 0}, {3, 'o', 0}, {4, 'o', 0}});
    _flat(3);
}

void Gen::_piece_checkpoint() {
    _flat(5, {{2, 'C', 0}});
}

void Gen::_ladder(int g, int count, int half, int gmax) {
    for (int i = 0; i < count; ++i) {
        // Drawn before the checkpoint test, so the checkpoint uses up a draw too. The one roll is
        // compared with rising limits, and the share of a kind that is not open yet passes to the
        // next open one: a roll of 0.25 gives bugs at g = 3 but a gap at g = 2.
        double roll = _roll();
        if (i == half) {
            _piece_checkpoint();
        } else if (g >= 5 && !_used("tunnel") && roll < 0.12) {
            _piece_tunnel();
        } else if (g >= 3 && roll < 0.30) {
            _piece_bugs(g >= 15 && _roll() < 0.5 ? 2 : 1);
        } else if (g >= 8 && roll < 0.42) {
            _piece_wasps(g >= 18 ? 2 : 1);
        } else if (g >= 12 && roll < 0.52) {
            _piece_fire(g >= 17 ? 2 : 1);
        } else if (g >= 6 && roll < 0.60) {
            _piece_thorns();
        } else if (g >= 4 && roll < 0.68) {
            _piece_spring();
        } else if (g >= 9 && roll < 0.76) {
            _piece_cave();
        } else if (g >= 7 && roll < 0.84) {
            _piece_planks(gmax);
        } else if (roll < 0.92) {
            _piece_gap(gmax);
        } else if (roll < 0.97) {
            _piece_step(i % 2 == 0);
        } else {
            _piece_run();
        }
    }
    // From g = 6 on a level has a tunnel even if no roll chose one.
    if (g >= 6 && !_used("tunnel")) _piece_tunnel();
}

namespace {

// The order is the index into BASE and the columns of LIKES, so all three must change together;
// KINDS is the count.
enum Kind { BUG, WASP, FIRE, THORNS, SPRING, CAVE, PLANKS, GAP, TUNNEL, STEP, RUN, KINDS };

// Relative weights, which need not add up to 100: they sum to 103, so in the first land a bug
// piece has a chance of 18 in 103.
constexpr double BASE[KINDS] = {18, 12, 10, 8, 8, 8, 8, 16, 6, 5, 4};

// Per-land factors; step and run have none.
constexpr double LIKES[5][KINDS] = {
    //  bug  wasp fire thorns spring cave planks gap tunnel step run
    {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0},
    {1.0, 1.6, 0.4, 0.6, 1.0, 2.5, 0.8, 1.0, 2.2, 1.0, 1.0},
    {1.0, 0.8, 2.4, 2.0, 0.8, 0.6, 1.0, 1.3, 0.8, 1.0, 1.0},
    {1.2, 0.7, 0.3, 1.2, 2.0, 1.4, 2.0, 1.2, 1.2, 1.0, 1.0},
    {0.7, 2.0, 0.8, 0.8, 2.2, 0.4, 3.0, 1.5, 1.0, 1.0, 1.0},
};

}  // namespace

void Gen::_land_choice(int g, int land, int count, int half, int gmax) {
    // Each comparison adds 0 or 1, so g = 60 gives 3 bugs, 3 wasps and 3 vents.
    const int bugs = 1 + (g >= 25) + (g >= 55) + (g >= 85);
    const int wasps = 1 + (g >= 28) + (g >= 60) + (g >= 88);
    const int vents = 1 + (g >= 27) + (g >= 58) + (g >= 86);
    for (int i = 0; i < count; ++i) {
        if (i == half) {
            _piece_checkpoint();
            continue;
        }
        double weight[KINDS];
        double sum = 0;
        for (int k = 0; k < KINDS; ++k) {
            weight[k] = BASE[k] * LIKES[land][k];
            // Once a tunnel is laid, another remains possible at a fifth of its weight.
            if (k == TUNNEL && _used("tunnel")) weight[k] *= 0.2;
            sum += weight[k];
        }
        // The roll is scaled to the sum and the weights are taken off until it reaches 0. In the
        // first land with no tunnel yet, 0.35 gives 36.05; less 18, 12 and 10 it falls below 0 at
        // FIRE. RUN is the fallback if rounding leaves a remainder.
        double roll = _roll() * sum;
        int kind = RUN;
        for (int k = 0; k < KINDS; ++k) {
            roll -= weight[k];
            if (roll <= 0) {
                kind = k;
                break;
            }
        }
        switch (kind) {
            case BUG:
                _piece_bugs(_roll() < 0.6 ? bugs : 1);
                break;
            case WASP:
                _piece_wasps(wasps);
                break;
            case FIRE:
                _piece_fire(vents);
                break;
            case THORNS:
                _piece_thorns();
                break;
            case SPRING:
                _piece_spring();
                break;
            case CAVE:
                _piece_cave();
                break;
            case PLANKS:
                _piece_planks(gmax);
                break;
            case GAP:
                _piece_gap(gmax);
                break;
            case TUNNEL:
                _piece_tunnel();
                break;
            case STEP:
                _piece_step(i % 2 == 0);
                break;
            default:
                _piece_run();
                break;
        }
        if (g >= 50 && _roll() < 0.3) _piece_gap(gmax);
    }
    if (!_used("tunnel")) _piece_tunnel();
}

GenLevel Gen::make(int g, int seed_try) {
    // Seeded with g as passed in, before it is remapped below, so that levels mapped to the same
    // difficulty still differ. The 64-bit casts keep the products from overflowing int.
    _rng.seed(
        static_cast<uint64_t>(1000 + 37 * static_cast<int64_t>(g) + 7919 * static_cast<int64_t>(seed_try)));
    _cols.clear();
    _uses.clear();
    _gt = GROUND;

    int land = std::clamp(g / 20, 0, 4);
    bool env = g >= 100;
    if (env) {
        int e = (g - 100) / 5, k = (g - 100) % 5;
        land = e < 10 ? 0 : 1;
        // From here on g is a difficulty, not the level's number: 113 gives e = 2 and k = 3, hence
        // 14 + 10 + 9 = 33. The last of each five gets 4 more.
        g = 14 + 5 * e + 3 * k + (k == 4 ? 4 : 0);
    }
    int gmax = g < 4 ? 2 : g < 45 ? 3 : 4;

    _flat(8, {{2, 'S', 0}, {5, 'o', 0}, {6, 'o', 0}});
    // The count rises within each five levels and drops back a little at the next: g = 19 gives 14
    // pieces, g = 20 gives 11.
    int count = 7 + g / 5 + g % 5;
    int half = count / 2;
    // The env test matters for levels such as 100, whose remapped g of 14 would otherwise select
    // the ladder.
    if (g < 20 && !env)
        _ladder(g, count, half, gmax);
    else
        _land_choice(g, land, count, half, gmax);

    _flat(6, {{3, 'D', 0}});
    _flat(4);

    GenLevel out;
    out.rows = rows();
    // Gems are counted in the finished rows, so one that _place() dropped is not included.
    for (const std::string& r : out.rows) out.gems += static_cast<int>(std::count(r.begin(), r.end(), 'o'));
    out.uses = _uses;
    return out;
}

}  // namespace zumro::plat
