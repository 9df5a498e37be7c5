/*
 * Simulates a grid of material cells that fall, flow, burn and cave in, and also generates the
 * grid and carves holes in it. setup comes first because it sizes every array the rest indexes;
 * generate then fills the grid, and each step advances it by one tick. A step checks support
 * around changed chunks, runs the awake chunks in four phases that may be shared among threads,
 * and then merges the per-chunk results on the calling thread. Edits wake chunks so that movers
 * are looked at again, and mark chunks dirty where support may have changed. The cell arrays share
 * the index y * W + x, and vel and orig change meaning with the material, so they have to be
 * updated together.
 */
#include "scripts/world.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "engine/noise.h"

namespace zumro::dig {

namespace {

// Marks a cell that no support has reached. It has to stay above MAX_SPAN, because real costs run
// from 0 to MAX_SPAN.
constexpr int32_t UNREACHED = 100000;
// Keeps generator states to 31 bits, both for _rand and for the per-chunk draws of a step.
constexpr uint64_t MASK31 = 0x7FFFFFFFull;
// The four side neighbours that lava and fire reach.
constexpr int NX[4] = {1, -1, 0, 0};
// The order is right, left, down, up. It matters for lava, which reacts with the first water it
// finds and then stops looking.
constexpr int NY[4] = {0, 0, 1, -1};

inline bool is_earth(int m) {
    // These are the materials that pass support on in support_pass. Sand is among them although
    // that pass never releases it.
    return m == World::DIRT || m == World::GOLD || m == World::DIAMOND || m == World::SAND;
}

// A fall passes through air, liquids, steam, gas and fire.
inline bool passable(int m) {
    // Relies on the order of the material numbers: whatever is numbered from STEAM upwards can be
    // fallen through, including a material added there later.
    return m == World::AIR || m == World::WATER || m == World::LAVA || m >= World::STEAM;
}

inline bool in_band(int lx, int ly) {
    // Takes coordinates relative to the chunk's corner. A target in the next chunk also counts: lx
    // = -1 is below EDGE, and lx = CHUNK is above the upper limit.
    return lx < World::EDGE || lx >= World::CHUNK - World::EDGE || ly < World::EDGE ||
           ly >= World::CHUNK - World::EDGE;
}

// Chunk flags of neighbours are written by several tasks of one phase at
// once, always with the same value and read by nobody else until the phase
// ends. A flag that already holds the value is left alone: these few cache
// lines are shared by every thread, and a store would take each line away
// from the others even when it changes nothing.
template <class T>
inline void store_flag(T& f, T v) {
    // Relaxed order is enough because a flag carries only its own value; no other data is
    // published through it.
    std::atomic_ref<T> a(f);
    if (a.load(std::memory_order_relaxed) != v) a.store(v, std::memory_order_relaxed);
}

// The steady clock never jumps back, so the difference of two readings is usable as a duration. A
// single reading means nothing by itself.
int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Clamps a loop bound in doubles before it becomes an int, so that a huge or
// infinite radius costs one pass over the grid at most.
inline int clamp_bound(double v, int lo, int hi) {
    if (!(v >= lo)) return lo;  // also NaN
    if (v > hi) return hi;
    // The conversion is defined only because v now lies between lo and hi; a double outside the
    // range of int must not reach this cast.
    return static_cast<int>(v);
}

}  // namespace

// ---------------------------------------------------------------------------
// Grid and chunks

void World::setup(int w, int h) {
    W = std::max(0, w);
    H = std::max(0, h);
    // Rounds up so that a partial chunk at the edge still counts. With a CHUNK of 16, a width of
    // 100 gives 115 / 16 = 7 chunks, the last one 4 columns wide.
    CW = (W + CHUNK - 1) / CHUNK;
    CHH = (H + CHUNK - 1) / CHUNK;
    size_t n = static_cast<size_t>(W) * static_cast<size_t>(H);
    size_t nk = static_cast<size_t>(CW) * static_cast<size_t>(CHH);
    cells.assign(n, AIR);
    moved.assign(n, 0);
    // One is the resting value of vel: a cell that starts to fall moves one cell in its first
    // tick.
    vel.assign(n, 1);
    orig.assign(n, 0);
    awake.assign(nk, 1);
    quiet.assign(nk, 0);
    wake_epoch.assign(nk, 0);
    dirty_chunks.assign(nk, 0);
    dirty_count = 0;
    chunk_moves.assign(nk, 0);
    chunk_impact.assign(nk, 0);
    tick = 0;
    stamp = 0;
    // While this is false, set_cell may write the frame too; generate sets it at its end.
    generated = false;
    // No phase can hold more than all the chunks, so filling the lists in step never has to
    // allocate.
    for (auto& p : _phase) p.reserve(nk);
}

int World::get_cell(int x, int y) const {
    // Outside the grid reads as a wall, so callers may probe neighbours without checking bounds
    // themselves.
    if (!in_bounds(x, y)) return BEDROCK;
    return cells[static_cast<size_t>(y) * W + x];
}

bool World::is_frame(int x, int y) const {
    // The top row is not part of the frame. With H = 100 the bottom rows are 97, 98 and 99.
    return x == 0 || x == W - 1 || y >= H - 3;
}

void World::set_cell(int x, int y, int m) {
    if (!in_bounds(x, y)) return;
    if (m < 0 || m >= MATERIALS) return;      // nothing else may stand in cells
    if (generated && is_frame(x, y)) return;  // the bedrock frame is kept
    size_t i = static_cast<size_t>(y) * W + x;
    cells[i] = static_cast<uint8_t>(m);
    // Resets what the former material left behind; otherwise an old fall speed, hop count or
    // origin would be read as belonging to the new one.
    vel[i] = 1;
    orig[i] = 0;
    wake(x, y);
    mark_dirty(x, y);
}

// Does no bounds check, so callers pass only chunks inside the grid.
void World::_wake_chunk(int kx, int ky) {
    int k = ky * CW + kx;
    awake[k] = 1;
    quiet[k] = 0;
    // Liquids store this epoch in vel when they move. A changed epoch tells them that their hop
    // count predates the wake, so they may spread again. The count wraps after 255, and only
    // equality is ever tested.
    wake_epoch[k] = static_cast<uint8_t>(wake_epoch[k] + 1);
}

// Also wakes the side neighbour when the cell lies on a chunk border, because a mover over there
// may now have room. With a CHUNK of 16, cell (16, 5) has lx = 0 and wakes chunk columns 1 and 0.
void World::wake(int x, int y) {
    if (!in_bounds(x, y)) return;
    int kx = x / CHUNK, ky = y / CHUNK;
    int lx = x % CHUNK, ly = y % CHUNK;
    _wake_chunk(kx, ky);
    if (lx == 0 && kx > 0)
        _wake_chunk(kx - 1, ky);
    else if (lx == CHUNK - 1 && kx + 1 < CW)
        _wake_chunk(kx + 1, ky);
    // Tested apart from the columns, so a corner cell wakes three chunks; the diagonal one is left
    // alone.
    if (ly == 0 && ky > 0)
        _wake_chunk(kx, ky - 1);
    else if (ly == CHUNK - 1 && ky + 1 < CHH)
        _wake_chunk(kx, ky + 1);
}

void World::_mark_chunk(int k) {
    // The early return keeps dirty_count equal to the number of set flags. step relies on it to
    // skip the support search when nothing changed.
    if (dirty_chunks[k]) return;
    dirty_chunks[k] = 1;
    ++dirty_count;
}

void World::mark_dirty(int x, int y) {
    if (!in_bounds(x, y)) return;
    _mark_chunk((y / CHUNK) * CW + x / CHUNK);
}

// Both corners are inclusive and may lie outside the grid. A rectangle that is empty after
// clipping marks nothing.
void World::mark_rect_dirty(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, W - 1);
    y1 = std::min(y1, H - 1);
    if (x0 > x1 || y0 > y1) return;
    for (int ky = y0 / CHUNK; ky <= y1 / CHUNK; ++ky)
        for (int kx = x0 / CHUNK; kx <= x1 / CHUNK; ++kx) _mark_chunk(ky * CW + kx);
}

