/*
 * Draws one frame of the race from a flow it only reads: sky, world and heads-up display each go
 * on a layer of their own. Sky and display are laid out in screen pixels; the world is laid out in
 * world pixels, painted back to front and mapped to the screen by a view built from the flow's
 * camera, zoom and shake. Where a picture is missing, shapes take its place. The ground, car and
 * driver drawing share the scratch list _pts, so each must refill it before use and expect it to
 * be overwritten by the next.
 */
#include "racing/race_view.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "engine/font.h"
#include "platformer/look.h"
#include "racing/cars.h"

namespace zumro::race {

using Paint = zumro::Color;
using P2 = zumro::Vec2;
using plat::Look;

namespace {

constexpr float TAU = 2 * std::numbers::pi_v<float>;

P2 p2(Vec2 v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}
P2 p2(Point v) {
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}
Paint paint(const race::Color& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b),
            static_cast<float>(c.a)};
}

// A right-to-left label: the outline in black at outline_a, then the fill.
void label(Canvas& c, Font& font, P2 baseline, std::string_view text, float size, Paint fill, float outline,
           float outline_a, TextAlign align, float box) {
    TextStyle st;
    st.size = size;
    st.color = fill;
    st.outline_size = outline;
    st.outline_color = Paint(0, 0, 0, outline_a);
    st.direction = TextDirection::RTL;
    st.align = align;
    st.box_width = box;
    c.draw_text(font, baseline, text, st);
}

}  // namespace

// The rightmost factor acts first: the camera point moves to the origin, then the zoom scales,
// then the result goes to the screen's centre. The shake is added after the scaling, so it stays
// in screen pixels at any zoom. With a 1280x720 viewport, zoom 1.125 and no shake, a point 80 px
// right of the camera lands at x = 640 + 90 = 730.
Xform2D RaceView::world_view(const RaceFlow& f) {
    const P2 centre = p2(f.vp) * 0.5f + p2(f.shake_off);
    const float z = static_cast<float>(f.zoom);
    return Xform2D::translation(centre) * Xform2D::scaling({z, z}) * Xform2D::translation(-p2(f.cam));
}

// The tests run from full to empty, so a share of exactly 0.3 is already amber. For the blink,
// anim 0.1 gives floor(0.6) = 0, even and light; anim 0.2 gives floor(1.2) = 1, odd and red.
Paint RaceView::fuel_colour(double share, double anim) {
    if (share > 0.3) return {0.35f, 0.85f, 0.3f};
    if (share > 0.15) return {1, 0.75f, 0.2f};
    // Below 15 % it blinks light every other sixth of a second.
    if (share < 0.15 && static_cast<int64_t>(std::floor(6 * anim)) % 2 == 0) return {1, 0.5f, 0.4f};
    // Serves the odd sixths of the blink and also a share of exactly 0.15, which neither test
    // above accepts and which therefore stays steady.
    return {1, 0.25f, 0.2f};
}

// Stage 3 is the night entry, matching the shade in draw_world and the headlight beam in _car,
// which test for the same number.
std::string_view RaceView::fallback_theme(int stage) {
    static constexpr std::string_view THEMES[5] = {"day", "dusk", "day", "night", "dawn"};
    return THEMES[std::clamp(stage, 0, 4)];
}

int RaceView::fallback_land(int env, int stage) {
    // Tested before the place, so an ice stage gets this land wherever the race is set.
    if (stage == 2) return 3;  // ice: the snow land's white hills and falling flakes
    // Places 1..10 are open country (the meadow), 11..20 forests, as the
    // environment worlds of the run mode.
    return Look::land_index(env + 4);
}

void RaceView::draw(Canvas& c, const RaceFlow& f, Font* font) {
    // Sky and display use the canvas's size while the world view and its culling use f.vp, so the
    // two sizes must agree for the world to sit centred on the same screen.
    const P2 vp = c.get_viewport();
    c.set_layer(SKY_LAYER);
    draw_sky(c, f, vp);
    c.set_layer(Canvas::WORLD_LAYER);
    // Only the world layer is given a view here; it is set before draw_world, whose coordinates
    // are all world pixels.
    c.set_view(Canvas::WORLD_LAYER, world_view(f));
    draw_world(c, f);
    c.set_layer(HUD_LAYER);
    draw_hud(c, f, font, vp);
}

// --- sky --------------------------------------------------------------------

