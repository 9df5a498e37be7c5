// Speed of the run mode's rules: one simulation step, one clone, one level
// played by the bot, and the whole level table (the table test's work, which
// should stay well under 2 s).
#include <benchmark/benchmark.h>

#include "platformer/bot.h"
#include "platformer/gen.h"
#include "platformer/levels_data.h"

using namespace zumro::plat;

// Level rows and generators are prepared outside the timed loops, leaving stepping, cloning,
// generating or bot play to be measured. Stepping and cloning share one generated level, while the
// bot plays the rows stored in LEVELS.
static void BM_SimStep(benchmark::State& state) {
    Sim s;
    s.load_rows(Gen().make(90, 0).rows);
    Sim start = s.clone();
    for (auto _ : state) {
        // A finished run returns to the snapshot taken after loading, so later iterations still
        // step a level in play; this copy is timed too.
        if (s.state == PlatState::done) s = start.clone();
        // The third input is held for 12 frames in every 40: on for frames 0 to 11, off for 12 to
        // 39, on again at 40.
        s.step({false, true, (s.frame % 40) < 12, false});
        benchmark::DoNotOptimize(s.pos);
    }
}
BENCHMARK(BM_SimStep);

static void BM_SimClone(benchmark::State& state) {
    Sim s;
    s.load_rows(Gen().make(90, 0).rows);
    for (auto _ : state) {
        Sim c = s.clone();
        benchmark::DoNotOptimize(c.gems.data());
    }
}
BENCHMARK(BM_SimClone);

static void BM_BotLevel(benchmark::State& state) {
    // The argument is a direct index, so LEVELS must hold at least 200 entries for the last case,
    // 199.
    const PlatLevel& lv = LEVELS[static_cast<size_t>(state.range(0))];
    for (auto _ : state) benchmark::DoNotOptimize(Bot::play_through(lv.rows, 36000).steps);
}
BENCHMARK(BM_BotLevel)->Arg(0)->Arg(99)->Arg(199)->Unit(benchmark::kMillisecond);

static void BM_BuildTableRows(benchmark::State& state) {
    Gen gen;
    for (auto _ : state)
        for (size_t g = 0; g < LevelsData::seeds().size(); ++g)
            benchmark::DoNotOptimize(gen.make(static_cast<int>(g), LevelsData::seeds()[g].seed_try).gems);
}
BENCHMARK(BM_BuildTableRows)->Unit(benchmark::kMillisecond);

static void BM_BotAllLevels(benchmark::State& state) {
    for (auto _ : state)
        for (const PlatLevel& lv : LEVELS) benchmark::DoNotOptimize(Bot::play_through(lv.rows, 36000).steps);
}
// One iteration plays the whole table, so the count is fixed at two passes.
BENCHMARK(BM_BotAllLevels)->Unit(benchmark::kMillisecond)->Iterations(2);
