/*
 * Paints fourteen fixed pictures in code: nine story scenes, the title background and four chapter
 * cards, one function each, laying shapes from back to front through a StoryPainter. A picture
 * function starts with begin(), which sets the ambient light, paints the scenery on WORLD, then
 * goes up through FRONT and GLOW to a vignette on TOP. On one layer the order of calls is the
 * depth, so moving a call changes what hides what. Each picture owns one seeded Random that it
 * shares with the helpers it calls; an extra, missing or moved draw changes all the scatter that
 * follows it. StoryPictures::all() is the way in from outside: it pairs each output path with its
 * function.
 */
#include "tools/story_pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/story_figures.h"

namespace zumro::art {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// The visible canvas. Edges, bands and outlines in the pictures start and end about ten units
// outside it (x -10 to 1290, y -10 or 730), so that their ends and closing sides stay out of
// sight.
constexpr Rect2 FULL{{0, 0}, {1280, 720}};
using Fig = StoryFigures;
using Look = FigureLook;

// Components are not clamped here. Values above 1 are used on purpose for glows, flames and lava,
// where they brighten what lies below; 1.6 for a red part is a valid argument.
Color rgb(float r, float g, float b, float a = 1) {
    return {r, g, b, a};
}

// Takes exactly one draw from r and stretches it over a to b: with next_double() at 0.25, frand(r,
// 4, 8) gives 4 + 0.25 * 4 = 5. The bounds may be negative, as in the -2 to 2 jitters.
float frand(Random& r, float a, float b) {
    return a + static_cast<float>(r.next_double()) * (b - a);
}

// Corners go round from the top left: top right, bottom right, bottom left. It lets a rectangle be
// handed to rock() and wood(), which take an outline.
std::vector<Vec2> rect_pts(Rect2 r) {
    return {r.pos, {r.end().x, r.pos.y}, r.end(), {r.pos.x, r.end().y}};
}

// ---- the world's colours ----

struct World {
    // rock is the base tint of a world's stone, and the pictures darken or lighten it for each
    // surface. light and accent go to lamps, crystals, ore and the map pieces.
    Color rock, dark, light, accent;
};
const World MINE{rgb(0.66f, 0.5f, 0.36f), rgb(0.1f, 0.07f, 0.05f), rgb(1.0f, 0.7f, 0.36f),
                 rgb(1.0f, 0.78f, 0.28f)};
const World ICE{rgb(0.58f, 0.74f, 0.9f), rgb(0.03f, 0.07f, 0.15f), rgb(0.62f, 0.88f, 1.0f),
                rgb(0.85f, 0.97f, 1.0f)};
const World VOLCANO{rgb(0.36f, 0.25f, 0.22f), rgb(0.07f, 0.02f, 0.02f), rgb(1.0f, 0.45f, 0.12f),
                    rgb(1.0f, 0.75f, 0.25f)};
const World CRYSTAL{rgb(0.42f, 0.36f, 0.6f), rgb(0.05f, 0.03f, 0.1f), rgb(0.85f, 0.4f, 1.0f),
                    rgb(0.35f, 0.95f, 1.0f)};
const World PETRA{rgb(0.9f, 0.55f, 0.45f), rgb(0.3f, 0.12f, 0.12f), rgb(1.0f, 0.85f, 0.62f),
                  rgb(1.0f, 0.66f, 0.5f)};
const Color WOOD = rgb(0.62f, 0.42f, 0.24f);
// The warm lantern colour: the default light of hung_lantern(), and the colour of most halos that
// belong to a lamp or a lit window.
const Color LAMP = rgb(1.0f, 0.7f, 0.36f);
const Color PAPER = rgb(0.93f, 0.84f, 0.62f);
const Color INK = rgb(0.35f, 0.22f, 0.12f);

// The figures' colours; dressed() adds the light they are seen in.
const Look HERO_LIT{.body = rgb(0.25f, 0.17f, 0.13f),  // brown fur, the yellow helmet, a pink snout
                    .helmet = rgb(0.66f, 0.48f, 0.13f),
                    .detail = rgb(0.62f, 0.34f, 0.32f),
                    .eye = true};
// Fields not named here keep the defaults of FigureLook. The names have to stay in the order in
// which FigureLook declares them, or the initialiser does not compile.
const Look HERO_DARK{.body = rgb(0.07f, 0.05f, 0.06f),  // against the light: a dark shape
                     .helmet = rgb(0.12f, 0.09f, 0.05f),
                     .detail = rgb(0.12f, 0.07f, 0.07f),
                     .skin = rgb(0.14f, 0.08f, 0.08f)};
const Look MINER{.body = rgb(0.27f, 0.24f, 0.2f),  // a worn coat, a felt hat, a white beard
                 .helmet = rgb(0.3f, 0.19f, 0.11f),
                 .detail = rgb(0.82f, 0.8f, 0.74f),
                 .eye = true};
const Look MERCHANT{.body = rgb(0.5f, 0.17f, 0.12f),  // a red shirt, a cream turban, his pack
                    .helmet = rgb(0.88f, 0.78f, 0.55f),
                    .detail = rgb(0.46f, 0.32f, 0.2f),
                    .eye = true};

// Takes the look by value, so the shared constants above stay unchanged and each picture can light
// the same figure in its own way. rim_px follows the light: ice_card has its bright opening on the
// right and passes +2.5, volcano_card has the fall on the left and lava below and passes -2.5 and
// +1.
Look dressed(Look look, Color rim, float facing, Vec2 rim_px) {
    look.rim = rim;
    look.facing = facing;
    look.rim_px = rim_px;
    return look;
}
// The default rim offset points up and left, while that of dark_hero() points up and right.
// Switching a picture from one to the other without passing rim_px therefore moves the lit side.
Look lit_hero(Color rim, float facing, Vec2 rim_px = {-2.5f, -1.5f}) {
    return dressed(HERO_LIT, rim, facing, rim_px);
}
Look dark_hero(Color rim, float facing, Vec2 rim_px = {2.5f, -1.5f}) {
    return dressed(HERO_DARK, rim, facing, rim_px);
}
Look miner(Color rim, float facing, Vec2 rim_px = {-2.5f, -1.5f}) {
    return dressed(MINER, rim, facing, rim_px);
}
Look merchant(Color rim, float facing, Vec2 rim_px = {-2.5f, -1.5f}) {
    return dressed(MERCHANT, rim, facing, rim_px);
}

// A lantern with its halo (glow layer) and its light (world layer): call
// on the world layer; leaves the world layer current.
void hung_lantern(StoryPainter& p, Vec2 at, float size, float reach, float energy, Color light = LAMP) {
    // The light sits in the lantern's body, 0.55 of its size below the hook: for a lantern of size
    // 36 hung at y 312 that is y 331.8. Each call spends one of the canvas's lights. The result of
    // lamp() is dropped, so past the limit the lantern and its halo are still painted but the rock
    // around them gets no light.
    p.lamp(at + Vec2(0, size * 0.55f), reach, light, energy);
    p.set_layer(StoryPainter::GLOW);
    // The glass is the light's colour pushed up, red more than green and green more than blue.
    // LAMP (1, 0.7, 0.36) becomes about (1.25, 0.84, 0.41), hotter than the light it throws.
    Fig::lantern(p, at, size, rgb(light.r * 1.25f, light.g * 1.2f, light.b * 1.15f));
    p.glow(at + Vec2(0, size * 0.55f), size * 3.5f, light.with_alpha(0.3f));
    p.set_layer(StoryPainter::WORLD);
}

// The headlamp: its glass glowing and a cone of light.
void headlamp(StoryPainter& p, Vec2 at, float dir, float length, float strength = 1) {
    // dir is measured with y pointing down: 0.15 aims right and a little down, -0.35 right and up,
    // PI - 0.25 left and down. strength scales the cone alone (0.8 gives an alpha of 0.208); the
    // spot on the glass keeps its full glow.
    p.set_layer(StoryPainter::GLOW);
    p.beam(at, dir, 0.2f, length, rgb(1.0f, 0.92f, 0.72f, 0.26f * strength));
    p.glow(at, 26, rgb(1.6f, 1.45f, 1.1f, 0.9f));
    // The world layer is current on return, whatever was current before. A caller that goes on
    // painting on another layer has to call set_layer() again.
    p.set_layer(StoryPainter::WORLD);
}

// Twinkling flecks of ore in a wall.
void ore_flecks(StoryPainter& p, Random& rng, Rect2 area, int clusters, Color col) {
    for (int i = 0; i < clusters; ++i) {
        Vec2 at(frand(rng, area.pos.x, area.end().x), frand(rng, area.pos.y, area.end().y));
        // A cluster follows one line, tilted at most 0.6 radians (about 34 degrees) from the
        // horizontal, so that the flecks read as a short vein.
        float dir = frand(rng, -0.6f, 0.6f);
        // below(5) gives 0 to 4, so a cluster has three to seven flecks.
        int n = 3 + static_cast<int>(rng.below(5));
        for (int k = 0; k < n; ++k) {
            // Fleck k lies between 4k and 8k units along the line, then moves up to 2 units each
            // way. The spacing is drawn anew for every fleck: number 3 lands at 12 to 24 and
            // number 4 at 16 to 32, so they can bunch up or change places. Fleck 0 stays at the
            // start of the line.
            Vec2 q = at + Vec2(std::cos(dir), std::sin(dir)) * (k * frand(rng, 4, 8)) +
                     Vec2(frand(rng, -2, 2), frand(rng, -2, 2));
            float r = frand(rng, 1.0f, 2.6f);
            p.c.draw_circle(q, r, col.darkened(0.2f));
            // The highlight is half as wide and moved up and left. Its far side lies 0.42r + 0.5r
            // = 0.92r from the centre, so it stays inside the darker disc.
            p.c.draw_circle(q - Vec2(r * 0.3f, r * 0.3f), r * 0.5f, col.lightened(0.6f));
        }
        // One cluster in three, on average, gets a halo, placed at its first fleck and not at its
        // middle.
        if (rng.below(3) == 0) p.glow(at, 14, col.with_alpha(0.5f));
    }
}

// A four-pointed glint.
void glint(StoryPainter& p, Vec2 at, float r, Color col) {
    // Eight points alternate between tips at distance r and notches at 0.18r on both axes, which
    // makes a concave star. With r = 10 the tips are 10 units out and the notches 1.8 across and
    // 1.8 down.
    p.c.draw_polygon(
        std::vector<Vec2>{at + Vec2(0, -r), at + Vec2(r * 0.18f, -r * 0.18f), at + Vec2(r, 0),
                          at + Vec2(r * 0.18f, r * 0.18f), at + Vec2(0, r), at + Vec2(-r * 0.18f, r * 0.18f),
                          at + Vec2(-r, 0), at + Vec2(-r * 0.18f, -r * 0.18f)},
        col);
    p.glow(at, r * 1.6f, col.with_alpha(0.5f));
}

void stars(StoryPainter& p, Random& rng, Rect2 area, int n) {
    for (int i = 0; i < n; ++i) {
        Vec2 at(frand(rng, area.pos.x, area.end().x), frand(rng, area.pos.y, area.end().y));
        // fade is 1 at the top of the area and 0 at its bottom, as if haze hid the low stars.
        // Alpha runs from 0.35 to 0.95 at the top, from 0.35 to 0.65 halfway down, and is 0.35 at
        // the bottom. The area needs a height other than zero, because of the division.
        float fade = 1 - (at.y - area.pos.y) / area.size.y;
        float r = frand(rng, 0.6f, 1.6f);
        p.c.draw_circle(at, r,
                        rgb(1, 0.97f, 0.9f, 0.35f + 0.6f * fade * static_cast<float>(rng.next_double())));
        // About one star in fourteen also gets a glint, its arms four times the star's radius. Its
        // alpha follows fade, so it vanishes near the bottom of the area.
        if (rng.below(14) == 0) glint(p, at, r * 4, rgb(1, 0.95f, 0.85f, 0.8f * fade));
    }
}

// A boulder with snow (or dust) lying on its top, and its shadow.
void boulder(StoryPainter& p, Vec2 at, float r, Color rock, Color top, int64_t seed) {
    // The shadow goes down first, so that the stone painted next covers its upper part. The noise
    // on the outline is 0.09r, in proportion to the stone, so small stones keep their shape.
    p.glow_ellipse(at + Vec2(r * 0.1f, r * 0.72f), {r * 1.25f, r * 0.22f}, rgb(0, 0, 0, 0.5f));
    auto shape = p.roughen(StoryPainter::ellipse(at, {r, r * 0.78f}, 28), seed, r * 0.09f, 0.06, 4);
    // The offset into the texture depends on the position, so neighbouring boulders do not show
    // the same patch of rock.
    p.rock(shape, rock, 0.5f, {at.x * 2, 0});
    // The cap: the top of the outline, closed by a wavy line under it.
    std::vector<Vec2> cap;
    for (int i = 0; i <= 16; ++i) {
        // The angle runs from 1.22 PI to 1.78 PI (about 220 to 320 degrees). As y points down,
        // sine is negative there and the 17 points go over the top of the stone from left to
        // right.
        float a = PI * 1.22f + PI * 0.56f * i / 16;
        // The arc is a little higher than the stone (0.8r against 0.78r), so the cap covers the
        // stone's upper edge.
        cap.push_back(at + Vec2(std::cos(a) * r * 0.98f, std::sin(a) * r * 0.8f));
    }
    // Runs from the right end back to the left one. Appended to the arc, it closes the shape
    // without crossing it.
    std::vector<Vec2> under{cap.back(), cap.front()};
    // The second seed gives the lower side of the cap a pattern of its own instead of repeating
    // that of the stone.
    auto wavy = p.roughen(under, seed + 1, r * 0.08f, 0.15, 4);
    for (Vec2& q : wavy) q.y -= r * 0.02f;
    // The first and last points stand for the ends that cap already has, so they are left out.
    // That needs at least two points in wavy; the smallest boulders painted here, with r = 12,
    // span about 18 units at a step of 4.
    cap.insert(cap.end(), wavy.begin() + 1, wavy.end() - 1);
    p.c.draw_polygon(cap, top);
}

// A cave's ceiling: a rock band from a noisy edge up past the top. Returns the edge.
std::vector<Vec2> ceiling_band(StoryPainter& p, int64_t seed, float y, float amp, double freq, Color rock,
                               Color lit, float dark = 0.6f) {
    auto e = p.edge(seed, -10, 1290, y, amp, freq);
    // A ceiling is a band that goes up from its edge: to_y is -10, above the picture. The edge
    // itself is handed back so that a rim or icicles can follow the very same line.
    p.band(e, -10, rock, 1.0f, lit, rgb(0, 0, 0, dark));
    return e;
}
// A cave's floor: a rock band from a noisy edge down past the bottom. Returns the edge.
std::vector<Vec2> floor_band(StoryPainter& p, int64_t seed, float y, float amp, double freq, Color rock,
                             Color lit, Color far = rgb(0, 0, 0, 0.6f)) {
    auto e = p.edge(seed, -10, 1290, y, amp, freq);
    // Goes down to 730, below the picture. far is the shading reached there; ice_card replaces the
    // default black with a deep blue.
    p.band(e, 730, rock, 0.9f, lit, far);
    return e;
}

// ---- the mine (the title background, and the mine chapter's card) ----

void title_bg(StoryPainter& p) {
    Random rng(1001);
    p.begin(rgb(0.38f, 0.31f, 0.27f));
    const Color rock = MINE.rock;

    // The cavern's far wall, and the tunnel in it.
    p.rock(rect_pts(FULL), rgb(0.42f, 0.31f, 0.22f), 1.3f);
    // Black at both ends and nearly clear at 0.45, that is at y 324. This keeps the middle of the
    // wall readable and sinks its top and bottom into the dark.
    p.gradient(FULL, {{0, rgb(0, 0, 0, 0.55f)}, {0.45f, rgb(0, 0, 0, 0.05f)}, {1, rgb(0, 0, 0, 0.5f)}});
    ore_flecks(p, rng, {{190, 140}, {1040, 300}}, 16, MINE.accent);
    // The opening spans x 262 to 458 with its foot at y 578. The timber portal below repeats these
    // numbers (262 + 196 = 458, 372 + 206 = 578), so the two have to be moved together.
    std::vector<Vec2> hole = StoryPainter::arch({262, 578}, {458, 578}, 215);
    p.c.draw_polygon(hole, rgb(0.05f, 0.03f, 0.02f));
    p.glow_ellipse({360, 478}, {80, 95}, rgb(1.3f, 0.8f, 0.4f, 0.5f));
    p.glow({360, 488}, 22, rgb(1.6f, 1.1f, 0.6f, 0.8f));

    // Ceiling and floor of the cavern, and the big pillar on the left.
    auto ceiling = ceiling_band(p, 11, 95, 55, 0.006, rock.darkened(0.25f), rgb(1, 0.9f, 0.8f, 0.12f));
    p.rim(ceiling, LAMP.with_alpha(0.25f), 2.5f);
    auto floor = floor_band(p, 12, 588, 16, 0.008, rock.darkened(0.05f), rgb(1, 0.85f, 0.7f, 0.15f));
    Fig::rails(p, {360, 492}, 760, 130, 0.97f, rgb(0.72f, 0.66f, 0.6f), WOOD.darkened(0.15f));
    Fig::timber_portal(p, {{262, 372}, {196, 206}}, 30, WOOD);
    // The outline begins and ends at the bottom, below the canvas. Its closing side from x 190
    // back to -20 at y 730 is therefore never seen and needs no roughening.
    std::vector<Vec2> pillar = p.roughen(
        std::vector<Vec2>{{-20, 730}, {-20, -10}, {150, -10}, {118, 140}, {160, 330}, {128, 520}, {190, 730}},
        13, 14, 0.02, 6);
    p.rock(pillar, rock.darkened(0.3f), 0.8f, {300, 0});
    ore_flecks(p, rng, {{20, 200}, {110, 400}}, 5, MINE.accent);

    // A row of props down the right.
    for (int i = 0; i < 3; ++i) {
        // The three portals start at x 770, 960 and 1150, with tops at 150, 142 and 134, feet at
        // 600, 606 and 612, and beams of 26, 23 and 20. Each is also 0.1 darker than the one
        // before.
        float x = 770 + i * 190, top = 150 - i * 8, bot = 600 + i * 6, b = 26 - i * 3;
        Fig::timber_portal(p, {{x, top}, {120, bot - top}}, b, WOOD.darkened(0.1f * i));
    }

    // The cart of gold, and Zumro beside it.
    Fig::cart(p, {150, 652}, 230, rgb(0.45f, 0.4f, 0.36f), MINE.accent);
    // This lamp has no lantern painted for it. It lifts the rock and the cart around the hero; the
    // hero himself is on FRONT and takes no light from it.
    p.lamp({470, 520}, 300, rgb(1.0f, 0.85f, 0.6f), 0.6f);
    hung_lantern(p, {360, 312}, 36, 440, 1.2f);
    hung_lantern(p, {985, 212}, 32, 380, 0.9f);
    hung_lantern(p, {560, 190}, 30, 330, 0.8f);

    // From here on neither the ambient light nor the lamps apply, so colours are given as they are
    // to appear. That is why the stones below use a dark brown where the world layer uses the
    // lighter MINE.rock.
    p.set_layer(StoryPainter::FRONT);
    Look hero = lit_hero(rgb(1.0f, 0.72f, 0.4f, 0.9f), -1);
    Fig::hero(p, {478, 662}, 190, hero, {.arm_up = 0.15f});
    auto stones = p.edge(14, -10, 1290, 694, 14, 0.02);
    p.band(stones, 730, rgb(0.2f, 0.14f, 0.1f), 0.7f, rgb(0, 0, 0, 0), rgb(0, 0, 0, 0.4f));
    // hero_lamp() gets the same feet, height and look as the hero() call above and works out where
    // his lamp is. If one call changes and the other does not, the beam leaves the helmet.
    headlamp(p, Fig::hero_lamp({478, 662}, 190, hero), PI - 0.25f, 300);

    p.set_layer(StoryPainter::GLOW);
    p.motes(rng, {{140, 200}, {520, 380}}, 50, rgb(1.2f, 0.9f, 0.55f, 0.6f), 0.7f, 1.8f);
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.7f);
}

