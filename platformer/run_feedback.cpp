/*
 * Turns what one simulation step did into sounds, vibration, shake, flash and particles, then lets
 * those effects run down frame by frame. The step side adds to shared state (the particle list,
 * shake, flash, the gem chain), while the frame side ages it, so effects go on fading when no step
 * runs. Music and ambience are set on level load, and the music's low-pass filter is made lazily
 * and taken off again on leaving. A missing sound service, bus or buzz callback skips its own part
 * and leaves the rest working.
 */
#include "platformer/run_feedback.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace zumro::plat {

namespace {

constexpr double TAU = 2 * std::numbers::pi;

Vec2 at(const Sim& sim, float dx, float dy) {
    return {sim.pos.x + dx, sim.pos.y + dy};
}

// Moves v by at most `by` and stops exactly at the target, so a fade ends on 0 or 1 without
// overshooting.
double toward(double v, double target, double by) {
    return v < target ? std::min(target, v + by) : std::max(target, v - by);
}

}  // namespace

RunFeedback::RunFeedback(Env env) : _env(std::move(env)), _rng(_env.seed) {}

// Each call advances the shared generator by one draw, so adding, dropping or reordering calls
// changes all later effects of the same seed.
double RunFeedback::uniform(double a, double b) {
    return a + (b - a) * _rng.next_double();
}

void RunFeedback::_sfx(const std::string& name, double vol) {
    if (!_env.sound) return;
    // About 1.5 percent either way, so repeated steps and landings don't sound identical. Without
    // sound this draw is skipped, and the particles that follow get other numbers.
    const double pitch = uniform(0.985, 1.015);
    _env.sound->sfx(name, vol, pitch, 60);
}

void RunFeedback::_buzz(int ms) {
    if (_env.buzz) _env.buzz(ms);
}

// --- particles ---------------------------------------------------------------

void RunFeedback::puff(Vec2 p, int n) {
    for (int i = 0; i < n; ++i) {
        Particle q;
        // One draw after another: argument order is unspecified.
        const double px = uniform(-10, 10), py = uniform(-4, 2);
        const double vx = uniform(-70, 70), vy = uniform(-90, -20);
        q.p = p + Vec2(px, py);
        q.v = Vec2(vx, vy);
        // Life left and life at birth start equal; move_particles lowers only l, so l / m is the
        // share of life remaining.
        q.l = q.m = 0.45;
        q.c = Color(1, 1, 1, 0.8f);
        q.s = uniform(3, 6);
        q.g = 120;
        particles.push_back(q);
    }
}

void RunFeedback::sparkle(Vec2 p, int n, Color c) {
    for (int i = 0; i < n; ++i) {
        Particle q;
        q.p = p;
        const double a = uniform(0, TAU), speed = uniform(60, 220);
        q.v = Vec2(std::cos(a) * speed, std::sin(a) * speed);
        q.l = q.m = 0.65;
        q.c = c.with_alpha(1);
        q.s = uniform(2.5, 5.5);
        q.g = 60;
        particles.push_back(q);
    }
}

// Draws nothing from the generator: 20 particles 18 degrees apart, all at 230 px/s for 0.4 s. With
// no gravity the circle stays round and reaches about 92 px.
void RunFeedback::ring(Vec2 p, Color c) {
    for (int i = 0; i < 20; ++i) {
        Particle q;
        q.p = p;
        const double a = TAU * i / 20;
        q.v = Vec2(std::cos(a) * 230, std::sin(a) * 230);
        q.l = q.m = 0.4;
        q.c = c.with_alpha(0.9f);
        q.s = 4;
        q.g = 0;
        particles.push_back(q);
    }
}

