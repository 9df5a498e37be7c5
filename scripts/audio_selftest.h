// AudioSelftest: what the developer option --selftest-audio reports about
// the sound files: for each kind ("s_", "m_", "a_", "vo_") how many the
// index lists, how many load and their total length, then whether a story
// line starts.
//
//   std::vector<std::string> lines = AudioSelftest::report(audio);
//   AudioSelftest::write(data_dir + AudioSelftest::FILE_NAME, lines);
//   // s_ listed 0, loaded 0, 0 s
//   // m_ listed 0, loaded 0, 0 s
//   // a_ listed 0, loaded 0, 0 s
//   // vo_ listed 0, loaded 0, 0 s
//   // say ch1_intro1: false () playing false
//
// report() loads every listed sound through the manager (they stay in its
// cache) and starts the line "ch1_intro1" when it can. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace zumro {

class Audio;

class AudioSelftest {
public:
    static constexpr const char* FILE_NAME = "selftest_audio.txt";
    static constexpr const char* LINE_ID = "ch1_intro1";

    static std::vector<std::string> report(Audio& audio);
    // Each line and a line break, replacing the file whole; false when it cannot be written.
    static bool write(const std::string& path, const std::vector<std::string>& lines);
};

}  // namespace zumro