void RaceView::draw_sky(Canvas& c, const RaceFlow& f, P2 s) {
    c.draw_rect({{0, 0}, s}, Paint(0.45f, 0.7f, 0.95f));
    // Two lookups come before the drawn sky: the place's own picture, then "bg_0" when the place
    // names none or its picture is not available.
    TextureRef pic = Look::tex(f.env && !f.env->bg.empty() ? std::string_view(f.env->bg) : "bg_0");
    if (!pic) pic = Look::tex("bg_0");
    if (!pic) {
        Look::draw_sky(c, s, f.cam.x, f.anim, fallback_theme(f.stage()), fallback_land(f.lv.env, f.stage()));
        return;
    }
    // The picture is a tenth taller than the screen and stands on its bottom edge, so its top is
    // cut off: at a height of 720 it is 792 px tall and begins at y = -72.
    const double sh = 1.1 * s.y;
    const double sw = sh * pic.width / pic.height;
    double off = std::fmod(f.cam.x * 0.05, 2 * sw);  // the sky moves at 5 % of the camera
    // The wrap is two tiles long because a mirrored pair is the repeating unit; wrapping after one
    // would swap the mirroring. fmod keeps the sign of the camera, hence the correction. With sw =
    // 1000 and cam.x = -4000, off goes from -200 to 1800, k0 is 1, and tiles 1 and 2 start at x =
    // -800 and 200.
    if (off < 0) off += 2 * sw;
    const int k0 = static_cast<int>(std::floor(off / sw));
    const Paint tint = STAGE_TINT[f.stage()];
    // Up to one tile may be hidden left of the screen, so three tiles are sure to cover a width of
    // up to 2 * sw. Beyond that the plain fill drawn first would show.
    for (int k = k0; k <= k0 + 2; ++k) {
        const double x = k * sw - off;
        if (x >= s.x || x + sw <= 0) continue;
        // Odd tiles mirrored: the strip repeats seamlessly every two tiles.
        c.draw_texture_rect(pic,
                            {{static_cast<float>(x), static_cast<float>(s.y - sh)},
                             {static_cast<float>(sw), static_cast<float>(sh)}},
                            tint, {.flip_h = (k & 1) != 0});
    }
}

// --- world ------------------------------------------------------------------

void RaceView::draw_world(Canvas& c, const RaceFlow& f) {
    // Two samples are the least that make a piece of ground, since each quad runs from sample i to
    // i + 1.
    if (!f.track || f.track->heights.size() < 2) return;
    const Track& t = *f.track;
    // Half the visible size in world pixels. The ranges below leave out the shake, which shifts
    // the view as well, so their margins have to cover it.
    const Vec2 half{f.vp.x / 2 / f.zoom, f.vp.y / 2 / f.zoom};
    const double x0 = f.cam.x - half.x - 40, x1 = f.cam.x + half.x + 40;
    const double bottom = f.cam.y + half.y + 80;
    const int n = static_cast<int>(t.heights.size());
    // Rounding outwards keeps partly visible samples: with 16 px steps, x0 = 1000 gives 62 and x1
    // = 2218 gives 139. The upper limit is n - 2 because the ground loops also read height i + 1.
    const int i0 = std::max(0, static_cast<int>(std::floor(x0 / Track::STEP)));
    const int i1 = std::min(n - 2, static_cast<int>(std::ceil(x1 / Track::STEP)));

    // The call order is the depth order: pickups lie over the finish line, the car over the
    // pickups, and particles over the car.
    _ground(c, f, i0, i1, x0, bottom);
    _finish(c, f);
    _pickups(c, f, x0, x1);
    _car(c, f);

    for (const Particle& q : f.particles) {
        // The share of life left fades the particle and shrinks it to half size: with l = 0.25 and
        // m = 1 it is drawn at 0.625 of its size and a quarter of its alpha. Since m is the
        // divisor, it must be above zero.
        const float a = static_cast<float>(std::clamp(q.l / q.m, 0.0, 1.0));
        c.draw_circle(p2(q.p), static_cast<float>(q.s) * (0.5f + 0.5f * a), q.c.with_alpha(q.c.a * a));
    }

    // Shade and flash come last so that they tint everything in the world, particles included.
    // They are in the world layer, so the display keeps its own colours. The 60 px on each side
    // leave room for the shake.
    const Rect2 area{{static_cast<float>(f.cam.x - half.x - 60), static_cast<float>(f.cam.y - half.y - 60)},
                     {static_cast<float>(2 * half.x + 120), static_cast<float>(2 * half.y + 120)}};
    if (f.stage() == 3) c.draw_rect(area, NIGHT_SHADE);
    if (f.flash > 0.01) c.draw_rect(area, Paint(1, 0.12f, 0.1f, static_cast<float>(0.32 * f.flash)));
}

