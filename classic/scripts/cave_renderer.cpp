/*
 * Draws one frame of a cave from the simulator's cells, in layers: the rock outside the map, the
 * terrain in view, then whatever stands or moves on it. The terrain pass also gathers two lists,
 * the edge strips of pictured dirt and the cells that hold movers, and the mover pass walks the
 * second list, so it must follow the terrain pass of the same frame. A look comes from the skin's
 * picture where there is one and is otherwise drawn from shapes, with the palette colouring
 * ground, walls and boulders. The shapes vary by hashes of the cell's coordinates, so they hold
 * still from frame to frame with nothing stored.
 */
#include "classic/scripts/cave_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "classic/scripts/cave_effects.h"
#include "classic/scripts/cave_hash.h"
#include "classic/scripts/door_art.h"

namespace zumro::cave {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float CELL = CaveRenderer::CELL;

// Callers use the result as a share from 0 to 1. The same x, y and k must give the same value in
// each frame, or the ground would flicker; k tells apart the several values one cell needs.
float h(int64_t x, int64_t y, int64_t k = 0) {
    return static_cast<float>(CaveHash::hash(x, y, k));
}

// k = 0 gives a and k = 1 gives b. k is not held to that range, and the alpha is mixed as well.
Color mix(Color a, Color b, float k) {
    return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a + (b.a - a.a) * k};
}

Rect2 cell_rect(int x, int y) {
    return {{x * CELL, y * CELL}, {CELL, CELL}};
}

Vec2 corner(int x, int y) {
    return {x * CELL, y * CELL};
}

float fsin(double v) {
    return static_cast<float>(std::sin(v));
}

// The non-negative remainder of a by m.
double pmod(double a, double m) {
    // fmod keeps the sign of a, so -1 by 4 gives -1 here and the line below turns it into 3.
    const double r = std::fmod(a, m);
    return r < 0 ? r + m : r;
}

}  // namespace

const SkinSet CaveRenderer::EMPTY_SKIN{};

void CaveRenderer::use_skin(std::string_view skin) {
    // The null test lets the first call through even when the name equals the one already held.
    // After that a repeat costs only a comparison. The pointers set below are kept between frames,
    // so what they point at must live as long as it is in use.
    if (_skin && skin == _skin_name) return;
    _skin_name = std::string(skin);
    _skin = &skins.skin(skin);
    _enemies = &skins.enemies(skin);
    _pal = &CavePalette::of(skin);
}

// ---------------------------------------------------------------- decisions

int CaveRenderer::type_at(const Sim& sim, int x, int y) {
    // Outside the map counts as rock, so callers may ask for any neighbour without checking, and
    // border cells meet solid ground there.
    if (x < 0 || y < 0 || x >= sim.w || y >= sim.h) return SOLID;
    return sim.cell[static_cast<size_t>(y * sim.w + x)];
}

// Tells where ground ends and open space begins, which decides the edge strips, tunnel shading and
// frost. LOOSE, WALL_H, WALL_V, MAGIC and TUBE count as ground here although they are painted in
// the mover pass over a tunnel floor.
bool CaveRenderer::is_mass(int t) {
    switch (t) {
        case DIRT:
        case SOLID:
        case WALL:
        case UNKNOWN:
        case ICE:
        case LOOSE:
        case WALL_H:
        case WALL_V:
        case MAGIC:
        case TUBE:
            return true;
        default:
            return false;
    }
}

// Both ends are inclusive, with one spare cell on each side for things sliding in from just out of
// view. Cutting toward zero does no harm, since the lower ends are held to 0 anyway. A view wholly
// off the map gives a first cell beyond the last, and the loops do nothing.
CellRange CaveRenderer::terrain_range(const Sim& sim, Vec2 centre, Vec2 view) {
    const auto cut = [](float v) { return static_cast<int>(std::trunc(v / CELL)); };
    return {std::max(0, cut(centre.x - view.x / 2) - 1), std::min(sim.w - 1, cut(centre.x + view.x / 2) + 1),
            std::max(0, cut(centre.y - view.y / 2) - 1), std::min(sim.h - 1, cut(centre.y + view.y / 2) + 1)};
}

CellRange CaveRenderer::fringe_range(Vec2 centre, Vec2 view, float zoom) {
    // A zoom of zero or less is taken as 1, which avoids the division by zero.
    const float z = zoom > 0 ? zoom : 1;
    // Floor is needed because these cells may be negative: a point just left of the map lies in
    // cell -1, where cutting toward zero would give 0.
    const auto fl = [](float v) { return static_cast<int>(std::floor(v / CELL)); };
    return {fl(centre.x - view.x / (2 * z)) - 1, fl(centre.x + view.x / (2 * z)) + 1,
            fl(centre.y - view.y / (2 * z)) - 1, fl(centre.y + view.y / (2 * z)) + 1};
}

float CaveRenderer::fringe_alpha(const Sim& sim, int x, int y) {
    // a is the number of cells beyond the nearest border, taken on the worse axis. The first ring
    // out gets 0.26, the second 0.36, and from the fifth on the cap of 0.62 holds.
    const int a = std::max({-x, x - (sim.w - 1), -y, y - (sim.h - 1)});
    return std::min(0.62f, 0.16f + 0.1f * static_cast<float>(a));
}