void RunFeedback::jet_spark(const PlatJet& j) {
    Particle q;
    const double px = uniform(-14, 14);
    const double vx = uniform(-20, 20), vy = uniform(-160, -80);
    // The middle of the jet's 64 px tile, at its top edge; the negative vy sends the spark up
    // before gravity bends it back.
    q.p = Vec2(j.tx * 64 + 32 + px, j.ty * 64);
    q.v = Vec2(vx, vy);
    q.l = q.m = 0.5;
    q.c = Color(1, 0.65f, 0.2f, 1);
    q.s = uniform(2, 4);
    q.g = 200;
    particles.push_back(q);
}

// --- after a step ------------------------------------------------------------

void RunFeedback::after_step(const Sim& sim, bool was_on_ground, double vy_before) {
    // vy_before has to be the fall speed from before the step; 220 px/s or less counts as no
    // landing, so small drops stay silent.
    if (sim.on_ground && !was_on_ground && vy_before > 220) _land(sim, vy_before);
    const int gems_in_step =
        static_cast<int>(std::count(sim.events.begin(), sim.events.end(), PlatEvent::gem));
    // gems_taken already holds the whole step's gems, so counting restarts from the value before
    // it. With 5 taken, 2 of them now, the events see 4 and 5 and get colours 1 and 2 rather than
    // the same one twice.
    int gem_count = sim.gems_taken - gems_in_step;
    for (PlatEvent e : sim.events) {
        if (e == PlatEvent::gem) ++gem_count;
        _event(e, sim, gem_count);
    }
    for (const PlatJet& j : sim.jets())
        if (Sim::jet_phase(j, sim.frame) == Sim::FIRE_ON && std::fabs(j.tx * 64.0 - sim.pos.x) < 700)
            _sfx("fire_whoosh", 0.35);
}

void RunFeedback::_land(const Sim& sim, double vy) {
    puff(at(sim, 0, 4), 3 + static_cast<int>(vy / 140));
    _sfx(vy > 700 ? "plat_land_heavy" : "plat_land_light", std::clamp(0.2 + vy / 1800, 0.2, 0.6));
    _buzz(10 + static_cast<int>(std::min(vy, 1000.0) / 60));
    if (vy > 760) shake = std::max(shake, 5.0);
}

namespace {

// What each event gives besides its particles, by PlatEvent.
struct EventRow {
    const char* sound;  // null: the gem chain's own sound
    double vol;
    double shake;  // at least
    bool flash;
    int buzz_ms;  // 0: none
};
// Indexed by the enum's value, so the rows must stay in PlatEvent's order.
constexpr EventRow EVENT_ROWS[] = {
    {"jump_land", 0.5, 0, false, 0},       // jump
    {nullptr, 0.7, 0, false, 12},          // gem
    {"plat_spring", 0.8, 4, false, 0},     // spring
    {"plat_stomp", 0.9, 6, false, 25},     // stomp
    {"plat_hurt", 0.9, 14, true, 80},      // hurt
    {"player_death", 0.9, 22, true, 160},  // die
    {"plat_splash", 0.7, 0, false, 0},     // pipe
    {"star_earn", 0.7, 0, false, 0},       // flag
    {"star_earn", 1.0, 5, false, 0},       // goal
};
// Catches a missing or extra row as long as goal is the last event; it can't notice two rows
// swapped.
static_assert(std::size(EVENT_ROWS) == static_cast<size_t>(PlatEvent::goal) + 1);

}  // namespace

