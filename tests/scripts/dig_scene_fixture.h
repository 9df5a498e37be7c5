// Fakes around the dig scene's driver: a sound service that records what it
// was asked, a host and a touch overlay that remember their calls, a clock
// the test moves, and a small flat world in place of the generator.
//
//   DigFixture fx;                       // stand-alone, headless, a temporary save folder
//   fx.start({"--autostart"});
//   fx.flow->tick(1.0 / 60);
//   EXPECT_TRUE(fx.sound.said("bank"));
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "scripts/dig_basic_fx.h"
#include "scripts/dig_flow.h"

namespace zumro::dig::test {

// Answers the flow's sound calls without playing anything. Effects, spoken lines and queued lines
// go to separate lists in call order, so a test can tell a line said at once from one put in the
// queue.
struct FakeSound : DigSound {
    std::vector<std::string> effects, lines, queued;
    std::map<std::string, double> vol{{"Music", 0.8}, {"SFX", 1.0}, {"Ambience", 0.8}, {"Voice", 1.0}};
    // Empty by default, so has_voice answers false for each id until a test adds it.
    std::vector<std::string> voices;  // ids that have a take
    int stops = 0;
    void sfx(const std::string& n, double, double, int) override { effects.push_back(n); }
    // Always accepts the line. A refusal, such as a busy voice, can't be played out with this
    // fake.
    bool say(const std::string& id, double, bool) override {
        lines.push_back(id);
        return true;
    }
    void say_queue(const std::string& id) override { queued.push_back(id); }
    void stop_voice() override { ++stops; }
    bool has_voice(const std::string& id) override {
        return std::find(voices.begin(), voices.end(), id) != voices.end();
    }
    // An unknown bus name reads as 0 and is added to the map, since operator[] creates the entry.
    double volume(const std::string& bus) override { return vol[bus]; }
    void set_volume(const std::string& bus, double v) override { vol[bus] = v; }
    bool played(const std::string& n) const { return std::count(effects.begin(), effects.end(), n) > 0; }
    // Looks only at lines from say; one passed to say_queue is found in queued.
    bool said(const std::string& id) const { return std::count(lines.begin(), lines.end(), id) > 0; }
};

// Quitting or leaving only counts up and the flow stays alive, so a test loop has to watch quits
// itself to stop.
struct FakeHost : DigHost {
    int leaves = 0, quits = 0, stories = 0, relayouts = 0;
    std::string shot;
    void leave() override { ++leaves; }
    void quit() override { ++quits; }
    void story_done() override { ++stories; }
    void capture_shot(const std::string& p) override { shot = p; }
    void relayout() override { ++relayouts; }
};

struct FakeTouch : DigTouch {
    bool shown = true;
    std::string m = "play";
    // A test holds a button by putting its name in held; it stays held until the test takes it
    // out.
    std::vector<std::string> held, hidden;
    std::string note;
    int gear = 0;
    bool visible() const override { return shown; }
    std::string mode() const override { return m; }
    bool is_held(const std::string& n) const override {
        return std::find(held.begin(), held.end(), n) != held.end();
    }
    void set_mode(const std::string& mm) override { m = mm; }
    void set_hidden(const std::vector<std::string>& n) override { hidden = n; }
    void show_note(const std::string& t) override { note = t; }
    void set_gear(int g) override { gear = g; }
    void hide() override { shown = false; }
};

// A world of 448 x 720: air above row 80, dirt below, bedrock frame, and
// gold cells at the given places.
inline void flat_world(World& w, const std::vector<CellXY>& gold) {
    w.setup(448, 720);
    for (int y = 0; y < w.H; ++y)
        for (int x = 0; x < w.W; ++x) {
            int m = y >= 80 ? World::DIRT : World::AIR;
            // The frame is columns 0 and 447 and rows 717 to 719. It has no top, and the side
            // walls also run through the air rows.
            if (x == 0 || x == w.W - 1 || y >= w.H - 3) m = World::BEDROCK;
            // Cells lie row by row: (200, 120) is index 120 * 448 + 200 = 53960.
            w.cells[static_cast<size_t>(y) * w.W + x] = static_cast<uint8_t>(m);
        }
    // Written last, so gold replaces whatever the place held, even bedrock. Places aren't checked
    // and must lie inside the world.
    for (CellXY g : gold) w.cells[static_cast<size_t>(g.y) * w.W + g.x] = World::GOLD;
    w.generated = true;
}

// Owns the flow and the fakes it points to. Set the ports, flags, gold and shell before start,
// which hands them over once.
struct DigFixture {
    FakeSound sound;
    FakeHost host;
    FakeTouch touch;
    DigBasicFx fx;
    DigFx* fx_port = nullptr;  // in place of the plain effects
    DigSpeed* speed = nullptr;
    DigLook* look = nullptr;
    int64_t now = 100000;
    std::filesystem::path dir;
    std::unique_ptr<Progress> shell;  // set to run under a shell
    bool with_touch = false;
    bool mobile = false;
    std::function<void()> story_done;
    int story_level = -1;
    std::vector<CellXY> gold{{200, 120}};
    std::unique_ptr<DigFlow> flow;

    // Must be built inside a running test, because the folder name takes the current test's name.
    // The object's address keeps two fixtures in one test apart.
    DigFixture() {
        dir = std::filesystem::temp_directory_path() /
              ("dig_flow_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, so no old save is
        // loaded.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~DigFixture() {
        // The flow goes first, while its folder and the fakes still exist.
        flow.reset();
        std::filesystem::remove_all(dir);
    }
    // A test can write a Progress here before start to begin from a saved game, and read it back
    // afterwards.
    std::string save_path() const { return (dir / "physics_progress.json").string(); }

    DigFlow& start(const std::vector<std::string>& words) {
        DigFlow::Env env;
        env.shell_progress = shell.get();
        env.save_path = save_path();
        env.story_done = story_done;
        env.story_level = story_level;
        env.sound = &sound;
        env.fx = fx_port ? fx_port : &fx;
        env.speed = speed;
        env.look = look;
        env.host = &host;
        env.touch = with_touch ? &touch : nullptr;
        env.headless = true;
        env.mobile = mobile;
        // Reads now at each call, so the clock moves only when the test changes it; ticks leaves
        // it alone.
        env.now_ms = [this] { return now; };
        // The generator keeps its own copy, so changing gold after start doesn't reach this flow.
        const std::vector<CellXY> g = gold;
        // Seed and options are ignored: each level gets the same flat world.
        env.generate = [g](World& w, int64_t, const std::optional<WorldOptions>&) { flat_world(w, g); };
        // On a second start the new flow is built before the old one is destroyed.
        flow = std::make_unique<DigFlow>(std::move(env));
        flow->start(DigOptions::read(words));
        return *flow;
    }
    // Runs ticks without frames; 60 of them make one second of game time.
    void ticks(int n) {
        for (int i = 0; i < n; ++i) flow->tick(1.0 / 60);
    }
    // Down and up with no tick between them, so the key isn't held during any tick.
    void press(Key k) {
        flow->key_event(k, true, false, true);
        flow->key_event(k, false, false, true);
    }
};

}  // namespace zumro::dig::test
