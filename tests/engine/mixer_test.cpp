// The mixer rendered offline over small Ogg takes encoded at test time.
#include "engine/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "tests/engine/ogg_fixture.h"

using namespace zumro::audio;
using zumro::test::encode_ogg;
using zumro::test::sine;

namespace {

// Takes are encoded at this rate by default, the same as the offline mixer's, so at pitch 1 a
// rendered frame lines up with the decoded frame of the same number and tests can compare the two
// by index.
constexpr int RATE = 48000;

// With no device and no stream thread, time moves only when a test renders or updates, so results
// don't depend on the machine's speed.
Mixer offline() {
    return Mixer(Mixer::Options{.rate = RATE, .open_device = false, .stream_thread = false});
}

Sound ogg_sine(double hz, double seconds, float amp, LoadOptions opt, int rate = RATE, int channels = 2) {
    // EXPECT rather than ASSERT, because ASSERT returns void and can't be used in a function that
    // returns a value.
    LoadResult r = load_ogg_memory(encode_ogg(sine(hz, seconds, rate, amp, channels), channels, rate), opt);
    EXPECT_TRUE(r.ok) << r.reason;
    return r.sound;
}

// Renders `frames` frames in device-sized blocks, updating between them.
std::vector<float> run(Mixer& m, int frames, int block = 480) {
    // Samples are interleaved left and right, so frame n sits at 2n and 2n + 1. The ranges given
    // to rms and peak count samples, not frames.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int at = 0; at < frames; at += block) {
        m.update();
        m.render(out.data() + 2 * at, std::min(block, frames - at));
    }
    // An end reached inside the last block is told only by an update after it.
    m.update();
    return out;
}

// Needs to > from. For example, 4800 to 19200 covers frames 2400 to 9600, which is 50 to 200 ms at
// RATE.
double rms(const std::vector<float>& v, size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; ++i) s += static_cast<double>(v[i]) * v[i];
    return std::sqrt(s / static_cast<double>(to - from));
}

// Takes an amplitude ratio: 0.5 gives -6.02. A ratio of 0 gives minus infinity, so silence fails a
// lower bound.
double db(double ratio) {
    return 20.0 * std::log10(ratio);
}

float peak(const std::vector<float>& v, size_t from = 0) {
    float p = 0;
    for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::abs(v[i]));
    return p;
}

}  // namespace

TEST(Mixer, VolumeInDecibels) {
    Sound s = ogg_sine(441.0, 0.5, 0.5f, {});
    // The level is measured on the decoded take over the same window as the output, so the codec's
    // loss and the partial period at the window's edge cancel out of the ratio.
    double src = rms(s->frames, 4800, 19200);
    for (float gain : {1.0f, 0.5f, 0.1f}) {
        Mixer m = offline();
        PlayerId p = m.make_player();
        m.set_sound(p, s);
        m.set_volume_db(p, gain_to_db(gain));
        m.play(p);
        auto out = run(m, 9600);
        EXPECT_NEAR(db(rms(out, 4800, 19200) / src), db(gain), 0.02) << gain;
    }
    EXPECT_NEAR(gain_to_db(0.5f), -6.02f, 0.005f);
    // Exact equality: silence must be a gain of zero, not merely a very small one.
    EXPECT_EQ(db_to_gain(SILENT_DB), 0.0f);
}

TEST(Mixer, BusVolumeAndRouting) {
    Mixer m = offline();
    int sfx = m.add_bus("SFX");
    // A name already taken is refused with -1, and the first bus must still be found under it.
    EXPECT_EQ(m.add_bus("SFX"), -1);
    EXPECT_EQ(m.find_bus("SFX"), sfx);
    EXPECT_EQ(m.find_bus("Master"), Mixer::MASTER);
    Sound s = ogg_sine(441.0, 0.5, 0.5f, {});
    PlayerId p = m.make_player(sfx);
    m.set_sound(p, s);
    m.play(p);
    m.set_bus_volume_db(sfx, -12.0f);
    m.set_bus_volume_db(Mixer::MASTER, -6.0f);
    auto out = run(m, 9600);
    // Bus gains add up in decibels along the route: 0 from the player, -12 on SFX and -6 on Master
    // make -18. A player that skipped its own bus would show -6.
    EXPECT_NEAR(db(rms(out, 4800, 19200) / rms(s->frames, 4800, 19200)), -18.0, 0.05);
}