// ---- chapter cards ----

// The snowy world outside an ice cave, seen through its mouth.
void ice_outside(StoryPainter& p, Rect2 area, Vec2 sun, int64_t seed) {
    // Fills the given rectangle only, with no regard for the opening's shape. The caller paints
    // its wall afterwards, and that hides whatever lies outside the opening.
    p.gradient(
        area, {{0, rgb(0.55f, 0.78f, 0.95f)}, {0.7f, rgb(0.86f, 0.95f, 1.0f)}, {1, rgb(0.95f, 0.99f, 1.0f)}});
    p.glow(sun, area.size.x * 0.5f, rgb(1.3f, 1.35f, 1.4f, 0.7f));
    float x0 = area.pos.x - 20, x1 = area.end().x + 20, base = area.end().y;
    // Two snow ridges, the farther one first. For an area 360 high that ends at y 580, as in
    // ice_card, their edges lie around 580 - 126 = 454 and 580 - 72 = 508; the nearer one is
    // lighter and flatter.
    p.smooth_band(p.edge(seed, x0, x1, base - area.size.y * 0.35f, 40, 0.01), base, rgb(0.78f, 0.88f, 0.98f),
                  rgb(0.7f, 0.82f, 0.95f));
    p.smooth_band(p.edge(seed + 1, x0, x1, base - area.size.y * 0.2f, 26, 0.014), base,
                  rgb(0.9f, 0.96f, 1.0f), rgb(0.8f, 0.9f, 1.0f));
    // Far spires of ice.
    Random rng(static_cast<uint64_t>(seed));
    // The spires draw from a generator seeded here, so this helper uses up none of the calling
    // picture's random numbers.
    for (int i = 0; i < 7; ++i) {
        float x = frand(rng, area.pos.x, area.end().x), h = frand(rng, 40, 110);
        float y = base - area.size.y * 0.22f;
        p.c.draw_polygon(std::vector<Vec2>{{x - h * 0.12f, y}, {x, y - h}, {x + h * 0.12f, y}},
                         rgb(0.7f, 0.86f, 0.98f, 0.9f));
        // A bright line from the tip to the middle of the left half of the base (0.06h, where the
        // corner is at 0.12h). It gives the flat triangle a lit facet.
        p.c.draw_line({x, y - h}, {x - h * 0.06f, y}, rgb(1, 1, 1, 0.6f), 2);
    }
}

// Icicles hanging from the top of an opening's outline.
void icicles_along(StoryPainter& p, Random& rng, std::span<const Vec2> outline, float below_y, float len,
                   Color col) {
    // Every third point is tried, leaving out two at each end. The test is written as i + 2 <
    // size(), since size() - 2 would wrap round to a huge number for an outline of fewer than two
    // points.
    for (size_t i = 2; i + 2 < outline.size(); i += 3) {
        Vec2 q = outline[i];
        // Points lower than below_y stay bare, which keeps the icicles off an opening's sides and
        // foot. Of the others two in five are skipped. The draw happens only for points that pass
        // the first test, so a new below_y also changes the random numbers that come after.
        if (q.y > below_y || rng.below(5) < 2) continue;
        // The root starts three units above the line, inside the rock, so that no gap shows
        // between the two.
        Fig::icicle(p, q - Vec2(0, 3), frand(rng, len * 0.3f, len), frand(rng, 6, 13), col);
    }
}

void ice_card(StoryPainter& p) {
    Random rng(2001);
    p.begin(rgb(0.5f, 0.6f, 0.75f));
    const World& w = ICE;
    // The way out: an opening full of cold daylight.
    auto mouth = p.roughen(StoryPainter::arch({720, 575}, {1090, 575}, 340), 21, 14, 0.02, 5);
    // The view is 700 to 1110 by 220 to 580, a little larger than the opening (720 to 1090, top at
    // 235, foot at 575). The margin leaves room for the noise on the outline; without it the
    // background would show at the rim.
    ice_outside(p, {{700, 220}, {410, 360}}, {900, 420}, 25);
    // A stroke 36 wide centred on the outline. The wall painted next covers its outer half, and
    // the inner 18 units stay as the blue thickness of the ice.
    p.c.draw_polyline(mouth, rgb(0.2f, 0.4f, 0.6f, 0.5f), 36, false, LineCap::ROUND);
    p.wall_with_opening(mouth, w.rock.darkened(0.5f), 1.4f);
    p.gradient(FULL, {{0, rgb(0.02f, 0.05f, 0.12f, 0.5f)}, {0.6f, rgb(0.02f, 0.05f, 0.12f, 0)}});
    // The rim comes after the wall and the dark gradient, or both would dull it. It follows the
    // same mouth points as the stroke, the wall and the icicles further down, so all of them fit
    // together.
    p.rim(mouth, rgb(0.85f, 0.96f, 1.0f, 0.85f), 3);
    p.lamp({900, 430}, 720, rgb(0.6f, 0.85f, 1.0f), 1.2f);

    // A frozen fall down the left wall.
    std::vector<Vec2> fall = p.roughen(
        std::vector<Vec2>{{150, 70}, {370, 70}, {390, 575}, {130, 575}, {150, 70}}, 26, 10, 0.03, 5);
    // The path given to roughen() ends on its first point again, so the side that closes the shape
    // is as uneven as the rest.
    p.c.draw_polygon(fall, rgb(0.45f, 0.7f, 0.92f, 0.75f));
    // Sixteen streaks 13.5 units apart, from x 160 to 362.5, each moved by up to 4 units. They
    // stay within the fall, which is 220 wide at its top.
    for (int i = 0; i < 16; ++i) {
        float x = 160 + i * 13.5f + frand(rng, -4, 4), wide = frand(rng, 3, 12);
        // The corners go top left, top right, bottom right, bottom left, and cols below follows
        // the same order. There must be one colour for each corner.
        std::vector<Vec2> streak{{x, 75}, {x + wide, 75}, {x + wide + frand(rng, 0, 10), 570}, {x - 4, 570}};
        std::vector<Color> cols{rgb(0.9f, 0.98f, 1.0f, 0.45f), rgb(0.9f, 0.98f, 1.0f, 0.25f),
                                rgb(0.7f, 0.9f, 1.0f, 0.55f), rgb(0.7f, 0.9f, 1.0f, 0.7f)};
        p.c.draw_polygon_colors(streak, cols);
    }
    for (int i = 0; i < 7; ++i)
        p.glow_ellipse({frand(rng, 160, 370), 560}, {frand(rng, 20, 40), 14}, rgb(1, 1, 1, 0.35f));

    auto ceiling = ceiling_band(p, 23, 80, 45, 0.007, w.rock.darkened(0.3f), rgb(1, 1, 1, 0.2f), 0.5f);
    p.rim(ceiling, rgb(0.9f, 0.98f, 1.0f, 0.7f), 3);
    auto floor = floor_band(p, 24, 585, 10, 0.006, rgb(0.72f, 0.86f, 0.96f), rgb(1, 1, 1, 0.45f),
                            rgb(0.1f, 0.2f, 0.35f, 0.7f));
    // Glossy ice: the light from the opening lies on the floor.
    p.glow_ellipse({890, 615}, {300, 34}, rgb(1.2f, 1.35f, 1.4f, 0.5f));
    p.glow_ellipse({470, 640}, {200, 20}, rgb(1.2f, 1.35f, 1.4f, 0.25f));

    // The first entry spells out the tuple type and the braced ones after it take it over. x
    // serves as the seed too: 140, 1170 and 520 give three different stones.
    for (auto [x, y, r] :
         {std::tuple{140.0f, 612.0f, 70.0f}, {1170.0f, 640.0f, 90.0f}, {520.0f, 606.0f, 44.0f}})
        boulder(p, {x, y}, r, rgb(0.42f, 0.52f, 0.66f), rgb(0.92f, 0.97f, 1.0f), static_cast<int64_t>(x));
    // The pushed boulder slides on across the ice.
    for (int k = 0; k < 4; ++k)
        p.c.draw_line({462 - k * 8.0f, 590 + k * 8.0f}, {380 - k * 22.0f, 590 + k * 8.0f},
                      rgb(0.9f, 0.98f, 1, 0.55f), 2.5f);
    for (float x : {60.0f, 1010.0f, 1240.0f})
        Fig::crystal(p, {x, 610}, 150, 44, x > 600 ? 0.25f : -0.2f, w.light);
    Fig::crystal(p, {1075, 618}, 90, 30, -0.4f, w.accent);

    p.set_layer(StoryPainter::FRONT);
    // The ceiling's edge lies at 80 with noise of 45, well above the limit of 200, so the whole
    // ceiling can carry icicles. For the mouth the limit of 330 leaves just the upper part of an
    // arch that reaches from 235 down to 575.
    icicles_along(p, rng, ceiling, 200, 120, rgb(0.8f, 0.95f, 1.0f, 0.9f));
    icicles_along(p, rng, mouth, 330, 70, rgb(0.85f, 0.97f, 1.0f, 0.95f));
    Look hero = lit_hero(rgb(0.8f, 0.95f, 1.0f, 0.9f), 1, {2.5f, -1.5f});
    Fig::hero(p, {650, 610}, 150, hero, {.arm_up = 0.25f, .walk = 0.5f});
    headlamp(p, Fig::hero_lamp({650, 610}, 150, hero), 0.15f, 260, 0.8f);
    p.set_layer(StoryPainter::GLOW);
    for (int i = 0; i < 90; ++i) {
        Vec2 at(frand(rng, 0, 1280), frand(rng, 90, 700));
        p.c.draw_circle(at, frand(rng, 0.8f, 2.4f), rgb(1, 1, 1, frand(rng, 0.3f, 0.8f)));
    }
    for (int i = 0; i < 8; ++i)
        glint(p, {frand(rng, 40, 1240), frand(rng, 100, 600)}, frand(rng, 5, 11), rgb(1, 1, 1));
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.65f);
}

// A river of lava from an edge down to `bottom`, glowing veins under a
// crust, brightest along its bank.
void lava_river(StoryPainter& p, std::span<const Vec2> top, float bottom, int64_t seed) {
    // The edge is closed with the lower right corner and then the lower left one. That suits an
    // edge running from left to right; the other way round, the outline would cross itself. The
    // edge must not be empty, as front() and back() are read.
    std::vector<Vec2> body(top.begin(), top.end());
    body.push_back({top.back().x, bottom});
    body.push_back({top.front().x, bottom});
    // The seed picks the patch of the texture: 38 gives an offset of 342, and 114 leaves 17 after
    // the modulo and gives 153. For seeds that are not negative the offset stays at or below 864.
    p.lava(body, rgb(1.5f, 1.2f, 1.0f), 0.7f, {static_cast<float>(seed % 97) * 9, 0});
    // A hot strip along the bank that fades out 40 units under the height of the edge's first
    // point. It works for a nearly level edge, as both callers have.
    p.smooth_band(top, top.front().y + 40, rgb(1.6f, 1.0f, 0.4f, 0.55f), rgb(1.2f, 0.5f, 0.1f, 0));
    p.rim(top, rgb(1.8f, 1.3f, 0.6f, 0.8f), 2.5f);
}

