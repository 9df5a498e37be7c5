// DigFlow: the dig scene's driver, without the engine's nodes. It owns one
// level's objects (world, descent, digger, loose bodies, creatures, lesson),
// generates each level's world (on the worker pool behind a loading panel,
// or at once), installs it, runs the simulation tick and the frame's work in
// their fixed order, turns keys, touch buttons and the mouse into the
// digger's input and into the screens' actions, and writes every text of the
// heads-up layer.
//
//   DigFlow::Env env;  env.sound = &sound;  env.host = &host;  env.pool = &pool; ...
//   DigFlow flow(std::move(env));
//   flow.start(DigOptions::read(words));      // the level's brief behind a loading panel
//   flow.tick(1.0 / 60);                      // the fixed-rate physics callback
//   flow.frame(delta);                        // the per-frame callback
//   flow.key_event(Key::ENTER, true, false, true);
//   const DigSceneState& s = flow.state;      // for drawing
//
// The pieces around it (sound, effects, speed test, terrain side, touch
// overlay, node) are reached through the seams of scripts/dig_ports.h.
// The save file is written only from a record that came from it: the shell's,
// or the scene's own one read at start-up (not in developer runs, nor with
// --fresh). Pixels with y down, cells of 4 px, seconds.
//
// Threading: main thread only. A background generation's world is touched by
// its task alone until the frame that finds the task done takes it over; no
// path leaves the scene while a generation runs.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/jobs.h"
#include "engine/random.h"
#include "scripts/creatures.h"
#include "scripts/dig_options.h"
#include "scripts/dig_ports.h"
#include "scripts/dig_scene_state.h"
#include "scripts/lesson.h"
#include "scripts/pabo.h"
#include "scripts/progress.h"
#include "scripts/rocks.h"
#include "scripts/run.h"
#include "scripts/ui_layer.h"
#include "scripts/world.h"

namespace zumro::dig {

class DigFlow {
public:
    static constexpr double DEATH_PAUSE = 1.6;
    static constexpr double GUIDE_EVERY = 0.35;
    static constexpr int SURFACE_ROW = 70;
    static constexpr int SPAWN_COLUMN = 40;
    static constexpr int SPAWN_LAST_ROW = 717;
    static constexpr double BACK_GAP_MS = 300;
    // The sound service's buses, in its order, with their names on the screen.
    static constexpr std::array<const char*, 4> BUSES = {"Music", "SFX", "Ambience", "Voice"};
    static constexpr std::array<const char*, 4> BUS_TITLES = {"الموسيقى", "المؤثرات", "أجواء المنجم",
                                                              "التعليق الصوتي"};
    static constexpr const char* LOADING_TITLE = "جاري تجهيز المنجم…";
    static constexpr const char* LOADING_BODY = "لحظات، الحفر والصخور والماء بتتجهّز.";
    static constexpr const char* HELP_LINE =
        "◀ ▶ امشِ وادفع الجدار   •   ▼ احفر لتحت   •   ▲ قفز وتسلّق   •   Space + اتجاه: حفر دقيق   •   E: "
        "ديناميت"
        "   •   Esc: القائمة";

    struct Env {
        Progress* shell_progress = nullptr;  // the shell's record; null stand-alone
        std::string save_path;               // stand-alone: where the own record lives
        std::function<void()> story_done;    // a story level: called after its result
        int story_level = -1;
        DigSound* sound = nullptr;
        DigFx* fx = nullptr;
        DigSpeed* speed = nullptr;
        DigLook* look = nullptr;
        DigHost* host = nullptr;
        DigTouch* touch = nullptr;   // none without the overlay
        WorkerPool* pool = nullptr;  // generation and the world's step; none: all here
        bool headless = false;       // generation always runs at once
        bool mobile = false;
        std::function<int64_t()> now_ms;  // the program clock
        uint64_t body_seed = 1;           // the loose bodies' unrepeatable draws
        // Makes a level's world; empty: World::generate (tests hand in small scenes).
        std::function<void(World&, int64_t seed, const std::optional<WorldOptions>&)> generate;
    };

    explicit DigFlow(Env env);
    ~DigFlow();

