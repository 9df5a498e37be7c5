/*
 * Steps the player through the lesson by comparing the digger and the run with a baseline. begin()
 * takes the baseline, and update() checks the goals once a tick, moves `step` on and takes a new
 * baseline for the next one. After the last step `closing` counts down and ends the lesson. The
 * text, voice and arrow getters read this same state, so they change with update(). Events last
 * until the next update() or begin() clears them, so they must be read in between.
 */
#include "scripts/lesson.h"

#include <cmath>
#include <cstring>

namespace zumro::dig {

namespace {

struct StepRow {
    std::string_view touch_text;
    std::string_view key_text;
    std::string_view voice;
    std::string_view kind;
};

// The row order is the meaning of `step`: _complete() and target() switch on the same numbers, so
// a step moved here must move there too.
constexpr StepRow STEPS[Lesson::COUNT] = {
    {"امشِ بأزرار الأسهم ◀ ▶ على الشمال", "امشِ يمين ويسار بالأسهم ◀ ▶", "tut_walk", "way"},
    {"اضغط زر ▼ لتحفر تحت رجليك — الأرض بتنحفر لحالها", "اضغط سهم ▼ لتحفر تحت رجليك — الأرض بتنحفر لحالها",
     "tut_dig", "way"},
    {"دوّر على الذهب: لمعة صفراء بالتراب — اتبع السهم وادفع نحوه لتحفر",
     "دوّر على الذهب: لمعة صفراء بالتراب — اتبع السهم وادفع نحوه لتحفر", "tut_gold", "gold"},
    {"ارجع للمخيم (السهم يدلّك) — للطلوع اضغط ▲ جنب الجدار",
     "ارجع للمخيم (السهم يدلّك) — للطلوع اضغط ▲ جنب الجدار", "tut_back", "camp"},
};

constexpr std::string_view CLOSING_HEADING = "أحسنت!";
constexpr std::string_view CLOSING_TEXT = "هيك بتلعب: احفر، اجمع الذهب، وسلّمه بالمخيم. كمّل!";

}  // namespace

void Lesson::begin(const Pabo& digger) {
    active = true;
    step = 0;
    step_t = 0.0;
    closing = 0.0;
    events.clear();
    _remember(digger);
}

// Ends the lesson without a DONE event; `step` keeps its value until the next begin().
void Lesson::stop() {
    active = false;
    closing = 0.0;
}

void Lesson::_remember(const Pabo& digger) {
    start_pos = digger.pos;
    start_dug = digger.dug_cells;
}

// Steps 0 and 1 are measured from the baseline, steps 2 and 3 from totals, so gold found before
// its step counts.
bool Lesson::_complete(int s, const Pabo& digger, const Run& run) const {
    switch (s) {
        case 0:
            // Net distance either way: from x = 100 the step is met at 60 or 140, but not by
            // walking 30 px out and back.
            return std::abs(digger.pos.x - start_pos.x) >= MOVE_DISTANCE;
        case 1:
            // Both parts are needed: 60 cells dug sideways do not count without ending 20 px
            // lower, as y grows downward.
            return digger.dug_cells - start_dug >= DIG_CELLS && digger.pos.y - start_pos.y >= DIG_DEPTH;
        case 2:
            return digger.gold >= 1 || run.banked_gold >= 1;
        case 3:
            return run.banked_gold >= 1;
        default:
            return false;
    }
}

void Lesson::update(double dt, const Pabo& digger, const Run& run) {
    events.clear();
    if (!active) return;
    if (closing > 0.0) {
        closing -= dt;
        if (closing <= 0.0) {
            closing = 0.0;
            active = false;
            events.push_back(DONE);
        }
        return;
    }
    step_t += dt;
    if (step < COUNT) {
        // From the walk or dig step only the gold and bank steps count as
        // later ones; from the gold step only the bank step.
        bool met = _complete(step, digger, run);
        for (int later = std::max(step + 1, 2); later < COUNT && !met; ++later)
            met = _complete(later, digger, run);
        // The goal must hold on the tick that passes the time: walking 40 px off and returning
        // before two seconds are up does not count.
        if (met && step_t >= min_step) {
            ++step;
            step_t = 0.0;
            events.push_back(STEP);
            if (step < COUNT) _remember(digger);
        }
    }
    // Set on the tick of the last STEP and counted down from the next one: with ticks of 0.5 s,
    // DONE comes ten ticks later.
    if (step >= COUNT) closing = CLOSING_SECONDS;
}

std::string Lesson::counter() const {
    // `step` stays at COUNT after the closing note, so this test also keeps the getters from
    // reading past STEPS.
    if (closing > 0.0 || step >= COUNT) return std::string(CLOSING_HEADING);
    return "الدرس " + std::to_string(step + 1) + " من " + std::to_string(COUNT);
}

std::string_view Lesson::text() const {
    if (closing > 0.0 || step >= COUNT) return CLOSING_TEXT;
    const StepRow& r = STEPS[step];
    return touch ? r.touch_text : r.key_text;
}

std::string_view Lesson::voice() const {
    if (step >= COUNT) return "tut_done";
    return STEPS[step].voice;
}

std::string_view Lesson::kind() const {
    if (closing > 0.0 || step >= COUNT) return "";
    return STEPS[step].kind;
}

std::optional<Vec2> Lesson::target(const World& world, const Pabo& digger) const {
    if (!active || closing > 0.0 || step >= COUNT) return std::nullopt;
    const Vec2 c = digger.center();
    switch (step) {
        case 0:
            // The offset is taken from the digger's present centre, so the arrow's goal moves
            // along with him until the step is met.
            return c + Vec2{160.0, 0.0};
        case 1:
            return c + Vec2{0.0, 90.0};
        case 2:
            return Guide::nearest(world, c, World::GOLD);
        default:
            return Guide::CAMP_SIGN;
    }
}

std::optional<Vec2> Guide::nearest(const World& world, Vec2 from, int material) {
    // memchr compares only the low byte, so without the range check a material of 256 would match
    // cells of 0.
    if (world.cells.empty() || material < 0 || material > 255) return std::nullopt;
    const uint8_t* base = world.cells.data();
    const size_t n = world.cells.size();
    const double fx = from.x / CELL, fy = from.y / CELL;
    double best = 0.0;
    std::optional<Vec2> found;
    size_t i = 0;
    // Jump from match to match with the byte search; strictly nearer wins, so
    // the first in row order keeps a tie.
    while (i < n) {
        const void* hit = std::memchr(base + i, material, n - i);
        if (!hit) break;
        const size_t k = static_cast<size_t>(static_cast<const uint8_t*>(hit) - base);
        // Cells lie row by row: with k = 2 * W + 3 the column is 3 and the row 2, so the centre is
        // (3.5, 2.5) in cells and (14, 10) in pixels. Squared distances are enough to find the
        // nearest.
        const double cx = static_cast<double>(k % static_cast<size_t>(world.W)) + 0.5;
        const double cy = static_cast<double>(k / static_cast<size_t>(world.W)) + 0.5;
        const double d = (cx - fx) * (cx - fx) + (cy - fy) * (cy - fy);
        if (!found || d < best) {
            best = d;
            found = Vec2{cx * CELL, cy * CELL};
        }
        i = k + 1;
    }
    return found;
}

}  // namespace zumro::dig