// Lava pouring down a cliff from a crack at `top`, `w` wide at its foot:
// white-hot in the middle, darker and crusting at its sides.
void lava_fall(StoryPainter& p, Vec2 top, float foot_y, float w, int64_t seed) {
    // The halo lies under the fall and is centred halfway down it. For the volcano card (190 to
    // 575, w 120) that is y 382.5, with radii of 204 and about 250.
    p.glow_ellipse({top.x, (top.y + foot_y) * 0.5f}, {w * 1.7f, (foot_y - top.y) * 0.65f},
                   rgb(1.5f, 0.55f, 0.12f, 0.45f));
    // One noise field serves two purposes, read at different second coordinates: 3 for the
    // changing width and 40 for the sideways drift. The two therefore do not move in step.
    Noise wobble(seed, 0.02, 3);
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    const int rows = 40;
    const Color edge = rgb(0.9f, 0.22f, 0.05f), mid = rgb(1.5f, 0.65f, 0.15f), core = rgb(1.9f, 1.35f, 0.55f);
    const float across[5] = {-1, -0.5f, 0, 0.5f, 1};
    for (int r = 0; r <= rows; ++r) {
        float t = static_cast<float>(r) / rows, y = top.y + (foot_y - top.y) * t;
        // Half the width grows from 0.22w at the crack to 0.5w at the foot, so w is the full width
        // at the bottom. With w = 120 it goes from 26.4 to 60, and the noise adds a few units
        // either way.
        float half = w * (0.22f + 0.28f * t) + 6 * static_cast<float>(wobble.get(y, 3.0));
        float cx = top.x + 8 * static_cast<float>(wobble.get(y, 40.0));
        for (int k = 0; k < 5; ++k) {
            // Five points across each row: hottest in the middle, dark red at both sides, orange
            // between. The colours blend over the triangles, so no hard stripes appear.
            Color c = k == 2 ? core : (k == 0 || k == 4) ? edge : mid;
            v.push_back({cx + across[k] * half, y, 0, 0, c.r, c.g, c.b, 1, 0});
        }
        // The first row has nothing above it to join to. From the second on, each row adds four
        // cells to the row before; 41 rows make 205 vertices and 960 indices.
        if (r > 0)
            for (uint32_t k = 0; k < 4; ++k) {
                // a is the upper left corner of a cell and b the point right under it, five
                // entries on. For r = 1 and k = 0 they are 0 and 5, and the cell becomes the
                // triangles 0, 1, 5 and 1, 6, 5.
                uint32_t a = static_cast<uint32_t>((r - 1) * 5) + k, b = a + 5;
                for (uint32_t j : {a, a + 1, b, a + 1, b + 1, b}) idx.push_back(j);
            }
    }
    p.c.draw_triangles(v, idx, {});
    Random rng(static_cast<uint64_t>(seed));
    for (int i = 0; i < 10; ++i) {
        float t = frand(rng, -0.7f, 0.7f), y0 = frand(rng, top.y, (top.y + foot_y) * 0.5f);
        // The same width formula as above without the noise, taken at the streak's start. A streak
        // keeps its share t of the width and so spreads with the fall: with w = 120 and t = 0.5,
        // one from the very top starts 13.2 right of the middle and lands 30 right of it. foot_y
        // has to differ from top.y.
        float half0 = w * (0.22f + 0.28f * (y0 - top.y) / (foot_y - top.y));
        p.c.draw_line({top.x + t * half0, y0}, {top.x + t * w * 0.5f, foot_y}, rgb(2.0f, 1.5f, 0.8f, 0.4f),
                      frand(rng, 1.2f, 3.0f));
    }
    // Where it lands: a splash of light and spray.
    p.glow_ellipse({top.x, foot_y}, {w * 1.3f, 30}, rgb(1.9f, 1.3f, 0.5f, 0.8f));
}

void volcano_card(StoryPainter& p) {
    Random rng(3001);
    p.begin(rgb(0.3f, 0.18f, 0.16f));
    const World& w = VOLCANO;
    p.gradient(
        FULL,
        {{0, rgb(0.06f, 0.02f, 0.02f)}, {0.6f, rgb(0.3f, 0.08f, 0.03f)}, {1, rgb(0.45f, 0.12f, 0.04f)}});
    // The back cliff, a crack in it pouring lava.
    auto cliff = p.edge(31, -10, 1290, 150, 60, 0.005);
    // Black at the upper edge and orange at y 600, so the cliff looks lit from the lava under it.
    // This shading is painted on and adds to the lamps below.
    p.band(cliff, 600, w.rock.darkened(0.15f), 1.1f, rgb(0, 0, 0, 0.5f), rgb(1.2f, 0.45f, 0.15f, 0.35f));
    p.lamp({630, 470}, 760, rgb(1.0f, 0.45f, 0.15f), 1.8f);
    p.lamp({200, 640}, 520, rgb(1.0f, 0.4f, 0.1f), 1.0f);
    p.lamp({1080, 640}, 520, rgb(1.0f, 0.4f, 0.1f), 1.0f);
    // The fall ends at 575. The bank and the river are painted later and cross its foot, so the
    // bottom row of the mesh does not show as a straight edge.
    lava_fall(p, {630, 190}, 575, 120, 36);
    auto ceiling = ceiling_band(p, 32, 70, 60, 0.006, w.rock.darkened(0.45f), rgb(1, 0.5f, 0.2f, 0.15f));
    // Pillars of black rock standing in the glow.
    for (auto [x0, x1, seed] : {std::tuple{70.0f, 230.0f, 33}, {950.0f, 1100.0f, 34}, {330.0f, 410.0f, 35}}) {
        // The pillars narrow from the full width at the foot to 0.4 of it at the top: the first,
        // from x 70 to 230, is 160 wide below and 64 above.
        float wide = x1 - x0;
        std::vector<Vec2> pillar{{x0, 720},
                                 {x0 + wide * 0.2f, 380},
                                 {x0 + wide * 0.3f, -10},
                                 {x1 - wide * 0.3f, -10},
                                 {x1 - wide * 0.15f, 360},
                                 {x1, 720}};
        auto rough = p.roughen(pillar, seed, 10, 0.03, 5);
        p.rock(rough, w.rock.darkened(0.25f), 0.7f, {x0, 0});
        // The outline climbs the left flank, crosses the top and comes down the right one. Its
        // second half therefore begins near the middle of the top side, off the canvas, and the
        // glowing line follows the right flank.
        p.rim(std::vector<Vec2>(rough.begin() + rough.size() / 2, rough.end()), rgb(1.4f, 0.55f, 0.2f, 0.5f),
              2.5f);
    }
    auto bank = p.edge(36, -10, 1290, 565, 12, 0.01);
    p.band(bank, 600, w.rock.darkened(0.25f), 0.8f, rgb(1.4f, 0.6f, 0.2f, 0.5f), rgb(0, 0, 0, 0.2f));
    auto river = p.edge(37, -10, 1290, 592, 6, 0.008);
    lava_river(p, river, 730, 38);

    p.set_layer(StoryPainter::FRONT);
    std::vector<Vec2> ledge = p.roughen(
        std::vector<Vec2>{
            {1290, 730}, {1290, 520}, {1150, 505}, {1000, 512}, {900, 540}, {860, 600}, {880, 730}},
        39, 8, 0.03, 4);
    p.rock(ledge, rgb(0.2f, 0.11f, 0.1f), 0.7f);
    p.rim(std::vector<Vec2>(ledge.begin() + 2, ledge.end() - 2), rgb(1.5f, 0.6f, 0.2f, 0.8f), 3);
    // The rim offset has a positive y here, unlike in the cave scenes lit from above, because the
    // light comes from the lava below and to the left.
    Look hero = dark_hero(rgb(1.5f, 0.6f, 0.2f, 0.95f), -1, {-2.5f, 1.0f});
    // The feet are set by hand to match the ledge: between its points (1000, 512) and (1150, 505)
    // the rock lies at about y 509 under x 1060. Moving the hero sideways calls for a new y.
    Fig::hero(p, {1060, 512}, 160, hero, {.arm_up = 0.1f});
    headlamp(p, Fig::hero_lamp({1060, 512}, 160, hero), PI + 0.2f, 240, 0.7f);
    std::vector<Vec2> near = p.roughen(
        std::vector<Vec2>{{-10, 730}, {-10, 600}, {120, 620}, {260, 660}, {330, 730}}, 40, 8, 0.03, 4);
    p.rock(near, rgb(0.17f, 0.09f, 0.08f), 0.6f);
    p.rim(std::vector<Vec2>(near.begin() + 1, near.end() - 1), rgb(1.5f, 0.6f, 0.2f, 0.7f), 3);

    p.set_layer(StoryPainter::GLOW);
    p.glow_ellipse({640, 640}, {700, 90}, rgb(1.5f, 0.6f, 0.15f, 0.3f));
    p.motes(rng, {{0, 100}, {1280, 520}}, 80, rgb(1.6f, 0.8f, 0.3f, 0.9f), 0.8f, 2.2f);
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.7f);
}

// A glass tube winding through the picture: the crystal caves' way of travel.
void glass_tube(StoryPainter& p, std::span<const Vec2> path, float width, Color tint) {
    // Two see-through strokes on top of each other, the second 0.6 as wide, make the tube denser
    // in the middle than at its sides.
    p.c.draw_polyline(path, tint.with_alpha(0.16f), width, false, LineCap::ROUND);
    p.c.draw_polyline(path, tint.with_alpha(0.12f), width * 0.6f, false, LineCap::ROUND);
    std::vector<Vec2> hi;
    // The highlight and the dark lower line are copies of the path shifted straight up and down.
    // For a tube 44 wide they lie 13.2 above and about 18.5 below the centre, inside its half
    // width of 22.
    for (Vec2 q : path) hi.push_back(q - Vec2(0, width * 0.3f));
    // The lower limit of 2 keeps the highlight visible on tubes narrower than 25 units; above that
    // the width decides (44 gives 3.5).
    p.c.draw_polyline(hi, rgb(1, 1, 1, 0.55f), std::max(2.0f, width * 0.08f), false, LineCap::ROUND);
    std::vector<Vec2> lo;
    for (Vec2 q : path) lo.push_back(q + Vec2(0, width * 0.42f));
    p.c.draw_polyline(lo, tint.with_alpha(0.6f), std::max(1.5f, width * 0.05f), false, LineCap::ROUND);
    // Rings sit at every 14th point, away from the ends. i + 4 < size() keeps path[i + 1] in range
    // and cannot wrap on a short path.
    for (size_t i = 4; i + 4 < path.size(); i += 14) {
        Vec2 d = path[i + 1] - path[i];
        // The unit vector across the path, from which both ends of a ring are set. The lower limit
        // on the length avoids a division by zero where two neighbouring points coincide.
        Vec2 n = Vec2(-d.y, d.x) / std::max(0.001f, std::sqrt(d.x * d.x + d.y * d.y));
        p.c.draw_line(path[i] + n * width * 0.5f, path[i] - n * width * 0.5f, tint.with_alpha(0.5f), 3);
    }
}

// Gives per_leg points for each leg and the last point at the end: six points with 16 per leg make
// 5 * 16 + 1 = 81. The list needs at least one point; with a single one the result is just that
// point.
std::vector<Vec2> curve(std::initializer_list<Vec2> pts, int per_leg = 24) {
    // A smooth path through the points (Catmull-Rom).
    std::vector<Vec2> k(pts);
    std::vector<Vec2> out;
    for (size_t i = 0; i + 1 < k.size(); ++i) {
        // Each leg runs from p1 to p2, and p0 and p3 steer its direction. The first and last legs
        // lack a neighbour, so the end point is used twice there.
        Vec2 p0 = k[i == 0 ? 0 : i - 1], p1 = k[i], p2 = k[i + 1], p3 = k[std::min(i + 2, k.size() - 1)];
        for (int s = 0; s < per_leg; ++s) {
            // t stops one step short of 1. The end of a leg is the start of the next, and adding
            // both would give a doubled point with no direction.
            float t = static_cast<float>(s) / per_leg, t2 = t * t, t3 = t2 * t;
            // At t = 0 the sum leaves p1 and at t = 1 it leaves p2, so the curve goes through
            // every given point, though it may swing a little past them in between.
            out.push_back(0.5f *
                          ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                           (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3));
        }
    }
    out.push_back(k.back());
    return out;
}

void crystal_cluster(StoryPainter& p, Random& rng, Vec2 base, float size, Color a, Color b, int n) {
    for (int i = 0; i < n; ++i) {
        // t goes from -0.5 for the leftmost crystal to 0.5 for the rightmost. A cluster of one is
        // handled apart, as n - 1 would be zero, and stands in the middle.
        float t = n == 1 ? 0 : static_cast<float>(i) / (n - 1) - 0.5f;
        // The factor falls from 1 in the middle to 0.6 at both ends. With size 360 a middle
        // crystal is up to 360 tall and an outer one up to 216.
        float h = size * frand(rng, 0.45f, 1.0f) * (1 - std::fabs(t) * 0.8f);
        // Position and lean both follow t, so the crystals fan out from the base: at size 360 the
        // ends stand 162 units from the middle and lean 0.45, with up to 0.15 more or less. The
        // colours alternate, beginning with b.
        Fig::crystal(p, base + Vec2(t * size * 0.9f, frand(rng, -4, 4)), h, h * frand(rng, 0.22f, 0.32f),
                     t * 0.9f + frand(rng, -0.15f, 0.15f), i % 2 ? a : b);
    }
}

