/*
 * Forwards each request unchanged to the shell's Audio, which is held by reference and so must
 * outlive this object.
 */
#include "classic/scripts/cave_sound_manager.h"

#include "scripts/audio.h"

namespace zumro::cave {

bool ShellSoundManager::has_takes(const std::string& key) {
    // Only asks whether the list of takes is empty; nothing is played.
    return !_audio.variants(key).empty();
}

std::string ShellSoundManager::sfx(const std::string& event, double vol, double pitch, int gap_ms) {
    return _audio.sfx(event, vol, pitch, gap_ms);
}

void ShellSoundManager::play_music(const std::string& key) {
    _audio.play_music(key);
}

bool ShellSoundManager::say(const std::string& id, double gap, bool interrupt) {
    return _audio.say(id, gap, interrupt);
}

void ShellSoundManager::say_queue(const std::string& id) {
    _audio.say_queue(id);
}

void ShellSoundManager::stop_voice() {
    _audio.stop_voice();
}

void ShellSoundManager::set_ambience(bool underground, bool surface) {
    // Default-constructed counts are passed because the cave game reports no hazards of its own.
    _audio.set_ambience(underground, surface, AmbienceCounts{});
}

}  // namespace zumro::cave
