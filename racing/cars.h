// Garage data: the five cars, their looks, the four upgrades and their prices,
// and the rule that turns a car and its upgrade levels into driving factors.
//
//   CarStats s = Cars::stats("crawler", levels);  // for Sim::apply_car
//   const CarRow& row = Cars::car(id);            // unknown id: "mine"
//
// Constant tables and static functions only; safe from any thread.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "racing/upgrade_levels.h"

namespace zumro::race {

// Driving factors (1 is the base car) and the wheel radius in px.
struct CarStats {
    double engine = 1;  // engine force
    double speed = 1;   // speed at which the engine force reaches zero
    double grip = 1;    // both grip bounds
    double tank = 1;    // tank size and the fuel a can gives
    double susp = 1;    // wheel damping
    double air = 1;     // pitch torque in the air
    double wheel = 25;  // wheel radius, px

    bool operator==(const CarStats&) const = default;
};

struct CarRow {
    std::string_view id;
    std::string_view name;
    std::string_view desc;
    int price = 0;  // coins
    CarStats stats;
};

struct UpgradeRow {
    std::string_view id;
    std::string_view name;
    std::string_view desc;
};

struct Point {
    double x = 0;
    double y = 0;
};

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

// Points in the car frame: origin at the chassis centre, +x to the front,
// y downward; the wheels sit at (+-54, 26).
struct CarLook {
    Color main;   // body
    Color dark;   // outline and details
    Color glass;  // window, with alpha
    Point head;   // top centre of the driver's head picture
    std::span<const Point> body;
    std::span<const Point> window;
};

struct CarLookEntry {
    std::string_view id;
    CarLook look;
};

class Cars {
public:
    static constexpr int MAX_LEVEL = 5;
    static constexpr std::array<int, 5> COSTS = {80, 160, 260, 380, 520};

    static const std::array<CarRow, 5> CARS;  // garage order; the first is owned from the start
    static const std::array<CarLookEntry, 5> LOOKS;
    static const std::array<UpgradeRow, 4> UPGRADES;

    // The row with that id, else the first row ("mine").
    static const CarRow& car(std::string_view id);
    // The look of that car, else the "mine" look.
    static const CarLook& look(std::string_view id);
    // Coins for the step up from `level` (clamped to 0 .. 4).
    static int price_of(int level);
    // The car's base factors raised by its upgrade levels; the table stays as it is.
    static CarStats stats(std::string_view id, const UpgradeLevels& levels);
};

}  // namespace zumro::race
