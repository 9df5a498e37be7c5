// The rules of one descent: from the install of a level's world until its
// goal is banked at the camp. Air, the bag limit, dynamite, deaths, the
// clock, banking, the three stars and the coins earned.
//
//   Run run;
//   run.start(progress, level_index);       // at each install
//   run.update(dt, pabo, feet.x / 4, feet.y / 4);   // each tick the digger lives
//   for (Run::Event e : run.events) ...     // DONE: coins = run.settle(save)
//   run.died(pabo);                          // from the scene's death handling
//
// The descent never saves by itself: settle() pays the coins and records the
// stars and time in the progress record, then calls the save function the
// scene hands it (which knows whether this run may write the save).
//
// Cells, with y down: the camp is where the feet are left of column CAMP_X
// and above row CAMP_Y; below row UNDERGROUND_Y the digger uses air. Times
// in seconds. The progress record is lent, not owned, and must outlive the
// descent. Main thread only; no errors.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "scripts/levels.h"
#include "scripts/pabo.h"
#include "scripts/progress.h"

namespace zumro::dig {

class Run {
public:
    enum Event : uint8_t { BAG_FULL, BANK, DONE, LOW_AIR, SUFFOCATE };
    static std::string_view event_word(Event e);  // "bag_full", "bank", "done", "low_air", "suffocate"

    static constexpr int CAMP_X = 82;
    static constexpr int CAMP_Y = 76;
    static constexpr int UNDERGROUND_Y = 86;
    static constexpr double REFILL_SECONDS = 4.0;     // an empty supply refills in the camp
    static constexpr double LOW_AIR_FRACTION = 0.25;  // fraction that warns
    static constexpr int COINS_PER_GOLD = 8;
    static constexpr int COINS_PER_DIAMOND = 80;
    static constexpr int COINS_PER_STAR = 60;

    Progress* progress = nullptr;  // lent by the scene
    int level_index = 0;
    DigLevel level = Levels::LEVELS[0];
    double air = 0.0;
    double air_max = 0.0;
    int tnt = 0;
    double time = 0.0;
    int deaths = 0;
    int banked_gold = 0;
    int banked_diamonds = 0;
    bool finished = false;
    bool in_camp = true;
    bool low_air_warned = false;
    std::vector<Event> events;  // of the last update

    void start(Progress& record, int index);
    bool tnt_allowed() const { return level.tnt; }
    int tnt_stock() const;
    double air_fraction() const;
    bool goal_met() const;

    // x, y: the digger's feet in cells (pixels / 4, not rounded).
    void update(double dt, Pabo& digger, double x, double y);
    void died(Pabo& digger);
    bool use_tnt();

    bool mission_done() const;
    bool bonus_done() const;  // the treasure star: 1.5 times the gold goal
    int stars() const;
    int coins_earned() const;

    // Pays and records a finished descent, then calls `save` (when given).
    // Returns the coins added; a descent that is not finished, or was
    // settled already, pays and records nothing and returns 0.
    int settle(const std::function<void(Progress&)>& save = {});

private:
    bool _settled = false;
};

}  // namespace zumro::dig
