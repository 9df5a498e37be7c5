/*
 * Moves a level's round bodies through the cell grid and turns what happens to them into terrain
 * changes, births and events. step() walks the list once, flagging bodies that broke, blew up or
 * ran out of time, then pushes overlapping boulders apart, and only after that erases and appends.
 * Births wait in a side buffer, so references into the list hold while a blast edits other bodies.
 * A blast between steps takes the same path with its own buffer. Here only step() empties the
 * events, so those of such a blast must be read before the next step.
 */
#include "scripts/rocks.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace zumro::dig {

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

// A radius a body may have: positive and finite.
inline bool good_radius(double r) {
    return r > 0.0 && std::isfinite(r);
}

}  // namespace

std::string_view BodyEvent::word(Kind k) {
    static constexpr std::string_view WORDS[] = {"rock_hit", "split", "boom", "settle"};
    return static_cast<size_t>(k) < std::size(WORDS) ? WORDS[k] : "rock_hit";
}

Rocks::Rocks(World* w, uint64_t seed) : world(w), rng(seed) {
    // Room for every body a level holds, so steady play never grows these.
    bodies.reserve(256);
    events.reserve(64);
    _born.reserve(64);
    _thrown.reserve(MAX_THROWN);
}

Boulder Rocks::_body(Boulder::Kind kind, Vec2 p, double r, Vec2 v) const {
    Boulder b;
    b.world = world;
    b.kind = kind;
    b.p = p;
    b.r = r;
    b.v = v;
    return b;
}

Boulder* Rocks::add_rock(Vec2 p, double r, Vec2 v) {
    if (!good_radius(r) || !p.is_finite() || !v.is_finite()) return nullptr;
    bodies.push_back(_body(Boulder::ROCK, p, r, v));
    return &bodies.back();
}

Boulder* Rocks::add_tnt(Vec2 p, Vec2 v, double fuse) {
    if (!p.is_finite() || !v.is_finite() || std::isnan(fuse)) return nullptr;
    Boulder b = _body(Boulder::TNT, p, TNT_RADIUS, v);
    b.fuse = fuse;
    bodies.push_back(b);
    return &bodies.back();
}

Boulder* Rocks::add_chunk(Vec2 p, Vec2 v, double r) {
    if (chunk_count >= MAX_CHUNKS || !good_radius(r) || !p.is_finite() || !v.is_finite()) return nullptr;
    Boulder b = _body(Boulder::CHUNK, p, r, v);
    b.w = _u(-8.0, 8.0);
    ++chunk_count;
    bodies.push_back(b);
    return &bodies.back();
}

void Rocks::_make_chunk(std::vector<Boulder>& born, Vec2 p, Vec2 v) {
    // Debris count from birth, not from joining the list, so the births of one step cannot pass
    // the cap together; pieces flagged in this step still count until its end.
    if (chunk_count >= MAX_CHUNKS) return;
    Boulder b = _body(Boulder::CHUNK, p, _u(2.5, 4.5), v);
    b.w = _u(-8.0, 8.0);
    ++chunk_count;
    born.push_back(b);
}

void Rocks::_split(const Boulder& b, std::vector<Boulder>& born) {
    // Two halves at 0.72 of the radius cover about the area of the whole (2 x 0.72 squared is
    // 1.04). A radius of 22 gives 15.84, which can split again; that gives 11.4, which can only
    // shatter.
    const double half = std::max(0.72 * b.r, 9.0);
    for (int side = -1; side <= 1; side += 2) {  // left first, then right
        const double vx = side * _u(110.0, 230.0);
        const double vy = -_u(180.0, 320.0);
        Boulder h = _body(Boulder::ROCK, b.p + Vec2{side * 0.8 * half, -4.0}, half, {vx, vy});
        h.w = side * _u(2.0, 6.0);
        born.push_back(h);
    }
    for (int i = 0; i < 7; ++i) {
        const double ox = _u(-b.r, b.r) * 0.6;
        const Vec2 v{_u(-220.0, 220.0), -_u(120.0, 380.0)};
        _make_chunk(born, b.p + Vec2{ox, 0.4 * b.r}, v);
    }
    events.push_back({BodyEvent::SPLIT, b.p.x, b.p.y, b.r, 0.0});
}

