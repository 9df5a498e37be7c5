/*
 * Turns what the digger, the world and the rock bodies record in a tick into sounds, messages,
 * shake, flash and particles in the shared DigSceneState. Hazards, blasts and boulders all kill
 * through die(), which starts the dead_t countdown that alive() tests, so a second cause in the
 * same tick changes nothing; death_tick() runs the countdown out into respawn(). Apart from the
 * burns, the recorded events are read here but not cleared, so each reaction runs once per step of
 * its source. Pointers in DigBodies may be null, and each method tests the ones it uses.
 */
#include "scripts/dig_fx.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scripts/creatures.h"
#include "scripts/rocks.h"
#include "scripts/run.h"

namespace zumro::dig {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// A cell is 4 px wide, so cell (10, 5) has its centre at pixel (42, 22).
Vec2 cell_centre(int x, int y) {
    return {4.0 * x + 2.0, 4.0 * y + 2.0};
}

}  // namespace

// All random draws share this one generator, so with a fixed seed an added, removed or reordered
// draw shifts every later one.
DigEffects::DigEffects(DigSceneState& fields, DigSoundPort& snd, uint64_t seed)
    : f(fields), sound(snd), _rng(seed) {}

std::string_view DigEffects::hazard_message(Pabo::Hazard h) {
    switch (h) {
        case Pabo::LAVA:
            return "احترقت بالحمم";
        case Pabo::CRUSH:
            return "سحقك الانهيار";
        case Pabo::BURIED:
            return "دفنك الرمل";
        case Pabo::FIRE:
            return "احترقت بالغاز";
        case Pabo::DROWNED:
            return "غرقت";
        case Pabo::GAS:
            return "اختنقت بالغاز";
        case Pabo::NONE:
            break;
    }
    return "";
}

void DigEffects::_shake_up(double add, double cap) {
    // With a cap of 0.7, adding 0.25 to 0.6 gives 0.7, while a shake already at 0.9 stays 0.9
    // because of the outer max.
    f.shake = std::max(f.shake, std::min(f.shake + add, cap));
}

void DigEffects::on_pabo_event(Pabo::Event e, DigBodies& b) {
    if (!b.pabo) return;
    Pabo& p = *b.pabo;
    switch (e) {
        case Pabo::DIG:
            spawn_dirt(p.center() + p.last_dig * 16.0 + Vec2{0.0, 4.0}, 3);
            sound.sfx(DigSoundPort::dig_sound(p.dig_mat), 0.7, uniform(0.9, 1.15), 70);
            sound.say_hero("hero_dig", 20, 0.15);
            break;
        case Pabo::HARD:
            if (hard_rock_hint) hard_rock_hint();
            sound.say_hero("hero_dig_hard", 8, 1.0);
            break;
        case Pabo::GOLD:
            f.score_msg = GOLD_TEXT;
            spawn_pickup(Particle::PICKUP_GOLD, p);
            sound.sfx("gold_pick", 1.0);
            break;
        case Pabo::DIAMOND:
            spawn_pickup(Particle::PICKUP_DIAMOND, p);
            f.score_msg = DIAMOND_TEXT;
            sound.sfx("diamond_pick", 1.0);
            if (!f.first_diamond_said) {
                f.first_diamond_said = true;
                sound.say("diamond", 30);
            } else {
                sound.diamond_voice();
            }
            break;
        case Pabo::SPLASH:
            sound.sfx("splash", 0.9);
            sound.say_hero("hero_swim", 15, 1.0);
            break;
        case Pabo::LAND_HARD:
            _shake_up(0.25, 0.7);
            spawn_dirt(p.pos + Vec2{0.0, -2.0}, 8);
            sound.sfx("rock_land", 0.55, 0.8, 200);
            break;
        case Pabo::LAND:
            // Falls at 250 px/s or less give no squash, 575 gives 0.5, and 900 or more gives the
            // full 1.
            f.land_squash = std::clamp((p.fall_speed - 250.0) / 650.0, 0.0, 1.0);
            sound.sfx("jump_land", 0.6);
            if (p.fall_speed > 420.0) sound.say_hero("hero_land", 8, 0.8);
            break;
    }
}

bool DigEffects::hazard_check(DigBodies& b) {
    if (!b.pabo || !alive() || b.pabo->hazard == Pabo::NONE) return false;
    die(hazard_message(b.pabo->hazard), b);
    return true;
}

