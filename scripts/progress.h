// Progress: the one record of the player's progress and settings.
//
// Dig coins, upgrades, stars and times, run and race stars, race coins, cars
// and upgrades, the story step and every setting of the settings and
// controls pages live here, with the small rules that turn them into game
// values (dig workshop, stars, speed gears, race garage). The shell makes
// one, loads it and lends it to every mode; whoever changes a field calls
// save_to() right after. The record never saves by itself, and none of the
// rules saves.
//
//   Progress p(Progress::path_in(data_dir, Progress::FILE_NAME));
//   p.load_from();              // missing or broken file: defaults stay
//   if (p.buy("drill")) p.save_to();
//
// The file is one compact JSON object of exactly the saved keys, sorted at
// every level. Loading takes each key on its own: a value of the wrong kind
// keeps that field's default, numbers are clamped to their range, unknown
// keys are dropped at the next save. A save replaces the file whole or not
// at all (engine/atomic_file.h).
//
// A file that is there but cannot be loaded (not JSON, not an object, a bad
// byte, over MAX_FILE_BYTES, unreadable) is never overwritten: the first
// save over it first moves it aside, beside it as "<name>.bad" (".bad.2",
// ".bad.3" ... when an older one is there; zumro::set_aside_file), prints one line on stderr and
// leaves the new name in notes.set_aside for the shell to tell the player
// (SET_ASIDE_TOAST), once. A file that loads is never touched. A refusal's
// reason says what is wrong and where (line, column and byte).
//
// No SDL: the per-user data folder comes in as a path. Main thread only.
// Nothing throws; load and save report ok and a reason, which the game may
// ignore (a player's run reports nothing).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "racing/upgrade_levels.h"

namespace zumro {

// Bus name ("Music", "SFX", "Ambience", "Voice") -> linear level 0..1.
using BusVolumes = std::map<std::string, double>;

// Where the player dragged a touch button group ("cross" or a button name),
// in pixels from its home place.
struct TouchOffset {
    double x = 0.0;
    double y = 0.0;
    bool operator==(const TouchOffset&) const = default;
};
using TouchOffsets = std::map<std::string, TouchOffset>;

// One upgrade of the dig workshop; the number of prices is its top level.
struct DigUpgradeRow {
    std::string_view name;
    std::string_view desc;
    std::span<const int> costs;  // dig coins for level 1, 2, ...
};

// A car's four upgrade levels, 0..5, as the race mode's car stats take them.
using UpgradeLevels = race::UpgradeLevels;

struct ProgressResult {
    bool ok = false;
    std::string reason;  // empty when ok
};

// What loading and saving found of the save file itself. Not part of the
// record: two records are equal whatever their files went through.
struct SaveNotes {
    std::string unreadable;         // a file load_from() found and could not load; "" for none
    std::string unreadable_reason;  // why, as load_from() said it
    std::string set_aside;  // where a save moved that file; the shell tells the player, then clears it
    bool operator==(const SaveNotes&) const { return true; }
};

class Progress {
public:
    // Files in the per-user data folder. Developer runs of one mode start
    // from the player's record and then save only to their own file.
    static constexpr std::string_view FILE_NAME = "physics_progress.json";
    static constexpr std::string_view DEV_PLAT_FILE = "dev_plat.json";
    static constexpr std::string_view DEV_RACE_FILE = "dev_race.json";
    static constexpr std::string_view DEV_STORY_FILE = "dev_story.json";
    static std::string path_in(std::string_view data_dir, std::string_view file_name);

    // A real save is a few KiB; a larger file is refused with a reason.
    static constexpr size_t MAX_FILE_BYTES = size_t{1} << 20;
    // What the shell shows once when an unreadable save was set aside.
    static constexpr std::string_view SET_ASIDE_TOAST =
        "ما قدرنا نقرا ملف الحفظ، خلّيناه على جنب وبلّشنا حفظ جديد";

    // The dig workshop, listed in ORDER.
    static const std::map<std::string, DigUpgradeRow, std::less<>> UPGRADES;
    static constexpr std::array<std::string_view, 5> ORDER = {"air", "bag", "pick", "drill", "tnt"};
    static constexpr double BASE_AIR = 100.0;  // seconds of air per descent
    static constexpr int BASE_BAG = 25;        // gold the bag holds
    static constexpr int BASE_TNT = 2;         // dynamite sticks per descent

    // Game speed in percent of gears 1 to 4.
    static constexpr std::array<int, 4> GEARS = {50, 70, 85, 100};

