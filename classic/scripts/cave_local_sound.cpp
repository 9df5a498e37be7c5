/*
 * Loads a fixed set of effect and music files through a sound backend and plays them, the effects
 * on a pool of shared players and the music on one player of its own. A sound that loads is kept
 * in a map under its name, and play_sfx() and set_track() do nothing for a name that is not there.
 * The load calls therefore have to come first.
 */
#include "classic/scripts/cave_local_sound.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "scripts/assets.h"

namespace zumro::cave {

namespace {

// Calling an empty std::function throws, so an empty lookup is swapped for one that asks Assets.
// The constructor and the static any_file() both rely on this.
CaveLocalSound::PathLookup or_default(CaveLocalSound::PathLookup f) {
    if (f) return f;
    return [](const std::string& p) { return Assets::fs_path(p); };
}

}  // namespace

CaveLocalSound::CaveLocalSound(SoundBackend& backend, PathLookup fs_path, std::string sfx_bus,
                               std::string music_bus)
    : _backend(backend),
      _fs_path(or_default(std::move(fs_path))),
      _sfx_bus(std::move(sfx_bus)),
      _music_bus(std::move(music_bus)) {}

// Players are freed before the sounds they may still hold are released. The backend is held by
// reference and must outlive this object.
CaveLocalSound::~CaveLocalSound() {
    for (SoundBackend::PlayerId p : _pool) _backend.free_player(p);
    if (_music != SoundBackend::NONE) _backend.free_player(_music);
    for (const auto& [name, s] : _sfx) _backend.release(s);
    for (const auto& [name, s] : _tracks) _backend.release(s);
}

std::string CaveLocalSound::sfx_path(std::string_view name) {
    return "res://classic/audio/sfx/" + std::string(name) + ".ogg";
}

std::string CaveLocalSound::track_path(std::string_view name) {
    return "res://classic/audio/music_" + std::string(name) + ".ogg";
}

bool CaveLocalSound::any_file(const PathLookup& fs_path) {
    const PathLookup look = or_default(fs_path);
    std::error_code ec;
    for (std::string_view n : SFX_NAMES)
        if (std::filesystem::is_regular_file(look(sfx_path(n)), ec)) return true;
    for (std::string_view n : TRACKS)
        if (std::filesystem::is_regular_file(look(track_path(n)), ec)) return true;
    return false;
}

void CaveLocalSound::load_music() {
    if (_music == SoundBackend::NONE) {
        _music = _backend.make_player(_music_bus);
        if (_music != SoundBackend::NONE) _backend.set_volume_db(_music, MUSIC_DB);
    }
    for (std::string_view n : TRACKS) {
        const std::string name(n);
        // A repeated call loads only the names still absent, so a failed load gets another try and
        // a loaded sound is not loaded twice.
        if (_tracks.count(name)) continue;
        const SoundBackend::SoundId s = _backend.load(_fs_path(track_path(n)), true, true);
        if (s != SoundBackend::NONE) _tracks[name] = s;
    }
}

void CaveLocalSound::load_sfx() {
    while (_pool.size() < static_cast<size_t>(POOL)) {
        const SoundBackend::PlayerId p = _backend.make_player(_sfx_bus);
        // Without this break a backend that refuses a player would keep the loop running forever,
        // since the pool would not grow. A shorter pool still plays, with fewer effects at once.
        if (p == SoundBackend::NONE) break;
        _pool.push_back(p);
    }
    for (std::string_view n : SFX_NAMES) {
        const std::string name(n);
        if (_sfx.count(name)) continue;
        const SoundBackend::SoundId s = _backend.load(_fs_path(sfx_path(n)), false, false);
        if (s != SoundBackend::NONE) _sfx[name] = s;
    }
}

bool CaveLocalSound::play_sfx(const std::string& name, double vol, double pitch, int gap_ms, int64_t now_ms) {
    const auto it = _sfx.find(name);
    // The volume floor also keeps zero out of the log10 below.
    if (it == _sfx.end() || vol <= 0.02) return false;
    const auto last = _sfx_last.find(name);
    if (now_ms - (last == _sfx_last.end() ? NEVER_MS : last->second) < gap_ms) return false;
    _sfx_last[name] = now_ms;
    for (SoundBackend::PlayerId p : _pool) {
        if (_backend.is_playing(p)) continue;
        _backend.set_sound(p, it->second);
        // vol 1 gives -3 dB and vol 0.5 about -9 dB; anything above 1 is held at -3 dB.
        _backend.set_volume_db(p, static_cast<float>(20.0 * std::log10(std::min(1.0, vol)) - 3.0));
        _backend.set_pitch(p, static_cast<float>(pitch));
        _backend.play(p);
        return true;
    }
    return false;
}

void CaveLocalSound::set_track(const std::string& name, bool on) {
    const auto it = _tracks.find(name);
    if (it == _tracks.end() || _music == SoundBackend::NONE) return;
    _track = name;
    _backend.set_sound(_music, it->second);
    if (on) _backend.play(_music);
}

void CaveLocalSound::set_music_on(bool on) {
    // _track stays empty until set_track() has accepted a loaded track, so there is nothing to
    // start before that.
    if (_music == SoundBackend::NONE || _track.empty()) return;
    if (on) {
        if (!_backend.is_playing(_music)) _backend.play(_music);
    } else {
        _backend.stop(_music);
    }
}

}  // namespace zumro::cave
