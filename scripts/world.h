// The dig adventure's cell world: a grid of thirteen materials that falls,
// flows, burns and caves in.
//
//   zumro::dig::World w;
//   w.setup(448, 720);
//   w.generate(seed, opts);        // a level's underground, the same for the same seed
//   WorkerPool pool(World::step_workers());
//   w.set_pool(&pool);             // optional: phases of more than four chunks on workers
//   w.step();                      // once per physics tick; then read events, burns, impact
//   auto got = w.carve(x, y, 2.5, World::DIG_PICK);
//
// Cells are bytes in flat arrays indexed y * W + x, y downward. The grid is cut
// into 16 x 16 chunks; a chunk that moved nothing for 24 steps sleeps until
// something near it changes. The step runs in four checkerboard phases of
// awake chunks: chunks of one phase lie a whole chunk apart and a rule reaches
// at most 6 cells sideways, 5 down and 1 up, so they never touch the same cell.
//
// Threading: every function is for one thread at a time (the owner's; a fresh
// world may be generated on a worker while nobody else uses it). Inside step(),
// a phase with more than four chunks runs as one group task on the pool given
// to set_pool() (when `threaded` is on), claimed a row of chunks at a time, so
// a phase of one row stays on the calling thread. The tasks write only their
// own cells, their own chunk_moves/chunk_impact entries, neighbours'
// awake/quiet flags by atomic stores of equal values, and events/burns under
// the world's mutex.
// The cells after a step do not depend on the pool; only the order of entries
// in events and burns may. The pool must outlive every step that uses it.
//
// A World is a value: copies are independent worlds (sharing the pool pointer).
//
// Errors: none. Reads outside the grid give BEDROCK; writes outside it, bad
// materials, and writes to the bedrock frame of a generated world are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/jobs.h"

namespace zumro::dig {

// What one step reported: kind is always "steam", at the water cell that
// boiled away against lava.
struct CellEvent {
    std::string kind;
    int x = 0;
    int y = 0;
    bool operator==(const CellEvent&) const = default;
};

struct CarveResult {
    int gold = 0;     // gold cells taken, falling gold included
    int diamond = 0;  // diamond cells taken, falling diamonds included
    int cells = 0;    // every cell removed
};

// Generation options; what a level leaves out takes these defaults.
struct WorldOptions {
    int water = 16;        // water basins wanted
    int lava = 10;         // lava basins wanted
    int gas = 14;          // gas pockets wanted
    int lava_depth = 380;  // least depth below row 70 of a lava basin's start
};

class World {
public:
    // Materials: the numbers are shared with the terrain drawing and the
    // sound scan.
    static constexpr int AIR = 0, DIRT = 1, SAND = 2, ROCK = 3, WATER = 4, LAVA = 5, GOLD = 6, BEDROCK = 7,
                         DIAMOND = 8, FALLING = 9, STEAM = 10, GAS = 11, FIRE = 12;
    static constexpr int MATERIALS = 13;

    static constexpr int CHUNK = 16;          // cells
    static constexpr int SLEEP_TICKS = 24;    // quiet steps before a chunk sleeps
    static constexpr int WATER_FLOW = 6;      // cells sideways per step
    static constexpr int LAVA_FLOW = 2;       // cells sideways per step
    static constexpr int MAX_FALL_SPEED = 5;  // cells per step
    static constexpr int MAX_SPAN = 12;       // highest support cost that still holds
    static constexpr int LOW_ROOF = 8;        // cells
    static constexpr int SUPPORT_EVERY = 6;   // steps between cave-in tests
    static constexpr int HOP_LIMIT = 12;      // sideways flows per wake epoch
    static constexpr int EDGE = 2;            // border band of a chunk, cells
    static constexpr int DIG_PICK = 0, DIG_DRILL = 1, DIG_BLAST = 2;
    static constexpr int SPAWN_SURFACE = 70;  // the camp's surface row
    static constexpr int64_t UNSEEDED = 12345;

    // 1 for the materials the step looks at.
    static constexpr uint8_t mover[16] = {0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0};

