/*
 * Mixes the voices of all playing players into buses, runs each bus's effects and volume, and sums
 * the buses into bus 0 as interleaved stereo floats. The Mixer methods keep the game side's
 * records and send changes as numbered commands through a ring; Core applies them at the start of
 * render(), on the device's callback or inside update() when no device could be opened. Volumes
 * and pitches bypass the ring through atomics. Natural ends come back through a second ring, which
 * update() empties before it frees retired data and runs callbacks. Streamed sounds are decoded
 * ahead by a separate thread or by update().
 */
#include "engine/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zumro::audio {

// At or below SILENT_DB the gain is exactly 0 rather than a tiny number; otherwise 20 dB is a
// factor of ten, so -20 dB gives 0.1.
float db_to_gain(float db) {
    return db <= SILENT_DB ? 0.0f : std::pow(10.0f, db / 20.0f);
}

// The floor of 0.0001 equals -80 dB and keeps zero and negative gains away from log10.
float gain_to_db(float gain) {
    return gain <= 0.0001f ? SILENT_DB : 20.0f * std::log10(gain);
}

namespace {

constexpr float MAX_DB = 24.0f;
constexpr int LOCAL_FRAMES = 256;  // frames a streamed voice takes from its ring at once
constexpr double LIMITER_RELEASE_S = 0.05;
const std::string NO_NAME;

// NaN and both infinities turn into silence, +infinity included, so no non-finite gain gets into
// the mix.
float clamp_db(float db) {
    return std::isfinite(db) ? std::clamp(db, SILENT_DB, MAX_DB) : SILENT_DB;
}

}  // namespace

// One change for the render side. It holds raw pointers that own nothing, so popping or
// overwriting a command frees no memory there; the owning references stay with the game side.
struct Mixer::Command {
    enum Type : uint8_t { Start, Stop, AddBus, AddEffect, RemoveEffect, SetCutoff };
    Type type = Start;
    EffectKind kind = EffectKind::LowPass;
    int32_t player = 0;
    int32_t bus = 0;
    uint32_t gen = 0;
    uint32_t effect_id = 0;
    // For a low-pass f0 is the cutoff in Hz; for a limiter f0 is the threshold and f1 the ceiling,
    // both in dB.
    float f0 = 0.0f, f1 = 0.0f;
    const SoundData* sound = nullptr;
    StreamDecoder* stream = nullptr;
    // Set by _send(), rising by one per command; render() reports the last one it applied in
    // done_seq.
    uint64_t seq = 0;
};

// The state the render side works on. Past the rings and atomics nothing here is locked, so the
// game side must not touch voices or buses directly.
struct Mixer::Core {
    // gen is the play number the voice was started with; update() compares it to tell a current
    // end from a stale one.
    struct EndEvent {
        int32_t player;
        uint32_t gen;
    };

    // Playback state of one player slot. Output is interpolated between two neighbouring source
    // frames, a and b, with frac in 0..1 as the position between them.
    struct Voice {
        bool active = false;
        bool stopping = false;
        // Set once no source frame follows; b is then silence, and the voice ends when the
        // position passes it.
        bool src_done = false;
        bool loop = false;
        uint32_t gen = 0;
        int bus = 0;
        const float* frames = nullptr;
        int64_t nframes = 0;
        int64_t idx = 0;  // next decoded frame to fetch
        StreamDecoder* stream = nullptr;
        double rate_ratio = 1.0;  // source frames per output frame at pitch 1
        double frac = 0.0;        // position between a and b
        float a[2] = {0, 0}, b[2] = {0, 0};
        float gain = 0.0f;  // applied at the end of the last block
        // Read position and number of frames in local, the last chunk taken from a stream.
        int lpos = 0, lcount = 0;
        float local[2 * LOCAL_FRAMES];
    };

    // One effect on a bus. The fields of both kinds lie side by side, so adding an effect
    // allocates nothing while rendering.
    struct Insert {
        uint32_t id = 0;
        EffectKind kind = EffectKind::LowPass;
        // low-pass: transposed direct form II, per channel; the cutoff glides
        // to its target by at most an octave a block, so a jump does not click
        float cutoff = 20000.0f, cutoff_target = 20000.0f;
        // These defaults pass the signal through unchanged; set_lowpass() stores coefficients
        // already divided by a0.
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        double z[2][2] = {{0, 0}, {0, 0}};
        // limiter
        float thr = 0.7f, ceil = 0.9f, env = 0.0f, rel = 0.999f;
    };

