/*
 * Maps the manager's plain integer ids to mixer sounds and players. An id is an index into _sounds
 * or _players, so slots are emptied but not erased, and ids already handed out keep their meaning.
 */
#include "scripts/mixer_backend.h"

namespace zumro {

MixerBackend::MixerBackend() : _own(std::make_unique<audio::Mixer>()), _mix(_own.get()) {}

MixerBackend::MixerBackend(audio::Mixer& m) : _mix(&m) {}

// Needed for a lent mixer, which lives on and would keep these players. An owned one is still
// alive here, as members are destroyed after this body.
MixerBackend::~MixerBackend() {
    for (const audio::PlayerId& p : _players) _mix->free_player(p);
}

SoundBackend::SoundId MixerBackend::load(const std::string& file_path, bool streamed, bool loop) {
    audio::LoadResult r = audio::load_ogg_file(file_path, {.streamed = streamed, .loop = loop});
    if (!r.ok) return NONE;
    _sounds.push_back(std::move(r.sound));
    return static_cast<SoundId>(_sounds.size() - 1);
}

void MixerBackend::release(SoundId s) {
    if (s >= 0 && static_cast<size_t>(s) < _sounds.size()) _sounds[static_cast<size_t>(s)].reset();
}

double MixerBackend::length_s(SoundId s) const {
    if (s < 0 || static_cast<size_t>(s) >= _sounds.size() || !_sounds[static_cast<size_t>(s)]) return 0.0;
    return _sounds[static_cast<size_t>(s)]->length_s;
}

SoundBackend::PlayerId MixerBackend::make_player(const std::string& bus) {
    int b = _mix->find_bus(bus);
    // An unknown bus plays through the master.
    audio::PlayerId p = _mix->make_player(b < 0 ? audio::Mixer::MASTER : b);
    if (!p.valid()) return NONE;
    _players.push_back(p);
    return static_cast<PlayerId>(_players.size() - 1);
}

void MixerBackend::free_player(PlayerId p) {
    _mix->free_player(_id(p));
    // Emptying the slot makes later calls with this id reach the mixer as an invalid player.
    if (p >= 0 && static_cast<size_t>(p) < _players.size())
        _players[static_cast<size_t>(p)] = audio::PlayerId{};
}

void MixerBackend::set_sound(PlayerId p, SoundId s) {
    // Stays empty for a bad or released id.
    audio::Sound snd;
    if (s >= 0 && static_cast<size_t>(s) < _sounds.size()) snd = _sounds[static_cast<size_t>(s)];
    _mix->set_sound(_id(p), std::move(snd));
}

}  // namespace zumro
