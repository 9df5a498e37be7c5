/*
 * Moves one round body through the cell grid. step() applies gravity and water drag, caps the
 * speed, then advances in short sub-steps, and after each one _resolve() pushes the body out of
 * solid cells and changes its velocity and spin. _resolve() also removes sand from the shared
 * World and fills last_impact and crushed, which step() resets at its start, so they must be read
 * before the next step.
 */
#include "scripts/boulder.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>

namespace zumro::dig {

std::string_view Boulder::kind_word(Kind k) {
    static constexpr std::string_view WORDS[] = {"rock", "tnt", "chunk"};
    return static_cast<size_t>(k) < std::size(WORDS) ? WORDS[k] : "rock";
}

bool Boulder::_cell_solid(int cx, int cy) const {
    return World::is_solid(world->get_cell(cx, cy));
}

int Boulder::_cell_at(Vec2 q) const {
    return world->get_cell(cell_of(q.x), cell_of(q.y));
}

void Boulder::step(double dt) {
    last_impact = 0.0;
    crushed.clear();
    // Sampled once at the centre before moving, so a body that enters water during this step is
    // slowed from the next one.
    in_water = _cell_at(p) == World::WATER;

    v.y += GRAVITY * dt * (in_water ? 0.55 : 1.0);
    if (in_water) {
        v *= 0.975;
        w *= 0.95;
    }
    double speed = v.length();
    if (speed > MAX_SPEED) {
        v *= MAX_SPEED / speed;
        speed = MAX_SPEED;
    }

    // At 600 px/s and 1/60 s the move is 10 px, so 4 sub-steps. The minimum of 1 keeps _resolve()
    // running for a body at rest.
    const int n = std::max(1, static_cast<int>(std::ceil(speed * dt / MAX_SUB_MOVE)));
    for (int i = 0; i < n; ++i) {
        p += v * (dt / n);
        _resolve();
    }

    ang += w * dt;
    if (v.length() < 10.0 && std::fabs(w) < 0.5)
        ++still;
    else
        still = 0;
    if (fuse >= 0.0) fuse -= dt;
    assert(p.is_finite() && v.is_finite() && std::isfinite(w));
}

void Boulder::_resolve() {
    for (int pass = 0; pass < 4; ++pass) {
        const int x0 = cell_of(p.x - r), x1 = cell_of(p.x + r);
        const int y0 = cell_of(p.y - r), y1 = cell_of(p.y + r);
        Vec2 push;
        double deepest = 0.0;
        bool contact = false, sand = false;
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx) {
                const int m = world->get_cell(cx, cy);
                if (!World::is_solid(m)) continue;
                // The point of the cell's square nearest to the centre; a
                // centre inside the square (or on its edge) pushes straight up.
                const Vec2 q{std::clamp(p.x, cx * CELL, cx * CELL + CELL),
                             std::clamp(p.y, cy * CELL, cy * CELL + CELL)};
                const Vec2 d = p - q;
                const double dist = d.length();
                if (dist >= r) continue;
                const double depth = r - dist;
                const Vec2 dir = dist > 0.0 ? d * (1.0 / dist) : UP;
                push += dir * depth;
                deepest = std::max(deepest, depth);
                contact = true;
                if (m == World::SAND) sand = true;
            }
        if (!contact) return;

        // Pushes that cancel (a body wedged evenly) push straight up.
        const Vec2 n = push.unit_or(UP);
        const double vn = v.dot(n);

        // A fast hit removes sand instead of bouncing, and the next pass tests what is left.
        // Falling at 400 px/s, the body slows to 328, 269 and then 221, which is under
        // CRUSH_SPEED, so the fourth pass treats the sand as solid.
        if (vn < -CRUSH_SPEED && sand) {
            const double reach = 0.85 * r;
            for (int cy = y0; cy <= y1; ++cy)
                for (int cx = x0; cx <= x1; ++cx) {
                    if (world->get_cell(cx, cy) != World::SAND) continue;
                    const Vec2 c{cx * CELL + CELL / 2, cy * CELL + CELL / 2};
                    if ((c - p).length() >= reach) continue;
                    world->set_cell(cx, cy, World::AIR);
                    crushed.push_back({cx, cy});
                }
            v *= 0.82;
            continue;
        }

        // Moves by the deepest overlap, not the sum: two floor cells each 1 px deep lift the body
        // 1 px.
        p += n * std::min(deepest, r);
        if (vn < 0.0) {
            last_impact = std::max(last_impact, -vn);
            // A 300 px/s hit leaves at 84 px/s (300 * 0.28); a 200 px/s hit just loses its speed
            // into the surface.
            const double e = -vn > BOUNCE_SPEED ? RESTITUTION : 0.0;
            v -= n * (vn * (1.0 + e));
        }
        // Rolling: sliding along the surface turns into spin.
        const Vec2 t{-n.y, n.x};
        const double vt = v.dot(t);
        // Spin closes 30% of the gap to pure rolling per pass: sliding at 140 px/s with r 14 aims
        // at 10 rad/s, so w goes from 0 to 3.
        if (r > 0.0) w += (vt / r - w) * 0.3;
        v -= t * (vt * 0.012);
    }
}

}  // namespace zumro::dig