    struct Bus {
        // Entries 0 .. n_inserts-1 are in use and run in that order.
        int n_inserts = 0;
        Insert inserts[MAX_INSERTS];
        float gain = 1.0f;
        float buf[2 * MAX_BLOCK];
    };

    explicit Core(int rate_) : rate(rate_) {
        for (auto& g : player_gain) g.store(1.0f);
        for (auto& p : player_pitch) p.store(1.0f);
        for (auto& g : bus_gain) g.store(1.0f);
    }

    int rate;
    SpscRing<Command> commands{8192};
    SpscRing<EndEvent> ends{1024};
    // Number of the last applied command; update() frees retired data by it.
    std::atomic<uint64_t> done_seq{0};
    std::atomic<float> player_gain[MAX_PLAYERS];
    std::atomic<float> player_pitch[MAX_PLAYERS];
    std::atomic<float> bus_gain[MAX_BUSES];
    Voice voices[MAX_PLAYERS];
    Bus buses[MAX_BUSES];
    // The render side's own count. It grows when AddBus is applied and so may lag behind the game
    // side's.
    int bus_count = 1;

    // Computes a second-order low-pass with Q = 1/sqrt(2), which has no resonant peak. The filter
    // memory z is left alone, so the signal runs on across a change of cutoff.
    void set_lowpass(Insert& in, float cutoff_hz) {
        in.cutoff = cutoff_hz;
        // The formula needs a cutoff below half the sample rate; at 48000 Hz the upper limit is
        // 23520 Hz.
        double f = std::clamp(static_cast<double>(cutoff_hz), 10.0, 0.49 * rate);
        double w0 = 2.0 * M_PI * f / rate;
        double c = std::cos(w0), alpha = std::sin(w0) / (2.0 * M_SQRT1_2);
        double a0 = 1.0 + alpha;
        in.b0 = (1.0 - c) / 2.0 / a0;
        in.b1 = (1.0 - c) / a0;
        in.b2 = in.b0;
        in.a1 = -2.0 * c / a0;
        in.a2 = (1.0 - alpha) / a0;
    }

    void apply(const Command& c) {
        switch (c.type) {
            case Command::Start: {
                Voice& v = voices[c.player];
                // A start on a busy slot replaces the old voice at once, and no end is reported
                // for it.
                v = Voice{};
                v.active = true;
                v.gen = c.gen;
                v.bus = c.bus;
                v.stream = c.stream;
                const SoundData* s = c.stream ? &c.stream->sound() : c.sound;
                v.loop = s->loop;
                v.frames = s->frames.data();
                v.nframes = s->frames.empty() ? 0 : static_cast<int64_t>(s->frames.size() / 2);
                // A 44100 Hz sound on a 48000 Hz mixer gives 0.91875 source frames per output
                // frame.
                v.rate_ratio = static_cast<double>(s->rate) / rate;
                // Starting at the player's present gain keeps the first block from fading in from
                // zero.
                v.gain = player_gain[c.player].load(std::memory_order_relaxed);
                // A take without a single frame ends here and still reports its end, so the player
                // does not stay marked as playing.
                if (!fetch(v, v.a)) {
                    finish(c.player);
                    break;
                }
                // A take of one frame has no second one to interpolate to, so it fades into
                // silence.
                if (!fetch(v, v.b)) {
                    v.b[0] = v.b[1] = 0.0f;
                    v.src_done = true;
                }
                break;
            }
            case Command::Stop:
                // Only marks the voice: mix_voice() fades it to zero over its next block and then
                // releases the slot.
                if (voices[c.player].active) voices[c.player].stopping = true;
                break;
            case Command::AddBus:
                // Buses are appended in order, which gives both sides the same index for the same
                // bus.
                if (c.bus == bus_count && bus_count < MAX_BUSES) {
                    buses[bus_count] = Bus{};
                    buses[bus_count].gain = bus_gain[bus_count].load(std::memory_order_relaxed);
                    ++bus_count;
                }
                break;
            case Command::AddEffect: {
                Bus& b = buses[c.bus];
                if (b.n_inserts >= MAX_INSERTS) break;
                Insert& in = b.inserts[b.n_inserts++];
                in = Insert{};
                in.id = c.effect_id;
                in.kind = c.kind;
                if (c.kind == EffectKind::LowPass) {
                    in.cutoff_target = c.f0;
                    // A new filter has no earlier cutoff to glide from, so it takes its target at
                    // once.
                    set_lowpass(in, c.f0);
                } else {
                    in.thr = db_to_gain(c.f0);
                    in.ceil = db_to_gain(c.f1);
                    // Keeps the limiter's span from going negative; with both equal it becomes a
                    // hard limit at the threshold.
                    if (in.thr > in.ceil) in.thr = in.ceil;
                    // Decay per frame that brings the envelope down to 1/e in LIMITER_RELEASE_S:
                    // 2400 frames at 48000 Hz.
                    in.rel = static_cast<float>(std::exp(-1.0 / (LIMITER_RELEASE_S * rate)));
                }
                break;
            }
            case Command::RemoveEffect: {
                Bus& b = buses[c.bus];
                for (int i = 0; i < b.n_inserts; ++i) {
                    if (b.inserts[i].id != c.effect_id) continue;
                    // Moves the later effects down whole, with their filter memory, so they keep
                    // their order and do not click.
                    for (int j = i + 1; j < b.n_inserts; ++j) b.inserts[j - 1] = b.inserts[j];
                    --b.n_inserts;
                    break;
                }
                break;
            }
            // Moves only the target; run_insert() brings the filter there over the following
            // blocks.
            case Command::SetCutoff: {
                Bus& b = buses[c.bus];
                for (int i = 0; i < b.n_inserts; ++i)
                    if (b.inserts[i].id == c.effect_id && b.inserts[i].kind == EffectKind::LowPass)
                        b.inserts[i].cutoff_target = c.f0;
                break;
            }
        }
    }

