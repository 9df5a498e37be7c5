/*
 * Paints the scenery of a level, that is the sky, trees, bushes and flowers, from pictures where
 * they can be loaded and from plain canvas shapes where they cannot. Picture lookups go through
 * Look::tex, which keeps each result, misses included, in one process-wide State. That State also
 * holds the environment picked by set_world, whose background and props take precedence over the
 * land's own. The sky is laid from back to front, so the order of its steps decides what covers
 * what. Scenery that looks random comes from hash2 or from the tile column, so equal arguments
 * give the same picture without stored positions. The State has no lock, so calls must not overlap
 * between threads.
 */
#include "platformer/look.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "engine/texture.h"
#include "scripts/assets.h"

namespace zumro::plat {

namespace {

constexpr double PI = std::numbers::pi;

// Takes 0xRRGGBB and gives channels from 0 to 1: 0xff6fa0 becomes about (1, 0.435, 0.627). Being
// constexpr, it can also fill constant tables.
constexpr Color rgb(uint32_t v, float a = 1) {
    return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

// x modulo m, in [0, m).
double floor_mod(double x, double m) {
    // Rounding down rather than toward zero keeps negative positions in range: x = -1, m = 64
    // gives -1 + 64 = 63, where fmod would give -1.
    double r = x - m * std::floor(x / m);
    // For a tiny negative x, such as -1e-20, the sum rounds to exactly m, which is outside the
    // range, so it is folded to 0.
    return r >= m || r < 0 ? 0 : r;
}

// Braced initialisers reject an implicit double to float conversion, so the double arithmetic
// below is narrowed through this.
float f(double v) {
    return static_cast<float>(v);
}

// --- process-wide state ---------------------------------------------------

struct State {
    // The transparent comparator lets tex() search with a string_view without building a string
    // first.
    std::map<std::string, LookPicture, std::less<>> tex;  // an empty ref: looked for, not found
    // Not owned; null means no environment is in force and the land's own scenery is used.
    const PlatEnv* env = nullptr;
    Look::Loader loader;
    // Each hill_band call clears and refills this, so its contents hold only until the next call,
    // while its capacity is kept between frames.
    std::vector<Vec2> scratch;  // hill outlines, reused
};

// Built on the first call, which avoids any dependence on the order in which static objects are
// initialised.
State& state() {
    static State s;
    return s;
}

// The shared pointer travels with the ref, so the texture lives as long as the cached picture
// does. A failed load gives an empty picture, which tex() takes as missing.
LookPicture load_from_files(const std::string& res_path) {
    auto t = std::make_shared<Texture>(Assets::load_texture(res_path));
    if (!t->ok()) return {};
    return {t->ref(), t};
}

// --- drawing helpers ----------------------------------------------------

// Draws a prop in its own units: x to the right of the foot point, `up`
// above it, all times the size factor, every colour times the tint.
struct Pen {
    // A reference, so a Pen must not outlive the canvas; the draw functions make one on the stack
    // per prop.
    Canvas& c;
    Vec2 p;
    float s;
    Color tint;

    // Canvas y grows downward while prop heights grow upward, hence the minus. With p = (100, 500)
    // and s = 2, the local point (-7, 46) lands on (86, 408).
    Vec2 at(float x, float up) const { return {p.x + x * s, p.y - up * s}; }
    Color col(uint32_t hex) const { return Look::tinted(rgb(hex), tint); }
    Color col(Color raw) const { return Look::tinted(raw, tint); }

    void disc(float x, float up, float r, Color k) const { c.draw_circle(at(x, up), r * s, k, true); }
    // A rectangle w wide from x, from `up` to up + h.
    void bar(float x, float up, float w, float h, Color k) const {
        // A canvas rectangle starts at its top left corner, so the corner is taken at up + h and
        // the size runs down from there.
        c.draw_rect({at(x, up + h), {w * s, h * s}}, k);
    }
    void line(Vec2 a, Vec2 b, float w, Color k, LineCap cap = LineCap::BUTT) const {
        c.draw_line(at(a.x, a.y), at(b.x, b.y), k, w * s, true, cap);
    }
    void poly(std::span<const Vec2> local, Color k) const {
        // A fixed buffer spares an allocation per shape but limits an outline to 24 points;
        // further ones are dropped. The largest outline here is the 13-point mushroom cap.
        std::array<Vec2, 24> pts;
        size_t n = std::min(local.size(), pts.size());
        for (size_t i = 0; i < n; ++i) pts[i] = at(local[i].x, local[i].y);
        c.draw_polygon(std::span<const Vec2>(pts.data(), n), k, true);
    }
    void poly(std::initializer_list<Vec2> local, Color k) const {
        poly(std::span(local.begin(), local.size()), k);
    }
    void polyline(std::span<const Vec2> local, float w, Color k, LineCap cap) const {
        // The limit is 16 points here, and the longest line drawn is a palm trunk or frond with 9.
        std::array<Vec2, 16> pts;
        size_t n = std::min(local.size(), pts.size());
        for (size_t i = 0; i < n; ++i) pts[i] = at(local[i].x, local[i].y);
        c.draw_polyline(std::span<const Vec2>(pts.data(), n), k, w * s, true, cap);
    }
};

// The drawn cloud: five discs over a flat base.
void cloud_discs(Canvas& c, float x, float y, float sc, Color k) {
    struct D {
        float dx, dy, r;
    };
    // Unlike the Pen props, dy grows downward here. The lowest disc reaches 12 + 20 = 32 below the
    // centre, which is where cloud_base puts its lower edge, so the two shapes end level.
    static constexpr D DISCS[5] = {{-34, 4, 26}, {0, -6, 34}, {36, 2, 28}, {66, 10, 20}, {-62, 12, 20}};
    for (const D& d : DISCS) c.draw_circle({x + d.dx * sc, y + d.dy * sc}, d.r * sc, k, true);
}

void cloud_base(Canvas& c, float x, float y, float sc, Color k) {
    c.draw_rect({{x - 62 * sc, y + 6 * sc}, {128 * sc, 26 * sc}}, k);
}

// A band of hills: one filled outline through x = 0, 24, ... up to W + 24,
// closed along the bottom edge.
void hill_band(Canvas& c, float W, float H, double offset, double base, double amp, double freq, double seed,
               Color k) {
    std::vector<Vec2>& pts = state().scratch;
    pts.clear();
    for (int i = 0;; ++i) {
        double x = 24.0 * i;
        // The last multiple of 24 not above W + 24 is greater than W, so the outline passes the
        // right edge. For W = 1280 the last sample is at 1296 and the closing edge runs to (1304,
        // H), out of view.
        if (x > W + 24) break;
        // Sampling at x + offset moves the hills left as the offset grows, while the sample points
        // stay fixed on the screen.
        double u = x + offset;
        // The two factors range over 0.1 to 1 and 0.2 to 1, so the crest stays between 0.02 * amp
        // and amp above base. With amp = 90 that is 1.8 to 90 px, so a band has no holes down to
        // its base.
        double y = base - amp * (0.55 + 0.45 * std::sin(3.1 * freq * u + seed)) *
                              (0.6 + 0.4 * std::sin(freq * u + 1.3 * seed));
        pts.emplace_back(f(x), f(y));
    }
    pts.emplace_back(W + 24, H);
    pts.emplace_back(0, H);
    c.draw_polygon(pts, k, true);
}

// --- drawn props --------------------------------------------------------

void round_tree(const Pen& d, const LandPalette& pal) {
    Color leaf = d.col(pal.leaf);
    d.bar(-7, 0, 14, 46, d.col(0x8a5a2b));
    d.disc(0, 62, 34, leaf);
    d.disc(-22, 46, 24, leaf);
    d.disc(22, 46, 24, leaf);
    d.disc(-8, 72, 16, d.col(pal.leaf.lightened(0.25f)));
}

void forest_tree(const Pen& d) {
    d.poly({{-13, 0}, {13, 0}, {8, 96}, {-8, 96}}, d.col(0x7a4a24));
    d.bar(-6, 0, 5, 90, d.col(rgb(0x7a4a24).lightened(0.18f)));
    Color dark = d.col(0x23925a), light = d.col(0x3cbf7a);
    d.disc(-36, 92, 32, dark);
    d.disc(36, 92, 32, dark);
    // The crown is drawn after the trunk and reaches down to 112 - 44 = 68, which hides the
    // trunk's flat top at 96.
    d.disc(0, 112, 44, dark);
    d.disc(-12, 128, 22, light);
    d.disc(22, 108, 14, light);
    Color berry = d.col(0xff4d5e);
    for (Vec2 b : {Vec2(-34, 84), Vec2(-6, 98), Vec2(28, 128), Vec2(40, 82)}) d.disc(b.x, b.y, 4.5f, berry);
}

void palm(const Pen& d) {
    // The trunk bows up to 16 px to the left in the middle.
    std::array<Vec2, 9> trunk;
    for (int j = 0; j < 9; ++j) {
        float s = j / 8.0f;
        // At s = 0.5 the point is (7 - 16, 60) = (-9, 60); at s = 1 the sine is practically zero
        // and the trunk ends at the point (14, 120) from which the fronds start.
        trunk[static_cast<size_t>(j)] = {14 * s - 16 * std::sin(std::numbers::pi_v<float> * s), 120 * s};
    }
    d.polyline(trunk, 12, d.col(0xa8703a), LineCap::ROUND);
    const Vec2 top(14, 120);
    Color frond = d.col(0x3fb35a);
    for (int j = 0; j < 6; ++j) {
        float a = (j - 2.5f) * 0.52f;  // from straight up
        Vec2 dir(std::sin(a), std::cos(a));
        // The more a frond leans, the more it sags. The outermost ones, at 1.3 radians, drop about
        // 59 and end some 40 below the top, while the innermost end about 34 above it.
        float drop = 24 + 36 * std::fabs(std::sin(a));
        Vec2 mid = top + dir * 36.0f + Vec2(0, 10), tip = top + dir * 70.0f - Vec2(0, drop);
        // A smooth arc through the raised middle point to the tip.
        Vec2 ctrl = 2.0f * mid - 0.5f * (top + tip);
        std::array<Vec2, 9> pts;
        for (int i = 0; i <= 8; ++i) {
            float u = i / 8.0f;
            // A quadratic Bezier curve: at u = 0.5 the weights are 0.25, 0.5 and 0.25, and with
            // ctrl chosen as above the sum is exactly mid.
            pts[static_cast<size_t>(i)] = (1 - u) * (1 - u) * top + 2 * u * (1 - u) * ctrl + u * u * tip;
        }
        d.polyline(pts, 9, frond, LineCap::ROUND);
    }
    Color nut = d.col(0x8a5a2a);
    d.disc(top.x - 6, top.y - 6, 6, nut);
    d.disc(top.x + 6, top.y - 4, 6, nut);
}

void cactus(const Pen& d) {
    Color body = d.col(0x3fae5a);
    const Vec2 left[3] = {{-8, 58}, {-24, 58}, {-24, 76}};
    const Vec2 right[3] = {{8, 48}, {24, 48}, {24, 68}};
    d.polyline(left, 10, body, LineCap::ROUND);
    d.polyline(right, 10, body, LineCap::ROUND);
    // Drawn after the arms so that it covers their inner ends.
    d.bar(-11, 0, 22, 77, body);
    d.disc(0, 77, 11, body);
    d.line({0, 4}, {0, 80}, 4, d.col(0x66d17e), LineCap::ROUND);
    d.disc(0, 88, 5, d.col(0xff6fa0));
}

void pine(const Pen& d) {
    d.bar(-6, 0, 12, 26, d.col(0x7a4a2a));
    Color needles = d.col(0x2f9a7a), snow = d.col(0xf5fbff);
    constexpr float BASES[4] = {22, 52, 82, 112}, HALF[4] = {44, 35, 26, 17};
    for (int k = 0; k < 4; ++k) {
        // Each tier is 46 high and the next begins 30 higher, so they overlap by 16: the first
        // spans 22 to 68, the second starts at 52. Drawing from the bottom up lets each tier cover
        // the tip of the one below.
        float b = BASES[k], hw = HALF[k], apex = b + 46;
        d.poly({{-hw, b}, {hw, b}, {0, apex}}, needles);
        // The cap: the upper part of the same triangle, 0.62 as wide.
        float cb = apex - 46 * 0.62f, cw = hw * 0.62f;
        d.poly({{-cw, cb}, {cw, cb}, {0, apex}}, snow);
    }
}

void candy_tree(const Pen& d) {
    d.bar(-4, 0, 8, 80, d.col(0xf4efe6));
    constexpr float RADII[4] = {32, 24, 16, 8};
    // Rings come from stacking ever smaller discs on one centre, so the largest must be drawn
    // first.
    for (int k = 0; k < 4; ++k) d.disc(0, 98, RADII[k], d.col(k % 2 == 0 ? 0xff7ac8 : 0xffd0ea));
}

void round_bush(const Pen& d, const LandPalette& pal) {
    d.disc(-14, 12, 15, d.col(pal.leaf));
    d.disc(0, 18, 19, d.col(pal.leaf.lightened(0.15f)));
    d.disc(15, 11, 14, d.col(pal.leaf));
}

void mushrooms(const Pen& d) {
    struct M {
        float x, s;
    };
    // Each size multiplies the shape's own units and the Pen scales the result again, so the three
    // keep their proportions at any prop size.
    static constexpr M ALL[3] = {{-16, 0.8f}, {2, 1.1f}, {18, 0.7f}};
    Color stem = d.col(0xf6ead2), cap = d.col(0xff4f4f), dot = d.col(0xffffff);
    for (const M& m : ALL) {
        d.bar(m.x - 4 * m.s, 0, 8 * m.s, 16 * m.s, stem);
        // A half dome 32 wide sitting on the stem.
        std::array<Vec2, 13> dome;
        // Angles run from 0 to pi, and closing the polygon joins the ends into the flat underside.
        // With s = 1.1 the cap spans 15.4 to 33 and the stem reaches 17.6, so no gap shows between
        // them.
        for (int i = 0; i <= 12; ++i) {
            float a = std::numbers::pi_v<float> * i / 12;
            dome[static_cast<size_t>(i)] = {m.x + 16 * m.s * std::cos(a), 14 * m.s + 16 * m.s * std::sin(a)};
        }
        d.poly(dome, cap);
        d.disc(m.x - 6 * m.s, 21 * m.s, 2.6f * m.s, dot);
        d.disc(m.x + 5 * m.s, 25 * m.s, 2.2f * m.s, dot);
    }
}

void dry_rocks(const Pen& d) {
    Color stone = d.col(0xc49a6c);
    d.disc(-15, 8, 12, stone);
    d.disc(0, 11, 16, d.col(rgb(0xc49a6c).lightened(0.12f)));
    d.disc(17, 6, 10, stone);
}

void snowman(const Pen& d) {
    Color rim = d.col(0xc9ddf2), white = d.col(0xffffff), coal = d.col(0x22222a);
    // Each ball: the rim colour shows as a shaded edge below and to the right.
    d.disc(0, 21, 21, rim);
    // The offset centre is about 2.1 away and the radius 2.5 less than the rim's, so the white
    // disc stays just inside the rim on the upper left.
    d.disc(-1.5f, 22.5f, 18.5f, white);
    d.disc(0, 50, 15, rim);
    d.disc(-1, 51, 12.8f, white);
    d.disc(-5, 54, 2.2f, coal);
    d.disc(5, 54, 2.2f, coal);
    d.poly({{0, 51}, {12, 48.5f}, {0, 46.5f}}, d.col(0xff8a2a));
    for (float y : {34.0f, 24.0f, 14.0f}) d.disc(0, y, 2.4f, coal);
    Color hat = d.col(0xd94a4a);
    d.bar(-14, 62, 28, 4, hat);
    d.bar(-9, 65, 18, 15, hat);
}

void snow_mound(const Pen& d) {
    d.disc(-16, 4, 14, d.col(0xd6e8fa));
    d.disc(0, 6, 20, d.col(0xffffff));
    d.disc(17, 3, 12, d.col(0xe8f3ff));
}

void crystals(const Pen& d) {
    struct S {
        float x, h;
        uint32_t col;
    };
    static constexpr S ALL[3] = {{-16, 26, 0x8fd8ff}, {0, 40, 0xc6a8ff}, {16, 22, 0xffb3e6}};
    for (const S& s : ALL) {
        float shoulder = s.h - 9;
        d.poly({{s.x - 8, 0}, {s.x + 8, 0}, {s.x + 8, shoulder}, {s.x, s.h}, {s.x - 8, shoulder}},
               d.col(s.col));
        // The right half is painted again in a darker shade over the whole crystal, so this must
        // follow the full outline.
        d.poly({{s.x, 0}, {s.x + 8, 0}, {s.x + 8, shoulder}, {s.x, s.h}}, d.col(rgb(s.col).darkened(0.15f)));
    }
}

void drawn_flower(Canvas& c, Vec2 p, Color col, double t, Color tint) {
    // The phase depends on p.x, so neighbouring flowers do not swing together. The head moves at
    // most 2 px to either side and the foot of the stem stays put.
    float sway = f(2 * std::sin(2 * t + 0.05 * p.x));
    Vec2 head(p.x + sway, p.y - 18);
    c.draw_line(p, {p.x + sway, p.y - 16}, Look::tinted(rgb(0x3a9a3a), tint), 2.5f, true);
    Color petal = Look::tinted(col, tint);
    for (int j = 0; j < 5; ++j) {
        // Starting at minus a quarter turn puts the first petal straight up, as canvas y points
        // down.
        float a = -std::numbers::pi_v<float> / 2 + 2 * std::numbers::pi_v<float> * j / 5;
        c.draw_circle(head + 5.5f * Vec2(std::cos(a), std::sin(a)), 4.4f, petal, true);
    }
    c.draw_circle(head, 3.6f, Look::tinted(rgb(0xffe27a), tint), true);
}

// The tile column of a foot point.
int64_t column_of(Vec2 p) {
    // The floor matters left of zero: x = -1 belongs to column -1, whereas a plain cast would put
    // it in column 0 and make that column twice as wide.
    return static_cast<int64_t>(std::floor(p.x / 64.0f));
}

// c modulo m, in [0, m).
int64_t col_mod(int64_t c, int64_t m) {
    // The C++ remainder takes the sign of c: -3 % 2 is -1, then -1 + 2 = 1. The result can index
    // an array as long as m is positive.
    return ((c % m) + m) % m;
}

}  // namespace

// --- tables ---------------------------------------------------------------

// clang-format off
const std::array<LandPalette, Look::LANDS_COUNT> Look::PALETTES = {{
    //  top           top2          soil          soil2         stone         leaf          hill_far      hill_near
    {rgb(0x63d63e), rgb(0x9af06a), rgb(0xb06a31), rgb(0xcf8a45), rgb(0x9a8fb5), rgb(0x3fae4f), rgb(0x9be3c0), rgb(0x62cc8a),
     {rgb(0xff6fa0), rgb(0xffd84a), rgb(0xffffff), rgb(0xff9a3c)}},  // meadow
    {rgb(0x3fc58a), rgb(0x72e6ad), rgb(0x8a5230), rgb(0xa96a3d), rgb(0x8da0a8), rgb(0x2a9e63), rgb(0x5fb89a), rgb(0x2f9a6c),
     {rgb(0xff8de0), rgb(0xb8ff6a), rgb(0xffe36a), rgb(0x8fd8ff)}},  // forest
    {rgb(0xf4cf6a), rgb(0xffe9a0), rgb(0xd6893f), rgb(0xeaa857), rgb(0xb98d6e), rgb(0x5fae48), rgb(0xf6cf86), rgb(0xe6a45a),
     {rgb(0xff5c7a), rgb(0xffb13d), rgb(0xffffff), rgb(0xff7ad9)}},  // desert
    {rgb(0xf3fbff), rgb(0xffffff), rgb(0x7a9fcb), rgb(0x98bbe0), rgb(0x9fb4d4), rgb(0x3d8f84), rgb(0xe2eefa), rgb(0xbcd5ee),
     {rgb(0x9ad7ff), rgb(0xffffff), rgb(0xffb3e6), rgb(0xc6b3ff)}},  // snow mountains
    {rgb(0xff9ad8), rgb(0xffc2ec), rgb(0xa780ff), rgb(0xc3a2ff), rgb(0x8f8fd6), rgb(0x7e6be0), rgb(0xffcdf0), rgb(0xe9acff),
     {rgb(0xfff36a), rgb(0x6affd5), rgb(0xffffff), rgb(0xff7a9a)}},  // cloud islands
}};

// The names are matched exactly by sky() and by the tests in draw_sky. The first entry doubles as
// the fallback, so it must stay the plain day sky.
const std::array<SkyTheme, 4> Look::SKIES = {{
    // name    top            bot            far            near           cloud                tint
    //         orb_glow                stars  background tint
    {"day",   rgb(0x46b0ff), rgb(0xdff6ff), rgb(0x9be3c0), rgb(0x62cc8a), {1, 1, 1},           {1, 1, 1},
              {1, 0.95f, 0.6f, 0.35f}, false, {1, 1, 1}},
    {"dawn",  rgb(0x6f95e8), rgb(0xffdcb8), rgb(0xa8dcc0), rgb(0x70c898), {1, 0.9f, 0.88f},    {1, 0.94f, 0.9f},
              {1, 0.8f, 0.5f, 0.35f},  false, {1, 0.9f, 0.84f}},
    {"dusk",  rgb(0x5d4fc8), rgb(0xffc178), rgb(0xb07bb8), rgb(0x7c5aa6), {1, 0.82f, 0.78f},   {1, 0.9f, 0.82f},
              {1, 0.6f, 0.35f, 0.4f},  false, {1, 0.78f, 0.7f}},
    {"night", rgb(0x0c1245), rgb(0x3a4aa6), rgb(0x27357f), rgb(0x1d2a66), {0.3f, 0.35f, 0.66f}, {0.66f, 0.72f, 1},
              {0.8f, 0.85f, 1, 0.3f},  true,  {0.36f, 0.42f, 0.78f}},
}};
// clang-format on

const SkyTheme& Look::sky(std::string_view theme) {
    // An unknown theme gets the day sky, so the caller always has a valid reference.
    for (const SkyTheme& s : SKIES)
        if (s.name == theme) return s;
    return SKIES[0];
}

// Keeps any land number within the palette table; the draw functions rely on it before they index
// or switch on land.
int Look::clamp_land(int land) {
    return std::clamp(land, 0, LANDS_COUNT - 1);
}

const LandPalette& Look::palette(int land) {
    return PALETTES[static_cast<size_t>(clamp_land(land))];
}

// --- pictures -------------------------------------------------------------

TextureRef Look::tex(std::string_view name) {
    State& s = state();
    // A hit may be an empty ref recorded for a missing picture, which saves trying the files again
    // on every frame. A picture that turns up later is therefore seen only after reset().
    if (auto it = s.tex.find(name); it != s.tex.end()) return it->second.ref;
    // The two branches differ in value category, so the result is a temporary copy of the loader,
    // kept alive by the reference until the function ends.
    const Loader& load = s.loader ? s.loader : Loader(load_from_files);
    LookPicture found;
    // A usable .png wins, and the .jpg is not tried after it.
    for (const char* ext : {".png", ".jpg"}) {
        std::string path = "res://art/plat/";
        path.append(name).append(ext);
        LookPicture pic = load(path);
        // A picture without width or height counts as missing: nothing could
        // be scaled to it (the background's repeat would divide by zero).
        if (pic.ref) {
            found = std::move(pic);
            break;
        }
    }
    // Copied out before found is moved into the cache; the cached picture then keeps the texture
    // behind the ref alive.
    TextureRef ref = found.ref;
    s.tex.emplace(std::string(name), std::move(found));
    return ref;
}

TextureRef Look::env_tex(std::string_view key) {
    const PlatEnv* e = state().env;
    // With no environment, or an unknown key, the empty ref tells the caller to use the land's own
    // picture.
    if (!e) return {};
    if (key == "bg") return tex(e->bg);
    if (key == "ground") return tex(e->ground);
    if (key == "enemy") return tex(e->enemy);
    return {};
}

void Look::set_loader(Loader loader) {
    // Names already cached keep their earlier result until reset(). An empty loader brings back
    // loading from files.
    state().loader = std::move(loader);
}

void Look::reset() {
    // Drops the cache's hold on the textures along with the recorded misses. The loader is kept,
    // so later lookups still go through it.
    state().tex.clear();
    state().env = nullptr;
}

size_t Look::cached_count() {
    // Counts every name looked up since the last reset, including those with no picture.
    return state().tex.size();
}

// --- environment ----------------------------------------------------------

void Look::set_world(int world) {
    // Environment keys start at world 5: world 5 looks up "0" and world 17 looks up "12". The
    // lower worlds have none and show their land's scenery.
    state().env = world >= 5 ? ENVS.find(std::to_string(world - 5)) : nullptr;
}

const PlatEnv* Look::env() {
    return state().env;
}

int Look::land_index(int world) {
    // Worlds 0 to 4 are their own lands and negative ones fall to 0. From 5 on, worlds 5 to 14 use
    // land 0 and the later ones land 1.
    if (world < 5) return std::max(world, 0);
    return world < 15 ? 0 : 1;
}

// --- helpers --------------------------------------------------------------

double Look::hash2(int64_t a, int64_t b, int64_t c) {
    // Products wrap modulo 2^64; the shifts keep the sign.
    uint64_t n = static_cast<uint64_t>(a) * 374761393u + static_cast<uint64_t>(b) * 668265263u +
                 static_cast<uint64_t>(c) * 2147483647u;
    int64_t s = static_cast<int64_t>(n);
    s = static_cast<int64_t>(static_cast<uint64_t>(s ^ (s >> 13)) * 1274126177u);
    // Sixteen bits are kept and divided by 65535, so the result lies in 0 to 1 with both ends
    // possible. Callers that turn it into an index must allow for exactly 1.
    return static_cast<double>((s >> 8) & 65535) / 65535.0;
}

std::string_view Look::flower_picture(Color col) {
    // White gives 7 + 13 + 5 = 25, then 250 % 3 = 1, so the yellow picture. The absolute value
    // keeps the remainder from going negative.
    double sum = std::fabs(7.0 * col.r + 13.0 * col.g + 5.0 * col.b);
    switch (static_cast<int64_t>(sum * 10) % 3) {
        case 0:
            return "flower_red";
        case 1:
            return "flower_yellow";
        default:
            return "flower_blue";
    }
}

namespace {

// The rectangle of a picture w x h standing on p, sunk 2 % of its height.
Rect2 standing(Vec2 p, float w, float h) {
    // Sinking the foot hides a thin transparent margin or uneven lower edge: a picture 100 high
    // spans from p.y - 98 to p.y + 2.
    return {{p.x - w * 0.5f, p.y - h + 0.02f * h}, {w, h}};
}

}  // namespace

bool Look::sprite(Canvas& ci, std::string_view name, Vec2 p, float h, Color tint, bool flip) {
    TextureRef t = tex(name);
    // False means nothing was drawn, which is the caller's cue to draw the prop from shapes.
    if (!t) return false;
    float w = h * static_cast<float>(t.width) / static_cast<float>(t.height);
    ci.draw_texture_rect(t, standing(p, w, h), tint, {.flip_h = flip});
    return true;
}

bool Look::sprite_fit(Canvas& ci, std::string_view name, Vec2 p, float maxdim, Color tint, bool flip) {
    TextureRef t = tex(name);
    if (!t) return false;
    float tw = static_cast<float>(t.width), th = static_cast<float>(t.height);
    // The longer side becomes maxdim and the other follows the aspect: with maxdim 150, a 200 x
    // 100 picture is drawn 150 x 75 and a 100 x 200 one 75 x 150.
    float w = tw >= th ? maxdim : maxdim * tw / th;
    float h = tw >= th ? maxdim * th / tw : maxdim;
    ci.draw_texture_rect(t, standing(p, w, h), tint, {.flip_h = flip});
    return true;
}

// --- the sky --------------------------------------------------------------

void Look::draw_sky(Canvas& ci, Vec2 vp, double cam_x, double t, std::string_view theme, int land) {
    const double W = vp.x, H = vp.y;
    // Written as a negated test so that NaN sizes are turned away as well as zero and negative
    // ones.
    if (!(W > 0 && H > 0)) return;
    const SkyTheme& s = sky(theme);
    land = clamp_land(land);
    // Tested on the sky found, not on the argument, so an unknown theme behaves as day throughout.
    const bool night = s.name == "night", dusk = s.name == "dusk";

    // 1. Gradient.
    ci.draw_rect_gradient({{0, 0}, vp}, s.top, s.top, s.bot, s.bot);

    // 2. Background picture, repeating every two widths, every odd copy mirrored.
    TextureRef bg = env_tex("bg");
    if (!bg) bg = tex("bg_" + std::to_string(land));
    const bool has_bg = static_cast<bool>(bg);
    if (has_bg) {
        // The picture is a tenth taller than the view and aligned with its bottom, so the top
        // tenth of H is cut off.
        double sh = 1.1 * H, sw = sh * bg.width / bg.height;
        // Mirrored neighbours make the pattern repeat after two widths, so wrapping there causes
        // no jump. With sw = 1000 and cam_x = 20000 the offset is 1200, and the first copy is k =
        // 1, mirrored, at x = -200.
        double off = floor_mod(0.06 * cam_x, 2 * sw);
        int64_t k0 = static_cast<int64_t>(std::floor(off / sw));
        // The first copy starts within one width left of the view, so three copies reach beyond 2
        // * sw, enough for any view up to that width.
        for (int64_t k = k0; k <= k0 + 2; ++k) {
            double x = k * sw - off;
            if (x >= W || x + sw <= 0) continue;
            ci.draw_texture_rect(bg, {{f(x), f(H - sh)}, {f(sw), f(sh)}}, s.bg_tint, {.flip_h = k % 2 != 0});
        }
    }

    // 3. Sun or moon.
    const Vec2 orb(f(0.78 * W - 0.01 * cam_x), f((dusk ? 0.46 : 0.2) * H));
    // A background picture replaces the sun but not the moon, which is drawn over it at night.
    if (!has_bg || night) {
        // The discs overlap, so the faint layers add up toward the centre. By day each has alpha
        // 0.35 * 0.35, about 0.12, and under normal blending five of them reach about 0.48.
        Color glow = s.orb_glow.with_alpha(s.orb_glow.a * 0.35f);
        for (float r : {120.0f, 102.0f, 84.0f, 66.0f, 48.0f}) ci.draw_circle(orb, r, glow, true);
    }
    if (night || !has_bg) {
        TextureRef pic = tex(night ? "moon" : "sun");
        if (pic) {
            float w = night ? 130 : 150, half = w / 2;
            float h = w * static_cast<float>(pic.height) / static_cast<float>(pic.width);
            Rect2 r{orb - Vec2(half, half), {w, h}};
            TextureDraw opt;
            if (!night) {
                // The canvas turns a picture about its centre; shift it so that
                // it turns about the orb's point instead.
                opt.rotation = f(0.05 * t);
                Vec2 arm = orb - (r.pos + r.size * 0.5f);
                // The new centre plus the turned arm equals the orb again, so that point stays
                // still. For a square picture the arm is zero and nothing shifts.
                r.pos += arm - Xform2D::rotation(opt.rotation).apply_vector(arm);
            }
            ci.draw_texture_rect(pic, r, Color(), opt);
        } else if (night) {
            // With no moon picture, this dark disc covers the upper right of the innermost glow
            // and leaves a crescent.
            ci.draw_circle(orb + Vec2(14, -8), 40, rgb(0x1a2260), true);
        } else if (s.name == "day") {
            // Only the day sky gets rays; dawn and dusk without a sun picture show the glow alone.
            const Color ray(1, 0.95f, 0.55f, 0.55f);
            for (int i = 0; i < 12; ++i) {
                double a = 2 * PI * i / 12 + 0.2 * t;
                Vec2 d(f(std::cos(a)), f(std::sin(a)));
                ci.draw_line(orb + d * 62.0f, orb + d * 84.0f, ray, 5, true);
            }
        }
    }

    // 4. Stars.
    if (s.stars) {
        for (int i = 0; i < 70; ++i) {
            // Each hash channel fixes one trait of star i: 1 and 2 its place, 3 its twinkling
            // rate, 4 its size. Alpha then swings between 0.35 and 0.95. The camera plays no part,
            // so stars stay still on the screen.
            double tw = 0.5 + 0.5 * std::sin(t * (1 + 2 * hash2(i, 3)) + i);
            ci.draw_circle({f(hash2(i, 1) * W), f(hash2(i, 2) * 0.6 * H)}, f(1 + 1.8 * hash2(i, 4)),
                           Color(1, 1, 0.9f, f(0.35 + 0.6 * tw)), true);
        }
    }

    // 5. Clouds: three layers of six, the nearer ones larger and faster.
    if (!has_bg) {
        struct Cloud {
            float x, y, sc;
            int k;
        };
        std::array<Cloud, 18> clouds;
        for (int L = 0; L < 3; ++L)
            for (int i = 0; i < 6; ++i) {
                // Wrapping over W + 400 and shifting by -200 moves a cloud from one side to the
                // other while it is out of view: the largest scale is 1.35, so a picture reaches
                // at most 135 px from its centre.
                double x =
                    floor_mod(1800 * hash2(i, L, 7) + 400 * L - cam_x * (0.02 + 0.02 * L) - t * (6 + 4 * L),
                              W + 400) -
                    200;
                // The factor 2.99 keeps the picture number within 0 to 2 even when the hash is
                // exactly 1.
                clouds[static_cast<size_t>(L * 6 + i)] = {
                    f(x), f(H * (0.1 + 0.12 * L + 0.07 * hash2(i, L, 9))),
                    f(0.7 + 0.175 * L + 0.3 * hash2(i, L, 11)), static_cast<int>(2.99 * hash2(i, L, 13))};
            }
        // The first picture decides for all: without it every cloud is drawn from shapes, even if
        // the others exist.
        if (TextureRef first = tex("cloud_0")) {
            for (const Cloud& c : clouds) {
                TextureRef pic = c.k == 0 ? first : tex("cloud_" + std::to_string(c.k));
                if (!pic) pic = first;  // a missing second or third cloud: the first one
                float w = 200 * c.sc, h = w * static_cast<float>(pic.height) / static_cast<float>(pic.width);
                ci.draw_texture_rect(pic, {{c.x - w / 2, c.y - 0.55f * h}, {w, h}}, s.cloud);
            }
        } else {
            for (const Cloud& c : clouds) cloud_discs(ci, c.x, c.y, c.sc, s.cloud);
            for (const Cloud& c : clouds) cloud_base(ci, c.x, c.y, c.sc, s.cloud);
        }
    }

    // 6. Hill colours.
    Color far = s.far, near = s.near;
    // The meadow uses the theme's own hill colours; other lands pass theirs through the theme's
    // tint.
    if (land > 0) {
        far = tinted(PALETTES[static_cast<size_t>(land)].hill_far, s.tint);
        near = tinted(PALETTES[static_cast<size_t>(land)].hill_near, s.tint);
    }

    // 7. Cloud islands: a rainbow over low clouds.
    if (land == 4 && !has_bg) {
        static constexpr uint32_t BANDS[7] = {0xff5a6a, 0xff9a3c, 0xffe04a, 0x5ad66a,
                                              0x4ab4ff, 0x8a6aff, 0xd46aff};
        // The centre lies below the view and the angles cover the upper half circle. Each radius
        // is 14 less than the last, equal to the line width, so the bands touch without gaps.
        Vec2 centre(f(0.42 * W - 0.03 * cam_x), f(1.05 * H));
        for (int k = 0; k < 7; ++k)
            ci.draw_arc(centre, f(0.5 * W - 14 * k), f(1.06 * PI), f(1.94 * PI), 63, rgb(BANDS[k], 0.55f), 14,
                        true);
        struct Low {
            float x, y, sc;
        };
        std::array<Low, 9> low;
        for (int i = 0; i < 9; ++i)
            low[static_cast<size_t>(i)] = {
                f(floor_mod(hash2(i, 51) * (W + 400) - 0.15 * cam_x, W + 400) - 200),
                f(H * (0.86 + 0.06 * hash2(i, 52))), f(1.6 + hash2(i, 53))};
        Color white = tinted(Color(1, 1, 1), s.tint);
        for (const Low& c : low) cloud_discs(ci, c.x, c.y, c.sc, white);
        for (const Low& c : low) cloud_base(ci, c.x, c.y, c.sc, white);
    }

    // 8. Snow mountains: falling snow, with or without a background.
    if (land == 3) {
        const Color flake(1, 1, 1, 0.7f);
        for (int i = 0; i < 70; ++i) {
            double x = floor_mod(hash2(i, 41) * W + 30 * std::sin(0.6 * t + i) - 0.05 * cam_x, W);
            // Flakes fall 28 to 68 px per unit of t and re-enter at the top. They are painted
            // before the hills, which cover the lower ones when there is no background picture.
            double y = floor_mod(hash2(i, 42) * H + t * (28 + 40 * hash2(i, 43)), H);
            ci.draw_circle({f(x), f(y)}, f(1.8 + 2.6 * hash2(i, 44)), flake, true);
        }
    }

    // 9. Desert: three pyramids.
    if (land == 2 && !has_bg) {
        // The far hills rise from 0.7 * H and fill everything below, so a pyramid's flat base at
        // 0.72 * H is hidden behind them.
        const float base = f(0.72 * H);
        Color lit = tinted(rgb(0xe8b772), s.tint), shade = tinted(rgb(0xc98f52), s.tint);
        for (int k = 0; k < 3; ++k) {
            float x = f(floor_mod(W * (0.2 + 0.38 * k) - 0.08 * cam_x, W + 500) - 160);
            float sz = 150.0f + 40.0f * (k % 2);
            const Vec2 a[3] = {{x - sz, base}, {x, base - 0.85f * sz}, {x + sz, base}};
            // The shaded side shares the apex and right corner with the lit triangle and is
            // painted over it; its third corner, right of the middle, gives the ridge a slant.
            const Vec2 b[3] = {{x, base - 0.85f * sz}, {x + sz, base}, {x + 0.15f * sz, base}};
            ci.draw_polygon(a, lit, true);
            ci.draw_polygon(b, shade, true);
        }
    }

    // 10. Two bands of hills.
    if (!has_bg) {
        // The far band moves at 0.12 of the camera's speed and the near one at 0.25, which gives
        // the depth. The near band must come second to cover the far one.
        hill_band(ci, f(W), f(H), 0.12 * cam_x, 0.7 * H, 90, 0.0031, 3, far);
        hill_band(ci, f(W), f(H), 0.25 * cam_x, 0.8 * H, 70, 0.0048, 7, near);
    }
}

// --- props ----------------------------------------------------------------

void Look::draw_tree(Canvas& ci, Vec2 p, float sz, int land, Color tint) {
    land = clamp_land(land);
    // The variant and the mirroring depend only on p.x, so a tree keeps its look from frame to
    // frame for an unchanged foot point.
    const int64_t c = column_of(p);
    const bool flip = col_mod(c, 2) == 0;
    if (const PlatEnv* e = env(); e && !e->props.empty()) {
        // Trees alternate between the first two props at most. The list is not empty here, so m is
        // at least 1 and col_mod cannot divide by zero.
        int64_t m = std::min<int64_t>(2, static_cast<int64_t>(e->props.size()));
        int64_t i = col_mod(c, m);
        // A prop whose picture is missing falls through to the land's own tree.
        if (sprite_fit(ci, e->props[static_cast<size_t>(i)], p, 150 * sz, tint, flip)) return;
    }
    // In the desert every third column holds a palm and the rest a cactus, in the picture and the
    // drawn version alike, so a missing picture does not change the kind.
    const bool palm_col = col_mod(c, 3) == 0;
    bool drawn = false;
    switch (land) {
        case 0:
            drawn = sprite(ci, "tree_meadow", p, 190 * sz, tint, flip);
            break;
        case 1:
            drawn = sprite(ci, "tree_forest", p, 175 * sz, tint, flip);
            break;
        case 2:
            drawn =
                palm_col ? sprite(ci, "palm", p, 210 * sz, tint) : sprite(ci, "cactus", p, 125 * sz, tint);
            break;
        case 3:
            drawn = sprite(ci, "pine_snow", p, 190 * sz, tint);
            break;
        default:
            drawn = sprite(ci, "tree_candy", p, 185 * sz, tint, flip);
            break;
    }
    if (drawn) return;
    // Shapes are laid out in pixels for sz = 1, so the size passes straight through as the Pen's
    // scale.
    const Pen d{ci, p, sz, tint};
    switch (land) {
        case 0:
            round_tree(d, PALETTES[0]);
            break;
        case 1:
            forest_tree(d);
            break;
        case 2:
            palm_col ? palm(d) : cactus(d);
            break;
        case 3:
            pine(d);
            break;
        default:
            candy_tree(d);
            break;
    }
}

void Look::draw_bush(Canvas& ci, Vec2 p, float sz, int land, Color tint) {
    land = clamp_land(land);
    const int64_t c = column_of(p);
    const bool flip = col_mod(c, 2) == 0;
    if (const PlatEnv* e = env(); e && !e->props.empty())
        if (sprite_fit(ci, e->props.back(), p, 72 * sz, tint, flip)) return;
    const Pen d{ci, p, sz, tint};
    switch (land) {
        case 0:
            if (!sprite(ci, "bush_meadow", p, 72 * sz, tint, flip)) round_bush(d, PALETTES[0]);
            break;
        case 1:
            if (!sprite(ci, "mushroom_red", p, 70 * sz, tint, flip)) mushrooms(d);
            break;
        case 2:
            if (!sprite(ci, "rocks_dry", p, 52 * sz, tint, flip)) dry_rocks(d);
            break;
        case 3:
            // Columns divisible by four, such as -4, 0 and 4, get a snowman and the others a
            // mound.
            if (col_mod(c, 4) == 0) {
                if (!sprite(ci, "snowman", p, 96 * sz, tint)) snowman(d);
            } else if (!sprite(ci, "snow_mound", p, 46 * sz, tint, flip)) {
                snow_mound(d);
            }
            break;
        default:
            if (!sprite(ci, "crystal_cluster", p, 72 * sz, tint, flip)) crystals(d);
            break;
    }
}

void Look::draw_flower(Canvas& ci, Vec2 p, Color col, double t, Color tint) {
    // Mirrored by whole pixel rather than by tile, so flowers within one tile can face different
    // ways.
    const bool flip = col_mod(static_cast<int64_t>(std::floor(p.x)), 2) == 0;
    // The picture stands still and takes col only as a choice among three; the exact colour and
    // the swaying appear only in the drawn flower.
    if (sprite(ci, flower_picture(col), p, 44, tint, flip)) return;
    drawn_flower(ci, p, col, t, tint);
}

}  // namespace zumro::plat
