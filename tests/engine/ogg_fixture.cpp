/*
 * Turns float samples into a complete Ogg Vorbis stream in memory. encode_ogg() puts out the
 * header pages, then feeds the samples in chunks and calls drain() after each one to move finished
 * packets into pages and pages into the output. The end of input must be signalled before the last
 * drain and flush, or the tail of the sound is lost.
 */
#include "tests/engine/ogg_fixture.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace zumro::test {

namespace {

// Pages come out once libogg has gathered enough data, so packets can stay behind in os after this
// returns; encode_ogg() flushes them at the end.
void drain(vorbis_dsp_state& vd, vorbis_block& vb, ogg_stream_state& os, std::vector<unsigned char>& out) {
    ogg_packet op;
    ogg_page og;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        // The packet argument is null because the bitrate manager hands the packets out below.
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
            ogg_stream_packetin(&os, &op);
            while (ogg_stream_pageout(&os, &og)) {
                out.insert(out.end(), og.header, og.header + og.header_len);
                out.insert(out.end(), og.body, og.body + og.body_len);
            }
        }
    }
}

}  // namespace

std::vector<unsigned char> encode_ogg(const std::vector<float>& frames, int channels, int rate,
                                      float quality) {
    std::vector<unsigned char> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet h, hc, hcode;
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    ogg_page og;
    // Flush, not pageout: Vorbis audio has to begin on a fresh page after the headers.
    while (ogg_stream_flush(&os, &og)) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    }
    // Samples per channel; a trailing incomplete frame is dropped.
    size_t n = frames.size() / static_cast<size_t>(channels);
    size_t at = 0;
    while (at < n) {
        size_t chunk = std::min<size_t>(4096, n - at);
        float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
        for (size_t i = 0; i < chunk; ++i)
            for (int c = 0; c < channels; ++c) buf[c][i] = frames[(at + i) * channels + c];
        vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
        drain(vd, vb, os, out);
        at += chunk;
    }
    // Zero samples marks the end of input, which releases the last blocks.
    vorbis_analysis_wrote(&vd, 0);
    drain(vd, vb, os, out);
    while (ogg_stream_flush(&os, &og)) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

std::vector<float> sine(double hz, double seconds, int rate, float amplitude, int channels) {
    size_t n = static_cast<size_t>(std::llround(seconds * rate));
    std::vector<float> f(n * static_cast<size_t>(channels));
    for (size_t i = 0; i < n; ++i) {
        // The phase comes from the index, not a running sum, so rounding errors don't build up.
        float v = amplitude * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) f[i * channels + c] = v;
    }
    return f;
}

bool write_file(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose() comes first so the file is closed even after a short write; it also reports
    // buffered data that could not be written.
    return std::fclose(f) == 0 && ok;
}

}  // namespace zumro::test