    // Next source frame into dst; false when the take has no more.
    static inline bool fetch(Voice& v, float* dst) {
        // A stream is read in chunks through v.local. The loop flag is tested only for fully
        // decoded frames below.
        if (v.stream) {
            if (v.lpos >= v.lcount) {
                v.lpos = 0;
                v.lcount = static_cast<int>(v.stream->read(v.local, LOCAL_FRAMES));
                if (v.lcount == 0) {
                    // An empty ring ends the voice only when the decoder is drained; returning
                    // false for a mere delay would cut the sound off for good.
                    if (v.stream->drained()) return false;
                    dst[0] = dst[1] = 0.0f;  // the decoder fell behind: a moment of silence
                    return true;
                }
            }
            dst[0] = v.local[2 * v.lpos];
            dst[1] = v.local[2 * v.lpos + 1];
            ++v.lpos;
            return true;
        }
        if (v.idx >= v.nframes) {
            // A looped take of 3 frames reads 0, 1, 2 and then 0 again. The test for zero frames
            // keeps an empty loop from reading past its buffer.
            if (!v.loop || v.nframes == 0) return false;
            v.idx = 0;
        }
        dst[0] = v.frames[2 * v.idx];
        dst[1] = v.frames[2 * v.idx + 1];
        ++v.idx;
        return true;
    }

    void finish(int player) {
        Voice& v = voices[player];
        v.active = false;
        // A stopped voice reports nothing, because stop() has already marked the player as not
        // playing.
        if (!v.stopping) ends.push(EndEvent{player, v.gen});
    }

    // Adds n frames of one voice to its bus by linear interpolation. The gain moves in a straight
    // line from where the last block ended to the present target, so volume changes and stops do
    // not click.
    void mix_voice(int player, int n) {
        Voice& v = voices[player];
        // A voice whose bus has not been added on this side yet plays into bus 0 rather than into
        // an unused buffer.
        float* out = buses[v.bus < bus_count ? v.bus : 0].buf;
        float g0 = v.gain;
        float g1 = v.stopping ? 0.0f : player_gain[player].load(std::memory_order_relaxed);
        float dg = (g1 - g0) / static_cast<float>(n);
        double step = v.rate_ratio * player_pitch[player].load(std::memory_order_relaxed);
        double frac = v.frac;
        float a0 = v.a[0], a1 = v.a[1], b0 = v.b[0], b1 = v.b[1];
        bool finished = false;
        for (int i = 0; i < n; ++i) {
            // Counting from i + 1 makes the last frame land on g1, where the next block starts.
            float g = g0 + dg * static_cast<float>(i + 1);
            float t = static_cast<float>(frac);
            out[2 * i] += (a0 + (b0 - a0) * t) * g;
            out[2 * i + 1] += (a1 + (b1 - a1) * t) * g;
            frac += step;
            // One output frame may pass several source frames, and each must be fetched to keep
            // the place: from frac 0 a step of 2.5 fetches two and leaves 0.5.
            while (frac >= 1.0) {
                frac -= 1.0;
                if (v.src_done) {
                    finished = true;
                    // Leaves only the inner loop; the finished flag ends the outer one.
                    break;
                }
                a0 = b0;
                a1 = b1;
                float nb[2];
                if (fetch(v, nb)) {
                    b0 = nb[0];
                    b1 = nb[1];
                } else {
                    b0 = b1 = 0.0f;
                    v.src_done = true;
                }
            }
            if (finished) break;
        }
        v.frac = frac;
        v.a[0] = a0;
        v.a[1] = a1;
        v.b[0] = b0;
        v.b[1] = b1;
        // The next block's ramp begins here, so this must be the gain just reached.
        v.gain = g1;
        if (finished || v.stopping) finish(player);
    }