void RaceView::_ground(Canvas& c, const RaceFlow& f, int i0, int i1, double x0, double bottom) {
    const Track& t = *f.track;
    const auto x_of = [](int i) { return static_cast<float>(i * Track::STEP); };
    const auto h_of = [&t](int i) { return t.heights[static_cast<size_t>(i)]; };

    // Left of the start the ground runs on flat, so the screen never shows its edge.
    const float apron = i0 == 0 && x0 < 0 ? static_cast<float>(x0) : 0;
    // A negative apron is the left edge of the flat piece, and 0 means there is none;
    // _drawn_ground tests the same sign. The quad ends at x = 1 to overlap the first sample by a
    // pixel.
    if (apron < 0) {
        const float h0 = h_of(0), b = static_cast<float>(std::max<double>(bottom, h0 + 6));
        const P2 pts[4] = {{apron, h0 + 6}, {1, h0 + 6}, {1, b}, {apron, b}};
        const Paint cols[4] = {EARTH_TOP, EARTH_TOP, EARTH_BOTTOM, EARTH_BOTTOM};
        c.draw_polygon_colors(pts, cols);
    }
    // Earth: one quad a sample, a pixel wider than the step against seams.
    for (int i = i0; i <= i1; ++i) {
        const float x = x_of(i), h0 = h_of(i), h1 = h_of(i + 1);
        // With y growing downwards, ground below the screen's lower edge would turn the quad over,
        // so the bottom follows the lower corner. For bottom = 500, h0 = 520 and h1 = 510 it
        // becomes 526.
        const float b = static_cast<float>(std::max<double>(bottom, std::max(h0, h1) + 6));
        const P2 pts[4] = {{x, h0 + 6}, {x + 17, h1 + 6}, {x + 17, b}, {x, b}};
        const Paint cols[4] = {EARTH_TOP, EARTH_TOP, EARTH_BOTTOM, EARTH_BOTTOM};
        c.draw_polygon_colors(pts, cols);
    }

    // Without an environment row the reference stays empty, which leads to the drawn ground below
    // just as a missing picture does.
    const TextureRef strip = f.env ? Look::tex(f.env->ground) : TextureRef{};
    if (strip) {
        // The atlas scaled so one of its columns is 64 px: 768 px along x,
        // repeating, sheared to follow the ground, its top `lip` above it.
        const float scale = 64.0f * Look::GROUND_COLS / static_cast<float>(strip.width);
        const float tw = 64.0f * Look::GROUND_COLS;
        const float th = static_cast<float>(strip.height) * scale;
        // surf_or_default counts in atlas columns of 64 px, so a value of 0.25 would raise the
        // strip by 16 px.
        const float lip = static_cast<float>(f.env->surf_or_default() * 64);
        for (int i = i0; i <= i1; ++i) {
            // Each quad is half a pixel wider than its step to hide seams, but its texture
            // coordinates span exactly 16 px, so the next quad continues at the same column. They
            // run past 1 along the track, which is why the wrap must repeat: x = 960 gives u = 960
            // / 768 = 1.25.
            const float x = x_of(i), h0 = h_of(i) - lip, h1 = h_of(i + 1) - lip;
            const P2 pts[4] = {{x, h0}, {x + 16.5f, h1}, {x + 16.5f, h1 + th}, {x, h0 + th}};
            const P2 uvs[4] = {{x / tw, 0}, {(x + 16) / tw, 0}, {(x + 16) / tw, 1}, {x / tw, 1}};
            c.draw_polygon_textured(pts, uvs, strip, Paint(), Wrap::REPEAT);
        }
        // A textured strip replaces the whole of _drawn_ground: pebbles, plants and the grass
        // band.
        return;
    }
    _drawn_ground(c, f, i0, i1, apron);
}

