// The mixer's cost for 36 playing voices in a 10 ms block (480 frames at
// 48 kHz): 12 effects, 2 music streams, 10 ambience beds, 1 voice line and 11
// more effects, on four buses with a low-pass on the music bus and the master
// limiter. "rt_pct" is the share of one core's real time, in percent.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/mixer.h"
#include "tests/engine/ogg_fixture.h"

using namespace zumro::audio;

namespace {

constexpr int RATE = 48000;
constexpr int BLOCK = 480;

struct Scene {
    Mixer mix{Mixer::Options{.rate = RATE, .open_device = false, .stream_thread = false}};
    std::vector<PlayerId> players;

    Scene() {
        auto take = [](double hz, double s, bool streamed) {
            auto bytes = zumro::test::encode_ogg(zumro::test::sine(hz, s, RATE, 0.2f), 2, RATE, 0.4f);
            return load_ogg_memory(bytes, {.streamed = streamed, .loop = true}).sound;
        };
        int music = mix.add_bus("Music"), sfx = mix.add_bus("SFX"), amb = mix.add_bus("Ambience"),
            voice = mix.add_bus("Voice");
        mix.add_lowpass(music, 2000.0f);
        mix.add_limiter(Mixer::MASTER, -3.0f, -1.0f);
        Sound fx = take(660, 1.0, false), stream = take(220, 4.0, true);
        auto add = [&](int bus, const Sound& s, float pitch, float db) {
            PlayerId p = mix.make_player(bus);
            mix.set_sound(p, s);
            mix.set_pitch(p, pitch);
            mix.set_volume_db(p, db);
            mix.play(p);
            players.push_back(p);
        };
        for (int i = 0; i < 12; ++i) add(sfx, fx, 0.97f + 0.005f * i, -9.0f);
        for (int i = 0; i < 2; ++i) add(music, stream, 1.0f, -6.0f);
        for (int i = 0; i < 10; ++i) add(amb, stream, 1.0f, i < 3 ? -12.0f : SILENT_DB);
        add(voice, stream, 1.0f, 0.0f);
        for (int i = 0; i < 11; ++i) add(sfx, fx, 1.5f, -15.0f);
        mix.update();
    }
};

// Wall time spent per 10 ms block, as a percentage.
void report(benchmark::State& state, std::chrono::nanoseconds busy) {
    double per_block_s =
        std::chrono::duration<double>(busy).count() / static_cast<double>(state.iterations());
    state.counters["rt_pct"] = 100.0 * per_block_s / 0.010;
}

void BM_Mix36Voices(benchmark::State& state) {
    Scene sc;
    std::vector<float> out(2 * BLOCK);
    int n = 0;
    std::chrono::nanoseconds busy{0};
    for (auto _ : state) {
        if (++n % 32 == 0) {  // keep the rings full; decoding is the stream thread's work
            state.PauseTiming();
            sc.mix.update();
            state.ResumeTiming();
        }
        auto t0 = std::chrono::steady_clock::now();
        sc.mix.render(out.data(), BLOCK);
        busy += std::chrono::steady_clock::now() - t0;
        benchmark::DoNotOptimize(out.data());
    }
    report(state, busy);
}
BENCHMARK(BM_Mix36Voices);

// The same with the 13 streams decoded in the timed loop, as the stream
// thread does: the whole audio cost of such a scene.
void BM_Mix36VoicesWithDecoding(benchmark::State& state) {
    Scene sc;
    std::vector<float> out(2 * BLOCK);
    std::chrono::nanoseconds busy{0};
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        sc.mix.update();
        sc.mix.render(out.data(), BLOCK);
        busy += std::chrono::steady_clock::now() - t0;
        benchmark::DoNotOptimize(out.data());
    }
    report(state, busy);
}
BENCHMARK(BM_Mix36VoicesWithDecoding);

}  // namespace
