/*
 * Runs one visit to the race mode as a state machine: intro, play, pause, then done or fail. frame
 * feeds real time into fixed sim steps; each step applies the pedals, turns the sim's events into
 * sound and effects, and hands an ended attempt to the finish methods, which pay coins, save and
 * show a result panel. Panel presses, keys and touch lead back to load_level, which resets
 * everything belonging to an attempt. Whoever draws the panel watches panel_serial to learn that
 * it changed.
 */
#include "racing/race_flow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "racing/cars.h"
#include "racing/levels_data.h"
#include "scripts/progress.h"

namespace zumro::race {

using Paint = zumro::Color;

namespace {

// A step is still taken when rounding left the accumulator a hair short of
// one (frame times from a real clock are not exact sixtieths).
constexpr double STEP_SLACK = 1e-9;

constexpr Paint COIN_GOLD{1, 0.85f, 0.3f};
constexpr Paint CAN_GREEN{0.4f, 1, 0.5f};

// Rounds towards minus infinity, so -5 px gives -1; callers keep negative distances out
// themselves.
int64_t floor_div10(double x) {
    return static_cast<int64_t>(std::floor(x / 10.0));
}

}  // namespace

// Two generators: _rng draws only the endless seeds and _fx only the effects, so the number of
// sparks in one run cannot change the next track. The XOR gives the two different starting points.
RaceFlow::RaceFlow(RaceFlowEnv env) : _env(env), _rng(env.seed), _fx(env.seed ^ 0x5eedf00dull) {
    if (!_env.sound) _env.sound = &_silent;
    if (!_env.host) _env.host = &_no_host;
}

std::string_view RaceFlow::mode_word(Mode m) {
    switch (m) {
        case Mode::intro:
            return "intro";
        case Mode::play:
            return "play";
        case Mode::pause:
            return "pause";
        case Mode::done:
            return "done";
        case Mode::fail:
            return "fail";
    }
    return "intro";
}

// Used around numbers in right-to-left text: without isolation the bidirectional algorithm could
// move the sign of +45 to its other side.
std::string RaceFlow::iso(std::string_view s) {
    // U+2066 LEFT-TO-RIGHT ISOLATE ... U+2069 POP DIRECTIONAL ISOLATE
    return "\u2066" + std::string(s) + "\u2069";
}

void RaceFlow::set_viewport(Vec2 size) {
    // A zero or negative size is ignored, which keeps zoom above zero.
    if (size.x <= 0 || size.y <= 0) return;
    vp = size;
    zoom = size.y / VIEW_H;
}

void RaceFlow::start(int g, int race_bot) {
    autoplay = std::max(0, race_bot);
    load_level(g);
    // Made after loading so that it starts on a ready sim. It keeps a pointer to the sim member;
    // load_level assigns into that member, so the address stays good.
    if (autoplay > 0) bot = std::make_unique<Bot>(sim);
}

// Starts every attempt: the first one, a restart and the next race all come here. Any negative
// number means a new endless run; others are clamped to the table. State added to an attempt needs
// its reset here, or it leaks into the next one.
void RaceFlow::load_level(int g) {
    const auto& levels = LevelsData::LEVELS;
    if (g < 0) {
        endless = true;
        level_g = -1;
        lv =
            Recipes::endless(static_cast<int64_t>(_rng.below(static_cast<uint32_t>(Recipes::ENDLESS_SEEDS))));
    } else {
        endless = false;
        level_g = std::clamp(g, 0, static_cast<int>(levels.size()) - 1);
        lv = levels[static_cast<size_t>(level_g)];
    }
    // lv.env counts from 1 and the environment ids from 0, so place 8 looks up "7".
    env = plat::EnvsData::find(std::to_string(lv.env - 1));
    track = std::make_shared<Track>();
    track->build(lv);

    UpgradeLevels ups;
    car_id = "mine";
    if (_env.progress) {
        car_id = _env.progress->race_car;
        ups = _env.progress->race_levels(car_id);
    }
    sim = Sim{};
    sim.apply_car(Cars::stats(car_id, ups));
    sim.load_track(track);

    earned = 0;
    record = false;
    // A fresh bot drops the choice and the countdown held over from the last attempt.
    if (bot) bot = std::make_unique<Bot>(sim);
    // Set equal to the new position, so the first drawn pose doesn't slide in from the old track.
    prev_pos = sim.pos;
    prev_angle = sim.angle;
    mode = Mode::intro;
    mode_t = 0;
    acc = 0;
    steps = 0;
    particles.clear();
    coin_chain = 0;
    _close_panel();
    cam = {sim.pos.x + 200.0, sim.pos.y - 40.0};

    // Music and ambience start only with a progress record; leave_tree tests the same thing before
    // silencing them.
    if (_env.progress) {
        _env.sound->play_music("m_race", 1.6);
        _env.sound->set_ambience("a_birds", 0.18);
        _env.sound->set_ambience("a_wind", 0);
    }
    set_viewport(vp);
}

// Advances everything by one frame. The sim moves only in play, while shake, flash, particles and
// the camera go on in every mode, so effects finish behind a result panel.
void RaceFlow::frame(double delta) {
    delta = std::max(0.0, delta);
    ++frame_no;
    anim += delta;
    mode_t += delta;

    if (mode == Mode::intro && mode_t > INTRO_S) mode = Mode::play;  // mode_t keeps counting
    if (mode == Mode::play) {
        // Caps the time owed to the sim: after a long stall the race slows down instead of running
        // a burst of catch-up steps.
        acc = std::min(acc + delta, MAX_ACC_S);
        while (acc >= STEP_S - STEP_SLACK) {
            // The slack can admit a step just before it is due, which would leave a tiny negative
            // rest; the max removes it.
            acc = std::max(0.0, acc - STEP_S);
            _step_once();
            // A step can end the attempt, and the remaining time must not drive a finished sim.
            if (mode != Mode::play) break;
        }
        if (autoplay > 0 && frame_no > autoplay) autoplay = 0;  // the player drives from now on
    }

    // A linear and an exponential decay together: the first brings the shake to exactly zero,
    // which the second alone never would. A crash's 16 is about 14.3 after one frame of 1/60 s.
    shake = std::max(0.0, shake - 40 * delta) * std::exp(-4 * delta);
    flash = std::max(0.0, flash - 2.2 * delta);
    coin_chain_t -= delta;
    if (coin_chain_t <= 0) coin_chain = 0;

    for (size_t i = 0; i < particles.size();) {
        Particle& q = particles[i];
        q.l -= delta;
        if (q.l <= 0) {
            // Removes by moving the last particle into the gap, which doesn't keep their order.
            // The index stays put so that the moved one is updated in this frame too.
            q = particles.back();
            particles.pop_back();
            continue;
        }
        q.v.y += q.g * delta;
        q.p.x += q.v.x * delta;
        q.p.y += q.v.y * delta;
        ++i;
    }

    _camera(delta);
}

DriveInput RaceFlow::player_input() const {
    DriveInput in{_keys.gas(), _keys.brake()};
    // While the buttons are being arranged, a finger on the gas button is moving it, not driving,
    // so only the keys count.
    if (touch.exists && touch.play && !touch.arranging) {
        // The tap flag catches a touch that came and went between two samples, which the held
        // state alone would miss.
        in.gas = in.gas || touch.gas || tap_gas;
        in.brake = in.brake || touch.brake || tap_brake;
    }
    return in;
}

void RaceFlow::_step_once() {
    // Kept from before the step, because drawn_pose blends from here to the new position.
    prev_pos = sim.pos;
    prev_angle = sim.angle;
    const DriveInput in = bot && autoplay > 0 ? bot->inputs() : player_input();
    sim.step(in);
    ++steps;
    // A tap lasts for one step; it waits until a step is really taken, so a frame without steps
    // doesn't lose it.
    tap_gas = tap_brake = false;
    // Falls by 0.05 a step after the gas is let go, so the dust below goes on for about ten steps.
    gas_t = in.gas ? 1.0 : std::max(0.0, gas_t - 3.0 / 60.0);
    for (Event e : sim.events) _react(e);
    if (sim.state == State::play && sim.on_ground() && gas_t > 0.5 && frame_no % 4 == 0) {
        const Vec2f rear = sim.wheel_anchor(1);
        _puff({rear.x - 14.0, rear.y + 24.0}, 1);
    }
    // Comes after the events, so the crash or win effects play first. Leaving play mode here is
    // what stops the loop in frame.
    if (sim.state != State::play) _finish();
}

void RaceFlow::_react(Event e) {
    const Vec2 car = _car();
    switch (e) {
        case Event::coin:
            // The chain is raised before it is used and stops at 6, so the pitch index stays
            // within 0 to 5. A pause of more than 1.2 s between coins sets it back to 0.
            coin_chain = std::min(6, coin_chain + 1);
            coin_chain_t = 1.2;
            _sfx("diamond_pick", 0.6, COIN_PITCH[coin_chain - 1]);
            _buzz(10);
            _sparkle({car.x + 40, car.y - 40}, 6, COIN_GOLD);
            break;
        case Event::can:
            _sfx("plat_heart", 0.8, 1);
            _buzz(25);
            _ring({car.x, car.y - 30}, CAN_GREEN);
            break;
        case Event::land:
            _sfx("plat_land_heavy", 0.7, 1);
            _buzz(30);
            _puff({car.x, car.y + 40}, 8);
            // Takes the stronger shake instead of adding, so repeated landings can't build up and
            // a landing doesn't weaken a crash.
            shake = std::max(shake, 4.0);
            break;
        case Event::crash:
            _sfx("plat_hurt", 1.0, 1);
            _buzz(120);
            shake = std::max(shake, 16.0);
            flash = 1;
            break;
        case Event::won:
            _sfx("star_earn", 1.0, 1);
            _buzz(60);
            break;
        // Nothing to play here; an attempt ended by an empty tank is told by its result panel.
        case Event::empty:
        case Event::empty_end:
            break;
    }
}

void RaceFlow::_finish() {
    if (endless)
        _finish_endless();
    else
        _finish_race();
}

void RaceFlow::_finish_race() {
    const bool won = sim.state == State::won;
    mode = won ? Mode::done : Mode::fail;
    mode_t = 0;
    const int on_track = static_cast<int>(track->coins.size());
    const int stars = won ? Sim::stars_for(sim.coins_taken, on_track) : 0;
    // Thirty coins with two stars pay 30 + 40 = 70. A lost race pays half, rounded down, so 7
    // coins pay 3.
    earned = won ? sim.coins_taken + 20 * stars : sim.coins_taken / 2;
    Progress* p = _env.progress;
    if (p) p->race_coins += earned;
    if (won) {
        stars_got = stars;
        if (p) {
            // Keyed by the 1-based number, so level_g 11 is "r12". The max below keeps an earlier,
            // better result when a race is won again with fewer stars.
            int& best = p->race_stars["r" + std::to_string(level_g + 1)];
            best = std::max(best, stars);
            _env.sound->play_music(is_last_race() ? "m_victory_ending" : "m_victory", 0.4);
        }
    }
    if (p) _save();  // coins and stars together

    if (won) {
        const Vec2 car = _car();
        for (int k = 0; k < 6; ++k) {
            const Paint c = Paint::from_hsv(_rand(0, 1), 0.55, 1);
            const Vec2 at{car.x + _rand(-200, 260), car.y + _rand(-300, -120)};
            _ring(at, c);
            _sparkle(at, 12, c);
        }
        std::string sign;
        for (int i = 0; i < 3; ++i) sign += i < stars ? "★" : "☆";
        Panel d{PanelKind::done, std::string(is_last_race() ? T_ALL_DONE : T_ARRIVED) + " " + sign, "", {}};
        // Rounded down, so 100 shows only for a full tank; the lower bound keeps a zero fuel_max
        // from dividing by zero.
        const int fuel_pct = static_cast<int>(std::floor(100.0 * sim.fuel / std::max(1e-9, sim.fuel_max)));
        d.line = "العملات: " + iso(sim.coins_taken) + " من " + iso(on_track) +
                 "      بنزين باقي: " + iso(std::to_string(fuel_pct) + "٪") + "      " +
                 iso("+" + std::to_string(earned)) + " " + std::string(T_WORKSHOP);
        if (has_next_race()) d.entries.push_back({std::string(T_NEXT), PanelAct::next});
        d.entries.push_back({std::string(T_RESTART), PanelAct::restart});
        d.entries.push_back({std::string(T_LIST), PanelAct::leave});
        _show(std::move(d));
    } else {
        Panel f{
            PanelKind::fail, std::string(sim.state == State::out_of_fuel ? T_NO_FUEL : T_FLIPPED), "", {}};
        // A car driven back past the origin has come no way at all.
        const int64_t reached = std::max<int64_t>(0, floor_div10(sim.pos.x));
        f.line = "وصلت لحد " + iso(reached) + " من " + iso(floor_div10(track->length)) + " " +
                 std::string(T_METRES) + "      " + iso("+" + std::to_string(earned)) + " " +
                 std::string(T_WORKSHOP);
        f.entries.push_back({std::string(T_RETRY), PanelAct::restart});
        f.entries.push_back({std::string(T_LIST), PanelAct::leave});
        _show(std::move(f));
    }
}

int RaceFlow::endless_metres() const {
    // Counts from the starting point, not the origin, and driving backwards from it counts as 0.
    return static_cast<int>(floor_div10(std::max(0.0, static_cast<double>(sim.pos.x) - START_X)));
}

// Ends an endless run, always in fail mode, even when the finish line was reached; the reason line
// tells the cases apart.
void RaceFlow::_finish_endless() {
    mode = Mode::fail;
    mode_t = 0;
    const int metres = endless_metres();
    // One coin for every full 25 metres on top of those collected: 12 coins and 1010 metres pay 12
    // + 40 = 52.
    earned = sim.coins_taken + metres / 25;
    int best = metres;
    if (Progress* p = _env.progress) {
        p->race_coins += earned;
        // Only a longer run is a record; an equal one is not. Without progress the best shown is
        // this run's own distance.
        if (metres > p->race_best) {
            p->race_best = metres;
            record = true;
        }
        best = p->race_best;
        _save();
    }
    Panel e{PanelKind::endless, "", "", {}};
    e.title = std::string(record ? T_RECORD : "") + iso(metres) + " " + std::string(T_METRES);
    e.line = std::string(Recipes::endless_reason(sim.state)) + "      " + std::string(T_BEST) + " " +
             iso(best) + " " + std::string(T_METRES) + "      " + iso("+" + std::to_string(earned)) + " " +
             std::string(T_WORKSHOP);
    e.entries.push_back({std::string(T_RETRY), PanelAct::restart});
    e.entries.push_back({std::string(T_LIST), PanelAct::leave});
    _show(std::move(e));
}

// Returns whether the key belongs to the race, even if it does nothing in this mode. Pedal keys
// are tracked in every mode, so one held during the pause already drives when play resumes.
bool RaceFlow::key(Key k, bool pressed, bool repeat) {
    for (size_t i = 0; i < std::size(PEDAL_KEYS); ++i)
        if (PEDAL_KEYS[i] == k) {
            _keys.held[i] = pressed;
            return true;
        }
    if (k != Key::ESCAPE && k != Key::R) return false;
    // Releases and repeats are claimed but ignored; otherwise holding Escape would flip between
    // pause and play.
    if (!pressed || repeat) return true;
    if (k == Key::ESCAPE) {
        if (mode == Mode::play)
            _pause();
        else if (mode == Mode::pause)
            _resume();
        else if (mode == Mode::done || mode == Mode::fail)
            leave();
    } else if (mode != Mode::intro) {
        _restart();
    }
    return true;
}

void RaceFlow::back_request() {
    // Goes through key, so the back request follows the same rules as Escape: it pauses, resumes
    // or leaves, and does nothing in the intro.
    key(Key::ESCAPE, true, false);
}

void RaceFlow::focus_lost() {
    // The release of a held key may go to another window, which would leave the pedal stuck down.
    _keys = {};
    if (mode == Mode::play) _pause();
}

void RaceFlow::touch_pressed(std::string_view name) {
    if (name == "gas") {
        // Only the start of a touch arrives here; a lasting hold is read from the touch view each
        // frame.
        tap_gas = true;
    } else if (name == "brake") {
        tap_brake = true;
    } else if (name == "menu") {
        if (mode == Mode::play)
            _pause();
        else if (mode == Mode::pause)
            _resume();
    }
}

void RaceFlow::arrange_changed(bool on) {
    if (on) {
        // Must be read before _pause, which changes the mode and would make every arranging seem
        // to start from a pause.
        arrange_from_pause = mode == Mode::pause;
        if (mode == Mode::play) _pause();
        // Moving out of the optional leaves it engaged, so _close_panel still sees a panel, clears
        // it and raises the serial.
        _hidden = std::move(panel);
        _close_panel();
        return;
    }
    std::optional<Panel> hidden = std::move(_hidden);
    _hidden.reset();
    // Arranging opened from the pause returns to it with a newly built panel, while a race paused
    // only for arranging goes on. The hidden panel is used just for results, whose text can't be
    // rebuilt from the mode.
    if (arrange_from_pause)
        _show(_pause_panel());
    else if (mode == Mode::pause)
        _resume();
    else if (hidden && (mode == Mode::done || mode == Mode::fail))
        _show(std::move(*hidden));  // a result is never lost to arranging
}

void RaceFlow::arranged() {
    if (_env.progress) _env.host->store_touch_offsets();
}

void RaceFlow::press(const PanelEntry& entry) {
    press(entry.act);
}

void RaceFlow::press(PanelAct act) {
    _env.sound->sfx("ui_click", 0.6, 1, 60);
    switch (act) {
        case PanelAct::resume:
            _resume();
            break;
        case PanelAct::arrange:
            _env.host->begin_arrange();
            break;
        case PanelAct::restart:
            _restart();
            break;
        case PanelAct::next:
            // Offered only when has_next_race holds, so level_g + 1 is inside the table.
            load_level(level_g + 1);
            break;
        case PanelAct::leave:
            leave();
            break;
    }
}

void RaceFlow::leave() {
    _env.host->leave();
}

void RaceFlow::leave_tree() {
    if (!_env.progress) return;
    _env.sound->set_ambience("a_birds", 0);
    _env.sound->set_ambience("a_wind", 0);
}

void RaceFlow::_pause() {
    mode = Mode::pause;
    mode_t = 0;
    _show(_pause_panel());
}

void RaceFlow::_resume() {
    mode = Mode::play;
    mode_t = 0;
    _close_panel();
}

void RaceFlow::_restart() {
    // An endless run restarts on a newly drawn seed, while a race gets its same level record
    // again.
    load_level(endless ? -1 : level_g);
}

Panel RaceFlow::_pause_panel() const {
    Panel p{PanelKind::pause, std::string(T_PAUSE), lv.name, {}};
    p.entries.push_back({std::string(T_RESUME), PanelAct::resume});
    // Arranging makes sense only for buttons on the screen, so this entry is left out while they
    // are hidden.
    if (touch.exists && touch.visible) p.entries.push_back({std::string(T_ARRANGE), PanelAct::arrange});
    p.entries.push_back({std::string(T_RESTART), PanelAct::restart});
    p.entries.push_back({std::string(T_LIST), PanelAct::leave});
    return p;
}

void RaceFlow::_show(Panel p) {
    panel = std::move(p);
    // Raised even when one panel directly replaces another, since the widgets must be rebuilt then
    // too.
    ++panel_serial;
}

void RaceFlow::_close_panel() {
    // Without a panel the serial stays as it is, which spares a needless rebuild.
    if (!panel) return;
    panel.reset();
    ++panel_serial;
}

void RaceFlow::_camera(double delta) {
    // Looks ahead with speed: at 400 px/s the target lies 260 + 100 px in front, and at most 390.
    // Reversing adds nothing. Below, rising lifts the view by up to 60 px while falling leaves it
    // alone.
    const double tx = sim.pos.x + 260 + std::clamp(0.25 * sim.vel.x, 0.0, 130.0);
    const double ty = sim.pos.y - 70 - std::clamp(-0.12 * sim.vel.y, 0.0, 60.0);
    // The clamp to 1 makes a long frame land on the target; a delta of 0.3 would otherwise give
    // 1.5 and overshoot.
    cam.x += (tx - cam.x) * std::clamp(5 * delta, 0.0, 1.0);
    cam.y += (ty - cam.y) * std::clamp(3 * delta, 0.0, 1.0);
    // Drawn every frame, even with no shake, so the effects sequence doesn't depend on when a
    // shake ends.
    shake_off = {_fx.next_double() * 2 - 1, _fx.next_double() * 2 - 1};
    shake_off.x *= shake * zoom;
    shake_off.y *= shake * zoom;
}

// Blends the last two sim states by the time left in the accumulator, so motion looks smooth when
// frames and steps don't coincide. The picture is thus up to one step behind the sim. Outside play
// no steps follow, so the sim's own pose is used.
CarPose RaceFlow::drawn_pose() const {
    if (mode != Mode::play) return {_car(), sim.angle};
    const double t = std::clamp(acc * 60.0, 0.0, 1.0);
    // Going from 3.1 to -3.1 rad gives a turn of about +0.08 instead of -6.2, so the car doesn't
    // spin round when its angle wraps.
    const double turn = std::remainder(sim.angle - prev_angle, 2 * std::numbers::pi);  // the shorter way
    return {{prev_pos.x + (sim.pos.x - prev_pos.x) * t, prev_pos.y + (sim.pos.y - prev_pos.y) * t},
            prev_angle + turn * t};
}

std::string RaceFlow::intro_line() const {
    if (!endless) return std::string(T_RACE_N) + " " + iso(lv.n);
    if (_env.progress && _env.progress->race_best > 0)
        return std::string(T_BEST) + " " + iso(_env.progress->race_best) + " " + std::string(T_METRES);
    return std::string(T_ENDLESS_GO);
}

bool RaceFlow::has_next_race() const {
    return !endless && level_g + 1 < static_cast<int>(LevelsData::LEVELS.size());
}

bool RaceFlow::is_last_race() const {
    // Tests for the last table entry; an endless run has level_g -1 and is never the last race.
    return !endless && level_g == static_cast<int>(LevelsData::LEVELS.size()) - 1;
}

int RaceFlow::stage() const {
    // Keeps the result usable as an index into five stages.
    return std::clamp(lv.stage, 0, 4);
}

void RaceFlow::_sfx(std::string_view key, double vol, double pitch, int gap_ms) {
    _env.sound->sfx(key, vol, pitch, gap_ms);
}

void RaceFlow::_buzz(int ms) {
    _env.host->buzz(ms);
}

void RaceFlow::_save() {
    _env.host->save();
}

double RaceFlow::_rand(double lo, double hi) {
    return lo + (hi - lo) * _fx.next_double();
}

void RaceFlow::_puff(Vec2 p, int n) {
    for (int i = 0; i < n; ++i) {
        Particle q;
        q.p = {p.x + _rand(-8, 8), p.y + _rand(-4, 2)};
        q.v = {_rand(-90, -20), _rand(-60, -10)};
        q.l = q.m = 0.6;
        q.c = Paint(0.9f, 0.85f, 0.75f, 0.6f);
        q.s = _rand(4, 9);
        // Negative, so frame accelerates the dust upward; sparkles use a positive value and fall.
        q.g = -20;
        particles.push_back(q);
    }
}

void RaceFlow::_sparkle(Vec2 p, int n, Paint c) {
    for (int i = 0; i < n; ++i) {
        const double a = _rand(0, 2 * std::numbers::pi), speed = _rand(60, 220);
        Particle q;
        q.p = p;
        q.v = {std::cos(a) * speed, std::sin(a) * speed};
        q.l = q.m = 0.6;
        q.c = c.with_alpha(1);
        q.s = _rand(2.5, 5.5);
        q.g = 80;
        particles.push_back(q);
    }
}

void RaceFlow::_ring(Vec2 p, Paint c) {
    for (int i = 0; i < 20; ++i) {
        // Twenty directions 18 degrees apart at one speed and without gravity, so the points stay
        // on a circle that grows to about 92 px in its 0.4 s.
        const double a = 2 * std::numbers::pi * i / 20;
        Particle q;
        q.p = p;
        q.v = {std::cos(a) * 230, std::sin(a) * 230};
        q.l = q.m = 0.4;
        q.c = c.with_alpha(0.9f);
        q.s = 4;
        q.g = 0;
        particles.push_back(q);
    }
}

}  // namespace zumro::race
