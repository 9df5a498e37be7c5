// Ogg Vorbis takes: loading, and the streaming decoder of one playing take.
//
// A take is either decoded whole into stereo float frames (short effects) or
// kept as its compressed bytes and decoded while it plays (music, beds,
// voice). Both are immutable once loaded and shared by every player that
// uses them. Mono files play on both channels.
//
//   LoadResult r = load_ogg_file("audio/sfx/s_dig.ogg", {.streamed = false});
//   if (!r.ok) ...;  // r.reason says why; nothing throws
//
// Threading: loading runs on any thread but the audio thread. A
// StreamDecoder is filled by one thread (the mixer's stream thread) and read
// by the audio thread through a lock-free ring.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio_spsc.h"

namespace zumro::audio {

struct SoundData {
    int rate = 48000;                  // frames per second of the file
    bool loop = false;                 // restarts at its first frame without a gap
    bool streamed = false;             // decoded while playing
    double length_s = 0.0;             // one pass, at pitch 1
    int64_t frame_count = 0;           // one pass
    std::vector<float> frames;         // stereo interleaved, when decoded whole
    std::vector<unsigned char> bytes;  // the compressed file, when streamed
};
using Sound = std::shared_ptr<const SoundData>;

struct LoadOptions {
    bool streamed = false;
    bool loop = false;
};

struct LoadResult {
    Sound sound;
    bool ok = false;
    std::string reason;
};

LoadResult load_ogg_file(const std::string& path, LoadOptions opt);
LoadResult load_ogg_memory(std::vector<unsigned char> bytes, LoadOptions opt);

// A decoded take made from frames in memory (tests, generated tones).
Sound make_sound(std::vector<float> stereo_frames, int rate, bool loop);

// Decodes one playing pass of a streamed take into a ring of stereo frames.
class StreamDecoder {
public:
    static constexpr size_t RING_FRAMES = 1 << 15;  // about 0.7 s at 48 kHz

    // Opens the decoder; ok() is false when the bytes do not decode.
    explicit StreamDecoder(Sound sound);
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    bool ok() const { return _vf != nullptr; }
    const SoundData& sound() const { return *_sound; }

    // Decoder side: decode until the ring holds at least `want_frames` frames
    // or the take ends. Returns frames added.
    size_t fill(size_t want_frames = RING_FRAMES);

    // Audio side: up to n stereo frames into dst (2n floats). Never blocks.
    size_t read(float* dst, size_t n) { return _ring.pop_many(dst, n * 2) / 2; }
    // Audio side: the take has ended and every frame was handed out.
    bool drained() const { return _eof.load(std::memory_order_acquire) && _ring.size() == 0; }

private:
    struct Vf;
    Sound _sound;
    Vf* _vf = nullptr;
    SpscRing<float> _ring{RING_FRAMES * 2};
    std::atomic<bool> _eof{false};
    std::vector<float> _scratch;
};

}  // namespace zumro::audio