void RunFeedback::_event(PlatEvent e, const Sim& sim, int gem_count) {
    const EventRow& row = EVENT_ROWS[static_cast<size_t>(e)];
    if (row.sound) {
        _sfx(row.sound, row.vol);
    } else {
        // The chain grows before the pitch is looked up: the first gem plays at 1.0, the third at
        // 1.25, and from the sixth on the pitch stays at 2.0 while the count runs on to 12.
        gem_chain = std::min(gem_chain + 1, CHAIN_MAX);
        gem_chain_t = CHAIN_S;
        // Every gem of a burst sounds: no gap, a rising pitch.
        if (_env.sound)
            _env.sound->sfx("diamond_pick", row.vol,
                            CHAIN_PITCH[static_cast<size_t>(std::min(gem_chain - 1, 5))], 0);
    }
    switch (e) {
        case PlatEvent::jump:
            puff(at(sim, 0, 0), 4);
            break;
        case PlatEvent::gem: {
            // The double modulo keeps the index in 0..2 even for a negative count.
            const Color col = CHAIN_COLOURS[static_cast<size_t>(((gem_count % 3) + 3) % 3)];
            sparkle(at(sim, 0, -40), 10 + gem_chain, col);
            ring(at(sim, 0, -40), col);
            break;
        }
        case PlatEvent::stomp:
            puff(at(sim, 0, 4), 10);
            sparkle(at(sim, 0, -10), 8, Color(1, 0.9f, 0.6f));
            break;
        case PlatEvent::spring:
            puff(at(sim, 0, 0), 8);
            ring(at(sim, 0, 0), Color(1, 0.5f, 0.4f));
            break;
        case PlatEvent::flag:
            sparkle(at(sim, 0, -60), 18, Color(1, 0.92f, 0.5f));
            ring(at(sim, 0, -60), Color(1, 0.9f, 0.4f));
            break;
        case PlatEvent::goal:
            ring(at(sim, 0, -40), Color(1, 0.95f, 0.5f));
            sparkle(at(sim, 0, -40), 30, Color(1, 0.9f, 0.4f));
            break;
        // Hurt, die and pipe have no particles; their table row is all they give.
        default:
            break;
    }
    // The stronger shake wins instead of adding up, so several events in one step can't throw the
    // camera far off.
    shake = std::max(shake, row.shake);
    if (row.flash) flash = 1;
    if (row.buzz_ms) _buzz(row.buzz_ms);
}

// --- every frame -------------------------------------------------------------

std::string RunFeedback::ground_kind(int land, double cover_fade) {
    if (cover_fade > 0.5) return "stone";
    static constexpr const char* KINDS[5] = {"grass", "grass", "sand", "snow", "grass"};
    return KINDS[std::clamp(land, 0, 4)];
}

void RunFeedback::footsteps(double dt, const Sim& sim, bool playing, double cover_fade, int land) {
    const double speed = std::fabs(sim.vel.x);
    if (!playing || !sim.on_ground || speed < 60) {
        // Standing, slow or airborne resets the timer, so the first step sounds 0.12 s after
        // running starts rather than at once.
        step_t = 0.12;
        return;
    }
    step_t -= dt;
    if (step_t <= 0) {
        // Faster running shortens the gap: 250 px/s gives 0.28 s, held between 0.2 s (350 px/s and
        // up) and 0.42 s.
        step_t = std::clamp(70 / speed, 0.2, 0.42);
        _sfx("plat_step_" + ground_kind(land, cover_fade), 0.12);
    }
}

void RunFeedback::move_particles(double dt) {
    const float fdt = static_cast<float>(dt);
    size_t kept = 0;
    for (Particle& q : particles) {
        q.l -= dt;
        if (q.l <= 0) continue;
        q.v.y += static_cast<float>(q.g * dt);
        q.p += q.v * fdt;
        // Compacts in place: kept never passes the element being read, so nothing unread is
        // overwritten and the order stays.
        particles[kept++] = q;
    }
    particles.resize(kept);
}

void RunFeedback::emit(const Sim& sim, bool playing, int frame) {
    // Dust rises 10 px behind the hero, one puff every fifth frame, and only at a real run.
    if (playing && sim.state == PlatState::play && sim.on_ground && std::fabs(sim.vel.x) > 200 &&
        frame % 5 == 0)
        puff(at(sim, static_cast<float>(-sim.facing * 10), 0), 1);
    if (frame % 3 != 0) return;
    for (const PlatJet& j : sim.jets())
        if (Sim::jet_sparking(j, sim.frame) && std::fabs(j.tx * 64.0 - sim.pos.x) < 800) jet_spark(j);
}

