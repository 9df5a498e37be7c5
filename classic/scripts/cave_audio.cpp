#include "classic/scripts/cave_audio.h"

#include <algorithm>

#include "classic/scripts/cave_flow.h"
#include "scripts/audio.h"

namespace zumro::cave {

std::string CaveAudio::shared_track(const std::string& track) const {
    if (track == "menu") return "m_camp";
    if (track == "tension") return "m_tension";
    if (track == "victory") return "m_victory";
    if (track == "play") {
        const int w = _flow && _flow->has_cave() ? _flow->cave().world : 0;
        return WORLD_MUSIC[static_cast<size_t>(std::clamp(w, 0, static_cast<int>(WORLD_MUSIC.size()) - 1))];
    }
    return "";
}

void CaveAudio::play_music(const std::string& track) {
    if (!_audio || track == _music_cur) return;
    _music_cur = track;
    if (!_muted) _audio->play_music(shared_track(track));
}

void CaveAudio::toggle_music_mute() {
    if (!_audio) return;
    _muted = !_muted;
    _audio->play_music(_muted ? "" : shared_track(_music_cur));
}

bool CaveAudio::say(const std::string& id, double gap, bool interrupt) {
    return _audio && _audio->say(id, gap, interrupt);
}

void CaveAudio::say_queue(const std::string& id) {
    if (_audio) _audio->say_queue(id);
}

void CaveAudio::stop_voice() {
    if (_audio) _audio->stop_voice();
}

void CaveAudio::set_ambience(bool underground) {
    if (_audio) _audio->set_ambience(underground, false, AmbienceCounts{});
}

}  // namespace zumro::cave
