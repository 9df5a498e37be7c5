// Chooses the seed try of every run level and writes the level table's data.
//
//   make_run_levels --out=platformer/levels_data.inc [--jobs=8] [--levels=200] [--tries=400]
//
// For each level index g the seed try is the smallest one whose generated
// level the bot finishes with no death in at most 36,000 steps. Levels are
// shared out over worker threads, but each level's answer depends on g alone,
// so the file is the same whatever the number of jobs. The file is written
// whole or not at all.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platformer/bot.h"
#include "platformer/gen.h"
#include "platformer/levels_data.h"

using namespace zumro::plat;

namespace {

constexpr int MAX_STEPS = 36000;

struct Choice {
    int seed_try = -1;
    uint64_t digest = 0;
    int steps = 0;
};

bool read_int(std::string_view arg, std::string_view key, int lo, int hi, int& out) {
    if (arg.substr(0, key.size()) != key) return false;
    std::string v(arg.substr(key.size()));
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    if (v.empty() || *end != '\0' || n < lo || n > hi) {
        std::fprintf(stderr, "make_run_levels: %.*s wants a whole number from %d to %d\n",
                     static_cast<int>(key.size() - 1), key.data(), lo, hi);
        std::exit(2);
    }
    out = static_cast<int>(n);
    return true;
}

Choice choose(int g, int tries) {
    Gen gen;
    for (int s = 0; s < tries; ++s) {
        GenLevel lv = gen.make(g, s);
        BotRun run = Bot::play_through(lv.rows, MAX_STEPS, true);
        if (run.ok && run.deaths == 0) return {s, LevelsData::digest(lv.rows), run.steps};
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    unsigned hw = std::thread::hardware_concurrency();
    int jobs = static_cast<int>(hw == 0 ? 1 : hw > 8 ? 8 : hw);
    int levels = 200, tries = 400;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.substr(0, 6) == "--out=") {
            out = std::string(a.substr(6));
        } else if (!read_int(a, "--jobs=", 1, 64, jobs) && !read_int(a, "--levels=", 1, 200, levels) &&
                   !read_int(a, "--tries=", 1, 100000, tries)) {
            std::fprintf(stderr, "make_run_levels: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: make_run_levels --out=FILE [--jobs=N] [--levels=N] [--tries=N]\n");
        return 2;
    }

    auto t0 = std::chrono::steady_clock::now();
    std::vector<Choice> chosen(static_cast<size_t>(levels));
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int j = 0; j < jobs; ++j)
        pool.emplace_back([&] {
            for (int g = next++; g < levels; g = next++) chosen[g] = choose(g, tries);
        });
    for (std::thread& t : pool) t.join();

    std::string text = "// Written by tools/make_run_levels: seed try and row digest per level.\n";
    int failed = 0, total_tries = 0;
    for (int g = 0; g < levels; ++g) {
        const Choice& c = chosen[g];
        if (c.seed_try < 0) {
            std::fprintf(stderr, "make_run_levels: level %d: no seed try below %d is finished by the bot\n",
                         g, tries);
            ++failed;
            continue;
        }
        total_tries += c.seed_try + 1;
        char line[96];
        std::snprintf(line, sizeof line, "{%d, 0x%016llxull},  // %d: %d steps\n", c.seed_try,
                      static_cast<unsigned long long>(c.digest), g, c.steps);
        text += line;
    }
    if (failed > 0) return 1;

    std::string tmp = out + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (f) ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::remove(tmp.c_str());
        std::fprintf(stderr, "make_run_levels: cannot write %s\n", out.c_str());
        return 1;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%d levels, %d generator tries, %.1f s, written to %s\n", levels, total_tries, secs,
                out.c_str());
    return 0;
}