// The simulator has already put the thing in its new cell, so the drawing starts one cell back
// against its direction and closes the gap as p goes from 0 to 1.
Vec2 CaveRenderer::mover_pos(const Sim& sim, int x, int y, double p, double anim, const CaveEffects* fx) {
    const size_t i = static_cast<size_t>(y * sim.w + x);
    const int t = sim.cell[i];
    Vec2 pos = corner(x, y);
    // A missing direction entry is read as standing still.
    const int d = i < sim.dirv.size() ? sim.dirv[i] : -1;
    if (d >= 0 && d <= 3) {
        // q is the share of the step already covered. At p = 0.5 a steady move is halfway, an
        // eased fall has covered about 0.31 and a pushed boulder 0.75. Each curve runs from 0 to
        // 1, so moves still begin and end exactly on a cell.
        double q = p;
        if (d == 3 && i < sim.fallt.size() && sim.fallt[i] == 1 && t != PLAYER)
            q = std::pow(p, 1.7);  // a fall starts slowly
        else if (t == BOULDER && fx && fx->is_pushed(x, y))
            q = 1 - (1 - p) * (1 - p);  // a push eases out
        const float back = static_cast<float>(1 - q) * CELL;
        pos -= Vec2(static_cast<float>(DX[static_cast<size_t>(d)]),
                    static_cast<float>(DY[static_cast<size_t>(d)])) *
               back;
    }
    // A boulder the hero is leaning on trembles sideways. Only the boulder next to the hero, in
    // the same row and on the side of the held direction, qualifies. The swing grows with
    // push_timer and reaches 1.8 units when that equals PUSH_TICKS.
    if (t == BOULDER && sim.push_timer > 0) {
        const CellXY hero = sim.player_xy();
        const int pd = sim.input.dir;
        if (hero.x >= 0 && (pd == 0 || pd == 2) && hero.y == y && hero.x + DX[static_cast<size_t>(pd)] == x)
            pos.x += fsin(75 * anim) * 1.8f * static_cast<float>(sim.push_timer) / PUSH_TICKS;
    }
    return pos;
}

// ---------------------------------------------------------------- the frame

void CaveRenderer::draw(Canvas& c, const Sim& sim, const CaveFrame& f) {
    // Reset before the early return, so that an unusable simulator reports zero and not the last
    // frame's counts.
    cells_drawn = movers_drawn = 0;
    if (!sim.usable()) return;
    // The drawing methods use _skin and _pal without testing them, so a skin must be chosen before
    // the first pass.
    if (!_skin) use_skin(_skin_name);
    _fringe(c, sim, f);
    _terrain(c, sim, f, terrain_range(sim, f.centre, f.view));
    _movers(c, sim, f);
}

void CaveRenderer::_fringe(Canvas& c, const Sim& sim, const CaveFrame& f) {
    const CellRange r = fringe_range(f.centre, f.view, f.zoom);
    // With the whole view inside the map there is nothing to draw outside it.
    if (r.x0 >= 0 && r.y0 >= 0 && r.x1 < sim.w && r.y1 < sim.h) return;
    const auto outside = [&](int x, int y) { return x < 0 || y < 0 || x >= sim.w || y >= sim.h; };
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            if (outside(x, y)) _draw_solid(c, sim, x, y, false);
    // A second loop over the same cells, so that the darkening also lies over anything a
    // neighbour's rock drew across a cell border.
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x)
            if (outside(x, y)) c.draw_rect(cell_rect(x, y), Color(0, 0, 0, fringe_alpha(sim, x, y)));
}

void CaveRenderer::_terrain(Canvas& c, const Sim& sim, const CaveFrame& f, CellRange r) {
    // Both lists hold this frame's cells only. Without the clearing, movers of earlier frames
    // would be drawn again.
    _dirt_edges.clear();
    _mover_cells.clear();
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            const int i = y * sim.w + x;
            const int t = sim.cell[static_cast<size_t>(i)];
            ++cells_drawn;
            // Terrain that fills its cell is finished with `continue`. The rest falls out of the
            // switch to get a tunnel floor.
            switch (t) {
                case DIRT:
                    _draw_dirt(c, sim, x, y);
                    continue;
                case SOLID:
                    _draw_solid(c, sim, x, y, false);
                    continue;
                case UNKNOWN:
                    _draw_solid(c, sim, x, y, true);
                    continue;
                case WALL:
                    _draw_wall(c, x, y);
                    continue;
                case ICE:
                    _draw_ice(c, x, y);
                    continue;
                default:
                    break;
            }
            // A floor goes under each remaining cell, because a mover sliding in, or one with a
            // round or pointed shape, leaves part of its cell uncovered.
            _draw_tunnel(c, sim, x, y);
            // Doors are painted with the terrain, so that whatever slides across them later comes
            // out on top.
            if (t == START)
                _draw_door(c, x, y, false, false, f.anim);
            else if (t == EXIT || t == EXIT_OPEN)
                _draw_door(c, x, y, true, t == EXIT_OPEN, f.anim);
            else if (t != EMPTY)
                _mover_cells.push_back(i);
        }
    }
    // Painted after the last cell and before the first mover, so a mover crossing a dirt edge
    // covers the strip.
    for (const Edge& e : _dirt_edges) c.draw_rect(e.r, e.c);
}

