// Ticks per second of the cave simulator on 40 x 22 caves. The bot and the
// fitter step hundreds of thousands of ticks per cave: the goal is at least
// 200,000 ticks a second on one core.
#include <benchmark/benchmark.h>

#include <string>

#include "classic/scripts/sim.h"
#include "engine/random.h"

namespace {

using namespace zumro::cave;

constexpr int W = 40;
constexpr int H = 22;

// No border and no floor: the fallers wrap round from the bottom row to the
// top and never come to rest, so every tick moves hundreds of objects.
CaveDef bottomless_cave() {
    zumro::Random r(2024);
    CaveDef c;
    c.width = W;
    c.height = H;
    for (int i = 0; i < W * H; ++i) {
        const uint32_t v = r.below(100);
        c.tiles += v < 30 ? '3' : v < 45 ? '4' : '0';
    }
    c.tiles[5 * W + 7] = '1';
    return c;
}

// A bordered cave of boulders, diamonds and dirt that settles, set up again
// every 200 ticks so the falling never stops for long.
CaveDef settling_cave() {
    zumro::Random r(7);
    CaveDef c;
    c.width = W;
    c.height = H;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (x == 0 || y == 0 || x == W - 1 || y == H - 1) {
                c.tiles += 'a';
                continue;
            }
            const uint32_t v = r.below(100);
            c.tiles += v < 30 ? '3' : v < 40 ? '4' : v < 50 ? '2' : v < 53 ? '9' : '0';
        }
    }
    c.tiles[1 * W + 1] = 'l';
    c.tiles[(H - 2) * W + W - 2] = 'm';
    return c;
}

// A modern hunting cave: enemies of every kind, amoeba and water among
// boulders, diamonds and dirt; set up again every 400 ticks.
CaveDef active_cave() {
    zumro::Random r(99);
    CaveDef c;
    c.width = W;
    c.height = H;
    c.modern = true;
    c.hunt = true;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (x == 0 || y == 0 || x == W - 1 || y == H - 1) {
                c.tiles += 'a';
                continue;
            }
            const uint32_t v = r.below(1000);
            c.tiles += v < 150   ? '3'
                       : v < 220 ? '4'
                       : v < 420 ? '2'
                       : v < 470 ? 'W'
                       : v < 480 ? "bcdef"[r.below(5)]
                       : v < 484 ? 'g'
                       : v < 500 ? '9'
                                 : '0';
        }
    }
    c.tiles[2 * W + 2] = '1';
    return c;
}

void report(benchmark::State& state, int64_t ticks) {
    state.counters["ticks_per_s"] =
        benchmark::Counter(static_cast<double>(ticks), benchmark::Counter::kIsRate);
}

void BM_FallingCave(benchmark::State& state) {
    const CaveDef c = bottomless_cave();
    Sim sim;
    sim.setup(c);
    int64_t ticks = 0;
    const TickInput in{};
    for (auto _ : state) {
        sim.tick(in);
        benchmark::DoNotOptimize(sim.events.data());
        ++ticks;
    }
    report(state, ticks);
}
BENCHMARK(BM_FallingCave);

void BM_SettlingCave(benchmark::State& state) {
    const CaveDef c = settling_cave();
    Sim sim;
    sim.setup(c);
    int64_t ticks = 0;
    for (auto _ : state) {
        if (sim.ticks == 200) sim.setup(c);
        sim.tick(TickInput{(sim.ticks / 7) % 4, false, false});
        benchmark::DoNotOptimize(sim.events.data());
        ++ticks;
    }
    report(state, ticks);
}
BENCHMARK(BM_SettlingCave);

void BM_ActiveCave(benchmark::State& state) {
    const CaveDef c = active_cave();
    Sim sim;
    sim.setup(c);
    int64_t ticks = 0;
    for (auto _ : state) {
        if (sim.ticks == 400) sim.setup(c);
        sim.tick(TickInput{(sim.ticks / 5) % 4, false, false});
        benchmark::DoNotOptimize(sim.events.data());
        ++ticks;
    }
    report(state, ticks);
}
BENCHMARK(BM_ActiveCave);

// The bot's look-ahead: a full copy of a running simulator.
void BM_Copy(benchmark::State& state) {
    Sim sim, probe;
    sim.setup(bottomless_cave());
    for (int i = 0; i < 10; ++i) sim.tick(TickInput{});
    for (auto _ : state) {
        probe.copy_from(sim);
        benchmark::DoNotOptimize(probe.cell.data());
    }
}
BENCHMARK(BM_Copy);

}  // namespace
