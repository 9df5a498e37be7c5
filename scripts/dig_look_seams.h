// The dig scene's look at the driver's seams (scripts/dig_ports.h): each
// class here stands at one seam of DigFlow and hands the work to the look's
// own classes, reading and writing the flow's state and level objects.
//
//   LookSound sound(audio, now_ms);        env.sound = &sound;   // DigSoundDirection over Audio
//   LookFx fx(sound.direction);            env.fx = &fx;         // DigEffects
//   LookSpeed speed(fx);                   env.speed = &speed;   // SpeedTest
//   LookTerrain terrain;                   env.look = &terrain;  // scattering, the sandbox brush
//   // DigFlow attaches each one; the node then draws with Terrain, DigCamera and DigDraw.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "scripts/dig_flow.h"
#include "scripts/dig_fx.h"
#include "scripts/dig_ports.h"
#include "scripts/dig_sound.h"
#include "scripts/speed_test.h"

namespace zumro::dig {

// The level's objects as the flow holds them.
DigBodies bodies_of(DigFlow& f);

class LookSound : public DigSound {
public:
    LookSound(Audio& audio, std::function<int64_t()> now_ms, uint64_t seed = effects_seed());

    AudioService service;
    DigSoundDirection direction;
    bool has_rig = false;  // the puppet counts its own footsteps

    void attach(DigFlow& f) override;
    void sfx(const std::string& name, double vol, double pitch, int gap_ms) override {
        direction.sfx(name, vol, pitch, gap_ms);
    }
    bool say(const std::string& id, double gap, bool interrupt) override {
        return direction.say(id, gap, interrupt);
    }
    void say_hero(const std::string& id, double gap, double chance) override {
        direction.say_hero(id, gap, chance);
    }
    void say_queue(const std::string& id) override { _a.say_queue(id); }
    void stop_voice() override { _a.stop_voice(); }
    bool has_voice(const std::string& id) override { return _a.has_voice(id); }
    double volume(const std::string& bus) override;
    void set_volume(const std::string& bus, double v) override { _a.set_volume(bus, v); }
    void frame(double delta) override;
    void footsteps(double dt) override;
    void ambience_off() override { _a.set_ambience(false, false, {}); }

private:
    Audio& _a;
    DigFlow* _f = nullptr;
};

class LookFx : public DigFx {
public:
    explicit LookFx(DigSoundPort& sound, uint64_t seed = effects_seed()) : _sound(sound), _seed(seed) {}

    std::unique_ptr<DigEffects> effects;  // made when the flow attaches

    void attach(DigFlow& f) override;
    void on_pabo_event(Pabo::Event e) override;
    void die(const std::string& message) override;
    void respawn() override;
    void drop_tnt(Vec2 p, Vec2 v) override;
    void world_reactions() override;
    void step_boulders(double dt) override;
    void step_particles(double dt) override;
    void spawn_dirt(Vec2 p, int count) override;
    void spawn_puff(Vec2 p, bool smoke, double size, double rise) override;

private:
    DigBodies _b() { return bodies_of(*_f); }
    DigSoundPort& _sound;
    uint64_t _seed;
    DigFlow* _f = nullptr;
};

class LookSpeed : public DigSpeed {
public:
    explicit LookSpeed(LookFx& fx) : _fx(fx) {}

    SpeedTest speed;
    // What the result screen names: the device, the graphics adapter, the
    // visible canvas in whole pixels.
    std::function<std::string()> device_name, adapter_name;
    std::function<zumro::Vec2()> canvas_size;

    void attach(DigFlow& f) override;
    bool running() const override { return speed.speed_active; }
    bool bench() const override { return speed.bench; }
    DigInput bench_input() override { return SpeedTest::bench_input(speed.bench_frames); }
    void bench_upkeep() override;
    bool bench_frame(double delta) override;
    void watch_quality(double delta) override;
    void start() override;
    void stop_unfinished() override;
    bool take_result() override;
    void show_result() override;
    std::string hud_line() override { return speed.hud_text(_f ? _f->state.quality : 2); }
    void installed() override;

private:
    LookFx& _fx;
    DigFlow* _f = nullptr;
    bool _bench_begun = false;
    bool _regenerate = false;  // the test ended while a phase's world was being made
};

class LookTerrain : public DigLook {
public:
    int tool_mat = World::SAND;  // the sandbox's painting material

    void attach(DigFlow& f) override { _f = &f; }
    void scatter_rocks(int n) override;
    void sandbox(Vec2 mouse, bool left, bool right) override;
    void sandbox_key(Key k) override;

private:
    DigFlow* _f = nullptr;
};

}  // namespace zumro::dig