void crystal_card(StoryPainter& p) {
    Random rng(4001);
    p.begin(rgb(0.36f, 0.3f, 0.5f));
    const World& w = CRYSTAL;
    p.gradient(
        FULL,
        {{0, rgb(0.04f, 0.02f, 0.09f)}, {0.5f, rgb(0.14f, 0.07f, 0.24f)}, {1, rgb(0.05f, 0.03f, 0.1f)}});
    // An alpha of 0.8 lets the violet gradient underneath show through the rock texture.
    p.rock(rect_pts(FULL), w.rock.darkened(0.45f).with_alpha(0.8f), 1.3f);
    p.glow_ellipse({640, 380}, {420, 260}, rgb(0.7f, 0.4f, 1.0f, 0.3f));
    auto ceiling = ceiling_band(p, 41, 90, 50, 0.007, w.rock.darkened(0.35f), rgb(0.8f, 0.6f, 1, 0.2f));
    auto floor = floor_band(p, 42, 560, 18, 0.008, w.rock.darkened(0.15f), rgb(0.9f, 0.7f, 1.0f, 0.25f));
    // Far crystals in the haze, standing on the floor.
    for (int i = 0; i < 12; ++i) {
        float x = frand(rng, 200, 1080);
        // The seed 42, the frequency 0.008 and the height 18 repeat those of the floor_band() call
        // above, so that the crystals' feet rise and fall with the floor. Change both places
        // together.
        Fig::crystal(p, {x, 568 + 18 * static_cast<float>(Noise(42, 0.008, 4).get(x, 17.0))},
                     frand(rng, 40, 90), frand(rng, 12, 22), frand(rng, -0.5f, 0.5f),
                     i % 2 ? w.light.darkened(0.3f) : w.accent.darkened(0.3f));
    }
    // The tubes enter and leave outside the canvas (x -40 and 1320), so their round ends stay
    // hidden.
    glass_tube(p, curve({{-40, 260}, {260, 200}, {520, 300}, {760, 230}, {1000, 150}, {1320, 210}}), 44,
               rgb(0.6f, 0.95f, 1.0f));
    glass_tube(p, curve({{1320, 420}, {1110, 430}, {980, 360}, {880, 420}, {820, 560}}), 34,
               rgb(0.9f, 0.7f, 1.0f));
    p.lamp({230, 520}, 520, w.light, 1.3f);
    p.lamp({1070, 520}, 520, w.accent, 1.2f);
    p.lamp({640, 300}, 600, rgb(0.7f, 0.5f, 1.0f), 0.7f);
    crystal_cluster(p, rng, {640, 575}, 120, w.light, w.accent, 5);

    p.set_layer(StoryPainter::FRONT);
    crystal_cluster(p, rng, {150, 690}, 360, w.light, rgb(0.7f, 0.45f, 1.0f), 7);
    crystal_cluster(p, rng, {1140, 700}, 340, w.accent, rgb(0.5f, 0.7f, 1.0f), 6);
    Look hero = lit_hero(rgb(0.9f, 0.6f, 1.0f, 0.9f), 1, {-2.5f, -1.5f});
    Fig::hero(p, {470, 590}, 130, hero, {.arm_up = 0.45f});
    headlamp(p, Fig::hero_lamp({470, 590}, 130, hero), -0.2f, 230, 0.7f);
    p.set_layer(StoryPainter::GLOW);
    for (int i = 0; i < 26; ++i)
        glint(p, {frand(rng, 20, 1260), frand(rng, 120, 680)}, frand(rng, 3, 9),
              i % 2 ? w.light.lightened(0.5f) : w.accent.lightened(0.5f));
    p.motes(rng, {{0, 120}, {1280, 560}}, 60, rgb(0.9f, 0.8f, 1.2f, 0.6f), 0.6f, 1.6f);
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.7f);
}

// A facade cut into the rock: a deep recess, columns, a broken pediment
// over a round kiosk, a dark door. `stone` is its sunlit colour.
void facade(StoryPainter& p, Rect2 r, Color stone, Color shade) {
    Canvas& c = p.c;
    float x0 = r.pos.x, wdt = r.size.x, y0 = r.pos.y, h = r.size.y;
    // X and Y turn fractions of r into canvas units, so the whole front moves and scales with r.
    // In petra_card X(0.5) is 640 and Y(0.48) is 336. Fractions below 0 or above 1 are in use too,
    // for the recess around the front and the steps under it.
    auto X = [&](float f) { return x0 + wdt * f; };
    auto Y = [&](float f) { return y0 + h * f; };
    // A block of stone between two corners given as fractions. tone is how much darker than full
    // sunlight it is: 0 for columns that stand forward, about 0.4 for walls set back. Its texture
    // starts at its own left edge, so neighbouring blocks differ.
    auto block = [&](float fx0, float fy0, float fx1, float fy1, float tone) {
        p.rock(rect_pts({{X(fx0), Y(fy0)}, {X(fx1) - X(fx0), Y(fy1) - Y(fy0)}}), stone.darkened(tone), 0.5f,
               {X(fx0), 0});
    };
    // The recess the whole front was carved into: deepest under its top.
    auto recess = p.roughen(std::vector<Vec2>{{X(-0.05f), Y(1.0f)},
                                              {X(-0.06f), Y(0.1f)},
                                              {X(-0.02f), Y(-0.02f)},
                                              {X(0.1f), Y(-0.08f)},
                                              {X(0.9f), Y(-0.08f)},
                                              {X(1.02f), Y(-0.02f)},
                                              {X(1.06f), Y(0.1f)},
                                              {X(1.05f), Y(1.0f)}},
                            61, 5, 0.05, 4);
    p.rock(recess, shade.darkened(0.2f), 0.6f);
    std::vector<Color> deep;
    // Black at half strength along the top of the recess, gone half the height of r further down,
    // at Y(0.42). The clamp is needed because the roughened points can lie above Y(-0.08), where
    // the sum would pass 0.5. Each outline point gets one colour.
    for (Vec2 q : recess) deep.push_back(rgb(0, 0, 0, std::clamp(0.5f - (q.y - Y(-0.08f)) / h, 0.0f, 0.5f)));
    c.draw_polygon_colors(recess, deep);
    // Lower storey: six columns on a base, the door between the middle two.
    block(0.02f, 0.52f, 0.98f, 1.0f, 0.42f);
    // The door is painted wider than it will look. The third and fourth columns come later and
    // cover its sides, leaving X(0.446) to X(0.554) open, about 48 units in petra_card.
    c.draw_rect({{X(0.4f), Y(0.64f)}, {wdt * 0.2f, h * 0.36f}}, rgb(0.06f, 0.02f, 0.02f));
    for (int i = 0; i < 6; ++i) {
        // The six columns stand at 0.07, 0.242, 0.414, 0.586, 0.758 and 0.93, evenly spread about
        // the middle.
        float f = 0.07f + 0.172f * i;
        block(f - 0.032f, 0.58f, f + 0.032f, 0.98f, 0.0f);
        // The shaded strip reaches from just right of the column's centre to its right edge (0.008
        // + 0.024 = 0.032), which makes the flat block look round.
        c.draw_rect({{X(f + 0.008f), Y(0.58f)}, {wdt * 0.024f, h * 0.4f}}, shade.with_alpha(0.35f));
        // The capital is wider than the shaft and overlaps its top. The beam painted after the
        // loop covers the capital's upper edge in turn, so the joints close without gaps.
        block(f - 0.044f, 0.555f, f + 0.044f, 0.585f, 0.08f);
    }
    block(0.0f, 0.48f, 1.0f, 0.56f, 0.04f);
    c.draw_rect({{X(0), Y(0.56f)}, {wdt, h * 0.02f}}, shade.with_alpha(0.6f));
    // The pediment over the lower storey.
    p.rock(std::vector<Vec2>{{X(0.02f), Y(0.48f)}, {X(0.5f), Y(0.36f)}, {X(0.98f), Y(0.48f)}},
           stone.darkened(0.06f), 0.5f);
    // Upper storey: the kiosk in the middle under its dome and urn, a broken
    // pediment on each side.
    block(0.06f, 0.14f, 0.94f, 0.34f, 0.4f);
    for (float f : {0.1f, 0.2f, 0.8f, 0.9f}) block(f - 0.025f, 0.16f, f + 0.025f, 0.34f, 0.02f);
    // The kiosk comes after the side columns and in the lightest tone, so it stands forward of the
    // dark wall behind them. Its dome and urn follow, for the same reason.
    block(0.38f, 0.12f, 0.62f, 0.34f, 0.0f);
    for (float f : {0.43f, 0.5f, 0.57f})
        c.draw_rect({{X(f - 0.008f), Y(0.14f)}, {wdt * 0.016f, h * 0.2f}}, shade.with_alpha(0.3f));
    p.rock(StoryPainter::arch({X(0.37f), Y(0.12f)}, {X(0.63f), Y(0.12f)}, h * 0.08f, 16),
           stone.darkened(0.05f), 0.5f);
    p.rock(StoryPainter::ellipse({X(0.5f), Y(0.01f)}, {wdt * 0.03f, h * 0.035f}, 16), stone.darkened(0.1f),
           0.5f);
    // The two halves of the broken pediment mirror each other about X(0.5). Both rise toward the
    // middle and stop at 0.28 and 0.72, which leaves room for the kiosk between 0.38 and 0.62.
    p.rock(std::vector<Vec2>{{X(0.04f), Y(0.15f)}, {X(0.28f), Y(0.07f)}, {X(0.28f), Y(0.15f)}},
           stone.darkened(0.08f), 0.5f);
    p.rock(std::vector<Vec2>{{X(0.72f), Y(0.07f)}, {X(0.96f), Y(0.15f)}, {X(0.72f), Y(0.15f)}},
           stone.darkened(0.08f), 0.5f);
    block(0.04f, 0.34f, 0.96f, 0.38f, 0.06f);
    // Steps up to the door.
    for (int i = 0; i < 3; ++i)
        block(0.3f - 0.04f * i, 1.0f + 0.025f * i, 0.7f + 0.04f * i, 1.025f + 0.025f * i, 0.1f * i);
}

// The gorge's far walls of banded rose stone on both sides of the facade.
void canyon_walls(StoryPainter& p, const World& w, float left_x, float right_x, int64_t seed) {
    // Each outline starts off the canvas, goes up its outer side and over the top, and then comes
    // down the face that looks into the gorge. The face is given relative to left_x or right_x, so
    // the gap can be changed by these two alone.
    std::vector<Vec2> left{{-10, 730},    {-10, -10},         {left_x - 60, -10},
                           {left_x, 220}, {left_x - 30, 420}, {left_x + 40, 730}};
    std::vector<Vec2> right{{1290, 730},    {1290, -10},         {right_x + 60, -10},
                            {right_x, 240}, {right_x + 40, 450}, {right_x - 40, 730}};
    for (const auto& wall : {left, right}) {
        // seed is a copy, so counting it up affects nothing outside: the left wall uses the seed
        // as given and the right wall the next one.
        auto rough = p.roughen(wall, seed++, 16, 0.012, 5);
        p.rock(rough, w.rock.darkened(0.3f), 0.9f, {wall[3].x, 0});
        // The first third of the points lies along the outer side at the canvas's border. Leaving
        // it out keeps the line for the face that can be seen.
        p.rim(std::vector<Vec2>(rough.begin() + rough.size() / 3, rough.end() - 1), rgb(1, 0.8f, 0.6f, 0.35f),
              2.5f);
    }
}

void petra_card(StoryPainter& p) {
    Random rng(5001);
    p.begin(rgb(0.72f, 0.64f, 0.62f));
    p.lamp({620, 200}, 980, rgb(1.0f, 0.85f, 0.65f), 0.65f);
    p.lamp({640, 640}, 700, rgb(1.0f, 0.8f, 0.6f), 0.35f);
    const World& w = PETRA;
    // The cliff at the end of the gorge, in full sun, a slice of sky above.
    p.gradient(
        FULL,
        {{0, rgb(0.75f, 0.82f, 0.92f)}, {0.12f, rgb(0.98f, 0.88f, 0.72f)}, {1, rgb(0.9f, 0.6f, 0.45f)}});
    // This edge does not span the picture: it stops at x 150 and 1130. The gorge walls painted
    // further down cover both ends, so widening the gorge may call for a longer cliff.
    auto cliff_top = p.edge(50, 150, 1130, 60, 20, 0.01);
    p.band(cliff_top, 640, w.rock.lightened(0.05f), 1.0f, rgb(1, 0.95f, 0.85f, 0.25f),
           rgb(0.6f, 0.25f, 0.2f, 0.4f));
    // Must follow the cliff, into which it seems cut, and precede the ground. The lowest step ends
    // at 120 + 450 * 1.075, about y 604, and the sand, whose edge lies near 596, then covers its
    // foot.
    facade(p, {{420, 120}, {440, 450}}, w.rock.lightened(0.18f), rgb(0.45f, 0.18f, 0.16f));
    p.glow_ellipse({640, 300}, {380, 280}, rgb(1.2f, 1.0f, 0.8f, 0.25f));
    // The gorge floor, sand in the sun.
    auto ground = p.edge(51, -10, 1290, 596, 6, 0.006);
    p.band(ground, 730, rgb(0.95f, 0.72f, 0.55f), 0.8f, rgb(1, 0.92f, 0.78f, 0.35f),
           rgb(0.45f, 0.18f, 0.14f, 0.5f));
    canyon_walls(p, w, 300, 980, 52);
    // The walls of the gorge close by, in shade.
    p.set_layer(StoryPainter::FRONT);
    // On FRONT the lamps do not reach these walls, so their dark red is used as it is and they
    // frame the sunlit gorge as shade.
    std::vector<Vec2> near_l = p.roughen(
        std::vector<Vec2>{{-10, 730}, {-10, -10}, {210, -10}, {160, 300}, {260, 730}}, 53, 14, 0.015, 5);
    std::vector<Vec2> near_r = p.roughen(
        std::vector<Vec2>{{1290, 730}, {1290, -10}, {1080, -10}, {1130, 320}, {1030, 730}}, 54, 14, 0.015, 5);
    p.rock(near_l, rgb(0.45f, 0.22f, 0.2f), 0.8f);
    p.rock(near_r, rgb(0.45f, 0.22f, 0.2f), 0.8f, {200, 0});
    p.rim(std::vector<Vec2>(near_l.begin() + near_l.size() / 3, near_l.end() - 1),
          rgb(1, 0.75f, 0.55f, 0.55f), 3);
    p.rim(std::vector<Vec2>(near_r.begin() + near_r.size() / 3, near_r.end() - 1),
          rgb(1, 0.75f, 0.55f, 0.55f), 3);
    Look hero = dark_hero(rgb(1.0f, 0.85f, 0.65f, 0.9f), 1, {0, -2.5f});
    p.glow_ellipse({606, 652}, {44, 7}, rgb(0.25f, 0.06f, 0.05f, 0.6f));
    // lamp_on is off and there is no headlamp() call: the two belong together, here as in the
    // other pictures where the hero's lamp is out.
    Fig::hero(p, {600, 650}, 110, hero, {.walk = 0.8f, .lamp_on = false});
    p.set_layer(StoryPainter::GLOW);
    // The beam starts above the canvas. Angles past PI / 2 lean to the left with y down, so it
    // falls from x 560 slightly leftward onto the ground.
    p.beam({560, -40}, PI / 2 + 0.12f, 0.16f, 760, rgb(1.2f, 1.0f, 0.75f, 0.18f));
    p.motes(rng, {{300, 100}, {700, 500}}, 50, rgb(1.2f, 1.0f, 0.8f, 0.6f), 0.6f, 1.5f);
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.55f);
}

// ---- story pictures ----

// Layered mountains against a sky, each layer lit along its crest.
void mountains(StoryPainter& p, int64_t seed, std::initializer_list<std::tuple<float, float, Color>> layers,
               Color crest) {
    int k = 0;
    // The layers are painted in the order given, so the list has to go from the farthest ridge to
    // the nearest.
    for (auto [y, amp, col] : layers) {
        ++k;
        // Counting k up first gives each ridge a seed of its own after the caller's and a rising
        // frequency: 0.0045, 0.0055, 0.0065. Nearer ridges thus show finer detail.
        auto ridge = p.edge(seed + k, -10, 1290, y, amp, 0.0035 + 0.001 * k);
        // A ridge is filled only down to y + amp + 140, so one at 380 with noise of 60 ends at
        // 580. The caller has to paint something over the part below, as the mountain, the earth
        // and the fields do.
        p.smooth_band(ridge, y + amp + 140, col.lightened(0.08f), col.darkened(0.2f));
        p.rim(ridge, crest, 1.5f);
    }
}