    // Saved fields, in the order of their keys in the file.
    BusVolumes audio_volumes = {{"Music", 0.8}, {"SFX", 1.0}, {"Ambience", 0.8}, {"Voice", 1.0}};  // "audio"
    std::map<std::string, double> best_time;  // dig level index as text -> seconds
    int64_t coins = 0;                        // dig coins
    bool fullscreen = true;
    int game_speed = 70;  // percent, 40..100
    int haptics = 2;      // 0 off, 1 light, 2 medium, 3 strong
    bool hero_puppet = true;
    bool lesson_done = false;
    int level = 0;                          // last chosen dig level index
    std::map<std::string, int> plat_stars;  // "p1", "p2", ... -> 0..3
    int quality = 2;                        // dig lighting, 0..2
    int race_best = 0;                      // endless race record, metres
    std::string race_car = "mine";
    int64_t race_coins = 0;
    std::vector<std::string> race_owned = {"mine"};
    std::map<std::string, int> race_stars;  // "r1", "r2", ... -> 0..3
    std::map<std::string, int> race_up;     // "car:upgrade" -> 0..5
    int render_level = 1;                   // 0..1
    bool sharp_ui = true;                   // kept and written back only
    std::map<std::string, int> stars;       // dig level index as text -> stars
    int story_step = 0;
    std::set<std::string> tips;                              // dig tips already shown
    int touch_opacity = 100;                                 // percent, 40..100
    std::map<std::string, std::array<double, 2>> touch_pos;  // group -> [x, y]
    int touch_size = 100;                                    // percent, 70..130
    std::string touch_style = "dpad";                        // "dpad" or "stick"
    std::map<std::string, int> upgrades = {{"air", 0}, {"bag", 0}, {"pick", 0}, {"drill", 0}, {"tnt", 0}};

    // Not saved.
    std::string save_path;  // the file load_from() and save_to() use when given none
    bool has_save = false;  // a file holding a JSON object was loaded
    // Changed by saves too, which leave the record itself as it is.
    mutable SaveNotes notes;

    explicit Progress(std::string path = "") : save_path(std::move(path)) {}
    bool operator==(const Progress&) const = default;

    // Reads the record from `path` (save_path when empty). When the file is
    // missing, unreadable, not JSON or not an object, every field keeps its
    // value, has_save is unchanged and the result says why; a file that is
    // there but does not load is noted in notes.unreadable.
    ProgressResult load_from(std::string_view path = "");
    // The same from text already in memory.
    ProgressResult load_text(std::string_view text);

    // Writes the whole record to `path` (save_path when empty), whole or not
    // at all. A failed save leaves the old file and the record as they were.
    // Over a file noted unreadable it first sets that file aside, and saves
    // nothing when it cannot.
    ProgressResult save_to(std::string_view path = "") const;
    // The exact text save_to() writes.
    std::string save_text() const;

    void set_touch_offsets(const TouchOffsets& offs);
    TouchOffsets touch_offsets() const;

    // Dig workshop values, from the current upgrade levels.
    double air_seconds() const;
    int bag_capacity() const;
    int tnt_stock() const;
    bool has_drill() const;
    double dig_radius_bonus() const;  // cells added to the dig radius
    double dig_speed_factor() const;  // factor on the dig cool-down

    // Dig workshop purchases. next_cost is -1 when fully bought or unknown.
    int next_cost(std::string_view id) const;
    bool can_buy(std::string_view id) const;
    bool buy(std::string_view id);

    // Dig level stars and best times; a level is its index from 0.
    int level_stars(int i) const;
    int total_stars() const;
    bool is_unlocked(int i) const;
    void record(int i, int star_count, double seconds);

    // Speed gears 1..4 over game_speed.
    int gear() const;
    int shift_gear();
    std::string_view speed_name() const;

    // Race garage; prices come from the race mode's car table.
    UpgradeLevels race_levels(std::string_view car_id) const;
    bool race_buy_car(std::string_view car_id, int64_t price);
    bool race_buy_up(std::string_view car_id, std::string_view upgrade, int64_t price, int max_level);

private:
    int _level_of(std::string_view id) const;
    ProgressResult _read_file(const std::string& file, const std::filesystem::file_status& status);
    ProgressResult _set_aside(const std::string& file) const;
    static ProgressResult _too_big(uintmax_t size);
    static bool _same_file(const std::string& a, const std::string& b);
    // "at line L, column C (byte B)" of the byte at offset `at`.
    static std::string _where(std::string_view text, size_t at);
    static std::string _parse_error(std::string_view text);
};

}  // namespace zumro
