/*
 * Runs one level at a time: a frame's time is cut into fixed simulation steps, and pose, camera,
 * roof fade, sound and HUD state are then derived from the result. The mode decides what happens:
 * only play steps the simulation, while pause and done normally show a panel whose entries lead to
 * a resume, a reload or leaving. Keys, touch and the bot all end in one input record per step.
 * Loading a level resets simulation, camera and panel together, and has to come before the first
 * frame. Serials and the dirty flag tell the outside what changed.
 */
#include "platformer/run_flow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platformer/look.h"
#include "platformer/names.h"

namespace zumro::plat {

namespace {

double toward(double v, double target, double by) {
    return v < target ? std::min(target, v + by) : std::max(target, v - by);
}

bool is_any(Key k, std::initializer_list<Key> keys) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

// printf into a string; the formats here are our own constants.
template <class... A>
std::string format(const char* fmt, A... args) {
    // Longer text is cut at 511 characters, never written past the buffer.
    char buf[512];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}

}  // namespace

const char* mode_word(RunMode m) {
    switch (m) {
        case RunMode::intro:
            return "intro";
        case RunMode::play:
            return "play";
        case RunMode::pause:
            return "pause";
        case RunMode::done:
            return "done";
    }
    return "intro";
}

RunFlow::RunFlow(Env env)
    : fx({.sound = env.sound, .bus = env.music_bus, .buzz = env.buzz, .seed = env.fx_seed}),
      _env(std::move(env)) {}

// --- the level table ---------------------------------------------------------

int RunFlow::level_count() const {
    return _env.levels ? static_cast<int>(_env.levels->size()) : static_cast<int>(LEVELS.size());
}

const PlatLevel& RunFlow::level(int g) const {
    // No range check here: callers keep g inside the table, as load_level does by clamping.
    return _env.levels ? (*_env.levels)[static_cast<size_t>(g)] : LEVELS[static_cast<size_t>(g)];
}

int RunFlow::land() const {
    return lv ? Look::land_index(lv->world) : 0;
}

std::string RunFlow::theme() const {
    return lv && !lv->theme.empty() ? lv->theme : "day";
}

bool RunFlow::last_level() const {
    return level_g + 1 >= level_count();
}

bool RunFlow::last_in_world() const {
    // The last_level test comes first so that level_g + 1 is never looked up past the table. Needs
    // a loaded level.
    return last_level() || level(level_g + 1).world != lv->world;
}

// --- loading -----------------------------------------------------------------

void RunFlow::start(int g, int autoplay_frames) {
    autoplay = std::max(0, autoplay_frames);
    load_level(g);
    // Made after the load, so the bot starts from the level's simulation; later loads rebuild it
    // in load_level.
    if (autoplay > 0) bot = std::make_unique<Bot>(sim);
}

void RunFlow::load_level(int g) {
    level_g = std::clamp(g, 0, std::max(0, level_count() - 1));
    lv = &level(level_g);
    Look::set_world(lv->world);
    // A fresh simulation also drops gems, hearts and deaths, so a restart is rated from zero.
    sim = Sim();
    sim.load_rows(lv->rows);
    // Grows on a restart too, where level_g stays the same and wouldn't show that the level was
    // reloaded.
    ++level_serial;
    // Without this the first picture would blend from the old level's position to the new start.
    prev_pos = sim.pos;
    mode = RunMode::intro;
    mode_t = 0;
    acc = 0;
    fx.particles.clear();
    cover_fade = 0;
    _close_panel();
    cam = {sim.pos.x, sim.pos.y};
    fx.level_loaded(*lv, land());
    // Called with the unchanged size for its side effect: the cleared signature forces the HUD to
    // be redrawn even if all its numbers match.
    resize(vp);
    if (bot) bot = std::make_unique<Bot>(sim);
}

void RunFlow::resize(Vec2 viewport) {
    vp = viewport;
    // The view is always VIEW_ROWS tiles high; a wider window shows more columns instead of larger
    // tiles.
    zoom = vp.y / (VIEW_ROWS * TILE);
    hud_sig.clear();
    hud_dirty = true;
}

// --- the frame ---------------------------------------------------------------

void RunFlow::process(double dt) {
    ++frame;
    anim += dt;
    mode_t += dt;
    steps_this_frame = 0;
    // Switched before the step below, so play starts within this same frame.
    if (mode == RunMode::intro && mode_t > INTRO_S) mode = RunMode::play;
    if (mode == RunMode::play) {
        _step_frame(dt);
        if (autoplay > 0 && frame > autoplay) autoplay = 0;
    }
    // Read after stepping, because the steps may have finished the level.
    const bool playing = mode == RunMode::play;
    _update_pose(dt);
    fx.footsteps(dt, sim, playing, cover_fade, land());
    fx.move_particles(dt);
    fx.emit(sim, playing, frame);
    fx.decay(dt);
    _update_camera(dt);
    _update_cover(dt);
    fx.music_mood(cover_fade, mode == RunMode::pause);
    _update_hud_sig();
}

void RunFlow::_step_frame(double dt) {
    // After a long stall at most 0.25 s is caught up and the rest is dropped, so one slow frame
    // can't cause ever more steps. Normally the remainder carries over: 0.04 s from empty runs 2
    // steps and leaves about 0.0067 s.
    acc = std::min(acc + dt, MAX_BACKLOG_S);
    // The small allowance keeps a whole backlog of 0.25 s at 15 steps
    // although 15 subtractions of 1/60 do not quite reach it in doubles.
    constexpr double EPS = 1e-9;
    while (acc >= STEP_S - EPS) {
        // The allowance can let the last subtraction end just below zero; the floor keeps that
        // error out of later frames.
        acc = std::max(0.0, acc - STEP_S);
        prev_pos = sim.pos;
        // Ground contact and fall speed must be taken before the step changes them; after_step
        // recognises a landing by comparing.
        const bool was_on_ground = sim.on_ground;
        const double vy = sim.vel.y;
        const PlatInput in = autoplay > 0 && bot ? bot->inputs() : player_input();
        sim.step(in);
        ++steps_this_frame;
        // Cleared per step, not per frame: a tap in a frame without a step waits for the next one,
        // and a frame with several steps uses it once.
        tap_latch = {};
        fx.after_step(sim, was_on_ground, vy);
        if (sim.state == PlatState::done) {
            _finish();
            break;
        }
    }
}

// Fills four slots in the order left, right, the space/up group, down. Touch state and latched
// taps are merged by index, so they must keep the same order.
PlatInput RunFlow::player_input() const {
    auto held = [this](std::initializer_list<Key> keys) {
        for (Key k : keys)
            if (_keys.test(static_cast<size_t>(k))) return true;
        return false;
    };
    std::array<bool, 4> on = {held({Key::LEFT, Key::A}), held({Key::RIGHT, Key::D}),
                              held({Key::SPACE, Key::UP, Key::W, Key::Z}), held({Key::DOWN, Key::S})};
    // While the buttons are being arranged, fingers move them and must not steer the hero.
    if (const std::optional<TouchView> t = _touch(); t && t->play && !t->arranging)
        for (size_t i = 0; i < on.size(); ++i) on[i] = on[i] || t->held[i] || tap_latch[i];
    return {on[0], on[1], on[2], on[3]};
}

std::optional<TouchView> RunFlow::_touch() const {
    if (!_env.touch) return std::nullopt;
    return _env.touch();
}

Vec2f RunFlow::shown_pos() const {
    const double dx = sim.pos.x - prev_pos.x, dy = sim.pos.y - prev_pos.y;
    // More than 120 px in one step is a jump to another place, not motion; blending would sweep
    // the hero across the level.
    if (dx * dx + dy * dy > 120.0 * 120.0) return sim.pos;
    // The share of the next step already waiting in acc: 0.0067 s gives 0.4, so the hero is drawn
    // 40 percent of the way from prev_pos to pos.
    const double f = std::clamp(acc * 60, 0.0, 1.0);
    return {static_cast<float>(prev_pos.x + dx * f), static_cast<float>(prev_pos.y + dy * f)};
}

void RunFlow::_update_pose(double dt) {
    const double vx = std::fabs(sim.vel.x);
    const bool moving = vx > 30 && sim.on_ground;
    // Walking blends in within 1/9 s and out within 1/6 s.
    rig_walk = moving ? toward(rig_walk, 1, 9 * dt) : toward(rig_walk, 0, 6 * dt);
    rig_air = toward(rig_air, sim.on_ground ? 0 : 1, 10 * dt);
    // The swing follows the speed, 250 px/s giving 25 per second; at rest it goes on at 3.
    rig_phase += (moving ? std::clamp(0.1 * vx, 8.0, 34.0) : 3.0) * dt;
}

void RunFlow::_update_camera(double dt) {
    const Vec2 half = half_view();
    const Vec2f shown = shown_pos();
    // Aims 90 px ahead of the hero's facing and 150 px above him, since y points down.
    const double tx = shown.x + sim.facing * 90.0, ty = shown.y - 150.0;
    // The clamp matters on slow frames: at 0.25 s the factor would be 1.5 and throw the camera
    // past its target.
    cam.x += (tx - cam.x) * std::clamp(6 * dt, 0.0, 1.0);
    cam.y += (ty - cam.y) * std::clamp(4 * dt, 0.0, 1.0);
    const double w = sim.w() * TILE, h = sim.h() * TILE;
    // In a level narrower than the view both bounds become half.x, which pins its left edge to the
    // view's and keeps the clamp's bounds in order.
    cam.x = std::clamp(cam.x, static_cast<double>(half.x), std::max<double>(half.x, w - half.x));
    cam.y = std::clamp(cam.y, static_cast<double>(half.y), std::max<double>(half.y, h - half.y));
    // A new direction every frame, even with no shake; world_xform scales it by the amplitude.
    const double u = fx.uniform(-1, 1), v = fx.uniform(-1, 1);
    shake_uv = Vec2(u, v);
}

Xform2D RunFlow::world_xform() const {
    const float z = static_cast<float>(zoom);
    // Puts the camera point at the middle of the viewport. Shake is in world pixels, so it is
    // zoomed as well.
    const Vec2 pos = vp / 2.0f - Vec2(cam) * z + shake_uv * static_cast<float>(fx.shake) * z;
    return {z, 0, 0, z, pos.x, pos.y};
}

void RunFlow::_update_cover(double dt) {
    const int col = Sim::tile_of(sim.pos.x);
    const std::vector<bool>& cover = sim.tunnel_cover();
    // A column outside the level counts as open sky.
    const bool covered = col >= 0 && col < static_cast<int>(cover.size()) && cover[static_cast<size_t>(col)];
    cover_fade = toward(cover_fade, covered ? 1 : 0, 2.5 * dt);
}

void RunFlow::_update_hud_sig() {
    const std::array<int, 4> sig = {sim.hearts, sim.gems_taken, static_cast<int>(mode),
                                    mode == RunMode::intro ? static_cast<int>(mode_t * 30) : 0};
    // Lengths are compared too, so a signature emptied by resize always counts as changed.
    if (std::equal(sig.begin(), sig.end(), hud_sig.begin(), hud_sig.end())) return;
    hud_sig.assign(sig.begin(), sig.end());  // no allocation once it has held four
    hud_dirty = true;
}

// --- finishing ---------------------------------------------------------------

int RunFlow::star_rule(int gems, int got, int deaths) {
    if (deaths == 0 && got >= gems) return 3;
    // Sixty percent in whole numbers: of 7 gems, 5 are enough (50 >= 42) and 4 are not (40 < 42).
    if (deaths <= 1 && got * 10 >= gems * 6) return 2;
    return 1;
}

std::string RunFlow::star_text(int stars) {
    std::string s;
    for (int i = 0; i < 3; ++i) s += i < stars ? "★" : "☆";
    return s;
}

void RunFlow::_finish() {
    mode = RunMode::done;
    mode_t = 0;
    // Must be set before the result panel opens, whose title prints it.
    stars_got = star_rule(lv->gems, sim.gems_taken, sim.deaths);
    if (Progress* p = _env.progress) {
        const std::string key = "p" + std::to_string(level_g + 1);
        const auto it = p->plat_stars.find(key);
        // Only a better result replaces the stored one; a level without an entry counts as 0. Keys
        // start at 1, so the first level is "p1".
        if (stars_got > (it == p->plat_stars.end() ? 0 : it->second)) p->plat_stars[key] = stars_got;
        p->save_to();
    }
    fx.finished({sim.pos.x, sim.pos.y}, last_level(), last_in_world());
    _open_result_panel();
}

// --- panels ------------------------------------------------------------------

void RunFlow::_close_panel() {
    // The serial stays put when no panel was open, so it marks real changes only.
    if (!panel) return;
    panel.reset();
    ++panel_serial;
}

void RunFlow::_open_pause_panel() {
    RunPanel p;
    p.kind = RunPanel::Kind::pause;
    p.title = "متوقف مؤقتاً";
    p.subtitle = lv->name;
    // The first entry is what Enter presses, so the order matters: resume here, and in the result
    // panel the next level if there is one.
    p.entries.push_back({"متابعة", PanelAct::resume});
    if (const std::optional<TouchView> t = _touch(); t && t->shown)
        p.entries.push_back({"ترتيب الأزرار", PanelAct::arrange});
    p.entries.push_back({"إعادة المرحلة", PanelAct::restart});
    p.entries.push_back({"قائمة المراحل", PanelAct::leave});
    panel = std::move(p);
    ++panel_serial;
}

void RunFlow::_open_result_panel() {
    RunPanel p;
    p.kind = RunPanel::Kind::result;
    p.title = result_title();
    p.subtitle = result_subtitle();
    if (!last_level()) p.entries.push_back({"المرحلة التالية", PanelAct::next});
    p.entries.push_back({"إعادة المرحلة", PanelAct::restart});
    p.entries.push_back({"قائمة المراحل", PanelAct::leave});
    panel = std::move(p);
    ++panel_serial;
}

std::string RunFlow::isolated(int n) {
    // Wraps the number in a left-to-right isolate and its closing mark, so that it keeps its order
    // and place within right-to-left text.
    return "\u2066" + std::to_string(n) + "\u2069";
}

std::string RunFlow::result_title() const {
    const std::string stars = star_text(stars_got);
    // Tested first, because the last level also ends its world and would otherwise get the world's
    // title.
    if (last_level()) return "مبروك! خلّصت كل المراحل " + stars;
    if (last_in_world()) {
        const int w = std::clamp(lv->world, 0, Names::WORLDS - 1);
        return "خلّصت " + std::string(Names::LANDS[static_cast<size_t>(w)]) + "! " + stars;
    }
    return "خلصت المرحلة! " + stars;
}

std::string RunFlow::result_subtitle() const {
    return "الألماس: " + isolated(sim.gems_taken) + " من " + isolated(lv->gems) +
           "      المحاولات الفاشلة: " + isolated(sim.deaths);
}

std::string RunFlow::intro_title() const {
    const int w = std::clamp(lv ? lv->world : 0, 0, Names::WORLDS - 1);
    return std::string(Names::LANDS[static_cast<size_t>(w)]) + " — " + (lv ? lv->name : std::string());
}

std::string RunFlow::intro_line() const {
    return "المرحلة " + isolated(lv ? lv->n : level_g + 1);
}

std::string RunFlow::gem_count_text() const {
    return format("%d/%d", sim.gems_taken, lv ? lv->gems : 0);
}

void RunFlow::_pause() {
    // The time left in acc stays untouched, so play resumes from the same point between two steps.
    mode = RunMode::pause;
    _open_pause_panel();
}

void RunFlow::_resume() {
    _close_panel();
    mode = RunMode::play;
}

void RunFlow::panel_press(size_t i) {
    if (!panel || i >= panel->entries.size()) return;
    fx.click();
    // The act is passed by value: resuming or loading destroys the panel, and the entry with it,
    // while _run is still working.
    _run(panel->entries[i].act);
}

void RunFlow::_run(PanelAct act) {
    switch (act) {
        case PanelAct::resume:
            _resume();
            break;
        case PanelAct::arrange:
            if (_env.begin_arrange) _env.begin_arrange();
            break;
        case PanelAct::restart:
            load_level(level_g);
            break;
        case PanelAct::next:
            load_level(level_g + 1);
            break;
        case PanelAct::leave:
            leave();
            break;
    }
}

void RunFlow::leave() {
    // Only asks the host to leave; sounds and the music filter are cleaned up in exit.
    if (_env.leave) _env.leave();
}

void RunFlow::exit() {
    fx.left();
}

// --- input -------------------------------------------------------------------

void RunFlow::key_state(Key k, bool down) {
    const int i = static_cast<int>(k);
    // Index 0 and codes beyond the set are ignored; setting a bit past the end would throw.
    if (i > 0 && i < static_cast<int>(_keys.size())) _keys.set(static_cast<size_t>(i), down);
}

// Returns whether the key was used, so an unused one, such as Escape during the intro, can be
// handled elsewhere.
bool RunFlow::key_pressed(Key k) {
    if (is_any(k, {Key::ENTER, Key::KP_ENTER})) {
        // A panel hidden while the buttons are arranged takes no key.
        if (!panel || panel->hidden || panel->entries.empty()) return false;
        panel_press(0);
        return true;
    }
    if (is_any(k, {Key::ESCAPE, Key::P})) {
        switch (mode) {
            case RunMode::intro:
                return false;
            case RunMode::play:
                _pause();
                return true;
            case RunMode::pause:
                _resume();
                return true;
            case RunMode::done:
                leave();
                return true;
        }
    }
    if (k == Key::R && mode == RunMode::play) {
        load_level(level_g);
        return true;
    }
    return false;
}

// Unlike Escape, going back while paused leaves the level instead of resuming.
void RunFlow::back_request() {
    if (mode == RunMode::play)
        _pause();
    else if (mode == RunMode::pause || mode == RunMode::done)
        leave();
}

void RunFlow::app_paused() {
    release_keys();
    if (mode == RunMode::play) _pause();
}

void RunFlow::touch_pressed(std::string_view name) {
    if (name == "menu") {
        if (mode == RunMode::play)
            _pause();
        else if (mode == RunMode::pause)
            _resume();
        return;
    }
    // Remembers a tap so that one released again before the next step still counts.
    for (size_t i = 0; i < STEP_BUTTONS.size(); ++i)
        if (name == STEP_BUTTONS[i]) tap_latch[i] = true;
}

void RunFlow::arrange_changed(bool on) {
    if (on) {
        // Must be noted before _pause changes the mode: arranging begun from the pause panel
        // returns to it, arranging begun in play resumes play.
        arrange_from_pause = mode == RunMode::pause;
        if (mode == RunMode::play) _pause();
        if (panel) panel->hidden = true;
        return;
    }
    if (arrange_from_pause) {
        if (panel) panel->hidden = false;
    } else if (mode == RunMode::pause) {
        _resume();
    }
}

void RunFlow::arranged(const TouchOffsets& offsets) {
    if (!_env.progress) return;
    _env.progress->set_touch_offsets(offsets);
    _env.progress->save_to();
}

}  // namespace zumro::plat
