// Tutorials: the six lesson caves, small hand-made caves that each teach one
// rule with a one-line instruction shown while it is played.
//
//   for (CaveDef& lesson : Tutorials::all()) ...  // "t1" to "t6"
//
// all() turns the table into new CaveDef records; the table never changes.
// SOLUTIONS holds a move string per lesson, from tick 0, that plays it to
// the open exit; nothing in the game reads them, the tests replay them.
// Static, no state; safe on any thread.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "classic/scripts/cave_def.h"

namespace zumro::cave {

struct LessonRow {
    std::string_view id;
    std::string_view name;
    int width = 0;
    int height = 0;
    int quota = 0;
    int time = 0;
    std::string_view lesson;
    std::span<const std::string_view> rows;  // `height` rows of `width` tiles, top first
    std::optional<bool> modern;              // set on the fourth lesson only
};

class Tutorials {
public:
    static const std::array<LessonRow, 6> LESSONS;
    static const std::array<std::string_view, 6> SOLUTIONS;

    // The lessons as caves: tiles joined from the rows, dmval 10, exval 15,
    // seed 100 + k, modern false unless the row says otherwise.
    static std::vector<CaveDef> all();
};

}  // namespace zumro::cave
