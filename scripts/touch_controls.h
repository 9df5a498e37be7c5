// TouchControls: the on-screen buttons or stick over a running play mode.
//
// One overlay per running game, on the game's own screen layer. It watches
// touches and the left mouse button (it never marks an event handled, so the
// game and its widgets see the same events), turns them into named buttons
// held or released and a round stick with direction names, draws them, and
// lets the player drag the button groups to new places (arrange mode).
//
//   TouchControls::apply_saved(progress);            // shell: the saved settings, class-wide
//   TouchControls::settings().style = "stick";       // shell: --touch-style=stick
//   auto t = std::make_unique<TouchControls>();
//   t->kind = "platformer";  t->font = font;         // before it enters the tree
//   auto* tc = layer->add_child(std::move(t));
//   tc->on_pressed = [&](std::string_view name) { ... };
//   tc->on_arranged = [&] { save(TouchControls::settings().offsets); };
//   tc->layout(viewport, inset_left, inset_right);   // at once and after every resize
//   // every frame: tc->set_mode("play"); if (tc->is_held("left")) ...
//
// Kinds: "physics" (the dig adventure; also any unknown kind), "classic"
// (cave game), "platformer" (run mode), "racing" (race mode). A mode other
// than "play" shows the menu layout. The group of a button is "cross" for
// the arrows and the stick, else its own name; offsets are kept per group in
// the class-wide settings and clamped at each layout so that no group leaves
// the safe area (the viewport less the side insets); the stored value stays.
//
// Pointers: a touch is tracked by its touch index from press to release,
// across buttons; the left mouse button is pointer -1. Mouse events the
// input layer made from a touch (`emulated`) are not a second finger and are
// ignored. A release that never came (focus lost) is taken as given at the
// next press: the stale pointer is dropped first and its buttons released.
//
// Units: canvas units of the screen layer, y down; times in seconds except
// the long press (milliseconds of the clock). Main thread only. Nothing
// throws; without a font the buttons work and only texts are left out.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/canvas.h"
#include "engine/clock.h"
#include "engine/font.h"
#include "engine/node.h"
#include "scripts/progress.h"

namespace zumro {

// The values every overlay reads at each layout and drawing. The shell
// copies them from the save at start-up and after every controls change.
struct TouchSettings {
    std::string style = "dpad";  // "stick": one round stick in place of the four arrows
    int size_pct = 100;          // 70..130
    int opacity_pct = 100;       // 40..100, of the button bodies only
    int haptics = 2;             // 0 off, 1 light, 2 medium, 3 strong
    TouchOffsets offsets;        // group -> moved place, canvas units
    int gear_no = 2;             // 1..4, drawn on the gear button
};

struct TouchButton {
    std::string_view name;
    Rect2 rect;
};
using TouchLayout = std::vector<TouchButton>;  // in layout order

class TouchControls : public Node {
public:
    static constexpr float S = 124;  // side of an arrow button
    static constexpr std::array<std::string_view, 4> ARROWS = {"up", "down", "left", "right"};
    static constexpr std::array<std::string_view, 2> FADING = {"menu", "gear"};
    static constexpr int HOLD_MS = 700;  // long press on the stick centre
    static constexpr double FADE_S = 2.5;
    static constexpr double NOTE_S = 1.8;

    // Class-wide settings; tests reset them between cases.
    static TouchSettings& settings();
    static void reset_settings() { settings() = TouchSettings{}; }
    // The saved touch settings and gear into the class-wide settings.
    static void apply_saved(const Progress& p);

    // Vibrates a handheld for int(ms x factor) ms, the factor by `haptics`
    // (0, 0.6, 1.0, 1.6). Returns the milliseconds asked of the device: 0
    // with haptics off or on a machine that is no handheld.
    static int buzz(int ms);
    static int buzz_length(int ms, int haptics);

    // The label of a button ("" for the stick and unknown names) and the
    // size it is drawn at.
    static std::string_view label(std::string_view name);
    static float label_size(std::string_view name);

    TouchControls();

    // Set before the overlay enters the tree.
    std::string kind = "physics";
    std::shared_ptr<Font> font;
    const Clock* clock = nullptr;  // null: the system clock

    // Signals.
    std::function<void(std::string_view)> on_pressed;   // a name entered the held set
    std::function<void(std::string_view)> on_released;  // a name left it
    std::function<void(bool)> on_arrange_changed;
    std::function<void()> on_arranged;  // the places may have changed: save `offsets`

