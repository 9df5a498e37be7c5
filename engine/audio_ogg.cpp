/*
 * Reads Ogg Vorbis bytes from memory through vorbisfile and turns them into stereo float frames.
 * load_ogg_file reads the file and hands it to load_ogg_memory, which either decodes it all at
 * once or checks that it opens and keeps the compressed bytes. In the second case a StreamDecoder
 * opens its own vorbisfile state over those shared bytes, and fill() pushes frames into the ring
 * until enough are waiting, the ring is full or the take ends.
 */
#include "engine/audio_ogg.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

namespace zumro::audio {

namespace {

// The compressed bytes as a seekable source for vorbisfile.
struct MemSource {
    const unsigned char* data = nullptr;
    size_t size = 0;
    size_t pos = 0;
};

size_t mem_read(void* ptr, size_t size, size_t nmemb, void* src) {
    auto* m = static_cast<MemSource*>(src);
    if (size == 0) return 0;
    size_t want = size * nmemb;
    size_t left = m->size - m->pos;
    // Whole items only, as fread does: with size 4 and 10 bytes left, want becomes 8 and the call
    // returns 2.
    if (want > left) want = left - left % size;
    if (want == 0) return 0;
    std::memcpy(ptr, m->data + m->pos, want);
    m->pos += want;
    return want / size;
}

int mem_seek(void* src, ogg_int64_t off, int whence) {
    auto* m = static_cast<MemSource*>(src);
    int64_t base = whence == SEEK_SET   ? 0
                   : whence == SEEK_CUR ? static_cast<int64_t>(m->pos)
                                        : static_cast<int64_t>(m->size);
    int64_t p = base + off;
    if (p < 0 || p > static_cast<int64_t>(m->size)) return -1;
    m->pos = static_cast<size_t>(p);
    return 0;
}

long mem_tell(void* src) {
    return static_cast<long>(static_cast<MemSource*>(src)->pos);
}

// No close callback: the bytes belong to a vector elsewhere, so ov_clear has nothing to release.
const ov_callbacks MEM_CALLBACKS = {mem_read, mem_seek, nullptr, mem_tell};

// Appends n frames of vorbisfile's planar output as stereo pairs.
void append_stereo(float** pcm, int channels, long n, float* out) {
    // Vorbis orders three or more channels as left, centre, right, ...
    const float* l = pcm[0];
    const float* r = channels == 1 ? pcm[0] : channels == 2 ? pcm[1] : pcm[2];
    for (long i = 0; i < n; ++i) {
        out[2 * i] = l[i];
        out[2 * i + 1] = r[i];
    }
}

}  // namespace

// vf keeps a pointer to src, so the two live in one heap object whose address stays put until
// ov_clear.
struct StreamDecoder::Vf {
    OggVorbis_File vf;
    MemSource src;
};

// An odd trailing float is dropped so that frames holds whole pairs: 5 floats give 2 frames and
// are cut to 4. A rate of zero or less becomes 48000, which keeps the division for length_s valid.
Sound make_sound(std::vector<float> stereo_frames, int rate, bool loop) {
    auto s = std::make_shared<SoundData>();
    s->rate = rate > 0 ? rate : 48000;
    s->loop = loop;
    s->frame_count = static_cast<int64_t>(stereo_frames.size() / 2);
    s->length_s = static_cast<double>(s->frame_count) / s->rate;
    stereo_frames.resize(static_cast<size_t>(s->frame_count) * 2);
    s->frames = std::move(stereo_frames);
    return s;
}

LoadResult load_ogg_memory(std::vector<unsigned char> bytes, LoadOptions opt) {
    LoadResult res;
    OggVorbis_File vf;
    MemSource src{bytes.data(), bytes.size(), 0};
    if (ov_open_callbacks(&src, &vf, nullptr, 0, MEM_CALLBACKS) != 0) {
        res.reason = "not an Ogg Vorbis file";
        return res;
    }
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0) {
        ov_clear(&vf);
        res.reason = "no audio channels";
        return res;
    }
    auto s = std::make_shared<SoundData>();
    s->rate = static_cast<int>(info->rate);
    s->loop = opt.loop;
    s->streamed = opt.streamed;
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (opt.streamed) {
        // length_s is worked out from this count, and a streamed take has no decoded frames to
        // count instead.
        if (total < 0) {
            ov_clear(&vf);
            res.reason = "stream length unknown";
            return res;
        }
        s->frame_count = total;
    } else {
        std::vector<float> frames;
        if (total > 0) frames.reserve(static_cast<size_t>(total) * 2);
        for (;;) {
            float** pcm = nullptr;
            int link = 0;
            long n = ov_read_float(&vf, &pcm, 4096, &link);
            if (n == 0) break;
            // A hole is a gap in the data; decoding resumes after it, while any other negative
            // code fails the load.
            if (n == OV_HOLE) continue;
            if (n < 0) {
                ov_clear(&vf);
                res.reason = "decode error";
                return res;
            }
            // Chained files may change their channel count between links, so it is looked up for
            // each block.
            vorbis_info* li = ov_info(&vf, link);
            size_t at = frames.size();
            frames.resize(at + static_cast<size_t>(n) * 2);
            append_stereo(pcm, li ? li->channels : 1, n, frames.data() + at);
        }
        s->frame_count = static_cast<int64_t>(frames.size() / 2);
        s->frames = std::move(frames);
    }
    ov_clear(&vf);
    s->length_s = static_cast<double>(s->frame_count) / s->rate;
    // Moved only after ov_clear, because vf reads these bytes through src.
    if (opt.streamed) s->bytes = std::move(bytes);
    res.sound = std::move(s);
    res.ok = true;
    return res;
}