void CaveRenderer::_movers(Canvas& c, const Sim& sim, const CaveFrame& f) {
    // Past 1 a mover would overshoot its cell, and below 0 the power in mover_pos() would give
    // NaN.
    const double p = std::clamp(f.frac, 0.0, 1.0);
    const ObjectLook look{.anim = f.anim,
                          .skin = _skin ? _skin : &EMPTY_SKIN,
                          .enemies = _enemies,
                          .enemy_face = f.enemy_face,
                          .font = font.get()};
    // The list is in row order, so where two movers overlap the one in the lower row, or further
    // right in the same row, is painted over the other.
    for (int i : _mover_cells) {
        const int x = i % sim.w, y = i / sim.w;
        const int t = sim.cell[static_cast<size_t>(i)];
        const Vec2 pos = mover_pos(sim, x, y, p, f.anim, f.fx);
        ++movers_drawn;
        switch (t) {
            case BOULDER:
                _draw_boulder(c, pos, x, y, f.fx);
                break;
            case LOOSE:
                _draw_loose(c, pos, x, y, f.anim);
                break;
            case WATER:
                _draw_fluid(c, sim, pos, x, y, false, f.anim);
                break;
            case LAVA:
                _draw_fluid(c, sim, pos, x, y, true, f.anim);
                break;
            case DIAMOND:
                _draw_diamond(c, sim, pos, x, y, i, f.anim);
                break;
            case PLAYER:
                _draw_hero(c, pos, f.hero_light);
                break;
            case EXPLOSION:
                _draw_explosion(c, sim, pos, i, p);
                break;
            default:
                CaveObjects::draw(c, sim, pos, x, y, t, i, look);
                break;
        }
    }
}

// The hero's own lamp sits on its helmet: drawn through the canvas as it
// is, the lamp's added light would wash the hero toward orange. Its drawing
// is recorded, its colours multiplied by `light`, and replayed in place.
void CaveRenderer::_draw_hero(Canvas& c, Vec2 pos, Color light) {
    // The hero's drawing is supplied from outside, and with none set the cell shows only its
    // floor.
    if (!draw_hero) return;
    // A default colour means no tint, so the detour is skipped. It is also skipped while the
    // canvas is already recording, since the steps below would start a recording inside another;
    // the hero is then drawn untinted.
    if (light == Color() || c.is_recording()) {
        draw_hero(c, pos);
        return;
    }
    // Taken before the recording begins, so that the replay lands where a direct drawing would
    // have.
    const Xform2D xf = c.get_transform();
    c.begin_recording(_hero_rec, c.device_scale());
    draw_hero(c, pos);
    c.end_recording();
    // Only the colours are multiplied. Alpha stays as it is, so a dark light darkens the hero
    // without making it transparent.
    for (auto& [id, layer] : _hero_rec.layers) {
        for (Vertex& v : layer.vertices) {
            v.r *= light.r;
            v.g *= light.g;
            v.b *= light.b;
        }
    }
    c.replay(_hero_rec, xf);
}

// ---------------------------------------------------------------- terrain

// Edge strips along the sides (top, bottom, left, right) whose neighbour is not mass.
void CaveRenderer::_edges(Canvas& c, const Sim& sim, int x, int y, const Color (&col)[4], bool collect) {
    const Vec2 o = corner(x, y);
    // The order top, bottom, left, right is shared by strips, col and open, and the callers'
    // colour arrays must keep it.
    const Rect2 strips[4] = {{o, {CELL, 4}},
                             {o + Vec2(0, CELL - 5), {CELL, 5}},
                             {o, {4, CELL}},
                             {o + Vec2(CELL - 4, 0), {4, CELL}}};
    // Dirt next to dirt, rock or wall gets no strip, so the ground joins without seams. The map's
    // outer border counts as rock and stays plain too.
    const bool open[4] = {!is_mass(type_at(sim, x, y - 1)), !is_mass(type_at(sim, x, y + 1)),
                          !is_mass(type_at(sim, x - 1, y)), !is_mass(type_at(sim, x + 1, y))};
    for (int s = 0; s < 4; ++s) {
        if (!open[s]) continue;
        // Strips of pictured dirt wait for the end of the terrain pass. Drawn dirt paints them at
        // once, over its own specks.
        if (collect)
            _dirt_edges.push_back({strips[s], col[s]});
        else
            c.draw_rect(strips[s], col[s]);
    }
}