// Everything scattered here is computed anew each frame from the sample index and the race's seed,
// with nothing stored. The choices must therefore not depend on i0 or the camera, or the scenery
// would jump while scrolling.
void RaceView::_drawn_ground(Canvas& c, const RaceFlow& f, int i0, int i1, float apron) {
    const Track& t = *f.track;
    const int land = fallback_land(f.lv.env, f.stage());
    const Paint tint = Look::sky(fallback_theme(f.stage())).tint;
    const plat::LandPalette& pal = Look::palette(land);
    const int64_t seed = f.lv.seed;
    const auto x_of = [](int i) { return static_cast<float>(i * Track::STEP); };
    const auto h_of = [&t](int i) { return t.heights[static_cast<size_t>(i)]; };

    // Pebbles in the earth.
    for (int i = i0; i <= i1; ++i) {
        // The second argument, 11 to 14, gives each question its own number: whether there is a
        // pebble, its x, its depth and its size. Reusing one would tie these to each other.
        if (Look::hash2(i, 11, seed) >= 0.16) continue;
        const P2 p{x_of(i) + 16 * static_cast<float>(Look::hash2(i, 12, seed)),
                   h_of(i) + 28 + 90 * static_cast<float>(Look::hash2(i, 13, seed))};
        c.draw_circle(p, 2.5f + 3.5f * static_cast<float>(Look::hash2(i, 14, seed)),
                      EARTH_TOP.lightened(0.1f), true);
    }
    // The land's trees, bushes and flowers by the roadside, placed by the
    // sample's hash so they keep their places; the grass covers their feet.
    for (int i = i0 - i0 % 3; i <= i1; i += 3) {
        // Only samples divisible by 3 can carry a plant, wherever the view begins: i0 = 62 starts
        // the loop at 60. Starting at i0 itself would pick different samples as the camera moves.
        if (i < 0) continue;
        const double r = Look::hash2(i, 21, seed);
        const float x = x_of(i) + 8;
        const P2 foot{x, static_cast<float>(t.height_at(x) + 5)};
        // One number decides between all kinds, so the limits add up: below 0.05 a tree, up to
        // 0.14 a bush, up to 0.36 a flower, otherwise nothing; r = 0.1 gives a bush. Flowers take
        // their colour by candidate, so i = 30 uses entry 10 % 4 = 2.
        if (r < 0.05)
            Look::draw_tree(c, foot, 0.7f + 0.3f * static_cast<float>(Look::hash2(i, 22, seed)), land, tint);
        else if (r < 0.14)
            Look::draw_bush(c, foot, 0.75f, land, tint);
        else if (r < 0.36)
            Look::draw_flower(c, foot, pal.flower[static_cast<size_t>(i / 3 % 4)], f.anim, tint);
    }

    // The grass band, joined from sample to sample: a shaded foot, the
    // grass line itself and a sunny edge. On ice it is snow.
    const Paint grass = f.stage() == 2 ? Paint(0.9f, 0.96f, 1.0f) : GRASS;
    // Drawn from widest to narrowest, each over the last. The foot reaches from 3 px above the
    // ground line to 13 px below it, which hides the upper edge of the earth, 6 px below the line.
    for (const auto& [dy, width, col] :
         {std::tuple{5.0f, 16.0f, grass.darkened(0.3f)}, std::tuple{0.0f, 10.0f, grass},
          std::tuple{-3.5f, 3.0f, grass.lightened(0.4f)}}) {
        _pts.clear();
        if (apron < 0) _pts.push_back({apron, h_of(0) + dy});
        // Runs one past i1 to reach the far end of the last quad; the limit of n - 2 on i1 keeps
        // that inside the heights.
        for (int i = i0; i <= i1 + 1; ++i) _pts.push_back({x_of(i), h_of(i) + dy});
        c.draw_polyline(_pts, col, width, true, LineCap::ROUND);
    }
}

void RaceView::_finish(Canvas& c, const RaceFlow& f) {
    const Track& t = *f.track;
    const double half_x = f.vp.x / 2 / f.zoom;
    // Skipped once the line is more than 200 px outside the view. The drawn flags reach 110 + 3 +
    // 64 = 177 px from it, so they do not vanish while still in sight.
    if (std::abs(t.length - f.cam.x) >= half_x + 200) return;
    const float L = static_cast<float>(t.length);
    const float gy = static_cast<float>(t.height_at(t.length));
    c.draw_rect({{L - 120, gy - 6}, {240, 6}}, Paint(1, 1, 1, 0.9f));
    for (int k = 0; k < 8; ++k) {
        const float x = L - 120 + 30.0f * k;
        if (k % 2 == 0)
            c.draw_rect({{x, gy - 12}, {30, 6}}, Paint(0.1f, 0.1f, 0.1f));
        else
            c.draw_rect({{x, gy - 6}, {30, 6}}, Paint(1, 1, 1));
    }
    const TextureRef flag = Look::tex("flag_goal");
    for (const float side : {-1.0f, 1.0f}) {
        const float cx = L + 110 * side;
        if (flag) {
            const float w = 120.0f * flag.width / flag.height;
            c.draw_texture_rect(flag, {{cx - w / 2, gy - 126}, {w, 126}});
            continue;
        }
        // A drawn flag on a pole, its chequered cloth waving away from the line.
        c.draw_rect({{cx - 3, gy - 126}, {6, 126}}, Paint(0.88f, 0.88f, 0.92f));
        c.draw_rect({{cx + 1, gy - 126}, {2, 126}}, Paint(0.6f, 0.6f, 0.68f));
        c.draw_circle({cx, gy - 128}, 6, Paint(1, 0.8f, 0.25f), true);
        constexpr int COLS = 8, ROWS = 5;
        constexpr float SQ = 8;
        for (int col = 0; col < COLS; ++col) {
            // The wave grows from nothing at the pole to 3 px at the free edge. The right side of
            // one column uses the same formula as the left side of the next, so the squares stay
            // joined while they move.
            const float wa = std::sin(static_cast<float>(f.anim) * 4 - col * 0.7f) * 3.0f * col / COLS;
            const float wb =
                std::sin(static_cast<float>(f.anim) * 4 - (col + 1) * 0.7f) * 3.0f * (col + 1) / COLS;
            const float xa = cx + side * (3 + SQ * col), xb = cx + side * (3 + SQ * (col + 1));
            for (int row = 0; row < ROWS; ++row) {
                const float ya = gy - 122 + SQ * row;
                const P2 q[4] = {{xa, ya + wa}, {xb, ya + wb}, {xb, ya + SQ + wb}, {xa, ya + SQ + wa}};
                c.draw_polygon(q, (row + col) % 2 == 0 ? Paint(0.1f, 0.1f, 0.1f) : Paint(1, 1, 1));
            }
        }
    }
}