TEST(Mixer, LimiterHoldsTheCeiling) {
    Sound s = ogg_sine(441.0, 0.5, 0.5f, {});
    // A fresh mixer per render keeps one run's limiter state and play position out of the next.
    auto render_at = [&](float db_gain, bool limit) {
        Mixer m = offline();
        if (limit) m.add_limiter(Mixer::MASTER, -3.0f, -1.0f);
        PlayerId p = m.make_player();
        m.set_sound(p, s);
        m.set_volume_db(p, db_gain);
        m.play(p);
        return run(m, 19200);
    };
    // About 0.891 in amplitude; the -3 dB threshold is about 0.708. The limited output has to peak
    // between the two once the first 100 ms (9600 samples) have passed.
    const float ceiling = db_to_gain(-1.0f);
    // +12 dB on a -6 dB tone is +6 dBFS: without the limiter it really peaks there.
    EXPECT_NEAR(db(peak(render_at(12.0f, false))), 6.0, 0.2);
    auto loud = render_at(12.0f, true);
    EXPECT_LT(peak(loud), ceiling);
    EXPECT_GT(peak(loud, 9600), db_to_gain(-3.0f));  // limited, not muted
    // Below the threshold it changes nothing.
    auto quiet = render_at(0.0f, true);
    auto plain = render_at(0.0f, false);
    // The stride is odd, so the samples checked alternate between the left and right channels.
    for (size_t i = 0; i < quiet.size(); i += 97) ASSERT_FLOAT_EQ(quiet[i], plain[i]);
}

TEST(Mixer, LowPassOnABus) {
    struct Case {
        double hz;
        float cutoff;
        double min_db, max_db;
    };
    // 5000 Hz lies about 2.5 octaves above 900 Hz. A first-order slope would take off only about
    // 15 dB, so the -20 bound asks for a steeper filter. The other two cases check that tones
    // below the cutoff pass almost unchanged. The -100 bound catches an output that is wholly
    // silent.
    for (Case c : {Case{5000, 900, -100, -20}, Case{200, 900, -1, 0.5}, Case{5000, 20000, -0.5, 0.5}}) {
        Sound s = ogg_sine(c.hz, 0.5, 0.5f, {});
        Mixer m = offline();
        int music = m.add_bus("Music");
        uint32_t lp = m.add_lowpass(music, 20000.0f);
        m.set_lowpass_cutoff(lp, c.cutoff);  // the run mode moves it every frame
        PlayerId p = m.make_player(music);
        m.set_sound(p, s);
        m.play(p);
        auto out = run(m, 19200);
        // Measuring starts at frame 4800, 100 ms in, which leaves the filter time to move from
        // 20000 Hz to the new cutoff.
        double d = db(rms(out, 9600, 38400) / rms(s->frames, 9600, 38400));
        EXPECT_GT(d, c.min_db) << c.hz << " Hz at " << c.cutoff;
        EXPECT_LT(d, c.max_db) << c.hz << " Hz at " << c.cutoff;
    }
}

