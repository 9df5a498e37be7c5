// Audio: the one sound service of the game.
//
// Four buses ("Music", "SFX", "Ambience", "Voice") with fixed trims and a
// limiter on master; an index of every sound file by key ("s_" effects,
// "m_" music, "a_" ambience beds, "vo_" voice lines, each with optional
// takes "_2", "_3", ...); twelve effect players; two music players that
// cross-fade; a looping player per ambience bed; one voice player with a
// queue, under which music, ambience and effects duck.
//
//   auto* audio = shell->add_child(std::make_unique<Audio>(std::make_unique<MixerBackend>()));
//   // entering the tree runs start(): buses, players, the index
//   audio->sfx("rock_land", 0.8);    // a random take, at most 12 at once
//   audio->play_music("m_camp");
//   audio->say("hero_dig");
//   // every frame process(dt) steps the backend, ducking, ambience and fades
//
// Every key is optional: a key without a file, or whose file does not
// load, is silence and reports nothing. Nothing throws.
//
// Main thread only (its own frame step and its callers' frames). The clock
// (milliseconds), the random source and the path lookup are injected so that
// the rules run headless against a fake backend.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/random.h"
#include "scripts/audio_backend.h"

namespace zumro {

// Bus name ("Music", "SFX", "Ambience", "Voice") -> linear level 0..1.
using BusVolumes = std::map<std::string, double>;

// Cells of each hazard around the digger, as scan_around() counts them.
struct AmbienceCounts {
    int water = 0;
    int lava = 0;
    int gas = 0;
    int fire = 0;
};

// The dig world's material codes that the cell scan counts; outside the
// grid its get_cell() reads bedrock.
struct DigMaterials {
    static constexpr int WATER = 4;
    static constexpr int LAVA = 5;
    static constexpr int BEDROCK = 7;
    static constexpr int GAS = 11;
    static constexpr int FIRE = 12;
};

class Audio : public Node {
public:
    static constexpr std::array<const char*, 4> BUS_NAMES = {"Music", "SFX", "Ambience", "Voice"};
    static constexpr std::array<const char*, 4> SUBS = {"sfx", "music", "ambience", "vo"};
    static constexpr double DUCK_DB = -7.0;
    static constexpr double DUCK_SHORT_DB = -3.5;
    static constexpr double DUCK_SHORT_S = 1.6;
    static constexpr double SFX_DUCK = 0.45;
    static constexpr int MAX_FX = 12;
    static constexpr std::array<const char*, 10> AMBIENCE = {"a_cave", "a_surface", "a_water", "a_lava",
                                                             "a_gas",  "a_fire",    "a_birds", "a_wind",
                                                             "a_sea",  "a_crickets"};
    static double mix_trim(const std::string& bus);          // MIX_TRIM
    static std::string fallback(const std::string& effect);  // FALLBACK, "" when none

    using ClockMs = std::function<int64_t()>;
    using PathLookup = std::function<std::string(const std::string& res_path)>;

    // clock: milliseconds since any fixed moment (default: a steady clock);
    // seed: none seeds the random source from the clock at start();
    // fs_path: resource path -> readable path (default Assets::fs_path).
    explicit Audio(SoundBackend& backend, ClockMs clock = {}, std::optional<uint64_t> seed = std::nullopt,
                   PathLookup fs_path = {});
    // The same, owning its backend.
    explicit Audio(std::unique_ptr<SoundBackend> backend, ClockMs clock = {},
                   std::optional<uint64_t> seed = std::nullopt, PathLookup fs_path = {});
    ~Audio() override;

    SoundBackend& backend() { return _backend; }

    // Entering the running game: buses, players, then reload(). ready() runs it.
    void start();
    void ready() override { start(); }
    // Every frame, delta in seconds: the backend's update, then the rules.
    void process(double delta) override;

    void setup_buses();
    void apply_volumes();
    void set_volume(const std::string& bus, double v);
    void reload();

    SoundBackend::SoundId get_stream(const std::string& key);
    const std::vector<std::string>& variants(const std::string& base);
    bool has_music(const std::string& name) { return !variants(name).empty(); }
    bool has_voice(const std::string& id) { return !variants("vo_" + id).empty(); }

