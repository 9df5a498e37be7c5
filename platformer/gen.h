// The run mode's level generator.
//
// make(g, seed_try) lays a 12-row level for level index g from left to right:
// an opening with the start, a sequence of pieces (pits, plank bridges,
// steps, bugs, wasps, fire vents, thorns, springs, caves, pipe tunnels, plain
// runs and a checkpoint half way) and an ending with the goal. The first
// land's levels climb a ladder that opens one kind of piece after another;
// later levels pick pieces by weights that each land tilts its own way.
// Another seed_try gives another layout of the same level.
//
//   Gen gen;
//   GenLevel lv = gen.make(42, 0);   // lv.rows, lv.gems, lv.uses
//
// Every draw comes from one zumro::Random seeded per call, so the same g and
// seed_try always give the same rows. One object makes any number of levels
// in any order; use one object per thread.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/random.h"
#include "platformer/levels_data.h"

namespace zumro::plat {

struct GenLevel {
    TileRows rows;
    int gems = 0;
    std::vector<std::string> uses;  // kinds of piece laid, in order of first use
};

class Gen {
public:
    static constexpr int H = 12;
    static constexpr int GROUND = 9;

    GenLevel make(int g, int seed_try = 0);
    TileRows rows() const;

private:
    friend struct GenProbe;  // tests lay single pieces

    using Column = std::array<char, H>;
    struct Obj {
        int dx;
        char ch;
        int height;
    };
    struct Plank {
        int dx;
        int length;
        int height;
    };

    std::vector<Column> _cols;
    int _gt = GROUND;
    Random _rng;
    std::vector<std::string> _uses;

    double _roll() { return _rng.next_double(); }
    int _pick(int a, int b) { return static_cast<int>(_rng.range(a, b)); }
    void _use(const char* word);
    bool _used(const char* word) const;

    void _place(int x0, int n, const std::vector<Obj>& objects);
    int _flat(int n, const std::vector<Obj>& objects = {}, int rise = 0);
    int _gap(int n, const std::vector<Plank>& planks = {}, const std::vector<Obj>& objects = {});
    void _roof(int n, const std::vector<Obj>& objects);
    static void _gems_line(std::vector<Obj>& out, int dx0, int n, int height);

    void _piece_run();
    void _piece_gap(int gmax);
    void _piece_planks(int gmax);
    void _piece_step(bool up);
    void _piece_bugs(int count);
    void _piece_thorns();
    void _piece_spring();
    void _piece_wasps(int count);
    void _piece_fire(int count);
    void _piece_tunnel();
    void _piece_cave();
    void _piece_checkpoint();

    void _ladder(int g, int count, int half, int gmax);
    void _land_choice(int g, int land, int count, int half, int gmax);
};

}  // namespace zumro::plat
