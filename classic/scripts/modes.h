// Modes: the rules of the cave game's special play modes.
//
//   CaveDef c = Modes::cave_for("time", catalogue_cave);      // the time challenge's limit
//   Modes::Date d = Modes::today();
//   int64_t seed = Modes::daily_seed(d);                      // 20261231
//   auto [world, n] = Modes::daily_params(seed);
//   std::optional<CaveDef> daily = Modes::make_cave(world, n, seed);
//
// "time" and "dark" play catalogue caves under changed conditions (the dark
// mode has no rule here: the game darkens the scene); "endless" and "daily"
// play caves generated at run time and proven by the fitter. make_cave takes
// seconds, far longer than a frame: the game runs it through a ModeBuilder on
// a worker thread.
//
// Static and stateless; make_cave touches nothing shared but the cancel flag,
// so any thread may call any of these. Nothing throws.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "classic/scripts/cave_def.h"

namespace zumro::cave {

class Modes {
public:
    static constexpr std::array<std::string_view, 4> IDS = {"time", "dark", "endless", "daily"};
    // Mode key and the title the summary screen shows for it.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> NAMES = {{
        {"time", "تحدّي الوقت"},
        {"dark", "الظلام"},
        {"endless", "مغارة لا تنتهي"},
        {"daily", "مغارة اليوم"},
    }};
    static constexpr double TIME_FACTOR = 1.6;
    static constexpr int TIME_EXTRA = 10;  // seconds
    static constexpr int TIME_MIN = 25;    // seconds
    static constexpr int TRIES = 14;
    static constexpr int64_t SEED_STEP = 7919;  // between the seeds of successive tries
    static constexpr double QUOTA_SHARE = 0.7;

    // The local calendar date of the device.
    struct Date {
        int year = 1970;
        int month = 1;  // 1..12
        int day = 1;    // 1..31
    };

    // (world 0..4, cave number 0..19) as the generator takes them.
    struct Params {
        int world = 0;
        int n = 0;
        bool operator==(const Params&) const = default;
    };

    // The title of a mode key; "" for any other key.
    static std::string_view name(std::string_view mode);
    // True for the modes whose caves are generated: "endless" and "daily".
    static bool is_special(std::string_view mode);
    // The cave as played in the mode: for "time" (lessons aside) a copy with
    // the time challenge's limit, else the cave itself.
    static CaveDef cave_for(std::string_view mode, const CaveDef& cave);
    // max(25, ceil(seconds x 1.6) + 10), the seconds being the solution's
    // ticks / 8, or 40 % of the cave's time when it has no solution.
    static int time_limit(const CaveDef& cave);

    static int64_t daily_seed(const Date& d);  // year x 10000 + month x 100 + day
    static Date today();
    static std::string daily_key(const Date& d);  // "2026-01-05"
    static Params daily_params(int64_t seed);
    static Params endless_params(int depth);  // depth 1 and up

    // Generates (world, n, seed + k x 7919) for k = 0 .. tries - 1 and fits
    // each until one passes; the fitted cave carries the bot's moves as its
    // solution. Empty when every try failed, or at once when `cancel` is set
    // (it is looked at only before each try).
    static std::optional<CaveDef> make_cave(int world, int n, int64_t seed, int tries = TRIES,
                                            const std::atomic<bool>* cancel = nullptr);

    // The same loop over a given generator and fitter, for tests. `fit`
    // returns the fitted cave with its solution set, or empty.
    using MakeFn = std::function<CaveDef(int world, int n, int64_t seed)>;
    using FitFn = std::function<std::optional<CaveDef>(const CaveDef& cave)>;
    static std::optional<CaveDef> _make_cave_with(const MakeFn& make, const FitFn& fit, int world, int n,
                                                  int64_t seed, int tries, const std::atomic<bool>* cancel);
};

}  // namespace zumro::cave