    // Changes n stereo frames in place, keeping the effect's memory in the Insert so that
    // consecutive blocks join without a seam.
    void run_insert(Insert& in, float* buf, int n) {
        if (in.kind == EffectKind::LowPass) {
            // Coefficients are recomputed only while the cutoff moves. From 20000 to 500 Hz it
            // goes through 10000, 5000, 2500, 1250 and 625, arriving in the sixth block.
            if (in.cutoff != in.cutoff_target)
                set_lowpass(in, std::clamp(in.cutoff_target, in.cutoff * 0.5f, in.cutoff * 2.0f));
            for (int ch = 0; ch < 2; ++ch) {
                double z1 = in.z[ch][0], z2 = in.z[ch][1];
                for (int i = 0; i < n; ++i) {
                    double x = buf[2 * i + ch];
                    double y = in.b0 * x + z1;
                    // z1 needs z2 from the previous frame, so it is updated first.
                    z1 = in.b1 * x - in.a1 * y + z2;
                    z2 = in.b2 * x - in.a2 * y;
                    buf[2 * i + ch] = static_cast<float>(y);
                }
                // Keep silence from decaying into denormals.
                in.z[ch][0] = std::abs(z1) < 1e-20 ? 0.0 : z1;
                in.z[ch][1] = std::abs(z2) < 1e-20 ? 0.0 : z2;
            }
            return;
        }
        // Peak limiter, instant attack: below the threshold nothing changes;
        // above it the peak envelope is bent smoothly toward the ceiling, which
        // the output never reaches because the envelope is never below |x|.
        const float thr = in.thr, span = in.ceil - in.thr;
        float env = in.env;
        for (int i = 0; i < n; ++i) {
            // Both channels share one envelope and one gain, so limiting a loud left side does not
            // shift the stereo image.
            float peak = std::max(std::abs(buf[2 * i]), std::abs(buf[2 * i + 1]));
            // Jumps up to a louder peak at once and otherwise decays by rel, so the gain recovers
            // gradually.
            env = std::max(peak, env * in.rel);
            if (env > thr) {
                // With a threshold of 0.5 and a ceiling of 1.0, an envelope of 1.0 gives 0.5 + 0.5
                // * (1 - 1/e), about 0.816. A span of zero is handled apart to avoid dividing by
                // it.
                float want = span > 0.0f ? thr + span * (1.0f - std::exp(-(env - thr) / span)) : thr;
                float g = want / env;
                buf[2 * i] *= g;
                buf[2 * i + 1] *= g;
            }
        }
        // Flushes a faded envelope to zero, since arithmetic on denormals can be very slow.
        in.env = env < 1e-20f ? 0.0f : env;
    }

    // Effects run before the volume, so turning a bus down does not change how hard its limiter
    // works, and a boost is applied after the limiter. The volume ramps over the block like a
    // voice's gain.
    void run_bus(Bus& b, int bus_index, int n) {
        for (int k = 0; k < b.n_inserts; ++k) run_insert(b.inserts[k], b.buf, n);
        float g0 = b.gain, g1 = bus_gain[bus_index].load(std::memory_order_relaxed);
        float dg = (g1 - g0) / n;
        for (int i = 0; i < n; ++i) {
            float g = g0 + dg * static_cast<float>(i + 1);
            b.buf[2 * i] *= g;
            b.buf[2 * i + 1] *= g;
        }
        b.gain = g1;
    }

