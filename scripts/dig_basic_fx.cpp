/*
 * Applies deaths, blasts, falling rocks and dirt specks to the scene held by DigFlow, reached
 * through the pointer that attach() sets and that the other calls need. step_boulders() moves the
 * loose bodies, turns gas fires into blasts, then works through the events and sends booms to
 * _boom(), which may call die(). die() sets dead_t, and while that runs later hits leave the
 * digger alone.
 */
#include "scripts/dig_basic_fx.h"

#include <algorithm>
#include <cmath>

#include "scripts/dig_flow.h"

namespace zumro::dig {

void DigBasicFx::die(const std::string& message) {
    DigFlow& f = *_f;
    DigSceneState& s = f.state;
    // During a death pause the first cause keeps its message.
    if (s.dead_t > 0.0 || !f.pabo) return;
    s.dead_t = DigFlow::DEATH_PAUSE;
    s.score_msg = message;
    if (!s.dev_mode && f.run) {
        // Looked up before died() gets the digger, so the message doesn't depend on what that call
        // does to the load.
        const bool carried = f.pabo->gold > 0 || f.pabo->diamonds > 0;
        f.run->died(*f.pabo);
        if (carried) s.score_msg = message + " — ضاع اللي كنت شايله";
    }
    f.env.sound->sfx("player_death", 1.0);
    const bool burnt = f.pabo->hazard == Pabo::LAVA || f.pabo->hazard == Pabo::FIRE;
    f.env.sound->say(burnt ? "hero_lava" : "death", 6, true);
    spawn_dirt(f.pabo->center(), 18);
}

void DigBasicFx::respawn() {
    DigFlow& f = *_f;
    f.pabo->pos = f.state.spawn_pos;
    f.pabo->vel = {};
    // die() picks its voice line by the hazard, so an old one must not linger.
    f.pabo->hazard = Pabo::NONE;
    f.state.score_msg.clear();
}

void DigBasicFx::drop_tnt(Vec2 p, Vec2 v) {
    _f->env.sound->sfx("tnt_throw", 0.8);
    _f->env.sound->say_hero("hero_blast_1", 12, 0.6);
    _f->rocks->add_tnt(p, v);
}

void DigBasicFx::_boom(Vec2 p, double radius_cells) {
    DigFlow& f = *_f;
    DigSceneState& s = f.state;
    // Blast strength from 0.2 (3 cells or fewer) to 1 (15 or more). A 9-cell blast gives 0.6,
    // hence the larger sound and 12 + 4 = 16 specks.
    const double k = std::clamp(radius_cells / 15.0, 0.2, 1.0);
    s.shake = std::max(s.shake, k);
    s.flash = std::max(s.flash, k);
    f.env.sound->sfx(k > 0.45 ? "explosion" : "explosion_small", 0.35 + 0.65 * k, 1.5 - 0.5 * k, 110);
    spawn_dirt(p, static_cast<int>(20 * k) + 4);
    if (f.creatures) f.creatures->blast(p, radius_cells * 4 * 2.4);
    if (s.dead_t > 0.0) return;
    const Vec2 d = f.pabo->center() - p;
    const double dist = d.length();
    if (dist < 3.9 * radius_cells) {
        die(radius_cells >= TNT_BLAST_CELLS ? "فجّرتك الـ TNT" : "فجّرك انفجار الغاز");
    } else if (dist < 11.3 * radius_cells) {
        // The push fades evenly to nothing at the outer ring. For 14 cells the ring is 158.2
        // pixels wide, so at 79.1 pixels the digger gains 350 away from the blast; within 54.6 he
        // dies instead.
        f.pabo->vel += d * (1.0 / std::max(dist, 1.0)) * (700 * (1 - dist / (11.3 * radius_cells)));
    }
}

void DigBasicFx::step_boulders(double dt) {
    DigFlow& f = *_f;
    Rocks& rocks = *f.rocks;
    rocks.step(dt);
    const std::vector<int32_t>& burns = f.world->burns;
    const size_t n = burns.size();
    if (n > 0) {
        f.env.sound->sfx("fire_whoosh", 0.8, 1.0, 500);
        if (n >= 3) {
            double sx = 0, sy = 0;
            for (int32_t i : burns) {
                sx += i % f.world->W;
                sy += static_cast<double>(i / f.world->W);
            }
            const Vec2 c{(sx / n + 0.5) * 4, (sy / n + 0.5) * 4};
            // In cells: 16 burning cells give 2 + 0.55 * 4 = 4.2, and from 162 on the cap of 9
            // holds.
            const double r = std::clamp(2 + 0.55 * std::sqrt(static_cast<double>(n)), 2.5, 9.0);
            rocks.explode(c, r);
            // Added before the loop below, so _boom() answers the gas blast in this same step.
            rocks.events.push_back({BodyEvent::BOOM, c.x, c.y, 0, r});
        }
    }
    for (const BodyEvent& e : rocks.events) {
        if (e.kind == BodyEvent::BOOM) {
            _boom({e.x, e.y}, e.radius);
        } else if (e.kind == BodyEvent::ROCK_HIT && e.value > 260) {
            f.env.sound->sfx("rock_land", std::clamp(e.value / 900, 0.35, 1.0), _u(0.85, 1.0), 80);
            f.state.shake = std::min(0.8, f.state.shake + e.value / 3000);
        } else if (e.kind == BodyEvent::SPLIT) {
            f.env.sound->sfx("rock_split", 0.8, 1.0, 200);
            f.state.shake = std::min(0.9, f.state.shake + 0.35);
        }
    }
    for (const Boulder& b : rocks.bodies) {
        if (b.kind != Boulder::ROCK) continue;
        const double speed = b.v.length();
        if (f.creatures) f.creatures->rock_hit(b.p, b.r, speed);
        // Skips only the crushing test, so rocks go on hitting creatures during the death pause.
        if (f.state.dead_t > 0.0) continue;
        const Vec2 c = f.pabo->center();
        // y grows downward: the rock has to be fast and come from above, so one touched from the
        // side or stood on doesn't kill.
        if ((b.p - c).length() < b.r + 9 && speed > 240 && b.p.y < c.y - 4) die("سحقتك الصخرة");
    }
}

void DigBasicFx::step_particles(double dt) {
    std::vector<Particle>& ps = _f->state.particles;
    size_t keep = 0;
    for (Particle& p : ps) {
        p.l -= dt;
        if (p.l <= 0) continue;
        p.v.y += p.g * dt;
        p.p += p.v * dt;
        // Living specks move down over the dead ones, in order and without a second list.
        ps[keep++] = p;
    }
    ps.resize(keep);
}

void DigBasicFx::spawn_dirt(Vec2 p, int count) {
    std::vector<Particle>& ps = _f->state.particles;
    for (int i = 0; i < count && ps.size() < DigSceneState::MAX_PARTICLES; ++i) {
        Particle q;
        q.p = p;
        q.v = {_u(-70, 70), _u(-150, -30)};
        q.l = _u(0.3, 0.6);
        // DigDraw fades a speck by l / m, so one born with 0.3 starts half faded.
        q.m = 0.6;
        q.c = {0.55f, 0.42f, 0.28f, 1.0f};
        q.s = _u(1.5, 3.5);
        q.g = 900;
        ps.push_back(q);
    }
}

}  // namespace zumro::dig
