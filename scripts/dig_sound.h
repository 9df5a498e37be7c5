// The dig scene's sound direction: the thin rules it adds over the shell's
// sound service (hero remarks that are rare and spaced, the diamond streak,
// the dig sound by material), the music chosen by the game's state with its
// hold times, the ambience from a scan of the cells around the digger,
// footsteps and the voice lines that come from the digger's state.
//
//   AudioService service(audio);                    // the shell's Audio, or the scene's own
//   DigSoundDirection sound(&service, &fields);
//   DigSoundDirection::apply_volumes(audio, progress);       // at start-up
//   sound.update_audio(delta, bodies);              // every frame, not while loading
//   sound.footsteps(dt, bodies, has_rig);           // every tick the digger lives
//   sound.say_hero("hero_dig", 20, 0.15);           // from the effects (DigSoundPort)
//
// The scene never plays a file itself: every request goes to the service
// by key. Times: `clock_ms` is milliseconds since any fixed moment (default:
// a steady clock); `tension_until` is on the same clock, in seconds. The
// chance draws come from the effects' own generator. Main thread; no errors:
// a key without a file is silence.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/random.h"
#include "scripts/audio.h"
#include "scripts/dig_fields.h"
#include "scripts/progress.h"

namespace zumro::dig {

// What the sound direction asks of the shell's sound service.
class SoundService {
public:
    virtual ~SoundService() = default;
    virtual std::string sfx(const std::string& key, double vol, double pitch, int gap_ms) = 0;
    virtual bool say(const std::string& id, double gap, bool interrupt) = 0;
    virtual void play_music(const std::string& name) = 0;
    virtual std::string music_current() const = 0;
    virtual bool has_music(const std::string& name) = 0;
    virtual void set_ambience(bool underground, bool surface, const AmbienceCounts& counts) = 0;
    virtual void stop_voice() = 0;
};

// The service over the game's Audio node.
class AudioService : public SoundService {
public:
    explicit AudioService(Audio& audio) : _a(audio) {}
    std::string sfx(const std::string& key, double vol, double pitch, int gap_ms) override {
        return _a.sfx(key, vol, pitch, gap_ms);
    }
    bool say(const std::string& id, double gap, bool interrupt) override {
        return _a.say(id, gap, interrupt);
    }
    void play_music(const std::string& name) override { _a.play_music(name); }
    std::string music_current() const override { return _a.music_current; }
    bool has_music(const std::string& name) override { return _a.has_music(name); }
    void set_ambience(bool underground, bool surface, const AmbienceCounts& counts) override {
        _a.set_ambience(underground, surface, counts);
    }
    void stop_voice() override { _a.stop_voice(); }

private:
    Audio& _a;
};

class DigSoundDirection : public DigSoundPort {
public:
    static constexpr double MUSIC_EVERY_S = 0.4;
    static constexpr double AMBIENCE_EVERY_S = 0.25;
    static constexpr double HOLD_S = 1.0;
    static constexpr double TENSION_HOLD_S = 6.0;
    static constexpr int64_t HERO_GAP_MS = 8000;
    static constexpr int64_t STREAK_MS = 6000;
    static constexpr int STREAK = 3;
    static constexpr double IDLE_S = 25.0;
    static constexpr int SURFACE_ROW = 70;
    static constexpr int UNDERGROUND_ROW = 86;  // the cave bed below it
    static constexpr int SURFACE_BED_ROW = 80;  // the surface bed above it
    static constexpr int DEEP_METRES = 25;

    // service: null plays nothing. fields: the scene's (mode, dev_mode,
    // dead_t, dig_held are read).
    DigSoundDirection(SoundService* service, const DigSceneState* fields,
                      std::function<int64_t()> clock_ms = {}, uint64_t seed = effects_seed());

    SoundService* service = nullptr;
    const DigSceneState* fields = nullptr;
    double music_timer = 0;
    std::string music_want;
    double music_want_t = 0;
    double tension_until = 0;  // seconds on the clock (the scene's own counts too)
    double amb_timer = 0;
    double step_t = 0;
    bool muted_music = false;  // or the scene's
    int64_t last_hero_voice_ms = -100000;
    std::deque<int64_t> diamond_times;
    double voice_idle_t = 0;

    // The record's bus volumes onto the service (the service's own value
    // for a bus the record lacks), then applied.
    static void apply_volumes(Audio& audio, const Progress& progress);

    void sfx(std::string_view key, double vol = 1.0, double pitch = 1.0, int gap_ms = 60) override;
    bool say(std::string_view id, double gap = 8.0, bool interrupt = false) override;
    bool say_hero(std::string_view id, double gap, double chance) override;
    void diamond_voice() override;
    void stop_voice();

    // Danger music is wished for this many seconds from now.
    void wish_tension(double seconds);
    // A new game forgets the diamond streak and the idle time.
    void new_game();

    std::string first_music(std::initializer_list<std::string_view> names);
    std::string music_for_state(const DigBodies& b);
    void update_audio(double delta, const DigBodies& b);
    void footsteps(double dt, const DigBodies& b, bool has_rig);

    int64_t now_ms() const { return _clock(); }

private:
    bool _alive() const { return !fields || fields->dead_t <= 0; }
    bool _in_play() const { return fields && fields->mode == "play"; }
    std::function<int64_t()> _clock;
    Random _rng;
    int _want_steps = 0;
};

}  // namespace zumro::dig