void Rocks::_shatter(const Boulder& b, std::vector<Boulder>& born) {
    for (int i = 0; i < 6; ++i) {
        const Vec2 v{_u(-200.0, 200.0), -_u(80.0, 300.0)};
        _make_chunk(born, b.p, v);
    }
    events.push_back({BodyEvent::SPLIT, b.p.x, b.p.y, b.r, 0.0});
}

void Rocks::_settle(const Boulder& b) {
    const int cx = cell_of(b.p.x), cy = cell_of(b.p.y);
    for (int k = 0; k < 8; ++k) {
        // y grows downwards, so this climbs from the debris cell to the first air cell. With all
        // eight cells filled, no sand is placed and no event sent.
        if (world->get_cell(cx, cy - k) != World::AIR) continue;
        world->set_cell(cx, cy - k, World::SAND);
        events.push_back({BodyEvent::SETTLE, cx * CELL, (cy - k) * CELL, 0.0, 0.0});
        return;
    }
}

void Rocks::step(double dt) {
    events.clear();
    ++ticks;
    _born.clear();
    const double bottom = world->H * CELL;

    for (size_t i = 0; i < bodies.size(); ++i) {
        Boulder& b = bodies[i];  // the list does not change size during the loop
        if (b.removed) continue;
        const int64_t number = static_cast<int64_t>(i) + 1;
        // Adding the place in the list spreads the resting boulders over the steps: number 1 is
        // stepped at ticks 5, 11, 17, number 2 at 4, 10, 16. Skipped ones still take part in
        // _pairs().
        if (b.kind == Boulder::ROCK && b.still > REST_STEPS && (ticks + number) % REST_EVERY != 0) continue;

        b.step(dt);

        switch (b.kind) {
            case Boulder::ROCK:
                if (b.last_impact > 90.0)
                    events.push_back({BodyEvent::ROCK_HIT, b.p.x, b.p.y + b.r, b.last_impact, 0.0});
                // Large boulders need more speed to break: at 700 px/s one of radius 14 shatters
                // while one of radius 22 stays whole.
                if (b.last_impact >= SPLIT_SPEED && b.r >= MIN_SPLIT_R) {
                    b.removed = true;
                    _split(b, _born);
                } else if (b.last_impact >= SHATTER_SPEED && b.r < MIN_SPLIT_R) {
                    b.removed = true;
                    _shatter(b, _born);
                } else if (b.p.y > bottom + 100.0) {
                    b.removed = true;
                }
                break;
            case Boulder::TNT:
                if (b.fuse <= 0.0) {
                    // Flagged before the blast so that the blast's own loop passes over this
                    // stick.
                    b.removed = true;
                    _explode(b.p, _born, BLAST_RADIUS_CELLS);
                } else if (b.p.y > bottom + 100.0) {
                    b.removed = true;
                }
                break;
            case Boulder::CHUNK:
                b.age += dt;
                if (b.p.y > bottom + 50.0 || world->get_cell(cell_of(b.p.x), cell_of(b.p.y)) == World::LAVA) {
                    b.removed = true;
                    break;
                }
                // Rest must be unbroken: one step at 28 px/s or faster starts the 0.45 s again.
                // The age limit turns debris that never come to rest into sand too.
                if (b.v.length() < 28.0)
                    b.rest += dt;
                else
                    b.rest = 0.0;
                if (b.rest > 0.45 || b.age > 7.0) {
                    b.removed = true;
                    _settle(b);
                }
                break;
        }
    }

    _pairs();

    // Must come before the erase, which would lose the flagged debris; the births were already
    // counted in _make_chunk().
    for (const Boulder& b : bodies)
        if (b.removed && b.kind == Boulder::CHUNK) --chunk_count;
    std::erase_if(bodies, [](const Boulder& b) { return b.removed; });
    for (Boulder& b : _born) bodies.push_back(std::move(b));
    _born.clear();
}

