// CaveProgress: the cave game's own saved progress, apart from the shell's
// record: best stars per cave, the worlds whose chapter intro was shown, the
// cave last begun, stars won in the time, dark and daily modes, and the
// bests of the endless and daily modes.
//
//   CaveProgress p;
//   p.load_from(data_dir + "progress.json");   // missing or broken: start values
//   p.raise(p.stars, "mine3", 2);
//   p.save_to(data_dir + "progress.json");     // whole or not at all
//
// The file is one compact JSON object. It is outside input (a player may
// edit it), so every key is checked on its own: a value of the wrong kind
// gives that key's start value, stars are whole numbers held to 1..3 (an
// entry below 1 carries no star and is dropped), `seen` keeps worlds 0..5
// once each in file order, and `last` is text (a number is read as its
// text). `mode_stars` and `modes` stay absent until first written, and what
// an earlier visit wrote is kept by every later save.
//
// A file that exists but cannot be read as a JSON object is never written
// over: the first save after such a load moves it aside to "<path>.bad"
// (replacing an older one) and says so once on standard error.
//
// Plain C++ (JSON and the atomic-save helper); main thread. Nothing throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classic/scripts/worlds.h"

namespace zumro::cave {

struct DailyBest {
    std::string key;  // "%04d-%02d-%02d" of the day
    int score = 0;
    bool operator==(const DailyBest&) const = default;
};

struct ModeBests {
    std::optional<int> endless;  // the best depth of one endless run
    std::optional<DailyBest> daily;
    bool operator==(const ModeBests&) const = default;
};

struct CaveProgressResult {
    bool ok = false;
    std::string reason;  // empty when ok
};

class CaveProgress {
public:
    static constexpr std::string_view SAVE_PATH = "progress.json";
    static constexpr int MAX_WORLD = 5;  // worlds 0..5 may be in `seen`
    static constexpr int MAX_STARS = 3;

    StarsMap stars;                      // cave id -> best stars, full journey and story
    std::vector<int> seen;               // worlds whose chapter intro was shown
    std::string last;                    // id of the cave last begun
    std::optional<StarsMap> mode_stars;  // "mode:id" -> best stars (time, dark, daily)
    std::optional<ModeBests> modes;

    bool operator==(const CaveProgress& o) const {
        return stars == o.stars && seen == o.seen && last == o.last && mode_stars == o.mode_stars &&
               modes == o.modes;
    }

    // Reads the file. A missing file keeps the start values and is ok; an
    // unreadable or malformed one keeps them too, reports why and is set
    // aside by the next save_to() of the same path.
    CaveProgressResult load_from(const std::string& path);
    // The same from text in memory (never sets anything aside).
    CaveProgressResult load_text(std::string_view text);

    // Writes the whole record, whole or not at all. A failed write changes
    // nothing on disk or in memory.
    CaveProgressResult save_to(const std::string& path);
    std::string save_text() const;

    bool has_seen(int world) const;
    void add_seen(int world);
    void remove_seen(int world);

    // The best stars stored under key, 0 when none.
    static int best(const StarsMap& map, const std::string& key);
    // Raises map[key] to stars when higher; a stored value never goes down.
    static void raise(StarsMap& map, const std::string& key, int stars);

    // Set when the last load_from() met a file it could not read.
    const std::string& unreadable_path() const { return _unreadable; }

private:
    std::string _unreadable;
};

}  // namespace zumro::cave
