// Generated caves of every world, solved by the bot on one core. For each
// world it prints the median and the worst time of one solve and the share
// of caves solved. Goal: median under 30 ms and worst under 300 ms.
//
// "probe" is the fitter's probing run (collect-all mode, every diamond as
// the quota, a 900 s clock), the longest solve a cave build makes; "normal"
// plays the cave as generated.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "classic/scripts/cave_gen.h"
#include "classic/scripts/solver.h"

namespace {

using namespace zumro::cave;

constexpr int SEEDS_PER_NUMBER = 5;

std::vector<CaveDef> caves_of(int world, bool probe) {
    std::vector<CaveDef> out;
    for (int n = 0; n < CaveGen::CAVES_PER_WORLD; ++n) {
        for (int s = 1; s <= SEEDS_PER_NUMBER; ++s) {
            CaveDef c = CaveGen::make(world, n, 7919 * s + 31 * n + world);
            if (probe) {
                c.time = 900;
                c.quota = static_cast<int>(std::count(c.tiles.begin(), c.tiles.end(), '4'));
            }
            out.push_back(std::move(c));
        }
    }
    return out;
}

void solve_world(benchmark::State& state, bool probe) {
    const int world = static_cast<int>(state.range(0));
    const std::vector<CaveDef> caves = caves_of(world, probe);
    Solver bot;
    std::vector<double> ms;
    int solved = 0, total = 0;
    for (auto _ : state) {
        for (const CaveDef& c : caves) {
            const auto t0 = std::chrono::steady_clock::now();
            const SolveResult r = bot.solve(c, 1, probe);
            const auto t1 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(r.ticks);
            ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            solved += r.ok;
            ++total;
        }
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["solved_share"] = static_cast<double>(solved) / total;
    state.counters["caves"] = static_cast<double>(caves.size());
}

void BM_SolveProbe(benchmark::State& state) {
    solve_world(state, true);
}
void BM_SolveNormal(benchmark::State& state) {
    solve_world(state, false);
}

void BM_Generate(benchmark::State& state) {
    const int world = static_cast<int>(state.range(0));
    int64_t seed = 1;
    for (auto _ : state) {
        CaveDef c = CaveGen::make(world, static_cast<int>(seed % CaveGen::CAVES_PER_WORLD), seed);
        benchmark::DoNotOptimize(c.tiles.data());
        ++seed;
    }
}

}  // namespace

BENCHMARK(BM_SolveProbe)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolveNormal)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generate)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