void RaceView::_pickups(Canvas& c, const RaceFlow& f, double x0, double x1) {
    const Track& t = *f.track;
    const TextureRef gem = Look::tex("gem_2");
    for (const TrackPickup& coin : t.coins) {
        // Taken coins remain in the track's list and are just passed over. The bobbing below
        // shifts only the picture, not the coin's stored y, and its phase depends on x: coins 50
        // px apart are one radian apart, so a wave runs along a row.
        if (coin.taken || coin.x <= x0 || coin.x >= x1) continue;
        const P2 p{static_cast<float>(coin.x),
                   static_cast<float>(coin.y + 4 * std::sin(4 * f.anim + 0.02 * coin.x))};
        if (gem)
            c.draw_texture_rect(gem, {{p.x - 17, p.y - 17}, {34, 34}});
        else
            _coin_icon(c, p, 14);
    }
    for (const TrackPickup& can : t.cans) {
        if (can.taken || can.x <= x0 || can.x >= x1) continue;
        const P2 p{static_cast<float>(can.x), static_cast<float>(can.y + 4 * std::sin(3 * f.anim + can.x))};
        c.draw_circle({p.x, p.y + 4}, 30, Paint(0.3f, 1, 0.5f, 0.16f), true);
        c.draw_rect({{p.x - 15, p.y - 20}, {30, 40}}, Paint(0.82f, 0.12f, 0.1f));
        c.draw_rect({{p.x - 15, p.y - 20}, {30, 8}}, Paint(0.95f, 0.3f, 0.2f));
        c.draw_rect({{p.x - 7, p.y - 27}, {14, 8}}, Paint(0.2f, 0.2f, 0.2f));
        c.draw_rect({{p.x - 15, p.y - 2}, {30, 12}}, Paint(1, 0.85f, 0.3f, 0.9f));
        c.draw_line({p.x - 6, p.y + 4}, {p.x + 6, p.y + 4}, Paint(0.3f, 0.1f, 0), 3);
    }
}

// The measures are those of a coin of radius 14, and k scales them all: the display's radius of 19
// gives k = 1.36 and a stamped ring of about 11.5.
void RaceView::_coin_icon(Canvas& c, P2 centre, float radius) {
    // A gold coin: its face, a stamped ring, a rim and a glint.
    const float k = radius / 14;
    c.draw_circle(centre, radius, COIN, true);
    c.draw_circle_outline(centre, radius - 1.2f * k, 28, Paint(0.78f, 0.5f, 0.1f), 2.2f * k, true);
    c.draw_circle_outline(centre, 8.5f * k, 24, Paint(0.9f, 0.64f, 0.16f), 2 * k, true);
    c.draw_circle({centre.x - 4 * k, centre.y - 4.5f * k}, 3.2f * k, Paint(1, 1, 0.9f, 0.85f), true);
}

