// Small helpers for cave tests: a cave from rows of tile characters, a grid
// printed back in tile characters, and a hash of a simulator's whole state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classic/scripts/sim.h"

namespace zumro::cave::test {

// Rows are joined without separators and the width comes from the first, so all rows must be
// equally long. {"a1042", "9lm3b"} becomes 5 by 2 with tiles "a10429lm3b"; no rows give a 0 by 0
// cave.
inline CaveDef cave_of(const std::vector<std::string>& rows, int quota = 0) {
    CaveDef c;
    c.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    c.height = static_cast<int>(rows.size());
    for (const auto& r : rows) c.tiles += r;
    c.quota = quota;
    return c;
}

// The grid in tile characters; an open exit shows as 'x', an explosion as '!'.
inline std::vector<std::string> rows_of(const Sim& s) {
    // Indexed by cell type, so the order must follow the type numbering. These are tile
    // characters, unlike the picture alphabet of Replay::render.
    static const char by_type[32] = {'0', '2', '3', '4', '9', 'a', 'l', 'm', 'x', '1', '!',
                                     '?', 'I', 'L', 'W', 'V', '5', '6', '7', '8', 'b', 'c',
                                     'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'o', 'p'};
    std::vector<std::string> out;
    for (int y = 0; y < s.h; ++y) {
        std::string r;
        for (int x = 0; x < s.w; ++x) {
            const int t = s.cell[y * s.w + x];
            // The range check keeps a bad type from reading past the table; 99 prints as '#'.
            r += (t >= 0 && t < 32) ? by_type[t] : '#';
        }
        out.push_back(r);
    }
    return out;
}

inline int count_type(const Sim& s, int t) {
    int n = 0;
    for (int v : s.cell) n += v == t;
    return n;
}

// Stored order and repeats are kept, so comparing with a list checks both.
inline std::vector<EventKind> kinds_of(const Sim& s) {
    std::vector<EventKind> k;
    for (const auto& e : s.events) k.push_back(e.kind);
    return k;
}

inline bool has_event(const Sim& s, EventKind k) {
    for (const auto& e : s.events)
        if (e.kind == k) return true;
    return false;
}

// The same input is held for all n ticks. Events are those of the latest tick, so afterwards only
// the last tick's can be seen.
inline void run_ticks(Sim& s, int n, TickInput in = {}) {
    for (int i = 0; i < n; ++i) s.tick(in);
}

// FNV-1a over every per-cell array (scratch excluded) and the scalar state.
inline uint64_t state_hash(const Sim& s) {
    uint64_t h = 1469598103934665603ull;
    // Each value is widened to 64 bits and fed lowest byte first, so neither field width nor
    // machine byte order changes the hash.
    auto mix = [&](int64_t v) {
        for (int b = 0; b < 8; ++b) {
            h ^= static_cast<uint8_t>(v >> (8 * b));
            h *= 1099511628211ull;
        }
    };
    auto mix_vec = [&](const auto& v) {
        // The length goes in first to mark where an array ends: {1}, {2, 3} feeds 1 1 2 2 3, but
        // {1, 2}, {3} feeds 2 1 2 1 3.
        mix(static_cast<int64_t>(v.size()));
        for (auto e : v) mix(static_cast<int64_t>(e));
    };
    mix(s.w);
    mix(s.h);
    mix_vec(s.cell);
    mix_vec(s.dirv);
    mix_vec(s.fallt);
    mix_vec(s.want);
    mix_vec(s.bomb_armed);
    mix_vec(s.tube_mask);
    mix_vec(s.ex_begin);
    mix_vec(s.ex_time);
    mix_vec(s.ex_create);
    mix_vec(s.alert);
    // Two equal grids with different generator states would part at the next draw, so the state
    // counts too.
    mix(static_cast<int64_t>(s.rng.get_state()));
    // The casts give the braced list the single element type it needs.
    for (int64_t v : {int64_t(s.ticks),          int64_t(s.collected),
                      int64_t(s.score),          int64_t(s.lives),
                      int64_t(s.next_life_at),   int64_t(s.unlocked),
                      int64_t(s.level_complete), int64_t(s.player_alive),
                      int64_t(s.player_idx),     int64_t(s.player_dead_tick),
                      int64_t(s.time_up),        int64_t(s.time_left),
                      int64_t(s._sec),           int64_t(s.push_timer),
                      int64_t(s.amoeba_trapped), int64_t(s.amoeba_chosen),
                      int64_t(s.magic_state),    int64_t(s.magic_time),
                      int64_t(s.last_target.x),  int64_t(s.last_target.y)})
        mix(v);
    mix_vec(s.amoeba_list);
    for (const auto& [c, t] : s.det_start) {
        mix(c);
        mix(t);
    }
    // Both extra slots are mixed whatever extra_count says, so a value left in an unused slot
    // changes the hash.
    for (const auto& e : s.events) {
        mix(static_cast<int>(e.kind));
        mix(e.x);
        mix(e.y);
        mix(e.extra_count);
        mix(e.extra[0]);
        mix(e.extra[1]);
    }
    return h;
}

}  // namespace zumro::cave::test
