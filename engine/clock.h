// Time and the local date, behind an interface that tests replace.
//
//   SystemClock clock;  uint64_t t0 = clock.ticks_usec();
//   LocalDate d = clock.local_date();      // d.year, d.month (1-12), d.day (1-31)
//   ManualClock fake;  fake.advance_usec(16667);  fake.date = {2026, 12, 31};
//
// Ticks count from an arbitrary start and never go backwards. Any thread for
// SystemClock; a ManualClock belongs to its test.
#pragma once

#include <cstdint>

namespace zumro {

struct LocalDate {
    int year = 1970, month = 1, day = 1;  // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int weekday = 4;  // 0 = Sunday
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t ticks_usec() const = 0;
    uint64_t ticks_msec() const { return ticks_usec() / 1000; }
    virtual LocalDate local_date() const = 0;
};

class SystemClock : public Clock {
public:
    uint64_t ticks_usec() const override;
    LocalDate local_date() const override;
};

class ManualClock : public Clock {
public:
    uint64_t ticks_usec() const override { return usec; }
    LocalDate local_date() const override { return date; }
    void advance_usec(uint64_t d) { usec += d; }
    uint64_t usec = 0;
    LocalDate date;
};

}  // namespace zumro