// The body is drawn in the car's own coordinates under one transform. The wheels follow after it
// is reset, because _wheel sets a transform of its own. The caller's later drawing relies on none
// being left behind.
void RaceView::_car(Canvas& c, const RaceFlow& f) {
    const Track& t = *f.track;
    const CarLook& look = Cars::look(f.car_id);
    const bool rocket = f.car_id == "rocket";
    const CarPose pose = f.drawn_pose();
    const P2 at = p2(pose.pos);
    const float angle = static_cast<float>(pose.angle);

    // The shadow lies flat on the ground under the car.
    c.set_transform(
        Xform2D::translation({at.x, static_cast<float>(t.height_at(pose.pos.x) + 4)}).scaled({1, 0.3f}));
    // The height comes from the track below the car and not from the pose, so the shadow stays on
    // the ground during a jump.
    c.draw_circle({0, 0}, 38, Paint(0, 0, 0, 0.18f), true);

    c.set_transform(Xform2D::make(angle, at));
    if (rocket && f.gas_t > 0.3) {
        // The length swings between 14 and 34 about six times a second, which puts the outer tip
        // 28 to 68 px behind the exhaust.
        const float fl = 24 + 10 * std::sin(40 * static_cast<float>(f.anim));
        const P2 outer[3] = {{-92, -2}, {-92 - 2 * fl, 2}, {-92, 8}};
        const P2 inner[3] = {{-92, 0}, {-92 - fl, 3}, {-92, 6}};
        c.draw_polygon(outer, Paint(1, 0.7f, 0.2f, 0.9f));
        c.draw_polygon(inner, Paint(1, 0.95f, 0.6f));
    }
    _pts.clear();
    for (const Point& q : look.body) _pts.push_back(p2(q));
    const Paint main = paint(look.main), dark = paint(look.dark);
    c.draw_polygon(_pts, main, true);
    c.draw_polyline(_pts, dark, 4, true, LineCap::ROUND, true);
    c.draw_rect({{-60, -2}, {124, 8}}, main.darkened(0.25f));

    if (f.car_id == "beetle") {
        for (const P2 s : {P2{-40, -14}, P2{-18, -20}, P2{4, -14}}) c.draw_circle(s, 6, dark, true);
        c.draw_line({-4, -50}, {-4, 6}, dark, 2.5f, true);
    } else if (f.car_id == "crawler") {
        for (int k = 0; k < 4; ++k) c.draw_line({-34.0f + 20 * k, -58}, {-34.0f + 20 * k, -70}, dark, 3);
        c.draw_line({-34, -70}, {26, -70}, dark, 3);
        c.draw_circle({-70, -10}, 3, dark, true);
        c.draw_circle({70, -10}, 3, dark, true);
    } else if (rocket) {
        const P2 fin[3] = {{-80, -20}, {-100, -50}, {-60, -22}};
        c.draw_polygon(fin, dark.lightened(0.15f), true);
        c.draw_line({-50, -6}, {90, -6}, Paint(1, 0.9f, 0.5f), 3);
    } else if (f.car_id == "fortress") {
        for (int k = 0; k < 5; ++k) c.draw_rect({{-66.0f + 28 * k, -14}, {22, 16}}, dark.lightened(0.12f));
        c.draw_rect({{-40, -64}, {80, 8}}, dark);
    } else {
        // Serves "mine" and every other id that has no branch above.
        c.draw_rect({{-82, -18}, {26, 5}}, Paint(0.55f, 0.55f, 0.6f));
        c.draw_rect({{-90, -10}, {10, 5}}, Paint(0.3f, 0.3f, 0.34f));
    }

    _pts.clear();
    for (const Point& q : look.window) _pts.push_back(p2(q));
    c.draw_polygon(_pts, paint(look.glass), true);

    const P2 head = p2(look.head);
    // The picture is scaled to 54 px high, the height of the drawn driver, and hangs from the top
    // of the head, so either fits the same car.
    if (const TextureRef face = Look::tex("zumro_head")) {
        const float w = 54.0f * face.width / face.height;
        c.draw_texture_rect(face, {{head.x - w / 2, head.y}, {w, 54}});
    } else {
        // This overwrites _pts, which is fine only because the body and window have already been
        // drawn from it.
        _driver(c, head);
    }
    const float lamp_x = rocket ? 100 : 82;
    c.draw_circle({lamp_x, rocket ? -2.0f : -6.0f}, 7, Paint(1, 0.95f, 0.6f), true);
    // Still under the car's transform, so the beam tilts with the body. draw_world lays the night
    // shade over it afterwards.
    if (f.stage() == 3) {
        const P2 beam[3] = {{lamp_x, -6}, {lamp_x + 320, -70}, {lamp_x + 320, 50}};
        c.draw_polygon(beam, Paint(1, 0.95f, 0.65f, 0.22f));
    }
    c.reset_transform();

    const float cs = std::cos(angle), sn = std::sin(angle);
    for (int i = 0; i < 2; ++i) {
        const float ax = i == 0 ? static_cast<float>(Sim::WHEEL_X) : -static_cast<float>(Sim::WHEEL_X);
        const float ay = static_cast<float>(Sim::WHEEL_Y);
        // Turns the wheel's place by the car's angle by hand, as the transform did for the body.
        // At a quarter turn cs = 0 and sn = 1, so the offset (ax, ay) becomes (-ay, ax).
        const P2 anchor{at.x + ax * cs - ay * sn, at.y + ax * sn + ay * cs};
        _wheel(c, anchor, f.sim.wheel_spin[i], f.sim.wheel_r, f.car_id);
    }
}