// Scans the whole grid on every call, so the cost grows with the world's size.
int World::count(int m) const {
    if (m < 0 || m >= MATERIALS) return 0;
    return static_cast<int>(std::count(cells.begin(), cells.end(), static_cast<uint8_t>(m)));
}

void World::_seed_rand(int64_t seed) {
    // The arithmetic is unsigned so that a huge or negative seed wraps instead of overflowing. The
    // first draw cuts the state to 31 bits.
    rs = static_cast<int64_t>(static_cast<uint64_t>(seed) * 7919ull + 17ull);
}

int World::_rand() {
    uint64_t s = static_cast<uint64_t>(rs);
    s = (s * 1103515245ull + 12345ull) & MASK31;
    rs = static_cast<int64_t>(s);
    // Drops the low eight bits, which repeat after short cycles in a generator of this kind.
    // Results run from 0 to 8388607.
    return static_cast<int>(s >> 8);
}

// ---------------------------------------------------------------------------
// Step

// The step's view of the grid: the bedrock frame and everything outside the
// grid read as a wall, so no rule ever reads past the grid or writes the frame.
inline uint8_t World::_look(int x, int y) const {
    if (x <= 0 || x >= W - 1 || y < 0 || y >= H - 3) return BEDROCK;
    return cells[static_cast<size_t>(y) * W + x];
}

// The order matters: support runs first, so cells it releases can fall in the same tick, and sleep
// is decided last, when the moves are known. events is emptied at the start and so describes this
// step alone.
void World::step() {
    int64_t start = now_us();
    events.clear();
    ++tick;
    // Runs from 1 to 250 and never takes 0, the value setup gives to moved: tick 249 gives 250,
    // tick 250 gives 1. A cell bearing the current stamp has had its turn.
    stamp = static_cast<int>(tick % 250) + 1;
    collapse_cells = 0;
    // Sleeping chunks are not processed, so without this reset the merge below would read their
    // impacts from an earlier tick.
    std::fill(chunk_moves.begin(), chunk_moves.end(), 0);
    std::fill(chunk_impact.begin(), chunk_impact.end(), 0);
    // cells and moved are plain vectors that readers copy, so the world
    // always holds its own storage here.

    if (dirty_count > 0 && tick % SUPPORT_EVERY == 0) collapse_cells = _support_slice();

    for (auto& p : _phase) p.clear();
    for (int ky = 0; ky < CHH; ++ky)
        for (int kx = 0; kx < CW; ++kx) {
            int k = ky * CW + kx;
            // The parities of column and row pick the phase: chunk (2, 3) goes to 0 + 2 = 2. Two
            // chunks of one phase therefore never touch, not even at a corner. A chunk woken after
            // this point waits for the next tick.
            if (awake[k]) _phase[(kx & 1) + 2 * (ky & 1)].push_back(k);
        }

    for (const auto& list : _phase) {
        if (list.empty()) continue;
        // Up to four chunks are run here directly, as sharing so few is not worth the hand-over.
        if (threaded && _pool && list.size() > 4) {
            // Tasks find their chunks through this pointer, so it has to stay set until the group
            // task has returned.
            _running = &list;
            // A thread claims whole rows of the phase (CW / 2 chunks when all
            // are awake): a row of busy chunks is worth sharing, a phase of
            // one row stays on this thread, one of up to three rows wakes no
            // sleeping worker, and two threads never write the same cache
            // lines of a cell row (chunks two apart share them).
            _pool->run_group_task([this](int i) { _task_phase(i); }, static_cast<int>(list.size()), -1,
                                  (CW + 1) / 2);
            _running = nullptr;
        } else {
            for (int k : list) _process_chunk(k);
        }
    }

    impact = 0;
    for (int k = 0; k < CW * CHH; ++k) {
        if (awake[k]) {
            // An awake chunk has to go SLEEP_TICKS steps in a row without a move before it sleeps;
            // one move starts the count again.
            if (chunk_moves[k] == 0) {
                if (++quiet[k] >= static_cast<uint32_t>(SLEEP_TICKS)) awake[k] = 0;
            } else {
                quiet[k] = 0;
            }
        }
        // The strict comparison lets the lowest chunk number win a tie. With no impact the
        // position keeps its former value, so impact_x and impact_y mean something only when
        // impact is above zero.
        if (chunk_impact[k] > impact) {
            impact = chunk_impact[k];
            impact_x = (k % CW) * CHUNK + 8;
            impact_y = (k / CW) * CHUNK + 8;
        }
    }
    last_step_us = now_us() - start;
}

