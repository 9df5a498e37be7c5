// One car's four upgrade levels (engine, tires, tank, springs), 0 .. 5 each.
// The saved progress keeps them and the race mode's car stats read them, so
// both use this one record. Header-only, no dependencies.
#pragma once

#include <string_view>

namespace zumro::race {

struct UpgradeLevels {
    int engine = 0;
    int tires = 0;
    int tank = 0;
    int springs = 0;

    // By upgrade id; an unknown id reads as 0 and is not stored.
    int level(std::string_view id) const {
        if (id == "engine") return engine;
        if (id == "tires") return tires;
        if (id == "tank") return tank;
        if (id == "springs") return springs;
        return 0;
    }
    void set_level(std::string_view id, int value) {
        if (id == "engine") engine = value;
        if (id == "tires") tires = value;
        if (id == "tank") tank = value;
        if (id == "springs") springs = value;
    }

    bool operator==(const UpgradeLevels&) const = default;
};

}  // namespace zumro::race
