/*
 * Paints one frame of the run mode from a const RunFlow, without changing it: the backdrop, then
 * the world, then the heads-up layer. The sky and the heads-up layer use view pixels from (0, 0)
 * to vp, while the world part works in world pixels at 64 to a tile. Most elements ask Look for a
 * picture first and fall back to shapes when there is none. Motion comes from sines of the flow's
 * anim clock or from the simulation's frame number, so the drawing keeps no state between frames.
 * Methods that set a transform reset it before they return, so the next element starts from the
 * reset one.
 */
#include "platformer/run_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platformer/look.h"

namespace zumro::plat {

namespace {

constexpr double PI = std::numbers::pi;

// Splits 0xRRGGBB into components from 0 to 1: 0xff4d3a gives 255/255 = 1, 77/255 = 0.30 and
// 58/255 = 0.23.
constexpr Color rgb(uint32_t v, float a = 1) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

constexpr Color INK = rgb(0x2a1a1a);

float f(double v) {
    return static_cast<float>(v);
}

Color sky_tint(const RunFlow& fl) {
    return Look::sky(fl.theme()).tint;
}

// x modulo m, in [0, m).
double floor_mod(double x, double m) {
    // Floor rather than truncation keeps negative x in range: x = -30 with m = 1480 gives 1450.
    // For a tiny negative x the sum can round up to m itself, which the next line turns into 0.
    const double r = x - m * std::floor(x / m);
    return r >= m || r < 0 ? 0 : r;
}

// A wing: an ellipse of half-axes rx and |ry| whose lowest point touches c.
void wing(Canvas& c, Vec2 at, float rx, float ry) {
    std::array<Vec2, 14> pts;
    // The vertical offsets run from -2 * ay up to about 0, so with y down the wing stands above
    // its anchor whatever the sign of ry.
    const float ay = std::fabs(ry);
    for (size_t i = 0; i < pts.size(); ++i) {
        const double a = 2 * PI * static_cast<double>(i) / 14;
        pts[i] = at + Vec2(f(rx * std::cos(a)), f(ay * std::sin(a) - ay));
    }
    c.draw_polygon(pts, Color(0.85f, 0.95f, 1, 0.65f), true);
}

// Drawn round the foot point at (0, 0) with the head towards -x; the caller's transform places,
// mirrors and flattens it. The legs come first so that the body covers their upper ends.
void drawn_ladybug(Canvas& c, double anim, Color tint) {
    for (int k = 0; k < 3; ++k) {
        const float x = -12.0f + 12.0f * k;
        c.draw_line({x, -8}, {x + f(5 * std::sin(20 * anim + 2 * k)), 0}, INK, 3, true);
    }
    c.draw_circle({0, -22}, 24, Look::tinted(rgb(0xff4d3a), tint), true);
    c.draw_line({0, -44}, {0, -6}, INK, 2.5f, true);
    for (Vec2 s : {Vec2(-11, -28), Vec2(11, -30), Vec2(-14, -14), Vec2(13, -14)})
        c.draw_circle(s, 4.6f, INK, true);
    c.draw_circle({-22, -16}, 11, INK, true);
    c.draw_circle({-26, -19}, 4, Color(1, 1, 1), true);
    c.draw_circle({-27, -19}, 2, Color(0, 0, 0), true);
    c.draw_line({-26, -26}, {-34, -38}, INK, 2, true);
}

}  // namespace

// --- sky ---------------------------------------------------------------------

void RunDraw::sky(Canvas& c, const RunFlow& fl) {
    Look::draw_sky(c, fl.vp, fl.cam.x, fl.anim, fl.theme(), fl.land());
    // A dark veil over the backdrop only, with an alpha of 0.7 times the fade; the world is
    // painted later and is not dimmed by it.
    if (fl.cover_fade > 0.01)
        c.draw_rect({{0, 0}, fl.vp}, Color(0.08f, 0.06f, 0.14f, f(0.7 * fl.cover_fade)));
}

// --- world -------------------------------------------------------------------

RunDraw::Columns RunDraw::visible_columns(const RunFlow& fl) {
    const Vec2 half = fl.half_view();
    Columns cols;
    // One spare column on each side covers things that stick out of their tile. With cam.x = 1000
    // and half.x = 640, the left edge 360 / 64 = 5.6 gives x0 = 4 and the right edge 1640 / 64 =
    // 25.6 gives x1 = 27, both cut to the level. A level of width 0 gives x1 = -1, an empty range.
    cols.x0 = std::max(0, static_cast<int>(std::floor((fl.cam.x - half.x) / 64)) - 1);
    cols.x1 = std::min(fl.sim.w() - 1, static_cast<int>(std::ceil((fl.cam.x + half.x) / 64)) + 1);
    return cols;
}

// Paints back to front, so the order of the blocks decides what covers what: markers and pickups,
// enemies, flames, the hero, particles, then the night glow and the flash over everything.
// Tile-bound things are culled by column, the others by distance from the camera's centre.
void RunDraw::world(Canvas& c, const RunFlow& fl, const cave::HeroRig* rig) {
    if (!fl.lv) return;
    const Sim& s = fl.sim;
    const Vec2 half = fl.half_view();
    const Columns cols = visible_columns(fl);
    const auto in_cols = [&cols](int x) { return x >= cols.x0 && x <= cols.x1; };
    const auto near = [&fl](double x, double margin) { return std::fabs(x - fl.cam.x) <= margin; };
    const Color tint = sky_tint(fl);
    const double anim = fl.anim;

    for (const PlatJet& j : s.jets())
        if (in_cols(j.tx) && Sim::jet_sparking(j, s.frame))
            c.draw_circle({j.tx * 64.0f + 32, j.ty * 64.0f}, 26, Color(1, 0.6f, 0.2f, 0.35f), true);
    // A yellow arrow pointing down over each pipe entrance; its tip bobs between 26 and 34 pixels
    // above the top of the tile.
    for (const Vec2i& p : s.pipes_in()) {
        if (!in_cols(p.x)) continue;
        const float px = p.x * 64.0f, a = f(p.y * 64.0 - 40 + 4 * std::sin(4 * anim));
        const std::array<Vec2, 3> tri = {Vec2(px + 20, a - 6), Vec2(px + 44, a - 6), Vec2(px + 32, a + 10)};
        c.draw_polygon(tri, Color(1, 0.95f, 0.5f, 0.9f), true);
    }
    for (const PlatCheckpoint& cp : s.checkpoints)
        if (near(cp.x, half.x + 200)) flag(c, cp, anim, tint);
    // A negative goal column means there is no gate to draw.
    if (s.goal().x >= 0 && near(s.goal().x * 64.0, half.x + 200)) gate(c, s.goal(), anim, tint);
    for (const PlatGem& g : s.gems)
        if (!g.taken && in_cols(g.tx))
            gem(c, {g.tx * 64.0f + 32, f(g.ty * 64.0 + 32 + 4 * std::sin(3 * anim + g.tx))}, g.tx + g.ty,
                anim);
    // A dead bug stays on the list of things to draw until dead_t runs out, so its flattened body
    // is seen for a while.
    for (const PlatBug& b : s.bugs)
        if ((b.alive || b.dead_t > 0) && near(b.x, half.x + 100)) bug(c, b, anim, fl.land(), tint);
    for (const PlatWasp& w : s.wasps) {
        // The test uses cx, not the flying position worked out below, so the margin of 300 has to
        // cover the wasp's swing as well as its size.
        if (!(w.alive || w.dead_t > 0) || !near(w.cx, half.x + 300)) continue;
        Vec2f p = Sim::wasp_pos(w, s.frame);
        if (!w.alive) p.y += 20;
        wasp(c, {p.x, p.y}, anim);
    }
    for (const PlatJet& j : s.jets())
        if (in_cols(j.tx) && Sim::jet_on(j, s.frame)) flames(c, j, s.frame, anim);
    hero(c, fl, rig);
    particles(c, fl.fx.particles);
    if (fl.night()) night_lights(c, fl);
    if (fl.fx.flash > 0.01) {
        // The red flash reaches 60 pixels past each edge of the view: a half view of 640 by 360
        // gives a rectangle of 1400 by 840.
        const Vec2 cam(fl.cam);
        c.draw_rect({cam - half - Vec2(60, 60), 2.0f * half + Vec2(120, 120)},
                    Color(1, 0.12f, 0.1f, f(0.32 * fl.fx.flash)));
    }
}

void RunDraw::flag(Canvas& c, const PlatCheckpoint& cp, double anim, Color tint) {
    const float x = f(cp.x), y = f(cp.y);
    if (Look::tex("flag_goal")) {
        // The origin moves to the foot of the pole, so the flag rocks about its base by at most
        // 0.02 radians. Adding cp.x to the phase keeps flags from rocking in step.
        c.set_transform(Xform2D::make(f(0.02 * std::sin(4 * anim + cp.x)), {x, y}));
        Look::sprite(c, "flag_goal", {0, 0}, 112,
                     Look::tinted(cp.got ? Color(0.7f, 1.35f, 0.7f) : Color(), tint));
        c.reset_transform();
        return;
    }
    c.draw_rect({{x - 3, y - 96}, {6, 96}}, Look::tinted(rgb(0xf1f1f1), tint));
    // Only the tip of the pennant moves; its two corners on the pole stay put.
    const float w = f(5 * std::sin(5 * anim));
    const std::array<Vec2, 3> pennant = {Vec2(x + 3, y - 94), Vec2(x + 46 + w, y - 82), Vec2(x + 3, y - 62)};
    c.draw_polygon(pennant, Look::tinted(rgb(cp.got ? 0xffcf3a : 0xff6a6a), tint), true);
    c.draw_circle({x, y - 98}, 6, Look::tinted(rgb(0xffe27a), tint), true);
}

void RunDraw::star(Canvas& c, Vec2 centre, float r, Color col) {
    std::array<Vec2, 10> pts;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Starts at -90 degrees, which is straight up with y down, and steps by 36, alternating
        // outer and inner radius. For r = 14 the first point is (0, -14) and the second, at radius
        // 6.3, is about (3.7, -5.1).
        const double a = (-90.0 + 36.0 * static_cast<double>(i)) * PI / 180;
        const double rr = i % 2 == 0 ? r : 0.45 * r;
        pts[i] = centre + Vec2(f(rr * std::cos(a)), f(rr * std::sin(a)));
    }
    c.draw_polygon(pts, col, true);
}

