/*
 * Paints a cave scene, a title in letters and a loading mark from gradients, polygons, lines and
 * text. The scene is layered back to front, so each later layer covers the one before it: air,
 * lamp glow, far ridge, gems, near ridge, roof. One random generator, seeded from the world at
 * each call, is handed through the layers in turn, so the order of its draws is part of the
 * picture. The logo and the loading mark take their colours from world 0.
 */
#include "classic/scripts/cave_screen_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/font.h"
#include "engine/random.h"

namespace zumro::cave {

namespace {

// Indexed by world, each row in the field order of Palette: top, bottom, far_rock, near_rock,
// glow, gem. The seed in backdrop clamps to a literal 5, so a new row needs that bound raised too.
constexpr std::array<CaveScreenArt::Palette, 6> PALETTES = {{
    // mine: lamplit brown and gold
    {{0.17f, 0.11f, 0.065f},
     {0.045f, 0.03f, 0.02f},
     {0.12f, 0.078f, 0.048f},
     {0.065f, 0.042f, 0.027f},
     {1.0f, 0.68f, 0.3f},
     {1.0f, 0.85f, 0.35f}},
    // ice: cold blue
    {{0.08f, 0.13f, 0.21f},
     {0.02f, 0.035f, 0.065f},
     {0.085f, 0.14f, 0.22f},
     {0.04f, 0.07f, 0.115f},
     {0.5f, 0.8f, 1.0f},
     {0.75f, 0.95f, 1.0f}},
    // volcano: embers
    {{0.21f, 0.07f, 0.035f},
     {0.055f, 0.02f, 0.012f},
     {0.15f, 0.06f, 0.04f},
     {0.075f, 0.03f, 0.022f},
     {1.0f, 0.42f, 0.12f},
     {1.0f, 0.6f, 0.2f}},
    // crystal: violet with teal stones
    {{0.12f, 0.075f, 0.2f},
     {0.03f, 0.02f, 0.06f},
     {0.11f, 0.075f, 0.19f},
     {0.055f, 0.04f, 0.1f},
     {0.72f, 0.45f, 1.0f},
     {0.5f, 1.0f, 0.95f}},
    // petra: rose rock
    {{0.23f, 0.12f, 0.095f},
     {0.07f, 0.032f, 0.028f},
     {0.19f, 0.095f, 0.075f},
     {0.1f, 0.048f, 0.04f},
     {1.0f, 0.62f, 0.45f},
     {1.0f, 0.78f, 0.6f}},
    // the old caves: grey stone
    {{0.12f, 0.12f, 0.13f},
     {0.03f, 0.03f, 0.035f},
     {0.11f, 0.11f, 0.12f},
     {0.055f, 0.055f, 0.06f},
     {0.85f, 0.8f, 0.7f},
     {0.9f, 0.9f, 1.0f}},
}};

// A ridge of rock across r: its top edge at `base` share of the height,
// moving up to `rough` units either way, filled to the bottom.
void ridge(Canvas& c, Rect2 r, Random& rng, float base, float rough, float step, Color col) {
    // Each point of the edge takes one number from rng, so a change of `step` also shifts
    // everything drawn later from the same generator.
    std::vector<Vec2> pts;
    const float y0 = r.pos.y + r.size.y * base;
    // The edge runs a step past both sides of r, so the polygon's slanted ends fall outside the
    // picture.
    for (float x = r.pos.x - step; x <= r.pos.x + r.size.x + step; x += step) {
        const float dy = static_cast<float>(rng.next_double() * 2 - 1) * rough;
        pts.push_back({x, y0 + dy});
    }
    // Bottom right before bottom left: the outline carries on round from the edge's last point
    // without crossing itself.
    pts.push_back({r.pos.x + r.size.x + step, r.pos.y + r.size.y});
    pts.push_back({r.pos.x - step, r.pos.y + r.size.y});
    c.draw_polygon(pts, col, true);
}

// A soft round glow: `alpha` at the middle fading to nothing at `radius`,
// as rings of quads with a colour per corner.
void glow(Canvas& c, Vec2 p, float radius, Color col, float alpha) {
    constexpr int MOST = 48;
    // Built once, on the first call. Entry 48 repeats the angle of entry 0, so the last segment
    // closes the circle without wrapping its index.
    static const std::array<Vec2, MOST + 1> RIM = [] {
        std::array<Vec2, MOST + 1> r{};
        for (int i = 0; i <= MOST; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / MOST;
            r[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return r;
    }();
    // Three rings that fade fast near the middle and slowly outside. With radius 100 and alpha
    // 0.4, the alpha is 0.24 at 30, 0.088 at 65 and 0 at 100. The innermost quads have two corners
    // on the centre.
    constexpr std::array<float, 4> RADII = {0.0f, 0.3f, 0.65f, 1.0f};
    constexpr std::array<float, 4> ALPHAS = {1.0f, 0.6f, 0.22f, 0.0f};
    // About one segment per 12 units of rim, so small glows stay cheap.
    const int stride = radius > 90 ? 1 : radius > 45 ? 2 : radius > 30 ? 3 : 4;
    // Each stride must divide MOST, or s + stride would run past the end of RIM. A radius of 60
    // gives stride 2: 24 segments, 72 quads.
    for (int s = 0; s < MOST; s += stride) {
        const Vec2 d0 = RIM[static_cast<size_t>(s)], d1 = RIM[static_cast<size_t>(s + stride)];
        for (size_t k = 0; k + 1 < RADII.size(); ++k) {
            const float ri = radius * RADII[k], ro = radius * RADII[k + 1];
            const Color ci = col.with_alpha(alpha * ALPHAS[k]), co = col.with_alpha(alpha * ALPHAS[k + 1]);
            const std::array<Vec2, 4> q = {{p + d0 * ri, p + d0 * ro, p + d1 * ro, p + d1 * ri}};
            const std::array<Color, 4> qc = {{ci, co, co, ci}};
            c.draw_polygon_colors(q, qc);
        }
    }
}

}  // namespace

// A world below 0 takes the first row, one above 5 the last.
const CaveScreenArt::Palette& CaveScreenArt::palette(int world) {
    return PALETTES[static_cast<size_t>(std::clamp(world, 0, static_cast<int>(PALETTES.size()) - 1))];
}

void CaveScreenArt::gem(Canvas& c, Vec2 p, float size, Color col) {
    // For size 20, h is 10 and w is 7.6: the points lie 10 above and below p, and the widest part
    // is 2.5 above it.
    const float h = size / 2, w = size * 0.38f;
    const std::array<Vec2, 4> stone = {
        {{p.x, p.y - h}, {p.x + w, p.y - h * 0.25f}, {p.x, p.y + h}, {p.x - w, p.y - h * 0.25f}}};
    c.draw_polygon(stone, col.darkened(0.25f), true);
    // The lit facet and the crown.
    const std::array<Vec2, 3> facet = {{{p.x, p.y - h}, {p.x + w, p.y - h * 0.25f}, {p.x, p.y + h * 0.35f}}};
    c.draw_polygon(facet, col.lightened(0.35f), true);
    const std::array<Vec2, 3> crown = {
        {{p.x, p.y - h}, {p.x - w * 0.55f, p.y - h * 0.35f}, {p.x, p.y - h * 0.2f}}};
    // The white follows the stone's alpha, so the crown fades along with a glinting gem.
    c.draw_polygon(crown, Color(1, 1, 1, col.a * 0.8f), true);
}

void CaveScreenArt::backdrop(Canvas& c, Rect2 r, int world, double anim, float gain) {
    // Each channel is capped at 1 and alpha is kept. Only air and rock pass through here; glow and
    // gem keep their palette colours at any gain.
    const auto lit = [gain](Color k) {
        return Color(std::min(1.0f, k.r * gain), std::min(1.0f, k.g * gain), std::min(1.0f, k.b * gain), k.a);
    };
    const Palette& base = palette(world);
    const Palette pal{lit(base.top),       lit(base.bottom), lit(base.far_rock),
                      lit(base.near_rock), base.glow,        base.gem};
    c.draw_rect_gradient(r, pal.top, pal.top, pal.bottom, pal.bottom);
    // Adding, removing or reordering a draw from rng changes every shape after it. The clamp
    // matches palette(), so an out-of-range world gets the shapes that belong to its colours.
    Random rng(0xC4FE0000ULL + static_cast<uint64_t>(std::clamp(world, 0, 5)));

    // The light of a far lamp.
    glow(c, {r.pos.x + r.size.x * 0.3f, r.pos.y + r.size.y * 0.58f}, r.size.y * 0.8f, pal.glow, 0.4f);

    ridge(c, r, rng, 0.6f, r.size.y * 0.07f, r.size.x / 16, pal.far_rock);

    // Gems in the far wall, glinting in turn; the left half, which the
    // menu and the text boxes leave free.
    for (int i = 0; i < 9; ++i) {
        // The braces fix the order of the draws, x before y. Heights start at 0.67, the lowest the
        // far ridge's edge can dip (0.6 + 0.07), so gem centres stay on rock.
        const Vec2 p{r.pos.x + (0.03f + 0.5f * static_cast<float>(rng.next_double())) * r.size.x,
                     r.pos.y + r.size.y * (0.67f + 0.13f * static_cast<float>(rng.next_double()))};
        const float size = 11 + 12 * static_cast<float>(rng.next_double());
        const double phase = rng.next_double() * 6.283;
        // Swings between 0.1 and 1 about every 3.7 seconds, so a gem dims but never vanishes.
        const float glint = static_cast<float>(0.55 + 0.45 * std::sin(anim * 1.7 + phase));
        glow(c, p, size * 1.8f, pal.gem, 0.22f * glint);
        gem(c, p, size, pal.gem.with_alpha(0.5f + 0.45f * glint));
    }

    // Its edge lies between 0.79 and 0.89 of the height, so it can cover the foot of the lowest
    // gems.
    ridge(c, r, rng, 0.84f, r.size.y * 0.05f, r.size.x / 11, pal.near_rock);

    // Rock hanging from the roof.
    const Color roof = pal.near_rock;
    c.draw_rect({r.pos, {r.size.x, r.size.y * 0.035f}}, roof);
    for (float x = r.pos.x; x < r.pos.x + r.size.x;) {
        const float w = r.size.x / 26 * (0.6f + 1.2f * static_cast<float>(rng.next_double()));
        // The product of two draws favours short rocks: lengths span 0.03 to 0.18 of the height
        // but average about 0.07.
        const float len = r.size.y * (0.03f + 0.15f * static_cast<float>(rng.next_double()) *
                                                  static_cast<float>(rng.next_double()));
        // Starts slightly above the strip's lower edge at 0.035, so no gap shows between them.
        const float top = r.pos.y + r.size.y * 0.03f;
        const float bend = w * (0.3f + 0.4f * static_cast<float>(rng.next_double()));
        const std::array<Vec2, 4> tip = {
            {{x, top}, {x + w, top}, {x + bend + w * 0.08f, top + len}, {x + bend - w * 0.08f, top + len}}};
        c.draw_polygon(tip, roof, true);
        // Steps by 0.7 to 1.2 widths, so neighbours may overlap or leave a gap. This is the loop's
        // only advance.
        x += w * (0.7f + 0.5f * static_cast<float>(rng.next_double()));
    }
}

void CaveScreenArt::logo(Canvas& c, Font& font, Rect2 box) {
    const Palette& pal = palette(0);
    TextStyle title;
    title.size = 72;
    title.color = pal.gem;
    title.outline_size = 12;
    title.outline_color = Color(0.12f, 0.06f, 0.02f, 1);
    title.direction = TextDirection::RTL;
    title.align = TextAlign::CENTER;
    // Centring works across this width from the box's left edge, which is why both texts are drawn
    // at box.pos.x.
    title.box_width = box.size.x;
    const float cx = box.pos.x + box.size.x / 2;
    const float base = box.pos.y + box.size.y * 0.52f;
    font.draw(c, {box.pos.x, base}, TITLE, title);

    // The copy carries over direction, alignment and box width. Text sizes are fixed; the box's
    // height only spreads the lines.
    TextStyle sub = title;
    sub.size = 32;
    sub.color = Color(0.96f, 0.93f, 0.86f);
    sub.outline_size = 7;
    sub.outline_color = Color(0, 0, 0, 1);
    font.draw(c, {box.pos.x, base + box.size.y * 0.3f}, SUBTITLE, sub);

    // A gem between two rules under the name.
    const float y = base + box.size.y * 0.1f;
    const Color rule = pal.gem.with_alpha(0.8f);
    c.draw_line({cx - 120, y}, {cx - 18, y}, rule, 3, true, LineCap::ROUND);
    c.draw_line({cx + 18, y}, {cx + 120, y}, rule, 3, true, LineCap::ROUND);
    gem(c, {cx, y}, 22, pal.gem);
}

void CaveScreenArt::loading(Canvas& c, Vec2 centre, double anim) {
    constexpr int GEMS = 3;
    constexpr float SPACING = 46;
    for (int i = 0; i < GEMS; ++i) {
        // Each gem hops for a third of the beat, one after the other.
        double phase = anim * 1.6 - i / static_cast<double>(GEMS);
        // Wraps into 0 to 1, also for the negative values at the start: gem 1 begins at -0.33,
        // which becomes 0.67, and so waits its turn.
        phase -= std::floor(phase);
        // Half a sine wave, zero at both ends, so a gem leaves and lands without a jump.
        const float hop = phase < 0.35 ? static_cast<float>(std::sin(phase / 0.35 * 3.14159265)) : 0.0f;
        const Vec2 p{centre.x + (static_cast<float>(i) - (GEMS - 1) / 2.0f) * SPACING, centre.y - 16 * hop};
        // The shadow stays on the ground and shrinks from 10 to 6 as its gem rises.
        c.draw_circle({p.x, centre.y + 15}, 10 - 4 * hop, Color(0, 0, 0, 0.35f), true);
        gem(c, p, 26 + 4 * hop, palette(0).gem.lightened(0.25f * hop));
    }
}

}  // namespace zumro::cave
