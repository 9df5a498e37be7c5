// Fakes and helpers for driving CaveFlow headless: a recording sound, host
// and menu, a builder the test finishes by hand, a small cave list laid out
// like the catalogue, and a clock the test moves.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "classic/scripts/cave_flow.h"
#include "tests/classic/sim_fixture.h"

namespace zumro::cave::test {

struct FakeSound : CaveSound {
    std::vector<std::string> calls;  // "music:play", "sfx:death", "say:ui_win", ...
    void play_music(const std::string& t) override {
        if (music != t) calls.push_back("music:" + t);
        music = t;
    }
    void sfx(const std::string& n, double, double, int) override { calls.push_back("sfx:" + n); }
    bool say(const std::string& id, double, bool) override {
        calls.push_back("say:" + id);
        return true;
    }
    void say_queue(const std::string& id) override { calls.push_back("queue:" + id); }
    void stop_voice() override { calls.push_back("stop_voice"); }
    void set_ambience(bool on) override { calls.push_back(on ? "ambience:on" : "ambience:off"); }
    void on_event(const SimEvent& e) override { events.push_back(e.kind); }
    bool heard(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    std::string music;
    std::vector<EventKind> events;
};

struct FakeHost : CaveHost {
    int leaves = 0, story_dones = 0, attempts = 0, zooms = 0, fullscreens = 0, shots = 0;
    std::vector<int> gears;
    void leave() override { ++leaves; }
    void story_done() override { ++story_dones; }
    void attempt_started() override { ++attempts; }
    bool zoom_step() override { return ++zooms > 0; }
    void toggle_fullscreen() override { ++fullscreens; }
    void save_screenshot() override { ++shots; }
    void gear_shifted(int g, std::string_view) override { gears.push_back(g); }
};

struct FakeMenu : CaveMenuPort {
    std::vector<std::string> shown;  // "worlds:1", "caves:0:3"
    std::vector<Key> keys;
    StarsMap stars;
    void setup(const CaveList&) override {}
    void set_stars(const StarsMap& s, bool) override { stars = s; }
    void show_worlds(int w) override { shown.push_back("worlds:" + std::to_string(w)); }
    void show_caves(int w, int c) override {
        shown.push_back("caves:" + std::to_string(w) + ":" + std::to_string(c));
    }
    bool handle_key(Key k) override {
        keys.push_back(k);
        if (k == Key::ESCAPE && on_closed) on_closed();
        return true;
    }
    std::string last() const { return shown.empty() ? "" : shown.back(); }
};

// A builder the test controls; its record outlives it so a test can see
// that a dropped builder was finished.
struct BuilderLog {
    std::vector<std::pair<int, int>> started;  // (world, n)
    std::vector<int64_t> seeds;
    int finished = 0;
    bool ready = false;           // done() answers this while running
    std::optional<CaveDef> cave;  // what take() gives
};

struct FakeBuilder : CaveBuilder {
    std::shared_ptr<BuilderLog> log;
    bool running = false;
    explicit FakeBuilder(std::shared_ptr<BuilderLog> l) : log(std::move(l)) {}
    ~FakeBuilder() override {
        if (running) finish();
    }
    bool start(int w, int n, int64_t seed) override {
        log->started.emplace_back(w, n);
        log->seeds.push_back(seed);
        running = true;
        return true;
    }
    bool done() override { return !running || log->ready; }
    std::optional<CaveDef> take() override { return log->cave; }
    void finish() override {
        ++log->finished;
        running = false;
    }
};

// Rows of a cave the hero finishes by holding Right: the diamond opens the
// exit beside it.
inline CaveDef walk_cave(std::string id, int world, int n, bool lesson = false, int time = 100) {
    CaveDef c = cave_of({"aaaaaa", "a14m0a", "aaaaaa"}, 1);
    c.id = std::move(id);
    c.name = c.id;
    c.world = world;
    c.n = n;
    c.tutorial = lesson;
    c.time = time;
    c.solution = "R3";
    if (lesson) c.lesson = "اضغط Space + اتجاه لتلتقط";
    return c;
}

// Laid out like the catalogue: two lessons, two caves of world 0, one of
// world 1, one of the last campaign world, one of the extra world.
inline CaveList small_list() {
    return {walk_cave("t1", 0, 0, true), walk_cave("t2", 0, 1, true), walk_cave("mine1", 0, 2),
            walk_cave("mine2", 0, 3),    walk_cave("ice1", 1, 0),     walk_cave("petra1", 4, 0),
            walk_cave("orig1", 5, 0)};
}

// A fresh folder of its own: ctest runs each test in a process of its own,
// side by side, so the process id keeps them apart.
inline std::string temp_dir(const std::string& name) {
    static int serial = 0;
    const std::string d = ::testing::TempDir() + "cave_flow_" + name + "_" + std::to_string(::getpid()) +
                          "_" + std::to_string(serial++) + "/";
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

inline std::string read_file(const std::string& path) {
    std::string s;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

// One flow with every seam faked; `progress` (may be null) stands for the
// shell's record.
struct FlowRig {
    FakeSound sound;
    FakeHost host;
    FakeMenu menu;
    std::shared_ptr<BuilderLog> builds = std::make_shared<BuilderLog>();
    int64_t now = 10000;
    std::string dir;
    std::unique_ptr<CaveFlow> flow;

    explicit FlowRig(const std::string& name, Progress* shell_progress = nullptr) : dir(temp_dir(name)) {
        CaveFlow::Env env;
        env.app_progress = shell_progress;
        env.sound = &sound;
        env.host = &host;
        env.menu = &menu;
        env.save_path = dir + "progress.json";
        env.make_builder = [this] { return std::make_unique<FakeBuilder>(builds); };
        env.now_ms = [this] { return now; };
        env.fresh_seed = [] { return 4242u; };
        env.today = [] { return Modes::Date{2026, 3, 7}; };
        env.catalogue = [] { return small_list(); };
        flow = std::make_unique<CaveFlow>(std::move(env));
    }
    ~FlowRig() {
        flow.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string save_path() const { return dir + "progress.json"; }

    void start(std::vector<std::string> words, CaveList caves = small_list()) {
        flow->start(CaveOptions::read(words), std::move(caves));
    }
    // Frames of one tick each (stand-alone clock) until pred holds.
    template <class Pred>
    bool run_until(Pred pred, int max_frames = 2000, double dt = 0.125) {
        for (int i = 0; i < max_frames; ++i) {
            if (pred()) return true;
            flow->frame(dt);
        }
        return pred();
    }
    bool run_to(CaveState s, int max_frames = 2000) {
        return run_until([&] { return flow->state == s; }, max_frames);
    }
    void press(Key k) {
        flow->key(k, true, false);
        flow->key(k, false, false);
    }
    // Holds Right through the intro until the hero is through the exit.
    bool finish_cave() {
        flow->key(Key::RIGHT, true, false);
        const bool ok = run_to(CaveState::complete, 400);
        flow->key(Key::RIGHT, false, false);
        return ok;
    }
    // From complete through the bonus count onto the result screen.
    bool to_result() { return run_to(CaveState::story, 2000); }
    // Every page of the screen now showing (and of screens that follow it).
    void page_through() {
        while (flow->state == CaveState::story && flow->story.visible) press(Key::ENTER);
    }
    // Only the pages of the screen now showing.
    void page_out() {
        const size_t n = flow->story.pages.size();
        for (size_t k = 0; k < n; ++k) press(Key::ENTER);
    }
    // A cave chosen in the menu, past its chapter intro when one shows.
    void choose(int i) {
        menu.on_chosen(i);
        if (flow->state == CaveState::story) page_out();
    }
    // Tab at the next tick; then past the retry wait.
    bool die() {
        flow->key(Key::TAB, true, false);
        if (!run_to(CaveState::dead, 400)) return false;
        return run_until([&] { return flow->state_t > CaveFlow::RETRY_WAIT_S; }, 400);
    }
};

}  // namespace zumro::cave::test
