/*
 * Checks the sound index through a live Audio and turns the result into printable lines. report()
 * walks the entries once per key prefix, asks the manager for each matching sound and adds up the
 * backend's lengths, then tries one story line. write() is a separate step that joins such lines
 * and stores them in one atomic write.
 */
#include "scripts/audio_selftest.h"

#include <cmath>
#include <cstdio>

#include "engine/atomic_file.h"
#include "scripts/audio.h"

namespace zumro {

std::vector<std::string> AudioSelftest::report(Audio& audio) {
    std::vector<std::string> lines;
    char buf[256];
    for (const char* prefix : {"s_", "m_", "a_", "vo_"}) {
        int listed = 0, loaded = 0;
        double seconds = 0;
        std::string p = prefix;
        for (const auto& [key, path] : audio.entries) {
            if (!key.starts_with(p)) continue;
            ++listed;
            SoundBackend::SoundId s = audio.get_stream(key);
            if (s == SoundBackend::NONE) continue;
            ++loaded;
            // Summed unrounded: three takes of 0.4 s print as 1 s, not 0.
            seconds += audio.backend().length_s(s);
        }
        // Whole seconds, halves away from zero.
        std::snprintf(buf, sizeof buf, "%s listed %d, loaded %d, %lld s", prefix, listed, loaded,
                      static_cast<long long>(std::llround(seconds)));
        lines.emplace_back(buf);
    }
    // Called before the text is built, so voice_current and voice_playing() show its effect.
    bool said = audio.say(LINE_ID, 0.0, true);
    lines.push_back(std::string("say ") + LINE_ID + ": " + (said ? "true" : "false") + " (" +
                    audio.voice_current + ") playing " + (audio.voice_playing() ? "true" : "false"));
    return lines;
}

bool AudioSelftest::write(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return write_file_atomic(path, text).ok;
}

}  // namespace zumro
