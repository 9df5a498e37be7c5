// RaceFlow: every rule of the race scene, headless. The node (racing/game)
// feeds it the frame time, the keys, the touch buttons and the panel
// presses, and draws what it holds (racing/race_view); the flow never
// touches the engine's tree, window or sound.
//
//   RaceFlow flow({.progress = &shell_progress, .sound = &sound, .host = &host, .seed = now});
//   flow.set_viewport({1280, 720});
//   flow.start(level_g, race_bot);   // the race (or, for g < 0, a new endless run)
//   every frame: flow.touch = {...};  flow.frame(delta);
//   key events:  flow.key(Key::ESCAPE, true, false);
//   panel press: flow.press(flow.panel->entries[i]);
//
// One attempt is one track, one car simulation and, in an autopilot run,
// one autopilot. Frames step the simulation every 1/60 s from an
// accumulator capped at 0.25 s, only in "play"; the step's events become
// sounds, vibration, particles, shake and flash; the end of the attempt pays
// coins (and stars, or the endless record) into the shell's progress, saved
// once, and shows a result panel.
//
// Without a progress record (stand-alone) the car is "mine" without
// upgrades, nothing is paid or saved and there is no sound. Units: world
// pixels (10 px shown as 1 m), y down, seconds. The endless seeds and the
// effects draw from the flow's own generator, seeded by the caller. Main
// thread only; not copyable (the autopilot points into the flow's sim).
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/input.h"
#include "engine/random.h"
#include "platformer/envs_data.h"
#include "racing/bot.h"
#include "racing/sim.h"
#include "racing/track.h"

namespace zumro {
class Progress;
}

namespace zumro::race {

enum class Mode { intro, play, pause, done, fail };

// An effect particle: position, velocity (px/s), life left and at birth (s),
// colour, size (px) and downward acceleration (px/s²).
struct Particle {
    Vec2 p;
    Vec2 v;
    double l = 0;
    double m = 0;
    zumro::Color c;
    double s = 0;
    double g = 0;
};

enum class PanelKind { pause, done, fail, endless };
enum class PanelAct { resume, arrange, restart, next, leave };

// One button of a panel: its label and what it does.
struct PanelEntry {
    std::string text;
    PanelAct act = PanelAct::resume;
};

struct Panel {
    PanelKind kind = PanelKind::pause;
    std::string title;
    std::string line;
    std::vector<PanelEntry> entries;
};

// What the flow asks of the shell's sound manager; do-nothing defaults.
class RaceSound {
public:
    virtual ~RaceSound() = default;
    virtual void sfx(std::string_view /*key*/, double /*vol*/, double /*pitch*/, int /*gap_ms*/) {}
    virtual void play_music(std::string_view /*key*/, double /*fade*/) {}
    // The target level 0..1 of an ambience bed.
    virtual void set_ambience(std::string_view /*bed*/, double /*level*/) {}
};

// What only the node can do; do-nothing defaults.
class RaceHost {
public:
    virtual ~RaceHost() = default;
    // Back to the shell's race page, or out of the program stand-alone.
    virtual void leave() {}
    // Writes the shell's progress record (only called when there is one).
    virtual void save() {}
    // Vibrates a handheld for about ms milliseconds.
    virtual void buzz(int /*ms*/) {}
    // The pause panel's "arrange the buttons".
    virtual void begin_arrange() {}
    // The overlay's new button places into the progress record, saved.
    virtual void store_touch_offsets() {}
};

struct RaceFlowEnv {
    Progress* progress = nullptr;  // the shell's record; null: stand-alone
    RaceSound* sound = nullptr;    // null: silent
    RaceHost* host = nullptr;
    uint64_t seed = 0;  // endless seeds and effects
};

// The touch overlay as the node sees it this frame.
struct TouchView {
    bool exists = false;
    bool visible = false;
    bool play = true;  // in its play layout
    bool arranging = false;
    bool gas = false;  // held now
    bool brake = false;
};

// The car as drawn: between the last two steps in "play", else the current pose.
struct CarPose {
    Vec2 pos;
    double angle = 0;
};

class RaceFlow {
public:
    static constexpr double STEP_S = Sim::DT;
    static constexpr double MAX_ACC_S = 0.25;  // at most 15 steps a frame
    static constexpr double INTRO_S = 1.4;
    static constexpr double VIEW_H = 640;   // world px always visible from top to bottom
    static constexpr double START_X = 260;  // the start line, where the endless metres begin
    static constexpr int SFX_GAP_MS = 40;
    static constexpr double COIN_PITCH[6] = {1.0, 1.125, 1.25, 1.5, 1.667, 2.0};

    // Texts.
    static constexpr std::string_view T_PAUSE = "متوقف مؤقتاً";
    static constexpr std::string_view T_RESUME = "متابعة";
    static constexpr std::string_view T_ARRANGE = "ترتيب الأزرار";
    static constexpr std::string_view T_RESTART = "إعادة السباق";
    static constexpr std::string_view T_LIST = "قائمة السباقات";
    static constexpr std::string_view T_NEXT = "السباق التالي";
    static constexpr std::string_view T_RETRY = "جرّب مرة تانية";
    static constexpr std::string_view T_ARRIVED = "وصلت!";
    static constexpr std::string_view T_ALL_DONE = "مبروك! خلّصت كل السباقات";
    static constexpr std::string_view T_NO_FUEL = "خلص البنزين!";
    static constexpr std::string_view T_FLIPPED = "انقلبت السيارة!";
    static constexpr std::string_view T_RECORD = "رقم قياسي جديد! ";
    static constexpr std::string_view T_METRES = "متر";
    static constexpr std::string_view T_WORKSHOP = "للورشة";
    static constexpr std::string_view T_RACE_N = "سباق";
    static constexpr std::string_view T_ENDLESS_GO = "سوق لأبعد ما بتقدر";
    static constexpr std::string_view T_BEST = "الرقم القياسي:";

