// Speed of the dig world's step and generation, headless.
//
//   build/bench/scripts/bench_dig_world
//
// Generates the five dig levels and times the step in four cases: the worst
// (the first 120 steps after generation, every chunk awake), a steady state
// (120 steps after 600 steps of settling), a flood (a blast under the deepest
// water) and a fire (a lit gas pocket), each with threads off and with pools
// of 1, 2, 4, 8 workers and one per core; then the generation time. One line
// per case and pool; times per step in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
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

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Stats {
    double mean = 0, p99 = 0, max = 0;
};

Stats stats_of(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    s.max = v.back();
    return s;
}

// Steps copies of the given worlds `steps` times each and returns the times.
std::vector<double> time_steps(const std::vector<const World*>& starts, int steps, WorkerPool* pool) {
    std::vector<double> times;
    for (const World* start : starts) {
        auto w = std::make_unique<World>(*start);
        w->set_pool(pool);
        w->threaded = pool != nullptr;
        for (int s = 0; s < steps; ++s) {
            auto t0 = Clock::now();
            w->step();
            times.push_back(ms_since(t0));
        }
    }
    return times;
}

}  // namespace

int main() {
    const int cores = WorkerPool::hardware_threads();
    std::printf("dig world bench: 448 x 720 cells, %d hardware threads\n", cores);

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
        std::string name;
        std::unique_ptr<WorkerPool> pool;
    };
    std::vector<Pool> pools;
    pools.push_back({"threads off", nullptr});
    for (int n : {1, 2, 4, 8})
        pools.push_back({"pool " + std::to_string(n), std::make_unique<WorkerPool>(n)});
    pools.push_back(
        {"pool all (" + std::to_string(cores - 1) + "+caller)", std::make_unique<WorkerPool>(-1)});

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
        std::string name;
        std::vector<const World*> starts;
        int steps;
        double goal_pool_ms, goal_one_ms;  // 0: no goal
    };
    std::vector<Case> cases;
    Case worst{"worst (first 120 steps)", {}, 120, 1.5, 5.0};
    Case steady{"steady (after 600)", {}, 120, 0.2, 0.0};
    for (int i = 0; i < 5; ++i) {
        worst.starts.push_back(fresh[i].get());
        steady.starts.push_back(settled[i].get());
    }
    cases.push_back(worst);
    cases.push_back(steady);
    cases.push_back({"flood (blast under water)", {flood.get()}, 120, 0, 0});
    cases.push_back({"fire (lit gas pocket)", {fire.get()}, 120, 0, 0});

    for (const auto& c : cases) {
        double one = 0, full = 0;
        for (auto& p : pools) {
            Stats s = stats_of(time_steps(c.starts, c.steps, p.pool.get()));
            std::string goal;
            if (!p.pool && c.goal_one_ms > 0)
                goal = s.mean < c.goal_one_ms
                           ? "  goal < " + std::to_string(c.goal_one_ms).substr(0, 3) + " ms: met"
                           : "  goal < " + std::to_string(c.goal_one_ms).substr(0, 3) + " ms: MISSED";
            if (p.pool && p.pool->get_worker_count() == cores - 1 && c.goal_pool_ms > 0)
                goal = s.mean < c.goal_pool_ms
                           ? "  goal < " + std::to_string(c.goal_pool_ms).substr(0, 3) + " ms: met"
                           : "  goal < " + std::to_string(c.goal_pool_ms).substr(0, 3) + " ms: MISSED";
            std::printf("%-26s %-22s mean %7.3f ms  p99 %7.3f ms  max %7.3f ms  (%zu steps)%s\n",
                        c.name.c_str(), p.name.c_str(), s.mean, s.p99, s.max,
                        c.starts.size() * static_cast<size_t>(c.steps), goal.c_str());
            if (!p.pool) one = s.mean;
            full = s.mean;
        }
        std::printf("%-26s speed-up of the full pool over one thread: x%.2f\n", c.name.c_str(),
                    full > 0 ? one / full : 0.0);
    }

    Stats g = stats_of(gen_ms);
    std::printf("%-26s %-22s mean %7.1f ms  max %7.1f ms  (5 levels)%s\n", "generation", "one thread", g.mean,
                g.max, g.max < 400 ? "  goal < 400 ms: met" : "  goal < 400 ms: MISSED");
    return 0;
}
