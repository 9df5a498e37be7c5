/*
 * Keeps the account of one attempt at a dig level, from the first descent to the payout. start()
 * binds the player's record and resets the counters; update() then runs once per tick, moving the
 * digger's load into the bank in camp and draining air underground. Once the banked totals meet
 * the goal the run is finished and its clock stops, and settle() pays the result into the record.
 */
#include "scripts/run.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace zumro::dig {

std::string_view Run::event_word(Event e) {
    static constexpr std::string_view WORDS[] = {"bag_full", "bank", "done", "low_air", "suffocate"};
    return static_cast<size_t>(e) < std::size(WORDS) ? WORDS[e] : "";
}

void Run::start(Progress& record, int index) {
    progress = &record;
    level_index = Levels::clamp_index(index);
    level = Levels::get_level(level_index);
    air_max = record.air_seconds();
    air = air_max;
    // Needs progress and level set above, since tnt_stock() reads both.
    tnt = tnt_stock();
    time = 0.0;
    deaths = 0;
    banked_gold = 0;
    banked_diamonds = 0;
    finished = false;
    in_camp = true;
    low_air_warned = false;
    events.clear();
    events.reserve(8);
    _settled = false;
}

int Run::tnt_stock() const {
    if (!progress || !level.tnt) return 0;
    return std::max(0, progress->tnt_stock());
}

double Run::air_fraction() const {
    return std::clamp(air / std::max(air_max, 1.0), 0.0, 1.0);
}

bool Run::goal_met() const {
    return banked_gold >= level.gold && banked_diamonds >= level.diamonds;
}

void Run::update(double dt, Pabo& digger, double x, double y) {
    events.clear();
    if (finished || !progress) return;
    time += dt;
    in_camp = x < CAMP_X && y < CAMP_Y;

    // The bag holds only so much gold; diamonds do not count.
    const int capacity = progress->bag_capacity();
    // Trimmed before banking, so the surplus is lost: 32 gold in a bag for 25 banks 25.
    if (digger.gold > capacity) {
        digger.gold = capacity;
        events.push_back(BAG_FULL);
    }

    if (in_camp) {
        // The rate scales with air_max, so an empty tank fills in REFILL_SECONDS whatever its
        // size.
        air = std::min(air_max, air + dt * air_max / REFILL_SECONDS);
        low_air_warned = false;
        if (digger.gold > 0 || digger.diamonds > 0) {
            banked_gold += digger.gold;
            banked_diamonds += digger.diamonds;
            digger.gold = 0;
            digger.diamonds = 0;
            events.push_back(BANK);
        }
        tnt = tnt_stock();
        if (goal_met()) {
            finished = true;
            events.push_back(DONE);
        }
    } else if (y > UNDERGROUND_Y) {
        air = std::max(0.0, air - dt);
        if (!low_air_warned && air_fraction() < LOW_AIR_FRACTION) {
            low_air_warned = true;
            events.push_back(LOW_AIR);
        }
        // Repeats every tick spent underground without air, until died() or the camp refills it.
        if (air <= 0.0) events.push_back(SUFFOCATE);
    }
}

// Only the carried load is lost: banked totals, dynamite and the running clock stay as they are.
void Run::died(Pabo& digger) {
    digger.gold = 0;
    digger.diamonds = 0;
    ++deaths;
    air = air_max;
    low_air_warned = false;
}

bool Run::use_tnt() {
    if (tnt <= 0) return false;
    --tnt;
    return true;
}

bool Run::mission_done() const {
    if (level.mission == Levels::MISSION_FAST) return time <= level.par;
    return deaths == 0;
}

bool Run::bonus_done() const {
    // Rounded up, so a goal of 25 gold needs 38 banked, not 37.
    return banked_gold >= static_cast<int>(std::ceil(1.5 * level.gold));
}

int Run::stars() const {
    if (!goal_met()) return 0;
    return 1 + (mission_done() ? 1 : 0) + (bonus_done() ? 1 : 0);
}

int Run::coins_earned() const {
    return COINS_PER_GOLD * banked_gold + COINS_PER_DIAMOND * banked_diamonds + COINS_PER_STAR * stars();
}

int Run::settle(const std::function<void(Progress&)>& save) {
    if (!progress || !finished || _settled) return 0;
    // Set before paying, so a second call returns 0 and adds nothing until start() clears it. The
    // save comes last, when coins, stars and time are all in the record.
    _settled = true;
    const int coins = coins_earned();
    progress->coins += coins;
    progress->record(level_index, stars(), time);
    if (save) save(*progress);
    return coins;
}

}  // namespace zumro::dig