void RunDraw::gate(Canvas& c, Vec2i goal, double anim, Color tint) {
    // The gate is two tiles high and py is the top of the tile above the goal. For goal.y = 10, py
    // is 576 and the base py + 128 = 704 is the bottom edge of the goal's own tile.
    const float px = goal.x * 64.0f, py = (goal.y - 1) * 64.0f;
    const float q = f(0.5 + 0.5 * std::sin(3 * anim));
    const Color star_col = Look::tinted(rgb(0xfff6b0), tint);
    if (Look::tex("gate_goal")) {
        c.draw_circle({px + 32, py + 76}, 30 + 5 * q, Color(1, 0.95f, 0.5f, 0.3f), true);
        Look::sprite(c, "gate_goal", {px + 32, py + 128}, 150, tint);
        star(c, {px + 32, py + 72}, 14 + 2 * q, star_col);
        return;
    }
    const Color gold = Look::tinted(rgb(0xffcf3a), tint);
    c.draw_rect({{px - 8, py + 14}, {16, 114}}, gold);
    c.draw_rect({{px + 56, py + 14}, {16, 114}}, gold);
    c.draw_arc({px + 32, py + 40}, 38, f(PI), f(2 * PI), 24, gold, 14, true);
    c.draw_circle({px + 32, py + 70}, 22 + 4 * q, Color(1, 0.95f, 0.5f, 0.35f), true);
    star(c, {px + 32, py + 64}, 14, star_col);
}