    explicit RaceFlow(RaceFlowEnv env);
    RaceFlow(const RaceFlow&) = delete;
    RaceFlow& operator=(const RaceFlow&) = delete;

    // --- what the node calls ----------------------------------------------
    // The visible size of the canvas: zoom = vp.y / VIEW_H.
    void set_viewport(Vec2 size);
    // The first attempt; race_bot > 0 lets the autopilot drive until the
    // first "play" frame past that number.
    void start(int g, int race_bot = 0);
    // An attempt of race g (clamped to the table), or a new endless run for g < 0.
    void load_level(int g);
    void frame(double delta);
    // A key went down or up; true when the scene used it.
    bool key(Key k, bool pressed, bool repeat);
    // The phone's back request: as Escape.
    void back_request();
    // The window lost the focus (or the app went to the background): keys
    // are released and a race in play pauses.
    void focus_lost();
    void touch_pressed(std::string_view name);
    void arrange_changed(bool on);
    void arranged();
    // A panel button: "ui_click", then its action.
    void press(const PanelEntry& entry);
    void press(PanelAct act);
    void leave();
    // The node leaves the tree: the birds and the wind fall silent.
    void leave_tree();

    // --- what the drawing and the tests read -----------------------------
    // The pedals of the player's keys and touch buttons for the next step.
    DriveInput player_input() const;
    CarPose drawn_pose() const;
    // Metres from the start line, as the endless display counts them.
    int endless_metres() const;
    // The intro's second line.
    std::string intro_line() const;
    bool has_next_race() const;
    bool is_last_race() const;
    // The race's stage clamped to 0..4.
    int stage() const;
    static std::string_view mode_word(Mode m);
    // A number (or any left-to-right piece) kept whole and left to right
    // inside a right-to-left line.
    static std::string iso(std::string_view s);
    static std::string iso(int64_t n) { return iso(std::to_string(n)); }

    // --- state -----------------------------------------------------------
    int level_g = 0;  // the race played, -1 in an endless run
    RaceLevel lv;
    const plat::PlatEnv* env = nullptr;  // the place's row of the environment table, or none
    std::shared_ptr<Track> track;
    Sim sim;
    std::unique_ptr<Bot> bot;  // autopilot runs only
    bool endless = false;
    std::string car_id = "mine";
    Mode mode = Mode::intro;
    double mode_t = 0;
    double acc = 0;
    Vec2f prev_pos;
    double prev_angle = 0;
    Vec2 cam;
    double zoom = 720.0 / VIEW_H;
    Vec2 vp{1280, 720};
    Vec2 shake_off;  // this frame's shake, screen px
    double anim = 0;
    int64_t frame_no = 0;
    std::vector<Particle> particles;
    double shake = 0;
    double flash = 0;
    int coin_chain = 0;
    double coin_chain_t = 0;
    bool tap_gas = false;
    bool tap_brake = false;
    double gas_t = 0;
    int stars_got = 0;
    int64_t earned = 0;
    bool record = false;  // the last endless run beat the saved record
    std::optional<Panel> panel;
    uint64_t panel_serial = 0;  // grows whenever a panel is shown or closed
    bool arrange_from_pause = false;
    int autoplay = 0;
    TouchView touch;
    int64_t steps = 0;  // simulation steps of this attempt

private:
    // The pedal keys: the first GAS_KEYS give gas, the rest brake.
    static constexpr Key PEDAL_KEYS[] = {Key::RIGHT, Key::D, Key::UP,   Key::W, Key::SPACE,
                                         Key::LEFT,  Key::A, Key::DOWN, Key::S};
    static constexpr size_t GAS_KEYS = 5;
    struct Keys {
        bool held[std::size(PEDAL_KEYS)] = {};
        bool gas() const {
            return std::any_of(held, held + GAS_KEYS, [](bool b) { return b; });
        }
        bool brake() const {
            return std::any_of(held + GAS_KEYS, std::end(held), [](bool b) { return b; });
        }
    };

    void _step_once();
    void _react(Event e);
    void _finish();
    void _finish_race();
    void _finish_endless();
    void _pause();
    void _resume();
    void _restart();
    void _show(Panel p);
    void _close_panel();
    Panel _pause_panel() const;
    void _camera(double delta);
    void _sfx(std::string_view key, double vol, double pitch, int gap_ms = SFX_GAP_MS);
    void _buzz(int ms);
    void _save();
    double _rand(double lo, double hi);
    void _puff(Vec2 p, int n);
    void _sparkle(Vec2 p, int n, zumro::Color c);
    void _ring(Vec2 p, zumro::Color c);
    Vec2 _car() const { return {sim.pos.x, sim.pos.y}; }

    RaceFlowEnv _env;
    RaceSound _silent;
    RaceHost _no_host;
    Random _rng;  // endless seeds
    Random _fx;   // particles, shake
    Keys _keys;
    std::optional<Panel> _hidden;  // the panel put away while the buttons are arranged
};

}  // namespace zumro::race