void Rocks::_pairs() {
    const size_t n = bodies.size();
    for (size_t i = 0; i < n; ++i) {
        Boulder& a = bodies[i];
        if (a.kind != Boulder::ROCK || a.removed) continue;
        for (size_t j = i + 1; j < n; ++j) {
            Boulder& b = bodies[j];
            if (b.kind != Boulder::ROCK || b.removed) continue;
            const Vec2 d = b.p - a.p;
            const double reach = a.r + b.r;
            if (std::fabs(d.x) >= reach || std::fabs(d.y) >= reach) continue;
            double dist = d.length();
            if (dist >= reach) continue;
            // Coincident centres: one pixel apart, b straight above a.
            Vec2 n_ab = UP;
            if (dist > 0.0)
                n_ab = d * (1.0 / dist);
            else
                dist = 1.0;
            // Mass goes by area, and the lighter boulder gives way more: radii 20 and 10 with 5 px
            // of overlap move by 1 and 4 px.
            const double ma = a.r * a.r, mb = b.r * b.r;
            const double overlap = reach - dist;
            a.p -= n_ab * (overlap * mb / (ma + mb));
            b.p += n_ab * (overlap * ma / (ma + mb));
            const double rel = (b.v - a.v).dot(n_ab);
            if (rel < 0.0) {
                // The factor 1.25 keeps a quarter of the closing speed as rebound: equal masses
                // closing at 200 px/s part at 50.
                const double j_imp = -1.25 * rel / (1.0 / ma + 1.0 / mb);
                a.v -= n_ab * (j_imp / ma);
                b.v += n_ab * (j_imp / mb);
                if (-rel > 120.0) {
                    const Vec2 mid = (a.p + b.p) * 0.5;
                    events.push_back({BodyEvent::ROCK_HIT, mid.x, mid.y, -rel, 0.0});
                }
            }
        }
    }
}

CarveResult Rocks::explode(Vec2 p, double radius_cells) {
    _thrown.clear();
    const CarveResult got = _explode(p, _thrown, radius_cells);
    for (Boulder& b : _thrown) bodies.push_back(std::move(b));
    _thrown.clear();
    return got;
}

CarveResult Rocks::_explode(Vec2 p, std::vector<Boulder>& born, double radius_cells) {
    if (!good_radius(radius_cells) || !p.is_finite()) return {};
    const CarveResult got = world->carve(p.x / CELL, p.y / CELL, radius_cells, World::DIG_BLAST);
    // The push reaches well past the hole: 15 cells carve a radius of 60 px but push out to 169.5
    // px.
    const double reach = radius_cells * BLAST_REACH_PER_CELL;
    events.push_back({BodyEvent::BOOM, p.x, p.y, static_cast<double>(got.cells), radius_cells});

    // One piece for every 14 cells removed: 140 cells throw 10, and 504 or more throw the full 36.
    const int thrown = std::min(got.cells / 14, MAX_THROWN);
    for (int i = 0; i < thrown; ++i) {
        const double a = _u(0.0, TWO_PI);
        const double dist = _u(0.2, 0.9) * radius_cells * CELL;
        const Vec2 dir{std::cos(a), std::sin(a)};
        const double speed = _u(260.0, 620.0);
        _make_chunk(born, p + dir * dist, Vec2{dir.x, 0.8 * dir.y - 0.35} * speed);
    }

    // Bodies already in the list; those born in this step are not there yet.
    const double bottom = world->H * CELL;
    for (Boulder& b : bodies) {
        if (b.removed) continue;
        const Vec2 d = b.p - p;
        const double dist = d.length();
        // Skipping the very centre also keeps the division by dist below away from zero.
        if (dist >= reach || dist <= 0.1) continue;
        const double k = 1.0 - dist / reach;
        if (b.kind == Boulder::TNT) {
            // Other sticks go off in a chain, nearer ones sooner: about 0.12 s close by, 0.22 s at
            // half the reach, 0.32 s at the edge. The minimum keeps a fuse that is already
            // shorter.
            b.fuse = std::min(b.fuse, 0.12 + 0.2 * (1.0 - k));
        } else if (b.kind == Boulder::ROCK && b.r < MIN_SPLIT_R && dist < radius_cells * CELL) {
            _shatter(b, born);
            // Out of play: the set drops it the next time it steps it.
            b.p.y = bottom + 500.0;
            b.v = {};
        } else {
            const double mass = b.kind == Boulder::CHUNK ? 36.0 : b.r * b.r;
            // Up to a mass of 900 (radius 30) only distance weakens the push. A radius of 40
            // weighs 1600 and takes 900/1600 of it: 309 px/s at half the reach.
            const double push = 1100.0 * k * std::min(1.0, 900.0 / std::max(mass, 150.0));
            b.v += d * (push / dist);
        }
    }
    return got;
}

}  // namespace zumro::dig