int World::step_workers(int hardware_threads) {
    // A phase of the game's fully awake world holds 23 rows of chunks, the
    // claims of a threaded phase. Measured on 15 cores: the step speeds up
    // to about 6 threads (0.25 of one thread's time); more add a few percent
    // at most and are more threads for the system to stop in mid-phase.
    return std::clamp(hardware_threads - 1, 0, 5);
}

void World::_task_phase(int idx) {
    // idx counts within the running phase's list; it is not a chunk number.
    _process_chunk((*_running)[idx]);
}

// One mover's rule, for the cell (x, y) of the chunk that cw describes. Kept
// apart from the scan so that the scan over resting cells stays a tight loop.
void World::_apply_rule(ChunkWork& cw, int x, int y) {
    uint8_t* c = cells.data();
    uint8_t* mv = moved.data();
    uint8_t* ve = vel.data();
    uint8_t* og = orig.data();
    const size_t i = static_cast<size_t>(y) * W + x;
    const uint8_t m = c[i];
    // Only cells that are processed advance the chunk's generator.
    cw.r = (cw.r * 1103515245ull + 12345ull) & MASK31;
    // One draw serves all decisions for the cell, read from different bit positions: bit 12 picks
    // the side, bits 8 and 9 pace the lava.
    const uint64_t r = cw.r;
    const int d = ((r >> 12) & 1) ? -1 : 1;

    // Swap with the target and stamp both cells; see the data model
    // for what vel and orig carry per material.
    auto move_to = [&](int tx, int ty, uint8_t nv, uint8_t hop) {
        const size_t j = static_cast<size_t>(ty) * W + tx;
        // Swapping rather than overwriting keeps the displaced material: water under sinking sand
        // ends up where the sand was.
        const uint8_t a = c[i];
        c[i] = c[j];
        c[j] = a;
        ve[j] = nv;
        ve[i] = 1;
        if (m == FALLING) {
            // A falling cell takes along what it was, so that it can turn back into it on landing.
            // For liquids the same array holds the count of sideways hops.
            og[j] = og[i];
            og[i] = 0;
        } else if (m == WATER || m == LAVA) {
            og[j] = hop;
            og[i] = 0;
        }
        // Both ends are stamped, so neither the mover nor what it displaced gets a second turn
        // this tick, even when the target lies in a chunk of a later phase.
        mv[i] = cw.st;
        mv[j] = cw.st;
        ++cw.moves;
        // Activity near the chunk's border is remembered and wakes the neighbours after the scan.
        // Once set, the flag spares the remaining moves this test.
        if (!cw.edge && (in_band(x - cw.bx, y - cw.by) || in_band(tx - cw.bx, ty - cw.by))) cw.edge = true;
    };

    // Water and lava run down a free diagonal, the drawn side first.
    auto run_down_diagonal = [&] {
        for (int s : {d, -d}) {
            // The side cell must be free as well as the diagonal one, so a liquid cannot slip
            // between two solids that touch only at a corner.
            if (_look(x + s, y) == AIR && _look(x + s, y + 1) == AIR) {
                move_to(x + s, y + 1, cw.ep, 0);
                return true;
            }
        }
        return false;
    };
    // ... and flow up to `limit` free cells along the row toward s.
    auto flow_along = [&](int s, int limit, uint8_t hop) {
        // Each cell on the way is tested, so the flow never jumps over an obstacle. With a limit
        // of 4 and two free cells before a rock, n is 2 and the liquid moves two cells at once.
        int n = 0;
        while (n < limit && _look(x + s * (n + 1), y) == AIR) ++n;
        if (n > 0) move_to(x + s * n, y, cw.ep, hop);
        return n > 0;
    };

    switch (m) {
        case SAND:
        case FALLING: {
            const int v = std::min<int>(ve[i], MAX_FALL_SPEED);
            int kf = 0;
            while (kf < v && passable(_look(x, y + kf + 1))) ++kf;
            if (kf > 0) {
                // A full run gains one speed, up to the cap. A shortened run resets sand, but a
                // FALLING cell keeps its speed for the landing test: at speed 4 with two free
                // cells it moves two, and next tick lands with v still 4.
                int nv = kf == v ? std::min(v + 1, MAX_FALL_SPEED) : (m == SAND ? 1 : v);
                move_to(x, y + kf, static_cast<uint8_t>(nv), 0);
            } else if (m == SAND) {
                bool done = false;
                for (int s : {d, -d}) {
                    const uint8_t side = _look(x + s, y), diag = _look(x + s, y + 1);
                    // Sand needs an open side cell to slide, and may also end in lava, though it
                    // cannot pass sideways through it.
                    if ((side == AIR || side == WATER) && (diag == AIR || diag == WATER || diag == LAVA)) {
                        move_to(x + s, y + 1, 1, 0);
                        done = true;
                        break;
                    }
                }
                if (!done) ve[i] = 1;
            } else if (_look(x, y + 1) == FALLING) {
                // Counting the wait as a move keeps the chunk from falling asleep under a column
                // that is still coming down.
                ++cw.moves;  // waits on the falling cell below, speed kept
            } else {
                const uint8_t was = og[i];
                // Dirt that lands at speed 3 or more breaks into sand and reports the impact.
                // Slower dirt becomes dirt again, and gold or diamond returns unchanged at any
                // speed. An origin of 0 is treated as dirt.
                if (v >= 3 && (was == 0 || was == DIRT)) {
                    c[i] = SAND;
                    cw.hit = std::max(cw.hit, v);
                } else {
                    c[i] = was == 0 ? static_cast<uint8_t>(DIRT) : was;
                }
                ve[i] = 1;
                og[i] = 0;
                mv[i] = cw.st;
                ++cw.moves;
            }
            break;
        }
        case WATER: {
            const uint8_t below = _look(x, y + 1);
            if (below == AIR || below == STEAM || below == GAS) {
                move_to(x, y + 1, cw.ep, 0);
                break;
            }
            if (run_down_diagonal()) break;
            // For liquids vel is the epoch of the last move, not a speed. Sideways hops are
            // limited per epoch so that a pool comes to rest and its chunk can sleep; moving down
            // sets the count back to 0, and a new epoch starts it at 1.
            if (og[i] < HOP_LIMIT || ve[i] != cw.ep) {
                const uint8_t hop = ve[i] == cw.ep ? static_cast<uint8_t>(og[i] + 1) : 1;
                for (int s : {d, -d})
                    if (flow_along(s, WATER_FLOW, hop)) break;
            }
            break;
        }
        case LAVA: {
            bool boiled = false;
            for (int n = 0; n < 4; ++n) {
                const int wx = x + NX[n], wy = y + NY[n];
                if (_look(wx, wy) != WATER) continue;
                const size_t j = static_cast<size_t>(wy) * W + wx;
                // One lava cell uses up one water cell: the lava turns to rock, the water to air.
                // No steam cell is placed here; the event only reports the spot.
                c[i] = ROCK;
                c[j] = AIR;
                ve[i] = ve[j] = 1;
                og[i] = og[j] = 0;
                mv[i] = mv[j] = cw.st;
                ++cw.moves;
                {
                    // Several chunks of a phase may add events at once, so the shared list is
                    // locked. The order of entries can therefore vary between threaded runs.
                    MutexLock lock(_mutex.m);
                    events.push_back(CellEvent{"steam", wx, wy});
                }
                boiled = true;
                break;
            }
            if (boiled) break;
            // A wait adds no move, so it counts as a quiet tick for the chunk unless something
            // else there moves.
            if (((r >> 8) & 3) != 0) break;  // lava moves about one step in four
            if (_look(x, y + 1) == AIR) {
                move_to(x, y + 1, cw.ep, 0);
                break;
            }
            if (run_down_diagonal()) break;
            if (og[i] < HOP_LIMIT || ve[i] != cw.ep) {
                const uint8_t hop = ve[i] == cw.ep ? static_cast<uint8_t>(og[i] + 1) : 1;
                // Lava tries only the drawn side, whereas water falls back to the other one.
                flow_along(d, LAVA_FLOW, hop);
            }
            break;
        }
        case FIRE: {
            for (int n = 0; n < 4; ++n) {
                const int gx = x + NX[n], gy = y + NY[n];
                if (_look(gx, gy) != GAS) continue;
                const size_t j = static_cast<size_t>(gy) * W + gx;
                c[j] = FIRE;
                ve[j] = 1;
                // The stamp keeps the new fire from spreading in this same tick, so a flame front
                // advances one cell per tick.
                mv[j] = cw.st;
                {
                    MutexLock lock(_mutex.m);
                    burns.push_back(static_cast<int32_t>(j));
                }
                // The lit cell may lie in a neighbouring chunk that is asleep, and it must be
                // awake to burn on.
                store_flag<uint8_t>(awake[(gy / CHUNK) * CW + gx / CHUNK], 1);
            }
            cw.edge = true;
            // For fire vel is its age. Starting at 1, nine turns raise it to 10 and the tenth
            // turns the cell to air.
            if (ve[i] >= 10) {
                c[i] = AIR;
                ve[i] = 1;
            } else {
                ++ve[i];
            }
            mv[i] = cw.st;
            ++cw.moves;
            break;
        }
        case STEAM:
        case GAS: {
            const uint8_t up = _look(x, y - 1);
            if (m == STEAM) {
                // Steam counts as moving even when it is stuck, so its chunk stays awake until the
                // steam is gone.
                ++cw.moves;
                // Seven bits must all be zero, so a steam cell vanishes on one draw in 128.
                if (((r >> 4) & 0x7F) == 0) {
                    c[i] = AIR;
                    mv[i] = cw.st;
                    break;
                }
                // Steam condenses only when the cell above is neither air nor water and is
                // numbered below STEAM, and only when four drawn bits are zero.
                if (up != AIR && up != WATER && up < STEAM && ((r >> 5) & 0xF) == 0) {
                    c[i] = WATER;
                    og[i] = 0;
                    mv[i] = cw.st;
                    break;
                }
            } else if (_look(x + 1, y) == LAVA || _look(x + 1, y) == FIRE || _look(x - 1, y) == LAVA ||
                       _look(x - 1, y) == FIRE || _look(x, y + 1) == LAVA || _look(x, y + 1) == FIRE ||
                       up == LAVA || up == FIRE) {
                // Gas catches fire from lava or fire on any of its four sides, whichever of the
                // two cells has its turn first. The index goes into burns, as it does when fire
                // spreads.
                c[i] = FIRE;
                ve[i] = 1;
                mv[i] = cw.st;
                ++cw.moves;
                MutexLock lock(_mutex.m);
                burns.push_back(static_cast<int32_t>(i));
                break;
            }
            // Tries straight up first, bubbling through water on one draw in four, then the two
            // upper diagonals. It moves sideways only when gas is pressing from the other side, so
            // a trapped pocket settles instead of jittering.
            if (up == AIR || (up == WATER && ((r >> 9) & 3) == 0))
                move_to(x, y - 1, 1, 0);
            else if (_look(x + d, y - 1) == AIR)
                move_to(x + d, y - 1, 1, 0);
            else if (_look(x - d, y - 1) == AIR)
                move_to(x - d, y - 1, 1, 0);
            else if (_look(x + d, y) == AIR && _look(x - d, y) == GAS)
                move_to(x + d, y, 1, 0);
            break;
        }
        default:
            break;
    }
}

