// CaveAudio: everything the cave game makes audible. Music for the menu,
// the world being played, the last seconds and the win; the effects that
// answer simulator events; the narrator's lines about the cave and the
// hero's own remarks.
//
//   auto sound = CaveAudio::make(app ? app->audio() : nullptr);
//   flow env.sound = sound.get();      // the flow attaches itself
//   every frame: sound->frame(delta);  // a stand-alone run's own sound device
//
// Two routes. Inside the shell everything goes through the shell's sound
// manager by its keys: an effect's game name ("dig", "land_big", ...) becomes
// the manager's key (NEW_SFX), replaced by the cave skin's key where the
// manager has takes of it (SKIN_SFX), at the volume times the name's gain.
// An effect whose key has no take, and every effect of a cave game without
// the shell, falls back to the game's own files (CaveLocalSound) by its game
// name. Without the shell there is no voice and no ambience; the music is
// the game's own three tracks and starts switched off until the M key.
//
// Hero remarks only come in play, by chance, and never within 8 s of the
// last one that started; the narrator's lines (hurry, door, result, death)
// are not held back by that. Chances and pitch jitter draw from `rand01`
// (uniform in [0, 1)), which tests replace.
//
// Main thread only. A missing sound is silence; nothing is reported.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "classic/scripts/cave_local_sound.h"
#include "classic/scripts/cave_ports.h"
#include "classic/scripts/cave_sound_manager.h"

namespace zumro {
class Audio;
class SoundBackend;
}  // namespace zumro

namespace zumro::cave {

class CaveAudio : public CaveSound {
public:
    // The play music by world 0..5.
    static constexpr std::array<const char*, 6> WORLD_MUSIC = {
        "m_mine_shallow", "m_mine_deep", "m_mine_deep", "m_mine_deep", "m_mine_deep", "m_mine_shallow"};

    // A game name, the manager's key and the gain on its volume.
    struct SfxRow {
        std::string_view name, key;
        double gain;
    };
    static constexpr std::array<SfxRow, 19> NEW_SFX = {{
        {"dig", "dig_dirt", 0.55},
        {"collect", "diamond_pick", 1.0},
        {"land", "rock_land", 0.9},
        {"land_big", "rock_land_big", 1.0},
        {"land_gem", "diamond_tink", 0.8},
        {"land_light", "jump_land", 0.45},
        {"explode", "explosion", 1.0},  // "explosion_small" below volume 0.6
        {"push", "boulder_push", 0.85},
        {"splash", "splash", 0.8},
        {"steam", "steam_hiss", 1.0},
        {"crush", "rock_split", 1.0},
        {"eat", "bite", 1.0},
        {"detonator", "tnt_throw", 1.0},
        {"life", "star_earn", 1.0},
        {"death", "player_death", 1.0},
        {"complete", "star_earn", 1.0},
        {"gameover", "player_death", 1.0},
        {"alert", "monster_alert", 0.6},
        {"step", "step", 0.45},
    }};
    // Per cave skin: a key that replaces the table's when the manager has takes of it.
    struct SkinRow {
        std::string_view skin, name, key;
    };
    static constexpr std::array<SkinRow, 5> SKIN_SFX = {{
        {"ice", "step", "step_snow"},
        {"ice", "dig", "dig_snow"},
        {"ice", "crush", "ice_shatter"},
        {"petra", "dig", "dig_sand"},
        {"volcano", "dig", "dig_sand"},
    }};

    static constexpr int64_t HERO_SPACING_MS = 8000;  // between two hero remarks that started
    static constexpr int64_t MANY_WINDOW_MS = 6000;   // pick-ups that count as "many"
    static constexpr double IDLE_S = 20;              // standing still before the hero speaks

    using Uniform = std::function<double()>;

    // shared: the shell's manager (null without the shell); local: the own
    // files (may be null: none exist); rand01: null for an unseeded generator.
    CaveAudio(CaveSoundManager* shared, CaveLocalSound* local, Uniform rand01 = {});
    ~CaveAudio() override;
    // The arrangement for a node: through the shell's manager (its backend
    // also holds the own files' players), or stand-alone with a sound device
    // of its own when any own file exists. Loads the own files.
    static std::unique_ptr<CaveAudio> make(Audio* shell);

    // CaveSound.
    void attach(const CaveFlow& flow) override { _flow = &flow; }
    void play_music(const std::string& track) override;
    void toggle_music_mute() override;
    void sfx(const std::string& name, double vol = 1.0, double pitch = 1.0, int gap_ms = 50) override;
    bool say(const std::string& id, double gap = 8.0, bool interrupt = false) override;
    void say_queue(const std::string& id) override;
    void stop_voice() override;
    void set_ambience(bool underground) override;
    void attempt_started() override;
    void on_event(const SimEvent& e) override;
    void voice_tick(double delta) override;
    void voice_complete(int stars) override;
    void voice_death() override;

    // Every frame: natural ends of a sound device of its own.
    void frame(double delta);

    void sfx_for_event(const SimEvent& e);
    void voice_for_event(const SimEvent& e);
    // A hero remark: in play only, with probability `chance`, 8 s after the last.
    void say_hero(const std::string& id, double gap, double chance);

    // The manager's key of a track, "" for none.
    std::string shared_track(const std::string& track) const;
    // The own track of the current cave: "crystal" for crystal and ice, else "mine".
    std::string level_track() const;
    const std::string& music_cur() const { return _music_cur; }
    bool music_muted() const { return _muted; }
    bool music_on() const { return _music_on; }
    bool shell_route() const { return _shared != nullptr; }

    // The hero puppet makes the step and dig sounds at its own footfalls and
    // scoops; while it is drawn, those events make none (the node sets it).
    bool hero_puppet = false;

    // Voice state. Per attempt: hurry_said, unlock_said, idle_t, scared_was,
    // collect_times; for the node's life: quota_said, last_hero_voice_ms.
    int64_t last_hero_voice_ms = -100000;
    std::deque<int64_t> collect_times;
    bool hurry_said = false;
    bool unlock_said = false;
    bool quota_said = false;
    bool scared_was = false;
    double idle_t = 0;

private:
    double _u(double a, double b) { return a + (b - a) * _rand(); }
    int64_t _now() const;
    bool _in_play() const;
    std::string _skin() const;

    CaveSoundManager* _shared;
    CaveLocalSound* _local;
    Uniform _rand;
    const CaveFlow* _flow = nullptr;
    std::string _music_cur;
    bool _muted = false;
    bool _music_on = false;
    // Owned by make(); the backend outlives the players made on it.
    std::unique_ptr<CaveSoundManager> _own_shared;
    std::unique_ptr<SoundBackend> _own_backend;
    std::unique_ptr<CaveLocalSound> _own_local;
};

}  // namespace zumro::cave
