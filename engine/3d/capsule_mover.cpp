/*
 * Moves an upright capsule among fixed rectangles by treating it as a point and growing each
 * rectangle to match, with corners rounded by the radius. distance() measures overlap with that
 * shape and sweep() finds when a motion first meets it. move_and_slide() needs them in that order:
 * it pushes the capsule out of overlaps, since a sweep does not report a shape it starts deep
 * inside, then advances from contact to contact, and last probes for a floor. Nothing is kept
 * between calls.
 */
#include "engine/3d/capsule_mover.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace zumro {

namespace {

// The rectangle as seen by the capsule's centre point: grown by the core
// segment's half length up and down, then rounded by the radius.
glm::vec2 grown(const CapsuleShape& s, const CollisionRect& r) {
    // Height 1.8 and radius 0.3 give a core of 0.6. A height below twice the radius gives 0, so
    // the capsule acts as a circle.
    const float core = std::max(0.0f, s.height * 0.5f - s.radius);
    return {r.half.x, r.half.y + core};
}

// Entry time of a ray (o + d t) into the box |p| <= e, and the face normal.
bool ray_box(glm::vec2 o, glm::vec2 d, glm::vec2 e, float& t, glm::vec2& n) {
    // t0 becomes the latest entry over both axes and t1 the earliest exit; the ray is inside the
    // box only between them.
    float t0 = -1e30f, t1 = 1e30f;
    glm::vec2 nn(0.0f);
    for (int k = 0; k < 2; ++k) {
        // A ray parallel to this axis never crosses its faces: it misses if it starts outside
        // them, otherwise the axis sets no limit.
        if (std::abs(d[k]) < 1e-12f) {
            if (std::abs(o[k]) > e[k]) return false;
            continue;
        }
        // With o = -3, d = 4, e = 1, entry is at 0.5 and exit at 1, through the face with normal
        // -1. Moving the other way swaps the two and flips the normal.
        float a = (-e[k] - o[k]) / d[k], b = (e[k] - o[k]) / d[k];
        float sign = -1.0f;
        if (a > b) {
            std::swap(a, b);
            sign = 1.0f;
        }
        if (a > t0) {
            t0 = a;
            nn = glm::vec2(0.0f);
            nn[k] = sign;
        }
        t1 = std::min(t1, b);
    }
    // A negative entry means the box is behind or the ray starts inside it; neither counts as a
    // hit.
    if (t0 > t1 || t0 < 0 || t0 > 1 || nn == glm::vec2(0.0f)) return false;
    t = t0;
    n = nn;
    return true;
}

// Solves for the smaller root, the entry point. With m = (-2, 0), d = (4, 0) and r = 1, disc is 16
// and hit is 0.25. Starting inside makes that root negative, so there is no hit.
bool ray_circle(glm::vec2 o, glm::vec2 d, glm::vec2 c, float r, float& t) {
    const glm::vec2 m = o - c;
    const float a = glm::dot(d, d);
    if (a < 1e-20f) return false;
    const float b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
    const float disc = b * b - a * cc;
    if (disc < 0) return false;
    const float hit = (-b - std::sqrt(disc)) / a;
    if (hit < 0 || hit > 1) return false;
    t = hit;
    return true;
}

}  // namespace

float CapsuleMover::distance(glm::vec2 c, const CapsuleShape& s, const CollisionRect& r, glm::vec2& out) {
    const glm::vec2 e = grown(s, r);
    const glm::vec2 p = c - r.center;
    // The absolute value folds all four quadrants into one; sg turns the resulting direction back.
    const glm::vec2 q = glm::abs(p) - e;
    const glm::vec2 sg(p.x < 0 ? -1.0f : 1.0f, p.y < 0 ? -1.0f : 1.0f);
    if (q.x > 0 && q.y > 0) {
        out = glm::normalize(q) * sg;
        return glm::length(q) - s.radius;
    }
    // Beside a flat side or inside, the axis with the larger q is the shortest way out: q = (-0.1,
    // -0.5) with radius 0.3 gives -0.4, sideways.
    if (q.x > q.y)
        out = {sg.x, 0};
    else
        out = {0, sg.y};
    return std::max(q.x, q.y) - s.radius;
}

