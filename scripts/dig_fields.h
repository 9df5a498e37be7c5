// What the dig scene's look shares with its driver besides the scene's own
// state (DigSceneState, scripts/dig_scene_state.h): the level's objects it
// looks at, the port it asks for sounds through, and two small helpers.
//
//   dig::DigBodies b{&world, &pabo, &rocks, &creatures, &run};
//   fx.on_pabo_event(e, b);           // reads and writes the scene's state
//
// The driver owns the objects; a DigBodies only points at them and may hold
// nulls where an object does not exist yet (no world before the first
// install). Positions in world pixels, y down; times in seconds. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/boulder.h"
#include "scripts/dig_scene_state.h"
#include "scripts/dig_vec.h"
#include "scripts/world.h"

namespace zumro::dig {

class Pabo;
class Rocks;
class Creatures;
class Run;

// The level's objects, as the driver holds them; any may be null.
struct DigBodies {
    World* world = nullptr;
    Pabo* pabo = nullptr;
    Rocks* rocks = nullptr;
    Creatures* creatures = nullptr;
    Run* run = nullptr;
};

// Where the effects, the drawing and the rules ask for sounds and voice
// lines: the scene's sound direction (DigSoundDirection), or a fake in tests.
class DigSoundPort {
public:
    virtual ~DigSoundPort() = default;
    virtual void sfx(std::string_view key, double vol = 1.0, double pitch = 1.0, int gap_ms = 60) = 0;
    virtual bool say(std::string_view id, double gap = 8.0, bool interrupt = false) = 0;
    // A hero remark: rare and spaced (the hero rule).
    virtual bool say_hero(std::string_view id, double gap, double chance) = 0;
    // The voice reaction to a diamond after the first.
    virtual void diamond_voice() = 0;
    // The effect key for digging material m.
    static std::string_view dig_sound(int m) {
        if (m == World::SAND) return "dig_sand";
        if (m == World::ROCK || m == World::GOLD || m == World::DIAMOND) return "dig_rock";
        return "dig_dirt";
    }
};

// printf into a string (texts with "%d" and "%.1f" in them).
std::string text_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The seed of the effects' own generator: fixed under ZUMRO_FIXED_STEP=1, so
// a shot repeats, else drawn from the clock and the system.
uint64_t effects_seed();

}  // namespace zumro::dig
