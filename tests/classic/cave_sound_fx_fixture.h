// A cave flow wired to the real sound and effects of the cave game, with a
// recording fake in place of the shell's sound manager, the game's own
// sound files on a recording fake backend, a random source the test sets,
// and a clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "classic/scripts/cave_audio.h"
#include "classic/scripts/cave_effects.h"
#include "classic/scripts/cave_flow.h"
#include "tests/classic/cave_flow_fixture.h"
#include "tests/scripts/fake_sound_backend.h"

namespace zumro::cave::test {

// The nearness of a cell two cells from the hero.
constexpr double NEAR2 = 1 - 2 / 14.0;

struct SfxCall {
    std::string key;
    double vol = 0, pitch = 0;
    int gap_ms = 0;
};
struct SayCall {
    std::string id;
    double gap = 0;
    bool interrupt = false;
};

// The shell's sound manager as the cave game sees it; it plays nothing and
// remembers everything. Every effect and voice line has takes unless the
// test says otherwise.
struct RecordingManager : CaveSoundManager {
    std::set<std::string> no_takes;  // full keys without a take
    std::set<std::string> takes;     // full keys with takes beyond the game's table
    std::set<std::string> refuse;    // voice ids whose say() answers false
    std::vector<SfxCall> sfxs;
    std::vector<std::string> music;  // keys asked for, in order
    std::vector<SayCall> says;
    std::vector<std::string> queued;
    int stops = 0;
    std::vector<std::pair<bool, bool>> ambience;

    bool has_takes(const std::string& key) override {
        if (no_takes.count(key)) return false;
        if (takes.count(key)) return true;
        if (key.rfind("vo_", 0) == 0) return true;
        for (const CaveAudio::SfxRow& r : CaveAudio::NEW_SFX)
            if (key == "s_" + std::string(r.key)) return true;
        return key == "s_explosion_small";
    }
    std::string sfx(const std::string& event, double vol, double pitch, int gap_ms) override {
        sfxs.push_back({event, vol, pitch, gap_ms});
        return event;
    }
    void play_music(const std::string& key) override { music.push_back(key); }
    bool say(const std::string& id, double gap, bool interrupt) override {
        says.push_back({id, gap, interrupt});
        return !refuse.count(id);
    }
    void say_queue(const std::string& id) override { queued.push_back(id); }
    void stop_voice() override { ++stops; }
    void set_ambience(bool underground, bool surface) override {
        ambience.emplace_back(underground, surface);
    }

    std::vector<std::string> said() const {
        std::vector<std::string> v;
        for (const SayCall& s : says) v.push_back(s.id);
        return v;
    }
    void clear() {
        sfxs.clear();
        music.clear();
        says.clear();
        queued.clear();
    }
};

// A box of `w` x `h` cells inside a SOLID ring, the hero at (hx, hy).
inline CaveDef hero_cave(int w, int h, int hx, int hy, std::string skin = "", int time = 100) {
    std::vector<std::string> rows;
    for (int y = 0; y < h; ++y) {
        std::string r;
        for (int x = 0; x < w; ++x) {
            const bool ring = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            r += ring ? 'a' : (x == hx && y == hy ? '1' : '0');
        }
        rows.push_back(r);
    }
    CaveDef c = cave_of(rows, 1);  // no diamond: the exit stays shut
    c.id = "box";
    c.name = "box";
    c.world = 1;
    c.n = 0;
    c.skin = std::move(skin);
    c.time = time;
    return c;
}

struct SoundFxRig {
    RecordingManager manager;
    zumro::test::FakeSoundBackend backend;
    std::string dir;
    std::unique_ptr<CaveLocalSound> local;
    std::unique_ptr<CaveAudio> audio;
    CaveEffects effects;
    FakeHost host;
    FakeMenu menu;
    int64_t now = 100000;
    // What the random source gives: the queued values first, then `rnd`.
    double rnd = 0.5;
    std::deque<double> next;
    std::unique_ptr<CaveFlow> flow;

    // shell: the manager is there; own_files: the game's own sound files
    // that exist (names of effects and tracks).
    explicit SoundFxRig(bool shell = true, std::vector<std::string> own_sfx = {},
                        std::vector<std::string> own_tracks = {})
        : dir(temp_dir("sound_fx")), effects([this] { return draw(); }) {
        for (const std::string& n : own_sfx) write(CaveLocalSound::sfx_path(n));
        for (const std::string& n : own_tracks) write(CaveLocalSound::track_path(n));
        local = std::make_unique<CaveLocalSound>(backend, [this](const std::string& p) { return path(p); });
        local->load_music();
        local->load_sfx();
        audio =
            std::make_unique<CaveAudio>(shell ? &manager : nullptr, local.get(), [this] { return draw(); });
        CaveFlow::Env env;
        env.sound = audio.get();
        env.fx = &effects;
        env.host = &host;
        env.menu = &menu;
        env.save_path = dir + "progress.json";
        env.now_ms = [this] { return now; };
        env.catalogue = [] { return small_list(); };
        flow = std::make_unique<CaveFlow>(std::move(env));
    }
    ~SoundFxRig() {
        flow.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    double draw() {
        if (next.empty()) return rnd;
        const double v = next.front();
        next.pop_front();
        return v;
    }
    std::string path(const std::string& res) const { return dir + "res/" + res.substr(res.find("//") + 2); }
    void write(const std::string& res) {
        const std::filesystem::path p = path(res);
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << "1.0";
    }

    // An attempt of `cave` in the "play" state, the hero on the grid.
    void play(const CaveDef& cave) {
        flow->start(CaveOptions::read({"--level=1"}), {cave});
        flow->state = CaveState::play;
        ASSERT_GE(flow->sim.player_idx, 0);
        manager.clear();
    }
    void event(EventKind k, int x, int y, std::vector<int> extra = {}) {
        SimEvent e{k, x, y, static_cast<int>(extra.size()), {0, 0}};
        for (size_t i = 0; i < extra.size() && i < 2; ++i) e.extra[i] = extra[i];
        audio->on_event(e);
        effects.on_event(e, flow->fb);
    }
    const SfxCall* last_sfx() const { return manager.sfxs.empty() ? nullptr : &manager.sfxs.back(); }
    // The backend's effect players that play, with their file names.
    std::vector<std::string> local_playing() {
        std::vector<std::string> v;
        for (SoundBackend::PlayerId p : local->pool())
            if (backend.is_playing(p)) v.push_back(backend.file_of(p));
        return v;
    }
};

}  // namespace zumro::cave::test