TEST(Mixer, CutoffJumpGlides) {
    Sound s = ogg_sine(5000, 0.5, 0.5f, {});
    Mixer m = offline();
    int music = m.add_bus("Music");
    uint32_t lp = m.add_lowpass(music, 20000.0f);
    PlayerId p = m.make_player(music);
    m.set_sound(p, s);
    m.play(p);
    auto open = run(m, 4800);
    m.set_lowpass_cutoff(lp, 900.0f);  // the pause panel: at once
    // The listing gives the new target at once, even though the sound itself glides towards it.
    EXPECT_EQ(m.effects(music)[0].cutoff_hz, 900.0f);
    auto muffled = run(m, 4800);
    EXPECT_LT(peak(muffled), peak(open) * 1.05f);                            // no burst at the jump
    // The window is the second half of the 100 ms rendered after the jump, so the glide has to be
    // over by 50 ms.
    EXPECT_LT(db(rms(muffled, 4800, 9600) / rms(open, 4800, 9600)), -20.0);  // there within 50 ms
    m.set_lowpass_cutoff(lp, -5.0f);                                         // kept in range
    EXPECT_EQ(m.effects(music)[0].cutoff_hz, 10.0f);
}

TEST(Mixer, InsertChainListing) {
    Mixer m = offline();
    int music = m.add_bus("Music");
    uint32_t a = m.add_lowpass(music, 900.0f);
    uint32_t b = m.add_limiter(music, -3.0f, -1.0f);
    ASSERT_EQ(m.effects(music).size(), 2u);
    EXPECT_EQ(m.effects(music)[0].kind, EffectKind::LowPass);
    EXPECT_FALSE(m.remove_effect(Mixer::MASTER, a));  // not on that bus
    EXPECT_TRUE(m.remove_effect(music, a));
    ASSERT_EQ(m.effects(music).size(), 1u);
    // Ids stay with their effect: the limiter moves from place 1 to place 0 but keeps the id that
    // add_limiter returned.
    EXPECT_EQ(m.effects(music)[0].id, b);
    EXPECT_TRUE(m.effects(Mixer::MASTER).empty());
}

TEST(Mixer, PitchScalesLength) {
    struct Case {
        float pitch;
        bool streamed;
        int file_rate;
        double want_s;
    };
    // The wanted time is the take's length divided by pitch: 1 / 0.8 = 1.25 s. The 44100 Hz file
    // must be resampled; played frame for frame at 48000 it would end after about 0.92 s.
    for (Case c : {Case{2.0f, false, RATE, 0.5}, Case{2.0f, true, RATE, 0.5}, Case{0.8f, false, RATE, 1.25},
                   Case{1.0f, false, 44100, 1.0}}) {
        Sound s = ogg_sine(440.0, 1.0, 0.5f, {.streamed = c.streamed}, c.file_rate);
        EXPECT_NEAR(s->length_s, 1.0, 1e-9);
        Mixer m = offline();
        PlayerId p = m.make_player();
        m.set_sound(p, s);
        m.set_pitch(p, c.pitch);
        int ended_after = -1, rendered = 0;
        m.set_on_finished(p, [&] { ended_after = rendered; });
        m.play(p);
        std::vector<float> buf(2 * 48);
        // Blocks of 48 frames are 1 ms, which keeps the measured end within the 2 ms tolerance.
        // The limit of three seconds stops the loop if the end never comes; ended_after then stays
        // -1 and the check below fails.
        while (ended_after < 0 && rendered < 3 * RATE) {
            m.render(buf.data(), 48);
            // Counted before update(), because the callback runs inside it and reads this total.
            rendered += 48;
            m.update();
        }
        EXPECT_NEAR(ended_after / double(RATE), c.want_s, 0.002)
            << c.pitch << (c.streamed ? " streamed" : "");
        EXPECT_FALSE(m.is_playing(p));
    }
}