void st_p1(StoryPainter& p) {
    Random rng(6001);
    // White ambient light leaves the world's colours as they are given. This picture has no lamp()
    // call: its light is all in the colours.
    p.begin(rgb(1, 1, 1));
    // Dusk: the sky goes from night above to the last of the sun below.
    p.gradient(FULL, {{0, rgb(0.08f, 0.07f, 0.2f)},
                      {0.35f, rgb(0.3f, 0.18f, 0.38f)},
                      {0.62f, rgb(0.85f, 0.45f, 0.35f)},
                      {0.75f, rgb(1.0f, 0.68f, 0.4f)},
                      {1, rgb(1.0f, 0.75f, 0.45f)}});
    stars(p, rng, {{0, 0}, {1280, 260}}, 140);
    // A crescent moon.
    std::vector<Vec2> moon;
    // The outer side of the crescent: a half circle of radius 22 from its upper tip over the right
    // to its lower tip.
    for (int i = 0; i <= 24; ++i) {
        float a = -PI * 0.5f + PI * i / 24;
        moon.push_back(Vec2(1020, 110) + Vec2(std::cos(a) * 22, std::sin(a) * 22));
    }
    // The inner side, back from bottom to top on a narrower ellipse, which leaves the moon 10
    // units thick in the middle. Steps 24 and 0 are left out because they fall at the tips, where
    // the outer arc already has its points.
    for (int i = 23; i >= 1; --i) {
        float a = -PI * 0.5f + PI * i / 24;
        moon.push_back(Vec2(1020, 110) + Vec2(std::cos(a) * 12, std::sin(a) * 21));
    }
    p.glow({1026, 110}, 70, rgb(1, 0.95f, 0.85f, 0.25f));
    p.c.draw_polygon(moon, rgb(1, 0.96f, 0.85f));
    p.glow_ellipse({640, 520}, {800, 120}, rgb(1.2f, 0.7f, 0.4f, 0.45f));
    mountains(p, 61, {{380, 60, rgb(0.42f, 0.3f, 0.44f)}, {440, 40, rgb(0.32f, 0.21f, 0.34f)}},
              rgb(1.0f, 0.7f, 0.5f, 0.35f));
    // The mountain itself: one great peak, the old mine high on its side.
    std::vector<Vec2> peak{{-10, 520}, {180, 420}, {330, 250}, {430, 140},  {500, 110},
                           {570, 160}, {700, 260}, {860, 380}, {1000, 450}, {1290, 520}};
    auto mountain = p.roughen(peak, 62, 14, 0.02, 5);
    // Both shading colours have an alpha of 0, which turns off the band's own shading. The light
    // and the shadow come from the two tint_band() calls below, as they depend on x as well as on
    // height.
    p.band(mountain, 730, rgb(0.3f, 0.2f, 0.28f), 1.3f, rgb(1, 1, 1, 0), rgb(0, 0, 0, 0));
    // Its sunset side lit, the far side and the foot in shadow.
    auto side_of = [](Vec2 q) { return std::clamp((q.x - 500) / 600, -1.0f, 1.0f); };
    // 0 down to y 150, near the summit, and 1 from y 670 on. side_of does the same across: 0 at
    // the peak's x of 500, 1 from x 1100 on, and negative on the left.
    auto low_of = [](Vec2 q) { return std::clamp((q.y - 150) / 520, 0.0f, 1.0f); };
    // The shadow grows to the right and downward. At (800, 410) both values are 0.5, which gives
    // 0.225 + 0.175 = 0.4. The limit of 0.75 keeps the lower right corner, where the sum would
    // reach 0.8, from closing up.
    p.tint_band(mountain, 730, [&](Vec2 q) {
        return rgb(0.04f, 0.02f, 0.08f,
                   std::min(0.75f, 0.45f * std::max(0.0f, side_of(q)) + 0.35f * low_of(q)));
    });
    // The warm light lies on the left side only and fades toward the foot. Squaring keeps it weak
    // near the ridge: at x 200 and y 150 lit is 0.5 and the alpha 0.25 * 0.25 = 0.0625.
    p.tint_band(mountain, 730, [&](Vec2 q) {
        float lit = std::max(0.0f, -side_of(q)) * (1 - low_of(q));
        return rgb(1, 0.55f, 0.4f, 0.25f * lit * lit);
    });
    std::vector<Vec2> snow;
    // Takes the outline's points above y 165, which are found about the summit. They keep their
    // order from left to right, and the lower side of the snow relies on that.
    for (Vec2 q : mountain)
        if (q.y < 165) snow.push_back(q);
    // The noise decides how many points qualify. Fewer than three make no area, and front() and
    // back() need a point to read.
    if (snow.size() >= 3) {
        auto under =
            p.roughen(std::vector<Vec2>{snow.back(), {520, 190}, {480, 175}, snow.front()}, 67, 14, 0.06, 4);
        // under runs from the right end back to the left one and begins and ends where snow
        // already has points, so its two ends are left out.
        snow.insert(snow.end(), under.begin() + 1, under.end() - 1);
        p.c.draw_polygon(snow, rgb(0.92f, 0.78f, 0.82f, 0.8f));
    }
    p.rim(mountain, rgb(1.0f, 0.6f, 0.4f, 0.5f), 2.5f);
    // The path up to the mine: a line of little lamps.
    auto path = curve({{880, 540}, {740, 500}, {640, 470}, {560, 420}, {520, 360}, {482, 310}}, 16);
    p.c.draw_polyline(path, rgb(0.5f, 0.32f, 0.32f, 0.7f), 5, false, LineCap::ROUND);
    // The path has 16 points per leg, so starting at 8 and going on by 16 puts one lamp in the
    // middle of each leg: points 8, 24, 40, 56 and 72 of the 81.
    for (size_t i = 8; i < path.size(); i += 16) {
        p.c.draw_circle(path[i], 2.5f, rgb(1.4f, 1.0f, 0.5f));
        p.glow(path[i], 14, LAMP.with_alpha(0.5f));
    }
    // The mine's mouth, its portal and the end of the path share one place: x 460 to 504, foot at
    // y 310, with the path arriving at 482 in the middle. Move them together.
    p.c.draw_polygon(StoryPainter::arch({460, 310}, {504, 310}, 44), rgb(0.04f, 0.02f, 0.03f));
    Fig::timber_portal(p, {{460, 266}, {44, 44}}, 8, WOOD.darkened(0.2f));
    p.glow({482, 256}, 40, LAMP.with_alpha(0.8f));
    Fig::lantern(p, {482, 240}, 13, rgb(1.3f, 0.9f, 0.45f));
    // The village below, its windows lit.
    for (int i = 0; i < 9; ++i) {
        float x = 880 + i * 46 + frand(rng, -8, 8), base = 520 + frand(rng, -8, 8) + (i % 3) * 6;
        float wd = frand(rng, 34, 48), ht = frand(rng, 26, 40);
        Color wall = rgb(0.2f, 0.13f, 0.17f);
        p.c.draw_rect({{x, base - ht}, {wd, ht + 30}}, wall);
        std::vector<Vec2> roof{
            {x - 5, base - ht}, {x + wd * 0.5f, base - ht - wd * 0.5f}, {x + wd + 5, base - ht}};
        p.c.draw_polygon(roof, wall.darkened(0.25f));
        p.c.draw_polyline(std::vector<Vec2>(roof.begin(), roof.begin() + 2), rgb(1.0f, 0.6f, 0.42f, 0.5f),
                          1.5f);
        p.c.draw_rect({{x + wd * 0.7f, base - ht - wd * 0.45f}, {6, 14}}, wall.darkened(0.2f));
        // Each house has two windows, each lit two times in three. An unlit one is simply not
        // painted.
        for (int k = 0; k < 2; ++k)
            if (rng.below(3) != 0) {
                // The second window is placed from the right wall: in a house 40 wide the two lie
                // at 7 to 14 and at 27 to 34.
                Vec2 wpos(x + 7 + k * (wd - 20), base - ht * 0.65f);
                p.c.draw_rect({wpos, {7, 9}}, rgb(1.3f, 0.95f, 0.5f));
                p.glow(wpos + Vec2(3.5f, 4.5f), 16, LAMP.with_alpha(0.5f));
            }
    }
    // The hill Zumro stands on, looking up at the mountain.
    p.set_layer(StoryPainter::FRONT);
    auto hill = p.edge(63, -10, 1290, 600, 25, 0.004);
    // Raises a hump with its top at x 200 that ends at x 460. Under the hero, at x 220, it lifts
    // the ground by (260 - 20) * 0.45 = 108, from 600 to about 492 before noise, which is what his
    // feet at 496 are set to.
    for (Vec2& q : hill) q.y -= std::max(0.0f, 260 - std::fabs(q.x - 200)) * 0.45f;
    p.band(hill, 730, rgb(0.1f, 0.06f, 0.09f), 0.8f, rgb(0, 0, 0, 0), rgb(0, 0, 0, 0.3f));
    p.rim(hill, rgb(1.0f, 0.6f, 0.4f, 0.45f), 2);
    for (int i = 0; i < 60; ++i) {
        Vec2 at = hill[static_cast<size_t>(rng.below(static_cast<uint32_t>(hill.size())))];
        // The blades have the hill's own colour and start 2 units inside it, so they grow out of
        // the silhouette without a visible joint. Several may share one point.
        p.c.draw_line(at + Vec2(0, 2), at + Vec2(frand(rng, -6, 6), -frand(rng, 6, 16)),
                      rgb(0.1f, 0.06f, 0.09f), 2);
    }
    Look hero = dark_hero(rgb(1.0f, 0.62f, 0.42f, 0.9f), 1, {1.5f, -2.5f});
    Fig::hero(p, {220, 496}, 190, hero, {.arm_up = 0.0f});
    headlamp(p, Fig::hero_lamp({220, 496}, 190, hero), -0.35f, 300, 0.8f);
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.6f);
}

void st_p2(StoryPainter& p) {
    Random rng(7001);
    p.begin(rgb(0.28f, 0.24f, 0.22f));
    // The old miner's hut: plank walls, a window on the night.
    for (int i = 0; i < 12; ++i) {
        // Planks are 112 wide but only 110 apart. The overlap of 2 leaves no slit between them,
        // and twelve reach past the right border.
        Rect2 plank{{i * 110.0f - 10, -10}, {112, 560}};
        p.wood(rect_pts(plank), WOOD.darkened(0.1f + 0.08f * static_cast<float>(i % 3)), 0.7f, {i * 90.0f, 0},
               true);
        p.c.draw_line(plank.pos, plank.pos + Vec2(0, 560), rgb(0.1f, 0.06f, 0.03f), 3);
    }
    Rect2 window{{880, 120}, {230, 170}};
    p.gradient(window, {{0, rgb(0.1f, 0.12f, 0.3f)}, {1, rgb(0.25f, 0.2f, 0.42f)}});
    stars(p, rng, window, 24);
    // The land outside is limited to the window's own width and bottom, as nothing clips it to the
    // frame. Its edge, 250 with noise of 20, stays inside the window's 120 to 290.
    auto far = p.edge(71, window.pos.x, window.end().x, 250, 20, 0.02);
    p.band(far, window.end().y, rgb(0.12f, 0.1f, 0.2f), 1.0f);
    // The frame and the bars come after the view and cover its raw border. The bars cross in the
    // middle of the window: 880 + 115 and 120 + 85.
    p.c.draw_rect_outline(window, WOOD.darkened(0.4f), 12);
    p.c.draw_line({995, 120}, {995, 290}, WOOD.darkened(0.4f), 8);
    p.c.draw_line({880, 205}, {1110, 205}, WOOD.darkened(0.4f), 8);
    // Tools on the wall: a pickaxe, a coil of rope, a shelf of jars.
    Fig::pickaxe(p, {140, 330}, {300, 150}, 7, WOOD.darkened(0.2f), rgb(0.55f, 0.55f, 0.58f));
    for (int k = 0; k < 5; ++k)
        p.c.draw_circle_outline({470, 210}, 40 - k * 6.0f, 32, rgb(0.6f, 0.45f, 0.25f), 5);
    p.c.draw_rect({{580, 230}, {200, 14}}, WOOD.darkened(0.35f));
    for (int k = 0; k < 5; ++k) {
        float x = 595 + k * 38, hgt = frand(rng, 30, 52);
        Color jar = k % 2 ? rgb(0.35f, 0.5f, 0.4f) : rgb(0.6f, 0.35f, 0.2f);
        p.c.draw_rounded_rect({{x, 230 - hgt}, {28, hgt}}, jar, CornerRadii::all(8), false);
        p.c.draw_rect({{x + 6, 226 - hgt}, {16, 6}}, jar.darkened(0.3f));
    }
    // Floor boards.
    p.wood(rect_pts({{-10, 550}, {1300, 180}}), WOOD.darkened(0.35f), 0.7f, {0, 300});
    // The table, the lantern, and the map in five pieces.
    for (float x : {270.0f, 1000.0f})
        p.wood(rect_pts({{x, 520}, {28, 200}}), WOOD.darkened(0.4f), 0.4f, {x, 0}, true);
    // The far side is 620 wide and the near side 780, which makes the table look seen from above.
    // The strip below uses the near corners (x 250 to 1030, y 505) for its front edge.
    std::vector<Vec2> top{{330, 410}, {950, 410}, {1030, 505}, {250, 505}};
    p.wood(top, WOOD.lightened(0.05f), 0.5f, {0, 100});
    p.c.draw_rect({{250, 505}, {780, 22}}, WOOD.darkened(0.45f));
    // This is the lamp that lights the room. The lantern seen in the picture is painted later, at
    // the hand old_miner() returns, and does no lighting. Moving the miner moves the lantern but
    // leaves this light where it is.
    p.lamp({800, 360}, 760, LAMP, 1.9f);
    // pieces and at are read with the same index, so piece i has its colour and its place at the
    // same position in both: mine, ice, volcano, crystal, petra from left to right.
    const Color pieces[] = {MINE.accent, ICE.light, VOLCANO.light, CRYSTAL.light, PETRA.accent};
    const Vec2 at[] = {{470, 445}, {560, 478}, {650, 440}, {745, 478}, {830, 445}};
    for (int i = 0; i < 5; ++i) {
        // The glow comes before the piece and is larger, so it shows as a coloured ring around the
        // paper.
        p.glow(at[i], 80, pieces[i].with_alpha(0.6f));
        Fig::map_piece(p, at[i], 78, -0.25f + 0.12f * i, PAPER.lightened(0.1f), INK, 70 + i);
        // Each piece shows its world in a small picture: a gem of its colour.
        Vec2 g = at[i] + Vec2(18, -10);
        p.c.draw_polygon(std::vector<Vec2>{g + Vec2(0, -9), g + Vec2(8, 0), g + Vec2(0, 9), g + Vec2(-8, 0)},
                         pieces[i]);
        // The triangle from the top over the right corner to the centre lightens a quarter of the
        // gem, which reads as a facet.
        p.c.draw_polygon(std::vector<Vec2>{g + Vec2(0, -9), g + Vec2(8, 0), g}, pieces[i].lightened(0.5f));
    }
    p.set_layer(StoryPainter::FRONT);
    Look old = miner(rgb(1.0f, 0.75f, 0.45f, 0.85f), -1, {2.5f, -1.5f});
    Vec2 hand = Fig::old_miner(p, {1090, 640}, 330, old, 0.7f);
    Look hero = lit_hero(rgb(1.0f, 0.75f, 0.45f, 0.85f), 1, {2.5f, -1.5f});
    Fig::hero(p, {190, 650}, 270, hero, {.arm_up = 0.2f, .lamp_on = false});
    p.set_layer(StoryPainter::GLOW);
    Fig::lantern(p, hand + Vec2(0, 4), 56, rgb(1.3f, 0.9f, 0.45f));
    // The glow is centred close to the lantern's body, which lies 4 + 56 * 0.55, about 35 units,
    // under the hand.
    p.glow(hand + Vec2(0, 38), 200, LAMP.with_alpha(0.3f));
    p.motes(rng, {{300, 250}, {700, 250}}, 40, rgb(1.2f, 0.9f, 0.6f, 0.5f), 0.6f, 1.6f);
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.7f);
}