void CaveRenderer::_draw_dirt(Canvas& c, const Sim& sim, int x, int y) {
    const CavePalette& pal = *_pal;
    if (_skin->has(SkinImage::dirt)) {
        CaveSkins::draw_tex_cell(c, (*_skin)[SkinImage::dirt], x, y);
        const Color col[4] = {pal.edge_light, Color(0, 0, 0, 0.5f), Color(0, 0, 0, 0.35f),
                              Color(0, 0, 0, 0.35f)};
        _edges(c, sim, x, y, col, true);
        return;
    }
    const Vec2 o = corner(x, y);
    c.draw_rect(cell_rect(x, y), mix(pal.dirt_a, pal.dirt_b, h(x, y)));
    if (pal.material == CaveMaterial::petra) {
        // Strata: their heights depend on the row only, so they run on from cell to cell.
        for (int k = 0; k < 2; ++k) {
            // The first band starts 14 to 50 units down and the second 18 to 54. With both layers
            // 4.5 units high, the strata stay inside the cell.
            const float yy = o.y + 14 + 36 * h(0, y, k + 70) + 4.0f * k;
            c.draw_rect({{o.x, yy}, {CELL, 3}}, pal.dirt_dark.with_alpha(0.3f));
            c.draw_rect({{o.x, yy + 3}, {CELL, 1.5f}}, pal.dirt_light.with_alpha(0.25f));
        }
    }
    for (int k = 0; k < 9; ++k) {
        // Different offsets for x and y keep the nine specks scattered; the same offset in both
        // would line them up on the diagonal.
        const Vec2 at(o.x + 60 * h(x, y, k + 40), o.y + 60 * h(x, y, k + 60));
        const Vec2 size(2 + 3 * h(x, y, k), 2 + 3 * h(x, y, k + 3));
        c.draw_rect({at, size}, h(x, y, k + 20) > 0.5f ? pal.dirt_dark : pal.dirt_light);
    }
    const Color col[4] = {pal.dirt_top, Color(0, 0, 0, 0.45f), Color(0, 0, 0, 0.3f), Color(0, 0, 0, 0.3f)};
    _edges(c, sim, x, y, col, false);
}

void CaveRenderer::_draw_solid(Canvas& c, const Sim& sim, int x, int y, bool unknown) {
    // An unknown cell passes over the picture and takes a fixed violet fill and the mine's plain
    // cracks, so it looks the same in every world. The fringe calls this with cells outside the
    // map, so x and y may be negative and must not be used to index the simulator directly.
    if (!unknown && _skin->has(SkinImage::bedrock)) {
        CaveSkins::draw_tex_cell(c, (*_skin)[SkinImage::bedrock], x, y);
        return;
    }
    const CavePalette& pal = *_pal;
    const Vec2 o = corner(x, y);
    c.draw_rect(cell_rect(x, y), unknown ? Color(0.45f, 0.1f, 0.5f) : mix(pal.rock_a, pal.rock_b, h(x, y)));
    const CaveMaterial m = unknown ? CaveMaterial::mine : pal.material;
    const Color crack = unknown ? CavePalette::of("").rock_crack : pal.rock_crack;
    if (m == CaveMaterial::petra) {
        // Layered sandstone: bands at heights set by the row, so they run on.
        for (int k = 0; k < 3; ++k) {
            const float yy = o.y + 8 + 48 * h(0, y, k + 80);
            c.draw_line({o.x, yy}, {o.x + CELL, yy}, crack, 2);
            c.draw_rect({{o.x, yy + 1}, {CELL, 5}}, k == 1 ? pal.accent : pal.accent_light);
        }
    } else {
        // One crack runs from top to bottom and the other from left to right, crossing the sides
        // 12 to 52 units down. Their ends come from this cell's hash alone, so they need not meet
        // a neighbour's cracks.
        const Vec2 a0(o.x + CELL * h(x, y, 1), o.y), a1(o.x + CELL * h(x, y, 2), o.y + CELL);
        const Vec2 b0(o.x, o.y + 12 + 40 * h(x, y, 3)), b1(o.x + CELL, o.y + 12 + 40 * h(x, y, 4));
        if (m == CaveMaterial::volcano) {
            // The cracks glow: a dull red seam under the bright one.
            c.draw_line(a0, a1, Color(0.45f, 0.08f, 0.02f, 0.6f), 5);
            c.draw_line(b0, b1, Color(0.45f, 0.08f, 0.02f, 0.6f), 5);
        }
        c.draw_line(a0, a1, crack, 2);
        c.draw_line(b0, b1, crack, 2);
        // A thin bright core goes over the first crack, only in cells whose hash is above 0.5, so
        // that the glow varies over the rock.
        if (m == CaveMaterial::volcano && h(x, y, 5) > 0.5f) c.draw_line(a0, a1, pal.accent_light, 1);
    }
    c.draw_rect({o, {CELL, 2}}, unknown ? Color(1, 1, 1, 0.06f) : pal.rock_top);
    if (m == CaveMaterial::ice) {
        // Frost lies only where the cell above is open, so it marks the upper surface of the rock
        // and not the joints inside it.
        if (!is_mass(type_at(sim, x, y - 1))) c.draw_rect({o, {CELL, 6}}, pal.accent_light.with_alpha(0.55f));
        if (!is_mass(type_at(sim, x, y + 1))) {
            // Icicles hanging into the tunnel below.
            for (int k = 0; k < 3; ++k) {
                const float ix = o.x + 8 + 16 * k + 10 * h(x, y, k + 30);
                const float len = 8 + 14 * h(x, y, k + 33);
                const Vec2 tri[3] = {
                    {ix - 4, o.y + CELL - 2}, {ix + 4, o.y + CELL - 2}, {ix, o.y + CELL - 2 + len}};
                c.draw_polygon(tri, pal.accent);
            }
        }
    } else if (m == CaveMaterial::crystal && h(x, y, 7) > 0.35f) {
        // A cluster of crystals grown from a point in the rock.
        const Vec2 base(o.x + 14 + 36 * h(x, y, 8), o.y + 34 + 22 * h(x, y, 9));
        for (int k = 0; k < 3; ++k) {
            // The canvas's y grows downward, so -PI / 2 points up. The three shards lean about
            // -0.55, 0 and 0.55 radians from there, each shifted by up to 0.15 by the hash.
            const float ang = -PI / 2 + (static_cast<float>(k) - 1) * 0.55f + 0.3f * (h(x, y, k + 10) - 0.5f);
            const float len = 13 + 12 * h(x, y, k + 13), wid = 3.5f + 2 * h(x, y, k + 16);
            const Vec2 dir(std::cos(ang), std::sin(ang)), side(-dir.y, dir.x);
            const Vec2 tip = base + dir * len;
            // Each shard widens from the base to a shoulder at three quarters of its length and
            // then closes to the tip. The facet covers one long side in pale white, which makes
            // the flat shape look cut.
            const Vec2 shard[4] = {base - side * wid, base + dir * (len * 0.75f) - side * wid, tip,
                                   base + dir * (len * 0.75f) + side * wid};
            const Vec2 facet[3] = {base, base + dir * (len * 0.75f) + side * wid, tip};
            c.draw_polygon(shard, k == 1 ? pal.accent_light : pal.accent);
            c.draw_polygon(facet, Color(1, 1, 1, 0.3f));
        }
        c.draw_circle(base, 3, pal.accent.with_alpha(0.5f));
    }
}