void RunDraw::gem(Canvas& c, Vec2 centre, int k, double anim) {
    // The second remainder keeps the index in 0..2 for a negative k too: -1 gives 2. The same
    // index picks the colour and the picture name, so the glow matches the gem.
    const int v = ((k % 3) + 3) % 3;
    const float w = f(0.5 + 0.5 * std::sin(5 * anim + k));
    const Color col = GEM_COLOURS[v];
    const std::string name = "gem_" + std::to_string(v);
    if (const TextureRef pic = Look::tex(name)) {
        if (const TextureRef glow = Look::tex("glow"))
            c.draw_texture_rect(glow, {centre - Vec2(34, 34), {68, 68}}, col.with_alpha(0.2f + 0.18f * w));
        // Width is fixed at 46 and the height follows the picture's aspect; Look::tex counts a
        // picture without width as missing, so the division has a nonzero divisor.
        const float h = 46.0f * pic.height / pic.width;
        c.draw_texture_rect(pic, {centre - Vec2(23, h / 2), {46, h}});
        c.draw_circle(centre + Vec2(-8, -12), 1.5f + 1.5f * w, Color(1, 1, 1, 0.9f), true);
        return;
    }
    const std::array<Vec2, 5> body = {centre + Vec2(-18, -4), centre + Vec2(-9, -16), centre + Vec2(9, -16),
                                      centre + Vec2(18, -4), centre + Vec2(0, 18)};
    c.draw_polygon(body, col, true);
    const std::array<Vec2, 4> facet = {centre + Vec2(-9, -16), centre + Vec2(9, -16), centre + Vec2(4, -4),
                                       centre + Vec2(-4, -4)};
    c.draw_polygon(facet, col.lightened(0.45f), true);
    c.draw_polyline(body, col.darkened(0.3f), 2, true, LineCap::BUTT, true);
    c.draw_circle(centre + Vec2(-6, -10), 2.5f + 1.5f * w, Color(1, 1, 1, 0.9f), true);
}