// The mine seen cut open: the headframe over the shaft at night, the
// shaft going down past landings and lamps, tunnels leading off it, and
// the two of them at the top, the old miner showing the way down.
void st_p3(StoryPainter& p) {
    Random rng(8001);
    p.begin(rgb(0.5f, 0.43f, 0.4f));
    // The four lights: the lantern up top, the two tunnels, the cage.
    p.lamp({540, 235}, 380, LAMP, 1.0f);
    p.lamp({360, 400}, 420, LAMP, 1.2f);
    p.lamp({930, 580}, 420, LAMP, 1.2f);
    p.lamp({680, 500}, 300, LAMP, 1.0f);
    const World& w = MINE;
    // The ground line and the shaft's two sides, from which most of the picture is measured. The
    // lamps above, the wheel at x 645 (the middle of the shaft) and the tunnel lanterns are typed
    // as plain numbers and have to be changed by hand with them.
    const float ground = 250, shaft_l = 590, shaft_r = 700;
    // Night sky over the hills.
    p.gradient(
        {{0, 0}, {1280, ground + 20}},
        {{0, rgb(0.06f, 0.06f, 0.18f)}, {0.7f, rgb(0.2f, 0.14f, 0.32f)}, {1, rgb(0.42f, 0.26f, 0.36f)}});
    stars(p, rng, {{0, 0}, {1280, 180}}, 110);
    mountains(p, 81, {{200, 30, rgb(0.2f, 0.14f, 0.26f)}}, rgb(0.8f, 0.55f, 0.6f, 0.3f));
    // The earth, darker with depth, layered, with rocks and gems in it.
    auto surface = p.edge(82, -10, 1290, ground, 6, 0.01);
    // The earth goes over the lower end of the sky and the hills, so nothing underground may be
    // painted before it.
    p.band(surface, 730, w.rock.darkened(0.25f), 1.0f, rgb(1, 0.9f, 0.8f, 0.1f), rgb(0, 0, 0, 0.55f));
    for (int k = 0; k < 4; ++k) {
        // Four layers at about y 340, 450, 560 and 670, each a faint shadow that fades out some 40
        // units below its edge.
        auto layer = p.edge(83 + k, -10, 1290, ground + 90 + k * 110.0f, 18, 0.006);
        p.smooth_band(layer, ground + 130 + k * 110.0f, rgb(0, 0, 0, 0.14f), rgb(0, 0, 0, 0));
        p.rim(layer, rgb(1, 0.85f, 0.6f, 0.08f), 2);
    }
    for (int i = 0; i < 14; ++i) {
        Vec2 at(frand(rng, 30, 1250), frand(rng, ground + 40, 700));
        // Keeps stones 60 units away from the shaft, that is out of x 530 to 760, so there may be
        // fewer than fourteen. A place that is turned down has already used its two draws but not
        // the one for the radius.
        if (at.x > shaft_l - 60 && at.x < shaft_r + 60) continue;
        boulder(p, at, frand(rng, 12, 26), w.rock.darkened(0.4f), w.rock.darkened(0.2f), 84 + i);
    }
    for (int i = 0; i < 7; ++i) {
        Vec2 at(frand(rng, 40, 1240), frand(rng, ground + 60, 690));
        if (at.x > shaft_l - 40 && at.x < shaft_r + 40) continue;
        std::vector<Vec2> gem{at + Vec2(0, -9), at + Vec2(7, 0), at + Vec2(0, 9), at + Vec2(-7, 0)};
        p.c.draw_polygon(gem, rgb(0.55f, 0.9f, 1.0f));
        p.c.draw_polygon(std::vector<Vec2>{at + Vec2(0, -9), at + Vec2(7, 0), at}, rgb(0.9f, 1.0f, 1.0f));
    }
    // The flecks avoid the shaft by their areas, x 40 to 490 and 780 to 1230. Those that land in a
    // tunnel are covered when it is painted next.
    ore_flecks(p, rng, {{40, ground + 50}, {450, 400}}, 8, w.accent);
    ore_flecks(p, rng, {{780, ground + 50}, {450, 400}}, 8, w.accent);

    // Two tunnels off the shaft, lit, with props.
    auto tunnel = [&](float y, float x0, float x1) {
        // y is the tunnel's floor and its roof is 70 above. x0 is the end at the shaft, which is
        // the larger x for the left tunnel, hence the std::min and std::max in what follows.
        float top = y - 70;
        std::vector<Vec2> t{{x0, y}, {x0, top + 14}, {x0 + 10, top}, {x1 - 10, top}, {x1, top + 14}, {x1, y}};
        auto rough = p.roughen(std::vector<Vec2>{t[0], t[1], t[2], t[3], t[4], t[5], t[0]},
                               static_cast<int64_t>(y), 4, 0.05, 4);
        // t[0] was given again at the end so that the closing side was roughened too. The doubled
        // last point is dropped before the shape is filled.
        rough.pop_back();
        p.c.draw_polygon(rough, rgb(0.26f, 0.16f, 0.09f));
        // Props stand every 70 units, beginning 30 from the left end and stopping 10 before the
        // right one. The tunnel from 180 to 590 gets six, at x 210 to 560.
        for (float x = std::min(x0, x1) + 30; x < std::max(x0, x1) - 10; x += 70) {
            p.wood(rect_pts({{x, top + 4}, {8, y - top - 4}}), WOOD.darkened(0.3f), 0.4f, {x, 0}, true);
            p.wood(rect_pts({{x - 14, top + 2}, {36, 8}}), WOOD.darkened(0.2f), 0.4f);
        }
        p.c.draw_rect({{std::min(x0, x1), y - 4}, {std::fabs(x1 - x0), 4}}, rgb(0.45f, 0.4f, 0.36f));
    };
    // Both tunnels start at the shaft's sides. The shaft is painted after them and covers their
    // rough inner ends.
    tunnel(430, shaft_l, 180);
    tunnel(610, shaft_r, 1130);
    Fig::cart(p, {330, 426}, 80, rgb(0.42f, 0.38f, 0.34f), w.accent);

    // The shaft: timbered all the way down, a ladder, a lamp at each landing.
    p.gradient({{shaft_l, ground}, {shaft_r - shaft_l, 480}},
               {{0, rgb(0.14f, 0.09f, 0.06f)}, {1, rgb(0.03f, 0.02f, 0.01f)}});
    // Cross beams at y 280, 370, 460, 550 and 640. The halos near the end of this function use the
    // same step of 90 and begin 30 lower, so one hangs under each beam.
    for (float y = ground + 30; y < 720; y += 90) {
        p.wood(rect_pts({{shaft_l, y}, {shaft_r - shaft_l, 10}}), WOOD.darkened(0.25f), 0.4f, {0, y});
    }
    for (float x : {shaft_l, shaft_r - 10})
        p.wood(rect_pts({{x, ground}, {10, 480}}), WOOD.darkened(0.35f), 0.4f, {x, 0}, true);
    for (float x : {shaft_r - 40, shaft_r - 22}) p.c.draw_line({x, ground}, {x, 720}, WOOD.darkened(0.3f), 4);
    for (float y = ground + 10; y < 720; y += 22)
        p.c.draw_line({shaft_r - 40, y}, {shaft_r - 22, y}, WOOD.darkened(0.35f), 3);

    // The headframe over it: two legs, braces, the wheel, the rope down.
    Vec2 wheel(645, 70);
    for (auto [a, b] : {std::pair{Vec2(shaft_l - 40, ground), Vec2(wheel.x - 10, wheel.y + 20)},
                        {Vec2(shaft_r + 40, ground), Vec2(wheel.x + 10, wheel.y + 20)}}) {
        // n points across the leg and is 6 long, so the leg becomes a plank 12 wide whatever its
        // slant. a and b must differ, as their distance is the divisor.
        Vec2 d = b - a, n = Vec2(-d.y, d.x) / std::sqrt(d.x * d.x + d.y * d.y) * 6.0f;
        p.wood(std::vector<Vec2>{a - n, a + n, b + n, b - n}, WOOD.darkened(0.2f), 0.4f, {0, 0}, true);
    }
    for (float y : {130.0f, 190.0f}) {
        float t = (y - wheel.y) / (ground - wheel.y), half = 10 + t * 55;
        p.c.draw_line({wheel.x - half, y}, {wheel.x + half, y}, WOOD.darkened(0.3f), 6);
    }
    p.c.draw_line({wheel.x - 30, 130}, {wheel.x + 50, 190}, WOOD.darkened(0.35f), 4);
    p.c.draw_line({wheel.x + 30, 130}, {wheel.x - 50, 190}, WOOD.darkened(0.35f), 4);
    p.c.draw_circle_outline(wheel, 34, 40, rgb(0.25f, 0.22f, 0.2f), 7);
    for (int k = 0; k < 6; ++k) {
        float a = k * PI / 3;
        p.c.draw_line(wheel, wheel + Vec2(std::cos(a), std::sin(a)) * 32.0f, rgb(0.25f, 0.22f, 0.2f), 3);
    }
    p.c.draw_circle(wheel, 6, rgb(0.3f, 0.27f, 0.24f));
    // The rope leaves the right side of the wheel at x 675 and ends at y 470, on the roof of the
    // cage, whose middle is x 676.
    p.c.draw_line(wheel + Vec2(30, 0), {wheel.x + 30, 470}, rgb(0.55f, 0.5f, 0.44f), 3);
    // The cage on its way down, lit inside.
    Rect2 cage{{wheel.x + 6, 470}, {50, 66}};
    p.c.draw_rect(cage, rgb(0.2f, 0.18f, 0.17f));
    p.c.draw_rect({cage.pos + Vec2(5, 5), cage.size - Vec2(10, 10)}, rgb(0.55f, 0.4f, 0.22f));
    // Three bars at 12.5, 25 and 37.5 split the cage's width of 50 into quarters. They come after
    // the lit inside and stand dark against it.
    for (int k = 1; k < 4; ++k)
        p.c.draw_line({cage.pos.x + k * 12.5f, cage.pos.y}, {cage.pos.x + k * 12.5f, cage.end().y},
                      rgb(0.2f, 0.18f, 0.17f), 3);

    // A shed beside it with a lit window.
    Rect2 shed{{860, ground - 80}, {130, 80}};
    p.wood(rect_pts(shed), WOOD.darkened(0.45f), 0.5f, {0, 0}, true);
    p.c.draw_polygon(std::vector<Vec2>{{shed.pos.x - 10, shed.pos.y},
                                       {shed.pos.x + 65, shed.pos.y - 40},
                                       {shed.end().x + 10, shed.pos.y}},
                     rgb(0.22f, 0.14f, 0.12f));
    p.c.draw_rect({{shed.pos.x + 76, shed.pos.y + 22}, {26, 22}}, rgb(1.3f, 0.95f, 0.5f));

    p.set_layer(StoryPainter::FRONT);
    Look old = miner(rgb(1.0f, 0.78f, 0.5f, 0.8f), 1, {2.5f, -1.5f});
    Vec2 hand = Fig::old_miner(p, {500, ground + 2}, 140, old, 0.8f);
    Look hero = lit_hero(rgb(1.0f, 0.78f, 0.5f, 0.8f), 1, {2.5f, -1.5f});
    Fig::hero(p, {400, ground + 4}, 110, hero, {.arm_up = 0.0f});
    headlamp(p, Fig::hero_lamp({400, ground + 4}, 110, hero), 0.35f, 160, 0.6f);
    p.set_layer(StoryPainter::GLOW);
    Fig::lantern(p, hand + Vec2(0, 2), 22, rgb(1.3f, 0.9f, 0.45f));
    p.glow(hand + Vec2(0, 14), 110, LAMP.with_alpha(0.35f));
    p.glow(cage.pos + cage.size * 0.5f, 60, LAMP.with_alpha(0.4f));
    for (float y = ground + 60; y < 720; y += 90) p.glow({shaft_l + 20, y}, 40, LAMP.with_alpha(0.35f));
    p.glow({shed.pos.x + 89, shed.pos.y + 33}, 50, LAMP.with_alpha(0.5f));
    // Each point lies 38 above a tunnel floor: 392 for 430 and 572 for 610. The lantern hangs from
    // 14 units higher so that the halo surrounds its body. These add no lamps; the light on the
    // rock comes from the calls at the top of the function.
    for (Vec2 l : {Vec2(250, 392), Vec2(480, 392), Vec2(850, 572), Vec2(1060, 572)}) {
        Fig::lantern(p, l - Vec2(0, 14), 16, rgb(1.3f, 0.9f, 0.45f));
        p.glow(l, 70, LAMP.with_alpha(0.35f));
    }
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.6f);
}

