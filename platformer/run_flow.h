// RunFlow: the rules of the run scene, without a screen. The run scene's node
// (platformer/game) makes one, feeds it frames, keys, touch signals and the
// platform's notices, and draws what it holds; everything a test would want
// to check lives here.
//
//   RunFlow flow({.progress = &shell_progress, .sound = &sound, .leave = [&] { ... }});
//   flow.start(level_g, autoplay_frames);   // the level's intro; a bot when autoplay > 0
//   every frame: flow.process(dt);          // real seconds
//   every key event: flow.key_state(k, down);  unhandled presses: flow.key_pressed(k)
//   touch: flow.touch_pressed("jump"); flow.arrange_changed(true); flow.arranged(offsets);
//   a panel button i: flow.panel_press(i);
//
// What it holds: the scene's modes (intro, play, pause, done) and their
// timers; one simulation of the current level, stepped every 1/60 s from
// an accumulator capped at 0.25 s (at most 15 steps a frame) with the step's
// input from the held keys, the touch buttons (held or tapped since the last
// step) or the autoplay bot; the camera with its look-ahead, the zoom that
// shows 9.6 tile rows, the roof cover; the hero's pose weights; the star
// rule and the best stars kept in the saved progress; the pause and result
// panels with their entries and texts; the heads-up signature. The feedback
// (sounds, particles, shake, flash) is the `fx` member.
//
// The node mirrors the flow: it rebuilds the terrain chunks when
// `level_serial` changes and the panel's widgets when `panel_serial` does,
// and redraws the heads-up layer when `hud_dirty` is set (it clears it).
// Stand-alone (no progress record) nothing is saved. Main thread only.
// Nothing throws; a level index outside the table is clamped into it.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/xform2d.h"
#include "platformer/bot.h"
#include "platformer/levels_data.h"
#include "platformer/run_feedback.h"
#include "platformer/sim.h"
#include "scripts/progress.h"

namespace zumro::plat {

enum class RunMode : uint8_t { intro, play, pause, done };
const char* mode_word(RunMode m);

// What a panel button does.
enum class PanelAct : uint8_t { resume, arrange, restart, next, leave };

// One button of the pause and result panels.
struct PanelEntry {
    std::string text;
    PanelAct act = PanelAct::resume;
};

// The open panel: a title line, a subtitle line and its buttons in order.
struct RunPanel {
    enum class Kind : uint8_t { pause, result } kind = Kind::pause;
    std::string title;
    std::string subtitle;
    std::vector<PanelEntry> entries;
    bool hidden = false;  // while the touch buttons are being arranged
};

// The touch overlay as the flow sees it.
struct TouchView {
    bool shown = false;      // the overlay is visible
    bool play = false;       // it shows its play buttons
    bool arranging = false;  // the player is dragging its buttons
    // Held now: "left", "right", "jump", "down".
    std::array<bool, 4> held{};
};

class RunFlow {
public:
    static constexpr double TILE = 64;
    static constexpr double VIEW_ROWS = 9.6;
    static constexpr double STEP_S = 1.0 / 60;
    static constexpr double MAX_BACKLOG_S = 0.25;
    static constexpr double INTRO_S = 1.5;
    // The four step inputs a touch button or latch can give, by name.
    static constexpr std::array<std::string_view, 4> STEP_BUTTONS = {"left", "right", "jump", "down"};

    struct Env {
        Progress* progress = nullptr;   // the shell's record; null stand-alone
        RunSound* sound = nullptr;      // the shell's sound; null stand-alone
        MusicBus* music_bus = nullptr;  // the mixer's buses, when reachable
        std::function<void(int)> buzz;  // vibration, ms
        std::function<void()> leave;    // hands the scene back (or quits)
        std::function<void()> begin_arrange;
        // The touch overlay now; nullopt (or no function) when there is none.
        std::function<std::optional<TouchView>()> touch;
        // The level table; null: LEVELS.
        const std::vector<PlatLevel>* levels = nullptr;
        uint64_t fx_seed = 0;
    };

