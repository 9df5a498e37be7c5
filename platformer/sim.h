// The run mode's rules: one level stepped at 60 steps a second.
//
// Sim is deterministic and headless. Load a TileRows once, then call step()
// with one PlatInput per 1/60 s; afterwards `events` lists what happened in
// that step. Lengths are world pixels, y down; a tile is 64 px; the hero's
// `pos` is the bottom centre of its box (its feet). The hero's positions and
// velocities are 32-bit floats; the enemy and flag records, timers and all
// arithmetic in between are doubles, and timers are counted down by DT step
// by step (coyote time lasts six air steps, a pipe phase 28 steps, death 54
// steps because of it).
//
//   Sim sim;
//   sim.load_rows(rows);
//   while (sim.state != PlatState::done) { sim.step(input); for (PlatEvent e : sim.events) ...; }
//
// clone() is cheap: the parts fixed at load (rows, tile codes, jets, pipes,
// roofed columns) are shared, the entity lists and hero fields copied; a clone
// never changes its original. Nothing throws; malformed rows are mended at
// load (short rows padded with air, no rows = one empty row). Not
// thread-safe; separate objects may be used on separate threads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platformer/levels_data.h"

namespace zumro::plat {

struct Vec2f {
    float x = 0.0f;
    float y = 0.0f;
    bool operator==(const Vec2f&) const = default;
};

struct Vec2i {
    int x = 0;
    int y = 0;
    bool operator==(const Vec2i&) const = default;
};

struct Rect {
    double x = 0, y = 0, w = 0, h = 0;
    Rect grown(double d) const { return {x - d, y - d, w + 2 * d, h + 2 * d}; }
    bool overlaps(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool has_point(double px, double py) const { return x <= px && px < x + w && y <= py && py < y + h; }
};

struct PlatInput {
    bool left = false;
    bool right = false;
    bool jump = false;
    bool down = false;
};

enum class PlatEvent : uint8_t { jump, gem, spring, stomp, hurt, die, pipe, flag, goal };
enum class PlatState : uint8_t { play, dead, done, pipe };

struct PlatGem {
    int tx = 0;
    int ty = 0;
    bool taken = false;
};

struct PlatBug {
    double x = 0;  // feet point
    double y = 0;
    int dir = -1;
    bool alive = true;
    double dead_t = 0;  // seconds of squash left
};

struct PlatWasp {
    double cx = 0;  // centre of its figure of eight
    double cy = 0;
    double ax = 2.2 * 64;  // half-widths of the path
    double ay = 0.5 * 64;
    double ph = 0;  // phase
    bool alive = true;
    double dead_t = 0;
};

struct PlatJet {
    int tx = 0;
    int ty = 0;
    int off = 0;  // steps added to the frame count
};

struct PlatCheckpoint {
    double x = 0;  // foot of the flag
    double y = 0;
    bool got = false;
};

class Sim {
public:
    static constexpr double TILE = 64.0;
    static constexpr double DT = 1.0 / 60.0;
    static constexpr double GRAV = 2300.0;
    static constexpr double JUMP_V = 880.0;
    static constexpr double JUMP_CUT = 0.6;
    static constexpr double MAX_FALL = 1000.0;
    static constexpr double RUN = 340.0;
    static constexpr double ACCEL = 2600.0;
    static constexpr double AIR_ACCEL = 2000.0;
    static constexpr double FRICTION = 3000.0;
    static constexpr double COYOTE = 0.1;
    static constexpr double BUFFER = 0.12;
    static constexpr double HALF_W = 18.0;
    static constexpr double HEIGHT = 66.0;
    static constexpr double SPRING_V = 1250.0;
    static constexpr double STOMP_V = 620.0;
    static constexpr int HEARTS = 3;
    static constexpr double INVULN = 1.4;
    static constexpr int FIRE_PERIOD = 180;
    static constexpr int FIRE_SPARK = 120;
    static constexpr int FIRE_ON = 150;
    static constexpr double FIRE_TALL = 2.6;
    static constexpr double BUG_SPEED = 70.0;

