#include "classic/scripts/cave_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zumro::cave {

namespace {

// clang-format off
constexpr std::array<Color, TYPE_COUNT> COLORS = {{
    {0.07f, 0.055f, 0.05f},   // EMPTY: the tunnel floor
    {0.42f, 0.28f, 0.16f},    // DIRT
    {0.56f, 0.54f, 0.5f},     // BOULDER
    {0.45f, 0.95f, 1.0f},     // DIAMOND
    {0.58f, 0.27f, 0.18f},    // WALL
    {0.2f, 0.19f, 0.21f},     // SOLID
    {0.45f, 0.38f, 0.75f},    // START
    {0.32f, 0.24f, 0.16f},    // EXIT (shut)
    {1.0f, 0.82f, 0.32f},     // EXIT_OPEN
    {1.0f, 0.78f, 0.22f},     // PLAYER
    {1.0f, 0.55f, 0.15f},     // EXPLOSION
    {0.9f, 0.2f, 0.8f},       // UNKNOWN
    {0.7f, 0.9f, 1.0f},       // ICE
    {0.6f, 0.46f, 0.3f},      // LOOSE
    {0.2f, 0.45f, 0.92f},     // WATER
    {0.98f, 0.36f, 0.08f},    // LAVA
    {0.76f, 0.72f, 0.62f},    // FRAGILE
    {0.85f, 0.66f, 0.3f},     // ORE
    {0.85f, 0.15f, 0.12f},    // TNT
    {0.12f, 0.12f, 0.14f},    // BOMB
    {0.55f, 0.9f, 0.4f},      // PROTOZOA
    {0.95f, 0.95f, 0.9f},     // CAVEGULL
    {0.95f, 0.45f, 0.7f},     // CILLA
    {0.6f, 0.35f, 0.95f},     // EATER
    {0.95f, 0.2f, 0.2f},      // AGGRESSOR
    {0.3f, 0.75f, 0.25f},     // AMOEBA
    {0.75f, 0.35f, 1.0f},     // PLASMA
    {0.9f, 0.8f, 0.2f},       // DETONATOR
    {0.55f, 0.35f, 0.85f},    // MAGIC
    {0.6f, 0.7f, 0.75f},      // TUBE
    {0.58f, 0.27f, 0.18f},    // WALL_H
    {0.58f, 0.27f, 0.18f},    // WALL_V
}};
// clang-format on

constexpr Color FLOOR = COLORS[EMPTY];
constexpr Color EYE{0.05f, 0.04f, 0.04f};

bool round_thing(int t) {
    return t == BOULDER || t == FRAGILE || t == ORE || t == BOMB || t == PLAYER || Sim::is_enemy(t);
}

void draw_object(Canvas& c, int t, Vec2 o, bool faces_left) {
    const Color col = COLORS[static_cast<size_t>(t)];
    const Vec2 mid = o + Vec2(32, 32);
    if (t == DIAMOND) {
        const Vec2 pts[] = {mid + Vec2(0, -24), mid + Vec2(20, -6), mid + Vec2(0, 24), mid + Vec2(-20, -6)};
        c.draw_polygon(pts, col);
        const Vec2 shine[] = {mid + Vec2(0, -24), mid + Vec2(20, -6), mid + Vec2(0, -6)};
        c.draw_polygon(shine, col.lightened(0.6f));
        return;
    }
    if (round_thing(t)) {
        const float r = t == PLAYER || Sim::is_enemy(t) ? 24.0f : 27.0f;
        c.draw_circle(mid, r, col);
        if (t == PLAYER) {
            c.draw_rect({o + Vec2(12, 6), {40, 12}}, Color(0.85f, 0.55f, 0.1f));  // the helmet
            c.draw_circle(mid + Vec2(0, 6), 4, Color(1, 1, 0.8f));                // the lamp
        }
        if (t == PLAYER || Sim::is_enemy(t)) {
            const float side = faces_left ? -1.0f : 1.0f;
            c.draw_circle(mid + Vec2(side * 6 - 5, -2), 3.5f, EYE);
            c.draw_circle(mid + Vec2(side * 6 + 5, -2), 3.5f, EYE);
        } else {
            c.draw_circle(mid + Vec2(-8, -9), 7, col.lightened(0.25f));
        }
        return;
    }
    // Square things: boxes, doors, growing things.
    c.draw_rect({o + Vec2(8, 8), {48, 48}}, col);
    if (t == TNT || t == DETONATOR) c.draw_rect({o + Vec2(26, 2), {12, 10}}, Color(0.95f, 0.9f, 0.7f));
}

}  // namespace

