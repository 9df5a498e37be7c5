// The dig scene's developer options, read once from the program's words at
// start-up (with or without the shell).
//
//   DigOptions o = DigOptions::read(CmdLine::words());
//   if (o.dev()) ...           // a developer run: fixed world, no rules, no save
//
// A malformed pair ("--at=12") is ignored and named in `notes`. Plain data;
// no errors, no engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripts/dig_vec.h"

namespace zumro::dig {

// A cell position given on the command line.
struct CellPair {
    int x = 0;
    int y = 0;
    bool operator==(const CellPair&) const = default;
};

struct DigOptions {
    bool bench = false, rain = false, collapse = false, blast = false, gas = false;
    std::optional<CellPair> pabo;  // --pabo=X,Y
    bool sandbox = false, play = false, shop = false, result = false;
    bool creatures = false, autostart = false, speedtest = false;
    std::optional<int> level;    // --level=N, 1-based as given
    std::optional<int> quality;  // --quality=Q, clamped to 0..2
    std::optional<CellPair> cam, at;
    int lesson_step = 0;  // --lesson-step=N; 0 when absent
    bool face_left = false, fresh = false, touch = false, no_rig = false;
    std::string shot_path;
    int shot_frame = -1;
    std::vector<std::string> notes;  // what was ignored, and why

    // Options that make a developer run.
    bool dev() const {
        return bench || rain || collapse || blast || gas || pabo || sandbox || play || shop || result;
    }
    // The level index asked for: --level=N clamped to 1..5, less one.
    std::optional<int> level_index() const;

    static DigOptions read(const std::vector<std::string>& words);
    // "X,Y" as two whole numbers; none when the text is not that.
    static std::optional<CellPair> parse_pair(const std::string& text);
};

}  // namespace zumro::dig