void World::_process_chunk(int k) {
    const int kx = k % CW, ky = k / CW;
    const int bx = kx * CHUNK, by = ky * CHUNK;
    // The frame (columns 0 and W-1, the bottom three rows) and row 0 are never
    // looked at; in a generated world the frame holds no mover anyway.
    const int x0 = std::max(1, bx), x1 = std::min(W - 1, bx + CHUNK);
    const int y0 = std::max(1, by), y1 = std::min(H - 3, by + CHUNK);
    // The frame can leave nothing to scan. With W = 33 and a CHUNK of 16, the last column of
    // chunks begins at x0 = 32 and x1 is also 32.
    if (x0 >= x1 || y0 >= y1) {
        chunk_moves[k] = 0;
        chunk_impact[k] = 0;
        return;
    }

    const uint8_t* c = cells.data();
    const uint8_t* mv = moved.data();
    const uint8_t st = static_cast<uint8_t>(stamp);

    ChunkWork cw;
    cw.bx = bx;
    cw.by = by;
    cw.st = st;
    cw.ep = wake_epoch[k];
    // Seeded from the tick and the chunk number, so the draws do not depend on which thread runs
    // the chunk or when, and no generator is shared.
    cw.r = (static_cast<uint64_t>(tick) * 2654435ull + static_cast<uint64_t>(k) * 40503ull + 977ull) & MASK31;
    // Alternates the scan direction between ticks and between chunks, so movement is not biased to
    // one side. Tick 10 with chunk 3 gives 13, which is odd, and scans from right to left.
    const int flip = static_cast<int>((static_cast<uint64_t>(tick) + static_cast<uint64_t>(k)) & 1);

    // Goes from the bottom up so that a lower cell has moved away before the one above it looks
    // down; a falling column then keeps together.
    for (int y = y1 - 1; y >= y0; --y) {
        const int xs = flip ? x1 - 1 : x0;
        const int xe = flip ? x0 - 1 : x1;
        const int xstep = flip ? -1 : 1;
        for (int x = xs; x != xe; x += xstep) {
            const size_t i = static_cast<size_t>(y) * W + x;
            const uint8_t m = c[i];
            // The first test keeps the index within the mover table; the last skips cells that
            // were moved or displaced earlier in this tick.
            if (m >= 16 || !mover[m] || mv[i] == st) continue;
            _apply_rule(cw, x, y);
        }
    }

    // Each chunk writes only its own entries here, so these need no lock.
    chunk_moves[k] = cw.moves;
    chunk_impact[k] = cw.hit;
    // Wakes the surrounding chunks and this one through the flags alone. wake_epoch stays as it
    // is, so mere movement nearby does not renew the hop allowance of resting liquids.
    if (cw.edge) {
        for (int ny = std::max(0, ky - 1); ny <= std::min(CHH - 1, ky + 1); ++ny)
            for (int nx = std::max(0, kx - 1); nx <= std::min(CW - 1, kx + 1); ++nx) {
                store_flag<uint8_t>(awake[ny * CW + nx], 1);
                store_flag<uint32_t>(quiet[ny * CW + nx], 0);
            }
    }
}