// The alive() test keeps one death from restarting the pause or reaching the run twice. The
// message is read again after score_msg has been overwritten, so it must not be a view into
// score_msg.
void DigEffects::die(std::string_view message, DigBodies& b) {
    if (!alive() || !b.pabo) return;
    Pabo& p = *b.pabo;
    f.dead_t = DEATH_PAUSE_S;
    f.score_msg = message;
    if (!f.dev_mode && b.run) {
        // Counted before died() receives the digger, so the suffix reflects what was carried at
        // the moment of death.
        const int carried = p.gold + p.diamonds;
        b.run->died(p);
        if (carried > 0) f.score_msg = std::string(message) + std::string(LOST_SUFFIX);
    }
    sound.sfx("player_death", 1.0);
    // The voice follows the digger's hazard, not the message: a boulder or blast death with no
    // burning hazard gets the general line.
    const bool burnt = p.hazard == Pabo::LAVA || p.hazard == Pabo::FIRE;
    sound.say(burnt ? "hero_lava" : "death", 6, true);
    spawn_dirt(p.center(), 18);
}

void DigEffects::respawn(DigBodies& b) {
    // The message goes even when there is no digger to move.
    f.score_msg.clear();
    if (!b.pabo) return;
    b.pabo->pos = f.spawn_pos;
    b.pabo->vel = {};
}

void DigEffects::death_tick(double dt, DigBodies& b) {
    if (alive()) return;
    f.dead_t -= dt;
    if (f.dead_t <= 0) {
        // Set to exactly 0 so that alive() holds again before the digger is put back.
        f.dead_t = 0;
        respawn(b);
    }
}

void DigEffects::drop_tnt(Vec2 p, Vec2 v, DigBodies& b) {
    sound.sfx("tnt_throw", 0.8);
    sound.say_hero("hero_blast_1", 12, 0.6);
    if (b.rocks) b.rocks->add_tnt(p, v);
}

void DigEffects::boom_fx(Vec2 p, double radius, DigBodies& b) {
    // Written as !(radius > 0) so that a NaN radius is turned away along with zero and negative
    // ones.
    if (!p.is_finite() || !(radius > 0)) return;
    // Strength of the whole effect: radius 7.5 gives 0.5, hence 24 sparks, 9 smoke particles, 3
    // smoke puffs and volume 0.675. Radii of 15 and up all count as 1.
    const double k = std::clamp(radius / 15.0, 0.2, 1.0);
    f.shake = std::max(f.shake, k);
    f.flash = std::max(f.flash, k);
    sound.sfx(k > 0.45 ? "explosion" : "explosion_small", 0.35 + 0.65 * k, 1.5 - 0.5 * k, 110);

    const int sparks = static_cast<int>(std::floor(40 * k)) + 4;
    for (int i = 0; i < sparks; ++i) {
        const double a = uniform(0, TWO_PI), sp = uniform(120, 520) * k;
        Particle q{.p = p, .v = Vec2{std::cos(a), std::sin(a)} * sp, .l = uniform(0.4, 0.9), .m = 0.9};
        const float g = static_cast<float>(uniform(0.4, 0.9));
        q.c[0] = 1, q.c[1] = g, q.c[2] = 0.15f, q.c[3] = 1;
        q.s = uniform(2, 5);
        q.g = 700;
        // Pushed without asking _room(), so a blast shows even when the list is full. At full
        // strength sparks and smoke add 60 particles, and the puffs after them are dropped if that
        // reaches the cap.
        f.particles.push_back(q);
    }
    const int smoke = static_cast<int>(std::floor(14 * k)) + 2;
    for (int i = 0; i < smoke; ++i) {
        const double a = uniform(0, TWO_PI), sp = uniform(40, 140);
        Particle q{.p = p, .v = Vec2{std::cos(a), std::sin(a)} * sp, .l = uniform(0.8, 1.4), .m = 1.4};
        q.c[0] = 0.25f, q.c[1] = 0.22f, q.c[2] = 0.22f, q.c[3] = 0.8f;
        q.s = uniform(7, 14) * k + 3;
        // y grows downward, so negative gravity makes the smoke rise.
        q.g = -60;
        f.particles.push_back(q);
    }
    const int puffs = static_cast<int>(std::floor(5 * k)) + 1;
    for (int i = 0; i < puffs; ++i) {
        const Vec2 at = p + Vec2{uniform(-1, 1), uniform(-1, 1)} * (2.0 * radius);
        spawn_puff(at, true, 2.6 * radius * uniform(0.7, 1.2), -60);
    }
    spawn_puff(p, false, 3.0 * radius, -30);

    // Tested after the visuals, so a blast during the death pause is still seen and heard.
    if (!b.pabo || !alive()) return;
    const Vec2 d = b.pabo->center() - p;
    const double dist = d.length();
    if (dist <= BLAST_KILL * radius) {
        die(radius >= TNT_RADIUS_MIN ? BLOWN_BY_TNT : BLOWN_BY_GAS, b);
    } else if (dist < BLAST_PUSH * radius) {
        // The push fades linearly with distance: for radius 10 it reaches out to 113 px, and at
        // 56.5 px it adds 350 px/s. A distance of zero falls in the kill branch, so max() matters
        // only for tiny radii.
        b.pabo->vel +=
            d * (1.0 / std::max(dist, 1.0)) * (BLAST_PUSH_SPEED * (1.0 - dist / (BLAST_PUSH * radius)));
        sound.say_hero("hero_blast_2", 10, 1.0);
    }
}

