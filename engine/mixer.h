// The mixer: players on named buses, an insert chain per bus, a master bus.
//
// What it is: a small software mixer that renders stereo float frames. Players
// play one take each (decoded whole, or streamed from its compressed bytes),
// with a volume in dB (-80 and below is silence) and a pitch factor that
// resamples. Each player feeds one bus; every bus feeds the master bus. A bus
// has a volume in dB and a chain of inserts (a biquad low-pass whose cutoff
// may change every frame and glides there by at most an octave a block, or a
// peak limiter). It knows nothing of the game.
//
// Use:
//   Mixer mix;                                    // opens the SDL device
//   int music = mix.add_bus("Music");
//   mix.add_limiter(Mixer::MASTER, -3.0f, -1.0f);
//   PlayerId p = mix.make_player(music);
//   mix.set_sound(p, load_ogg_file(path, {.streamed = true, .loop = true}).sound);
//   mix.set_volume_db(p, -6.0f);
//   mix.play(p);
//   each frame: mix.update(dt);                   // delivers natural ends
//
// Offline (tests, benchmarks): Mixer({.open_device = false, .stream_thread =
// false}); then repeat update() and render(out, n). update() decodes the
// streams itself when there is no stream thread.
//
// Threading contract:
//   - Every public function except render() belongs to the main thread.
//   - render() runs on the audio thread (SDL's callback) or, offline, on the
//     caller's thread. It never allocates, never frees and never waits on a
//     lock: commands arrive through a bounded lock-free queue, continuous
//     values (volumes, pitch, cutoff) through atomics, and natural ends leave
//     through a second lock-free queue that update() drains.
//   - Streams are decoded on the mixer's own stream thread into lock-free
//     rings; the only mutex guards the stream list between the main thread
//     and that thread, and the audio thread never touches it.
//   - Whatever the audio thread may still read (takes, decoders) is released
//     by update() only after the audio thread has finished a render past the
//     command that let go of it.
// Gain changes ramp across the block in which they arrive, so volume steps,
// starts of fades and stops do not click.
// Errors: nothing throws; bad handles are ignored, a full bus or player
// table gives -1 / an invalid id.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio_ogg.h"
#include "engine/audio_spsc.h"

namespace zumro::audio {

constexpr float SILENT_DB = -80.0f;
float db_to_gain(float db);  // SILENT_DB and below give exactly 0
float gain_to_db(float gain);

// A player handle; a stale handle (its player freed) is ignored.
struct PlayerId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool valid() const { return index != UINT32_MAX; }
    bool operator==(const PlayerId&) const = default;
};

enum class EffectKind { LowPass, Limiter };

struct EffectInfo {
    uint32_t id = 0;
    EffectKind kind = EffectKind::LowPass;
    float cutoff_hz = 20000.0f;  // low-pass
    float threshold_db = -3.0f;  // limiter: where the gain reduction begins
    float ceiling_db = -1.0f;    // limiter: never exceeded
};

class Mixer {
public:
    static constexpr int MASTER = 0;
    static constexpr int MAX_BUSES = 16;
    static constexpr int MAX_INSERTS = 4;
    static constexpr int MAX_PLAYERS = 96;
    static constexpr int MAX_BLOCK = 512;  // frames mixed per inner pass
    static constexpr float MIN_PITCH = 0.05f;
    static constexpr float MAX_PITCH = 4.0f;

    struct Options {
        int rate = 48000;
        int device_frames = 512;  // SDL buffer, about 10.7 ms at 48 kHz
        bool open_device = true;
        bool stream_thread = true;
    };

    Mixer();
    explicit Mixer(Options opt);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int rate() const { return _rate; }
    bool device_open() const { return _device != 0; }

    // Buses. The master bus (index 0, named "Master") always exists.
    int add_bus(const std::string& name);  // routed to master; -1 when the name is taken or full
    int find_bus(const std::string& name) const;
    int bus_count() const { return static_cast<int>(_bus_names.size()); }
    const std::string& bus_name(int bus) const;
    void set_bus_volume_db(int bus, float db);
    float bus_volume_db(int bus) const;

    // Insert chain of a bus, in order. add_* append and return the effect id (0 when full).
    uint32_t add_lowpass(int bus, float cutoff_hz);
    uint32_t add_limiter(int bus, float threshold_db, float ceiling_db);
    void set_lowpass_cutoff(uint32_t effect_id, float cutoff_hz);
    bool remove_effect(int bus, uint32_t effect_id);
    std::vector<EffectInfo> effects(int bus) const;

    // Players.
    PlayerId make_player(int bus = MASTER);  // invalid when all are taken
    void free_player(PlayerId p);
    void set_sound(PlayerId p, Sound s);  // stops the player first
    Sound sound(PlayerId p) const;
    void play(PlayerId p);              // from the start; restarts when playing
    void stop(PlayerId p);              // no end notification
    bool is_playing(PlayerId p) const;  // true from play() until stop() or the delivered end
    void set_volume_db(PlayerId p, float db);
    float volume_db(PlayerId p) const;
    void set_pitch(PlayerId p, float pitch);
    float pitch(PlayerId p) const;
    void set_on_finished(PlayerId p, std::function<void()> fn);  // natural end, main thread

    // Main thread, once a frame: delivers natural ends, releases what the audio
    // thread is done with, decodes streams when there is no stream thread, and
    // without a device renders dt_s of silence so that ends still arrive.
    void update(double dt_s = 0.0);

    // The mixing core: `frames` stereo frames into out (2 * frames floats).
    void render(float* out, int frames);

private:
    struct Command;
    struct Core;
    struct PlayerMain {
        bool used = false;
        uint32_t generation = 1;
        uint32_t play_gen = 0;
        int bus = MASTER;
        Sound sound;
        std::shared_ptr<StreamDecoder> stream;
        bool playing = false;
        float volume_db = 0.0f;
        float pitch = 1.0f;
        std::function<void()> on_finished;
    };
    struct Retired {
        uint64_t seq;
        Sound sound;
        std::shared_ptr<StreamDecoder> stream;
    };

    PlayerMain* _player(PlayerId p);
    const PlayerMain* _player(PlayerId p) const;
    void _send(const Command& c);
    void _retire(Sound s, std::shared_ptr<StreamDecoder> d);
    void _drop_stream(const std::shared_ptr<StreamDecoder>& d);
    void _stream_loop();
    void _pump_streams();
    // Files e on the bus (0 when the bus is unknown or full) and tells the
    // mixing thread, with f0/f1 as the effect's settings.
    uint32_t _add_effect(int bus, EffectInfo e, float f0, float f1);
    int _bus_of_effect(uint32_t id, size_t* pos) const;
    float _clamp_cutoff(float hz) const;

    int _rate = 48000;
    uint32_t _device = 0;
    std::unique_ptr<Core> _core;
    std::vector<std::string> _bus_names;
    std::vector<float> _bus_db;
    std::vector<std::vector<EffectInfo>> _bus_effects;
    uint32_t _next_effect_id = 1;
    std::vector<PlayerMain> _players;
    std::vector<Retired> _retired;
    uint64_t _sent_seq = 0;
    std::vector<float> _idle_buf;  // silent render without a device

    // The stream thread and the decoders it keeps filled.
    bool _use_stream_thread = false;
    std::thread _stream_thread;
    std::mutex _streams_mutex;
    std::condition_variable _streams_cv;
    bool _quit = false;
    std::vector<std::shared_ptr<StreamDecoder>> _streams;
};

}  // namespace zumro::audio
