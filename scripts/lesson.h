// The first dig level's lesson: four steps (walk, dig down, find gold, bank
// it at the camp), each shown at least two seconds, then a closing note.
//
//   Lesson lesson;
//   lesson.begin(pabo);                     // at the install of level 1
//   lesson.update(dt, pabo, run);           // each tick the digger lives
//   for (Lesson::Event e : lesson.events) ...   // STEP, DONE
//   hud.set_lesson(lesson.counter(), lesson.text());
//   std::optional<Vec2> to = lesson.target(world, pabo);
//
// A later step that is already met (gold found before walking) moves the
// lesson on one step per two seconds, so none is skipped unseen.
// Pixels with y down; seconds. Main thread only; no errors.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/dig_vec.h"
#include "scripts/pabo.h"
#include "scripts/run.h"
#include "scripts/world.h"

namespace zumro::dig {

class Lesson {
public:
    enum Event : uint8_t { STEP, DONE };
    static constexpr int COUNT = 4;
    static constexpr double MOVE_DISTANCE = 40.0;  // px sideways
    static constexpr int DIG_CELLS = 60;
    static constexpr double DIG_DEPTH = 20.0;  // px lower
    static constexpr double CLOSING_SECONDS = 5.0;

    bool active = false;
    int step = 0;          // 0 walk, 1 dig down, 2 find gold, 3 bank; 4 all done
    double closing = 0.0;  // seconds left of the closing note
    double min_step = 2.0;
    double step_t = 0.0;
    bool touch = false;  // the touch overlay shows: button wording
    std::vector<Event> events;
    Vec2 start_pos;  // feet when the step began
    int64_t start_dug = 0;

    void begin(const Pabo& digger);
    void stop();
    void update(double dt, const Pabo& digger, const Run& run);

    std::string counter() const;
    std::string_view text() const;
    // The voice line of the step now shown ("tut_done" once all are passed).
    std::string_view voice() const;
    std::optional<Vec2> target(const World& world, const Pabo& digger) const;
    // "way", "gold" or "camp"; "" while closing.
    std::string_view kind() const;

private:
    bool _complete(int s, const Pabo& digger, const Run& run) const;
    void _remember(const Pabo& digger);
};

// Where the guide arrow points: the nearest cell of a material, and the
// camp sign.
class Guide {
public:
    static constexpr double CELL = 4.0;
    static constexpr Vec2 CAMP_SIGN{248.0, 266.0};  // px, on the camp sign's post

    // The centre (px) of the cell of `material` nearest to `from` (px); the
    // first in row order among equals; none when the material is absent.
    static std::optional<Vec2> nearest(const World& world, Vec2 from, int material);
};

}  // namespace zumro::dig