void RunFeedback::decay(double dt) {
    // The exponential gives a quick drop, the linear part brings shake to exactly 0 in finite
    // time. At 60 frames a second, 22 px becomes about 20 after one frame.
    shake = toward(shake, 0, 40 * dt) * std::exp(-4 * dt);
    flash = toward(flash, 0, 2.2 * dt);
    gem_chain_t -= dt;
    if (gem_chain_t <= 0) gem_chain = 0;
}

float RunFeedback::cutoff_for(double muffle) {
    // Linear in Hz: a muffle of 0.5 gives 10450 Hz.
    return static_cast<float>(CUTOFF_OPEN_HZ +
                              (CUTOFF_MUFFLED_HZ - CUTOFF_OPEN_HZ) * std::clamp(muffle, 0.0, 1.0));
}

void RunFeedback::music_mood(double cover_fade, bool paused) {
    if (!_env.sound || !_env.bus) return;
    MusicBus& bus = *_env.bus;
    // 0 means no filter yet, so a failed attempt is simply retried on the next frame.
    if (music_fx == 0) {
        const int b = bus.find_bus("Music");
        if (b < 0) return;  // the next frame looks again
        music_fx = bus.add_lowpass(b, CUTOFF_OPEN_HZ);
        if (music_fx == 0) return;
        music_fx_bus = b;
    }
    bus.set_cutoff(music_fx, cutoff_for(std::max(cover_fade, paused ? 1.0 : 0.0)));
}

// --- level load, finish, leaving ---------------------------------------------

std::string RunFeedback::music_for(const PlatLevel& lv, int land) {
    if (lv.theme == "night") return "m_plat_night";
    return "m_plat" + std::to_string(std::clamp(land, 0, 4));
}

void RunFeedback::level_loaded(const PlatLevel& lv, int land) {
    if (!_env.sound) return;
    RunSound& s = *_env.sound;
    const bool night = lv.theme == "night";
    s.play_music(music_for(lv, land), 1.6);
    // All four beds are set on every load, also to 0, so none carries over from the level before.
    s.set_ambience("a_birds", land <= 1 && !night ? 0.2 : 0.0);
    s.set_ambience("a_wind", land >= 2 ? 0.2 : 0.0);
    s.set_ambience("a_crickets", night ? 0.2 : 0.0);
    s.set_ambience("a_sea", 0.0);
}

void RunFeedback::finished(Vec2 hero, bool last_of_table, bool last_in_world) {
    if (_env.sound) {
        _env.sound->sfx("level_complete", 1.0, 1.0, 60);
        _env.sound->play_music(last_of_table ? "m_victory_ending" : "m_victory", 0.4);
    }
    sparkle(hero + Vec2(0, -50), 30);
    // The fireworks are for the end of a world: seven bursts of 34 particles at random places
    // above the hero.
    if (!last_in_world) return;
    for (int i = 0; i < 7; ++i) {
        const double dx = uniform(-260, 260), dy = uniform(-300, -120);
        const Vec2 p = hero + Vec2(dx, dy);
        const Color c = Color::from_hsv(uniform(0, 1), 0.55, 1);
        ring(p, c);
        sparkle(p, 14, c);
    }
    shake = std::max(shake, 7.0);
}

void RunFeedback::click() {
    _sfx("ui_click", 0.6);
}

void RunFeedback::left() {
    if (_env.sound)
        for (const char* bed : AMBIENCE) _env.sound->set_ambience(bed, 0.0);
    // The bus or the effect may be gone by now, so both are checked before removal. Clearing the
    // ids afterwards makes a second call harmless and lets music_mood build a new filter.
    if (music_fx && _env.bus && _env.bus->bus_valid(music_fx_bus) &&
        _env.bus->has_effect(music_fx_bus, music_fx))
        _env.bus->remove_effect(music_fx_bus, music_fx);
    music_fx = 0;
    music_fx_bus = -1;
}

}  // namespace zumro::plat