void RaceView::_driver(Canvas& c, P2 top) {
    // Zumro in his miner's helmet, looking ahead: 54 px from the helmet's top.
    const float x = top.x, y = top.y;
    const Paint fur(0.46f, 0.33f, 0.27f);
    c.draw_circle({x, y + 35}, 18, fur, true);
    c.draw_circle({x - 6, y + 40}, 10, fur.lightened(0.08f), true);
    c.draw_circle({x + 14, y + 40}, 10, Paint(0.88f, 0.72f, 0.62f), true);
    c.draw_circle({x + 23, y + 37}, 5, Paint(0.96f, 0.45f, 0.58f), true);
    c.draw_circle({x + 7, y + 30}, 3.2f, Paint(0.08f, 0.06f, 0.06f), true);
    c.draw_circle({x + 8, y + 29}, 1.1f, Paint(1, 1, 1), true);
    c.draw_circle({x + 2, y + 44}, 4, Paint(1, 0.55f, 0.55f, 0.45f), true);
    _pts.clear();
    // The angles run from pi to 2 pi, where the sine is negative and so points up the screen: k =
    // 0 is the left rim, k = 8 the crown at y + 1, k = 16 the right rim.
    for (int k = 0; k <= 16; ++k) {
        const float a = std::numbers::pi_v<float> * (1 + k / 16.0f);
        _pts.push_back({x + 21 * std::cos(a), y + 22 + 21 * std::sin(a)});
    }
    c.draw_polygon(_pts, Paint(1, 0.78f, 0.2f), true);
    c.draw_rounded_rect({{x - 24, y + 19}, {48, 6}}, Paint(0.85f, 0.55f, 0.12f), CornerRadii::all(3));
    c.draw_circle({x + 13, y + 11}, 5.5f, Paint(0.55f, 0.4f, 0.1f), true);
    c.draw_circle({x + 13, y + 11}, 4, Paint(1, 0.97f, 0.75f), true);
}

void RaceView::_wheel(Canvas& c, P2 at, double spin, double r_px, std::string_view car) {
    const float r = static_cast<float>(r_px);
    c.set_transform(Xform2D::make(static_cast<float>(spin), at));
    // The rings are set in by fixed widths, so a larger wheel gets a larger hub and not a thicker
    // tyre. The radius must exceed 13 for the inner disc to exist.
    c.draw_circle({0, 0}, r, Paint(0.12f, 0.1f, 0.1f), true);
    c.draw_circle({0, 0}, r - 6, Paint(0.28f, 0.25f, 0.25f), true);
    c.draw_circle({0, 0}, r - 13, car == "fortress" ? Paint(0.7f, 0.78f, 0.9f) : Paint(0.85f, 0.65f, 0.25f),
                  true);
    for (int k = 0; k < 5; ++k) {
        const P2 d{std::cos(TAU * k / 5), std::sin(TAU * k / 5)};
        c.draw_line(d * 6.0f, d * (r - 8), Paint(0.5f, 0.35f, 0.12f), 3);
    }
    if (car == "crawler") {
        for (int k = 0; k < 12; ++k) {
            const P2 d{std::cos(TAU * k / 12), std::sin(TAU * k / 12)};
            // The studs stand 2 px beyond the radius, on the drawing only.
            c.draw_line(d * (r - 3), d * (r + 2), Paint(0.05f, 0.04f, 0.04f), 4);
        }
    }
    c.draw_circle({0, 0}, 4, Paint(0.2f, 0.15f, 0.1f), true);
    c.reset_transform();
}

// --- heads-up display -------------------------------------------------------