    // Applies every waiting command first, then mixes in blocks of at most MAX_BLOCK frames, the
    // size of the bus buffers. A command sent during the call waits for the next one.
    void render(float* out, int frames) {
        Command c;
        // Starts from the old value so that a call without commands does not set the number back.
        uint64_t last = done_seq.load(std::memory_order_relaxed);
        while (commands.pop(c)) {
            apply(c);
            last = c.seq;
        }
        while (frames > 0) {
            int n = std::min(frames, static_cast<int>(MAX_BLOCK));
            for (int b = 0; b < bus_count; ++b) std::memset(buses[b].buf, 0, sizeof(float) * 2 * n);
            for (int p = 0; p < MAX_PLAYERS; ++p)
                if (voices[p].active) mix_voice(p, n);
            Bus& master = buses[0];
            // The other buses must be complete before bus 0 runs, since its effects and volume act
            // on their sum. They all feed bus 0 directly and cannot be chained.
            for (int b = 1; b < bus_count; ++b) {
                run_bus(buses[b], b, n);
                for (int i = 0; i < 2 * n; ++i) master.buf[i] += buses[b].buf[i];
            }
            run_bus(master, 0, n);
            std::memcpy(out, master.buf, sizeof(float) * 2 * n);
            out += 2 * n;
            frames -= n;
        }
        // Stored only after mixing: with frames above 0, a voice stopped by these commands has had
        // its fading block by now. The release order pairs with the acquire in update().
        done_seq.store(last, std::memory_order_release);
    }
};

Mixer::Mixer() : Mixer(Options{}) {}

Mixer::Mixer(Options opt) : _rate(opt.rate > 0 ? opt.rate : 48000) {
    // Must exist before the device is opened, as the callback renders through it.
    _core = std::make_unique<Core>(_rate);
    _bus_names.push_back("Master");
    _bus_db.push_back(0.0f);
    _bus_effects.emplace_back();
    // One entry per voice slot, so a PlayerId's index is also the index into Core's arrays.
    _players.resize(MAX_PLAYERS);
    _use_stream_thread = opt.stream_thread;
    if (_use_stream_thread) _stream_thread = std::thread([this] { _stream_loop(); });
    if (opt.open_device) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{}, have{};
            want.freq = _rate;
            want.format = AUDIO_F32SYS;
            want.channels = 2;
            want.samples = static_cast<Uint16>(std::clamp(opt.device_frames, 64, 8192));
            want.userdata = this;
            // SDL gives the length in bytes, and a stereo float frame takes 8: 4096 bytes are 512
            // frames.
            want.callback = [](void* self, Uint8* stream, int len) {
                static_cast<Mixer*>(self)->render(reinterpret_cast<float*>(stream),
                                                  len / static_cast<int>(2 * sizeof(float)));
            };
            // With no allowed changes, SDL converts whatever the hardware needs, so the callback
            // gets the rate, format and channels asked for.
            _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (_device != 0) {
                // SDL opens devices paused; this starts the callbacks.
                SDL_PauseAudioDevice(_device, 0);
            } else {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
            }
        }
        // Without a device the mixer renders silence in update(), so that
        // natural ends still arrive and the game's sound logic goes on.
        if (_device == 0) _idle_buf.resize(2 * 4096);
    }
}