// ---------------------------------------------------------------------------
// Cave-in support and carving

int World::support_pass(int rx0, int ry0, int rx1, int ry1) {
    // Spreads support outwards from rock in order of rising cost and turns earth it cannot reach
    // into FALLING cells. The window is wider than the changed area by more than MAX_SPAN, so
    // supports standing just outside the area are still found.
    const int margin = MAX_SPAN + 6;
    const int x0 = std::max(1, rx0 - margin), y0 = std::max(1, ry0 - margin);
    const int x1 = std::min(W - 2, rx1 + margin), y1 = std::min(H - 3, ry1 + margin);
    const int rw = x1 - x0 + 1, rh = y1 - y0 + 1;
    if (rw < 3 || rh < 3) return 0;

    _cost.assign(static_cast<size_t>(rw) * rh, UNREACHED);
    for (auto& b : _bucket) b.clear();
    auto at = [&](int px, int py) { return cells[static_cast<size_t>(y0 + py) * W + (x0 + px)]; };

    for (int py = 0; py < rh; ++py)
        for (int px = 0; px < rw; ++px) {
            const int m = at(px, py);
            // What lies beyond the window is not examined, so earth on its outer ring is taken as
            // supported. Otherwise it would fall merely because the window ends there.
            const bool ring = px == 0 || py == 0 || px == rw - 1 || py == rh - 1;
            if (m == ROCK || m == BEDROCK || (ring && is_earth(m))) {
                const int p = py * rw + px;
                _cost[p] = 0;
                _bucket[0].push_back(p);
            }
        }

    for (int c = 0; c <= MAX_SPAN; ++c) {
        auto& bucket = _bucket[c];
        // The size is read anew on each turn because steps without cost append to this same
        // bucket. Indices are used since such an append may move the bucket's storage.
        for (size_t b = 0; b < bucket.size(); ++b) {
            const int p = bucket[b];
            // A cell can be queued more than once; an entry whose cost was lowered later is stale
            // and is skipped.
            if (_cost[p] != c) continue;
            const int px = p % rw, py = p / rw;
            auto reach = [&](int q, int m, int cost) {
                if (is_earth(m) && _cost[q] > cost) {
                    _cost[q] = cost;
                    _bucket[cost].push_back(q);
                }
            };
            // Support passes upwards without cost, so a column of earth on rock holds at any
            // height.
            if (py > 0) reach(p - rw, at(px, py - 1), c);
            // A ceiling over a short air gap rests on the cell below the gap.
            if (py >= 2 && at(px, py - 1) == AIR) {
                // Bridges at most LOW_ROOF - 1 air cells, and only the first thing that is not air
                // can receive support. A dug gap this low therefore does not bring its ceiling
                // down.
                for (int s = 2; s <= LOW_ROOF && py - s >= 0; ++s) {
                    const int m = at(px, py - s);
                    if (m == AIR) continue;
                    reach(p - s * rw, m, c);
                    break;
                }
            }
            // Each step sideways or down costs one. With only sideways support, earth MAX_SPAN
            // columns away from rock still holds and the next column does not.
            if (c + 1 <= MAX_SPAN) {
                if (px > 0) reach(p - 1, at(px - 1, py), c + 1);
                if (px < rw - 1) reach(p + 1, at(px + 1, py), c + 1);
                if (py < rh - 1) reach(p + rw, at(px, py + 1), c + 1);
            }
        }
    }

    int released = 0;
    int bx0 = W, by0 = H, bx1 = -1, by1 = -1;
    for (int py = 0; py < rh; ++py)
        for (int px = 0; px < rw; ++px) {
            const int m = at(px, py);
            // Loose sand is not released, as it falls by its own rule in step.
            if ((m != DIRT && m != GOLD && m != DIAMOND) || _cost[py * rw + px] != UNREACHED) continue;
            const int gx = x0 + px, gy = y0 + py;
            const size_t i = static_cast<size_t>(gy) * W + gx;
            cells[i] = FALLING;
            // Remembers the material so that landing can restore it and carve can still count the
            // ore.
            orig[i] = static_cast<uint8_t>(m);
            vel[i] = 1;
            wake(gx, gy);
            ++released;
            bx0 = std::min(bx0, gx);
            by0 = std::min(by0, gy);
            bx1 = std::max(bx1, gx);
            by1 = std::max(by1, gy);
        }
    // Earth that leaned on the released cells may have lost its support too, so their box is
    // marked for a later check.
    if (released > 0) mark_rect_dirty(bx0, by0, bx1, by1);
    return released;
}