void CaveRenderer::_draw_wall(Canvas& c, int x, int y) {
    if (_skin->has(SkinImage::wall)) {
        CaveSkins::draw_tex_cell(c, (*_skin)[SkinImage::wall], x, y);
        return;
    }
    const CavePalette& pal = *_pal;
    const float x0 = x * CELL, y0 = y * CELL;
    c.draw_rect(cell_rect(x, y), pal.mortar);
    for (int r = 0; r < 4; ++r) {
        // Odd rows move by half a brick. Starting at k = -1 lets them begin with a half brick: its
        // span of -16 to 16 is cut to 0 to 16. In even rows that same k has no width left and is
        // skipped.
        const float shift = r % 2 == 1 ? 16 : 0;
        for (int k = -1; k <= 2; ++k) {
            const float b0 = std::max(x0, x0 + shift + 32.0f * k);
            const float b1 = std::min(x0 + CELL, x0 + shift + 32.0f * k + 32);
            if (b1 - b0 <= 0) continue;
            // Taking one unit off each side leaves a mortar joint two units wide between bricks.
            // The factor 4 gives every piece a hash point of its own, since k takes four values
            // and r four rows, so no two cells share one.
            c.draw_rect({{b0 + 1, y0 + 16.0f * r + 1}, {b1 - b0 - 2, 14}},
                        mix(pal.brick_a, pal.brick_b,
                            h(4 * static_cast<int64_t>(x) + k, 4 * static_cast<int64_t>(y) + r)));
        }
    }
    c.draw_rect({{x0, y0}, {CELL, 2}}, Color(1, 1, 1, 0.1f));
}

void CaveRenderer::_draw_ice(Canvas& c, int x, int y) {
    // One hash value sets both the tint and the slant of the scratches, so neighbouring blocks
    // differ while each stays the same over time.
    const float k = h(x, y);
    const Vec2 o = corner(x, y);
    if (_skin->has(SkinImage::ice)) {
        CaveSkins::draw_tex_cell(c, (*_skin)[SkinImage::ice], x, y);
        // The light top, dark foot and thin outline go over the picture as well, so that each ice
        // block still reads as a separate block.
        c.draw_rect({o, {CELL, 9}}, Color(0.92f, 0.98f, 1.0f, 0.55f));
        c.draw_rect({o + Vec2(0, CELL - 6), {CELL, 6}}, Color(0.08f, 0.22f, 0.45f, 0.45f));
        c.draw_rect_outline(cell_rect(x, y), Color(0.75f, 0.93f, 1.0f, 0.22f), 2);
        return;
    }
    c.draw_rect(cell_rect(x, y), mix(Color(0.55f, 0.78f, 0.92f), Color(0.4f, 0.65f, 0.85f), k));
    c.draw_rect({o, {CELL, 10}}, Color(0.92f, 0.98f, 1.0f, 0.75f));
    c.draw_rect({o + Vec2(0, CELL - 8), {CELL, 8}}, Color(0.2f, 0.4f, 0.6f, 0.55f));
    c.draw_line(o + Vec2(6, 22 + 14 * k), o + Vec2(44, 40 + 10 * k), Color(1, 1, 1, 0.5f), 2);
    c.draw_line(o + Vec2(20, 50), o + Vec2(58, 30 + 12 * k), Color(1, 1, 1, 0.3f), 1.5f);
    c.draw_rect_outline(cell_rect(x, y), Color(0.7f, 0.9f, 1.0f, 0.15f), 2);
}

