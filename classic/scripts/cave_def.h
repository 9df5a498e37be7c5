// The records that cross the cave rules: cell types, a cave (CaveDef), the
// score carried between attempts (CarryOver), one tick's input (TickInput)
// and what happened in a tick (SimEvent).
//
// Field names are the cave record's own keys, so a table, a file reader or
// the generator can fill a CaveDef without a translation layer. Keys the
// simulator reads carry the simulator's defaults; catalogue keys that only
// some sources set are optional.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zumro::cave {

// Cell types. The values are part of the interface: the cave game compares
// cell values with them, enemies are the range PROTOZOA..AGGRESSOR, and
// events carry types as numbers.
enum T : int32_t {
    EMPTY = 0,
    DIRT = 1,
    BOULDER = 2,
    DIAMOND = 3,
    WALL = 4,
    SOLID = 5,
    START = 6,
    EXIT = 7,
    EXIT_OPEN = 8,
    PLAYER = 9,
    EXPLOSION = 10,
    UNKNOWN = 11,
    ICE = 12,
    LOOSE = 13,
    WATER = 14,
    LAVA = 15,
    FRAGILE = 16,
    ORE = 17,
    TNT = 18,
    BOMB = 19,
    PROTOZOA = 20,
    CAVEGULL = 21,
    CILLA = 22,
    EATER = 23,
    AGGRESSOR = 24,
    AMOEBA = 25,
    PLASMA = 26,
    DETONATOR = 27,
    MAGIC = 28,
    TUBE = 29,
    WALL_H = 30,
    WALL_V = 31,
};
inline constexpr int TYPE_COUNT = 32;

// Directions: 0 right, 1 up, 2 left, 3 down, -1 none. +1 turns left on the
// screen, +3 turns right, +2 reverses.
inline constexpr std::array<int, 4> DX = {1, 0, -1, 0};
inline constexpr std::array<int, 4> DY = {0, -1, 0, 1};

inline constexpr int WATER_PERIOD = 2;           // ticks between water moves and boulder sinking
inline constexpr int LAVA_PERIOD = 4;            // ticks between lava moves
inline constexpr int HEAVY_FALL = 3;             // cells a boulder must fall to crush loose ground
inline constexpr int DETON_TICKS = 10;           // detonator delay in ticks
inline constexpr int TICKS_PER_SECOND = 8;       // cave clock
inline constexpr int PUSH_TICKS = 8;             // ticks of pressing before a push
inline constexpr int EXPLOSION_TICKS = 4;        // an ordinary blast
inline constexpr int START_EXPLOSION_TICKS = 8;  // the start door's blast
inline constexpr int EXTRA_LIFE_EVERY = 500;     // points per extra life
inline constexpr int HUNT_RANGE = 8;             // hunting reach of enemies, cells
inline constexpr int HUNT_RANGE_CHASER = 12;     // hunting reach of the aggressor, cells

// "life" events of one score change. Every threshold crossed gives its life,
// but a wild carried-over score could cross millions at once: only this many
// are announced. A real cave crosses at most two with one diamond.
inline constexpr int MAX_LIFE_EVENTS = 4;

// The smallest and largest grid side a cave may have. Caves can come from a
// player's own file, so set-up refuses anything outside this.
inline constexpr int MIN_SIDE = 1;
inline constexpr int MAX_SIDE = 256;

// One cave. `width`, `height` and `tiles` are required; everything else has
// the default the simulator uses when a source leaves the key out.
struct CaveDef {
    // Read by the simulator.
    int width = 0;
    int height = 0;
    std::string tiles;  // TileString: one character per cell, row by row
    int quota = 0;
    int time = 100;  // seconds on the cave clock; 0 or less never runs out
    int dmval = 10;  // points per diamond up to the quota
    int exval = 15;  // points per diamond beyond it
    int64_t seed = 1;
    bool modern = false;
    bool hunt = false;
    int amoebaSpeed = 134;      // growth chance per thousand
    int amoebaGrowthMax = 500;  // amoeba size that turns it into boulders
    int plasmaSpeed = 1000;     // spreading chance per thousand
    int magicWallTime = 20;     // seconds the magic wall stays active

    // Catalogue and cave-making keys; the simulator ignores them.
    std::string id;
    std::string name;
    int world = 0;
    int n = 0;
    bool tutorial = false;
    std::string skin;
    std::string lesson;    // a lesson's one-line instruction
    std::string solution;  // MoveString from tick 0; empty when none is stored
    std::vector<std::string> pieces;
    std::optional<bool> mirrored;
    std::optional<int> bot_ticks;
    std::optional<int> hunt_ticks;
    std::optional<double> overlap;
};

// Points, lives and the next extra-life threshold, handed from one attempt
// or cave to the next. An absent record is the default one.
struct CarryOver {
    int score = 0;
    int lives = 3;
    int next_life = EXTRA_LIFE_EVERY;

    bool operator==(const CarryOver&) const = default;
};

// One tick's player input. `suicide` is the cave game's restart: the player
// blows up at once.
struct TickInput {
    int dir = -1;  // -1 none, 0..3 right, up, left, down
    bool grab = false;
    bool suicide = false;

    bool operator==(const TickInput&) const = default;
};

enum class EventKind : uint8_t {
    land,  // extras: fall count, type
    crush,
    slide,  // extra: direction
    monster_down,
    magic_on,
    magic_zap,
    magic_off,
    alert,
    eat,
    amoeba_grow,
    amoeba_done,  // extra: the new type
    plasma,
    wall_grow,
    steam,
    burn,
    splash,
    dig,
    step,  // extra: direction
    detonator,
    tube,
    push,  // extra: direction
    collect,
    life,
    explode,
};

// The kind as the word the cave game keys its sounds and effects by.
const char* event_word(EventKind kind);

// What happened in one tick. The position is the one the rule computed and
// is not wrapped, so a neighbour across an edge may be -1 or w (or h).
// Kinds without a cell carry (0, 0).
struct SimEvent {
    EventKind kind = EventKind::explode;
    int x = 0;
    int y = 0;
    int extra_count = 0;
    std::array<int, 2> extra = {0, 0};

    bool operator==(const SimEvent&) const = default;
};

}  // namespace zumro::cave