TEST(Mixer, LoopHasNoGapOrClickAtTheSeam) {
    // 480 Hz at 48 kHz is 100 frames a period; 0.25 s holds whole periods.
    auto bytes = encode_ogg(sine(480.0, 0.25, RATE, 0.5f), 2, RATE);
    Sound ref = load_ogg_memory(bytes, {}).sound;
    ASSERT_TRUE(ref);
    // Frames in one pass: 0.25 s at 48000 is 12000, or 120 whole periods, so the wave meets itself
    // at the seam.
    const size_t pass = static_cast<size_t>(ref->frame_count);
    for (bool streamed : {true, false}) {
        Sound s = load_ogg_memory(bytes, {.streamed = streamed, .loop = true}).sound;
        Mixer m = offline();
        PlayerId p = m.make_player();
        bool ended = false;
        m.set_on_finished(p, [&] { ended = true; });
        m.set_sound(p, s);
        m.play(p);
        auto out = run(m, RATE);  // four passes
        EXPECT_FALSE(ended);
        EXPECT_TRUE(m.is_playing(p));
        // Every pass is the take again, frame for frame: nothing lost or added at a seam.
        for (size_t i = 0; i < out.size(); i += 2)
            ASSERT_NEAR(out[i], ref->frames[2 * (i / 2 % pass)], 1e-6) << "frame " << i / 2;
        // Steps by two to compare neighbours on the left channel; `from` must be even for that.
        auto max_step = [&](size_t from, size_t to) {
            float d = 0;
            for (size_t i = from; i + 2 < to; i += 2) d = std::max(d, std::abs(out[i + 2] - out[i]));
            return d;
        };
        // The seam steps no further than the codec's own error allows (a click would be ~0.5).
        float steady = max_step(2000, 20000);
        for (size_t seam = 1; seam <= 3; ++seam) {
            // Back to a sample index: seam 1 is frame 12000, sample 24000. The 400 samples on
            // either side are two periods, enough to include the steepest part of the wave.
            size_t at = seam * pass * 2;
            EXPECT_LT(max_step(at - 400, at + 400), steady * 1.5f) << "seam " << seam;
        }
    }
}

TEST(Mixer, GainStepsRampInsteadOfClicking) {
    // A constant level shows the ramp exactly.
    Sound dc = make_sound(std::vector<float>(2 * RATE, 0.5f), RATE, true);
    Mixer m = offline();
    PlayerId p = m.make_player();
    m.set_sound(p, dc);
    m.play(p);
    std::vector<float> a(2 * 512), b(2 * 512), c(2 * 512);
    m.render(a.data(), 512);
    m.set_volume_db(p, SILENT_DB);
    m.render(b.data(), 512);
    EXPECT_FLOAT_EQ(a.back(), 0.5f);
    EXPECT_NEAR(b.back(), 0.0f, 1e-6);
    // Falling from 0.5 to 0 over 512 frames is a step of about 0.00098 a frame; the factor leaves
    // 1% for rounding. Index i - 2 is the same channel one frame earlier.
    for (size_t i = 2; i < b.size(); i += 2) ASSERT_LT(std::abs(b[i] - b[i - 2]), 0.5f / 512 * 1.01f);
    // A stop fades over one block too, and says nothing.
    m.set_volume_db(p, 0.0f);
    // This block brings the gain back up from silence, so that the stop below starts from full
    // level.
    m.render(c.data(), 512);
    bool told = false;
    m.set_on_finished(p, [&] { told = true; });
    m.stop(p);
    m.render(c.data(), 512);
    m.update();
    EXPECT_GT(c[0], 0.49f);
    EXPECT_NEAR(c.back(), 0.0f, 1e-6);
    // The callback is for takes that reach their end; stop() must not fire it, even after an
    // update.
    EXPECT_FALSE(told);
    EXPECT_FALSE(m.is_playing(p));
}

TEST(Mixer, EndArrivesOnlyThroughUpdate) {
    Sound s = ogg_sine(440.0, 0.05, 0.5f, {});
    Mixer m = offline();
    PlayerId p = m.make_player();
    int calls = 0;
    m.set_on_finished(p, [&] { ++calls; });
    m.set_sound(p, s);
    m.play(p);
    std::vector<float> buf(2 * 4800);
    // The take is 2400 frames long, half of this block. Rendering past its end neither runs the
    // callback nor changes is_playing; both wait for update().
    m.render(buf.data(), 4800);  // the take ends inside this block
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(m.is_playing(p));
    m.update();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(m.is_playing(p));
    // A restart from the callback's frame plays again.
    m.play(p);
    m.render(buf.data(), 4800);
    m.update();
    EXPECT_EQ(calls, 2);
}