void st_t1(StoryPainter& p) {
    Random rng(9001);
    p.begin(rgb(0.36f, 0.34f, 0.36f));
    // The tunnel turns from the warm mine (left) to the cold ice (right).
    auto mouth = p.roughen(StoryPainter::arch({830, 600}, {1170, 600}, 390), 91, 14, 0.02, 5);
    // The view (x 800 to 1200, y 180 to 610) has to be larger than the roughened arch in front of
    // it, whose sides are at 830 and 1170 and whose top is at 210.
    ice_outside(p, {{800, 180}, {400, 430}}, {1000, 440}, 95);
    p.c.draw_polyline(mouth, rgb(0.2f, 0.4f, 0.6f, 0.5f), 36, false, LineCap::ROUND);
    p.wall_with_opening(mouth, rgb(0.62f, 0.56f, 0.55f), 1.2f);
    p.rim(mouth, rgb(0.85f, 0.96f, 1.0f, 0.85f), 3);
    auto ceiling = ceiling_band(p, 92, 90, 40, 0.007, rgb(0.5f, 0.42f, 0.38f), rgb(1, 1, 1, 0.1f));
    auto floor = floor_band(p, 93, 600, 10, 0.008, rgb(0.55f, 0.46f, 0.42f), rgb(1, 1, 1, 0.15f));
    // Frost creeping over the floor and the wall from the ice side.
    p.hgradient({{560, 596}, {720, 140}}, {{0, rgb(0.85f, 0.95f, 1, 0)}, {1, rgb(0.85f, 0.95f, 1, 0.55f)}});
    p.glow_ellipse({1000, 625}, {260, 26}, rgb(1.2f, 1.35f, 1.4f, 0.45f));
    ore_flecks(p, rng, {{60, 130}, {420, 300}}, 8, MINE.accent);
    // The warm tunnel is a dark shape painted onto the finished wall, since wall_with_opening()
    // cuts a single opening and that one is the ice mouth. The portal below fits the same span, 40
    // to 270, with its foot at 600.
    p.c.draw_polygon(StoryPainter::arch({40, 600}, {270, 600}, 330), rgb(0.06f, 0.035f, 0.02f));
    p.glow_ellipse({155, 500}, {70, 80}, rgb(1.2f, 0.75f, 0.4f, 0.4f));
    Fig::rails(p, {155, 520}, 760, 150, 0.9f, rgb(0.7f, 0.64f, 0.58f), WOOD.darkened(0.15f));
    Fig::timber_portal(p, {{40, 210}, {230, 390}}, 34, WOOD);
    hung_lantern(p, {155, 150}, 38, 520, 1.5f);
    // The cold lamp on the right stands against the warm lantern on the left. Where their reaches
    // meet, the colour of the same rock turns from one to the other.
    p.lamp({1000, 440}, 720, rgb(0.6f, 0.85f, 1.0f), 1.3f);
    p.lamp({560, 300}, 360, rgb(1.0f, 0.85f, 0.55f), 0.8f);

    p.set_layer(StoryPainter::FRONT);
    icicles_along(p, rng, mouth, 360, 60, rgb(0.85f, 0.97f, 1.0f, 0.95f));
    Look hero = lit_hero(rgb(0.8f, 0.95f, 1.0f, 0.95f), 1, {2.5f, -1.5f});
    // hero() returns where the raised hand is. The map piece, its glow and the ring of glints are
    // all placed from it, so they follow when the hero is moved or resized.
    Vec2 hand = Fig::hero(p, {560, 622}, 230, hero, {.arm_up = 1.0f, .walk = 0.3f, .pickaxe = false});
    headlamp(p, Fig::hero_lamp({560, 622}, 230, hero), 0.05f, 300, 0.7f);
    p.set_layer(StoryPainter::GLOW);
    p.glow(hand + Vec2(6, -40), 150, MINE.accent.with_alpha(0.45f));
    Fig::map_piece(p, hand + Vec2(8, -38), 74, -0.15f, PAPER, INK, 94);
    // Twelve glints, one every 30 degrees, at 60 to 95 units from the piece's centre. They lie
    // around the piece, not on it.
    for (int i = 0; i < 12; ++i) {
        float a = i * PI / 6;
        glint(p, hand + Vec2(6, -38) + Vec2(std::cos(a), std::sin(a)) * frand(rng, 60, 95), frand(rng, 3, 7),
              rgb(1.3f, 1.1f, 0.6f));
    }
    p.motes(rng, {{820, 150}, {420, 440}}, 50, rgb(1, 1, 1, 0.7f), 0.8f, 2.0f);
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.7f);
}

void st_t2(StoryPainter& p) {
    Random rng(10001);
    p.begin(rgb(0.33f, 0.27f, 0.25f));
    const World& w = MINE;
    // The road on: a tunnel glowing red with the volcano's heat.
    auto tunnel = p.roughen(StoryPainter::arch({950, 585}, {1210, 585}, 280), 101, 12, 0.02, 5);
    // The colours run from nearly black at the mouth to bright orange deep inside, so the tunnel
    // seems to be lit from its far end. The two glows after it spill over the opening, and the
    // wall painted next cuts them to its shape.
    p.tunnel_depth(tunnel, {1080, 525}, rgb(0.12f, 0.03f, 0.02f), rgb(1.2f, 0.45f, 0.1f), 14);
    p.glow_ellipse({1080, 520}, {110, 100}, rgb(1.6f, 0.6f, 0.15f, 0.6f));
    p.glow({1080, 530}, 30, rgb(1.9f, 1.0f, 0.35f, 0.85f));
    p.wall_with_opening(tunnel, w.rock.darkened(0.35f), 1.2f);
    p.rim(tunnel, rgb(1.5f, 0.55f, 0.18f, 0.7f), 3);
    auto ceiling = ceiling_band(p, 102, 70, 40, 0.007, w.rock.darkened(0.3f), rgb(1, 0.9f, 0.8f, 0.1f));
    auto floor = floor_band(p, 103, 585, 10, 0.008, w.rock.darkened(0.1f), rgb(1, 0.85f, 0.7f, 0.15f));
    p.lamp({1080, 470}, 560, VOLCANO.light, 1.3f);

    // The merchant's stall: an awning of stripes, goods, lanterns.
    Rect2 stall{{330, 240}, {520, 345}};
    for (float x : {stall.pos.x, stall.end().x - 16}) {
        std::vector<Vec2> post{
            {x, stall.pos.y}, {x + 16, stall.pos.y}, {x + 16, stall.end().y}, {x, stall.end().y}};
        p.wood(post, WOOD.darkened(0.2f), 0.5f, {x, 0}, true);
    }
    const Color red = rgb(0.58f, 0.14f, 0.1f), sand = rgb(0.72f, 0.56f, 0.32f);
    // Ten stripes of 58 make 580 units: the stall's 520 and an overhang of 30 on each side. The
    // lower edge is shifted 4 to the right, which slants the cloth.
    for (int i = 0; i < 10; ++i) {
        float x = stall.pos.x - 30 + i * 58.0f;
        Color c = i % 2 ? red : sand;
        std::vector<Vec2> stripe{{x, stall.pos.y - 50},
                                 {x + 58, stall.pos.y - 50},
                                 {x + 62, stall.pos.y + 20},
                                 {x + 4, stall.pos.y + 20}};
        // One colour for each corner: the two upper ones darker, the two lower ones full, so the
        // awning seems to come forward.
        p.c.draw_polygon_colors(stripe, std::vector<Color>{c.darkened(0.35f), c.darkened(0.35f), c, c});
        // The scallop is centred at x + 33 with a half width of 29, so it spans x + 4 to x + 62,
        // the stripe's lower edge.
        p.c.draw_polygon(StoryPainter::ellipse({x + 33, stall.pos.y + 20}, {29, 14}, 16), c);
    }
    p.gradient({{stall.pos.x, stall.pos.y + 30}, {stall.size.x, 60}},
               {{0, rgb(0, 0, 0, 0.45f)}, {1, rgb(0, 0, 0, 0)}});
    std::vector<Vec2> counter{{stall.pos.x - 10, 470},
                              {stall.end().x + 10, 470},
                              {stall.end().x + 10, 590},
                              {stall.pos.x - 10, 590}};
    p.wood(counter, WOOD, 0.5f, {0, 50});
    p.c.draw_rect({{stall.pos.x - 20, 462}, {stall.size.x + 40, 14}}, WOOD.darkened(0.3f));
    for (int k = 0; k < 7; ++k) {
        // The jars grow upward from y 462, the top of the counter board, so a taller one does not
        // sink into it. Highlight and lid are measured from the same line.
        float x = stall.pos.x + 20 + k * 70.0f, hgt = frand(rng, 34, 60);
        Color jar = k % 3 == 0   ? rgb(0.35f, 0.5f, 0.45f)
                    : k % 3 == 1 ? rgb(0.65f, 0.38f, 0.2f)
                                 : rgb(0.5f, 0.4f, 0.55f);
        p.c.draw_rounded_rect({{x, 462 - hgt}, {40, hgt}}, jar, CornerRadii::all(12), false);
        p.c.draw_rect({{x + 10, 456 - hgt}, {20, 8}}, jar.darkened(0.3f));
        p.c.draw_rect({{x + 8, 462 - hgt * 0.6f}, {5, hgt * 0.3f}}, rgb(1, 1, 1, 0.25f));
    }
    for (int k = 0; k < 3; ++k) {
        float x = stall.pos.x + 60 + k * 160.0f;
        for (int r = 0; r < 3; ++r)
            p.c.draw_circle_outline({x, 322}, 26 - r * 6.0f, 24, rgb(0.62f, 0.48f, 0.28f), 5);
    }
    Fig::pickaxe(p, {700, 455}, {780, 305}, 6, WOOD.darkened(0.1f), rgb(0.6f, 0.6f, 0.62f));
    hung_lantern(p, {420, 250}, 34, 420, 1.2f);
    hung_lantern(p, {760, 250}, 34, 420, 1.1f);
    // Sacks piled by the stall.
    for (auto [x, r] : {std::pair{290.0f, 44.0f}, {240.0f, 36.0f}, {880.0f, 40.0f}}) {
        // The centre is 0.7r above the floor line of 605 and the sack reaches 0.8r down, so it
        // settles 0.1r below that line (4.4 units for r = 44). x is the seed as well, so each sack
        // has its own outline.
        auto sack = p.roughen(StoryPainter::ellipse({x, 605 - r * 0.7f}, {r, r * 0.8f}, 24),
                              static_cast<int64_t>(x), 3, 0.1, 4);
        p.wood(sack, rgb(0.7f, 0.56f, 0.38f), 0.3f);
        p.c.draw_line({x - r * 0.3f, 605 - r * 1.3f}, {x + r * 0.3f, 605 - r * 1.35f}, rgb(0.4f, 0.3f, 0.2f),
                      4);
    }

    p.set_layer(StoryPainter::FRONT);
    Look m = merchant(rgb(1.0f, 0.75f, 0.45f, 0.85f), -1, {2.5f, -1.5f});
    // The counter is on the world layer and the merchant on FRONT, so he is in front of it
    // whatever the order of the calls.
    Fig::merchant(p, {600, 645}, 290, m, 0.5f);
    Look hero = lit_hero(rgb(1.0f, 0.75f, 0.45f, 0.85f), 1, {-2.5f, -1.5f});
    Fig::hero(p, {170, 662}, 230, hero, {.arm_up = 0.1f});
    headlamp(p, Fig::hero_lamp({170, 662}, 230, hero), 0.1f, 260, 0.6f);
    p.set_layer(StoryPainter::GLOW);
    p.motes(rng, {{900, 300}, {380, 300}}, 40, rgb(1.5f, 0.7f, 0.3f, 0.7f), 0.6f, 1.8f);
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.7f);
}

void st_t3(StoryPainter& p) {
    Random rng(11001);
    p.begin(rgb(0.33f, 0.19f, 0.15f));
    const World& w = VOLCANO;
    p.gradient(FULL,
               {{0, rgb(0.08f, 0.02f, 0.02f)}, {0.5f, rgb(0.4f, 0.1f, 0.04f)}, {1, rgb(0.7f, 0.25f, 0.06f)}});
    // The far wall of the chamber, a fall of lava down it into the lake.
    auto cliff = p.edge(111, -10, 1290, 130, 70, 0.004);
    p.band(cliff, 480, w.rock.darkened(0.2f), 1.1f, rgb(0, 0, 0, 0.5f), rgb(1.2f, 0.45f, 0.15f, 0.3f));
    p.lamp({900, 420}, 800, rgb(1.0f, 0.45f, 0.12f), 1.7f);
    p.lamp({420, 600}, 520, rgb(1.0f, 0.5f, 0.12f), 1.0f);
    // The fall ends at 470 and the spires below stand on 480. The lake, with its surface near 475,
    // is painted after both and hides where they end.
    lava_fall(p, {960, 150}, 470, 110, 117);
    for (auto [x, h] : {std::pair{560.0f, 210.0f}, {700.0f, 150.0f}, {1180.0f, 240.0f}}) {
        auto spire = p.roughen(
            std::vector<Vec2>{{x - 40, 480}, {x - 8, 480 - h}, {x + 10, 480 - h * 0.9f}, {x + 46, 480}},
            static_cast<int64_t>(x), 5, 0.05, 4);
        p.rock(spire, w.rock.darkened(0.35f), 0.6f, {x, 0});
    }
    auto ceiling = ceiling_band(p, 112, 55, 45, 0.006, w.rock.darkened(0.45f), rgb(1, 0.5f, 0.2f, 0.15f));
    auto lake = p.edge(113, -10, 1290, 475, 5, 0.01);
    lava_river(p, lake, 730, 114);

    p.set_layer(StoryPainter::FRONT);
    // Zumro on a rock above it all, the third piece held high.
    std::vector<Vec2> crag = p.roughen(
        std::vector<Vec2>{{-10, 730}, {-10, 470}, {120, 440}, {260, 430}, {400, 455}, {470, 520}, {520, 730}},
        115, 8, 0.03, 4);
    p.rock(crag, rgb(0.2f, 0.1f, 0.09f), 0.7f);
    p.rim(std::vector<Vec2>(crag.begin() + 2, crag.end() - 1), rgb(1.6f, 0.65f, 0.2f, 0.9f), 3.5f);
    Look hero = dark_hero(rgb(1.6f, 0.7f, 0.25f, 0.95f), 1, {2.5f, 1.0f});
    // The feet are set to the crag by hand: between its points (120, 440) and (260, 430) the rock
    // is at about y 431 under x 250, so he stands a few units into it. The hand's place is kept
    // for the map piece.
    Vec2 hand = Fig::hero(p, {250, 436}, 240, hero, {.arm_up = 1.0f, .walk = 0.6f});
    headlamp(p, Fig::hero_lamp({250, 436}, 240, hero), 0.25f, 300, 0.7f);
    p.set_layer(StoryPainter::GLOW);
    p.glow(hand + Vec2(10, -40), 140, VOLCANO.accent.with_alpha(0.5f));
    Fig::map_piece(p, hand + Vec2(14, -36), 78, 0.2f, PAPER, INK, 116);
    p.motes(rng, {{0, 60}, {1280, 480}}, 110, rgb(1.7f, 0.8f, 0.3f, 0.9f), 0.8f, 2.4f);
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.65f);
}

void st_t4(StoryPainter& p) {
    Random rng(12001);
    p.begin(rgb(0.34f, 0.28f, 0.46f));
    const World& w = CRYSTAL;
    // Far off, the passage, and in its rose light the columns of the city.
    auto way = p.roughen(StoryPainter::arch({860, 565}, {1080, 565}, 260), 121, 10, 0.02, 4);
    // The view of the passage reaches beyond the arch (860 to 1080, from 305 to 565) on all sides.
    // The wall further down hides the margin, so the columns and the ground may be drawn as plain
    // shapes.
    Rect2 inside{{840, 290}, {260, 290}};
    p.gradient(inside,
               {{0, rgb(0.75f, 0.45f, 0.5f)}, {0.6f, rgb(1.0f, 0.72f, 0.62f)}, {1, rgb(0.9f, 0.6f, 0.5f)}});
    p.glow({970, 470}, 150, rgb(1.5f, 1.1f, 0.9f, 0.7f));
    for (int i = 0; i < 5; ++i) {
        float x = 900 + i * 34.0f;
        p.c.draw_rect({{x, 420}, {12, 110}}, rgb(0.72f, 0.42f, 0.42f, 0.85f));
    }
    p.c.draw_rect({{890, 408}, {170, 14}}, rgb(0.72f, 0.42f, 0.42f, 0.85f));
    p.c.draw_polygon(std::vector<Vec2>{{886, 408}, {975, 372}, {1064, 408}}, rgb(0.72f, 0.42f, 0.42f, 0.85f));
    p.smooth_band(p.edge(124, 840, 1100, 528, 4, 0.03), 580, rgb(0.85f, 0.55f, 0.5f),
                  rgb(0.6f, 0.35f, 0.35f));
    // Centred on the outline and 40 wide. Once the wall covers the outer half, a dark band 20 wide
    // stays inside the opening and gives it depth.
    p.c.draw_polyline(way, rgb(0.2f, 0.08f, 0.15f, 0.6f), 40, false, LineCap::ROUND);
    p.wall_with_opening(way, w.rock.darkened(0.45f), 1.3f);
    p.rim(way, rgb(1.2f, 0.85f, 0.8f, 0.8f), 3);
    auto ceiling = ceiling_band(p, 122, 80, 50, 0.007, w.rock.darkened(0.35f), rgb(0.8f, 0.6f, 1, 0.2f));
    auto floor = floor_band(p, 123, 565, 12, 0.008, w.rock.darkened(0.15f), rgb(0.9f, 0.7f, 1.0f, 0.25f));
    p.glow_ellipse({900, 600}, {330, 30}, rgb(1.3f, 0.9f, 0.85f, 0.35f));
    p.lamp({970, 460}, 720, rgb(1.0f, 0.7f, 0.65f), 1.2f);
    p.lamp({200, 500}, 460, w.light, 1.1f);
    crystal_cluster(p, rng, {720, 572}, 110, w.light, w.accent, 4);
    crystal_cluster(p, rng, {1190, 575}, 150, w.accent, w.light, 4);
    p.set_layer(StoryPainter::FRONT);
    crystal_cluster(p, rng, {90, 700}, 330, w.light, rgb(0.7f, 0.45f, 1.0f), 6);
    Look old = miner(rgb(1.0f, 0.8f, 0.75f, 0.9f), 1, {2.5f, -1.5f});
    Vec2 hand = Fig::old_miner(p, {560, 615}, 260, old, 0.95f);
    Look hero = lit_hero(rgb(1.0f, 0.8f, 0.75f, 0.9f), 1, {2.5f, -1.5f});
    Fig::hero(p, {380, 625}, 200, hero, {.arm_up = 0.1f});
    headlamp(p, Fig::hero_lamp({380, 625}, 200, hero), -0.1f, 260, 0.6f);
    p.set_layer(StoryPainter::GLOW);
    p.glow(hand, 26, rgb(1.2f, 1.0f, 0.9f, 0.3f));
    for (int i = 0; i < 18; ++i)
        glint(p, {frand(rng, 20, 1260), frand(rng, 120, 680)}, frand(rng, 3, 8),
              i % 2 ? w.light.lightened(0.5f) : w.accent.lightened(0.5f));
    p.motes(rng, {{760, 300}, {420, 280}}, 60, rgb(1.3f, 1.0f, 0.95f, 0.6f), 0.6f, 1.6f);
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.7f);
}

