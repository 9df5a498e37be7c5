// CaveHero: how the cave game shows its hero. Chosen per frame, in this
// order: the jointed puppet (HeroRig) when it was made and loaded; else a
// whole-body pose picture ("res://classic/art/hero/hero_<pose>.png") chosen
// from the hero's situation; else a miner drawn from circles.
//
//   CaveHero hero(seed);                                  // effects' own random numbers
//   hero.load_poses();                                    // once, when the node enters the tree
//   hero.setup_rig(!no_rig && (!app || progress.hero_puppet), rig_dir);
//   // each frame, with real time:
//   hero.update(delta, moving_now, sim, view, fx);
//   // from the event reaction, per dig or step event:
//   hero.on_dig(sim.input.dir);  hero.on_step(sim, fx);
//   // from the renderer, at the hero's tweened cell corner:
//   hero.draw(canvas, pos, sim, view);
//
// The puppet's weights ease toward targets read from the simulator, its walk
// phase runs at the game speed, and its cycles time the footfall and the paw
// scoop effects, which go to a CaveHeroFx (the node's sound and particles).
// The hero holds no rule of the cave: it only reads the simulator.
//
// Units: world pixels (64 to a cell), seconds, radians. Main thread (the
// pictures are GL textures unless `load_picture` is replaced). Nothing
// throws; a missing picture falls back as above, a puppet that does not load
// leaves the hero without one for good.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "classic/scripts/hero_rig.h"
#include "classic/scripts/sim.h"
#include "engine/canvas.h"
#include "engine/random.h"

namespace zumro::cave {

// What the cave game knows besides the simulator, read each frame.
struct CaveHeroView {
    double anim = 0;             // real seconds since the node started
    double flinch = 0;           // 0..1.4, fading
    int flinch_dir = 1;          // -1 or +1: the side the hero leans toward
    double stop_t = 99;          // seconds since the hero last came to a stop
    double clock_scale = 1;      // the speed gear as a share (0.5 .. 1)
    bool falling_above = false;  // a boulder or diamond just moved down into the cell above the hero
    Color dust{0.62f, 0.5f, 0.38f};
};

// Where the hero's effects go: the node's sound manager and particle list.
class CaveHeroFx {
public:
    virtual ~CaveHeroFx() = default;
    virtual void sfx(std::string_view event, double volume, double pitch, int gap_ms) = 0;
    virtual void dust(Vec2 p, Vec2 v, double life, Color c, double size, double gravity) = 0;
};

enum class HeroDrawn : uint8_t { puppet, picture, miner };

class CaveHero {
public:
    static constexpr double HERO_STEP_RATE = 25.13;  // walk phase, radians per second at a full walk
    static constexpr Color RIG_GAIN{1.2f, 1.14f, 1.08f};
    static constexpr const char* RIG_DIR = "res://classic/art/hero/parts";
    static constexpr const char* POSE_DIR = "res://classic/art/hero";
    static constexpr std::array<std::string_view, 8> POSES = {"idle_right", "walk_a", "walk_b",  "push_right",
                                                              "grab_right", "scared", "victory", "dizzy"};
    static constexpr float POSE_SIZE = 92;  // a pose picture's side, world pixels

    // The puppet, or none.
    std::unique_ptr<HeroRig> rig;
    // The pose pictures by pose name; a missing one is absent.
    std::map<std::string, RigPicture, std::less<>> hero;
    // Loads a picture by resource path (empty when missing); null: the game's files.
    std::function<RigPicture(const std::string& res_path)> load_picture;

    // Puppet driving state, kept for the node's life.
    double rig_walk = 0, rig_dig = 0, rig_push = 0, rig_scared = 0;  // weights 0..1
    double rig_phase = 0;                                            // walk phase, radians
    int64_t rig_contact = 0;                       // the last half-cycle counted for a footfall
    double rig_dig_phase = 0;                      // one scoop pair per unit
    int rig_dig_dir = 0;                           // 0 sideways, 1 up, 3 down
    double rig_dig_idle = 99, rig_step_idle = 99;  // seconds since the last dig and step events
    RigPoints rig_points;                          // of the last drawing; empty before the first
    Xform2D rig_base;                              // the transform the puppet was last drawn with

    explicit CaveHero(uint64_t fx_seed = 0);

    // Loads the pose pictures from `folder` (once, when the node starts).
    void load_poses(const std::string& folder = POSE_DIR);
    // Makes the puppet when `wanted` and it loads from `dir` ("" = RIG_DIR),
    // with its gain set; otherwise there is none. Returns whether there is one.
    bool setup_rig(bool wanted, const std::string& dir = "",
                   std::function<RigPicture(const Image&)> make_picture = nullptr);
    bool has_pose(std::string_view pose) const { return hero.contains(pose); }
    TextureRef pose_picture(std::string_view pose) const;

    // One frame of real time: eases the puppet toward the hero's situation
    // and fires the footfalls and scoops its cycles reach. Nothing without a puppet.
    void update(double delta, bool moving_now, const Sim& sim, const CaveHeroView& view, CaveHeroFx& fx);
    // Cues from the tick's events.
    void on_dig(int input_dir);
    void on_step(const Sim& sim, CaveHeroFx& fx);

    // Draws the hero with its cell corner at `pos` (world pixels).
    HeroDrawn draw(Canvas& c, Vec2 pos, const Sim& sim, const CaveHeroView& view);
    // The pose picture's name for the hero's situation.
    std::string_view hero_pose(const Sim& sim, const CaveHeroView& view) const;
    // The pose record the puppet is drawn with at `anim`.
    RigState rig_state(double anim) const;
    // Whether a cyclic phase in [0, 1) that went from a to b passed k.
    static bool crossed(double a, double b, double k);

    void draw_miner(Canvas& c, Vec2 pos, bool facing_right, double anim) const;

private:
    struct Motion {
        float hs = 1, vs = 1;  // horizontal and vertical scale
        float hop = 0, tilt = 0;
        float s = 1;  // facing sign
    };
    Motion _motion(const Sim& sim, const CaveHeroView& view) const;
    void _draw_rig(Canvas& c, Vec2 pos, const Sim& sim, const CaveHeroView& view, const Motion& m);
    bool _draw_picture(Canvas& c, Vec2 pos, const Sim& sim, const CaveHeroView& view, const Motion& m) const;
    void _footfall(const Sim& sim, CaveHeroFx& fx);
    void _scoop(std::string_view paw, const Sim& sim, const CaveHeroView& view, CaveHeroFx& fx);
    double _u(double a, double b) { return a + (b - a) * _rng.next_double(); }

    Random _rng;
    Color _dust{0.62f, 0.5f, 0.38f};  // the colour of the last update's view
};

}  // namespace zumro::cave
