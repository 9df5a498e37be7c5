/*
 * Holds the rules of the play modes: time limits, the daily seed and key, the world and number for
 * a day or depth, and the search for a cave that can be finished. make_cave plugs the generator
 * and the fitter into the retry loop of _make_cave_with and stores the moves found as the cave's
 * solution. time_limit later measures that solution.
 */
#include "classic/scripts/modes.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "classic/scripts/cave_check.h"
#include "classic/scripts/cave_gen.h"
#include "classic/scripts/replay.h"

namespace zumro::cave {

std::string_view Modes::name(std::string_view mode) {
    for (const auto& [key, title] : NAMES)
        if (key == mode) return title;
    return "";
}

bool Modes::is_special(std::string_view mode) {
    return mode == "endless" || mode == "daily";
}

int Modes::time_limit(const CaveDef& cave) {
    double seconds;
    if (!cave.solution.empty()) {
        // An eighth of a second per move: 200 moves give 25 s. Without a solution, 40% of the
        // cave's time is used, so 180 gives 72.
        seconds = static_cast<double>(Replay::parse(cave.solution).size()) * 0.125;
    } else {
        seconds = static_cast<double>(cave.time) * 0.4;
    }
    const double limit = std::ceil(seconds * TIME_FACTOR) + TIME_EXTRA;
    // Parsed moves are bounded, and a time is an int, so limit fits an int.
    return limit < TIME_MIN ? TIME_MIN : static_cast<int>(limit);
}

CaveDef Modes::cave_for(std::string_view mode, const CaveDef& cave) {
    if (mode != "time" || cave.tutorial) return cave;
    CaveDef c = cave;
    // Pass the original cave: without a solution, a second pass would start from the time already
    // changed.
    c.time = time_limit(cave);
    return c;
}

int64_t Modes::daily_seed(const Date& d) {
    // Month and day take two digits each, so different days never share a seed.
    return int64_t{d.year} * 10000 + int64_t{d.month} * 100 + int64_t{d.day};
}

Modes::Date Modes::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return Date{};
    return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string Modes::daily_key(const Date& d) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

Modes::Params Modes::daily_params(int64_t seed) {
    // For seeds from 0 up, world is 0..4 and n is 3..11: seed 23 gives world 3 and n = 3 + 4 = 7.
    return Params{static_cast<int>(seed % 5), static_cast<int>(3 + (seed / 5) % 9)};
}

Modes::Params Modes::endless_params(int depth) {
    // Depth counts from 1: depth 1 gives 1 + 2 = 3, depth 5 gives 9, and from depth 11 on it stays
    // at 19.
    const double n = std::min(19.0, 1.0 + std::round(static_cast<double>(depth) * 1.6));
    return Params{(depth - 1) % 5, static_cast<int>(n)};
}

std::optional<CaveDef> Modes::_make_cave_with(const MakeFn& make, const FitFn& fit, int world, int n,
                                              int64_t seed, int tries, const std::atomic<bool>* cancel) {
    for (int k = 0; k < tries; ++k) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return std::nullopt;
        // Wraps instead of overflowing for seeds near the top of the range.
        const auto s = static_cast<int64_t>(static_cast<uint64_t>(seed) +
                                            static_cast<uint64_t>(k) * static_cast<uint64_t>(SEED_STEP));
        // The first cave that fits wins, so later seeds are tried only after a failure.
        if (std::optional<CaveDef> c = fit(make(world, n, s))) return c;
    }
    return std::nullopt;
}

std::optional<CaveDef> Modes::make_cave(int world, int n, int64_t seed, int tries,
                                        const std::atomic<bool>* cancel) {
    return _make_cave_with([](int w, int num, int64_t s) { return CaveGen::make(w, num, s); },
                           [](const CaveDef& cave) -> std::optional<CaveDef> {
                               FitResult f = CaveCheck::fit(cave, QUOTA_SHARE);
                               if (!f.ok) return std::nullopt;
                               f.cave.solution = std::move(f.moves);
                               // The move is spelled out because a member of a local is not moved
                               // on return by itself.
                               return std::move(f.cave);
                           },
                           world, n, seed, tries, cancel);
}

}  // namespace zumro::cave