Color CaveRenderer::color_of(int type) {
    return type >= 0 && type < TYPE_COUNT ? COLORS[static_cast<size_t>(type)] : COLORS[UNKNOWN];
}

bool CaveRenderer::is_object(int type) {
    return Sim::is_faller(type) || type == PLAYER || Sim::is_enemy(type) || type == DETONATOR;
}

void CaveRenderer::draw(Canvas& c, const Sim& sim, Rect2 visible, double frac,
                        const std::vector<uint8_t>& enemy_face) {
    cells_drawn = 0;
    if (!sim.usable()) return;
    const int x0 = std::max(0, static_cast<int>(std::floor(visible.pos.x / CELL)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(visible.pos.y / CELL)) - 1);
    const int x1 =
        std::min(sim.w - 1, static_cast<int>(std::floor((visible.pos.x + visible.size.x) / CELL)) + 1);
    const int y1 =
        std::min(sim.h - 1, static_cast<int>(std::floor((visible.pos.y + visible.size.y) / CELL)) + 1);
    const float back = static_cast<float>(1.0 - std::clamp(frac, 0.0, 1.0)) * CELL;

    // Ground first, then the things on it, so a sliding thing is never
    // covered by the ground of the cell it is leaving.
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int t = sim.cell[static_cast<size_t>(y * sim.w + x)];
            const Vec2 o(x * CELL, y * CELL);
            if (is_object(t) || t == EMPTY) {
                c.draw_rect({o, {CELL, CELL}}, FLOOR);
            } else {
                const Color col = color_of(t);
                c.draw_rect({o, {CELL, CELL}}, col);
                if (t == WALL || t == WALL_H || t == WALL_V) {
                    c.draw_rect({o + Vec2(0, 30), {CELL, 4}}, col.darkened(0.45f));
                    c.draw_rect({o + Vec2(30, 0), {4, 30}}, col.darkened(0.45f));
                } else if (t == DIRT) {
                    c.draw_rect({o + Vec2(14, 18), {6, 6}}, col.darkened(0.3f));
                    c.draw_rect({o + Vec2(40, 40), {6, 6}}, col.darkened(0.3f));
                } else if (t == EXIT || t == EXIT_OPEN || t == START) {
                    c.draw_rect_outline({o + Vec2(6, 6), {52, 52}}, col.darkened(0.5f), 4);
                }
            }
            ++cells_drawn;
        }
    }
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const size_t i = static_cast<size_t>(y * sim.w + x);
            const int t = sim.cell[i];
            if (!is_object(t)) continue;
            Vec2 o(x * CELL, y * CELL);
            if (const int d = sim.dirv[i]; d >= 0 && d <= 3)
                o -= Vec2(static_cast<float>(DX[static_cast<size_t>(d)]),
                          static_cast<float>(DY[static_cast<size_t>(d)])) *
                     back;
            if (t == PLAYER && draw_hero) {
                draw_hero(c, o);
                continue;
            }
            const bool left = t == PLAYER ? !sim.facing_right : (i < enemy_face.size() && enemy_face[i] == 2);
            draw_object(c, t, o, left);
        }
    }
}

}  // namespace zumro::cave
