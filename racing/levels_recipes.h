// Race recipes: the shape values of every race and of the endless run.
//
// A `RaceLevel` is what the track generator builds the ground and pickups
// from and what the car physics takes gravity and grip from. `recipe(n)`
// gives race n (0-based) everything but its number and seed; the level
// table (levels_data.h) completes each one. `endless(seed)` makes the record
// of one endless run; drawing its seed is the race scene's business.
//
// Plain data and static functions, no state, safe from any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zumro::race {

enum class State;

// Lengths in px (10 px are shown as 1 m), y growing downward.
struct RaceLevel {
    int n = 0;         // 1-based race number, 0 for the endless run
    std::string name;  // place " · " stage
    int env = 1;       // place 1..20
    int stage = 0;     // 0 morning, 1 moon, 2 ice, 3 night, 4 summit
    int64_t seed = 0;
    double length = 0;  // x of the finish line
    double hills = 60;  // amplitude of the long wave
    double wave = 1;    // frequency factor of the two long waves
    double rough = 6;   // amplitude of the short wave
    double slope = 0;   // rise (negative) or fall per px
    int jumps = 0;
    std::optional<double> ramp;  // growth of the waves with distance
    double can_gap = 1500;       // px between fuel cans
    std::optional<double> gravity;
    std::optional<double> ice;

    bool operator==(const RaceLevel&) const = default;
};

class Recipes {
public:
    static constexpr int COUNT = 100;
    static constexpr std::array<std::string_view, 5> STAGES = {"صباح", "قمر", "جليد", "ليل", "القمّة"};
    static const std::array<std::string_view, 20> ENV_NAMES;
    static constexpr std::string_view ENDLESS_NAME = "مسافة لا تنتهي";
    static constexpr int64_t ENDLESS_SEEDS = 100000;  // the run's seed is drawn below this

    // Race n (clamped to 0 .. COUNT - 1) without `n`, `seed` and `ramp`.
    static RaceLevel recipe(int n);

    // The endless run for a seed in 0 .. ENDLESS_SEEDS - 1 (a negative seed counts as 0).
    static RaceLevel endless(int64_t seed);

    // The reason line shown when an endless run ends in `state`. A run that
    // reaches its finish line did not flip, so it gets a line of its own.
    static std::string_view endless_reason(State state);
};

}  // namespace zumro::race
