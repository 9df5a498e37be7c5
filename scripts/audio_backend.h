// What the sound manager needs of the sound engine, and nothing more.
//
// The game runs it on MixerBackend (scripts/mixer_backend.h, our mixer);
// the manager's tests run it on a fake that records what was asked. Sounds
// and players are small whole-number handles; NONE is "no such thing".
// Main thread only.
#pragma once

#include <functional>
#include <string>

namespace zumro {

class SoundBackend {
public:
    using SoundId = int;
    using PlayerId = int;
    static constexpr int NONE = -1;

    virtual ~SoundBackend() = default;

    // Once a frame, before the manager's own step: natural ends arrive here.
    virtual void update(double /*dt_s*/) {}

    // Buses, by name. add_bus appends a bus routed to the master bus.
    virtual bool has_bus(const std::string& name) const = 0;
    virtual void add_bus(const std::string& name) = 0;
    virtual int master_effect_count() const = 0;
    virtual void add_master_limiter(float threshold_db, float ceiling_db) = 0;
    virtual void set_bus_volume_db(const std::string& name, float db) = 0;

    // Takes: a file decoded whole or streamed; NONE when it does not load.
    virtual SoundId load(const std::string& file_path, bool streamed, bool loop) = 0;
    virtual void release(SoundId s) = 0;  // players that hold it keep it
    virtual double length_s(SoundId s) const = 0;

    // Players. The finished callback runs on the main thread when a take ends
    // by itself (never after stop() or set_sound()).
    virtual PlayerId make_player(const std::string& bus) = 0;
    virtual void free_player(PlayerId p) = 0;
    virtual void set_sound(PlayerId p, SoundId s) = 0;  // stops it first
    virtual void play(PlayerId p) = 0;
    virtual void stop(PlayerId p) = 0;
    virtual bool is_playing(PlayerId p) const = 0;
    virtual void set_volume_db(PlayerId p, float db) = 0;
    virtual float volume_db(PlayerId p) const = 0;
    virtual void set_pitch(PlayerId p, float pitch) = 0;
    virtual void set_on_finished(PlayerId p, std::function<void()> fn) = 0;
};

}  // namespace zumro
