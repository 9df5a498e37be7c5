// The seams of the cave flow: what CaveFlow asks of the pieces around it.
// Each has do-nothing defaults, so a test fakes only what it watches and a
// piece that is not built yet is simply silent.
//
//   CaveSound  music tracks, effects by game name, voice lines, and the
//              sound and voice of each simulator event (the shell's sound
//              manager or the game's own players behind it)
//   CaveFx     particles, rings, squashes and the feedback strengths that
//              events raise
//   CaveMenuPort  the cave menu: a world list and a cave grid fed keys; it
//              reports a chosen cave and Escape on the world list
//   CaveHost   what only the node can do: leave, end a story chapter, set
//              up the camera and light of a new attempt, the window, the
//              screenshot, the hero rig's frame
//   CaveBuilder  a background cave builder of the endless and daily modes
//
// Main thread only, like the flow that calls them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "classic/scripts/cave_clock.h"
#include "classic/scripts/mode_builder.h"
#include "classic/scripts/worlds.h"
#include "engine/input.h"

namespace zumro::cave {

class CaveFlow;

class CaveSound {
public:
    virtual ~CaveSound() = default;
    // The flow that owns this; set once, before anything plays.
    virtual void attach(const CaveFlow&) {}
    // "menu", "play", "tension" or "victory"; a repeat of the current one
    // changes nothing.
    virtual void play_music(const std::string& /*track*/) {}
    virtual void toggle_music_mute() {}
    // An effect by the game's name; pitch is a factor, gap_ms the shortest
    // time between two plays of the name.
    virtual void sfx(const std::string& /*name*/, double /*vol*/ = 1.0, double /*pitch*/ = 1.0,
                     int /*gap_ms*/ = 50) {}
    virtual bool say(const std::string& /*id*/, double /*gap*/ = 8.0, bool /*interrupt*/ = false) {
        return false;
    }
    virtual void say_queue(const std::string& /*id*/) {}
    virtual void stop_voice() {}
    // The cave bed under ground, or none (the menu).
    virtual void set_ambience(bool /*underground*/) {}
    // A new attempt: per-attempt voice flags are reset.
    virtual void attempt_started() {}
    // The sound and voice of one event, in the simulator's order.
    virtual void on_event(const SimEvent&) {}
    virtual void voice_tick(double /*delta*/) {}
    virtual void voice_complete(int /*stars*/) {}
    virtual void voice_death() {}
};

class CaveFx {
public:
    virtual ~CaveFx() = default;
    // The flow that owns this; set once, before the first event.
    virtual void attach(const CaveFlow&) {}
    virtual void attempt_started() {}
    // Before every tick (boulders pushed in the tick are gathered afresh).
    virtual void begin_tick() {}
    // After the event's sound; may raise the feedback strengths.
    virtual void on_event(const SimEvent&, CaveFeedback&) {}
    // Ageing, in slow-motion-scaled seconds, every frame in every state.
    virtual void update(double /*delta*/) {}
};

class CaveMenuPort {
public:
    virtual ~CaveMenuPort() = default;
    virtual void setup(const CaveList& caves) = 0;
    // Before every showing: the stars to show and the touch wording.
    virtual void set_stars(const StarsMap& stars, bool touch_mode) = 0;
    virtual void show_worlds(int select_world) = 0;
    virtual void show_caves(int world, int select_cave) = 0;
    virtual bool handle_key(Key k) = 0;

    std::function<void(int)> on_chosen;  // an unlocked cave, by index
    std::function<void()> on_closed;     // Escape on the world list
};

class CaveHost {
public:
    virtual ~CaveHost() = default;
    // Back to the shell, or out of the program when stand-alone.
    virtual void leave() {}
    virtual void story_done() {}
    // A new attempt is set up: fit the zoom, put the camera on its target,
    // fetch the skin, set the ambient light.
    virtual void attempt_started() {}
    virtual void toggle_fullscreen() {}
    virtual void save_screenshot() {}
    // The Z key; false when the cave is fitted whole.
    virtual bool zoom_step() { return false; }
    virtual void gear_shifted(int /*gear*/, std::string_view /*speed_name*/) {}
    // The pause panel's "arrange the buttons" row.
    virtual void begin_arrange() {}
    // The hero rig's frame, in real time, before the effects age.
    virtual void frame_rig(double /*delta*/, bool /*moving*/) {}
};

class CaveBuilder {
public:
    virtual ~CaveBuilder() = default;
    virtual bool start(int world, int n, int64_t seed) = 0;
    virtual bool done() = 0;
    virtual std::optional<CaveDef> take() = 0;
    // Cancel and join; also called when the builder is dropped.
    virtual void finish() = 0;
};

// The real builder: one ModeBuilder, on a worker thread of its own.
class ModeCaveBuilder : public CaveBuilder {
public:
    bool start(int world, int n, int64_t seed) override { return _b.start(world, n, seed); }
    bool done() override { return _b.done(); }
    std::optional<CaveDef> take() override { return _b.take(); }
    void finish() override { _b.finish(); }

private:
    ModeBuilder _b;
};

}  // namespace zumro::cave
