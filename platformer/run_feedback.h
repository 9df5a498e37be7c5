// RunFeedback: how the run scene answers its simulation besides drawing:
// effect sounds for the step's events, landings and footsteps; the level's
// music, muffled by a low-pass filter under tunnel roofs and while paused;
// the ambience beds of the land and time of day; vibration pulses; camera
// shake, the red hurt flash and the gem chain; and the effect particles.
//
//   RunFeedback fx({.sound = shell_sound, .bus = music_bus, .buzz = TouchControls::buzz, .seed = s});
//   fx.level_loaded(level, land);                 // music and ambience
//   after every step: fx.after_step(sim, was_on_ground, vy_before);
//   every frame:      fx.footsteps(...); fx.move_particles(dt); fx.emit(...);
//                     fx.decay(dt); fx.music_mood(cover_fade, paused);
//   fx.finished(hero, last_of_table, last_in_world);   fx.left();
//
// Without a sound service (the scene stand-alone) nothing sounds and no
// filter is made; particles, shake, flash and vibration work all the same.
// Particles draw their random numbers from the object's own generator,
// seeded by the caller (effects need no reproducibility; a fixed seed makes
// screenshots repeat). Positions are world pixels, y down; times seconds.
// Main thread only. Nothing throws.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/color.h"
#include "engine/random.h"
#include "engine/xform2d.h"
#include "platformer/levels_data.h"
#include "platformer/run_ports.h"
#include "platformer/sim.h"

namespace zumro::plat {

// An effect particle: position, velocity (px/s), life left and at birth
// (s), colour, size (radius at birth, px), gravity (px/s^2).
struct Particle {
    Vec2 p{0, 0};
    Vec2 v{0, 0};
    double l = 0;
    double m = 0;
    Color c;
    double s = 0;
    double g = 0;
};

class RunFeedback {
public:
    static constexpr int CHAIN_MAX = 12;
    static constexpr double CHAIN_S = 1.3;
    // The rising scale of a gem chain, by min(chain - 1, 5).
    static constexpr std::array<double, 6> CHAIN_PITCH = {1.0, 1.125, 1.25, 1.5, 1.667, 2.0};
    // By (gems taken, counting this one) mod 3.
    static constexpr std::array<Color, 3> CHAIN_COLOURS = {Color(0.5f, 0.85f, 1.0f), Color(1.0f, 0.55f, 0.9f),
                                                           Color(1.0f, 0.85f, 0.3f)};
    static constexpr Color SPARKLE_DEFAULT{1, 0.92f, 0.5f};
    static constexpr float CUTOFF_OPEN_HZ = 20000;
    static constexpr float CUTOFF_MUFFLED_HZ = 900;
    static constexpr const char* AMBIENCE[4] = {"a_birds", "a_wind", "a_sea", "a_crickets"};

    struct Env {
        RunSound* sound = nullptr;      // the shell's service; null: silence
        MusicBus* bus = nullptr;        // the mixer's buses; null: no muffling
        std::function<void(int)> buzz;  // a vibration of so many ms; empty: none
        uint64_t seed = 0;              // of the particles' and pitches' generator
    };

    RunFeedback() = default;
    explicit RunFeedback(Env env);

    std::vector<Particle> particles;  // no limit; they leave only by age
    int gem_chain = 0;                // gems taken in quick succession, 0..12
    double gem_chain_t = 0;           // seconds left to extend the chain
    double step_t = 0.12;             // footstep timer
    double shake = 0;                 // camera shake amplitude, px
    double flash = 0;                 // the red hurt flash, 0..1
    uint32_t music_fx = 0;            // the music's low-pass filter, 0: none yet
    int music_fx_bus = -1;            // the bus holding it

    // After every simulation step: the landing, the step's events in order
    // (with the gem chain), the ignition sound of nearby fire jets.
    void after_step(const Sim& sim, bool was_on_ground, double vy_before);
    // Every frame. `playing`: the scene is in "play".
    void footsteps(double dt, const Sim& sim, bool playing, double cover_fade, int land);
    void move_particles(double dt);
    // Running dust and fire-jet sparks; `frame` is the scene's frame count.
    void emit(const Sim& sim, bool playing, int frame);
    // Shake and flash ease off, the gem chain runs out.
    void decay(double dt);
    // The music's low-pass: made on the first frame that finds the "Music"
    // bus, then its cutoff follows the roof cover, or falls at once while paused.
    void music_mood(double cover_fade, bool paused);
    // On every level load: the music and the ambience beds.
    void level_loaded(const PlatLevel& lv, int land);
    // A level finished, the hero standing at `hero`.
    void finished(Vec2 hero, bool last_of_table, bool last_in_world);
    // A panel button was pressed.
    void click();
    // The scene leaves the tree: ambience beds off, the filter removed.
    void left();

    // The ground a footstep sounds on: by land, "stone" under a roof.
    static std::string ground_kind(int land, double cover_fade);
    // The music key of a level.
    static std::string music_for(const PlatLevel& lv, int land);
    // The cutoff for a muffle share 0..1.
    static float cutoff_for(double muffle);

    // The four particle kinds (the hero-relative spawn point is the caller's).
    void puff(Vec2 p, int n);
    void sparkle(Vec2 p, int n, Color c = SPARKLE_DEFAULT);
    void ring(Vec2 p, Color c);
    void jet_spark(const PlatJet& j);
    // Uniform in [a, b].
    double uniform(double a, double b);

private:
    void _sfx(const std::string& name, double vol);
    void _buzz(int ms);
    void _event(PlatEvent e, const Sim& sim, int gem_count);
    void _land(const Sim& sim, double vy);

    Env _env;
    Random _rng;
};

}  // namespace zumro::plat
