/*
 * Holds the garage tables and answers lookups in them by id, falling back to the first row for an
 * unknown one. The looks point into the outline arrays here, which have static storage, so the
 * spans and returned references stay valid for the whole run. Driving factors are worked out on a
 * copy, so the tables never change.
 */
#include "racing/cars.h"

#include <algorithm>

namespace zumro::race {

namespace {

// Like the other body outlines, this starts at the lower rear, climbs over the roof to the front
// and returns along the underside; keep points in that order or the edges cross.
constexpr Point MINE_BODY[] = {{-82, 6},  {-82, -16}, {-60, -24}, {-24, -26}, {-8, -44}, {38, -44},
                               {50, -26}, {74, -18},  {82, 6},    {60, 12},   {-60, 12}};
constexpr Point MINE_WINDOW[] = {{-2, -42}, {32, -42}, {42, -27}, {-14, -27}};
constexpr Point BEETLE_BODY[] = {{-74, 8},  {-76, -8}, {-56, -22}, {-30, -36}, {-4, -50}, {30, -50},
                                 {52, -34}, {76, -16}, {78, 8},    {52, 12},   {-52, 12}};
constexpr Point BEETLE_WINDOW[] = {{-14, -46}, {24, -46}, {40, -30}, {-24, -30}};
constexpr Point CRAWLER_BODY[] = {{-84, 8},  {-84, -26}, {-62, -30}, {-40, -58}, {30, -58},
                                  {44, -30}, {80, -26},  {86, 8},    {62, 14},   {-62, 14}};
constexpr Point CRAWLER_WINDOW[] = {{-30, -54}, {24, -54}, {34, -34}, {-36, -34}};
constexpr Point ROCKET_BODY[] = {{-92, 8},  {-92, -8}, {-60, -20}, {-26, -22}, {-4, -40}, {32, -40},
                                 {50, -22}, {100, -8}, {104, 4},   {70, 12},   {-62, 12}};
constexpr Point ROCKET_WINDOW[] = {{2, -38}, {28, -38}, {40, -24}, {-8, -24}};
constexpr Point FORTRESS_BODY[] = {{-88, 10}, {-88, -22}, {-66, -30}, {-44, -56}, {36, -56},
                                   {56, -30}, {84, -22},  {90, 10},   {64, 16},   {-64, 16}};
constexpr Point FORTRESS_WINDOW[] = {{-34, -52}, {30, -52}, {44, -32}, {-44, -32}};

}  // namespace

// The last braces follow the field order of CarStats: engine, speed, grip, tank, susp, air, wheel.
// Being constinit, the table is ready before any dynamic initializer runs.
constinit const std::array<CarRow, 5> Cars::CARS = {{
    {"mine", "عربة المنجم", "متوازنة: ما بتخذلك بأي سباق", 0, {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 25}},
    {"beetle",
     "الجُعَل",
     "خفيفة وبتدور بالهوا بسرعة، بس بنزينها أقل شوي",
     400,
     {1.05, 1.03, 1.0, 1.0, 1.1, 1.25, 24}},
    {"crawler",
     "الصخرة",
     "دواليب كبيرة وإمساك قوي: بتطلع الطلعات الصعبة، أبطأ بالسرعة",
     1000,
     {1.12, 0.95, 1.25, 1.15, 1.25, 1.0, 26}},
    {"rocket",
     "الصاروخ",
     "أسرع سيارة، محرك قوي وبنزين بياكل بسرعة",
     2000,
     {1.2, 1.06, 1.05, 1.1, 1.1, 1.15, 25}},
    {"fortress",
     "القلعة",
     "مصفّحة: خزان كبير ومحرك ثقيل وثبات على الأرض",
     3200,
     {1.18, 1.0, 1.2, 1.5, 1.3, 1.05, 26}},
}};

// Rows are matched to cars by id, not by position; an id missing here would give that car the
// first look.
constinit const std::array<CarLookEntry, 5> Cars::LOOKS = {{
    {"mine",
     {{0.92, 0.46, 0.14}, {0.45, 0.2, 0.06}, {0.65, 0.88, 1.0, 0.75}, {10, -78}, MINE_BODY, MINE_WINDOW}},
    {"beetle",
     {{0.38, 0.78, 0.3}, {0.14, 0.38, 0.1}, {0.75, 0.95, 1.0, 0.7}, {4, -72}, BEETLE_BODY, BEETLE_WINDOW}},
    {"crawler",
     {{0.55, 0.5, 0.42}, {0.22, 0.2, 0.16}, {0.8, 0.9, 0.95, 0.7}, {8, -96}, CRAWLER_BODY, CRAWLER_WINDOW}},
    {"rocket",
     {{0.88, 0.16, 0.16}, {0.4, 0.05, 0.05}, {1.0, 0.95, 0.6, 0.8}, {14, -62}, ROCKET_BODY, ROCKET_WINDOW}},
    {"fortress",
     {{0.22, 0.34, 0.6},
      {0.08, 0.12, 0.26},
      {0.7, 0.9, 1.0, 0.65},
      {4, -90},
      FORTRESS_BODY,
      FORTRESS_WINDOW}},
}};

constinit const std::array<UpgradeRow, 4> Cars::UPGRADES = {{
    {"engine", "المحرك", "قوة أكبر وسرعة أعلى"},
    {"tires", "الدواليب", "إمساك أحسن بالأرض"},
    {"tank", "الخزان", "بنزين أكتر وعبوات تعطي أكتر"},
    {"springs", "النوابض", "ارتداد أقل وتحكم أحسن بالهوا"},
}};

const CarRow& Cars::car(std::string_view id) {
    for (const CarRow& row : CARS)
        if (row.id == id) return row;
    return CARS[0];
}

const CarLook& Cars::look(std::string_view id) {
    for (const CarLookEntry& e : LOOKS)
        if (e.id == id) return e.look;
    return LOOKS[0].look;
}

// Leaving level 0 costs 80 and leaving level 4 costs 520. Level 5 also yields 520, so the price
// alone doesn't tell whether a step is left.
int Cars::price_of(int level) {
    return COSTS[std::clamp(level, 0, 4)];
}

// Each level adds a fixed share of the base factor, without compounding: the crawler's grip of
// 1.25 at tires level 5 becomes 1.25 * 1.4 = 1.75. The engine upgrade raises two factors and so do
// the springs, while the wheel radius never changes. Levels are used as given, with no clamp.
CarStats Cars::stats(std::string_view id, const UpgradeLevels& levels) {
    CarStats s = car(id).stats;
    s.engine *= 1 + 0.07 * levels.engine;
    s.speed *= 1 + 0.03 * levels.engine;
    s.grip *= 1 + 0.08 * levels.tires;
    s.tank *= 1 + 0.12 * levels.tank;
    s.susp *= 1 + 0.08 * levels.springs;
    s.air *= 1 + 0.05 * levels.springs;
    return s;
}

}  // namespace zumro::race
