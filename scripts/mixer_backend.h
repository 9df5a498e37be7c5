// The sound manager's backend on our own mixer (engine/mixer.h).
//
// Owns the mixer unless one is lent to it; modes that need more than the
// manager (a low-pass on the music bus, players of their own) reach the
// mixer through mixer(). Main thread only; update(dt) runs once a frame (the
// sound manager's frame step calls it) so that natural ends arrive.
#pragma once

#include <memory>
#include <vector>

#include "engine/mixer.h"
#include "scripts/audio_backend.h"

namespace zumro {

class MixerBackend : public SoundBackend {
public:
    MixerBackend();                          // opens the sound device
    explicit MixerBackend(audio::Mixer& m);  // on a mixer owned elsewhere
    ~MixerBackend() override;

    audio::Mixer& mixer() { return *_mix; }
    void update(double dt_s) override { _mix->update(dt_s); }

    bool has_bus(const std::string& name) const override { return _mix->find_bus(name) >= 0; }
    void add_bus(const std::string& name) override { _mix->add_bus(name); }
    int master_effect_count() const override {
        return static_cast<int>(_mix->effects(audio::Mixer::MASTER).size());
    }
    void add_master_limiter(float threshold_db, float ceiling_db) override {
        _mix->add_limiter(audio::Mixer::MASTER, threshold_db, ceiling_db);
    }
    void set_bus_volume_db(const std::string& name, float db) override {
        _mix->set_bus_volume_db(_mix->find_bus(name), db);
    }

    SoundId load(const std::string& file_path, bool streamed, bool loop) override;
    void release(SoundId s) override;
    double length_s(SoundId s) const override;

    PlayerId make_player(const std::string& bus) override;
    void free_player(PlayerId p) override;
    void set_sound(PlayerId p, SoundId s) override;
    void play(PlayerId p) override { _mix->play(_id(p)); }
    void stop(PlayerId p) override { _mix->stop(_id(p)); }
    bool is_playing(PlayerId p) const override { return _mix->is_playing(_id(p)); }
    void set_volume_db(PlayerId p, float db) override { _mix->set_volume_db(_id(p), db); }
    float volume_db(PlayerId p) const override { return _mix->volume_db(_id(p)); }
    void set_pitch(PlayerId p, float pitch) override { _mix->set_pitch(_id(p), pitch); }
    void set_on_finished(PlayerId p, std::function<void()> fn) override {
        _mix->set_on_finished(_id(p), std::move(fn));
    }

private:
    audio::PlayerId _id(PlayerId p) const {
        return p >= 0 && static_cast<size_t>(p) < _players.size() ? _players[static_cast<size_t>(p)]
                                                                  : audio::PlayerId{};
    }

    std::unique_ptr<audio::Mixer> _own;
    audio::Mixer* _mix;
    std::vector<audio::Sound> _sounds;
    std::vector<audio::PlayerId> _players;
};

}  // namespace zumro