// Handles one connected group of dirty chunks per call, within a window of four by four chunks,
// which bounds the work of a single tick. With CW = 10 and first = 12, the window spans columns 2
// to 5 and rows 1 to 4; dirty chunks outside it wait.
int World::_support_slice() {
    const int nk = CW * CHH;
    int first = -1;
    for (int k = 0; k < nk; ++k)
        if (dirty_chunks[k]) {
            first = k;
            break;
        }
    if (first < 0) return 0;
    const int wx0 = first % CW, wy0 = first / CW;
    const int wx1 = std::min(CW - 1, wx0 + 3), wy1 = std::min(CHH - 1, wy0 + 3);

    int minx = wx0, maxx = wx0, miny = wy0, maxy = wy0;
    _stack.clear();
    _stack.push_back(first);
    // The flag is cleared when a chunk is pushed, so it is stacked once. All of this happens
    // before support_pass, whose own new marks must survive.
    dirty_chunks[first] = 0;
    --dirty_count;
    while (!_stack.empty()) {
        const int k = _stack.back();
        _stack.pop_back();
        const int kx = k % CW, ky = k / CW;
        minx = std::min(minx, kx);
        maxx = std::max(maxx, kx);
        miny = std::min(miny, ky);
        maxy = std::max(maxy, ky);
        for (int ny = std::max(wy0, ky - 1); ny <= std::min(wy1, ky + 1); ++ny)
            for (int nx = std::max(wx0, kx - 1); nx <= std::min(wx1, kx + 1); ++nx) {
                const int q = ny * CW + nx;
                if (!dirty_chunks[q]) continue;
                dirty_chunks[q] = 0;
                --dirty_count;
                _stack.push_back(q);
            }
    }
    return support_pass(minx * CHUNK, miny * CHUNK, (maxx + 1) * CHUNK - 1, (maxy + 1) * CHUNK - 1);
}