void RaceView::draw_hud(Canvas& c, const RaceFlow& f, Font* font, P2 s) {
    if (!f.track) return;
    const Sim& sim = f.sim;

    // The floor on the divisor keeps an empty tank size from dividing by zero, and the clamp keeps
    // the bar inside its frame. Fuel 15 of 60 gives 0.25: an amber bar 75 px long.
    const float share = static_cast<float>(std::clamp(sim.fuel / std::max(1e-9, sim.fuel_max), 0.0, 1.0));
    c.draw_rect({{24, 26}, {308, 44}}, Paint(0, 0, 0, 0.5f));
    c.draw_rect({{28, 30}, {300, 36}}, Paint(0.12f, 0.08f, 0.05f));
    if (share > 0) {
        c.draw_rect({{28, 30}, {300 * share, 36}}, fuel_colour(share, f.anim));
        c.draw_rect({{28, 30}, {300 * share, 10}}, Paint(1, 1, 1, 0.25f));
    }
    if (font) label(c, *font, {38, 58}, FUEL_WORD, 26, Paint(1, 0.97f, 0.85f), 6, 0.9f, TextAlign::LEFT, 280);

    // The number is set against the right end of its box, at s.x - 200, so the 10 px gap to the
    // gem stays the same however many digits there are.
    if (font)
        label(c, *font, {s.x - 330, 60}, std::to_string(sim.coins_taken), 40, Paint(1, 0.93f, 0.5f), 8, 1,
              TextAlign::RIGHT, 130);
    if (const TextureRef gem = Look::tex("gem_2"))
        c.draw_texture_rect(gem, {{s.x - 190, 22}, {44, 44}});
    else
        _coin_icon(c, {s.x - 168, 44}, 19);

    const float b = s.x / 2 - 220;
    c.draw_rect({{b, 36}, {440, 8}}, Paint(0, 0, 0, 0.55f));
    // An endless run shows the distance as a number and leaves the dark bar unfilled.
    if (f.endless) {
        if (font)
            label(c, *font, {b, 50},
                  RaceFlow::iso(f.endless_metres()) + " " + std::string(RaceFlow::T_METRES), 40,
                  Paint(1, 0.93f, 0.5f), 8, 1, TextAlign::CENTER, 440);
    } else {
        // The clamp holds the marker on the bar when the car is behind x = 0 or past the finish.
        // On a 1280 px screen b is 420, so a car at 1500 of 6000 puts it at 420 + 110 = 530.
        const float p = static_cast<float>(std::clamp(sim.pos.x / std::max(1.0, f.track->length), 0.0, 1.0));
        c.draw_rect({{b, 36}, {440 * p, 8}}, Paint(1, 0.8f, 0.3f));
        c.draw_circle({b + 440 * p, 40}, 12, Paint(1, 0.9f, 0.5f), true);
        c.draw_circle_outline({b + 440 * p, 40}, 12, 32, Paint(0.3f, 0.15f, 0.05f), 3, true);
        if (font && font->has_char(U'🏁'))
            label(c, *font, {b + 400, 28}, "🏁", 26, Paint(1, 1, 1), 0, 0, TextAlign::LEFT, 0);
        else
            _flag_sign(c, {b + 400, 28});
    }

    // Everything from here on is text, so without a font the display ends with the bars and icons.
    if (!font) return;
    if (const std::string_view rule = STAGE_RULE[f.stage()]; !rule.empty())
        label(c, *font, {0, 92}, rule, 26, Paint(1, 0.95f, 0.7f, 0.9f), 6, 0.85f, TextAlign::CENTER, s.x);

    if (f.mode == Mode::intro) {
        // Full until 0.9 s, then fading to nothing at 1.4 s, the length of the intro; at 1.15 s it
        // is 0.5. The outlines are multiplied by the same value, or they would outlast the
        // letters.
        const float a = static_cast<float>(std::clamp(1 - (f.mode_t - 0.9) / 0.5, 0.0, 1.0));
        const float y = 0.36f * s.y;
        label(c, *font, {0, y}, f.lv.name, 60, Paint(1, 0.93f, 0.55f, a), 12, 0.8f * a, TextAlign::CENTER,
              s.x);
        label(c, *font, {0, y + 64}, f.intro_line(), 34, Paint(1, 1, 1, a), 8, 0.8f * a, TextAlign::CENTER,
              s.x);
    }
    // The keyboard hint gives way while touch buttons are on screen; an overlay that exists but is
    // hidden does not suppress it.
    if (f.mode == Mode::play && !(f.touch.exists && f.touch.visible))
        label(c, *font, {0, s.y - 16}, KEY_HINT, 26, Paint(1, 1, 1, 0.5f), 0, 0, TextAlign::CENTER, s.x);
}

void RaceView::_flag_sign(Canvas& c, P2 at) {
    // The finish flag where the font has no sign for it: a pole and a
    // chequered cloth, as tall as the 26-unit sign, standing on its baseline.
    const float x = at.x + 4, top = at.y - 22;
    c.draw_rect({{x - 1.5f, top - 2}, {3, 28}}, Paint(1, 1, 1));
    c.draw_rect({{x + 1.5f, top}, {18, 13}}, Paint(0.15f, 0.15f, 0.15f));
    // Only the white squares are painted, and the dark cloth shows through for the others. Four
    // columns of 4.5 and three rows of 13 / 3 fill its 18 by 13 exactly.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            if ((row + col) % 2 == 0)
                c.draw_rect({{x + 1.5f + 4.5f * col, top + row * 13.0f / 3}, {4.5f, 13.0f / 3}},
                            Paint(1, 1, 1));
}

}  // namespace zumro::race
