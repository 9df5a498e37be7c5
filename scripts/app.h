// App: the shell, the root of the running game. Its start-up makes the
// services every mode borrows (the progress record, the sound manager, the
// interface font), reads the developer options, builds the menu, and then
// either starts a play mode at once because an option asks for it or shows
// the main page. It runs at most one play mode at a time under its stage,
// takes it back when the mode hands control back, follows the render level
// and fullscreen settings, and on phones lowers the render level when a game
// runs too slowly.
//
//   WindowPlatform platform(*window, loop);
//   auto* app = tree.root()->add_child(std::make_unique<App>(AppDeps{
//       .platform = &platform, .data_dir = Files::data_dir(), .frame_clock = loop.fixed_step}));
//   loop.run();                          // app->ready() is the start-up
//
// The App routes the tree's input itself (it installs an InputRouter when
// it starts, with F11 taken before any node sees it, even during play).
// Time: the shell's timers (input refused after a return, the double back)
// read the clock in milliseconds, or the sum of frame times when
// frame_clock is set (ZUMRO_FIXED_STEP=1), so a screenshot repeats.
//
// A mode's node calls back_to_menu, back_from_platformer or back_from_racing
// from its own handlers; the node is released at the end of the frame.
// The story journey (start_story) is run by its driver (scripts/story_driver)
// through the shell's StoryDriver::Shell operations: cutscenes go over the
// menu layer as the shell's own children, story chapters and dig levels
// under the stage like any mode.
// Main thread only. Nothing throws: a missing or broken save gives defaults.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/input_router.h"
#include "engine/node.h"
#include "scripts/app_host.h"
#include "scripts/app_platform.h"
#include "scripts/audio_backend.h"
#include "scripts/frame_watchdog.h"
#include "scripts/game_node.h"
#include "scripts/menu_host.h"
#include "scripts/pages_host.h"
#include "scripts/progress.h"
#include "scripts/shell_options.h"
#include "scripts/sound_test_pages.h"
#include "scripts/story_driver.h"
#include "scripts/stub_games.h"
#include "scripts/updater.h"

namespace zumro {

class Font;
class Menu;
class MenuPages;

struct AppDeps {
    AppPlatform* platform = nullptr;  // required
    std::string data_dir{};           // the per-user data folder (ending in '/')
    const Clock* clock = nullptr;     // null: the system clock
    bool frame_clock = false;         // the shell's timers follow frame time
    GameFactory games = StubGames::factory();
    // The sound manager's backend; empty: our mixer on the sound device.
    std::function<std::unique_ptr<SoundBackend>()> sound_backend{};
    // The title splash over the main page, given the sound manager; empty: none.
    std::function<std::unique_ptr<Node>(Audio*)> make_splash{};
    // The update checker; empty: one over the engine's HTTPS client, reading
    // the build's own build_info.json and update_config.json.
    std::function<std::unique_ptr<Updater>()> make_updater{};
};

class App : public Node,
            public AppHost,
            public MenuHost,
            public PagesHost,
            public UnhandledInput,
            public StoryDriver::Shell {
public:
    static constexpr Color CLEAR{0.02f, 0.015f, 0.015f, 1};
    static constexpr int64_t RETURN_INPUT_PAUSE_MS = 250;
    static constexpr int STORY_STEPS = StoryMode::STEP_COUNT;

    explicit App(AppDeps deps);
    ~App() override;

    // What a play mode may ask of the shell.
    Progress& progress() override { return _progress; }
    Audio* audio() override { return _audio; }
    std::shared_ptr<Font> font() const override { return font_ptr; }
    bool touch_ui() const override { return _touch_ui; }
    void back_to_menu() override;
    void back_from_platformer() override;
    void back_from_racing() override;
    void toggle_fullscreen() override;
    void toast(const std::string& text, double seconds = 2.0) override;

    // What the menu asks of the shell.
    bool game_running() const override { return game != nullptr; }
    bool picture_scene_showing() const override { return story.cut() != nullptr; }
    int64_t input_paused_until() const override { return ignore_input_until; }
    void menu_music() override { _menu_music(); }
    int open_plat_world() const override { return plat_world; }
    int open_sound_group() const override { return sound_group; }
    int open_voice_section() const override { return voice_section; }

    // What the menu's pages ask of the shell.
    bool is_mobile_build() const override;
    Updater* update_checker() override { return updater; }
    std::string story_sub() const override { return _story_sub(); }
    void set_last_game_row(int row) override { last_game_row = row; }
    void set_plat_world(int world) override { plat_world = world; }

    void ready() override;
    void process(double delta) override;
    void unhandled_input(InputEvent& e) override;

    // Starting a play mode.
    void start_classic(const std::string& mode = "") override;
    void start_platformer(int g) override;
    void start_racing(int g) override;
    void start_physics(bool dev = false) override;
    void start_story(bool restart = false) override;
    void _enter_game(GameNode made, const std::string& kind);
    void _menu_music();
    std::string _story_sub() const;

    // The story journey: the driver runs its steps through the operations below.
    StoryDriver story{*this};
    Node* story_cut() const { return story.cut(); }
    void story_end() { story.end(); }
    cave::CaveList story_cave_list() override;
    void hide_menu() override;
    void story_music(const std::string& key) override;
    Node* show_cutscene(std::vector<CutscenePage> pages, std::function<void()> finished,
                        std::function<void()> cancelled) override;
    void release_cutscene(Node* cut) override;
    void start_story_game(const std::string& kind, const GameOrders& orders) override;
    void release_story_game() override;
    void defer(std::function<void()> fn) override { call_deferred(std::move(fn)); }
    AppHost* story_host() override { return this; }

    // Render level and fullscreen.
    void apply_touch_options() override;
    void apply_render_level();
    bool is_fullscreen() const override;

    // Milliseconds of the shell's clock (frame time under a fixed step).
    int64_t now_ms() const override;

    // Members other parts read.
    ShellOptions options;
    std::shared_ptr<Font> font_ptr;
    Node* stage = nullptr;
    Menu* menu = nullptr;   // the menu layer
    Node* game = nullptr;   // the running play mode
    std::string game_kind;  // "classic", "physics", "platformer", "racing" or ""
    int last_game_row = 0;
    int plat_world = 0;
    int64_t ignore_input_until = 0;
    std::string shot_path;
    int shot_frame = -1;
    int sound_group = 0;
    int voice_section = 0;
    std::unique_ptr<SoundTestPages> sound_test;  // the sound, music and voice test pages
    FrameWatchdog watchdog;
    uint64_t frame = 0;
    int64_t last_back_ms = -1000;
    Updater* updater = nullptr;
    std::unique_ptr<MenuPages> pages;  // the menu's pages

private:
    void _return_common();
    int _release_game();
    void _build_pages();
    void _selftest_audio();

    AppDeps _deps;
    SystemClock _system_clock;
    Progress _progress;
    Audio* _audio = nullptr;
    bool _touch_ui = false;
    std::function<int()> _game_level;
    std::unique_ptr<InputRouter> _router;
    Vec2 _laid_out_vp{0, 0};
    double _frame_time_s = 0;
    double _selftest_left = 0;  // seconds until the audio self-test ends the run
};

}  // namespace zumro