void DigEffects::world_reactions(DigBodies& b) {
    if (!b.world) return;
    World& w = *b.world;
    for (const CellEvent& e : w.events) {
        if (e.kind != "steam") continue;
        spawn_steam({4.0 * e.x, 4.0 * e.y});
        sound.sfx("lava_hiss", 0.7, 1.0, 150);
    }
    if (w.collapse_cells > 0) {
        _shake_up(0.12, 0.6);
        sound.sfx("cave_in", 1.0, 0.8, 400);
    }
    if (w.impact >= 3) {
        const Vec2 at = cell_centre(w.impact_x, w.impact_y);
        // Without a digger the distance is huge, so near becomes 0: no shake is added and the
        // sound plays at 0.1. At 450 px near is 0.5 and the volume 0.35.
        const double dist = b.pabo ? (at - b.pabo->center()).length() : 1e9;
        const double near = std::clamp(1.0 - dist / 900.0, 0.0, 1.0);
        _shake_up(0.05 * near, 0.7);
        sound.sfx("rock_land", 0.5 * near + 0.1, uniform(0.75, 0.95), 140);
        spawn_dirt(at, 4);
    }
}

void DigEffects::gas_explosions(DigBodies& b) {
    if (!b.world || b.world->burns.empty()) return;
    World& w = *b.world;
    const size_t n = w.burns.size();
    sound.sfx("fire_whoosh", 0.8, 1.0, 500);
    if (n >= 3 && b.rocks) {
        double sx = 0, sy = 0;
        for (int32_t i : w.burns) {
            // A burn is stored as one index, y * W + x, so the remainder is the column and the
            // quotient the row.
            sx += i % w.W;
            sy += i / w.W;
        }
        // The mean cell, shifted half a cell to its centre: burns at (10, 5), (11, 5) and (12, 5)
        // give pixel (46, 22).
        const Vec2 at{(sx / n + 0.5) * 4.0, (sy / n + 0.5) * 4.0};
        // Radius grows with the square root of the burnt area: 25 cells give 4.75. The cap of 9,
        // reached at 162 cells, stays below TNT_RADIUS_MIN, so a boom of this size gets the gas
        // message.
        const double radius = std::clamp(2.0 + 0.55 * std::sqrt(static_cast<double>(n)), 2.5, 9.0);
        b.rocks->explode(at, radius);
    }
    // Burns are used up here, including groups too small to explode; left in place they would
    // count again next tick.
    w.burns.clear();
}

void DigEffects::step_boulders(double dt, DigBodies& b) {
    if (!b.rocks) return;
    b.rocks->step(dt);
    // Comes before body_reactions() so that any event explode() adds is handled in this same tick.
    gas_explosions(b);
    body_reactions(b);
}

void DigEffects::body_reactions(DigBodies& b) {
    if (!b.rocks) return;
    Rocks& rocks = *b.rocks;
    for (size_t i = 0; i < rocks.events.size(); ++i) {
        // Copied and reached by index, so the loop stays valid even if handling an event appends
        // to the list.
        const BodyEvent e = rocks.events[i];
        const Vec2 p{e.x, e.y};
        switch (e.kind) {
            case BodyEvent::BOOM:
                boom_fx(p, e.radius, b);
                if (b.creatures) b.creatures->blast(p, e.radius * CREATURE_BLAST);
                break;
            case BodyEvent::ROCK_HIT: {
                const double s = e.value;
                // Softer hits are silent. A hit at 600 gives volume 0.67, 0.2 of shake, 10 bits of
                // dirt and a puff of size 10.
                if (!(s > ROCK_HIT_SPEED)) break;
                sound.sfx("rock_land", std::clamp(s / 900.0, 0.35, 1.0), uniform(0.85, 1.0), 80);
                _shake_up(s / 3000.0, 0.8);
                spawn_dirt(p, static_cast<int>(std::min(s / 60.0, 12.0)));
                spawn_puff(p, false, std::clamp(s / 60.0, 6.0, 20.0), -25);
                break;
            }
            case BodyEvent::SPLIT:
                sound.sfx("rock_split", 0.8, 1.0, 200);
                _shake_up(0.35, 0.9);
                spawn_dirt(p, 14);
                break;
            case BodyEvent::SETTLE:
                break;
        }
    }
    for (const Boulder& body : rocks.bodies) {
        for (const CellXY& c : body.crushed) {
            // Leaves only the crushed-cell loop; the crushing test below must run even when the
            // particle list is full.
            if (!_room()) break;
            Particle q{
                .p = cell_centre(c.x, c.y), .v = {uniform(-60, 60), uniform(-160, -40)}, .l = 0.5, .m = 0.5};
            q.c[0] = 0.7f, q.c[1] = 0.56f, q.c[2] = 0.34f, q.c[3] = 1;
            q.s = 3;
            q.g = 700;
            f.particles.push_back(q);
        }
        if (body.kind != Boulder::ROCK) continue;
        const double speed = body.v.length();
        // Ahead of the digger's test, so boulders go on hitting creatures while the digger is
        // dead.
        if (b.creatures) b.creatures->rock_hit(body.p, body.r, speed);
        if (!b.pabo || !alive()) continue;
        const Vec2 c = b.pabo->center();
        // All three must hold: touching within 9 px of the boulder's edge, moving fast, and
        // centred more than 4 px above the digger. A boulder underfoot or level with the digger
        // does not kill.
        if ((body.p - c).length() < body.r + 9.0 && speed > ROCK_CRUSH_SPEED && body.p.y < c.y - 4.0)
            die(CRUSHED_BY_BOULDER, b);
    }
}

