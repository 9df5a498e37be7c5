/*
 * Drives the run mode from the engine's callbacks: ready() builds the flow and a small tree of
 * nodes around it, process() steps the flow and then copies its state into those nodes, and the
 * input methods pass events on. The painters read the flow whenever they are drawn, so it has to
 * exist before them. Changes are noticed by comparing serials: a new level_serial brings new
 * terrain, a new panel_serial a new panel. A changed viewport size is picked up in draw(), and
 * what depends on it goes through _resize().
 */
#include "platformer/game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "engine/cmdline.h"
#include "engine/font.h"
#include "engine/scene_tree.h"
#include "engine/ui_button.h"
#include "engine/ui_color_rect.h"
#include "engine/ui_label.h"
#include "engine/window.h"
#include "platformer/chunk.h"
#include "platformer/look.h"
#include "platformer/run_draw.h"
#include "scripts/assets.h"
#include "scripts/audio.h"
#include "scripts/mixer_backend.h"
#include "scripts/plate_button.h"
#include "scripts/progress.h"

namespace zumro::plat {

namespace {

// A node whose drawing is its owner's function.
class Painter : public Node {
public:
    explicit Painter(std::function<void(Canvas&)> fn) : _fn(std::move(fn)) {}
    void draw(Canvas& c) override { _fn(c); }

private:
    std::function<void(Canvas&)> _fn;
};

// The panel: it covers the screen and takes every pointer event, so nothing
// below it can be touched.
class PanelRoot : public Control {
public:
    PanelRoot() { mouse_filter = MouseFilter::STOP; }
    void gui_input(InputEvent& e) override {
        if (e.type == InputEvent::Type::MOUSE_BUTTON || e.type == InputEvent::Type::MOUSE_MOTION)
            e.handled = true;
    }
};

// A frame number given with a developer option, or `absent`; a value that
// is no whole number above 0 is reported and ignored.
int frame_option(const std::string& prefix, int absent) {
    // With the prefix "--plat-bot=", "12" gives 12, while "", "0", "-3" and "1x" are reported and
    // give `absent`. The digit test comes first because the number parser alone is not relied on
    // to reject signs or trailing text.
    const std::optional<std::string> v = CmdLine::value(prefix);
    if (!v) return absent;
    const bool digits =
        !v->empty() && std::all_of(v->begin(), v->end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    const int n = digits ? CmdLine::to_int(*v) : 0;
    if (n > 0) return n;
    std::fprintf(stderr, "zumro: %s%s is not a frame number of 1 or more; ignored\n", prefix.c_str(),
                 v->c_str());
    return absent;
}

}  // namespace

// The shell's sound service as the flow wants it.
struct Game::Sound : RunSound {
    Audio& a;
    explicit Sound(Audio& audio) : a(audio) {}
    void sfx(const std::string& name, double vol, double pitch, int gap_ms) override {
        a.sfx(name, vol, pitch, gap_ms);
    }
    void play_music(const std::string& name, double fade) override { a.play_music(name, fade); }
    // This sets just the target level of the bed; nothing is played from here.
    void set_ambience(const std::string& bed, double level) override { a.amb_target[bed] = level; }
};

// The mixer's buses.
struct Game::Bus : MusicBus {
    audio::Mixer& m;
    explicit Bus(audio::Mixer& mixer) : m(mixer) {}
    int find_bus(const std::string& name) const override { return m.find_bus(name); }
    // Bus numbers run from 0 to bus_count() - 1, so a negative number is refused as well.
    bool bus_valid(int bus) const override { return bus >= 0 && bus < m.bus_count(); }
    uint32_t add_lowpass(int bus, float cutoff_hz) override { return m.add_lowpass(bus, cutoff_hz); }
    void set_cutoff(uint32_t effect, float cutoff_hz) override { m.set_lowpass_cutoff(effect, cutoff_hz); }
    bool has_effect(int bus, uint32_t effect) const override {
        for (const audio::EffectInfo& e : m.effects(bus))
            if (e.id == effect) return true;
        return false;
    }
    void remove_effect(int bus, uint32_t effect) override { m.remove_effect(bus, effect); }
};

// Both are defaulted here and not in the header, because the unique_ptr members need Sound and Bus
// as complete types to destroy them.
Game::Game() = default;
Game::~Game() = default;

void Game::ready() {
    // If the tree has no input router yet, the node makes one and owns it until exit_tree().
    if (!get_tree()->input_router) _own_router = std::make_unique<InputRouter>(*get_tree());
    _font = app && app->font() ? app->font() : Assets::arabic_font(600);

    const std::string shot_path = CmdLine::value("--shot=").value_or("");
    const int shot_frame = CmdLine::int_value("--shot-frame=", -1);
    const int autoplay = frame_option("--plat-bot=", 0);
    _pause_at = frame_option("--plat-pause=", -1);

    _rig.load_from(RIG_DIR);

    // Without a shell or its audio, _sound and _bus stay null, and the flow receives null
    // pointers. The bus also needs the mixer backend; with another backend there is sound but no
    // bus.
    Audio* audio = app ? app->audio() : nullptr;
    if (audio) {
        _sound = std::make_unique<Sound>(*audio);
        if (auto* mb = dynamic_cast<MixerBackend*>(&audio->backend()))
            _bus = std::make_unique<Bus>(mb->mixer());
    }
    RunFlow::Env env;
    env.progress = app ? &app->progress() : nullptr;
    // The flow gets raw pointers to _sound and _bus. Both are declared before _flow in the class,
    // so they are destroyed after it; keep that order.
    env.sound = _sound.get();
    env.music_bus = _bus.get();
    env.buzz = [](int ms) { TouchControls::buzz(ms); };
    env.leave = [this] { _leave(); };
    env.begin_arrange = [this] {
        // _touch is tested when the call comes, not when the lambda is made: the overlay is
        // created further down, and perhaps not at all.
        if (_touch) _touch->begin_arrange();
    };
    env.touch = [this] { return _touch_view(); };
    // A screenshot run draws the same effects every time.
    env.fx_seed = shot_path.empty()
                      ? static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
                      : 20260101;
    _flow = std::make_unique<RunFlow>(std::move(env));
    _flow->shot_path = shot_path;
    _flow->shot_frame = shot_frame;

    _sky = add_child(std::make_unique<Painter>([this](Canvas& c) { RunDraw::sky(c, *_flow); }));
    _sky->layer = SKY_LAYER;
    _world = add_child(std::make_unique<Node>());
    _world->layer = Canvas::WORLD_LAYER;
    _ui = add_child(std::make_unique<Node>());
    _ui->layer = UI_LAYER;
    _hud = _ui->add_child(
        std::make_unique<Painter>([this](Canvas& c) { RunDraw::hud(c, *_flow, _font.get()); }));
    // The kept drawing is replayed until queue_redraw() is called, so a change in the flow shows
    // here only after hud_dirty or a resize has asked for a redraw.
    _hud->keep_drawing = true;

    const bool shown = Window::is_mobile_build() || CmdLine::has("--touch");
    // When the shell reports touch_ui() but neither a mobile build nor --touch applies, the
    // overlay is still created, though hidden.
    if (shown || (app && app->touch_ui())) {
        auto t = std::make_unique<TouchControls>();
        t->kind = "platformer";
        t->font = _font;
        t->visible = shown;
        t->on_pressed = [this](std::string_view name) { _flow->touch_pressed(name); };
        t->on_arrange_changed = [this](bool on) { _flow->arrange_changed(on); };
        t->on_arranged = [this] { _flow->arranged(TouchControls::settings().offsets); };
        _touch = _ui->add_child(std::move(t));
    }

    // The order matters: start() sets up the level the chunks are built from, and it may settle on
    // another level than the one asked for, so level_g is read back. _resize() comes last, when
    // the nodes it lays out exist.
    _flow->start(level_g, autoplay);
    level_g = _flow->level_g;
    _rebuild_chunks();
    _resize(_flow->vp);
}

std::optional<TouchView> Game::_touch_view() const {
    // No value means there is no overlay at all; a hidden overlay still gives a view, with shown
    // false.
    if (!_touch) return std::nullopt;
    TouchView v;
    v.shown = _touch->visible;
    v.play = _touch->mode() == "play";
    v.arranging = _touch->arrange();
    // held[] follows the order of STEP_BUTTONS, so the index is what ties a button to its state.
    for (size_t i = 0; i < RunFlow::STEP_BUTTONS.size(); ++i)
        v.held[i] = _touch->is_held(RunFlow::STEP_BUTTONS[i]);
    return v;
}

void Game::_leave() {
    // Written before control goes back, because the shell reads level_g from the node.
    level_g = _flow->level_g;
    if (app)
        app->back_from_platformer();
    else if (get_tree())
        get_tree()->quit();
}

void Game::_rebuild_chunks() {
    for (Chunk* ch : _chunks) _world->remove_child(ch);
    _chunks.clear();
    // The painter of the moving objects is removed and made anew after the chunks, so that it
    // remains the last child of _world and the terrain lies behind it.
    if (_objects) _world->remove_child(_objects);
    const RunFlow& f = *_flow;
    // The chunks refer to the flow's own simulation and do not own it, so they must not outlive
    // _flow.
    for (auto& ch : Chunk::make_all(f.sim, f.land(), Look::sky(f.theme()).tint, f.night(), f.level_g))
        _chunks.push_back(_world->add_child(std::move(ch)));
    _objects =
        _world->add_child(std::make_unique<Painter>([this](Canvas& c) { RunDraw::world(c, *_flow, &_rig); }));
    // The serial is stored, not the level number; process() compares it with the flow's to learn
    // that the chunks are out of date.
    _built_level = f.level_serial;
}

void Game::_resize(Vec2 vp) {
    // The flow takes the size first, since _layout_panel() reads it back from _flow->vp.
    _flow->resize(vp);
    _sized = true;
    if (_touch) {
        float inset_r = 0;
        // Only inside the shell's layout on a phone: the safe area's right edge.
        if (app && app->has_layout() && Window::is_mobile_build())
            inset_r = std::max(0.0f, app->right_safe_inset());
        _touch->layout(vp, 0, inset_r);
    }
    _layout_panel();
    if (_hud) _hud->queue_redraw();
}

void Game::_cull_chunks() {
    const RunDraw::Columns cols = RunDraw::visible_columns(*_flow);
    // A chunk stays visible if its columns overlap the view, both ends included. With columns 12
    // to 31 in view, a chunk of columns 0 to 9 is hidden and one of 30 to 39 is shown.
    for (Chunk* ch : _chunks) ch->visible = ch->x1 >= cols.x0 && ch->x0 <= cols.x1;
}

void Game::process(double delta) {
    if (!_flow) return;
    RunFlow& f = *_flow;
    // Set before the flow runs, because _touch_view() reports the overlay's mode to it.
    if (_touch) _touch->set_mode("play");
    f.process(delta);
    // The test is >= so that a run not yet in play at that frame is paused as soon as it is.
    // Setting _pause_at to -1 makes this happen once.
    if (_pause_at > 0 && f.frame >= _pause_at && f.mode == RunMode::play) {
        _pause_at = -1;
        f.key_pressed(Key::ESCAPE);
    }
    level_g = f.level_g;
    // Checked right after the step, before the camera and culling below, so that a new level is
    // not shown with the old level's chunks.
    if (f.level_serial != _built_level) {
        _rebuild_chunks();
        _resize(f.vp);
    }
    _sync_panel();
    if (f.hud_dirty) {
        f.hud_dirty = false;
        _hud->queue_redraw();
    }
    // The camera is copied after the step, and culling follows, so both use the state of this same
    // frame.
    _world->transform = f.world_xform();
    _cull_chunks();
    if (!f.shot_path.empty() && f.frame == f.shot_frame && get_tree())
        get_tree()->capture_frame(f.shot_path, true);
}

void Game::draw(Canvas& c) {
    if (!_flow) return;
    const Vec2 vp = c.get_viewport();
    // The node paints nothing itself; the canvas is used to learn the viewport size. After a
    // change the camera and culling are redone at once and do not wait for the next process().
    if (vp != _flow->vp) {
        _resize(vp);
        _world->transform = _flow->world_xform();
        _cull_chunks();
    }
}

// --- panels ------------------------------------------------------------------

void Game::_sync_panel() {
    const RunFlow& f = *_flow;
    // The panel is rebuilt only when the serial changes; hiding and showing it, at the end, needs
    // no rebuild.
    if (f.panel_serial != _built_panel) {
        _built_panel = f.panel_serial;
        if (_panel) {
            _panel->queue_free();
            // Cleared at once, so that when the flow has no new panel, _layout_panel() finds null
            // and returns.
            _panel = nullptr;
        }
        if (f.panel) {
            _panel = _ui->add_child(std::make_unique<PanelRoot>());
            _panel->fill_parent();
            auto* cover = _panel->add_child(std::make_unique<ColorRect>());
            cover->color = Color(0, 0, 0, 0.5f);
            cover->fill_parent();
            auto label = [this](const std::string& text, float size, Color col, float outline) {
                auto* l = _panel->add_child(std::make_unique<Label>());
                l->text = text;
                l->font = _font;
                l->font_size = size;
                l->color = col;
                l->outline_size = outline;
                l->outline_color = Color(0, 0, 0, 1);
                l->align = HAlign::CENTER;
                l->valign = VAlign::CENTER;
                l->direction = TextDirection::RTL;
                l->name = "label";
            };
            // The title must be added before the subtitle: _layout_panel() gives the first label
            // it meets the title's place.
            label(f.panel->title, 54, Color(1, 0.9f, 0.5f), 10);
            label(f.panel->subtitle, 32, Color(1, 0.96f, 0.85f), 8);
            PanelStyle face = plate_face();
            face.shadow_color = Color(0, 0, 0, 0.4f);
            face.shadow_size = 6;
            face.shadow_offset = {0, 4};
            for (size_t i = 0; i < f.panel->entries.size(); ++i) {
                auto* b = add_plate_button(*_panel, f.panel->entries[i].text, _font, 38, face);
                use_plate_text(*b);
                b->name = "button";
                // The index is captured by value and is the entry's position in the flow's panel,
                // which is how the flow knows what was pressed.
                b->on_pressed = [this, i] { _flow->panel_press(i); };
            }
            _layout_panel();
        }
    }
    if (_panel && f.panel) _panel->visible = !f.panel->hidden;
}

void Game::_layout_panel() {
    if (!_panel || !_flow->panel) return;
    const Vec2 vp = _flow->vp;
    const float n = static_cast<float>(_flow->panel->entries.size());
    // The block moves up by 40 for each button to stay roughly centred. On a 1280 by 720 view with
    // three buttons y0 is 360 - 120 - 110 = 130: the title is at 130, the subtitle at 210, and the
    // buttons are at 280, 368 and 456, with x = 410.
    const float y0 = vp.y / 2 - 40 * n - 110;
    int label_i = 0, button_i = 0;
    for (auto& child : _panel->children()) {
        // Children are told apart by type and taken in the order they were added; the dark cover
        // matches neither type and keeps its full size.
        if (auto* l = dynamic_cast<Label*>(child.get())) {
            l->set_rect(label_i++ == 0 ? Rect2{{0, y0}, {vp.x, 70}} : Rect2{{0, y0 + 80}, {vp.x, 44}});
        } else if (auto* b = dynamic_cast<Button*>(child.get())) {
            b->set_rect({{(vp.x - 460) / 2, y0 + 150 + 88.0f * static_cast<float>(button_i++)}, {460, 74}});
        }
    }
}

// --- input -------------------------------------------------------------------

void Game::input(InputEvent& e) {
    if (!_flow) return;
    switch (e.type) {
        case InputEvent::Type::KEY:
            // The event is not marked handled, so the same press can still reach
            // unhandled_input(), where it acts as a command.
            _flow->key_state(e.key, e.pressed);  // every key, for the held state
            break;
        case InputEvent::Type::BACK:
            _flow->back_request();
            e.handled = true;
            break;
        case InputEvent::Type::FOCUS_LOST:
            _flow->app_paused();
            break;
        default:
            break;
    }
}

void Game::unhandled_input(InputEvent& e) {
    // Releases and auto-repeats are dropped, so a key held down counts as one press.
    if (!_flow || e.type != InputEvent::Type::KEY || !e.pressed || e.repeat) return;
    if (_flow->key_pressed(e.key)) e.handled = true;
}

void Game::exit_tree() {
    // The flow is told first, while the nodes and the router are still there.
    if (_flow) _flow->exit();
    _own_router.reset();
}

}  // namespace zumro::plat