bool CapsuleMover::sweep(glm::vec2 c, glm::vec2 motion, const CapsuleShape& s, const CollisionRect& r,
                         float& t, glm::vec2& normal) {
    const glm::vec2 e = grown(s, r);
    const glm::vec2 o = c - r.center;
    const float rad = s.radius;
    // Hits lie between 0 and 1, so 2 stands for none.
    float best = 2.0f;
    glm::vec2 bn(0.0f);
    float h;
    glm::vec2 n;
    // The two slabs of the rounded rectangle, each valid on its flat part.
    if (ray_box(o, motion, {e.x + rad, e.y}, h, n) && n.x != 0 && h < best) {
        best = h;
        bn = n;
    }
    // Only the faces moved out by the radius count; the box's other faces lie inside the rounded
    // shape.
    if (ray_box(o, motion, {e.x, e.y + rad}, h, n) && n.y != 0 && h < best) {
        best = h;
        bn = n;
    }
    for (int k = 0; k < 4; ++k) {
        const glm::vec2 corner((k & 1) ? e.x : -e.x, (k & 2) ? e.y : -e.y);
        if (ray_circle(o, motion, corner, rad, h) && h < best) {
            const glm::vec2 p = o + motion * h;
            // Only the quarter of the circle that lies outside both slabs.
            if (std::abs(p.x) >= e.x && std::abs(p.y) >= e.y) {
                best = h;
                bn = glm::normalize(p - corner);
            }
        }
    }
    // Motion along or away from the surface is no hit, so a capsule in contact can slide or leave.
    if (best > 1.0f || glm::dot(bn, motion) >= 0) return false;
    t = best;
    normal = bn;
    return true;
}

SlideResult CapsuleMover::move_and_slide(glm::vec2 position, glm::vec2 velocity, float dt,
                                         const CapsuleShape& s, std::span<const CollisionRect> solid) {
    SlideResult res;
    glm::vec2 c = position + glm::vec2(0, s.center_y);
    auto touch = [&](glm::vec2 n) {
        if (n.y >= FLOOR_NORMAL_Y) {
            res.on_floor = true;
            res.floor_normal = n;
        } else if (n.y <= -FLOOR_NORMAL_Y) {
            res.on_ceiling = true;
        } else {
            res.on_wall = true;
        }
    };
    // Out of anything the capsule starts inside, a few rounds for corners.
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        for (const CollisionRect& r : solid) {
            glm::vec2 dir;
            const float d = distance(c, s, r, dir);
            if (d < 0) {
                // d is negative here, so this moves by the depth plus SKIN and leaves a gap of
                // SKIN to this rectangle.
                c += dir * (SKIN - d);
                // Only the part of the velocity going into the surface is removed.
                if (glm::dot(velocity, dir) < 0) velocity -= dir * glm::dot(velocity, dir);
                touch(dir);
                moved = true;
            }
        }
        if (!moved) break;
    }
    // A negative or non-finite dt means no motion, but the push-out and the floor probe still take
    // effect.
    glm::vec2 motion = velocity * (std::isfinite(dt) ? std::max(dt, 0.0f) : 0.0f);
    // Motion left over after MAX_SLIDES contacts is dropped.
    for (int slide = 0; slide < MAX_SLIDES && glm::dot(motion, motion) > 1e-14f; ++slide) {
        float best = 2.0f;
        glm::vec2 bn(0.0f);
        for (const CollisionRect& r : solid) {
            float t;
            glm::vec2 n;
            if (sweep(c, motion, s, r, t, n) && t < best) {
                best = t;
                bn = n;
            }
        }
        if (best > 1.0f) {
            c += motion;
            break;
        }
        // To the contact, then the skin's width out along its normal.
        c += motion * best + bn * SKIN;
        // Keeps the unused part of the motion and flattens it along the surface: (4, -2) stopped
        // at 0.5 by normal (0, 1) becomes (2, -1), then (2, 0).
        motion *= 1.0f - best;
        motion -= bn * glm::dot(motion, bn);
        if (glm::dot(velocity, bn) < 0) velocity -= bn * glm::dot(velocity, bn);
        touch(bn);
    }
    // Standing still on a floor still counts as on it: probe just below.
    if (!res.on_floor) {
        // Contacts leave a gap of one SKIN, so the probe must reach further than that. It never
        // moves the capsule, and the velocity check keeps a rising one off the floor.
        const glm::vec2 probe(0, -4 * SKIN);
        for (const CollisionRect& r : solid) {
            float t;
            glm::vec2 n;
            if (sweep(c, probe, s, r, t, n) && n.y >= FLOOR_NORMAL_Y && velocity.y <= 0) {
                res.on_floor = true;
                res.floor_normal = n;
                break;
            }
        }
    }
    res.position = c - glm::vec2(0, s.center_y);
    res.velocity = velocity;
    return res;
}

}  // namespace zumro