void CaveRenderer::_draw_tunnel(Canvas& c, const Sim& sim, int x, int y) {
    const Vec2 o = corner(x, y);
    const bool up = is_mass(type_at(sim, x, y - 1)), down = is_mass(type_at(sim, x, y + 1));
    const bool left = is_mass(type_at(sim, x - 1, y)), right = is_mass(type_at(sim, x + 1, y));
    if (_skin_name == "mine" && _skin->has(SkinImage::dirt)) {
        // A pocket dug in the earth: round where two walls meet, open where the tunnel goes on.
        CaveSkins::draw_tex_cell(c, (*_skin)[SkinImage::dirt], x, y);
        // A corner is rounded only where both of its sides touch ground. A dead end open to the
        // right gets round corners on the left and square ones on the right, where the passage
        // continues.
        const auto r = [](bool a, bool b) { return a && b ? 26.0f : 0.0f; };
        // The dark fill is not quite opaque, so the earth shows faintly through the floor and at
        // full strength in the cut corners.
        c.draw_rounded_rect(cell_rect(x, y), Color(0.03f, 0.02f, 0.015f, 0.82f),
                            {r(up, left), r(up, right), r(down, right), r(down, left)}, true);
        return;
    }
    const CavePalette& pal = *_pal;
    c.draw_rect(cell_rect(x, y), pal.tunnel);
    for (int k = 0; k < 5; ++k)
        c.draw_rect({{o.x + 60 * h(x, y, k), o.y + 60 * h(x, y, k + 9)}, {3, 3}}, pal.tunnel_speck);
    // Shade falls only along sides that touch ground, so open passages join without a line between
    // cells. Where two shaded sides meet, the strips overlap and the corner is darker.
    const Color shade(0, 0, 0, 0.45f);
    if (up) c.draw_rect({o, {CELL, 14}}, shade);
    if (left) c.draw_rect({o, {12, CELL}}, shade);
    if (right) c.draw_rect({o + Vec2(CELL - 12, 0), {12, CELL}}, shade);
    if (down) c.draw_rect({o + Vec2(0, CELL - 10), {CELL, 10}}, shade);
}

void CaveRenderer::_draw_door(Canvas& c, int x, int y, bool is_exit, bool open, double anim) {
    // Each of the three door pictures is looked up on its own, so a skin may supply only some of
    // them and the others are drawn by DoorArt. The start door ignores `open`.
    const SkinImage want = !is_exit ? SkinImage::door_start
                           : open   ? SkinImage::door_exit_open
                                    : SkinImage::door_exit_closed;
    if (_skin->has(want)) {
        // The picture stands out 3 units beyond the cell on each side, hence 70 units for the
        // size.
        c.draw_texture_rect((*_skin)[want], {corner(x, y) - Vec2(3, 3), {70, 70}});
        return;
    }
    DoorArt::draw(c, x * CELL, y * CELL, is_exit, open, anim);
}

// ---------------------------------------------------------------- movers

void CaveRenderer::_draw_boulder(Canvas& c, Vec2 pos, int x, int y, const CaveEffects* fx) {
    // Drawn before the transform is set, so the shadow slides with the boulder but does not roll,
    // squash or hop.
    c.draw_circle(pos + Vec2(36, 58), 20, Color(0, 0, 0, 0.3f));
    float sx = 1, sy = 1, hop = 0;
    if (const FxSquash* s = fx ? fx->squash_at(x, y) : nullptr) {
        // k falls from 1 to 0 over the first 0.22 of the squash, and the sine makes b rise from 0
        // to 1 and return. At its peak a squash of power 1 makes the boulder 0.84 as high and 1.12
        // as wide.
        const float k = 1 - std::min(1.0f, s->t / 0.22f);
        const float b = std::sin(PI * k);
        sy = 1 - 0.16f * s->power * b;
        sx = 1 + 0.12f * s->power * b;
        // Only strong squashes hop. The hop starts at 0.2, lifts by at most 6 units times the
        // power and has landed by 0.5, where the min() holds it down.
        if (s->power >= 0.6f && s->t > 0.2f)
            hop = -6 * s->power * std::sin(PI * std::min(1.0f, (s->t - 0.2f) / 0.3f));
    }
    // Flattening about the centre would lift the underside off the ground, so the centre sinks by
    // the height lost: 4.48 units at a scale of 0.84.
    const Vec2 centre = pos + Vec2(32, 36) + Vec2(0, 28 * (1 - sy) + hop);
    // Distance divided by a radius of 28 gives the rolling angle, so a step of one cell turns the
    // boulder by about 2.3 radians. The angle depends on pos.x alone, so a straight fall does not
    // turn it and no spin has to be remembered.
    c.set_transform(Xform2D::make(pos.x / 28, centre) * Xform2D::scaling({sx, sy}));
    if (_skin->has(SkinImage::boulder)) {
        c.draw_texture_rect((*_skin)[SkinImage::boulder], {{-34, -38}, {68, 68}});
    } else {
        const CavePalette& pal = *_pal;
        const Vec2 m(0, -1);
        c.draw_circle(m, 27, pal.boulder_rim);
        c.draw_circle(m + Vec2(-2, -3), 25, pal.boulder_body);
        c.draw_circle(m + Vec2(-7, -9), 17, pal.boulder_lit);
        c.draw_circle(m + Vec2(-11, -13), 8, pal.boulder_shine);
        const Vec2 crack[3] = {m + Vec2(-4, -16), m + Vec2(0, -4), m + Vec2(-8, 8)};
        c.draw_polyline(crack, Color(0, 0, 0, 0.45f), 2);
    }
    // Without this the following movers would be drawn turned and scaled about this boulder.
    c.reset_transform();
}

