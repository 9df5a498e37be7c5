// Speed of the dig world's step and generation, headless.
//
//   build/bench/scripts/bench_dig_world              every case, every pool
//   build/bench/scripts/bench_dig_world awake game   one case and one pool
//   build/bench/scripts/bench_dig_world awake game 50   ... measured 50 times over (for a profiler)
//
// Generates the five dig levels and times the step in four cases:
// - awake: the first 120 steps after generation with every chunk kept
//   awake: before each step (outside the timed part) every chunk is woken
//   through World::wake() at its centre cell, which also starts a new wake
//   epoch, so the liquids never settle either. The worst a step can cost.
// - steady: 120 steps after 600 steps of settling, chunks sleeping as in play;
// - flood: a blast under the deepest water of the hardest level;
// - fire: a lit gas pocket of the hardest level.
// Each case runs with threads off and with pools of 1, 2, 4, 8 workers, one
// per core, and the pool the game creates (World::step_workers()), all in the
// same run. Every line gives the mean, p99 and max step time and the mean
// number of awake chunks a step processed; the last lines of a case give the
// game's pool against threads off and the goals. Then the generation time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/jobs.h"
#include "scripts/world.h"

using zumro::WorkerPool;
using zumro::dig::World;
using zumro::dig::WorldOptions;

namespace {

struct Level {
    int64_t seed;
    WorldOptions opts;
};
const Level LEVELS[5] = {
    {7, {4, 0, 0, 380}},   {21, {10, 0, 0, 380}},   {33, {12, 0, 10, 380}},
    {45, {8, 10, 6, 300}}, {58, {14, 12, 12, 260}},
};

using Clock = std::chrono::steady_clock;
int GAP_US = 500;  // between two steps, untimed

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Stats {
    double mean = 0, p99 = 0, max = 0;
    double awake = 0;  // chunks a step processed, mean
};

// Keeps every chunk awake: a wake at each chunk's centre cell.
void stir(World& w) {
    for (int ky = 0; ky < w.CHH; ++ky)
        for (int kx = 0; kx < w.CW; ++kx)
            w.wake(std::min(kx * World::CHUNK + 8, w.W - 1), std::min(ky * World::CHUNK + 8, w.H - 1));
}

// Steps copies of the given worlds `steps` times each, one copy per pool,
// taking turns step by step, so that every pool meets the same load of the
// (shared) machine.
std::vector<Stats> time_steps(const std::vector<const World*>& starts, int steps, bool stirred,
                              const std::vector<WorkerPool*>& pools) {
    const size_t np = pools.size();
    std::vector<std::vector<double>> times(np);
    std::vector<double> awake(np, 0);
    for (const World* start : starts) {
        std::vector<std::unique_ptr<World>> w;
        for (WorkerPool* pool : pools) {
            w.push_back(std::make_unique<World>(*start));
            w.back()->set_pool(pool);
            w.back()->threaded = pool != nullptr;
        }
        for (int s = 0; s < steps; ++s)
            for (size_t p = 0; p < np; ++p) {
                if (stirred) stir(*w[p]);
                awake[p] += static_cast<double>(std::count(w[p]->awake.begin(), w[p]->awake.end(), 1));
                // In play a step comes every 16.7 ms and the workers have gone
                // to sleep by then; a short pause does the same here.
                std::this_thread::sleep_for(std::chrono::microseconds(GAP_US));
                auto t0 = Clock::now();
                w[p]->step();
                times[p].push_back(ms_since(t0));
            }
    }
    std::vector<Stats> out(np);
    for (size_t p = 0; p < np; ++p) {
        auto& t = times[p];
        if (t.empty()) continue;
        Stats& st = out[p];
        st.awake = awake[p] / static_cast<double>(t.size());
        std::sort(t.begin(), t.end());
        for (double x : t) st.mean += x;
        st.mean /= static_cast<double>(t.size());
        st.p99 = t[std::min(t.size() - 1, t.size() * 99 / 100)];
        st.max = t.back();
    }
    return out;
}

const char* met(bool ok) {
    return ok ? "met" : "MISSED";
}

}  // namespace

