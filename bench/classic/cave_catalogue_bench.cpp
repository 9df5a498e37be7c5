// all_caves is called each time the main page is built: it must stay in the
// low milliseconds with the hundred own caves and a large originals file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "classic/scripts/worlds.h"

namespace zumro::cave {
namespace {

// Twenty rows per world of the shipped tables' largest size.
Worlds::OwnTables full_tables() {
    Worlds::OwnTables t;
    for (int w = 0; w < Worlds::OWN_WORLDS; ++w) {
        for (int n = 0; n < 20; ++n) {
            CaveDef c;
            c.width = 50;
            c.height = 30;
            c.tiles = std::string(50 * 30, '2');
            c.solution = std::string(591, 'R');
            c.pieces = {"den", "vault", "shaft", "hail"};
            c.n = n;
            t[static_cast<size_t>(w)].push_back(c);
        }
    }
    return t;
}

std::string originals_file(int caves) {
    auto path = std::filesystem::temp_directory_path() / "zumro_bench_originals.txt";
    std::ofstream out(path, std::ios::binary);
    out << "Caves\n";
    for (int k = 0; k < caves; ++k)
        out << "quota=12;width=40;height=22;time=150;tiles=" << std::string(880, '2') << "\n";
    return path.string();
}

void BM_AllCavesShipped(benchmark::State& state) {
    OriginalsFolders none;
    for (auto _ : state) benchmark::DoNotOptimize(Worlds::all_caves(none));
}
BENCHMARK(BM_AllCavesShipped)->Unit(benchmark::kMicrosecond);

void BM_AllCavesFullTables(benchmark::State& state) {
    Worlds::OwnTables own = full_tables();
    for (auto _ : state) benchmark::DoNotOptimize(Worlds::all_caves_from(own, ""));
}
BENCHMARK(BM_AllCavesFullTables)->Unit(benchmark::kMicrosecond);

void BM_AllCavesFullTablesAndOriginals(benchmark::State& state) {
    Worlds::OwnTables own = full_tables();
    std::string path = originals_file(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Worlds::all_caves_from(own, path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_AllCavesFullTablesAndOriginals)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zumro::cave