void CaveRenderer::_draw_diamond(Canvas& c, const Sim& sim, Vec2 pos, int x, int y, int i, double anim) {
    c.draw_circle(pos + Vec2(34, 58), 14, Color(0, 0, 0, 0.3f));
    // An offset taken from the cell keeps neighbouring diamonds from bobbing and glinting in step.
    const float own = 6 * h(x, y);
    const bool image = _skin->has(SkinImage::diamond);
    if (image) {
        // The bob stops while the diamond is moving, so that the slide from mover_pos() stays
        // even.
        const bool moved = static_cast<size_t>(i) < sim.dirv.size() && sim.dirv[static_cast<size_t>(i)] != -1;
        const float bob = moved ? 0.0f : 1.6f * fsin(2.6 * anim + own);
        c.draw_texture_rect((*_skin)[SkinImage::diamond], {{pos.x - 2, pos.y - 2 + bob}, {68, 68}});
    } else {
        const Vec2 top = pos + Vec2(32, 6), right = pos + Vec2(54, 22), bottom = pos + Vec2(32, 58),
                   left = pos + Vec2(10, 22), m = pos + Vec2(32, 22);
        const Vec2 gem[4] = {top, right, bottom, left};
        // The whole gem is filled first and three facets are laid over it. The lower right part
        // keeps this base colour and serves as the fourth facet.
        c.draw_polygon(gem, Color(0.38f, 0.62f, 0.86f));
        const Vec2 f1[3] = {top, left, m}, f2[3] = {top, right, m}, f3[3] = {left, m, bottom};
        c.draw_polygon(f1, Color(0.88f, 0.97f, 1.0f));
        c.draw_polygon(f2, Color(0.62f, 0.84f, 1.0f));
        c.draw_polygon(f3, Color(0.3f, 0.52f, 0.8f));
        const Vec2 outline[5] = {top, right, bottom, left, top};
        c.draw_polyline(outline, Color(1, 1, 1, 0.8f), 1.5f);
    }
    // s runs from 0 to 4 and starts again, and the glint shows only below 0.4, a tenth of the
    // time. Within that stretch the sine opens the cross from nothing to full size and closes it
    // again, so it does not pop in or out.
    const double s = pmod(1.3 * anim + own, 4);
    if (s < 0.4) {
        const float a = fsin(PI * s / 0.4);
        const Vec2 at = pos + (image ? Vec2(40, 18) : Vec2(24, 16));
        c.draw_line(at - Vec2(8 * a, 0), at + Vec2(8 * a, 0), Color(1, 1, 1, a), 2);
        c.draw_line(at - Vec2(0, 8 * a), at + Vec2(0, 8 * a), Color(1, 1, 1, a), 2);
    }
}

void CaveRenderer::_draw_loose(Canvas& c, Vec2 pos, int x, int y, double anim) {
    const float k = h(x, y, 5);
    // The swing of at most 0.8 units moves one end of the first and third cracks, a small warning
    // that the ground is loose. The point (24, 26), where the first two cracks meet, stays fixed
    // so that they remain joined.
    const float u = 0.8f * fsin(6 * anim + 6 * k);
    const bool image = _skin->has(SkinImage::loose);
    const CavePalette& pal = *_pal;
    Color crack[3] = {Color(0, 0, 0, 0.45f), Color(0, 0, 0, 0.45f), Color(0, 0, 0, 0.35f)};
    if (image) {
        CaveSkins::draw_tex_cell(c, (*_skin)[SkinImage::loose], x, y);
    } else {
        c.draw_rect({pos, {CELL, CELL}}, mix(pal.loose_a, pal.loose_b, k));
        for (int s = 0; s < 12; ++s) {
            const Vec2 at = pos + Vec2(58 * h(x, y, s + 30), 58 * h(x, y, s + 50));
            c.draw_rect({at, {3 + 4 * h(x, y, s), 3 + 3 * h(x, y, s + 3)}},
                        s % 2 == 0 ? pal.loose_dark : pal.loose_light);
        }
        // The palette's crack colour replaces the black used over a picture, with the third crack
        // again 0.1 fainter than the others.
        crack[0] = crack[1] = pal.loose_crack;
        crack[2] = pal.loose_crack.with_alpha(pal.loose_crack.a - 0.1f);
    }
    c.draw_line(pos + Vec2(6, 18 + u), pos + Vec2(24, 26), crack[0], 2);
    c.draw_line(pos + Vec2(24, 26), pos + Vec2(18, 44), crack[1], 2);
    c.draw_line(pos + Vec2(38, 12), pos + Vec2(52, 34 + u), crack[2], 2);
    c.draw_rect({pos, {CELL, 3}}, image ? Color(1, 1, 1, 0.3f) : pal.loose_top);
}