void st_f1(StoryPainter& p) {
    Random rng(13001);
    p.begin(rgb(0.42f, 0.3f, 0.3f));
    const World& w = PETRA;
    // A hall cut in rose stone, light falling from a crack in its roof.
    p.rock(rect_pts(FULL), w.rock.darkened(0.35f), 1.0f);
    p.gradient(
        FULL,
        {{0, rgb(0.1f, 0.02f, 0.04f, 0.5f)}, {0.5f, rgb(0, 0, 0, 0)}, {1, rgb(0.1f, 0.02f, 0.04f, 0.4f)}});
    // Niches between the columns, dark.
    for (int i = 0; i < 3; ++i) {
        // The niches stand at x 285, 615 and 945, halfway between the columns at 120, 450, 780 and
        // 1110. Both loops use the step of 330, so change it in both.
        float x = 285 + i * 330.0f;
        p.c.draw_polygon(StoryPainter::arch({x - 60, 540}, {x + 60, 540}, 300, 20), rgb(0.16f, 0.05f, 0.05f));
    }
    for (int i = 0; i < 4; ++i) {
        float x = 120 + i * 330.0f;
        std::vector<Vec2> col{{x - 34, 80}, {x + 34, 80}, {x + 34, 600}, {x - 34, 600}};
        p.rock(col, w.rock.darkened(0.05f), 0.5f, {x, 0});
        // A light strip on the left and a wider dark one on the right turn the flat shape into a
        // round column.
        p.c.draw_rect({{x - 34, 80}, {14, 520}}, rgb(1, 0.85f, 0.7f, 0.18f));
        p.c.draw_rect({{x + 14, 80}, {20, 520}}, rgb(0.2f, 0.05f, 0.05f, 0.35f));
        // The capital (y 58 to 84) overlaps the column's top at 80, and the base starts at 596,
        // above its foot at 600. The overlaps hide the column's cut ends.
        p.rock(rect_pts({{x - 48, 58}, {96, 26}}), w.rock.darkened(0.12f), 0.6f);
        p.rock(rect_pts({{x - 48, 596}, {96, 22}}), w.rock.darkened(0.12f), 0.6f);
    }
    p.rock(rect_pts({{-10, 24}, {1300, 36}}), w.rock.darkened(0.2f), 0.6f);
    auto floor = floor_band(p, 131, 612, 3, 0.01, w.rock.darkened(0.2f), rgb(1, 0.85f, 0.7f, 0.2f),
                            rgb(0, 0, 0, 0.5f));
    p.lamp({680, 300}, 720, rgb(1.0f, 0.85f, 0.62f), 1.1f);
    p.lamp({620, 470}, 420, MINE.accent, 1.3f);
    // The pedestal, the chest, and the notebook open on the step before it.
    std::vector<Vec2> ped{{470, 612}, {880, 612}, {850, 506}, {500, 506}};
    p.rock(ped, w.rock.lightened(0.05f), 0.5f);
    p.c.draw_rect({{500, 506}, {350, 6}}, rgb(1, 0.9f, 0.75f, 0.3f));
    Fig::chest(p, {620, 508}, 190, WOOD.darkened(0.1f), rgb(0.55f, 0.45f, 0.3f), MINE.accent);
    // The open notebook beside it: two pages of writing and a little map.
    Vec2 nb(785, 490);
    // All of the notebook is measured from nb and moves with it. The pages end 2 units either side
    // of the middle, and the gap of 4 shows the cover behind them as the spine.
    std::vector<Vec2> left{nb + Vec2(-58, -16), nb + Vec2(-2, -22), nb + Vec2(-2, 12), nb + Vec2(-62, 16)};
    std::vector<Vec2> right{nb + Vec2(2, -22), nb + Vec2(58, -16), nb + Vec2(62, 16), nb + Vec2(2, 12)};
    p.c.draw_polygon(
        std::vector<Vec2>{nb + Vec2(-66, -18), nb + Vec2(66, -18), nb + Vec2(70, 20), nb + Vec2(-70, 20)},
        rgb(0.4f, 0.16f, 0.1f));
    p.c.draw_polygon(left, PAPER);
    p.c.draw_polygon(right, PAPER.darkened(0.08f));
    // Each line of writing rises by 1 toward the spine, following the slope of the left page's
    // upper edge.
    for (int k = 0; k < 5; ++k) {
        float y = -14 + k * 6.0f;
        p.c.draw_line(nb + Vec2(-52, y), nb + Vec2(-10, y - 1), INK.with_alpha(0.6f), 1.2f);
    }
    p.c.draw_polyline(
        std::vector<Vec2>{nb + Vec2(10, 6), nb + Vec2(22, -6), nb + Vec2(34, 2), nb + Vec2(48, -12)},
        INK.with_alpha(0.7f), 1.5f);
    // Two strokes cross at (48, -12), the last point of the drawn route: the place marked on the
    // map.
    p.c.draw_line(nb + Vec2(45, -15), nb + Vec2(51, -9), rgb(0.7f, 0.1f, 0.08f), 2);
    p.c.draw_line(nb + Vec2(45, -9), nb + Vec2(51, -15), rgb(0.7f, 0.1f, 0.08f), 2);
    p.set_layer(StoryPainter::FRONT);
    Look hero = lit_hero(rgb(1.0f, 0.85f, 0.55f, 0.9f), 1, {2.5f, -1.5f});
    Fig::hero(p, {380, 640}, 260, hero, {.arm_up = 0.45f, .lamp_on = true});
    headlamp(p, Fig::hero_lamp({380, 640}, 260, hero), 0.25f, 230, 0.5f);
    p.set_layer(StoryPainter::GLOW);
    p.beam({700, -30}, PI / 2 + 0.1f, 0.16f, 700, rgb(1.3f, 1.1f, 0.8f, 0.24f));
    p.glow({620, 420}, 180, MINE.accent.with_alpha(0.35f));
    // The glints keep to x 530 to 710, 90 units either side of the chest's middle at 620, so they
    // rise from the chest.
    for (int i = 0; i < 16; ++i)
        glint(p, {frand(rng, 530, 710), frand(rng, 380, 480)}, frand(rng, 3, 8), rgb(1.4f, 1.2f, 0.7f));
    p.motes(rng, {{580, 60}, {240, 500}}, 70, rgb(1.3f, 1.1f, 0.8f, 0.6f), 0.6f, 1.6f);
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.7f);
}

void st_f2(StoryPainter& p) {
    Random rng(14001);
    p.begin(rgb(1, 1, 1));
    // Morning: the sun up over far mountains, the road running on.
    p.gradient(FULL, {{0, rgb(0.33f, 0.52f, 0.78f)},
                      {0.38f, rgb(0.82f, 0.74f, 0.72f)},
                      {0.58f, rgb(1.0f, 0.8f, 0.52f)},
                      {1, rgb(1.0f, 0.86f, 0.58f)}});
    // The sun is three layers about one centre: a wide haze, a strong halo and the disc. The road
    // below ends at (868, 556), almost under it; move the four together.
    p.glow({860, 410}, 420, rgb(1.3f, 1.1f, 0.75f, 0.5f));
    p.glow({860, 410}, 130, rgb(1.5f, 1.35f, 1.0f, 0.9f));
    p.c.draw_circle({860, 410}, 46, rgb(1.3f, 1.22f, 1.0f));
    for (int i = 0; i < 6; ++i) {
        Vec2 at(frand(rng, 60, 1220), frand(rng, 90, 280));
        float wdt = frand(rng, 90, 190);
        // Three overlapping ellipses make one cloud, 0.35 of its width apart, the middle one 8
        // units higher.
        for (int k = 0; k < 3; ++k)
            p.glow_ellipse(at + Vec2(k * wdt * 0.35f - wdt * 0.35f, k == 1 ? -8.0f : 0.0f), {wdt * 0.5f, 16},
                           rgb(1, 0.96f, 0.92f, 0.45f));
    }
    mountains(p, 141,
              {{420, 45, rgb(0.66f, 0.58f, 0.68f)},
               {455, 38, rgb(0.55f, 0.45f, 0.55f)},
               {500, 30, rgb(0.42f, 0.34f, 0.38f)}},
              rgb(1.3f, 1.1f, 0.8f, 0.25f));
    // Fields going off toward the sun, and the road winding through them.
    auto field = p.edge(145, -10, 1290, 555, 14, 0.004);
    p.smooth_band(field, 730, rgb(0.62f, 0.58f, 0.3f), rgb(0.3f, 0.3f, 0.12f));
    auto far_field = p.edge(147, -10, 1290, 600, 12, 0.006);
    p.smooth_band(far_field, 730, rgb(0.5f, 0.48f, 0.22f), rgb(0.25f, 0.25f, 0.1f));
    // The middle of the road from its near end to the horizon. The order matters below, where the
    // two sides are built from it.
    auto road_mid = curve({{700, 640}, {760, 606}, {700, 585}, {820, 566}, {868, 556}}, 20);
    // Half the road's width by height, for the perspective: 3 at y 556, about 29.5 at y 598 and 73
    // at y 640. std::max matters because the curve can swing slightly above 556, and std::pow of a
    // negative number with the exponent 1.4 is not a number.
    auto half_at = [](float y) { return 3 + 70 * std::pow(std::max(0.0f, y - 556) / 84, 1.4f); };
    std::vector<Vec2> road;
    for (size_t i = 0; i < road_mid.size(); ++i)
        road.push_back(road_mid[i] + Vec2(-half_at(road_mid[i].y), 0));
    // Goes back along the other side, so the two sides form one outline that does not cross over
    // at its ends. i-- > 0 counts down to index 0 without letting the unsigned i wrap.
    for (size_t i = road_mid.size(); i-- > 0;) road.push_back(road_mid[i] + Vec2(half_at(road_mid[i].y), 0));
    p.c.draw_polygon(road, rgb(0.78f, 0.64f, 0.45f));
    p.c.draw_polyline(road_mid, rgb(0.9f, 0.78f, 0.58f, 0.6f), 3, false, LineCap::ROUND);
    // Birds.
    for (int i = 0; i < 6; ++i) {
        Vec2 at(frand(rng, 650, 1100), frand(rng, 180, 320));
        float s = frand(rng, 6, 11);
        p.c.draw_polyline(std::vector<Vec2>{at + Vec2(-s, -s * 0.3f), at, at + Vec2(s, -s * 0.4f)},
                          rgb(0.25f, 0.18f, 0.2f), 2.2f);
    }
    p.set_layer(StoryPainter::FRONT);
    // This bank on FRONT, near y 612 with noise of 16, lies over the road's blunt near end at y
    // 640, so the road seems to run on past it.
    auto near = p.edge(146, -10, 1290, 612, 16, 0.006);
    p.smooth_band(near, 730, rgb(0.22f, 0.18f, 0.1f), rgb(0.12f, 0.1f, 0.06f));
    p.rim(near, rgb(1.2f, 1.0f, 0.6f, 0.4f), 2);
    for (int i = 0; i < 110; ++i) {
        Vec2 at = near[static_cast<size_t>(rng.below(static_cast<uint32_t>(near.size())))];
        p.c.draw_line(at + Vec2(0, 2), at + Vec2(frand(rng, -6, 6), -frand(rng, 8, 22)),
                      rgb(0.24f, 0.2f, 0.1f), 2.2f);
    }
    // Zumro walking off down the road, his father's notebook under his arm.
    Look hero = dark_hero(rgb(1.3f, 1.1f, 0.7f, 0.95f), 1, {2.5f, -1.5f});
    Fig::hero(p, {560, 616}, 200, hero, {.arm_up = 0.0f, .walk = 1.0f, .lamp_on = false});
    // The notebook is drawn after the hero so that it lies over his body. Its place is typed in,
    // 72 units above his feet at 616, and does not follow when he is moved.
    Fig::notebook(p, {566, 544}, 46, -0.5f, rgb(0.3f, 0.12f, 0.07f), rgb(0.8f, 0.72f, 0.55f));
    p.set_layer(StoryPainter::GLOW);
    p.motes(rng, {{0, 380}, {1280, 300}}, 40, rgb(1.2f, 1.1f, 0.8f, 0.5f), 0.6f, 1.6f);
    p.set_layer(StoryPainter::TOP);
    p.vignette(0.45f);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference stays
// valid and later calls return the same one. A new picture needs a row here as well as its
// function: the functions sit in an unnamed namespace and cannot be called by name from other
// source files.
const std::vector<StoryPicture>& StoryPictures::all() {
    static const std::vector<StoryPicture> table = {
        {"art/story/st_p1.jpg", st_p1},
        {"art/story/st_p2.jpg", st_p2},
        {"art/story/st_p3.jpg", st_p3},
        {"art/story/st_t1.jpg", st_t1},
        {"art/story/st_t2.jpg", st_t2},
        {"art/story/st_t3.jpg", st_t3},
        {"art/story/st_t4.jpg", st_t4},
        {"art/story/st_f1.jpg", st_f1},
        {"art/story/st_f2.jpg", st_f2},
        {"classic/art/ui/ui_title_bg.jpg", title_bg},
        {"classic/art/ice/ice_card.jpg", ice_card},
        {"classic/art/volcano/volcano_card.jpg", volcano_card},
        {"classic/art/crystal/crystal_card.jpg", crystal_card},
        {"classic/art/petra/petra_card.jpg", petra_card},
    };
    return table;
}

}  // namespace zumro::art