    // Entity records, changed by steps.
    std::vector<PlatGem> gems;
    std::vector<PlatBug> bugs;
    std::vector<PlatWasp> wasps;
    std::vector<PlatCheckpoint> checkpoints;

    // Hero and run.
    Vec2f pos;
    Vec2f vel;
    bool on_ground = false;
    int facing = 1;
    double coyote_t = 0;
    double buffer_t = 0;
    bool jump_was_down = false;
    bool no_cut = false;
    int hearts = HEARTS;
    double invuln_t = 0;
    int deaths = 0;
    int hits = 0;
    int gems_taken = 0;
    int frame = 0;
    PlatState state = PlatState::play;
    double state_t = 0;
    Vec2f respawn;
    Vec2f pipe_to;
    int pipe_phase = 0;
    std::vector<PlatEvent> events;

    Sim();

    void load_rows(const TileRows& level_rows);
    void step(const PlatInput& inp);
    Sim clone() const;

    // The level as loaded (fixed until the next load_rows).
    int w() const { return _lv->w; }
    int h() const { return _lv->h; }
    const TileRows& rows() const { return _lv->rows; }
    const std::vector<uint8_t>& kind() const { return _lv->kind; }
    const std::vector<PlatJet>& jets() const { return _lv->jets; }
    const std::vector<Vec2i>& pipes_in() const { return _lv->pipes_in; }
    const std::vector<Vec2i>& pipes_out() const { return _lv->pipes_out; }
    Vec2f start() const { return _lv->start; }
    Vec2i goal() const { return _lv->goal; }
    // One flag per column: roofed (a "#" in the top h - 6 rows).
    const std::vector<bool>& tunnel_cover() const { return _lv->tunnel_cover; }

    int ch_at(int tx, int ty) const {
        const Layout& l = *_lv;
        if (tx < 0 || tx >= l.w) return '#';
        if (ty < 0 || ty >= l.h) return '.';
        return l.kind[static_cast<size_t>(ty) * l.w + tx];
    }
    static bool is_solid_ch(int c) { return c == '#' || c == 'B' || c == 'F' || c == 'T' || c == 't'; }
    bool solid_at(int tx, int ty) const { return is_solid_ch(ch_at(tx, ty)); }
    bool plank_at(int tx, int ty) const { return ch_at(tx, ty) == '='; }
    bool floor_under(double x, double y) const;

    static int jet_phase(const PlatJet& j, int f);
    static bool jet_on(const PlatJet& j, int f) { return jet_phase(j, f) >= FIRE_ON; }
    static bool jet_sparking(const PlatJet& j, int f) {
        int p = jet_phase(j, f);
        return p >= FIRE_SPARK && p < FIRE_ON;
    }
    static Vec2f wasp_pos(const PlatWasp& wa, int f);
    Rect player_box() const;

    // The tile holding a coordinate: rounded down, also below zero.
    static int tile_of(double v);
    static const char* event_word(PlatEvent e);
    static const char* state_word(PlatState s);

private:
    struct Layout {
        int w = 0;
        int h = 1;
        TileRows rows{std::string()};
        std::vector<uint8_t> kind;
        std::vector<PlatJet> jets;
        std::vector<Vec2i> pipes_in;
        std::vector<Vec2i> pipes_out;
        std::vector<bool> tunnel_cover;
        Vec2f start;
        Vec2i goal{-1, -1};
    };
    std::shared_ptr<const Layout> _lv;

    void _step_enemies();
    void _step_pipe();
    void _move_x(double dx);
    void _move_y(double dy);
    bool _enter_pipe(const PlatInput& inp);
    void _touch_things();
    void _hurt();
    void _die();
    void _respawn();
};

}  // namespace zumro::plat
