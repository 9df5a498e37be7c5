// DigServiceSound: the dig scene's sounds through the shell's sound service
// (or the scene's own one, stand-alone): effects, voice lines, hero remarks
// and bus levels. The music and ambience direction join it at the same seam
// (DigSound) when they are wired in.
//
//   DigServiceSound sound(audio);   env.sound = &sound;
//
// Main thread only.
#pragma once

#include "engine/random.h"
#include "scripts/audio.h"
#include "scripts/dig_ports.h"

namespace zumro::dig {

class DigServiceSound : public DigSound {
public:
    static constexpr int64_t HERO_GAP_MS = 8000;  // between two hero remarks

    explicit DigServiceSound(Audio& audio) : _a(audio) {}
    void attach(DigFlow& f) override { _f = &f; }
    void sfx(const std::string& name, double vol, double pitch, int gap_ms) override {
        _a.sfx(name, vol, pitch, gap_ms);
    }
    bool say(const std::string& id, double gap, bool interrupt) override {
        return _a.say(id, gap, interrupt);
    }
    void say_hero(const std::string& id, double gap, double chance) override;
    void say_queue(const std::string& id) override { _a.say_queue(id); }
    void stop_voice() override { _a.stop_voice(); }
    bool has_voice(const std::string& id) override { return _a.has_voice(id); }
    double volume(const std::string& bus) override;
    void set_volume(const std::string& bus, double v) override { _a.set_volume(bus, v); }
    void ambience_off() override { _a.set_ambience(false, false, {}); }

private:
    Audio& _a;
    DigFlow* _f = nullptr;
    Random _rng{99};
    int64_t _last_hero_ms = -100000;
};

}  // namespace zumro::dig
