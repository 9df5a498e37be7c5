// CaveSoundManager: what the cave game asks of the shell's sound manager
// (scripts/audio), and nothing more. ShellSoundManager passes each call to
// the shell's `Audio`; the cave game's tests put a recording fake in its
// place.
//
//   ShellSoundManager shared(*app->audio());
//   if (shared.has_takes("s_step_snow")) shared.sfx("step_snow", 0.4, 1.02, 190);
//
// Keys as the manager takes them: effects without their "s_" prefix, voice
// lines without "vo_", music with its "m_" prefix; has_takes() takes a full
// key. Main thread only, like the manager.
#pragma once

#include <string>

namespace zumro {
class Audio;
}

namespace zumro::cave {

class CaveSoundManager {
public:
    virtual ~CaveSoundManager() = default;
    // Whether the full key has at least one take among the sound files.
    virtual bool has_takes(const std::string& key) = 0;
    // The key played, "" when nothing played.
    virtual std::string sfx(const std::string& event, double vol, double pitch, int gap_ms) = 0;
    // "" fades the music out.
    virtual void play_music(const std::string& key) = 0;
    virtual bool say(const std::string& id, double gap, bool interrupt) = 0;
    virtual void say_queue(const std::string& id) = 0;
    virtual void stop_voice() = 0;
    // The cave bed and the surface bed; the hazard beds fall silent.
    virtual void set_ambience(bool underground, bool surface) = 0;
};

class ShellSoundManager final : public CaveSoundManager {
public:
    explicit ShellSoundManager(Audio& audio) : _audio(audio) {}

    bool has_takes(const std::string& key) override;
    std::string sfx(const std::string& event, double vol, double pitch, int gap_ms) override;
    void play_music(const std::string& key) override;
    bool say(const std::string& id, double gap, bool interrupt) override;
    void say_queue(const std::string& id) override;
    void stop_voice() override;
    void set_ambience(bool underground, bool surface) override;

private:
    Audio& _audio;
};

}  // namespace zumro::cave