// Removes cells whose centre lies within r and returns the counts of cells and ore removed. A
// centre of (10.5, 10.5) with r = 1 covers five cells: the middle and its four sides, whose
// squared distance of 1 still counts.
CarveResult World::carve(double cx, double cy, double r, int mode) {
    CarveResult res;
    // An infinite radius is allowed and simply covers the carvable grid, but a centre that is not
    // finite, or a negative radius, carves nothing.
    if (!std::isfinite(cx) || !std::isfinite(cy) || std::isnan(r) || r < 0 || W < 3 || H < 5) return res;
    const double r2 = r * r;
    // Bounds are clipped to the carvable cells before the loop: columns 1 to
    // W-2 and rows 1 to H-4.
    auto bounds = [&](double rad, int& x0, int& x1, int& y0, int& y1) {
        // The lower bound may end up one past the last carvable column, so a circle beyond the
        // right side gives x0 = W - 1 above x1 = W - 2 and the loop does not run.
        x0 = clamp_bound(std::floor(cx - rad), 1, W - 1);
        x1 = clamp_bound(std::ceil(cx + rad), 0, W - 2);
        y0 = clamp_bound(std::floor(cy - rad), 1, H - 3);
        y1 = clamp_bound(std::ceil(cy + rad), 0, H - 4);
    };
    int x0, x1, y0, y1;
    bounds(r, x0, x1, y0, y1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d2 = dx * dx + dy * dy;
            if (d2 > r2) continue;
            const size_t i = static_cast<size_t>(y) * W + x;
            const int m = cells[i];
            if (m == AIR || m == BEDROCK) continue;
            // Gas is never dug away; a blast lights it and other modes leave it. Neither outcome
            // affects support, so nothing is marked dirty.
            if (m == GAS) {
                if (mode == DIG_BLAST) {
                    cells[i] = FIRE;
                    vel[i] = 1;
                    wake(x, y);
                }
                continue;
            }
            if (m == ROCK) {
                if (mode == DIG_PICK) continue;
                // Half of the squared radius means about 0.71 of the radius: with r = 10, a blast
                // breaks rock up to about 7 cells away.
                if (mode == DIG_BLAST && !(d2 < r2 / 2.0)) continue;
                // Only rock met by a drill takes a draw, so the state of rs afterwards depends on
                // how much rock was hit.
                if (mode == DIG_DRILL && !(_rand() % 100 < 30)) continue;
            }
            // Ore caught in mid-fall is recognised by its origin and still counts.
            if (m == GOLD || (m == FALLING && orig[i] == GOLD)) ++res.gold;
            if (m == DIAMOND || (m == FALLING && orig[i] == DIAMOND)) ++res.diamond;
            cells[i] = AIR;
            vel[i] = 1;
            orig[i] = 0;
            ++res.cells;
            wake(x, y);
            mark_dirty(x, y);
        }
    if (mode == DIG_BLAST) {
        // A blast lights gas up to three cells beyond its radius without carving there. This pass
        // matches only GAS, so fire set by the first pass is left alone.
        const double rr = r + 3.0, rr2 = rr * rr;
        bounds(rr, x0, x1, y0, y1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                if (dx * dx + dy * dy > rr2) continue;
                const size_t i = static_cast<size_t>(y) * W + x;
                if (cells[i] != GAS) continue;
                cells[i] = FIRE;
                vel[i] = 1;
                wake(x, y);
            }
    }
    return res;
}

// ---------------------------------------------------------------------------
// Generation

void World::generate(int64_t seed, const WorldOptions& opts) {
    // A grid this small is left untouched, and generated keeps its value.
    if (W < 3 || H < 4) return;
    // Each layer has its own seed offset, so that sand, rock, caves and ore do not follow one
    // another's shapes.
    const Noise surface_noise(seed, 0.011, 3);
    const Noise sand_noise(seed + 7, 0.035, 3);
    const Noise rock_noise(seed + 13, 0.055, 3);
    const Noise cave_noise(seed + 29, 0.022, 3);
    const Noise tunnel_noise(seed + 41, 0.018, 3);
    const Noise vein_noise(seed + 53, 0.09, 3);
    const Noise diamond_noise(seed + 67, 0.14, 3);
    _seed_rand(seed);

    std::fill(vel.begin(), vel.end(), 1);
    std::fill(orig.begin(), orig.end(), 0);

    // Column by column, then row by row: this order fixes the random draws.
    for (int x = 0; x < W; ++x) {
        // Columns 29 to 75 are kept level for the camp. Elsewhere a noise value of -0.5 shifts the
        // surface by -7, which is seven rows higher.
        const int surface =
            (x > 28 && x < 76) ? SPAWN_SURFACE
                               : SPAWN_SURFACE + static_cast<int>(std::trunc(surface_noise.get_1d(x) * 14.0));
        for (int y = 0; y < H; ++y) {
            uint8_t m = AIR;
            if (y >= surface) {
                m = DIRT;
                const int depth = y - surface;
                // Later tests override earlier ones: rock replaces sand, and caves cut through
                // both. Scaling y by 1.6 makes the sand bodies wider than they are tall.
                if (depth > 10 && sand_noise.get(x, 1.6 * y) > 0.3) m = SAND;
                // Rock grows more common with depth as the threshold sinks: 0.5 at the start, 0.4
                // at depth 240, and 0.26 from depth 576 on.
                if (depth > 24 && rock_noise.get(x, y) > 0.5 - std::min(0.24, depth / 2400.0)) m = ROCK;
                if (depth > 22) {
                    if (cave_noise.get(x, y) > 0.56) {
                        m = AIR;
                    } else {
                        const double t = tunnel_noise.get(x, 1.3 * y);
                        // A narrow band around zero follows the lines where the noise changes
                        // sign, which gives long thin tunnels rather than round caves.
                        if (t > -0.028 && t < 0.028) m = AIR;
                    }
                }
                if (m == DIRT) {
                    if (depth > 6 && vein_noise.get(x, y) > 0.6) {
                        m = GOLD;
                    } else if (depth > 14) {
                        // A draw is taken only for deeper dirt outside a vein, so changing any
                        // earlier test shifts all later random results. Six in 1000 of these cells
                        // become gold.
                        if (_rand() % 1000 < 6)
                            m = GOLD;
                        else if (depth > 180 && diamond_noise.get(x, y) > 0.6)
                            m = DIAMOND;
                    }
                }
            }
            // Comes last so that no cave or ore can open the frame.
            if (x == 0 || x == W - 1 || y >= H - 3) m = BEDROCK;
            cells[static_cast<size_t>(y) * W + x] = m;
        }
    }

    // A few gold cells right under the camp.
    for (int n = 0; n < 9; ++n) {
        // Picks columns 40 to 69 and rows 76 to 91. Only dirt is replaced, so repeated or
        // unsuitable spots leave fewer than nine.
        const int x = 40 + _rand() % 30;
        const int y = 76 + _rand() % 16;
        if (in_bounds(x, y) && !is_frame(x, y) && cells[static_cast<size_t>(y) * W + x] == DIRT)
            cells[static_cast<size_t>(y) * W + x] = GOLD;
    }

    const int want_water = std::max(0, opts.water), want_lava = std::max(0, opts.lava);
    int water = 0, lava = 0;
    // The size test keeps both divisors below positive and the chosen cells inside the grid.
    if (W > 8 && H > 190) {
        // The number of tries is limited, so a world with few hollows may end up with fewer pools
        // than the options ask for.
        for (int tries = 0; tries < 4000 && (water < want_water || lava < want_lava); ++tries) {
            const int x = 4 + _rand() % (W - 8);
            const int y = 140 + _rand() % (H - 190);
            if (cells[static_cast<size_t>(y) * W + x] != AIR) continue;
            const int depth = y - SPAWN_SURFACE;
            if (depth < 300 && water < want_water) {
                const int rows = 10 + _rand() % 10;
                // A puddle of 30 cells or fewer stays in the world but does not count towards the
                // wanted number.
                if (_fill_basin(x, y, rows, WATER) > 30) ++water;
            } else if (depth >= opts.lava_depth && lava < want_lava) {
                const int rows = 8 + _rand() % 10;
                if (_fill_basin(x, y, rows, LAVA) > 30) ++lava;
            }
        }
    }

    const int want_gas = std::max(0, opts.gas);
    int gas = 0;
    if (W > 8 && H > 230) {
        for (int tries = 0; tries < 3000 && gas < want_gas; ++tries) {
            const int x = 4 + _rand() % (W - 8);
            const int y = 180 + _rand() % (H - 230);
            if (cells[static_cast<size_t>(y) * W + x] != AIR) continue;
            if (_fill_gas_pocket(x, y, 700) > 40) ++gas;
        }
    }

    std::fill(awake.begin(), awake.end(), 1);
    std::fill(quiet.begin(), quiet.end(), 0);
    std::fill(dirty_chunks.begin(), dirty_chunks.end(), 0);
    dirty_count = 0;
    // Settles the whole new world in one pass: roofs that cannot hold become FALLING now and drop
    // in the first steps. The marks it leaves are cleared, as everything has just been checked.
    support_pass(1, 1, W - 2, H - 3);
    std::fill(dirty_chunks.begin(), dirty_chunks.end(), 0);
    dirty_count = 0;
    generated = true;
}

