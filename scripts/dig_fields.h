// What the dig scene's look shares with its driver: the scene-state fields
// that the terrain, camera, speed test, effects, sound and drawing read and
// write, under the scene's own names, and the level's objects they look at.
//
//   dig::SceneFields f;               // the driver keeps one for the scene's life
//   dig::DigBodies b{&world, &pabo, &rocks, &creatures, &run};
//   fx.on_pabo_event(e, b);           // reads and writes f through the classes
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
#include "scripts/dig_vec.h"
#include "scripts/world.h"

namespace zumro::dig {

class Pabo;
class Rocks;
class Creatures;
class Run;

// The images an effect particle may show; the drawing maps them to pictures.
enum class FxImage : uint8_t { NONE, PICKUP_GOLD, PICKUP_DIAMOND, SMOKE, DUST };
inline constexpr int FX_IMAGES = 5;

// An effect particle; picture particles carry t, grow and alpha besides.
struct Particle {
    Vec2 p;                     // position, px
    Vec2 v;                     // velocity, px/s
    double l = 0;               // life left, s
    double m = 0;               // life at full strength, s
    float c[4] = {1, 1, 1, 1};  // colour, rgba
    double s = 0;               // size, px
    double g = 0;               // vertical acceleration, px/s^2, positive down
    FxImage t = FxImage::NONE;
    double grow = 0;   // how much a picture grows as it fades
    double alpha = 1;  // a picture's opacity
};

struct SceneFields {
    std::string mode = "brief";  // "brief", "loading", "play", "pause", "shop", "result", "audio", "speed"
    bool dev_mode = false;
    bool sandbox = false;
    double anim = 0;    // seconds of play
    int64_t frame = 0;  // frames run with an installed world
    double shake = 0;   // camera jitter strength, falls by 2.4 per second
    double flash = 0;   // screen flash strength, falls by 4 per second
    std::vector<Particle> particles;
    int quality = 2;  // lighting: 0 light, 1 medium, 2 full
    bool quality_locked = false;
    double dead_t = 0;  // seconds left of the death pause; 0 = alive
    Vec2 spawn_pos;
    std::string score_msg;  // the pending short message
    double land_squash = 0;
    bool first_diamond_said = false;
    bool dig_held = false;  // the digger made a dig attempt within 0.2 s
    double invuln = 0;      // bite protection, s
    bool has_guide = false;
    Vec2 guide_to;               // guide target, px
    std::string guide_kind;      // "gold", "way" or "camp"
    Vec2 pabo_prev;              // the digger's feet before the last tick; zero until the first
    CellXY cam_cell{-1, -1};     // the --cam= cell; (-1, -1) when not given
    int tool_mat = World::SAND;  // the sandbox's painting material
    int seed_v = 7;              // developer world seed
};

// The level's objects, as the driver holds them; any may be null.
struct DigBodies {
    World* world = nullptr;
    Pabo* pabo = nullptr;
    Rocks* rocks = nullptr;
    Creatures* creatures = nullptr;
    Run* run = nullptr;
};

// Where the effects, the drawing and the rules ask for sounds and voice
// lines: the scene's sound direction (DigSound), or a fake in tests.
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