Mixer::~Mixer() {
    if (_device != 0) {
        // Closing the device first ends the callbacks, which use _core and the decoders, before
        // any of that is destroyed.
        SDL_CloseAudioDevice(_device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (_stream_thread.joinable()) {
        {
            std::lock_guard lock(_streams_mutex);
            // Set under the lock that the stream thread holds from its test of _quit until it
            // waits, so the wake-up cannot fall between the two.
            _quit = true;
        }
        _streams_cv.notify_all();
        _stream_thread.join();
    }
}

void Mixer::_send(const Command& c0) {
    Command c = c0;
    c.seq = ++_sent_seq;
    // The queue holds seconds of commands; when the audio thread has stalled
    // that long a command is lost rather than the game waiting on it.
    _core->commands.push(c);
}

// Hands over a sound or decoder for later release, stamped with the latest number sent; update()
// keeps it until render() has got that far. stop() sends its command first, so that the stamp
// covers it.
void Mixer::_retire(Sound s, std::shared_ptr<StreamDecoder> d) {
    if (!s && !d) return;
    if (d) _drop_stream(d);
    _retired.push_back(Retired{_sent_seq, std::move(s), std::move(d)});
}

// Ends refilling of a decoder. The stream thread may still be filling it from its own copy of the
// list, which keeps it alive meanwhile. Without that thread only the caller uses the list, so no
// lock is taken.
void Mixer::_drop_stream(const std::shared_ptr<StreamDecoder>& d) {
    if (!_use_stream_thread) {
        std::erase(_streams, d);
        return;
    }
    std::lock_guard lock(_streams_mutex);
    std::erase(_streams, d);
}

const std::string& Mixer::bus_name(int bus) const {
    return bus >= 0 && bus < bus_count() ? _bus_names[bus] : NO_NAME;
}

int Mixer::find_bus(const std::string& name) const {
    for (int i = 0; i < bus_count(); ++i)
        if (_bus_names[i] == name) return i;
    return -1;
}

// Returns -1 for a name already in use or when all buses are taken, so find_bus() has at most one
// match.
int Mixer::add_bus(const std::string& name) {
    if (find_bus(name) >= 0 || bus_count() >= MAX_BUSES) return -1;
    int idx = bus_count();
    _bus_names.push_back(name);
    _bus_db.push_back(0.0f);
    _bus_effects.emplace_back();
    // Stored before the command is sent, because applying AddBus reads the starting gain from
    // here.
    _core->bus_gain[idx].store(1.0f);
    Command c;
    c.type = Command::AddBus;
    c.bus = idx;
    _send(c);
    return idx;
}

void Mixer::set_bus_volume_db(int bus, float db) {
    if (bus < 0 || bus >= bus_count()) return;
    _bus_db[bus] = clamp_db(db);
    // Needs no command: render() picks the value up at its next block and ramps to it.
    _core->bus_gain[bus].store(db_to_gain(_bus_db[bus]), std::memory_order_relaxed);
}

float Mixer::bus_volume_db(int bus) const {
    return bus >= 0 && bus < bus_count() ? _bus_db[bus] : SILENT_DB;
}

float Mixer::_clamp_cutoff(float hz) const {
    // A non-finite cutoff becomes 20000 Hz, which leaves most of the sound untouched.
    return std::isfinite(hz) ? std::clamp(hz, 10.0f, 0.49f * static_cast<float>(_rate)) : 20000.0f;
}

// Returns 0 when the bus does not exist or is full. Ids come from one counter for all buses, so an
// id alone is enough to find an effect.
uint32_t Mixer::_add_effect(int bus, EffectInfo e, float f0, float f1) {
    if (bus < 0 || bus >= bus_count() || _bus_effects[bus].size() >= MAX_INSERTS) return 0;
    e.id = _next_effect_id++;
    _bus_effects[bus].push_back(e);
    Command c;
    c.type = Command::AddEffect;
    c.kind = e.kind;
    c.bus = bus;
    c.effect_id = e.id;
    c.f0 = f0;
    c.f1 = f1;
    _send(c);
    return e.id;
}

uint32_t Mixer::add_lowpass(int bus, float cutoff_hz) {
    EffectInfo e;
    e.kind = EffectKind::LowPass;
    e.cutoff_hz = _clamp_cutoff(cutoff_hz);
    return _add_effect(bus, e, e.cutoff_hz, 0.0f);
}

uint32_t Mixer::add_limiter(int bus, float threshold_db, float ceiling_db) {
    EffectInfo e;
    e.kind = EffectKind::Limiter;
    e.threshold_db = clamp_db(threshold_db);
    e.ceiling_db = clamp_db(ceiling_db);
    return _add_effect(bus, e, e.threshold_db, e.ceiling_db);
}

int Mixer::_bus_of_effect(uint32_t id, size_t* pos) const {
    for (int b = 0; b < bus_count(); ++b)
        for (size_t i = 0; i < _bus_effects[b].size(); ++i)
            if (_bus_effects[b][i].id == id) {
                if (pos) *pos = i;
                return b;
            }
    return -1;
}

void Mixer::set_lowpass_cutoff(uint32_t effect_id, float cutoff_hz) {
    size_t pos = 0;
    int bus = _bus_of_effect(effect_id, &pos);
    if (bus < 0) return;
    cutoff_hz = _clamp_cutoff(cutoff_hz);
    EffectInfo& e = _bus_effects[bus][pos];
    // An unchanged cutoff sends nothing, so setting it every frame does not fill the queue.
    if (e.kind != EffectKind::LowPass || e.cutoff_hz == cutoff_hz) return;
    e.cutoff_hz = cutoff_hz;
    Command c;
    c.type = Command::SetCutoff;
    c.bus = bus;
    c.effect_id = effect_id;
    c.f0 = cutoff_hz;
    _send(c);
}

bool Mixer::remove_effect(int bus, uint32_t effect_id) {
    size_t pos = 0;
    // An unknown id is reported as bus -1, which would match a caller's bus of -1; the second test
    // refuses that.
    if (_bus_of_effect(effect_id, &pos) != bus || bus < 0) return false;
    _bus_effects[bus].erase(_bus_effects[bus].begin() + static_cast<std::ptrdiff_t>(pos));
    Command c;
    c.type = Command::RemoveEffect;
    c.bus = bus;
    c.effect_id = effect_id;
    _send(c);
    return true;
}

std::vector<EffectInfo> Mixer::effects(int bus) const {
    return bus >= 0 && bus < bus_count() ? _bus_effects[bus] : std::vector<EffectInfo>{};
}

// Turns a handle into its record, or null when the slot is free or was reused since. Through this
// check, calls with a stale handle do nothing or return a default.
Mixer::PlayerMain* Mixer::_player(PlayerId p) {
    if (p.index >= _players.size()) return nullptr;
    PlayerMain& pm = _players[p.index];
    return pm.used && pm.generation == p.generation ? &pm : nullptr;
}

const Mixer::PlayerMain* Mixer::_player(PlayerId p) const {
    return const_cast<Mixer*>(this)->_player(p);
}

// Takes the first free slot; an unknown bus means the master bus, and a default PlayerId comes
// back when every slot is in use.
PlayerId Mixer::make_player(int bus) {
    if (bus < 0 || bus >= bus_count()) bus = MASTER;
    for (uint32_t i = 0; i < _players.size(); ++i) {
        PlayerMain& pm = _players[i];
        if (pm.used) continue;
        // The generation must outlive the reset below, or old handles to this slot would become
        // valid again.
        uint32_t gen = pm.generation;
        pm = PlayerMain{};
        pm.used = true;
        pm.generation = gen;
        pm.bus = bus;
        _core->player_gain[i].store(1.0f);
        _core->player_pitch[i].store(1.0f);
        return PlayerId{i, gen};
    }
    return PlayerId{};
}

void Mixer::free_player(PlayerId p) {
    PlayerMain* pm = _player(p);
    if (!pm) return;
    // Must come before the sound is retired and the generation changes: stop() still needs a valid
    // handle, and its command must be numbered first.
    stop(p);
    _retire(std::move(pm->sound), nullptr);
    pm->on_finished = nullptr;
    pm->used = false;
    ++pm->generation;
}

// Stops a playing player, even when given the same sound again, and does not start the new one.
void Mixer::set_sound(PlayerId p, Sound s) {
    PlayerMain* pm = _player(p);
    if (!pm) return;
    stop(p);
    _retire(std::move(pm->sound), nullptr);
    pm->sound = std::move(s);
}

Sound Mixer::sound(PlayerId p) const {
    const PlayerMain* pm = _player(p);
    return pm ? pm->sound : nullptr;
}

void Mixer::play(PlayerId p) {
    PlayerMain* pm = _player(p);
    if (!pm || !pm->sound) return;
    std::shared_ptr<StreamDecoder> dec;
    if (pm->sound->streamed) {
        dec = std::make_shared<StreamDecoder>(pm->sound);
        // Nothing has been changed yet, so if the decoder fails, an earlier play goes on.
        if (!dec->ok()) return;
        dec->fill(8192);  // enough to start at once; the stream thread does the rest
    }
    if (pm->stream) _retire(nullptr, std::move(pm->stream));
    pm->stream = dec;
    if (dec) {
        if (_use_stream_thread) {
            std::lock_guard lock(_streams_mutex);
            _streams.push_back(dec);
        } else {
            _streams.push_back(dec);
        }
        // Wakes the stream thread at once instead of leaving the new decoder to its next timed
        // round.
        _streams_cv.notify_one();
    }
    Command c;
    c.type = Command::Start;
    c.player = static_cast<int32_t>(p.index);
    c.bus = pm->bus;
    // A fresh number per play makes an end event from the play before it stale.
    c.gen = ++pm->play_gen;
    // The command carries bare pointers; pm->sound and pm->stream hold the references.
    c.sound = pm->sound.get();
    c.stream = dec.get();
    _send(c);
    pm->playing = true;
}

// Does not call on_finished, which is for natural ends only. A player that is not playing sends no
// command.
void Mixer::stop(PlayerId p) {
    PlayerMain* pm = _player(p);
    if (!pm || !pm->playing) return;
    Command c;
    c.type = Command::Stop;
    c.player = static_cast<int32_t>(p.index);
    _send(c);
    pm->playing = false;
    ++pm->play_gen;  // an end already on its way is stale now
    _retire(nullptr, std::move(pm->stream));
}

bool Mixer::is_playing(PlayerId p) const {
    const PlayerMain* pm = _player(p);
    return pm && pm->playing;
}

void Mixer::set_volume_db(PlayerId p, float db) {
    PlayerMain* pm = _player(p);
    if (!pm) return;
    pm->volume_db = clamp_db(db);
    _core->player_gain[p.index].store(db_to_gain(pm->volume_db), std::memory_order_relaxed);
}

float Mixer::volume_db(PlayerId p) const {
    const PlayerMain* pm = _player(p);
    return pm ? pm->volume_db : SILENT_DB;
}

void Mixer::set_pitch(PlayerId p, float pitch) {
    PlayerMain* pm = _player(p);
    if (!pm) return;
    // An infinite pitch would keep the frame loop in mix_voice() from ever ending on a looped
    // sound, so non-finite values become 1.
    pm->pitch = std::isfinite(pitch) ? std::clamp(pitch, MIN_PITCH, MAX_PITCH) : 1.0f;
    _core->player_pitch[p.index].store(pm->pitch, std::memory_order_relaxed);
}

float Mixer::pitch(PlayerId p) const {
    const PlayerMain* pm = _player(p);
    return pm ? pm->pitch : 1.0f;
}

void Mixer::set_on_finished(PlayerId p, std::function<void()> fn) {
    if (PlayerMain* pm = _player(p)) pm->on_finished = std::move(fn);
}

// Call regularly from the game side: it renders silently when the wanted device is missing,
// handles natural ends, frees retired data and then runs the callbacks.
void Mixer::update(double dt_s) {
    // The buffer has a size only when a device was asked for and could not be opened; a mixer made
    // without one renders only when its owner calls render().
    if (!_idle_buf.empty() && dt_s > 0.0) {
        // After a long pause at most a quarter second is caught up: at 48000 Hz a dt of 1 s gives
        // 12000 frames, rendered as 4096, 4096 and 3808.
        int frames = static_cast<int>(std::min(dt_s, 0.25) * _rate);
        while (frames > 0) {
            int n = std::min(frames, static_cast<int>(_idle_buf.size() / 2));
            // Refills before each piece, since one piece may use up what the decoders hold.
            if (!_use_stream_thread) _pump_streams();
            render(_idle_buf.data(), n);
            frames -= n;
        }
    }
    if (!_use_stream_thread) _pump_streams();

    Core::EndEvent e;
    std::vector<std::function<void()>> calls;
    while (_core->ends.pop(e)) {
        PlayerMain& pm = _players[static_cast<size_t>(e.player)];
        // Play gives number 1, stop 2 and the next play 3; a late end of play 1 then fails the
        // comparison and cannot stop play 3.
        if (!pm.used || !pm.playing || pm.play_gen != e.gen) continue;
        pm.playing = false;
        _retire(nullptr, std::move(pm.stream));
        // Copied, because a callback run later may free its player and clear the stored function.
        if (pm.on_finished) calls.push_back(pm.on_finished);
    }
    uint64_t done = _core->done_seq.load(std::memory_order_acquire);
    // Sounds and decoders are released here rather than in render(), which keeps that work off the
    // audio callback.
    std::erase_if(_retired, [done](const Retired& r) { return r.seq <= done; });
    // Callbacks last: they may start, stop or free players.
    for (auto& fn : calls) fn();
}

void Mixer::_pump_streams() {
    for (auto& d : _streams) d->fill();
}

void Mixer::_stream_loop() {
    std::vector<std::shared_ptr<StreamDecoder>> work;
    std::unique_lock lock(_streams_mutex);
    while (!_quit) {
        // Decoding runs on a copy without the lock, so play() and stop() do not wait for it, and
        // the copy keeps each decoder alive while it is filled.
        work = _streams;
        lock.unlock();
        for (auto& d : work) d->fill();
        work.clear();  // the last reference may go here, off the audio thread
        lock.lock();
        // Refills at least about every 10 ms, or sooner when play() or the destructor wakes it.
        _streams_cv.wait_for(lock, std::chrono::milliseconds(10));
    }
}

// out needs room for 2 * frames floats. Core has no lock, so only one thread may render at a time:
// with a device open, that is its callback.
void Mixer::render(float* out, int frames) {
    _core->render(out, frames);
}

}  // namespace zumro::audio