    void layout(Vec2 vp, float inset_l, float inset_r);
    // The layout in force: play while arranging, else by mode.
    const TouchLayout& buttons() const;
    const TouchLayout& play_layout() const { return _play; }
    const TouchLayout& default_play_layout() const { return _default_play; }
    const TouchLayout& menu_layout() const { return _menu; }
    const std::vector<std::string_view>& groups() const { return _groups; }
    // The rectangle of a button of the layout in force, if it has one.
    std::optional<Rect2> rect_of(std::string_view name) const;

    void set_mode(const std::string& m);
    void set_hidden(const std::vector<std::string>& names);
    bool is_held(std::string_view name) const;
    void show_note(std::string text);
    void begin_arrange();

    const std::string& mode() const { return _mode; }
    bool arrange() const { return _arrange; }
    const std::vector<std::string_view>& held() const { return _held; }
    Vec2 stick_vec() const { return _stick_vec; }
    const std::vector<std::string>& hidden_names() const { return _hidden; }
    const std::string& note() const { return _note; }
    double note_t() const { return _note_t; }
    // The pointers down now (touch index, or -1 for the mouse), in the order they went down.
    const std::vector<std::pair<int, Vec2>>& pointers() const { return _touches; }

    Rect2 done_rect() const { return {{_vp.x / 2 + 10, _vp.y / 2 - 10}, {250, 96}}; }
    Rect2 reset_rect() const { return {{_vp.x / 2 - 330, _vp.y / 2 - 10}, {320, 96}}; }
    // 1, or for "menu" and "gear" outside arrange mode 0.3 .. 1 by their fade timer.
    float idle_mult(std::string_view name) const;
    static std::string_view group_of(std::string_view name);

    void ready() override;
    void input(InputEvent& e) override;
    void process(double dt) override;
    void draw(Canvas& c) override;

private:
    static constexpr int NONE = -1000;  // no pointer (the mouse is -1)

    bool _hidden_name(std::string_view name) const;
    const Vec2* _pointer(int id) const;
    void _set_pointer(int id, Vec2 p);
    bool _remove_pointer(int id);
    void _drop_lost(int id, uint32_t fingers_down);
    void _press(int id, Vec2 p);
    void _refresh();
    void _stick_update(std::vector<std::string_view>& out);
    void _release_all();
    void _emit_changes(const std::vector<std::string_view>& before);
    Rect2 _union(std::string_view group, const TouchLayout& from, bool shown_only) const;
    glm::dvec2 _clamped_offset(std::string_view group, glm::dvec2 off) const;
    glm::dvec2 _stored_offset(std::string_view group) const;
    uint64_t _now_ms() const;

    void _start_hold(int id, Vec2 p);
    void _check_hold();
    void _enter_arrange(int id);
    void _exit_arrange();
    void _arrange_refresh();
    void _begin_drag(int id, Vec2 p);

    void _draw_button(Canvas& c, const TouchButton& b);
    void _disc(Canvas& c, Vec2 centre, float rad, bool down, float mult);
    void _plaque(Canvas& c, Rect2 r, bool down);
    void _draw_stick(Canvas& c, Rect2 r);
    void _cog(Canvas& c, Vec2 centre, float rad, Color ink, bool down);
    void _draw_note(Canvas& c);
    void _draw_arrange(Canvas& c);
    void _text(Canvas& c, Vec2 baseline, float box, std::string_view text, float size, float outline,
               Color color, TextAlign align);
    float _body_opacity() const;

    std::string _mode = "play";
    std::vector<std::string_view> _held;
    Vec2 _stick_vec{0, 0};
    bool _arrange = false;
    std::vector<std::string> _hidden;
    std::string _note;
    double _note_t = 0;

    Vec2 _vp{1280, 720};
    float _inl = 0, _inr = 0;
    std::vector<std::pair<int, Vec2>> _touches;
    int _stick_id = NONE;
    TouchLayout _play, _menu, _default_play;
    std::vector<std::string_view> _groups;

    int _hold_id = NONE;
    Vec2 _hold_pos{0, 0};
    uint64_t _hold_ms = 0;
    int _drag_id = NONE;
    std::string_view _drag_group;
    Vec2 _drag_start{0, 0};
    glm::dvec2 _drag_off0{0, 0};
    std::vector<int> _arr_seen;
    std::array<double, FADING.size()> _fade{};  // seconds left, by FADING

    std::vector<std::string_view> _scratch;  // reused by each refresh
    uint64_t _epoch = 0;                     // counts changes of the held set
};

}  // namespace zumro
