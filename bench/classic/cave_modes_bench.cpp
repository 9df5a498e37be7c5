// How long a generated cave takes to be ready, on one core. The fitter on
// generated caves of every world and number, and make_cave for the cave of
// the day and the endless depths of every world, each reporting the median
// and worst time of one call and the share that succeeds. Goal: make_cave
// under 1 s median and 3 s worst, so the next endless cave is always ready
// long before the player finishes the current one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "classic/scripts/cave_check.h"
#include "classic/scripts/cave_gen.h"
#include "classic/scripts/modes.h"

namespace {

using namespace zumro::cave;
using Clock = std::chrono::steady_clock;

struct Samples {
    std::vector<double> ms;
    int ok = 0;

    template <typename F>
    void time(F&& f) {
        const auto t0 = Clock::now();
        ok += f() ? 1 : 0;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    void report(benchmark::State& state) {
        if (ms.empty()) return;
        std::sort(ms.begin(), ms.end());
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
        state.counters["ok_share"] = static_cast<double>(ok) / static_cast<double>(ms.size());
    }
};

// One fit per iteration: world from the argument, numbers 0 to 19 in turn.
void BM_FitGenerated(benchmark::State& state) {
    const int world = static_cast<int>(state.range(0));
    Samples s;
    int k = 0;
    for (auto _ : state) {
        const CaveDef c = CaveGen::make(world, k % CaveGen::CAVES_PER_WORLD, 5000 + k);
        s.time([&] { return CaveCheck::fit(c, Modes::QUOTA_SHARE).ok; });
        ++k;
    }
    s.report(state);
}
BENCHMARK(BM_FitGenerated)->DenseRange(0, 4)->Iterations(100)->Unit(benchmark::kMillisecond);

// The cave of the day for a run of dates through one year.
void BM_MakeCaveDaily(benchmark::State& state) {
    Samples s;
    int k = 0;
    for (auto _ : state) {
        const Modes::Date d{2027, 1 + k % 12, 1 + (k * 11) % 28};
        const int64_t seed = Modes::daily_seed(d);
        const Modes::Params p = Modes::daily_params(seed);
        s.time([&] { return Modes::make_cave(p.world, p.n, seed).has_value(); });
        ++k;
    }
    s.report(state);
}
BENCHMARK(BM_MakeCaveDaily)->Iterations(60)->Unit(benchmark::kMillisecond);

// Endless depths of one world (depth = world + 1 + 5 k: cave numbers from
// the shallowest to 19), each with several seeds.
void BM_MakeCaveEndless(benchmark::State& state) {
    const int world = static_cast<int>(state.range(0));
    Samples s;
    int k = 0;
    for (auto _ : state) {
        const int depth = world + 1 + 5 * (k % 6);
        const Modes::Params p = Modes::endless_params(depth);
        const int64_t seed = 900001 + 37 * k;
        s.time([&] { return Modes::make_cave(p.world, p.n, seed).has_value(); });
        ++k;
    }
    s.report(state);
}
BENCHMARK(BM_MakeCaveEndless)->DenseRange(0, 4)->Iterations(36)->Unit(benchmark::kMillisecond);

}  // namespace