void CaveRenderer::_draw_fluid(Canvas& c, const Sim& sim, Vec2 pos, int x, int y, bool lava, double anim) {
    const int self = lava ? LAVA : WATER;
    // Only a cell without the same fluid above it has a surface. In the top row the neighbour
    // counts as rock, so it has one too.
    const bool top = type_at(sim, x, y - 1) != self;
    const double r = lava ? 2.5 : 4.0;
    // The phase shifts with x, so the swell travels along a pool and does not lift all its cells
    // together.
    const float u = 2.5f * fsin(anim * r + 1.3 * x);
    // The surface sits 3.5 to 8.5 units below the cell's top. Cells further down are filled to the
    // top, so a deep pool shows no gaps between rows.
    const float inset = top ? 6 + u : 0;
    if (lava && _skin->has(SkinImage::lava)) {
        CaveSkins::draw_tex_cell(c, (*_skin)[SkinImage::lava], x, y);
        // The glow's alpha swings between 0.12 and 0.36, with a phase that differs from cell to
        // cell so the lava does not pulse as one.
        c.draw_rect({pos, {CELL, CELL}},
                    Color(1.0f, 0.5f, 0.1f, 0.24f + 0.12f * fsin(2.2 * anim + 0.9 * x + 0.6 * y)));
    } else if (!lava && _skin->has(SkinImage::water)) {
        CaveSkins::draw_tex_cell(c, (*_skin)[SkinImage::water], x, y);
        c.draw_rect({{pos.x, pos.y + inset}, {CELL, CELL - inset}}, Color(0.1f, 0.42f, 0.85f, 0.34f));
    } else {
        c.draw_rect({{pos.x, pos.y + inset}, {CELL, CELL - inset}},
                    lava ? Color(0.95f, 0.38f, 0.06f) : Color(0.16f, 0.45f, 0.78f, 0.78f));
        c.draw_rect({{pos.x, pos.y + 35.2f}, {CELL, 28.8f}},
                    lava ? Color(0.75f, 0.18f, 0.03f) : Color(0.08f, 0.28f, 0.58f, 0.85f));
    }
    // The bright line uses the same u as the inset, so it rides on the moving surface, starting
    // one unit above the fluid.
    if (top)
        c.draw_rect({{pos.x, pos.y + 5 + u}, {CELL, 3}},
                    lava ? Color(1.0f, 0.85f, 0.3f) : Color(0.8f, 0.95f, 1.0f, 0.9f));
    const double r2 = lava ? 0.5 : 0.8;
    for (int k = 0; k < 3; ++k) {
        // b is the share of the climb from the cell's floor to its top. The bubble fades by 1 - b
        // and is gone at the top, so its jump back to the floor is not seen.
        const float b = static_cast<float>(pmod(anim * r2 + 5 * CaveHash::hash(x, y, k), 3) / 3);
        const Vec2 at(pos.x + 10 + 44 * h(x, y, k + 9), pos.y + CELL - CELL * b);
        c.draw_circle(
            at, 2 + 2.5f * h(x, y, k),
            lava ? Color(1.0f, 0.8f, 0.3f, 0.7f * (1 - b)) : Color(0.9f, 1.0f, 1.0f, 0.55f * (1 - b)));
    }
}

void CaveRenderer::_draw_explosion(Canvas& c, const Sim& sim, Vec2 pos, int i, double p) {
    const size_t at = static_cast<size_t>(i);
    // A lifetime of at least 1 keeps the division below from failing. With no entry for the cell,
    // the blast is given 4 ticks and taken as having just begun.
    const double life = at < sim.ex_time.size() ? std::max(1, sim.ex_time[at]) : 4;
    const double begin = at < sim.ex_begin.size() ? sim.ex_begin[at] : sim.ticks;
    // Adding p lets the blast age smoothly between ticks. With a life of 4, two ticks after the
    // start and p = 0.5, the age is 2.5, f is 0.625 and a is about 0.61.
    const double age = std::min(life, std::max(0.0, sim.ticks - begin + p));
    const float f = static_cast<float>(age / life), a = 1 - f * f;
    const Vec2 m = pos + Vec2(32, 32);
    // The outer glow grows from 30 to 38 units while the next two circles shrink by 6, so the fire
    // seems to thin out as it spreads. All four circles fade with a and reach zero at the end of
    // the life.
    c.draw_circle(m, 30 + 8 * f, Color(0.9f, 0.25f, 0.05f, 0.55f * a));
    c.draw_circle(m, 24 - 6 * f, Color(1.0f, 0.55f, 0.1f, 0.85f * a));
    c.draw_circle(m, 15 - 6 * f, Color(1.0f, 0.9f, 0.45f, 0.95f * a));
    c.draw_circle(m, 7, Color(1, 1, 0.9f, a));
}

}  // namespace zumro::cave