    explicit RunFlow(Env env);
    RunFlow(const RunFlow&) = delete;
    RunFlow& operator=(const RunFlow&) = delete;

    // Loads level g (clamped) and, when autoplay > 0, makes the bot that
    // plays up to that frame.
    void start(int g, int autoplay_frames = 0);
    void load_level(int g);
    // One frame of dt seconds, in every mode.
    void process(double dt);
    // The visible viewport changed (also at start and on every level load).
    void resize(Vec2 viewport);

    // Input. key_state sees every key event (held keys); key_pressed only
    // unhandled presses that are not repeats, and says whether it used it.
    void key_state(Key k, bool down);
    bool key_pressed(Key k);
    void release_keys() { _keys.reset(); }
    void back_request();
    void app_paused();
    void touch_pressed(std::string_view name);
    void arrange_changed(bool on);
    void arranged(const TouchOffsets& offsets);
    void panel_press(size_t i);
    void leave();
    // The node leaves the tree.
    void exit();

    // The shell writes these.
    int level_g = 0;
    std::string shot_path;
    int shot_frame = -1;
    int autoplay = 0;  // the frame up to which the bot plays; 0: off

    // State, read by the node and the drawing.
    const PlatLevel* lv = nullptr;
    Sim sim;
    std::unique_ptr<Bot> bot;
    RunMode mode = RunMode::intro;
    double mode_t = 0;
    double acc = 0;
    Vec2f prev_pos;
    glm::dvec2 cam{0, 0};
    double zoom = 720 / (VIEW_ROWS * TILE);
    Vec2 vp{1280, 720};
    double anim = 0;
    std::array<bool, 4> tap_latch{};
    double cover_fade = 0;
    int stars_got = 1;
    int frame = 0;
    bool arrange_from_pause = false;
    std::vector<int> hud_sig;
    bool hud_dirty = true;
    double rig_walk = 0, rig_air = 0, rig_phase = 0;
    Vec2 shake_uv{0, 0};  // this frame's shake direction, each in [-1, 1]
    std::optional<RunPanel> panel;
    int panel_serial = 0;  // rises whenever a panel opens or closes
    int level_serial = 0;  // rises on every level load
    int steps_this_frame = 0;
    RunFeedback fx;

    // Derived.
    int level_count() const;
    const PlatLevel& level(int g) const;
    int land() const;
    std::string theme() const;
    bool night() const { return theme() == "night"; }
    bool last_level() const;
    bool last_in_world() const;
    bool hosted() const { return _env.progress != nullptr; }
    // Where the hero is drawn and the camera follows: between the position
    // before the latest step and the current one, or the current one after
    // a jump of more than 120 px (a respawn, a pipe exit).
    Vec2f shown_pos() const;
    Vec2 half_view() const { return vp / 2.0f / static_cast<float>(zoom); }
    // The world node's transform: the camera, the zoom and the shake.
    Xform2D world_xform() const;
    // The step input the keys, touch and latches give now.
    PlatInput player_input() const;

    // Texts.
    static int star_rule(int gems, int got, int deaths);
    static std::string star_text(int stars);
    std::string result_title() const;
    std::string result_subtitle() const;
    std::string intro_title() const;
    std::string intro_line() const;
    std::string gem_count_text() const;
    // A number between bidi isolates, for a right-to-left line.
    static std::string isolated(int n);

private:
    void _step_frame(double dt);
    void _finish();
    void _pause();
    void _resume();
    void _open_pause_panel();
    void _open_result_panel();
    void _close_panel();
    void _run(PanelAct act);
    void _update_pose(double dt);
    void _update_camera(double dt);
    void _update_cover(double dt);
    void _update_hud_sig();
    std::optional<TouchView> _touch() const;

    Env _env;
    std::bitset<512> _keys;
};

}  // namespace zumro::plat
