/*
 * Builds the parts of the dig scene, joins them to DigFlow through one Env, and then passes ticks,
 * frames, input and drawing on to it. ready() makes everything in order of need, and the tick,
 * frame, input and draw callbacks do nothing until _flow exists. process() runs the flow first,
 * then places the camera and feeds the terrain; draw() uses the _feet and _delta that process()
 * left behind. Host and TouchLink carry the flow's requests back to the node and the touch
 * overlay.
 */
#include "scripts/main.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas.h"
#include "engine/cmdline.h"
#include "engine/files.h"
#include "engine/font.h"
#include "engine/scene_tree.h"
#include "engine/window.h"
#include "scripts/assets.h"
#include "scripts/audio.h"
#include "scripts/dig_camera.h"
#include "scripts/dig_draw.h"
#include "scripts/dig_look_seams.h"
#include "scripts/mixer_backend.h"
#include "scripts/terrain.h"
#include "scripts/terrain_tools.h"
#include "scripts/touch_controls.h"

namespace zumro::dig {

using V = ::zumro::Vec2;

// What only the node can do for the flow.
struct DigScene::Host : DigHost {
    // Borrowed: the scene owns this object, so the reference outlives its use.
    DigScene& s;
    explicit Host(DigScene& scene) : s(scene) {}
    // With a shell, leaving returns to its menu; stand-alone there is nothing to return to, so it
    // quits.
    void leave() override {
        if (s.app)
            s.app->back_to_menu();
        else
            quit();
    }
    void quit() override {
        if (s.get_tree()) s.get_tree()->quit();
    }
    void story_done() override {
        if (s.story_done) s.story_done();
    }
    void save_screenshot() override {
        if (s.get_tree()) s.get_tree()->capture_frame("screenshot.png", false);
    }
    void toggle_fullscreen(bool) override {
        // Stand-alone the node cannot reach the window; the shell can.
        if (s.app) s.app->toggle_fullscreen();
    }
    void capture_shot(const std::string& path) override {
        if (s.get_tree()) s.get_tree()->capture_frame(path, true);
    }
    // Does nothing if called before _flow is set, since _apply_layout() checks for that.
    void relayout() override { s._apply_layout(); }
};

// The touch overlay as the flow sees it.
struct DigScene::TouchLink : DigTouch {
    TouchControls& t;
    explicit TouchLink(TouchControls& tc) : t(tc) {}
    bool visible() const override { return t.visible; }
    std::string mode() const override { return t.mode(); }
    bool is_held(const std::string& name) const override { return t.is_held(name); }
    void set_mode(const std::string& m) override { t.set_mode(m); }
    void set_hidden(const std::vector<std::string>& names) override {
        // Compares first, so asking again with the same names does not reach set_hidden().
        if (names != t.hidden_names()) t.set_hidden(names);
    }
    void show_note(const std::string& text) override { t.show_note(text); }
    // Written to the shared touch settings, not to this overlay alone.
    void set_gear(int gear) override { TouchControls::settings().gear_no = gear; }
    void hide() override { t.visible = false; }
    bool arranging() const override { return t.arrange(); }
};

// Defined here because the header only forward-declares several of the types held by unique_ptr,
// and destroying them needs the full types.
DigScene::DigScene() = default;

DigScene::~DigScene() {
    _flow.reset();  // waits for a running generation before the pool goes
}

void DigScene::ready() {
    // Zero point of now_ms: a start at 5,000,000 us read at 5,250,000 us gives 250 ms.
    _start_us = _clock.ticks_usec();
    // A tree that already has a router keeps it. One made here is dropped in exit_tree().
    if (!get_tree()->input_router) _own_router = std::make_unique<InputRouter>(*get_tree());
    DigOptions opt = DigOptions::read(CmdLine::words());
    for (const std::string& n : opt.notes) std::printf("dig: %s\n", n.c_str());

    _font = Assets::arabic_font(600);
    // The shell's audio is borrowed; without it, the scene adds an Audio child of its own. Either
    // way _audio is a bare pointer that is not freed here.
    _audio = app ? app->audio() : nullptr;
    if (!_audio) _audio = add_child(std::make_unique<Audio>(std::make_unique<MixerBackend>()));
    auto now_ms = [this] { return static_cast<int64_t>((_clock.ticks_usec() - _start_us) / 1000); };
    _sound = std::make_unique<LookSound>(*_audio, now_ms);
    // The order matters: the effects take the sound's direction, and the speed test takes the
    // effects.
    _fx = std::make_unique<LookFx>(_sound->direction);
    _speed = std::make_unique<LookSpeed>(*_fx);
    _speed->adapter_name = [] { return Window::current_adapter_name(); };
    _speed->device_name = [] { return Window::device_name(); };
    _speed->canvas_size = [this] { return _view; };
    _look = std::make_unique<LookTerrain>();
    _cam = std::make_unique<DigCamera>();
    _terrain = std::make_unique<Terrain>();
    _terrain->build();
    _draw = std::make_unique<DigDraw>(&_sound->direction);
    _draw->font = _font;
    _pool = std::make_unique<WorkerPool>(World::step_workers());
    _host = std::make_unique<Host>(*this);

    const bool shown = opt.touch || Window::is_mobile_build();
    // A shell with the touch UI gets the overlay even when it starts hidden. If neither condition
    // holds, _touch and _touch_link stay null, and so does env.touch.
    if (shown || (app && app->touch_ui())) {
        auto t = std::make_unique<TouchControls>();
        t->kind = "physics";
        t->font = _font;
        t->visible = shown;
        t->layer = UiLayer::LAYER + 1;
        _touch = add_child(std::move(t));
        _touch_link = std::make_unique<TouchLink>(*_touch);
        // These callbacks use _flow unchecked, and it is made further down, so nothing may press
        // or arrange the overlay before ready() is done.
        _touch->on_pressed = [this](std::string_view name) { _flow->touch_pressed(std::string(name)); };
        _touch->on_arranged = [this] { _flow->arranged(TouchControls::settings().offsets); };
        _touch->on_arrange_changed = [this](bool on) { _flow->arrange_changed(on); };
    }

    DigFlow::Env env;
    env.shell_progress = app ? &app->progress() : nullptr;
    env.save_path = save_path.empty() ? Progress::path_in(Files::data_dir(), Progress::FILE_NAME) : save_path;
    env.story_done = story_done;
    env.story_level = story_level;
    // The Env holds bare pointers to objects the scene owns. They must all exist by now and
    // outlive _flow, which the destructor drops first.
    env.sound = _sound.get();
    env.fx = _fx.get();
    env.speed = _speed.get();
    env.look = _look.get();
    env.host = _host.get();
    env.touch = _touch_link.get();
    env.pool = _pool.get();
    env.headless = Window::is_headless();
    env.mobile = Window::is_mobile_build();
    env.now_ms = now_ms;
    env.body_seed = _clock.ticks_usec();
    _flow = std::make_unique<DigFlow>(std::move(env));
    _flow->ui.setup(_font);

    // no_rig always wins; otherwise the shell's hero_puppet setting decides, and a stand-alone
    // start asks for the rig.
    const bool rig = !opt.no_rig && (!app || app->progress().hero_puppet);
    _draw->load({}, rig);
    // Reads what load() produced, not what was asked for: the rig may be null.
    _sound->has_rig = _draw->rig != nullptr;
    // Uses the default 1280 by 720 until draw() sees the real viewport.
    _apply_layout();
    // Moves opt away, so every read of it has to come before this line.
    _flow->start(std::move(opt));
}

void DigScene::exit_tree() {
    _own_router.reset();
}

void DigScene::_apply_layout() {
    if (!_flow) return;
    _flow->ui.relayout(_view, 0, 0);
    if (_touch) _touch->layout(_view, 0, 0);
}

void DigScene::physics_process(double dt) {
    if (_flow) _flow->tick(dt);
}

dig::Vec2 DigScene::pabo_shown() const {
    const DigFlow& f = *_flow;
    if (!f.pabo) return {};
    // Without a tree the fraction is 1.0. With no digger at all, the zero position has already
    // been returned.
    const double k = get_tree() ? get_tree()->physics_fraction() : 1.0;
    return TerrainTools::pabo_shown(f.state.pabo_prev, f.pabo->pos, k);
}

void DigScene::_follow_camera(double delta) {
    const DigFlow& f = *_flow;
    // Set first: the camera below, _feed_terrain() and draw() all use this one position, so they
    // agree within a frame.
    _feet = pabo_shown();
    const CellXY cam = f.opt.cam ? CellXY{f.opt.cam->x, f.opt.cam->y} : CellXY{-1, -1};
    if (f.world.get() != _shown_world) {  // a new level: no glide from the last one
        _shown_world = f.world.get();
        _cam->setup(f.world->W, f.world->H);
        _cam->snap_next();
    }
    _cam->follow(delta, TerrainTools::shown_centre(_feet), cam, f.state.shake, _view);
}

void DigScene::_feed_terrain() {
    const DigFlow& f = *_flow;
    const DigSceneState& s = f.state;
    _terrain->upload(*f.world);
    _terrain->set_ambient(s.ambient);
    // Without a digger the lamp faces 1, and without a run the air below counts as full.
    const int facing = f.pabo ? f.pabo->facing : 1;
    _terrain->set_frame(TerrainTools::lamp_pos(TerrainTools::shown_centre(_feet), facing), s.anim,
                        s.flash * 0.5);
    _terrain->set_quality(s.quality);
    _terrain->set_light_radius(TerrainTools::lamp_radius(s.dev_mode, f.run ? f.run->air_fraction() : 1.0));
}

void DigScene::process(double delta) {
    if (!_flow) return;
    DigFlow& f = *_flow;
    _fps_acc += delta;
    ++_fps_frames;
    // Averages over at least half a second: 30 frames in 0.5 s show as 60.
    if (_fps_acc >= 0.5) {
        f.fps = _fps_frames / _fps_acc;
        _fps_acc = 0;
        _fps_frames = 0;
    }
    // Worked out again each frame because the camera can move under a resting mouse. It uses the
    // camera as last placed, since the camera follows only after the flow's frame.
    f.mouse_world = _cam->to_world(_mouse_screen, _view);
    _delta = delta;
    const bool was_loading = f.state.loading;
    f.frame(delta);
    // frame() can start or finish loading, so both the old and the new state are checked. The two
    // calls below also dereference the world.
    if (was_loading || f.state.loading || !f.world) return;
    _follow_camera(delta);
    _feed_terrain();
}

void DigScene::input(InputEvent& e) {
    if (!_flow) return;
    switch (e.type) {
        case InputEvent::Type::BACK:
            _flow->back_request();
            e.handled = true;
            break;
        case InputEvent::Type::QUIT:
            _flow->close_requested();
            break;
        case InputEvent::Type::FOCUS_LOST:
            // Releases made while the window is out of focus may not arrive, so held keys and
            // buttons are cleared or they would stay down.
            _flow->held.reset();
            _flow->mouse_left = _flow->mouse_right = false;
            _flow->focus_lost();
            break;
        case InputEvent::Type::MOUSE_MOTION:
            if (!e.emulated) _mouse_screen = e.pos;
            break;
        case InputEvent::Type::MOUSE_BUTTON:
            // A copy of a touch must neither press the digging buttons nor move the mouse
            // position.
            if (e.emulated) break;
            _mouse_screen = e.pos;
            if (e.button == MouseButton::LEFT) _flow->mouse_left = e.pressed;
            if (e.button == MouseButton::RIGHT) _flow->mouse_right = e.pressed;
            break;
        default:
            break;
    }
}

void DigScene::unhandled_input(InputEvent& e) {
    if (!_flow || e.type != InputEvent::Type::KEY) return;
    _flow->key_event(e.key, e.pressed, e.repeat, true);
    // Releases and repeats are marked handled as well as presses.
    e.handled = true;
}

void DigScene::draw(Canvas& c) {
    if (!_flow) return;
    const V vp = c.get_viewport();
    // A size change is noticed here, and the UI and overlay are laid out again before anything is
    // drawn.
    if (vp != _view) {
        _view = vp;
        _apply_layout();
    }
    c.set_layer(-1);
    c.draw_rect({{0, 0}, vp}, CLEAR);
    DigFlow& f = *_flow;
    // While the next world is made, the terrain keeps its last picture
    // behind the loading panel and nothing moves over it.
    if (f.world && _shown_world) {
        c.set_layer(Canvas::WORLD_LAYER);
        c.set_view(Canvas::WORLD_LAYER, _cam->view(vp));
        _terrain->draw(c, _cam->visible(vp));
        if (!f.state.loading) {
            DigBodies b = bodies_of(f);
            _draw->draw(c, b, f.state, _feet, _delta);
        }
    }
    c.set_layer(UiLayer::LAYER);
    c.reset_transform();
    f.ui.draw(c);
}

}  // namespace zumro::dig