void RunDraw::bug(Canvas& c, const PlatBug& b, double anim, int land, Color tint) {
    // A dead bug is squashed to a quarter of its height. The scaling is about the foot point, so
    // it stays on the ground.
    const float flat = b.alive ? 1.0f : 0.25f;
    const Vec2 foot(f(b.x), f(b.y));
    c.set_transform(Xform2D::translation(foot).scaled({b.dir > 0 ? 1.0f : -1.0f, flat}));
    bool drawn = false;
    // The first picture that exists wins: the current environment's enemy, the beetle from land 2
    // on, then the ladybug. Each sprite call returns false without drawing when its picture is
    // missing, which lets the chain go on to the shapes.
    if (const PlatEnv* e = Look::env(); e && Look::env_tex("enemy"))
        drawn = Look::sprite_fit(c, e->enemy, {0, 0}, 64, tint);
    if (!drawn && land >= 2) drawn = Look::sprite(c, "bug_beetle", {0, 0}, 52, tint);
    if (!drawn) drawn = Look::sprite(c, "bug_ladybug", {0, 0}, 52, tint);
    if (!drawn) {
        // The drawing faces -x.
        c.set_transform(Xform2D::translation(foot).scaled({b.dir > 0 ? -1.0f : 1.0f, flat}));
        drawn_ladybug(c, anim, tint);
    }
    c.reset_transform();
}

void RunDraw::wasp(Canvas& c, Vec2 p, double anim) {
    if (Look::tex("bug_bee")) {
        Look::sprite(c, "bug_bee", {p.x, f(p.y + 28 + 3 * std::sin(9 * anim + 0.01 * p.x))}, 58, Color(),
                     true);
        return;
    }
    // flap stays within 0.5 either way, so the half-heights run from 5 to 11 in opposite phase:
    // one wing is tallest when the other is lowest.
    const float flap = f(0.5 * std::sin(40 * anim));
    wing(c, p + Vec2(-4, -14), 14, 8 + 6 * flap);
    wing(c, p + Vec2(6, -14), 14, 8 - 6 * flap);
    const Color body = rgb(0xffd23a);
    c.draw_circle(p, 17, body, true);
    c.draw_circle(p + Vec2(-16, -2), 10, body, true);
    for (float x : {-4.0f, 6.0f, 15.0f}) c.draw_line(p + Vec2(x, -14), p + Vec2(x, 14), INK, 5, true);
    c.draw_circle(p + Vec2(-20, -4), 3, INK, true);
    const std::array<Vec2, 3> sting = {p + Vec2(16, -3), p + Vec2(30, 0), p + Vec2(16, 4)};
    c.draw_polygon(sting, INK, true);
}

void RunDraw::flames(Canvas& c, const PlatJet& j, int frame, double anim) {
    const int ph = Sim::jet_phase(j, frame) - Sim::FIRE_ON;
    // The column reaches full height 8 frames after the fire starts: ph = 4 gives half of it. The
    // clamp holds it at full height from then on.
    const double grow = std::clamp(ph / 8.0, 0.0, 1.0);
    const double tall = Sim::FIRE_TALL * 64 * grow;
    const double cx = j.tx * 64.0 + 32, base = j.ty * 64.0;
    for (int k = 0; k <= 6; ++k) {
        const double q = k / 6.0;
        const Vec2 at(f(cx + 4 * q * std::sin(14 * anim + k)), f(base - q * tall));
        // From base to tip the discs narrow from 26 to 12 pixels, each flickering between 0.55 and
        // 1.05 of that, while the colour goes from orange to yellow and thins out.
        const double r = (26 - 14 * q) * (0.8 + 0.25 * std::sin(22 * anim + 1.7 * k));
        c.draw_circle(at, f(r), Color(1, f(0.35 + 0.5 * q), 0.1f, f(0.9 - 0.4 * q)), true);
    }
    c.draw_circle({f(cx), f(base - 8)}, 20, Color(1, 0.95f, 0.6f, 0.9f), true);
}

