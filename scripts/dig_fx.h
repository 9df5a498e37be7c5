// The dig scene's answer to what the simulation reports: screen shake and
// flash, short messages, the digger's deaths and respawns, gas explosions,
// dynamite drops and the effect particles with their cap.
//
//   DigEffects fx(fields, sound);                      // the scene's fields, its sound direction
//   fx.hard_rock_hint = [&] { hud.hard_rock_hint(); };
//   // in a tick, in the scene's order:
//   for (auto e : pabo.events) fx.on_pabo_event(e, bodies);
//   fx.hazard_check(bodies);                      // the hazard that ends the life, if any
//   world.step();  fx.world_reactions(bodies);
//   fx.step_boulders(dt, bodies);                 // bodies, gas fires, crushing
//   fx.step_particles(dt);  fx.fade(dt);
//   // while dead: fx.death_tick(dt, bodies);
//
// Particles live in fields.particles (at most MAX_PARTICLES for every
// spawner but an explosion's sparks and smoke and the pickups). Picture
// particles (pickups, puffs) are made only while `images` says the drawing
// can show them; the drawing has a drawn stand-in for each, so they all
// start true.
//
// The draws (directions, speeds, pitches) come from the effects' own
// generator: unseeded unless the seed is given (effects_seed() fixes it
// under ZUMRO_FIXED_STEP=1). Pixels, seconds, px/s; blast radii in cells.
// Main thread; no errors.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/random.h"
#include "scripts/dig_fields.h"
#include "scripts/pabo.h"

namespace zumro::dig {

class DigEffects {
public:
    static constexpr size_t MAX_PARTICLES = 400;
    static constexpr double DEATH_PAUSE_S = 1.6;
    static constexpr double SHAKE_FALL = 2.4;       // per second
    static constexpr double FLASH_FALL = 4.0;       // per second
    static constexpr double TNT_RADIUS_MIN = 14.0;  // a blast this big is dynamite's
    static constexpr double BLAST_KILL = 3.9;       // px per cell of blast radius
    static constexpr double BLAST_PUSH = 11.3;      // px per cell of blast radius
    static constexpr double BLAST_PUSH_SPEED = 700.0;
    static constexpr double CREATURE_BLAST = 4.0 * 2.4;  // px per cell of blast radius
    static constexpr double ROCK_HIT_SPEED = 260.0;
    static constexpr double ROCK_CRUSH_SPEED = 240.0;
    static constexpr std::string_view LOST_SUFFIX = " — ضاع اللي كنت شايله";
    static constexpr std::string_view SUFFOCATED = "نفد الهواء";
    static constexpr std::string_view BLOWN_BY_TNT = "فجّرتك الـ TNT";
    static constexpr std::string_view BLOWN_BY_GAS = "فجّرك انفجار الغاز";
    static constexpr std::string_view CRUSHED_BY_BOULDER = "سحقتك الصخرة";
    static constexpr std::string_view GOLD_TEXT = "ذهب!";
    static constexpr std::string_view DIAMOND_TEXT = "ألماسة!";

    DigEffects(DigSceneState& fields, DigSoundPort& sound, uint64_t seed = effects_seed());

    DigSceneState& f;
    DigSoundPort& sound;
    std::array<bool, 5> images{true, true, true, true, true};
    // The heads-up layer's hard-rock hint (shows at most every 6 s).
    std::function<void()> hard_rock_hint;

    // The death message of a hazard ("" for none).
    static std::string_view hazard_message(Pabo::Hazard h);
    bool alive() const { return f.dead_t <= 0; }
    double uniform(double a, double b) { return a + (b - a) * _rng.next_double(); }

    void on_pabo_event(Pabo::Event e, DigBodies& b);
    // After the digger's step: its hazard, if any, kills it. True when it did.
    bool hazard_check(DigBodies& b);
    void die(std::string_view message, DigBodies& b);
    void respawn(DigBodies& b);
    // A tick of the death pause; the digger respawns when it runs out.
    void death_tick(double dt, DigBodies& b);

    void drop_tnt(Vec2 p, Vec2 v, DigBodies& b);
    void boom_fx(Vec2 p, double radius, DigBodies& b);
    // The world's steam, cave-ins and impacts of the last step.
    void world_reactions(DigBodies& b);
    // The bodies' step, the gas fires, then body_reactions().
    void step_boulders(double dt, DigBodies& b);
    // The bodies' events and crushed cells of their last step, and the
    // crushing test.
    void body_reactions(DigBodies& b);
    void gas_explosions(DigBodies& b);

    void spawn_dirt(Vec2 p, int n);
    void spawn_steam(Vec2 p);
    void spawn_puff(Vec2 p, bool smoke, double size, double rise = -40.0);
    void spawn_pickup(Particle::Tex image, const Pabo& pabo);
    void step_particles(double dt);
    // Shake and flash fade (the last step of a tick).
    void fade(double dt);

private:
    bool _room() const { return f.particles.size() < MAX_PARTICLES; }
    // Adds to shake up to a cap, never lowering a stronger shake.
    void _shake_up(double add, double cap);
    Random _rng;
};

}  // namespace zumro::dig
