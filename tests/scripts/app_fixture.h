// The shell in-process without a window: a fake platform, a manual clock, a
// recording sound backend and fake mode nodes that record what the shell
// wrote on them.
//
//   ShellFixture f;
//   f.start({"--plat=3"});                    // the first frame runs the start-up
//   ASSERT_TRUE(f.running());
//   f.running()->app->back_from_platformer();
//   f.frame();                                // the node is released at the end of it
//
// Each fixture has its own data folder (removed afterwards).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/clock.h"
#include "engine/cmdline.h"
#include "engine/scene_tree.h"
#include "scripts/app.h"
#include "scripts/audio.h"
#include "scripts/menu.h"
#include "scripts/touch_controls.h"
#include "tests/scripts/fake_sound_backend.h"
#include "tests/scripts/input_events.h"

namespace zumro::test {

// Tests set the plain fields to describe a device. The setters also count their calls, so a test
// can tell a setting written twice with the same value from one not written at all.
class FakePlatform : public AppPlatform {
public:
    bool mobile = false, touch_screen = false, headless = false;
    bool fullscreen = false;
    bool sharp = true;
    int fullscreen_calls = 0, sharp_calls = 0;
    Color clear{0, 0, 0, 1};
    Vec2 vp{1280, 720};

    bool is_mobile_build() const override { return mobile; }
    bool has_touch_screen() const override { return touch_screen; }
    bool is_headless() const override { return headless; }
    bool is_fullscreen() const override { return fullscreen; }
    void set_fullscreen(bool on) override {
        fullscreen = on;
        ++fullscreen_calls;
    }
    void set_sharp(bool s) override {
        sharp = s;
        ++sharp_calls;
    }
    void set_clear_color(Color c) override { clear = c; }
    Vec2 viewport() const override { return vp; }
};

// A mode node with every field a mode may have; it records what it saw in
// its ready step and runs the test's hooks.
class FakeGame : public Node {
public:
    AppHost* app = nullptr;
    std::string game_mode;
    std::vector<int> story_caves;
    std::function<void()> story_done;
    int story_level = -1;
    int level_g = 0;

    bool readied = false;
    // Copies taken in ready show what the shell had written by then; a field changed only
    // afterwards differs from its copy.
    AppHost* app_at_ready = nullptr;
    std::string mode_at_ready;
    int level_at_ready = -99;
    std::function<void(FakeGame&)> on_ready, on_process;
    bool takes_all_input = false;
    int inputs_seen = 0;
    // Points at a flag outside the node, because the node cannot be asked once it is released. The
    // flag has to outlive it.
    bool* destroyed = nullptr;

    ~FakeGame() override {
        if (destroyed) *destroyed = true;
    }
    void ready() override {
        readied = true;
        app_at_ready = app;
        mode_at_ready = game_mode;
        level_at_ready = level_g;
        if (on_ready) on_ready(*this);
    }
    void process(double) override {
        if (on_process) on_process(*this);
    }
    void input(InputEvent& e) override {
        ++inputs_seen;
        if (takes_all_input) e.handled = true;
    }
};

struct StartedGame {
    std::string maker;  // which maker of the factory made it
    GameOrders orders;
};

class ShellFixture {
public:
    std::string home;  // the data folder
    ManualClock clock;
    FakePlatform platform;
    std::unique_ptr<SceneTree> tree = std::make_unique<SceneTree>();
    // Borrowed: the tree owns the app, and the pointer is null until start.
    App* app = nullptr;
    // Null until the shell asks for a backend; after that it points to one the shell was handed.
    FakeSoundBackend* sound = nullptr;
    std::vector<StartedGame> started;
    int splashes = 0;
    // Given to the next fake nodes made (for every kind).
    std::function<void(FakeGame&)> next_on_ready, next_on_process;

    ShellFixture() {
        char pattern[] = "/tmp/zumro-shell-XXXXXX";
        home = std::string(mkdtemp(pattern)) + "/";
        // The touch settings are shared by the whole process, so they are reset here and again at
        // the end to keep one test from affecting the next.
        TouchControls::reset_settings();
    }
    ~ShellFixture() {
        // The nodes go first, while the clock, the platform and the data folder they were given
        // still exist.
        tree.reset();
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        CmdLine::set(std::vector<std::string>{});
        TouchControls::reset_settings();
    }

    GameFactory::Maker maker(const std::string& kind) {
        // Captures this, so the fixture must stay where it is while the app lives. All four kinds
        // yield a FakeGame; the entry in started tells them apart.
        return [this, kind](const GameOrders& o) {
            started.push_back({kind, o});
            GameNode made = make_game_node<FakeGame>(o);
            auto* g = static_cast<FakeGame*>(made.node.get());
            // Copied when the node is made: changing next_on_ready later leaves existing nodes
            // alone.
            g->on_ready = next_on_ready;
            g->on_process = next_on_process;
            return made;
        };
    }

    AppDeps deps() {
        AppDeps d;
        d.platform = &platform;
        d.data_dir = home;
        d.clock = &clock;
        d.games = {maker("classic"), maker("physics"), maker("platformer"), maker("racing")};
        d.sound_backend = [this] {
            auto b = std::make_unique<FakeSoundBackend>();
            sound = b.get();
            return b;
        };
        d.make_splash = [this](Audio*) {
            ++splashes;
            return std::make_unique<Node>();
        };
        return d;
    }

    // Sets the words and runs the first frame (the start-up).
    App& start(const std::vector<std::string>& words) { return start(words, deps()); }
    App& start(const std::vector<std::string>& words, AppDeps d) {
        // Set before the app exists, so that the start-up in the first frame finds them.
        CmdLine::set(words);
        app = tree->root()->add_child(std::make_unique<App>(std::move(d)));
        frame();
        return *app;
    }

    void frame(double dt = 1.0 / 60.0) {
        // The clock moves first so that nodes see the new time. The product is cut to whole
        // microseconds: 1/60 s becomes 16666, and 60 frames add up to 999960, just under a second.
        clock.advance_usec(static_cast<uint64_t>(dt * 1e6));
        tree->advance(dt);
        tree->end_frame();
    }
    void frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Moves the clock without running a frame, so nodes get to act on it only in the next one.
    void wait_ms(int ms) { clock.advance_usec(static_cast<uint64_t>(ms) * 1000); }

    void press(Key k, bool repeat = false) {
        // Both events are fed before the next frame, so the key is already up again when process
        // runs.
        InputEvent down = key_event(k, true, repeat), up = key_event(k, false, repeat);
        tree->feed_input(down);
        tree->feed_input(up);
    }

    // Null before start, without a game, and also when the game is not a FakeGame.
    FakeGame* running() const { return app ? dynamic_cast<FakeGame*>(app->game) : nullptr; }
    Menu& menu() const { return *app->menu; }
    // The label may keep its old text after the toast has run out, so the time left decides.
    std::string toast_text() const {
        return app && app->menu && app->menu->toast_label && app->menu->toast_left() > 0
                   ? app->menu->toast_label->text
                   : "";
    }

    std::string save_file(std::string_view name = Progress::FILE_NAME) const {
        return home + std::string(name);
    }
    void write_save(const std::string& text, std::string_view name = Progress::FILE_NAME) const {
        std::ofstream(save_file(name), std::ios::binary) << text;
    }
    // A missing file also reads as empty; has_save tells the two apart.
    std::string read_save(std::string_view name = Progress::FILE_NAME) const {
        std::ifstream in(save_file(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool has_save(std::string_view name = Progress::FILE_NAME) const {
        return std::filesystem::exists(save_file(name));
    }
};

}  // namespace zumro::test