void DigEffects::spawn_dirt(Vec2 p, int n) {
    // Room is checked per particle, so a burst can be cut short: with 398 alive, a request for 18
    // adds 2.
    for (int i = 0; i < n && _room(); ++i) {
        Particle q{.p = p, .v = {uniform(-70, 70), uniform(-150, -30)}, .l = uniform(0.3, 0.6), .m = 0.6};
        q.c[0] = 0.55f, q.c[1] = 0.42f, q.c[2] = 0.28f, q.c[3] = 1;
        q.s = uniform(1.5, 3.5);
        q.g = 900;
        f.particles.push_back(q);
    }
}

void DigEffects::spawn_steam(Vec2 p) {
    for (int i = 0; i < 4 && _room(); ++i) {
        Particle q{.p = p + Vec2{uniform(-6, 6), 0.0},
                   .v = {uniform(-20, 20), uniform(-90, -30)},
                   .l = uniform(0.6, 1.1),
                   .m = 1.1};
        q.c[0] = 0.92f, q.c[1] = 0.92f, q.c[2] = 0.96f, q.c[3] = 0.6f;
        q.s = uniform(5, 9);
        q.g = -30;
        f.particles.push_back(q);
    }
}

void DigEffects::spawn_puff(Vec2 p, bool smoke, double size, double rise) {
    const Particle::Tex img = smoke ? Particle::SMOKE : Particle::DUST;
    // The picture's enum value indexes images unchecked, so it must stay below the array's size.
    if (!_room() || !images[static_cast<size_t>(img)]) return;
    const double life = uniform(0.8, 1.5);
    Particle q{.p = p, .v = {uniform(-30, 30), rise + uniform(-20, 10)}, .l = life, .m = life};
    q.s = size;
    q.g = -15;
    q.t = img;
    q.grow = 1.1;
    q.alpha = smoke ? 0.7 : 0.55;
    f.particles.push_back(q);
}

void DigEffects::spawn_pickup(Particle::Tex image, const Pabo& pabo) {
    if (!images[static_cast<size_t>(image)]) return;
    // A facing of 0 counts as right.
    const double face = pabo.facing < 0 ? -1.0 : 1.0;
    Particle q{.p = pabo.center() + Vec2{14.0 * face, -6.0}, .v = {20.0 * face, -70.0}, .l = 0.9, .m = 0.9};
    q.s = 11;
    // Slows the climb without reversing it: from -70 px/s to about -34 over its 0.9 s.
    q.g = 40;
    q.t = image;
    q.grow = 0;
    q.alpha = 1;
    f.particles.push_back(q);
}

void DigEffects::step_particles(double dt) {
    auto& ps = f.particles;
    size_t out = 0;
    for (size_t i = 0; i < ps.size(); ++i) {
        Particle& q = ps[i];
        q.l -= dt;
        if (q.l <= 0) continue;
        q.v.y += q.g * dt;
        q.p += q.v * dt;
        // Survivors slide down over expired entries, keeping their order without a second list. If
        // only entry 1 of 5 expires, 2 to 4 move to 1 to 3 and the list shrinks to 4.
        if (out != i) ps[out] = q;
        ++out;
    }
    ps.resize(out);
}

void DigEffects::fade(double dt) {
    // A full shake dies out in about 0.42 s, a full flash in 0.25 s.
    f.shake = std::max(0.0, f.shake - SHAKE_FALL * dt);
    f.flash = std::max(0.0, f.flash - FLASH_FALL * dt);
}

}  // namespace zumro::dig