cave::RigState RunDraw::rig_state(const RunFlow& fl) {
    cave::RigState st;
    st.walk = fl.rig_walk;
    st.phase = fl.rig_phase;
    st.air = fl.rig_air;
    st.happy = fl.mode == RunMode::done ? 1 : 0;
    st.t = fl.anim;
    return st;
}

void RunDraw::hero(Canvas& c, const RunFlow& fl, const cave::HeroRig* rig) {
    const Sim& s = fl.sim;
    Vec2f at = fl.shown_pos();
    // Without a loaded rig a plain box stands in for the hero; it is drawn before the state checks
    // below, so it shows in every state.
    if (!rig || !rig->loaded) {
        c.draw_rect({{at.x - 18, at.y - 66}, {36, 66}}, rgb(0xc08a4a));
        return;
    }
    if (s.state == PlatState::dead) return;
    if (s.state == PlatState::pipe) {
        // Each half of a pipe trip takes 0.45 s. In phase 0 the hero sinks from pos, 33 pixels
        // down at 0.225 s; afterwards he rises 66 pixels, starting 4 below pipe_to.
        const float q = f(std::clamp(s.state_t / 0.45, 0.0, 1.0));
        at = s.pipe_phase == 0 ? Vec2f{s.pos.x, s.pos.y + 66 * q}
                               : Vec2f{s.pipe_to.x, s.pipe_to.y - 66 * q + 4};
    }
    // Blinks while invulnerable, switching every 1/14 s: an invuln_t of 1.0 gives 14, even and
    // hidden, and 0.95 gives 13, odd and shown. This applies in the play state only.
    if (s.state == PlatState::play && s.invuln_t > 0 && static_cast<int>(s.invuln_t * 14) % 2 == 0) return;
    // The shadow lies flat on the ground: the disc squashed to a third of its height.
    c.set_transform(Xform2D::translation({at.x, at.y + 2}).scaled({1, 0.3f}));
    c.draw_circle({0, 0}, 20, Color(0, 0, 0, 0.18f), true);
    c.reset_transform();
    // The sign of facing goes into the horizontal scale only, so a negative value mirrors the rig
    // without turning it upside down.
    const float k = 0.8f * static_cast<float>(s.facing);
    rig->draw(c, rig_state(fl), Xform2D::translation({at.x, at.y + 2}).scaled({k, 0.8f}));
}

void RunDraw::particles(Canvas& c, const std::vector<Particle>& list) {
    for (const Particle& q : list) {
        // a is the share of l left out of m. At one half, the particle has 0.75 of its radius and
        // half its alpha.
        const float a = f(std::clamp(q.l / q.m, 0.0, 1.0));
        c.draw_circle(q.p, f(q.s) * (0.5f + 0.5f * a), q.c.with_alpha(q.c.a * a), true);
    }
}

void RunDraw::night_lights(Canvas& c, const RunFlow& fl) {
    const Vec2f h = fl.shown_pos();
    // The discs share a centre, so their faint alphas add up inwards: about 0.04 at the rim and
    // 0.15 where all four overlap.
    for (float r : {160.0f, 124.0f, 88.0f, 52.0f})
        c.draw_circle({h.x, h.y - 34}, r, Color(1, 0.95f, 0.7f, 0.04f), true);
    const Vec2 half = fl.half_view();
    const double anim = fl.anim;
    for (int i = 0; i < 18; ++i) {
        // Fireflies have a fixed home from hash2 and slide against the camera at 0.9 of its speed.
        // They wrap over the view width plus 200, shifted by 100: for half.x = 640, bx runs from
        // -100 to 1380 across a view of 1280, so the jump from one side to the other happens off
        // screen.
        const double bx =
            floor_mod(Look::hash2(i, 31) * 3000 - 0.9 * fl.cam.x + 40 * std::sin(0.5 * anim + i),
                      2 * half.x + 200) -
            100;
        // A share of the view's height from 0.35 to 0.85, so the fireflies keep to the middle and
        // lower part even with the 0.04 sway added below.
        const double by = 0.35 + 0.5 * Look::hash2(i, 32);
        const Vec2 p(f(fl.cam.x - half.x + bx),
                     f(fl.cam.y - half.y + (by + 0.04 * std::sin(1.3 * anim + i)) * 2 * half.y));
        const float pulse = f(0.5 + 0.5 * std::sin(2.4 * anim + 1.9 * i));
        c.draw_circle(p, 14, Color(0.8f, 1, 0.4f, 0.1f * pulse), true);
        c.draw_circle(p, 4, Color(0.9f, 1, 0.5f, 0.35f + 0.6f * pulse), true);
    }
}