    std::string sfx(const std::string& event, double vol = 1.0, double pitch = 1.0, int gap_ms = 60);
    bool play_exact(const std::string& key, double vol = 1.0);
    void play_music(const std::string& name, double fade = 1.6);
    // The same with exactly the take `key` (the music test's rows): no random
    // choice among the takes of a plain key.
    void play_music_take(const std::string& key, double fade = 1.6);
    std::string music_playing() const;

    void set_ambience(bool underground, bool surface, const AmbienceCounts& counts);

    template <typename World>
    static AmbienceCounts scan_around(const World& world, int cx, int cy, int half = 18) {
        AmbienceCounts c;
        for (int y = cy - half; y <= cy + half; ++y)
            for (int x = cx - half; x <= cx + half; ++x) {
                int m = world.get_cell(x, y);
                if (m == DigMaterials::WATER)
                    ++c.water;
                else if (m == DigMaterials::LAVA)
                    ++c.lava;
                else if (m == DigMaterials::GAS)
                    ++c.gas;
                else if (m == DigMaterials::FIRE)
                    ++c.fire;
            }
        return c;
    }

    bool say(const std::string& id, double gap = 8.0, bool interrupt = false);
    bool say_exact(const std::string& key);
    void say_queue(const std::string& id);
    void stop_voice();
    bool voice_playing() const;

    // State that the shell, the test pages and the modes read or write.
    std::string root = "res://audio";
    std::map<std::string, std::string> entries;  // key -> resource path
    BusVolumes volumes = {{"Music", 0.8}, {"SFX", 1.0}, {"Ambience", 0.8}, {"Voice", 1.0}};
    std::map<std::string, double> amb_target;  // bed key -> wanted level 0..1
    std::string music_current;
    std::string voice_current;
    std::deque<std::string> voice_queue;
    double duck_db = 0.0;
    double duck_want = DUCK_DB;

    // Players, for the test pages and the tests.
    const std::vector<SoundBackend::PlayerId>& sfx_pool() const { return _sfx_pool; }
    SoundBackend::PlayerId music_front() const { return _music_front; }
    SoundBackend::PlayerId music_back() const { return _music_front == _music_a ? _music_b : _music_a; }
    SoundBackend::PlayerId voice_player() const { return _voice; }
    SoundBackend::PlayerId amb_player(const std::string& key) const;

private:
    struct Fade {
        double from_db, to_db, duration, elapsed;
        bool stop_after;
    };
    // music_current = name; cross-fades to `take` ("" or one that does not load: silence).
    void _music_to(const std::string& name, const std::string& take, double fade);
    void _fade(SoundBackend::PlayerId p, double to_db, double seconds, bool stop_after);
    void _step_fades(double delta);
    void _on_voice_finished();
    void _clear_streams();
    void _start_voice(SoundBackend::SoundId s);
    // Starts s on the first idle effect player, the pitch varied by a few per
    // cent when vary; false when all are busy.
    bool _start_idle_sfx(SoundBackend::SoundId s, double vol, double pitch, bool vary);
    std::vector<std::string> _list_folder(const std::string& folder);
    double _now_s() const { return static_cast<double>(_clock()) / 1000.0; }

    std::unique_ptr<SoundBackend> _own_backend;
    SoundBackend& _backend;
    ClockMs _clock;
    std::optional<uint64_t> _seed;
    PathLookup _fs_path;
    Random _rng;
    bool _started = false;

    std::map<std::string, SoundBackend::SoundId> _streams;
    std::map<std::string, std::vector<std::string>> _variants_cache;
    std::vector<SoundBackend::PlayerId> _sfx_pool;
    std::map<std::string, int64_t> _sfx_last;
    SoundBackend::PlayerId _music_a = SoundBackend::NONE, _music_b = SoundBackend::NONE;
    SoundBackend::PlayerId _music_front = SoundBackend::NONE;
    std::map<SoundBackend::PlayerId, Fade> _fades;
    std::map<std::string, SoundBackend::PlayerId> _amb_players;
    SoundBackend::PlayerId _voice = SoundBackend::NONE;
    std::map<std::string, double> _voice_last;
};

}  // namespace zumro
