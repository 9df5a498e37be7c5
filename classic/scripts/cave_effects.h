// CaveEffects: what the cave shows for each simulator event besides its
// sound. Particles (dust, grit, chips, shards, sparks, smoke, drops,
// steam), an expanding ring for each blast, the squash of a landed faller,
// the boulders pushed in the tick, and the feedback strengths the flow
// fades: shake, flash, hit-stop, slow motion and the hero's flinch.
//
//   CaveEffects fx;                  // env.fx = &fx; the flow attaches itself
//   fx.on_event(e, flow.fb);         // after the event's sound, in the simulator's order
//   fx.update(delta * time_scale);   // every frame, in every state
//   fx.draw(canvas);                 // world layer, after the cells and movers
//
// At most MAX_FX particles live at once: a spawn into a full list is
// dropped (nothing is replaced), so a chain of blasts cannot grow it, while
// the rest of a blast (shake, flash, hit-stop, slow motion) still applies;
// rings have a cap of their own (MAX_RINGS). Removal keeps the birth order,
// which is the drawing order.
//
// hash(x, y, k) is the stable per-cell variation every cave drawing uses.
//
// Units: world pixels (64 to a cell), seconds, px/s, px/s^2 (positive
// gravity pulls down). Random draws come from `rand01` (uniform in [0, 1)),
// unseeded unless a test hands one in. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "classic/scripts/cave_ports.h"
#include "classic/scripts/sim.h"
#include "engine/color.h"
#include "engine/xform2d.h"

namespace zumro {
class Canvas;
}

namespace zumro::cave {

// A dot, or a shard (a spinning triangle) when `shard` is set.
struct Particle {
    Vec2 p;       // position, world px
    Vec2 v;       // velocity, px/s
    float l = 0;  // life left, s
    float m = 0;  // life at birth, s
    Color c;
    float s = 0;  // size, px
    float g = 0;  // gravity, px/s^2
    float r = 0;  // shard: rotation, radians
    float w = 0;  // shard: spin, rad/s
    bool shard = false;
};

struct FxRing {
    Vec2 p;       // centre, world px
    float t = 0;  // age, s
};

// The landing squash of the faller in cell (x, y).
struct FxSquash {
    int x = 0, y = 0;
    float t = 0;      // age, s
    float power = 0;  // 0.35..1
};

class CaveEffects : public CaveFx {
public:
    static constexpr size_t MAX_FX = 500;
    // Rings are capped the same way: a cave read from a player's file may
    // set off thousands of blasts at once, and past a hundred or so
    // overlapping rings a frame only grows, it shows nothing more.
    static constexpr size_t MAX_RINGS = 128;
    static constexpr float CELL = 64;
    static constexpr float RING_S = 0.35f;       // a ring's life
    static constexpr float SQUASH_BIG_S = 0.5f;  // a squash of power 0.6 and more
    static constexpr float SQUASH_SMALL_S = 0.22f;
    static constexpr int RING_SEGMENTS = 48;
    static constexpr double FLINCH_CELLS = 2.3;  // events this near make the hero flinch
    static constexpr double HIT_STOP_S = 0.055;

    using Uniform = std::function<double()>;

    explicit CaveEffects(Uniform rand01 = {});

    // CaveFx.
    void attach(const CaveFlow& flow) override { _flow = &flow; }
    void begin_tick() override { pushed.clear(); }
    void on_event(const SimEvent& e, CaveFeedback& fb) override;
    void update(double delta) override;

    // Rings, then particles in birth order, on the canvas's current layer.
    void draw(Canvas& c) const;

    // A dot of `life` seconds; nothing when MAX_FX are alive.
    void spawn(Vec2 p, Vec2 v, float life, Color c, float s, float g = 0);
    // A shard, turned and spinning at random; the same cap.
    void spawn_shard(Vec2 p, Vec2 v, float life, Color c, float s, float g = 0);
    bool full() const { return fx.size() >= MAX_FX; }

    // The dust of the current cave's skin.
    Color dust_col() const;
    static Color dust_col(std::string_view skin);
    // A value in [0, 1], the same for the same arguments on every run.
    static double hash(int64_t x, int64_t y, int64_t k = 0);

    bool is_pushed(int x, int y) const;
    const FxSquash* squash_at(int x, int y) const;

    std::vector<Particle> fx;
    std::vector<FxRing> rings;
    std::vector<FxSquash> squash;
    std::vector<CellXY> pushed;  // boulders pushed in the current tick, where they now lie

    // Cues for the hero puppet's driver: a dig (0 sideways, 1 up, 3 down, as
    // the tick's input went) and a step into an empty cell.
    std::function<void(int dig_dir)> on_dig;
    std::function<void()> on_step;

private:
    float _u(float a, float b) { return a + (b - a) * static_cast<float>(_rand()); }
    Vec2 _dir();  // a unit vector at a uniform angle
    void _flinch(const SimEvent& e, CaveFeedback& fb) const;
    void _land(const SimEvent& e, Vec2 at, double near, CaveFeedback& fb);
    void _explode(Vec2 at, double near, CaveFeedback& fb);
    void _set_squash(int x, int y, float power);

    Uniform _rand;
    const CaveFlow* _flow = nullptr;
};

}  // namespace zumro::cave
