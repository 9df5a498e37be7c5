// What the run scene's rules ask of the world around them: the shell's sound
// service and the mixer's music bus. The node adapts the real services to
// these (platformer/game.cpp); tests hand in recording fakes. Stand-alone
// (no shell) both are absent and the scene plays no sound.
//
//   struct Fake : RunSound { void sfx(...) override { played.push_back(name); } ... };
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace zumro::plat {

// The shell's sound service, by sound key.
class RunSound {
public:
    virtual ~RunSound() = default;
    // An effect: one take of "s_" + name at vol (0..1) and pitch, at most
    // once per gap_ms per name.
    virtual void sfx(const std::string& name, double vol, double pitch, int gap_ms) = 0;
    // Cross-fades to the music key over fade seconds; the key already asked
    // for changes nothing.
    virtual void play_music(const std::string& name, double fade) = 0;
    // The level an ambience bed ("a_birds", ...) fades toward, 0..1.
    virtual void set_ambience(const std::string& bed, double level) = 0;
};

// The mixer's buses as far as the music muffling needs them.
class MusicBus {
public:
    virtual ~MusicBus() = default;
    // The index of the bus of that name, -1 when there is none.
    virtual int find_bus(const std::string& name) const = 0;
    virtual bool bus_valid(int bus) const = 0;
    // Appends a low-pass filter to the bus; its id, 0 when it could not.
    virtual uint32_t add_lowpass(int bus, float cutoff_hz) = 0;
    virtual void set_cutoff(uint32_t effect, float cutoff_hz) = 0;
    virtual bool has_effect(int bus, uint32_t effect) const = 0;
    virtual void remove_effect(int bus, uint32_t effect) = 0;
};

}  // namespace zumro::plat
