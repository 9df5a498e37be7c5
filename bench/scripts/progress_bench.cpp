// Loading a save grows with the file's size, not with its square: a list or
// map field of n entries costs about n times one entry, up to the largest
// file a save may be. The fitted complexity is printed (expect "N" or
// "NlgN").
//   build/bench/scripts/bench_progress
#include <benchmark/benchmark.h>

#include <string>

#include "scripts/progress.h"

namespace zumro {
namespace {

// A save whose one list or map field holds n distinct entries.
std::string save_with(const char* key, int n, bool as_list) {
    std::string text = std::string("{\"") + key + "\":" + (as_list ? "[" : "{");
    for (int i = 0; i < n; ++i) {
        if (i > 0) text += ',';
        text += "\"c" + std::to_string(i) + "\"";
        if (!as_list) text += ":1";
    }
    return text + (as_list ? "]}" : "}}");
}

void load(benchmark::State& state, const char* key, bool as_list) {
    const std::string text = save_with(key, static_cast<int>(state.range(0)), as_list);
    if (text.size() > Progress::MAX_FILE_BYTES) state.SkipWithError("larger than a save may be");
    for (auto _ : state) {
        Progress p;
        benchmark::DoNotOptimize(p.load_text(text));
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LoadOwnedCars(benchmark::State& state) {
    load(state, "race_owned", true);
}
void BM_LoadTips(benchmark::State& state) {
    load(state, "tips", false);
}
void BM_LoadRaceStars(benchmark::State& state) {
    load(state, "race_stars", false);
}

// 64 Ki entries of about ten bytes come near the 1 MiB cap.
BENCHMARK(BM_LoadOwnedCars)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();
BENCHMARK(BM_LoadTips)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();
BENCHMARK(BM_LoadRaceStars)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

}  // namespace
}  // namespace zumro
