// Speed of the race rules: one car step, one autopilot decision, and all
// hundred races driven by the autopilot (the target: well under 5 s).
#include <benchmark/benchmark.h>

#include <memory>

#include "racing/bot.h"
#include "racing/levels_data.h"

namespace {

using namespace zumro::race;

Sim start(const RaceLevel& lv) {
    auto track = std::make_shared<Track>();
    track->build(lv);
    Sim sim;
    sim.apply_car(Cars::stats("mine", {}));
    sim.load_track(track);
    return sim;
}

// A car some way into a hilly race, wheels down.
Sim mid_race() {
    Sim sim = start(LevelsData::LEVELS[60]);
    Bot bot(sim);
    for (int i = 0; i < 600 && sim.state == State::play; ++i) sim.step(bot.inputs());
    return sim;
}

void BM_CarStep(benchmark::State& state) {
    const Sim base = mid_race();
    Sim sim = base.clone();
    int n = 0;
    for (auto _ : state) {
        if (++n == 100) {
            sim = base.clone();
            n = 0;
        }
        sim.step(true, false);
        benchmark::DoNotOptimize(sim.pos);
    }
}
BENCHMARK(BM_CarStep);

void BM_AutopilotDecision(benchmark::State& state) {
    const Sim sim = mid_race();
    for (auto _ : state) {
        Bot bot(sim);
        benchmark::DoNotOptimize(bot.inputs());
    }
}
BENCHMARK(BM_AutopilotDecision)->Unit(benchmark::kMicrosecond);

void BM_HundredRaces(benchmark::State& state) {
    for (auto _ : state) {
        int won = 0;
        for (const RaceLevel& lv : LevelsData::LEVELS) {
            Sim sim = start(lv);
            won += Bot::drive(sim, 60 * 300) == State::won;
        }
        state.counters["won"] = won;
    }
}
BENCHMARK(BM_HundredRaces)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
