/*
 * Reads ticks from the steady clock, which setting the system time does not move, and the date
 * from localtime_r, shifting its year from 1900 and its month from 0.
 */
#include "engine/clock.h"

#include <chrono>
#include <ctime>

namespace zumro {

uint64_t SystemClock::ticks_usec() const {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

LocalDate SystemClock::local_date() const {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}

}  // namespace zumro