// Depth-first flood through 4-connected AIR from (sx, sy) within columns
// 1..W-2 and rows top..H-4: neighbours pushed right, left, up, down, the last
// pushed taken first. With fill, each cell reached becomes mat; without, the
// cells are collected in _found. Stops at limit cells.
int World::_flood(int sx, int sy, int top, int limit, bool fill, uint8_t mat) {
    _found.clear();
    if (sx < 1 || sx > W - 2 || sy < top || sy > H - 4 || limit <= 0) return 0;
    const size_t n = static_cast<size_t>(W) * H;
    if (_seen.size() != n) {
        _seen.assign(n, 0);
        _seen_mark = 0;
    }
    // Raising the mark makes all earlier entries stale at once, without clearing the array. Only
    // when the mark wraps to 0 is a real clearing needed, since old marks could then match again.
    if (++_seen_mark == 0) {
        std::fill(_seen.begin(), _seen.end(), 0);
        _seen_mark = 1;
    }
    int count = 0;
    _stack.clear();
    _stack.push_back(sy * W + sx);
    while (!_stack.empty()) {
        const int p = _stack.back();
        _stack.pop_back();
        // A cell can be pushed by several neighbours before it is taken, so later copies are
        // dropped here.
        if (_seen[p] == _seen_mark) continue;
        _seen[p] = _seen_mark;
        if (cells[p] != AIR) continue;
        if (fill) {
            cells[p] = mat;
            vel[p] = 1;
            orig[p] = 0;
        } else {
            _found.push_back(p);
        }
        // Stops with cells still waiting, so a result equal to limit means that the hollow may be
        // larger.
        if (++count >= limit) break;
        const int x = p % W, y = p / W;
        auto push = [&](int q) {
            if (_seen[q] != _seen_mark && cells[q] == AIR) _stack.push_back(q);
        };
        if (x + 1 <= W - 2) push(p + 1);
        if (x - 1 >= 1) push(p - 1);
        if (y - 1 >= top) push(p - W);
        if (y + 1 <= H - 4) push(p + W);
    }
    return count;
}

int World::_fill_basin(int sx, int sy, int rows, int mat) {
    if (!in_bounds(sx, sy) || (mat != WATER && mat != LAVA)) return 0;
    // Sinks from the start to the floor of the hollow, so the liquid gathers at the bottom instead
    // of hanging at the chosen spot.
    int floor_row = sy;
    while (floor_row < H - 5 && cells[static_cast<size_t>(floor_row + 1) * W + sx] == AIR) ++floor_row;
    // Sets the highest row the liquid may reach. With a floor at row 200 and rows = 12, the
    // surface lies at row 188 at most; connected hollows below the floor row can fill as well.
    const int top = std::max(1, floor_row - rows);
    return _flood(sx, floor_row, top, 2500, true, static_cast<uint8_t>(mat));
}

int World::_fill_gas_pocket(int sx, int sy, int limit) {
    const int n = _flood(sx, sy, 1, limit, false, AIR);
    // Too small a hollow is refused, and so is one that reached the limit, as it may be part of an
    // open cave. The flood only collected cells, so nothing has to be undone.
    if (n < 60 || n >= limit) return 0;
    // The upper part of the hollow: top row first.
    std::stable_sort(_found.begin(), _found.end(), [this](int a, int b) { return a / W < b / W; });
    // Gas takes the upper 55 percent: of 101 cells, the first 55 in row order become gas and 46
    // stay air. The last row used may be filled only in part.
    const int gas = static_cast<int>(std::floor(n * 0.55));
    for (int i = 0; i < gas; ++i) {
        cells[_found[i]] = GAS;
        vel[_found[i]] = 1;
        orig[_found[i]] = 0;
    }
    return gas;
}

}  // namespace zumro::dig
