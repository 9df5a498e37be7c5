// Ogg Vorbis fixtures made at test time: tones encoded with libvorbisenc.
#pragma once

#include <string>
#include <vector>

namespace zumro::test {

// Encodes interleaved frames (channels 1 or 2) as Ogg Vorbis bytes.
std::vector<unsigned char> encode_ogg(const std::vector<float>& frames, int channels, int rate,
                                      float quality = 0.6f);

// A sine of `hz` at `amplitude`, `seconds` long, as interleaved frames.
std::vector<float> sine(double hz, double seconds, int rate, float amplitude, int channels = 2);

// Writes bytes to path, creating no folders; false on failure.
bool write_file(const std::string& path, const std::vector<unsigned char>& bytes);

}  // namespace zumro::test