int main(int argc, char** argv) {
    const char* only_case = argc > 1 ? argv[1] : nullptr;
    const char* only_pool = argc > 2 ? argv[2] : nullptr;
    const int repeat = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
    const int cores = WorkerPool::hardware_threads();
    const int game_workers = World::step_workers(cores);
    std::printf(
        "dig world bench: 448 x 720 cells (%d chunks), %d hardware threads, the game's pool: %d workers\n",
        28 * 45, cores, game_workers);

    std::vector<std::unique_ptr<World>> fresh;
    std::vector<double> gen_ms;
    for (const auto& l : LEVELS) {
        auto w = std::make_unique<World>();
        w->setup(448, 720);
        auto t0 = Clock::now();
        w->generate(l.seed, l.opts);
        gen_ms.push_back(ms_since(t0));
        fresh.push_back(std::move(w));
    }

    struct Pool {
        std::string name, key;
        std::unique_ptr<WorkerPool> pool;
    };
    std::vector<Pool> pools;
    pools.push_back({"threads off", "off", nullptr});
    for (int n : {1, 2, 4, 8})
        pools.push_back({"pool " + std::to_string(n), std::to_string(n), std::make_unique<WorkerPool>(n)});
    pools.push_back(
        {"pool all (" + std::to_string(cores - 1) + "+caller)", "all", std::make_unique<WorkerPool>(-1)});
    pools.push_back({"game pool (" + std::to_string(game_workers) + "+caller)", "game",
                     std::make_unique<WorkerPool>(game_workers)});
    const WorkerPool* game_pool = pools.back().pool.get();

    // Settled worlds for the steady state, and the flood and fire scenes on
    // the hardest level.
    std::vector<std::unique_ptr<World>> settled;
    for (const auto& f : fresh) {
        auto w = std::make_unique<World>(*f);
        w->set_pool(pools.back().pool.get());
        for (int s = 0; s < 600; ++s) w->step();
        settled.push_back(std::move(w));
    }
    auto flood = std::make_unique<World>(*settled[4]);
    {
        // The deepest column of water: blast the floor under it.
        int best = -1, bx = 0, by = 0;
        for (int x = 1; x < flood->W - 1; ++x) {
            int run = 0;
            for (int y = 1; y < flood->H - 3; ++y) {
                run = flood->get_cell(x, y) == World::WATER ? run + 1 : 0;
                if (run > best && flood->get_cell(x, y + 1) != World::WATER) {
                    best = run;
                    bx = x;
                    by = y;
                }
            }
        }
        flood->carve(bx + 0.5, by + 6.5, 6, World::DIG_BLAST);
        std::printf("flood: water column of %d cells at (%d, %d)\n", best, bx, by);
    }
    auto fire = std::make_unique<World>(*settled[4]);
    {
        auto it = std::find(fire->cells.begin(), fire->cells.end(), World::GAS);
        int i = static_cast<int>(it - fire->cells.begin());
        int gas = fire->count(World::GAS);
        fire->carve(i % fire->W + 0.5, i / fire->W + 1.5, 2, World::DIG_BLAST);
        std::printf("fire: %d gas cells, lit at (%d, %d)\n", gas, i % fire->W, i / fire->W);
    }

    struct Case {
        std::string name, key;
        std::vector<const World*> starts;
        int steps;
        bool stirred;
    };
    std::vector<Case> cases;
    Case awake{"awake (120, all stirred)", "awake", {}, 120, true};
    Case steady{"steady (after 600)", "steady", {}, 120, false};
    for (int i = 0; i < 5; ++i) {
        awake.starts.push_back(fresh[i].get());
        steady.starts.push_back(settled[i].get());
    }
    cases.push_back(awake);
    cases.push_back(steady);
    cases.push_back({"flood (blast under water)", "flood", {flood.get()}, 120, false});
    cases.push_back({"fire (lit gas pocket)", "fire", {fire.get()}, 120, false});

    bool all_met = true;
    for (const auto& c : cases) {
        if (only_case && c.key != only_case) continue;
        std::vector<const Pool*> used;
        std::vector<WorkerPool*> handles;
        for (const auto& p : pools)
            if (!only_pool || p.key == only_pool) {
                used.push_back(&p);
                handles.push_back(p.pool.get());
            }
        std::vector<Stats> st;
        for (int r = 0; r < repeat; ++r) st = time_steps(c.starts, c.steps, c.stirred, handles);
        Stats off, game;
        for (size_t i = 0; i < used.size(); ++i) {
            const Stats& s = st[i];
            std::printf("%-26s %-22s mean %7.3f ms  p99 %7.3f ms  max %7.3f ms  awake %6.1f  (%zu steps)\n",
                        c.name.c_str(), used[i]->name.c_str(), s.mean, s.p99, s.max, s.awake,
                        c.starts.size() * static_cast<size_t>(c.steps));
            if (!used[i]->pool) off = s;
            if (used[i]->pool.get() == game_pool) game = s;
        }
        const double worst_max = game.max;
        if (only_pool) continue;
        // The goals: the game's pool is never slower than threads off, with
        // everything awake at most 0.4 of it, and no step over 3 ms.
        double ratio = off.mean > 0 ? game.mean / off.mean : 0;
        bool never_slower = game.mean <= off.mean;
        bool ratio_ok = !c.stirred || ratio <= 0.4;
        bool max_ok = worst_max <= 3.0;
        all_met = all_met && never_slower && ratio_ok && max_ok;
        std::printf("%-26s game pool / threads off: %.2f (goal %s: %s), max %.3f ms (goal <= 3 ms: %s)\n",
                    c.name.c_str(), ratio, c.stirred ? "<= 0.40" : "<= 1.00", met(never_slower && ratio_ok),
                    worst_max, met(max_ok));
    }

    if (!only_case) {
        std::sort(gen_ms.begin(), gen_ms.end());
        double mean = 0;
        for (double x : gen_ms) mean += x;
        mean /= static_cast<double>(gen_ms.size());
        std::printf("%-26s %-22s mean %7.1f ms  max %7.1f ms  (5 levels)  goal < 400 ms: %s\n", "generation",
                    "one thread", mean, gen_ms.back(), met(gen_ms.back() < 400));
        std::printf("all step goals: %s\n", met(all_met));
    }
    return 0;
}