    // --- the driver ----------------------------------------------------------
    void start(DigOptions options);
    void new_game();
    void new_game_finish(std::unique_ptr<World> w);
    static void generate_job(World& w, int64_t seed, const std::optional<WorldOptions>& options);
    bool instant() const;
    void tick(double dt);
    void frame(double delta);
    void back_request();
    void focus_lost();
    void close_requested();
    void exit_game();
    // The record written when this run may write it; false when skipped.
    bool save();
    bool dev() const { return state.dev_mode; }
    bool has_shell() const { return env.shell_progress != nullptr; }
    int depth_m() const;

    // --- commands and heads-up text ---------------------------------------
    void key_event(Key k, bool pressed, bool repeat, bool from_device);
    void key(Key k, bool from_device);
    DigInput input_dict() const;
    void touch_pressed(const std::string& name);
    void arranged(const TouchOffsets& offsets);
    void arrange_changed(bool on);
    void shift_gear();
    void apply_upgrades();
    void run_tick(double dt);
    void creature_tick(double dt);
    void tip(const std::string& id, const std::string& text, double seconds = 3.5);
    void hard_rock_hint();
    static std::string clock(double seconds);
    static std::string stars_text(int n);
    void update_hud();
    void lesson_tick(double dt);
    void skip_lesson();
    void guide_tick(double dt);
    void touch_upkeep();
    void die(const std::string& message);

    // --- screens ---------------------------------------------------------------
    void show_brief(bool voice = true);
    void show_result();
    void show_shop(bool from_play);
    void refresh_shop();
    void show_pause();
    void resume();
    void show_audio(const std::string& from);
    std::vector<std::string> pause_ids() const;
    std::string pause_row_text(int i) const;
    void pause_key(Key k, bool accept);
    void menu_key(Key k);
    void arm_exit();
    void set_quality(int q);

    static std::string quality_name(int q);
    // Text between bidi isolates, so that numbers and signs keep their order
    // inside a right-to-left line.
    static std::string iso(const std::string& s);

    // --- state ---------------------------------------------------------------
    Env env;
    DigOptions opt;
    DigSceneState state;
    UiLayer ui;
    Progress* progress = nullptr;
    Progress own_progress;
    bool record_from_save = false;  // this run may write the save file

    std::unique_ptr<World> world;
    std::unique_ptr<World> pending_world;
    WorkerPool::Task gen_task;
    std::unique_ptr<Run> run;
    std::unique_ptr<Rocks> rocks;
    std::unique_ptr<Pabo> pabo;
    std::unique_ptr<Creatures> creatures;
    std::optional<Lesson> lesson;
    bool creatures_on = false;  // developer runs place creatures too

    int lesson_voice_step = -1;
    double guide_t = 0.0;
    double hard_msg_t = 0.0;

    int pause_sel = 0;
    int shop_sel = 0;
    int shop_level = 0;
    bool shop_from_play = false;
    int audio_sel = 0;
    std::string audio_from = "shop";
    double exit_armed_until = 0.0;
    int result_coins = 0;
    bool arrange_paused = false;
    bool fullscreen = false;
    double last_back_ms = -1e9;

    // Held input, as the events left it.
    std::bitset<512> held;
    Vec2 mouse_world;
    bool mouse_left = false, mouse_right = false;
    double fps = 0.0;  // the node's measure of the frame rate
    bool touch_shown = false;
    Random fx_rng{1};  // pitches and other unrepeatable draws of effects

private:
    const DigSound& _sound() const { return *env.sound; }
    DigSound& _snd() { return *env.sound; }
    bool _held(Key k) const;
    double _now_s() const;
    double _u(double a, double b) { return a + (b - a) * fx_rng.next_double(); }
    void _scenario(int64_t t);
    void _apply_first_screen();
    void _on_run_event(Run::Event e, int gold_before, int diamonds_before);
    void _shop_accept();
    void _audio_rows();
    std::string _brief_body() const;

    // Stand-ins for seams the caller left empty.
    std::unique_ptr<DigSound> _no_sound;
    std::unique_ptr<DigFx> _no_fx;
    std::unique_ptr<DigSpeed> _no_speed;
    std::unique_ptr<DigLook> _no_look;
    std::unique_ptr<DigHost> _no_host;
};

}  // namespace zumro::dig
