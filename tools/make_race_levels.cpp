// Picks the seed of every race and writes them as the constants of
// racing/levels_data.inc.
//
//   make_race_levels [--out=PATH] [--tries=N]
//
// For race g the candidates are g * SEED_STRIDE + j for j = 0, 1, ...; the
// first whose race the autopilot finishes with the base car and no upgrades
// is taken. Deterministic: the same rules always give the same file. Without
// --out the table goes to standard output. The file is written whole or not
// at all; a race without a finishing seed is an error.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "racing/bot.h"
#include "racing/levels_data.h"

using namespace zumro::race;

namespace {

constexpr int MAX_STEPS = 60 * 300;  // five minutes of race; a stuck car gives up

bool finishes(int g, int64_t seed) {
    auto track = std::make_shared<Track>();
    track->build(LevelsData::make_level(g, seed));
    Sim sim;
    sim.apply_car(Cars::stats("mine", {}));
    sim.load_track(track);
    return Bot::drive(sim, MAX_STEPS) == State::won;
}

int64_t pick_seed(int g, int tries) {
    for (int j = 0; j < tries; ++j) {
        const int64_t seed = g * LevelsData::SEED_STRIDE + j;
        if (finishes(g, seed)) return seed;
    }
    return -1;
}

bool parse_int(std::string_view v, int& out) {
    if (v.empty() || v.size() > 9) return false;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    int tries = static_cast<int>(LevelsData::SEED_STRIDE);
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.starts_with("--out=") && a.size() > 6) {
            out = std::string(a.substr(6));
        } else if (a.starts_with("--tries=")) {
            if (!parse_int(a.substr(8), tries) || tries < 1 || tries > LevelsData::SEED_STRIDE) {
                std::fprintf(stderr, "make_race_levels: --tries wants a number from 1 to %lld\n",
                             static_cast<long long>(LevelsData::SEED_STRIDE));
                return 2;
            }
        } else {
            std::fprintf(
                stderr,
                "make_race_levels: unknown option '%s'\nusage: make_race_levels [--out=PATH] [--tries=N]\n",
                argv[i]);
            return 2;
        }
    }

    // Races are independent; each worker takes every k-th race.
    std::vector<int64_t> seeds(Recipes::COUNT, -1);
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&, w] {
            for (int g = static_cast<int>(w); g < Recipes::COUNT; g += static_cast<int>(workers))
                seeds[g] = pick_seed(g, tries);
        });
    for (std::thread& t : pool) t.join();

    bool ok = true;
    for (int g = 0; g < Recipes::COUNT; ++g) {
        if (seeds[g] < 0) {
            std::fprintf(stderr, "make_race_levels: race %d has no finishing seed in %d tries\n", g + 1,
                         tries);
            ok = false;
        } else {
            std::fprintf(stderr, "race %3d: seed %lld\n", g + 1, static_cast<long long>(seeds[g]));
        }
    }
    if (!ok) return 1;

    std::string text = "// Written by tools/make_race_levels; do not edit by hand.\n";
    for (int64_t s : seeds) text += "    " + std::to_string(s) + ",\n";

    if (out.empty()) {
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    // Whole or not at all: write beside the target, then rename over it.
    const std::string tmp = out + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "make_race_levels: cannot write %s\n", tmp.c_str());
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    const bool closed = std::fclose(f) == 0;
    std::error_code ec;
    if (!written || !closed) {
        std::filesystem::remove(tmp, ec);
        std::fprintf(stderr, "make_race_levels: cannot write %s\n", tmp.c_str());
        return 1;
    }
    std::filesystem::rename(tmp, out, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        std::fprintf(stderr, "make_race_levels: cannot replace %s\n", out.c_str());
        return 1;
    }
    return 0;
}