LoadResult load_ogg_file(const std::string& path, LoadOptions opt) {
    LoadResult res;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        res.reason = "cannot open " + path;
        return res;
    }
    std::vector<unsigned char> bytes;
    unsigned char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    // fread returns 0 at the end and on an error alike; ferror tells them apart and must run
    // before fclose.
    bool err = std::ferror(f) != 0;
    std::fclose(f);
    if (err) {
        res.reason = "cannot read " + path;
        return res;
    }
    res = load_ogg_memory(std::move(bytes), opt);
    if (!res.ok) res.reason = path + ": " + res.reason;
    return res;
}

StreamDecoder::StreamDecoder(Sound sound) : _sound(std::move(sound)) {
    if (!_sound || !_sound->streamed) return;
    auto v = std::make_unique<Vf>();
    v->src = MemSource{_sound->bytes.data(), _sound->bytes.size(), 0};
    // On failure _vf stays null, so ok() is false and fill() returns 0.
    if (ov_open_callbacks(&v->src, &v->vf, nullptr, 0, MEM_CALLBACKS) != 0) return;
    _vf = v.release();
    _scratch.resize(4096 * 2);
}

StreamDecoder::~StreamDecoder() {
    if (_vf) {
        ov_clear(&_vf->vf);
        delete _vf;
    }
}

size_t StreamDecoder::fill(size_t want_frames) {
    if (!_vf || _eof.load(std::memory_order_relaxed)) return 0;
    size_t added = 0;
    bool wrapped_empty = false;  // a loop that yields no frame at all must not spin
    while (_ring.size() / 2 < want_frames) {
        size_t room = _ring.free_space() / 2;
        if (room == 0) break;
        // Capped by the room, so push_many never cuts a block short, and by 4096, the frames
        // _scratch holds.
        long ask = static_cast<long>(room < 4096 ? room : 4096);
        float** pcm = nullptr;
        int link = 0;
        long n = ov_read_float(&_vf->vf, &pcm, static_cast<int>(ask), &link);
        if (n == OV_HOLE) continue;
        if (n == 0 && _sound->loop && !wrapped_empty) {
            // Seamless loop: the next frame after the last is the first.
            wrapped_empty = true;
            if (ov_pcm_seek(&_vf->vf, 0) == 0) continue;
        }
        if (n <= 0) {
            // Pairs with the acquire in drained(): a reader that sees the flag also sees the
            // frames pushed before it, so an empty ring then means the end.
            _eof.store(true, std::memory_order_release);
            break;
        }
        wrapped_empty = false;
        vorbis_info* li = ov_info(&_vf->vf, link);
        append_stereo(pcm, li ? li->channels : 1, n, _scratch.data());
        _ring.push_many(_scratch.data(), static_cast<size_t>(n) * 2);
        added += static_cast<size_t>(n);
    }
    return added;
}

}  // namespace zumro::audio
