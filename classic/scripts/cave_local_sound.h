// CaveLocalSound: the cave game's own small set of sound files, played
// without the shell's sound manager. Twenty effects, each
// classic/audio/sfx/<name>.ogg, on a pool of ten players; three looping
// music tracks, classic/audio/music_<name>.ogg, on one player at -9 dB. A
// cave game without the shell plays only these; inside the shell they stand
// in for an effect whose key the manager has no take of. A missing file is
// simply absent and nothing is reported.
//
//   CaveLocalSound local(backend);           // the shell's backend, or one of its own
//   local.load_music();  local.load_sfx();   // once
//   local.play_sfx("dig", 0.7, 1.05, 70, now_ms);
//   local.set_track("mine", false);          // taken, silent until switched on
//   local.set_music_on(true);
//
// The backend has no pause: music switched off stops, and switched on again
// starts its track from the beginning. Main thread only. Players and takes
// go back to the backend when this dies.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/audio_backend.h"

namespace zumro::cave {

class CaveLocalSound {
public:
    static constexpr int POOL = 10;
    static constexpr float MUSIC_DB = -9.0f;
    static constexpr int64_t NEVER_MS = -1000;  // the last play of a name never played
    static constexpr std::array<std::string_view, 20> SFX_NAMES = {
        "amoeba", "collect", "complete", "crush", "death",      "detonator", "dig",
        "eat",    "explode", "gameover", "land",  "land_light", "life",      "magic",
        "push",   "slide",   "splash",   "steam", "tube",       "wall_grow"};
    static constexpr std::array<std::string_view, 3> TRACKS = {"menu", "mine", "crystal"};

    // Resource path -> readable path (default Assets::fs_path).
    using PathLookup = std::function<std::string(const std::string&)>;

    explicit CaveLocalSound(SoundBackend& backend, PathLookup fs_path = {}, std::string sfx_bus = "SFX",
                            std::string music_bus = "Music");
    ~CaveLocalSound();
    CaveLocalSound(const CaveLocalSound&) = delete;
    CaveLocalSound& operator=(const CaveLocalSound&) = delete;

    static std::string sfx_path(std::string_view name);
    static std::string track_path(std::string_view name);
    // Whether any of the files exists (a cave game without the shell opens
    // no sound device for nothing).
    static bool any_file(const PathLookup& fs_path = {});

    void load_music();
    void load_sfx();
    bool has_sfx(const std::string& name) const { return _sfx.count(name) != 0; }
    bool has_track(const std::string& name) const { return _tracks.count(name) != 0; }

    // Plays the effect at 20 log10(min(1, vol)) - 3 dB on the first idle
    // player; false when it has no file, vol <= 0.02, the name played less
    // than gap_ms ago (the time counts from the last accepted play, even one
    // that found every player busy) or all ten players are busy.
    bool play_sfx(const std::string& name, double vol, double pitch, int gap_ms, int64_t now_ms);
    // The music player takes the track and plays it when `on`.
    void set_track(const std::string& name, bool on);
    void set_music_on(bool on);

    const std::vector<SoundBackend::PlayerId>& pool() const { return _pool; }
    SoundBackend::PlayerId music_player() const { return _music; }

private:
    SoundBackend& _backend;
    PathLookup _fs_path;
    std::string _sfx_bus, _music_bus;
    std::map<std::string, SoundBackend::SoundId> _sfx, _tracks;
    std::map<std::string, int64_t> _sfx_last;
    std::vector<SoundBackend::PlayerId> _pool;
    SoundBackend::PlayerId _music = SoundBackend::NONE;
    std::string _track;
};

}  // namespace zumro::cave
