// The seams of the dig scene: what its driver (DigFlow) asks of the pieces
// around it. Each has do-nothing defaults, so a test fakes only what it
// watches and a piece that is missing is simply silent.
//
//   DigSound  effects, voice lines and hero remarks by name; the music and
//             ambience direction and the footsteps of each frame and tick
//   DigFx     the answers to the digger's and the world's events: deaths and
//             respawns, dynamite, boulders and gas blasts, particles
//   DigSpeed  the speed test, the scripted benchmark run and the quality watch
//   DigLook   the terrain side of a level: scattered boulders at the install,
//             the sandbox brush
//   DigTouch  the on-screen touch overlay, when there is one
//   DigHost   what only the node can do: leave, quit, end a story step, save a
//             screenshot, fullscreen, lay out the screen again
//
// Each piece gets the flow once (attach) and may read and write its state
// (DigFlow::state) and the level's objects. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/input.h"
#include "scripts/dig_vec.h"
#include "scripts/pabo.h"

namespace zumro::dig {

class DigFlow;

class DigSound {
public:
    virtual ~DigSound() = default;
    virtual void attach(DigFlow&) {}
    virtual void sfx(const std::string& /*name*/, double /*vol*/ = 1.0, double /*pitch*/ = 1.0,
                     int /*gap_ms*/ = 60) {}
    virtual bool say(const std::string& /*id*/, double /*gap*/ = 8.0, bool /*interrupt*/ = false) {
        return false;
    }
    // A hero remark: rare and spaced, never cutting in.
    virtual void say_hero(const std::string& /*id*/, double /*gap*/, double /*chance*/) {}
    virtual void say_queue(const std::string& /*id*/) {}
    virtual void stop_voice() {}
    virtual bool has_voice(const std::string& /*id*/) { return false; }
    // Bus levels 0..1 by name ("Music", "SFX", "Ambience", "Voice").
    virtual double volume(const std::string& /*bus*/) { return 1.0; }
    virtual void set_volume(const std::string& /*bus*/, double /*v*/) {}
    // Every frame with a world and no generation pending: music and ambience.
    virtual void frame(double /*delta*/) {}
    // Every tick while the digger lives, after the creatures.
    virtual void footsteps(double /*dt*/) {}
    // Leaving the scene: every ambience bed off.
    virtual void ambience_off() {}
};

class DigFx {
public:
    virtual ~DigFx() = default;
    virtual void attach(DigFlow&) {}
    virtual void on_pabo_event(Pabo::Event) {}
    // Kills the digger with that message; nothing while it is already dead.
    virtual void die(const std::string& /*message*/) {}
    virtual void respawn() {}
    virtual void drop_tnt(Vec2 /*p*/, Vec2 /*v*/) {}
    // After the world's step: steam, cave-ins and impacts.
    virtual void world_reactions() {}
    // The loose bodies' step with the gas blasts and the crushing test.
    virtual void step_boulders(double /*dt*/) {}
    virtual void step_particles(double /*dt*/) {}
    virtual void spawn_dirt(Vec2 /*p*/, int /*count*/) {}
    virtual void spawn_puff(Vec2 /*p*/, bool /*smoke*/, double /*size*/, double /*rise*/ = -40) {}
};

class DigSpeed {
public:
    virtual ~DigSpeed() = default;
    virtual void attach(DigFlow&) {}
    // The speed test runs (developer mode is on meanwhile).
    virtual bool running() const { return false; }
    // The scripted run is active: its input replaces the player's.
    virtual bool bench() const { return false; }
    virtual DigInput bench_input() { return {}; }
    virtual void bench_upkeep() {}
    // The frame's recording; true when the run finished and the frame stops.
    virtual bool bench_frame(double /*delta*/) { return false; }
    virtual void watch_quality(double /*delta*/) {}
    virtual void start() {}
    // Escape or the back request during the test.
    virtual void stop_unfinished() {}
    // A finished test's result screen is waiting: clears the mark.
    virtual bool take_result() { return false; }
    virtual void show_result() {}
    // The heads-up line while the test runs.
    virtual std::string hud_line() { return {}; }
    // After each install (the --speedtest start once).
    virtual void installed() {}
};

class DigLook {
public:
    virtual ~DigLook() = default;
    virtual void attach(DigFlow&) {}
    // n boulders into open caves of the new world.
    virtual void scatter_rocks(int /*n*/) {}
    // Sandbox runs: one tick of the brush at the mouse (world px).
    virtual void sandbox(Vec2 /*mouse*/, bool /*left*/, bool /*right*/) {}
    // Sandbox runs: a number key chooses the material.
    virtual void sandbox_key(Key) {}
};

class DigTouch {
public:
    virtual ~DigTouch() = default;
    virtual bool visible() const = 0;
    virtual std::string mode() const = 0;
    virtual bool is_held(const std::string& name) const = 0;
    virtual void set_mode(const std::string& m) = 0;
    virtual void set_hidden(const std::vector<std::string>& names) = 0;
    virtual void show_note(const std::string& text) = 0;
    virtual void set_gear(int gear) = 0;
    virtual void hide() = 0;
    virtual bool arranging() const { return false; }
};

class DigHost {
public:
    virtual ~DigHost() = default;
    // Back to the shell's menu, or out of the program when stand-alone.
    virtual void leave() {}
    virtual void quit() {}
    virtual void story_done() {}
    virtual void save_screenshot() {}
    virtual void toggle_fullscreen(bool /*on*/) {}
    // The shot of --shot= for this frame, then quit.
    virtual void capture_shot(const std::string& /*path*/) {}
    // The screen layer and the overlay laid out again (the panel narrows
    // while the overlay shows).
    virtual void relayout() {}
};

}  // namespace zumro::dig
