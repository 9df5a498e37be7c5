// Draws the hero's puppet parts and pose pictures and writes the puppet's
// definition.
//
//   make_hero_art [--out=classic/art/hero]
//
// Writes OUT/parts/hero_rig.json and OUT/parts/hero_part_<name>.png for
// every part picture, then poses the puppet from those parts (through the
// rig's own solver) and paints the whole-body pose pictures
// OUT/hero_<pose>.png that the cave game shows when the puppet is off.
//
// The hero is a friendly mole miner: golden-brown fur, a pale belly and
// muzzle, a pink nose and paws, a leather vest with brass buttons, a red
// scarf, boots, and an amber helmet with a lamp. Every shape is a signed
// distance painted with a soft edge and a dark outline; the fur strokes are
// placed by a seeded generator, so the output is the same on every run.
// Each picture is written whole or not at all.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "classic/scripts/hero_rig.h"
#include "engine/atomic_file.h"
#include "engine/image.h"
#include "engine/random.h"

using namespace zumro;
using zumro::cave::HeroRig;
using zumro::cave::RigState;

namespace {

constexpr double PI = std::numbers::pi;
constexpr double PPU = 10;         // picture pixels per rig unit
constexpr double OUTLINE = 0.34;   // rig units
constexpr double RIG_SCALE = 1.9;  // the definition's scale: rig units to world pixels
constexpr uint64_t SEED = 0x5a4d524f;

// ---- colours ---------------------------------------------------------------

struct Rgb {
    double r, g, b, a = 1;
};
Rgb scaled(Rgb c, double k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
Rgb mixed(Rgb a, Rgb b, double w) {
    return {a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w, a.a + (b.a - a.a) * w};
}
Rgb alpha(Rgb c, double a) {
    return {c.r, c.g, c.b, a};
}

const Rgb INK{0.17, 0.1, 0.06};
const Rgb FUR{0.62, 0.43, 0.26};
const Rgb BELLY{0.86, 0.7, 0.52};
const Rgb MUZZLE{0.9, 0.74, 0.58};
const Rgb PINK{0.95, 0.62, 0.62};
const Rgb NOSE{0.9, 0.42, 0.48};
const Rgb VEST{0.38, 0.23, 0.12};
const Rgb BELT{0.26, 0.15, 0.08};
const Rgb BRASS{0.86, 0.68, 0.26};
const Rgb SCARF{0.82, 0.25, 0.16};
const Rgb HELMET{0.97, 0.75, 0.22};
const Rgb HELMET_DARK{0.8, 0.53, 0.12};
const Rgb LAMP{1.0, 0.97, 0.75};
const Rgb BOOT{0.36, 0.21, 0.1};
const Rgb SOLE{0.2, 0.12, 0.07};
const Rgb CLAW{0.97, 0.93, 0.82};
const Rgb WHITE{1, 1, 1};
const Rgb PUPIL{0.1, 0.06, 0.04};
const Rgb MOUTH{0.42, 0.1, 0.1};
const Rgb TONGUE{0.95, 0.5, 0.52};
const Rgb SWEAT{0.7, 0.88, 1.0};
const Rgb STAR{1.0, 0.88, 0.3};

// ---- shapes as signed distances (rig units, negative inside) ---------------

struct P {
    double x = 0, y = 0;
};
P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
P operator*(P a, double k) {
    return {a.x * k, a.y * k};
}
double dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
double len(P a) {
    return std::sqrt(dot(a, a));
}

using Sdf = std::function<double(P)>;

Sdf circle(P c, double r) {
    return [=](P p) { return len(p - c) - r; };
}
Sdf ellipse(P c, double rx, double ry) {
    return [=](P p) {
        P q = p - c;
        double k0 = std::sqrt((q.x / rx) * (q.x / rx) + (q.y / ry) * (q.y / ry));
        double k1 = std::sqrt((q.x / (rx * rx)) * (q.x / (rx * rx)) + (q.y / (ry * ry)) * (q.y / (ry * ry)));
        return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
    };
}
// A rounded cone: circles of radius ra at a and rb at b and the tangents between.
Sdf cone(P a, P b, double ra, double rb) {
    return [=](P p) {
        P ba = b - a, pa = p - a;
        double l2 = dot(ba, ba), rr = ra - rb, a2 = l2 - rr * rr, il2 = 1.0 / l2;
        double y = dot(pa, ba), z = y - l2;
        P xv = pa * l2 - ba * y;
        double x2 = dot(xv, xv), y2 = y * y * l2, z2 = z * z * l2;
        double k = (rr > 0 ? 1 : rr < 0 ? -1 : 0) * rr * rr * x2;
        if ((z > 0 ? 1 : z < 0 ? -1 : 0) * a2 * z2 > k) return std::sqrt(x2 + z2) * il2 - rb;
        if ((y > 0 ? 1 : y < 0 ? -1 : 0) * a2 * y2 < k) return std::sqrt(x2 + y2) * il2 - ra;
        return (std::sqrt(x2 * a2 * il2) + y * rr) * il2 - ra;
    };
}
Sdf capsule(P a, P b, double r) {
    return cone(a, b, r, r);
}
Sdf polygon(std::vector<P> v) {
    return [v = std::move(v)](P p) {
        double d = dot(p - v[0], p - v[0]);
        double s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            P e = v[j] - v[i], w = p - v[i];
            P b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
            d = std::min(d, dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
// Below (y > y0) or above a line.
Sdf below(double y0) {
    return [=](P p) { return y0 - p.y; };
}
Sdf above(double y0) {
    return [=](P p) { return p.y - y0; };
}
Sdf unite(Sdf a, Sdf b) {
    return [=](P p) { return std::min(a(p), b(p)); };
}
Sdf inter(Sdf a, Sdf b) {
    return [=](P p) { return std::max(a(p), b(p)); };
}
Sdf minus(Sdf a, Sdf b) {
    return [=](P p) { return std::max(a(p), -b(p)); };
}
Sdf grown(Sdf a, double r) {
    return [=](P p) { return a(p) - r; };
}
// An arc stroke about c from angle a0 to a1 (radians, y down).
Sdf arc(P c, double r, double a0, double a1, double width) {
    return [=](P p) {
        P q = p - c;
        double ang = std::atan2(q.y, q.x);
        double mid = (a0 + a1) / 2, half = (a1 - a0) / 2;
        double da = std::remainder(ang - mid, 2 * PI);
        if (std::fabs(da) <= half) return std::fabs(len(q) - r) - width / 2;
        P e0 = c + P{std::cos(a0), std::sin(a0)} * r, e1 = c + P{std::cos(a1), std::sin(a1)} * r;
        return std::min(len(p - e0), len(p - e1)) - width / 2;
    };
}

// ---- a picture painted in rig units ----------------------------------------

using Paint = std::function<Rgb(P p, double d)>;

Paint flat(Rgb c) {
    return [=](P, double) { return c; };
}
// Lit from above: lighter at the top of the shape, darker toward its edge.
Paint shaded(Rgb c, P centre, double radius, double rim = 0.8) {
    return [=](P p, double d) {
        double k = 1.06 - 0.16 * std::clamp((p.y - centre.y) / radius, -1.0, 1.0);
        double edge = std::clamp(-d / rim, 0.0, 1.0);
        return scaled(c, k * (0.84 + 0.16 * edge));
    };
}

// Premultiplied RGBA pixels, painted over one after the other.
struct Premul {
    int w, h;
    std::vector<double> px;

    Premul(int aw, int ah) : w(aw), h(ah), px(static_cast<size_t>(aw) * ah * 4, 0.0) {}

    // A premultiplied colour of alpha a over pixel (i, j).
    void over(int i, int j, double r, double g, double b, double a) {
        double* q = &px[(static_cast<size_t>(j) * w + i) * 4];
        q[0] = r + q[0] * (1 - a);
        q[1] = g + q[1] * (1 - a);
        q[2] = b + q[2] * (1 - a);
        q[3] = a + q[3] * (1 - a);
    }
    void over(int i, int j, Rgb c, double a) { over(i, j, c.r * a, c.g * a, c.b * a, a); }

    // 8-bit straight alpha; transparent texels take the ink colour so that
    // filtering at the picture's edge blends toward the outline, not black.
    Image image() const {
        Image img(w, h, 4);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const double* q = &px[(static_cast<size_t>(j) * w + i) * 4];
                uint8_t* o = img.pixel(i, j);
                double a = std::clamp(q[3], 0.0, 1.0);
                Rgb c = a > 1e-6 ? Rgb{q[0] / a, q[1] / a, q[2] / a} : INK;
                auto to8 = [](double v) {
                    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
                };
                o[0] = to8(c.r);
                o[1] = to8(c.g);
                o[2] = to8(c.b);
                o[3] = to8(a);
            }
        return img;
    }
};

// A part picture, painted in rig units.
struct Pic : Premul {
    std::string name;
    double x0, y0;  // the rig-unit position of the picture's top-left corner

    Pic(std::string n, double ax0, double ay0, double ax1, double ay1)
        : Premul(static_cast<int>(std::ceil((ax1 - ax0) * PPU)),
                 static_cast<int>(std::ceil((ay1 - ay0) * PPU))),
          name(std::move(n)),
          x0(ax0),
          y0(ay0) {}

    double width_units() const { return w / PPU; }
    double height_units() const { return h / PPU; }
    // A rig-unit point as a fraction of the picture.
    P frac(P p) const { return {(p.x - x0) / width_units(), (p.y - y0) / height_units()}; }

    void fill(const Sdf& s, const Paint& col) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                P p{x0 + (i + 0.5) / PPU, y0 + (j + 0.5) / PPU};
                double d = s(p);
                double cov = std::clamp(0.5 - d * PPU, 0.0, 1.0);
                if (cov <= 0) continue;
                Rgb c = col(p, d);
                over(i, j, c, std::clamp(c.a, 0.0, 1.0) * cov);
            }
    }
    // A shape with its outline.
    void inked(const Sdf& s, const Paint& col, double outline = OUTLINE) {
        fill(grown(s, outline), flat(INK));
        fill(s, col);
    }
    // Seeded fur strokes inside a shape, never reaching its edge.
    void fur(const Sdf& s, Rgb base, Random& rng, double density = 0.9, double dir = PI / 2) {
        const double area = width_units() * height_units();
        const int n = static_cast<int>(area * density);
        for (int k = 0; k < n; ++k) {
            P p{x0 + rng.next_double() * width_units(), y0 + rng.next_double() * height_units()};
            if (s(p) > -0.45) continue;
            double a = dir + (rng.next_double() - 0.5) * 0.9, l = 0.45 + 0.5 * rng.next_double();
            bool dark = rng.next_double() < 0.6;
            Rgb c = dark ? alpha(scaled(base, 0.8), 0.32) : alpha(scaled(base, 1.14), 0.28);
            P e = p + P{std::cos(a), std::sin(a)} * l;
            fill(inter(capsule(p, e, 0.09), grown(s, -0.2)), flat(c));
        }
    }
};

// ---- the parts -------------------------------------------------------------

// A part's place in the definition: its picture and its joints in rig units
// of its own frame (the pivot is the origin).
struct PartSpec {
    std::string id;
    double h = 0;
    P pivot_frac;
    std::vector<std::pair<std::string, P>> attach;  // fractions
};

struct Art {
    std::map<std::string, Pic> pics;
    std::vector<PartSpec> parts;
};

PartSpec spec_of(const std::string& id, const Pic& pic, std::vector<std::pair<std::string, P>> joints) {
    PartSpec s{id, pic.height_units(), pic.frac({0, 0}), {}};
    for (auto& [name, at] : joints) s.attach.push_back({name, pic.frac(at)});
    return s;
}

// Torso: pivot at the pelvis. A round body with a pale belly, an open
// leather vest, a belt with a brass buckle and a red scarf at the neck.
void make_torso(Art& art, Random& rng) {
    Pic p("torso", -9.6, -15.0, 8.4, 3.9);
    const P c{-0.5, -5.5};
    Sdf body = ellipse(c, 8.1, 8.6);
    p.inked(body, shaded(FUR, c, 8.6));
    p.fur(body, FUR, rng);
    Sdf belly = inter(ellipse({3.1, -4.7}, 4.3, 6.7), body);
    p.fill(belly, shaded(BELLY, {3.1, -5.5}, 6.7, 0.5));
    p.fur(belly, BELLY, rng, 0.6);
    // The vest covers the back and the side, open in front over the belly.
    Sdf vest = inter(inter(body, ellipse({-3.1, -5.7}, 7.9, 9.4)), below(-11.7));
    p.fill(grown(vest, 0.14), flat(INK));
    p.fill(vest, shaded(VEST, {-2.4, -6.0}, 7.5, 0.6));
    p.fill(inter(arc({-3.1, -5.7}, 6.9, -0.7, 0.9, 0.18), vest), flat(alpha(scaled(VEST, 1.45), 0.8)));
    p.fill(inter(capsule({-6.8, -11.0}, {2.5, -11.2}, 0.2), vest), flat(alpha(scaled(VEST, 0.7), 0.9)));
    for (double y : {-8.6, -5.6})
        p.inked(circle({4.15 + 0.09 * (y + 5.6), y}, 0.52), shaded(BRASS, {4.3, y - 0.3}, 0.6, 0.3), 0.16);
    // Belt and buckle.
    Sdf belt = inter(body, inter(below(-1.3), above(0.5)));
    p.fill(grown(belt, 0.1), flat(INK));
    p.fill(belt, flat(BELT));
    p.inked(polygon({{4.3, -1.6}, {6.5, -1.6}, {6.5, 0.8}, {4.3, 0.8}}), flat(BRASS), 0.2);
    p.fill(polygon({{4.85, -1.05}, {5.95, -1.05}, {5.95, 0.25}, {4.85, 0.25}}), flat(BELT));
    // Scarf round the neck, its knot hanging in front.
    Sdf scarf = inter(grown(body, 0.25), inter(below(-14.4), above(-12.0)));
    p.inked(scarf, shaded(SCARF, {0.5, -13.2}, 1.4, 0.4), 0.22);
    p.inked(polygon({{3.1, -12.7}, {5.7, -12.1}, {4.6, -9.4}}), shaded(SCARF, {4.3, -11.9}, 1.6, 0.4), 0.22);
    art.pics.emplace("torso", p);
    art.parts.push_back(spec_of("torso", p,
                                {{"hip", {1.6, 0.2}},
                                 {"hip_far", {-0.9, -0.2}},
                                 {"shoulder", {-1.0, -9.6}},
                                 {"shoulder_far", {0.2, -10.0}},
                                 {"neck", {0.9, -12.6}},
                                 {"tail", {-8.0, 0.5}}}));
}

enum class Face { neutral, effort, scared, happy };

// Head: pivot at the neck. A round head and muzzle, a pink nose, two eyes
// under the amber helmet's brim, and the helmet lamp in front.
void make_head(Art& art, Face face, Random& rng) {
    const char* names[] = {"head_neutral", "head_effort", "head_scared", "head_happy"};
    Pic p(names[static_cast<int>(face)], -8.0, -15.8, 11.0, 1.4);
    const P c{0.8, -6.0};
    Sdf skull = ellipse(c, 6.7, 6.3);
    Sdf muzzle = cone({3.6, -4.0}, {8.2, -3.3}, 2.5, 1.35);
    Sdf head = unite(skull, muzzle);
    p.inked(head, shaded(FUR, c, 6.3));
    p.fur(minus(skull, grown(muzzle, 0.3)), FUR, rng, 0.9, PI * 0.55);
    p.fill(muzzle, shaded(MUZZLE, {6.0, -4.2}, 2.4, 0.5));
    p.fill(inter(ellipse({4.2, -1.6}, 3.0, 1.6), skull), flat(alpha(MUZZLE, 0.9)));  // chin
    p.inked(circle({8.55, -3.45}, 1.3), shaded(NOSE, {8.4, -4.0}, 1.3, 0.4), 0.22);
    p.fill(circle({8.2, -3.95}, 0.4), flat(alpha(WHITE, 0.8)));
    // Cheeks.
    const double blush = face == Face::happy ? 0.65 : 0.42;
    p.fill(ellipse({2.6, -3.2}, 1.1, 0.8), flat(alpha(PINK, blush)));

    const P e1{3.2, -6.5}, e2{5.85, -6.75};
    auto eye = [&](P e, double rx, double ry, double pupil, P look) {
        p.inked(ellipse(e, rx, ry), flat(WHITE), 0.22);
        p.fill(circle(e + look, pupil), flat(PUPIL));
        p.fill(circle(e + look + P{pupil * 0.35, -pupil * 0.45}, pupil * 0.36), flat(WHITE));
    };
    switch (face) {
        case Face::neutral:
            eye(e1, 1.15, 1.45, 0.72, {0.35, 0.15});
            eye(e2, 0.95, 1.35, 0.66, {0.3, 0.15});
            p.fill(arc({5.6, -3.4}, 1.45, 0.55, 2.3, 0.26), flat(INK));
            break;
        case Face::effort: {
            // Narrowed eyes under set brows, gritted teeth and a drop of sweat.
            for (auto [e, rx] : {std::pair{e1, 1.15}, std::pair{e2, 0.95}}) {
                Sdf lid = inter(ellipse(e, rx, 1.2), below(e.y - 0.3));
                p.fill(grown(lid, 0.22), flat(INK));
                p.fill(lid, flat(WHITE));
                p.fill(inter(circle(e + P{0.3, 0.35}, 0.62), lid), flat(PUPIL));
            }
            p.fill(capsule({2.1, -8.2}, {4.0, -7.55}, 0.24), flat(INK));
            p.fill(capsule({5.0, -7.75}, {6.6, -7.35}, 0.22), flat(INK));
            Sdf teeth = polygon({{4.2, -2.75}, {6.9, -2.55}, {6.8, -1.35}, {4.4, -1.5}});
            p.inked(teeth, flat(WHITE), 0.22);
            p.fill(capsule({4.3, -2.05}, {6.85, -1.95}, 0.07), flat(alpha(INK, 0.8)));
            for (double x : {5.1, 6.0})
                p.fill(capsule({x, -2.6}, {x + 0.02, -1.45}, 0.06), flat(alpha(INK, 0.8)));
            p.inked(unite(circle({-3.6, -6.6}, 0.55), polygon({{-4.1, -6.8}, {-3.1, -6.8}, {-3.6, -8.1}})),
                    flat(SWEAT), 0.16);
            break;
        }
        case Face::scared:
            eye(e1, 1.3, 1.7, 0.45, {0.2, 0.1});
            eye(e2, 1.08, 1.58, 0.42, {0.18, 0.1});
            p.inked(ellipse({5.7, -1.9}, 0.75, 0.95), flat(MOUTH), 0.2);
            for (P d : {P{-3.7, -6.2}, P{-2.6, -3.6}})
                p.inked(unite(circle(d, 0.5),
                              polygon({{d.x - 0.46, d.y - 0.2}, {d.x + 0.46, d.y - 0.2}, {d.x, d.y - 1.3}})),
                        flat(SWEAT), 0.16);
            break;
        case Face::happy: {
            p.fill(arc(e1 + P{0, 0.45}, 1.0, PI * 1.1, PI * 1.9, 0.34), flat(INK));
            p.fill(arc(e2 + P{0, 0.45}, 0.85, PI * 1.1, PI * 1.9, 0.32), flat(INK));
            Sdf mouth = inter(ellipse({5.5, -2.55}, 1.75, 1.55), below(-2.6));
            p.inked(mouth, flat(MOUTH), 0.22);
            p.fill(inter(ellipse({5.5, -0.95}, 1.1, 0.65), mouth), flat(TONGUE));
            break;
        }
    }

    // Helmet: dome, brim, a highlight and the lamp.
    Sdf dome = inter(ellipse({0.9, -8.9}, 7.0, 6.1), below(-14.9 - 1.0));
    dome = inter(dome, above(-8.7));
    Sdf brim = capsule({-6.6, -8.7}, {8.4, -9.1}, 0.72);
    p.inked(unite(dome, brim), flat(HELMET));
    p.fill(dome, shaded(HELMET, {0.9, -11.5}, 4.0, 0.7));
    p.fill(inter(arc({0.6, -8.9}, 4.7, PI * 1.08, PI * 1.42, 0.7), dome), flat(alpha(WHITE, 0.55)));
    p.fill(inter(capsule({-6.0, -9.7}, {6.6, -9.8}, 0.18), dome), flat(alpha(HELMET_DARK, 0.9)));
    p.fill(brim, shaded(HELMET_DARK, {0.9, -9.3}, 0.7, 0.3));
    p.inked(circle({5.7, -12.0}, 1.95), shaded(BRASS, {5.5, -12.8}, 1.9, 0.5), 0.22);
    p.fill(circle({6.0, -12.0}, 1.35), [](P q, double) {
        double k = std::clamp(len(q - P{6.25, -12.2}) / 1.35, 0.0, 1.0);
        return mixed(WHITE, LAMP, k * k);
    });
    art.pics.emplace(p.name, p);
    if (face == Face::neutral) art.parts.push_back(spec_of("head", p, {}));
}

// A furry limb hanging from its pivot, its round lower end on the joint
// `length` below, so the child's round top covers the bend and a bent
// joint never shows a gap: the upper arm (elbow), thigh (knee) and shin (ankle).
void make_limb(Art& art, Random& rng, const std::string& id, double half_w, double bottom, double length,
               double r_top, double r_bottom, double fur_density, const std::string& joint) {
    Pic p(id, -half_w, -half_w, half_w, bottom);
    Sdf s = cone({0, 0}, {0, length}, r_top, r_bottom);
    p.inked(s, shaded(FUR, {0, length * 0.4}, length * 0.7));
    p.fur(s, FUR, rng, fur_density);
    art.pics.emplace(id, p);
    art.parts.push_back(spec_of(id, p, {{joint, {0, length}}}));
}

// Forearm: pivot at the elbow, a big pink digging paw at its end; the claws
// picture adds four long claws. Both pictures have the same frame.
void make_forearm(Art& art, bool claws, Random& rng) {
    Pic p(claws ? "forearm_claws" : "forearm_open", -3.0, -2.2, 3.8, 9.3);
    Sdf arm = cone({0, 0}, {0.1, 3.0}, 1.72, 1.58);
    Sdf palm = ellipse({0.35, 4.7}, 2.45, 2.1);
    if (claws) {
        for (int k = 0; k < 4; ++k) {
            double x = -0.95 + 0.95 * k;
            Sdf claw =
                polygon({{x - 0.45, 5.6}, {x + 0.45, 5.7}, {x + 0.85, 9.0 - 0.25 * std::abs(k - 1.5)}});
            p.inked(claw, shaded(CLAW, {x, 6.3}, 1.6, 0.25), 0.2);
        }
    }
    p.inked(arm, shaded(FUR, {0, 1.5}, 3.0));
    p.fur(arm, FUR, rng, 1.4);
    Sdf fingers = palm;
    if (!claws)
        for (int k = 0; k < 4; ++k)
            fingers = unite(fingers, circle({-1.1 + 0.98 * k, 6.35 - 0.12 * std::abs(k - 1.5)}, 0.62));
    p.inked(fingers, shaded(PINK, {0.35, 4.2}, 2.3, 0.5));
    p.fill(inter(ellipse({0.1, 4.4}, 1.2, 0.85), palm), flat(alpha(scaled(PINK, 1.08), 0.8)));
    p.fill(capsule({-1.0, 2.9}, {1.7, 2.85}, 0.55), shaded(FUR, {0.3, 2.6}, 0.6, 0.3));  // fur cuff
    art.pics.emplace(p.name, p);
    if (!claws) art.parts.push_back(spec_of("forearm", p, {}));
}

// Foot: pivot at the ankle; a leather boot whose sole is the picture's
// bottom edge, so the ground line meets the sole.
void make_foot(Art& art) {
    Pic p("foot", -2.3, -2.2, 4.9, 2.55);
    Sdf boot =
        unite(circle({0, 0}, 1.8), unite(capsule({-0.5, 1.1}, {3.3, 1.25}, 1.05),
                                         polygon({{-1.8, 0.0}, {1.5, -0.3}, {1.5, 2.1}, {-1.8, 2.1}})));
    Sdf sole = capsule({-1.6, 1.9}, {4.0, 1.9}, 0.28);
    p.inked(unite(boot, sole), shaded(BOOT, {0.8, 0.4}, 2.0, 0.5));
    p.fill(sole, flat(SOLE));
    p.fill(capsule({-1.5, -1.0}, {1.5, -1.1}, 0.32), flat(scaled(BOOT, 1.3)));  // cuff
    p.fill(inter(circle({2.9, 0.6}, 0.7), boot), flat(alpha(WHITE, 0.18)));     // toe shine
    art.pics.emplace("foot", p);
    art.parts.push_back(spec_of("foot", p, {}));
}

// Tail: pivot at its root on the torso; a short pink-tipped stub.
void make_tail(Art& art, Random& rng) {
    Pic p("tail", -3.3, -1.4, 1.3, 2.8);
    Sdf s = cone({0, 0}, {-2.0, 1.2}, 0.9, 0.5);
    p.inked(s, shaded(FUR, {-1, 0}, 1.5));
    p.fur(s, FUR, rng, 2.0, PI);
    p.fill(inter(circle({-2.1, 1.25}, 0.75), s), flat(alpha(PINK, 0.85)));
    art.pics.emplace("tail", p);
    art.parts.push_back(spec_of("tail", p, {}));
}

Art make_art() {
    Art art;
    Random rng(SEED);
    make_torso(art, rng);
    for (Face f : {Face::neutral, Face::effort, Face::scared, Face::happy}) make_head(art, f, rng);
    make_limb(art, rng, "arm_upper", 2.5, 6.5, 4.2, 2.0, 1.72, 1.4, "elbow");
    make_forearm(art, false, rng);
    make_forearm(art, true, rng);
    make_limb(art, rng, "thigh", 3.4, 8.7, 5.8, 3.05, 2.4, 1.2, "knee");
    make_limb(art, rng, "shin", 2.8, 7.9, 5.6, 2.4, 1.95, 1.2, "ankle");
    make_foot(art);
    make_tail(art, rng);
    return art;
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", std::fabs(v) < 5e-5 ? 0.0 : v);
    return buf;
}

std::string definition(const Art& art) {
    std::string out = "{\n  \"scale\": " + num(RIG_SCALE) + ",\n  \"parts\": {\n";
    for (size_t i = 0; i < art.parts.size(); ++i) {
        const PartSpec& s = art.parts[i];
        out += "    \"" + s.id + "\": {\"h\": " + num(s.h) + ", \"pivot\": [" + num(s.pivot_frac.x) + ", " +
               num(s.pivot_frac.y) + "]";
        if (!s.attach.empty()) {
            out += ", \"attach\": {";
            for (size_t j = 0; j < s.attach.size(); ++j) {
                const auto& [name, at] = s.attach[j];
                out += (j ? ", \"" : "\"") + name + "\": [" + num(at.x) + ", " + num(at.y) + "]";
            }
            out += "}";
        }
        out += i + 1 < art.parts.size() ? "},\n" : "}\n";
    }
    return out + "  }\n}\n";
}

// ---- pose pictures: the puppet composited in software ----------------------

// The texel colour (premultiplied) of an 8-bit picture at texel position (u, v), bilinear.
std::array<double, 4> sample(const Image& img, double u, double v) {
    std::array<double, 4> out{0, 0, 0, 0};
    u -= 0.5;
    v -= 0.5;
    int i0 = static_cast<int>(std::floor(u)), j0 = static_cast<int>(std::floor(v));
    double fu = u - i0, fv = v - j0;
    for (int dj = 0; dj < 2; ++dj)
        for (int di = 0; di < 2; ++di) {
            int i = i0 + di, j = j0 + dj;
            if (i < 0 || j < 0 || i >= img.width() || j >= img.height()) continue;
            double wgt = (di ? fu : 1 - fu) * (dj ? fv : 1 - fv);
            const uint8_t* q = img.pixel(i, j);
            double a = q[3] / 255.0;
            out[0] += wgt * q[0] / 255.0 * a;
            out[1] += wgt * q[1] / 255.0 * a;
            out[2] += wgt * q[2] / 255.0 * a;
            out[3] += wgt * a;
        }
    return out;
}

// Paints the posed puppet: `place` maps rig units to canvas pixels.
void composite(Premul& cv, const HeroRig& rig, const std::map<std::string, Image>& images, const RigState& st,
               const Xform2D& place) {
    const HeroRig::Pose pose = rig.solve(st);
    constexpr int SS = 3;  // samples per pixel side
    for (const auto& it : pose.list()) {
        const Image& img = images.at(std::string(it.picture));
        const Xform2D to_part = (place * it.xf).inverse();
        for (int j = 0; j < cv.h; ++j)
            for (int i = 0; i < cv.w; ++i) {
                std::array<double, 4> acc{0, 0, 0, 0};
                for (int sj = 0; sj < SS; ++sj)
                    for (int si = 0; si < SS; ++si) {
                        Vec2 q = to_part.apply({static_cast<float>(i + (si + 0.5) / SS),
                                                static_cast<float>(j + (sj + 0.5) / SS)});
                        double u = (q.x - it.rect.pos.x) / it.rect.size.x * img.width();
                        double v = (q.y - it.rect.pos.y) / it.rect.size.y * img.height();
                        if (u < -1 || v < -1 || u > img.width() + 1 || v > img.height() + 1) continue;
                        auto s = sample(img, u, v);
                        for (int c = 0; c < 4; ++c) acc[c] += s[c];
                    }
                double a = acc[3] / (SS * SS);
                if (a <= 0) continue;
                cv.over(i, j, acc[0] / (SS * SS) * it.mod.r, acc[1] / (SS * SS) * it.mod.g,
                        acc[2] / (SS * SS) * it.mod.b, a);
            }
    }
}

void paint_over(Premul& cv, const Sdf& s, Rgb col) {
    for (int j = 0; j < cv.h; ++j)
        for (int i = 0; i < cv.w; ++i) {
            double d = s({i + 0.5, j + 0.5});
            double a = std::clamp(0.5 - d, 0.0, 1.0) * col.a;
            if (a > 0) cv.over(i, j, col, a);
        }
}

Sdf star(P c, double r, double turn) {
    std::vector<P> v;
    for (int k = 0; k < 10; ++k) {
        double a = turn + k * PI / 5 - PI / 2, rr = k % 2 ? r * 0.45 : r;
        v.push_back(c + P{std::cos(a), std::sin(a)} * rr);
    }
    return polygon(v);
}

bool write_png(const Image& img, const std::filesystem::path& path) {
    auto r = img.save_png(path.string());
    if (!r.ok) std::fprintf(stderr, "make_hero_art: %s\n", r.reason.c_str());
    return r.ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = std::filesystem::path(ZUMRO_SOURCE_DIR) / "classic/art/hero";
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a.starts_with("--out=") && a.size() > 6)
            out = std::string(a.substr(6));
        else {
            std::fprintf(stderr, "usage: make_hero_art [--out=DIR]\n");
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(out / "parts", ec);
    if (ec) {
        std::fprintf(stderr, "make_hero_art: cannot make %s: %s\n", (out / "parts").c_str(),
                     ec.message().c_str());
        return 1;
    }

    Art art = make_art();
    std::map<std::string, Image> images;
    std::map<std::string, cave::RigPicture, std::less<>> refs;
    uint32_t id = 1;
    for (auto& [name, pic] : art.pics) {
        images[name] = pic.image();
        refs[name] = {{id++, pic.w, pic.h, false}, nullptr};
        if (!write_png(images[name], out / "parts" / ("hero_part_" + name + ".png"))) return 1;
    }
    const std::string def = definition(art);
    if (!write_file_atomic((out / "parts" / HeroRig::DEFINITION).string(), def).ok) {
        std::fprintf(stderr, "make_hero_art: cannot write the definition\n");
        return 1;
    }

    HeroRig rig;
    if (!rig.load(def, refs)) {
        std::fprintf(stderr, "make_hero_art: the rig refuses its own definition: %s\n", rig.reason.c_str());
        return 1;
    }

    // Pose pictures: 92 x 92 world pixels drawn from 2x pictures, the feet
    // 84 px below the top; the portrait's two are 256 x 256.
    struct PoseShot {
        const char* name;
        RigState st;
        int size;
        bool stars;
    };
    RigState idle, walk_a, walk_b, push, grab, scared, victory, dizzy;
    walk_a.walk = walk_b.walk = 1;
    walk_b.phase = PI;
    push.push = 1;
    grab.dig = 1;
    grab.dig_phase = 0.45;
    scared.scared = 1;
    victory.happy = 1;
    victory.t = 0.2;
    dizzy.scared = 1;
    const PoseShot shots[] = {{"idle_right", idle, 184, false}, {"walk_a", walk_a, 184, false},
                              {"walk_b", walk_b, 184, false},   {"push_right", push, 184, false},
                              {"grab_right", grab, 184, false}, {"scared", scared, 184, false},
                              {"victory", victory, 256, false}, {"dizzy", dizzy, 256, true}};
    for (const PoseShot& s : shots) {
        Premul cv(s.size, s.size);
        const bool portrait = s.size == 256;
        const float px = portrait ? 256.0f / 92.0f * 0.95f : 2.0f;  // canvas pixels per world pixel
        const Vec2 feet = portrait ? Vec2(118, 246) : Vec2(92, 168);
        const Xform2D place =
            Xform2D::translation(feet) * Xform2D::scaling({px * float(RIG_SCALE), px * float(RIG_SCALE)});
        composite(cv, rig, images, s.st, place);
        if (s.stars) {
            const cave::RigPoints pts = rig.solve(s.st).points;
            Vec2 top = place.apply(pts.head + Vec2(0, -9));
            for (int k = 0; k < 3; ++k) {
                double a = k * 2 * PI / 3 + 0.4;
                P c{top.x + 34 * std::cos(a), top.y + 10 * std::sin(a)};
                paint_over(cv, grown(star(c, 11, a), 2.2), INK);
                paint_over(cv, star(c, 11, a), STAR);
            }
        }
        if (!write_png(cv.image(), out / (std::string("hero_") + s.name + ".png"))) return 1;
    }
    std::printf("make_hero_art: %zu part pictures, the definition and %zu pose pictures in %s\n",
                art.pics.size(), std::size(shots), out.c_str());
    return 0;
}