    static bool is_solid(int m) {
        return m == DIRT || m == SAND || m == ROCK || m == GOLD || m == BEDROCK || m == DIAMOND ||
               m == FALLING;
    }

    // --- grid -------------------------------------------------------------
    void setup(int w, int h);
    int get_cell(int x, int y) const;
    bool in_bounds(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }
    // Columns 0 and W-1 and the bottom three rows: bedrock in a generated
    // world, and never written once it is generated.
    bool is_frame(int x, int y) const;
    void set_cell(int x, int y, int m);
    void wake(int x, int y);
    void mark_dirty(int x, int y);
    void mark_rect_dirty(int x0, int y0, int x1, int y1);
    int count(int m) const;
    int _rand();
    // Seeds the world generator as generate() does: seed * 7919 + 17.
    void _seed_rand(int64_t seed);

    // --- step -------------------------------------------------------------
    void step();
    void set_pool(WorkerPool* pool) { _pool = pool; }
    // The workers the pool for the step should have on a machine with that
    // many hardware threads (the caller of step() is one more): as many as
    // the phases keep busy, measured, not one per core.
    static int step_workers(int hardware_threads = WorkerPool::hardware_threads());
    void _task_phase(int idx);
    void _process_chunk(int k);

    // --- cave-in and carving ----------------------------------------------
    int support_pass(int rx0, int ry0, int rx1, int ry1);
    int _support_slice();
    CarveResult carve(double cx, double cy, double r, int mode = DIG_PICK);

    // --- generation -------------------------------------------------------
    void generate(int64_t seed, const WorldOptions& opts = {});
    int _fill_basin(int sx, int sy, int rows, int mat);
    int _fill_gas_pocket(int sx, int sy, int limit);

    // --- state ------------------------------------------------------------
    int W = 0, H = 0, CW = 0, CHH = 0;
    std::vector<uint8_t> cells, moved, vel, orig;
    std::vector<uint8_t> awake;
    std::vector<uint32_t> quiet;
    std::vector<uint8_t> wake_epoch;
    std::vector<uint8_t> dirty_chunks;
    int dirty_count = 0;
    std::vector<int32_t> chunk_moves, chunk_impact;

    int64_t tick = 0;
    int stamp = 0;
    int64_t rs = UNSEEDED;
    bool threaded = true;
    bool generated = false;  // the bedrock frame stands and is kept

    std::vector<CellEvent> events;
    std::vector<int32_t> burns;
    int collapse_cells = 0;
    int impact = 0, impact_x = 0, impact_y = 0;
    int64_t last_step_us = 0;

private:
    // The state of one chunk's pass: origin, stamp, wake epoch, generator
    // and what the pass did so far.
    struct ChunkWork {
        int bx = 0, by = 0;
        uint8_t st = 0, ep = 0;
        uint64_t r = 0;
        int moves = 0, hit = 0;
        bool edge = false;
    };
    void _apply_rule(ChunkWork& cw, int x, int y);
    uint8_t _look(int x, int y) const;
    void _wake_chunk(int kx, int ky);
    void _mark_chunk(int k);
    int _flood(int sx, int sy, int top, int limit, bool fill, uint8_t mat);

    // A copy of the world gets a lock of its own.
    struct FreshMutex {
        Mutex m;
        FreshMutex() = default;
        FreshMutex(const FreshMutex&) {}
        FreshMutex& operator=(const FreshMutex&) { return *this; }
    };
    FreshMutex _mutex;  // guards events and burns during the phases
    WorkerPool* _pool = nullptr;
    std::vector<int> _phase[4];
    const std::vector<int>* _running = nullptr;

    // Scratch reused between calls so a steady step allocates nothing.
    std::vector<int32_t> _cost;
    std::vector<int32_t> _bucket[MAX_SPAN + 2];
    std::vector<int> _stack;
    std::vector<int> _found;
    std::vector<uint32_t> _seen;
    uint32_t _seen_mark = 0;
};

}  // namespace zumro::dig