TEST(Mixer, StaleHandlesAndBadFilesAreHarmless) {
    Mixer m = offline();
    PlayerId p = m.make_player();
    m.free_player(p);
    m.play(p);
    m.set_volume_db(p, 0.0f);
    EXPECT_FALSE(m.is_playing(p));
    PlayerId q = m.make_player();
    // The slot is used again with a new generation, which is how the old handle p is told apart
    // from q.
    EXPECT_EQ(q.index, p.index);
    EXPECT_NE(q.generation, p.generation);

    auto good = encode_ogg(sine(440, 0.2, RATE, 0.5f), 2, RATE);
    std::vector<unsigned char> garbage(4096);
    // A fixed pattern, so the bytes are the same in each run: i = 1 gives 7919 >> 3 = 989, kept as
    // 221.
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(i * 7919 >> 3);
    // Starts as a real Ogg file but stops inside its first page, so a check of the signature alone
    // would not reject it.
    std::vector<unsigned char> cut(good.begin(), good.begin() + 40);
    for (const auto& bytes : {std::vector<unsigned char>{}, garbage, cut}) {
        for (bool streamed : {false, true}) {
            LoadResult r = load_ogg_memory(bytes, {.streamed = streamed});
            EXPECT_FALSE(r.ok);
            EXPECT_FALSE(r.reason.empty());
        }
    }
    EXPECT_FALSE(load_ogg_file("/nonexistent/s_none.ogg", {}).ok);
    // Mono plays on both channels.
    Sound mono = ogg_sine(440, 0.2, 0.5f, {}, RATE, 1);
    ASSERT_EQ(mono->frames.size(), static_cast<size_t>(mono->frame_count) * 2);
    // Samples 2000 and 2001 are the left and right of frame 1000.
    EXPECT_FLOAT_EQ(mono->frames[2001], mono->frames[2000]);
}

TEST(Mixer, RunsOnTheSdlDevice) {
    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Mixer m;
    ASSERT_TRUE(m.device_open());
    Sound s = ogg_sine(440.0, 0.1, 0.5f, {.streamed = true});
    PlayerId p = m.make_player(m.add_bus("Voice"));
    bool ended = false;
    m.set_on_finished(p, [&] { ended = true; });
    m.set_sound(p, s);
    m.play(p);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // The device takes real time to play, so this polls; the deadline turns an end that never
    // arrives into a failure instead of a hang.
    while (!ended && std::chrono::steady_clock::now() < until) {
        m.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(ended);
}

TEST(Mixer, WithoutADeviceEndsStillArrive) {
    // No sound card at all: update() renders the frame's time into silence.
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    std::string keep = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        Mixer m(Mixer::Options{.rate = RATE, .open_device = true, .stream_thread = false});
        EXPECT_FALSE(m.device_open());
        PlayerId p = m.make_player();
        bool ended = false;
        m.set_on_finished(p, [&] { ended = true; });
        m.set_sound(p, ogg_sine(440.0, 0.1, 0.5f, {.streamed = true}));
        m.play(p);
        for (int i = 0; i < 5 && !ended; ++i) m.update(1.0 / 60.0);
        EXPECT_FALSE(ended);  // 83 ms of a 100 ms take
        // Ten updates make about 167 ms, past the end of the take.
        for (int i = 0; i < 5 && !ended; ++i) m.update(1.0 / 60.0);
        EXPECT_TRUE(ended);
    }
    // The environment belongs to the whole process, so it is put back for later tests. `old` is
    // only compared with null here, which tells an unset variable from an empty one.
    if (old)
        setenv("SDL_AUDIODRIVER", keep.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