// --- heads-up layer ----------------------------------------------------------

void RunDraw::heart(Canvas& c, Vec2 centre, float r, bool full) {
    if (const TextureRef pic = Look::tex("heart")) {
        c.draw_texture_rect(pic, {centre - Vec2(1.15f * r, 1.1f * r), {2.3f * r, 2.2f * r}},
                            full ? Color() : Color(0.25f, 0.2f, 0.25f, 0.5f));
        return;
    }
    const Color col = full ? rgb(0xff4d6d) : Color(0.2f, 0.1f, 0.15f, 0.55f);
    c.draw_circle(centre + Vec2(-0.5f * r, -0.2f * r), 0.62f * r, col, true);
    c.draw_circle(centre + Vec2(0.5f * r, -0.2f * r), 0.62f * r, col, true);
    const std::array<Vec2, 3> tip = {centre + Vec2(-1.08f * r, 0), centre + Vec2(1.08f * r, 0),
                                     centre + Vec2(0, 1.15f * r)};
    c.draw_polygon(tip, col, true);
    if (full) c.draw_circle(centre + Vec2(-0.6f * r, -0.4f * r), 0.18f * r, Color(1, 1, 1, 0.7f), true);
}

void RunDraw::hud(Canvas& c, const RunFlow& fl, Font* font) {
    const Vec2 vp = fl.vp;
    // Every slot is drawn, lost hearts as dim ones: with 2 hearts left, the slots at x = 40 and 90
    // are full and the rest are dim.
    for (int i = 0; i < Sim::HEARTS; ++i) heart(c, {40.0f + 50.0f * i, 40}, 18, i < fl.sim.hearts);
    const Vec2 gc(vp.x - 70, 40);
    if (const TextureRef pic = Look::tex("gem_0")) {
        c.draw_texture_rect(pic, {gc - Vec2(24, 26), {48, 48}});
    } else {
        const std::array<Vec2, 5> body = {gc + Vec2(-16, -3), gc + Vec2(-8, -14), gc + Vec2(8, -14),
                                          gc + Vec2(16, -3), gc + Vec2(0, 16)};
        c.draw_polygon(body, GEM_COLOURS[0], true);
    }
    // Hearts and the gem icon need no font, so they still show without one; all the text below is
    // skipped.
    if (!font) return;
    TextStyle count;
    count.size = 36;
    count.color = Color(1, 0.97f, 0.85f);
    count.outline_size = 8;
    count.outline_color = Color(0, 0, 0, 0.85f);
    count.align = TextAlign::RIGHT;
    count.box_width = 140;
    // The box ends at vp.x - 90, beside the gem icon, and the text is right-aligned, so a longer
    // count grows to the left, away from the icon.
    c.draw_text(*font, {vp.x - 230, 52}, fl.gem_count_text(), count);
    if (fl.mode != RunMode::intro) return;
    // Fully opaque for the first second of the intro, then gone over half a second: mode_t = 1.25
    // gives 0.5, and from 1.5 on nothing is drawn.
    const float a = f(std::clamp(1 - (fl.mode_t - 1) / 0.5, 0.0, 1.0));
    if (a <= 0) return;
    TextStyle title;
    title.size = 56;
    title.color = Color(1, 0.93f, 0.55f, a);
    title.outline_size = 12;
    title.outline_color = Color(0, 0, 0, 0.8f * a);
    title.direction = TextDirection::RTL;
    title.align = TextAlign::CENTER;
    title.box_width = vp.x;
    // A long environment-world title shrinks to stay inside the view.
    const std::string text = fl.intro_title();
    // Width is taken as proportional to size: a title 1600 wide in a view of 1280 goes from size
    // 56 to 56 * 1240 / 1600 = 43.4, leaving 20 pixels on each side.
    if (const float w = font->measure(text, title).x; w > vp.x - 40) title.size *= (vp.x - 40) / w;
    c.draw_text(*font, {0, 0.36f * vp.y}, text, title);
    // The copy keeps the right-to-left direction, centring and box width; the size is set anew, so
    // a shrunken title does not shrink this line.
    TextStyle line = title;
    line.size = 34;
    line.color = Color(1, 1, 1, a);
    line.outline_size = 8;
    c.draw_text(*font, {0, 0.36f * vp.y + 64}, fl.intro_line(), line);
}

}  // namespace zumro::plat
