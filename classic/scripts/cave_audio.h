// CaveAudio: the cave game's sound through the shell's sound manager.
//
//   CaveAudio sound(app ? app->audio() : nullptr);
//   flow env.sound = &sound;
//
// Music tracks become the shell's keys ("menu" the camp tune, "play" the
// music of the cave's world, "tension", "victory") and cross-fade there;
// the M key mutes and unmutes them. Voice lines and the cave's ambience bed
// go to the manager as they are. Without a manager (a stand-alone run)
// everything is silent. The effects of simulator events and the game's own
// local players are not built yet: they stay silent.
//
// Main thread only.
#pragma once

#include <array>
#include <string>

#include "classic/scripts/cave_ports.h"

namespace zumro {
class Audio;
}

namespace zumro::cave {

class CaveAudio : public CaveSound {
public:
    // The play music by world 0..5.
    static constexpr std::array<const char*, 6> WORLD_MUSIC = {
        "m_mine_shallow", "m_mine_deep", "m_mine_deep", "m_mine_deep", "m_mine_deep", "m_mine_shallow"};

    explicit CaveAudio(Audio* shared) : _audio(shared) {}

    void attach(const CaveFlow& flow) override { _flow = &flow; }
    void play_music(const std::string& track) override;
    void toggle_music_mute() override;
    bool say(const std::string& id, double gap, bool interrupt) override;
    void say_queue(const std::string& id) override;
    void stop_voice() override;
    void set_ambience(bool underground) override;

    // The manager's key of a track, "" for none.
    std::string shared_track(const std::string& track) const;
    const std::string& music_cur() const { return _music_cur; }
    bool music_muted() const { return _muted; }

private:
    Audio* _audio;
    const CaveFlow* _flow = nullptr;
    std::string _music_cur;
    bool _muted = false;
};

}  // namespace zumro::cave
