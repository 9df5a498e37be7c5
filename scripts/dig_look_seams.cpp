/*
 * Passes DigFlow's calls for sound, effects, the speed test and terrain on to the classes that do
 * the work. Each class keeps an unowned pointer to the flow from attach(), so the flow must
 * outlive their use, and the level objects are looked up again on each call because a new game can
 * replace them. LookFx and LookSpeed need attach() before their working calls, while LookSound's
 * per-frame methods and LookTerrain do nothing until then.
 */
#include "scripts/dig_look_seams.h"

#include <cstdio>

#include "scripts/terrain_tools.h"

namespace zumro::dig {

DigBodies bodies_of(DigFlow& f) {
    // Plain pointers without ownership, null where the flow holds no object. Use them within one
    // call and don't store them.
    return {f.world.get(), f.pabo.get(), f.rocks.get(), f.creatures.get(), f.run.get()};
}

// ------------------------------------------------------------------- sound

LookSound::LookSound(Audio& audio, std::function<int64_t()> now_ms, uint64_t seed)
    : service(audio), direction(&service, nullptr, std::move(now_ms), seed), _a(audio) {}

void LookSound::attach(DigFlow& f) {
    _f = &f;
    // The direction is constructed with null fields and gets the scene's state only here.
    direction.fields = &f.state;
}

double LookSound::volume(const std::string& bus) {
    // find() rather than operator[], which would insert an entry for an unknown bus; such a bus
    // reads as full volume.
    auto it = _a.volumes.find(bus);
    return it == _a.volumes.end() ? 1.0 : it->second;
}

void LookSound::frame(double delta) {
    if (_f) direction.update_audio(delta, bodies_of(*_f));
}

void LookSound::footsteps(double dt) {
    if (_f) direction.footsteps(dt, bodies_of(*_f), has_rig);
}

// ----------------------------------------------------------------- effects

void LookFx::attach(DigFlow& f) {
    _f = &f;
    // Each attach builds a new DigEffects, so its picture flags and random sequence start over,
    // while the particles stay in the flow's state.
    effects = std::make_unique<DigEffects>(f.state, _sound, _seed);
    effects->hard_rock_hint = [&f] { f.hard_rock_hint(); };
}

void LookFx::on_pabo_event(Pabo::Event e) {
    // A named local, because the effects take DigBodies by non-const reference and a temporary
    // would not bind.
    DigBodies b = _b();
    effects->on_pabo_event(e, b);
}

void LookFx::die(const std::string& message) {
    DigBodies b = _b();
    effects->die(message, b);
}

void LookFx::respawn() {
    DigBodies b = _b();
    effects->respawn(b);
}

void LookFx::drop_tnt(Vec2 p, Vec2 v) {
    DigBodies b = _b();
    effects->drop_tnt(p, v, b);
}

void LookFx::world_reactions() {
    DigBodies b = _b();
    effects->world_reactions(b);
}

void LookFx::step_boulders(double dt) {
    DigBodies b = _b();
    effects->step_boulders(dt, b);
}

void LookFx::step_particles(double dt) {
    effects->step_particles(dt);
}

void LookFx::spawn_dirt(Vec2 p, int count) {
    effects->spawn_dirt(p, count);
}

void LookFx::spawn_puff(Vec2 p, bool smoke, double size, double rise) {
    effects->spawn_puff(p, smoke, size, rise);
}

// -------------------------------------------------------------- speed test

void LookSpeed::attach(DigFlow& f) {
    _f = &f;
    speed.record = f.progress;
    speed.save = [&f] { f.save(); };
    // Standing alone, the scene is a developer start: its lines go out.
    if (!f.has_shell()) speed.print = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    // -1 stands for no quality given in the options.
    speed.forced_quality = f.opt.quality.value_or(-1);
    speed.auto_speed = f.opt.speedtest;
}

void LookSpeed::bench_upkeep() {
    DigBodies b = bodies_of(*_f);
    if (_fx.effects) speed.bench_tick(b, *_fx.effects);
}

// True only on the frame that completes the bench; a missing world or a measurement still in
// progress gives false.
bool LookSpeed::bench_frame(double delta) {
    if (!speed.bench || !_f->world) return false;
    if (!speed.record_frame(delta, _f->world->last_step_us)) return false;
    switch (speed.finish_bench(_f->state, _f->creatures_on)) {
        case SpeedTest::Next::QUIT:
            // Without a host there is nothing to quit, yet the bench still counts as finished.
            if (_f->env.host) _f->env.host->quit();
            break;
        case SpeedTest::Next::NEW_GAME:
            _f->new_game();
            break;
        case SpeedTest::Next::NOTHING:
            break;
    }
    return true;
}

void LookSpeed::watch_quality(double delta) {
    const std::string said = speed.watch(delta, _f->state, !_f->opt.shot_path.empty());
    if (!said.empty()) _f->ui.flash_message(said, SpeedTest::LOWERED_SECONDS);
}

void LookSpeed::start() {
    // A second start during a running test is ignored, so its progress is kept.
    if (speed.speed_active) return;
    speed.start(_f->state, _f->creatures_on);
    _f->ui.hide_panel();
    _f->new_game();
}

void LookSpeed::stop_unfinished() {
    if (!speed.speed_active) return;
    speed.end(false, _f->state, _f->creatures_on);
    // Read before new_game(), which may change the loading state. If a phase's world was still
    // being made, installed() sees the flag when it arrives, clears it and asks for another game;
    // the installation after that proceeds normally.
    _regenerate = _f->state.loading;  // the phase's world must not stay
    _f->new_game();
}

bool LookSpeed::take_result() {
    if (!speed.speed_show_result) return false;
    // Cleared on reading, so each result is reported once.
    speed.speed_show_result = false;
    return true;
}

void LookSpeed::show_result() {
    // Each callback is optional: an unset canvas counts as 1280 by 720, and unset names are left
    // empty.
    const zumro::Vec2 size = canvas_size ? canvas_size() : zumro::Vec2{1280, 720};
    const SpeedScreen s =
        speed.result_screen(device_name ? device_name() : "", adapter_name ? adapter_name() : "",
                            static_cast<int>(size.x), static_cast<int>(size.y), _f->state.quality);
    _f->state.mode = "speed";
    _f->ui.show_panel(s.title, s.body, s.rows, -1, s.footer);
}

void LookSpeed::installed() {
    // Comes first and returns, so neither the bench nor the automatic test begins on a world about
    // to be replaced.
    if (_regenerate) {
        _regenerate = false;
        _f->new_game();
        return;
    }
    // _bench_begun limits this to the first suitable world, so later new games don't start the
    // bench again.
    if (_f->opt.bench && !_bench_begun && !speed.speed_active) {
        _bench_begun = true;
        speed.bench = true;
    }
    if (speed.auto_speed && !speed.speed_active) {
        // Cleared before start(), whose new_game() leads to another installed world that must not
        // launch the test again.
        speed.auto_speed = false;
        start();
    }
}

// ----------------------------------------------------------------- terrain

void LookTerrain::scatter_rocks(int n) {
    if (_f && _f->world && _f->rocks)
        TerrainTools::scatter_rocks(*_f->world, *_f->rocks, n, _f->state.seed_v);
}

void LookTerrain::sandbox(Vec2 mouse, bool left, bool right) {
    if (!_f || !_f->world) return;
    // With both buttons held, painting wins over carving.
    if (left)
        TerrainTools::paint(*_f->world, mouse, tool_mat);
    else if (right)
        TerrainTools::carve_at(*_f->world, mouse);
}

void LookTerrain::sandbox_key(Key k) {
    // Maps the number keys to 1, 2, 3 and so on, relying on consecutive Key values: NUM_3 gives 3.
    // A negative answer leaves the current material in place.
    const int m = TerrainTools::material_for_key(static_cast<int>(k) - static_cast<int>(Key::NUM_1) + 1);
    if (m >= 0) tool_mat = m;
}

}  // namespace zumro::dig
