/*
 * Bakes five textures in memory (a soft disc, rock, wood, lava, a vignette) and then paints scenes
 * with them on a canvas. begin opens the frame and leaves WORLD as the current layer, so it comes
 * before any drawing. The path builders (edge, roughen, ellipse, arch) draw nothing: they return
 * point lists, which the fills and bands take as outlines or upper edges. Fills map texture by
 * design position, so neighbouring shapes with the same texel size and offset share one continuous
 * pattern.
 */
#include "tools/story_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zumro::art {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// Also sets the repeat length in band, so the baked texture and its mapping stay in step.
constexpr int ROCK_SIZE = 1024;
constexpr int WOOD_SIZE = 512;

uint8_t to_byte(double v) {
    // The added 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5,
    // cut to 255.
    return static_cast<uint8_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
}

// Noise that tiles over an n x n texture: four samples a period apart,
// blended by position, with the spread kept.
double tiled(const Noise& noise, double x, double y, double n) {
    // At x = 0 the whole weight lies on the sample at x; as x nears n it moves to the one at x -
    // n, which is back at 0. The two borders therefore meet without a seam.
    double u = x / n, v = y / n;
    double w[4] = {(1 - u) * (1 - v), u * (1 - v), (1 - u) * v, u * v};
    double s = noise.get(x, y) * w[0] + noise.get(x - n, y) * w[1] + noise.get(x, y - n) * w[2] +
               noise.get(x - n, y - n) * w[3];
    // Averaging unrelated samples flattens them. In the middle all four weights are 0.25, so norm
    // is 0.5 and the sum is doubled; at a corner one weight is 1 and nothing changes.
    double norm = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2] + w[3] * w[3]);
    return s / norm;
}

void put(Image& img, int x, int y, double r, double g, double b, double a) {
    uint8_t* p = img.pixel(x, y);
    p[0] = to_byte(r);
    p[1] = to_byte(g);
    p[2] = to_byte(b);
    p[3] = to_byte(a);
}

// White, fading from the centre to nothing at the edge.
Image make_disc() {
    const int n = 256;
    Image img(n, n, 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
            // Held at 1 so the corners outside the circle get alpha 0; a negative base under the
            // fractional power below would give NaN.
            double d = std::min(1.0, std::sqrt(dx * dx + dy * dy));
            double a = std::pow(1 - d, 2.2);
            put(img, x, y, 1, 1, 1, a);
        }
    return img;
}

// Rock: broad lumps, layers bent by them, finer grain and chips, and here
// and there a thin crack; grey 0.45 to 1.
Image make_rock() {
    Image img(ROCK_SIZE, ROCK_SIZE, 4);
    Noise lumps(101, 1.0 / 170, 5), grain(102, 1.0 / 16, 3), cracks(103, 1.0 / 90, 3), chips(104, 1.0 / 7, 2),
        mask(105, 1.0 / 220, 2), warp(106, 1.0 / 60, 2);
    const double n = ROCK_SIZE;
    for (int y = 0; y < ROCK_SIZE; ++y)
        for (int x = 0; x < ROCK_SIZE; ++x) {
            double l = tiled(lumps, x, y, n);
            // Swapping x and y reads a second, different shift from the same noise. Grain, layers
            // and cracks use the shifted position, so they bend together.
            double wx = x + 18 * tiled(warp, x, y, n), wy = y + 18 * tiled(warp, y, x, n);
            double v = 0.8 + 0.13 * l + 0.06 * tiled(grain, wx, wy, n);
            // Layers in the stone: a whole number of them over the texture, so it tiles.
            v += 0.045 * std::sin((wy / n) * 2 * 3.14159265358979 * 8 + l * 5.0);
            double ch = tiled(chips, x, y, n);
            if (ch < -0.55) v -= (-0.55 - ch) * 0.35;
            if (ch > 0.6) v += (ch - 0.6) * 0.2;
            // Cracks follow the lines where the noise crosses zero. The darkening is 0.16 on the
            // line itself, 0.08 at k = 0.006 and nothing from 0.012 on; the mask keeps cracks to
            // some regions only.
            double k = std::fabs(tiled(cracks, wx, wy, n));
            if (k < 0.012 && tiled(mask, x, y, n) > 0.25) v -= (0.012 - k) / 0.012 * 0.16;
            v = std::clamp(v, 0.45, 1.0);
            put(img, x, y, v, v, v, 1);
        }
    return img;
}

// Wood: long grain along x, knots of darker rings here and there.
Image make_wood() {
    Image img(WOOD_SIZE, WOOD_SIZE, 4);
    Noise warp(201, 1.0 / 90, 3), fine(202, 1.0 / 3, 2), streak(203, 1.0 / 40, 2);
    const double n = WOOD_SIZE, rings = 18;
    for (int y = 0; y < WOOD_SIZE; ++y)
        for (int x = 0; x < WOOD_SIZE; ++x) {
            // The phase grows with y, so the grain runs along x. The ring count must stay whole
            // for the top and bottom borders to match.
            double w = y / n * 2 * 3.14159265358979 * rings + 7 * tiled(warp, x, y, n);
            double ring = 0.5 + 0.5 * std::sin(w);
            double v = 0.74 + 0.1 * ring * ring + 0.07 * tiled(streak, x, y, n) + 0.05 * tiled(fine, x, y, n);
            put(img, x, y, v, v * 0.97, v * 0.94, 1);
        }
    return img;
}

// Lava: a net of bright veins, orange between, dark crust plates.
Image make_lava() {
    const int n = 512;
    Image img(n, n, 4);
    Noise veins(301, 1.0 / 48, 3), plates(302, 1.0 / 110, 3), heat(303, 1.0 / 140, 2);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            double v = std::fabs(tiled(veins, x, y, n));
            double crust = std::clamp((tiled(plates, x, y, n) - 0.05) * 2.2, 0.0, 1.0);
            double glow = std::clamp(1.0 - v / 0.16, 0.0, 1.0);
            double h = 0.78 + 0.22 * tiled(heat, x, y, n);
            // Molten colour under the crust, the veins white-hot.
            double r = h, g = 0.36 * h + 0.5 * glow * glow, b = 0.05 + 0.35 * glow * glow * glow;
            // The factor 1 - glow keeps crust off the veins: at a vein's centre glow is 1 and k is
            // 0, whatever the plate noise says.
            double k = crust * (1 - glow) * 0.9;
            r = r * (1 - k) + 0.24 * k;
            g = g * (1 - k) + 0.07 * k;
            b = b * (1 - k) + 0.04 * k;
            put(img, x, y, r, g, b, 1);
        }
    return img;
}

// Transparent in the middle, opaque toward the corners.
Image make_vignette() {
    const int w = 320, h = 180;
    Image img(w, h, 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x + 0.5) / w * 2 - 1, dy = (y + 0.5) / h * 2 - 1;
            double r = std::sqrt(dx * dx * 0.85 + dy * dy);
            // The fade starts at r = 0.55. The middle of a side edge has r of about 0.92, so t is
            // 0.46 and alpha about 0.45; the corners reach 1.
            double t = std::clamp((r - 0.55) / 0.8, 0.0, 1.0);
            put(img, x, y, 1, 1, 1, t * t * (3 - 2 * t));
        }
    return img;
}

}  // namespace

// The noise is computed here, pixel by pixel: rock alone takes at least 24 noise samples for each
// of its million pixels. Keep one painter and reuse it rather than building one per frame.
StoryPainter::StoryPainter(Canvas& canvas)
    : c(canvas),
      _disc(Texture::from_image(make_disc())),
      _rock(Texture::from_image(make_rock())),
      _wood(Texture::from_image(make_wood())),
      _vignette(Texture::from_image(make_vignette())),
      _lava(Texture::from_image(make_lava())) {}

// Keeps the canvas's current pixel scale. Selecting WORLD comes last, so drawing that follows
// lands there until the caller changes layer.
void StoryPainter::begin(Color ambient) {
    c.begin_frame(SIZE, c.get_pixel_scale());
    c.set_layer_mode(WORLD, false, true);
    c.set_modulate(ambient);
    for (int l : {FRONT, GLOW, TOP}) c.set_layer_mode(l, false, false);
    c.set_layer(WORLD);
}

// Stops are fractions of the height in rising order, and each neighbouring pair makes one band.
// With a height of 200 and stops at 0.25 and 0.75, one band runs from 50 to 150; the parts outside
// the stops stay unpainted, and a single stop draws nothing.
void StoryPainter::gradient(Rect2 r, std::initializer_list<Stop> stops) {
    const Stop* prev = nullptr;
    for (const Stop& s : stops) {
        if (prev) {
            Rect2 band{{r.pos.x, r.pos.y + r.size.y * prev->at}, {r.size.x, r.size.y * (s.at - prev->at)}};
            c.draw_rect_gradient(band, prev->c, prev->c, s.c, s.c);
        }
        prev = &s;
    }
}

void StoryPainter::hgradient(Rect2 r, std::initializer_list<Stop> stops) {
    const Stop* prev = nullptr;
    for (const Stop& s : stops) {
        if (prev) {
            Rect2 band{{r.pos.x + r.size.x * prev->at, r.pos.y}, {r.size.x * (s.at - prev->at), r.size.y}};
            // Corner colours go round from the top left, so the first and last are the left side
            // here, while gradient pairs the first two as the top.
            c.draw_rect_gradient(band, prev->c, s.c, s.c, prev->c);
        }
        prev = &s;
    }
}

void StoryPainter::glow(Vec2 at, float radius, Color col) {
    glow_ellipse(at, {radius, radius}, col);
}

void StoryPainter::glow_ellipse(Vec2 at, Vec2 radii, Color col) {
    // The disc's alpha has dropped to about 0.22 halfway out, so a glow looks smaller than its
    // radii.
    c.draw_texture_rect(_disc.ref(), {at - radii, radii * 2.0f}, col);
}

bool StoryPainter::lamp(Vec2 at, float radius, Color col, float energy) {
    // 256 is the disc texture's width from make_disc and must change with it: a radius of 128
    // gives scale 1.
    return c.add_light(
        {.pos = at, .texture = _disc.ref(), .color = col, .energy = energy, .scale = radius * 2 / 256});
}

// Directions are in radians and spread is the half angle. The cones take 1, 0.7 and 0.4 of it with
// 0.35, 0.6 and 0.85 of the alpha at the apex, so their overlap brightens the axis. The arc points
// have alpha 0, which fades the light along its length.
void StoryPainter::beam(Vec2 apex, float dir, float spread, float length, Color col) {
    // Three nested cones: a soft outer one and a brighter core.
    for (int k = 0; k < 3; ++k) {
        float s = spread * (1.0f - 0.3f * k);
        Color inner = col.with_alpha(col.a * (0.35f + 0.25f * k));
        std::vector<Vec2> pts{apex};
        std::vector<Color> cols{inner};
        const int n = 12;
        for (int i = 0; i <= n; ++i) {
            float a = dir - s + 2 * s * i / n;
            pts.push_back(apex + Vec2(std::cos(a), std::sin(a)) * length);
            cols.push_back(col.with_alpha(0));
        }
        c.draw_polygon_colors(pts, cols);
    }
}

// Walks from x0 to x1 in either direction and ends exactly on x1: 0 to 100 with step 30 gives 0,
// 30, 60, 90, 100. Height depends on x, not on the point's index, so two edges with the same seed,
// frequency, y and amp agree wherever they overlap. step must be above zero or the walk never
// ends.
std::vector<Vec2> StoryPainter::edge(int64_t seed, float x0, float x1, float y, float amp, double freq,
                                     float step) const {
    Noise n(seed, freq, 4);
    std::vector<Vec2> out;
    float dir = x1 >= x0 ? 1.0f : -1.0f;
    for (float x = x0;; x += step * dir) {
        bool last = dir > 0 ? x >= x1 : x <= x1;
        float px = last ? x1 : x;
        out.push_back({px, y + amp * static_cast<float>(n.get(px, 17.0))});
        if (last) break;
    }
    return out;
}

// Cuts each segment into pieces at least step long where it can and moves their starting points
// along the normal: length 100 with step 30 gives 3 pieces of 33.3. The path's last point is added
// unmoved, but its first is displaced like the others.
std::vector<Vec2> StoryPainter::roughen(std::span<const Vec2> path, int64_t seed, float amp, double freq,
                                        float step) const {
    Noise n(seed, freq, 3);
    std::vector<Vec2> out;
    float dist = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        Vec2 a = path[i], b = path[i + 1];
        Vec2 d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        // A repeated point has no direction, and the normal below would divide by zero.
        if (len <= 0) continue;
        Vec2 normal(-d.y / len, d.x / len);
        int pieces = std::max(1, static_cast<int>(len / step));
        for (int k = 0; k < pieces; ++k) {
            float t = static_cast<float>(k) / pieces;
            out.push_back(lerp(a, b, t) + normal * (amp * static_cast<float>(n.get(dist + t * len, 3.0))));
        }
        // Distance carries over from segment to segment, so the noise runs on past a corner
        // instead of restarting.
        dist += len;
    }
    if (!path.empty()) out.push_back(path.back());
    return out;
}

// The alpha of near_edge and far_edge is not opacity but how far the tint is mixed toward that
// colour; the result keeps the tint's own alpha.
void StoryPainter::band(std::span<const Vec2> e, float to_y, Color tint, float texel, Color near_edge,
                        Color far_edge) {
    if (e.size() < 2) return;
    // A strip of columns: texture and shading per vertex, no triangulation.
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    float span = texel * ROCK_SIZE;
    auto shaded = [&](Color shade) {
        Color k = mix(tint, Color(shade.r, shade.g, shade.b, tint.a), shade.a);
        return k;
    };
    Color top = shaded(near_edge), bottom = shaded(far_edge);
    for (size_t i = 0; i < e.size(); ++i) {
        Vec2 a = e[i], b(e[i].x, to_y);
        v.push_back({a.x, a.y, a.x / span, a.y / span, top.r, top.g, top.b, top.a, 0});
        v.push_back({b.x, b.y, b.x / span, b.y / span, bottom.r, bottom.g, bottom.b, bottom.a, 0});
        if (i > 0) {
            uint32_t k = static_cast<uint32_t>(i * 2);
            // Column i owns vertices 2i on the edge and 2i + 1 at to_y. For i = 1 this gives
            // triangles 0, 1, 2 and 1, 3, 2, the quad between the first two columns.
            for (uint32_t j : {k - 2, k - 1, k, k - 1, k + 1, k}) idx.push_back(j);
        }
    }
    c.draw_triangles(v, idx, {_rock.gl_id(), Wrap::REPEAT, false, true});
}

void StoryPainter::_textured(std::span<const Vec2> pts, const Texture& t, Color tint, float texel,
                             Vec2 offset, bool along_y) {
    // _uv is a buffer kept between calls to save allocations; it must end up with one entry per
    // outline point.
    _uv.clear();
    float sx = texel * t.width(), sy = texel * t.height();
    for (Vec2 p : pts) {
        Vec2 q = p + offset;
        // The wood grain lies along the texture's x, so swapping the axes makes it run down an
        // upright post.
        _uv.push_back(along_y ? Vec2(q.y / sx, q.x / sy) : Vec2(q.x / sx, q.y / sy));
    }
    c.draw_polygon_textured(pts, _uv, t.ref(), tint, Wrap::REPEAT);
}

void StoryPainter::rock(std::span<const Vec2> outline, Color tint, float texel, Vec2 offset) {
    _textured(outline, _rock, tint, texel, offset);
}

void StoryPainter::wood(std::span<const Vec2> outline, Color tint, float texel, Vec2 offset, bool along_y) {
    _textured(outline, _wood, tint, texel, offset, along_y);
}

void StoryPainter::lava(std::span<const Vec2> outline, Color tint, float texel, Vec2 offset) {
    // A lake seen at a glance: its pattern drawn flatter than it is wide.
    _uv.clear();
    float sx = texel * _lava.width(), sy = texel * _lava.height() * 0.45f;
    for (Vec2 p : outline) _uv.push_back({(p.x + offset.x) / sx, (p.y + offset.y) / sy});
    c.draw_polygon_textured(outline, _uv, _lava.ref(), tint, Wrap::REPEAT);
}

// The untextured counterpart of band. Here the colours go straight to the vertices, so their alpha
// is real opacity and can fade a band out.
void StoryPainter::smooth_band(std::span<const Vec2> e, float to_y, Color near_edge, Color far_edge) {
    if (e.size() < 2) return;
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    const Color &a = near_edge, &b = far_edge;
    for (size_t i = 0; i < e.size(); ++i) {
        v.push_back({e[i].x, e[i].y, 0, 0, a.r, a.g, a.b, a.a, 0});
        v.push_back({e[i].x, to_y, 0, 0, b.r, b.g, b.b, b.a, 0});
        if (i > 0) {
            uint32_t k = static_cast<uint32_t>(i * 2);
            for (uint32_t j : {k - 2, k - 1, k, k - 1, k + 1, k}) idx.push_back(j);
        }
    }
    c.draw_triangles(v, idx, {});
}

// Draws steps + 1 shrinking copies of the opening, largest first, each covering the middle of the
// last, down to 0.12 of full size. Squaring t holds the rim colour longer: at t = 0.5 the scale is
// 0.56 but the mix only 0.25. steps must be at least 1, since t divides by it.
void StoryPainter::tunnel_depth(std::span<const Vec2> opening, Vec2 deep_at, Color rim_col, Color deep_col,
                                int steps) {
    std::vector<Vec2> ring;
    for (int k = 0; k <= steps; ++k) {
        float t = static_cast<float>(k) / steps, scale = 1 - 0.88f * t;
        ring.clear();
        for (Vec2 q : opening) ring.push_back(deep_at + (q - deep_at) * scale);
        c.draw_polygon(ring, mix(rim_col, deep_col, t * t));
    }
}

// The colour is asked for only at the two ends of each column and blended between, so detail finer
// than the edge's point spacing is lost.
void StoryPainter::tint_band(std::span<const Vec2> e, float to_y,
                             const std::function<Color(Vec2)>& colour_at) {
    if (e.size() < 2) return;
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    for (size_t i = 0; i < e.size(); ++i) {
        for (Vec2 q : {e[i], Vec2(e[i].x, to_y)}) {
            Color k = colour_at(q);
            v.push_back({q.x, q.y, 0, 0, k.r, k.g, k.b, k.a, 0});
        }
        if (i > 0) {
            uint32_t k = static_cast<uint32_t>(i * 2);
            for (uint32_t j : {k - 2, k - 1, k, k - 1, k + 1, k}) idx.push_back(j);
        }
    }
    c.draw_triangles(v, idx, {});
}

// The opening must run from left foot to right foot, as arch returns it. It is a notch in the
// wall's lower side, so one outline does without a hole. The right foot starts the outline and is
// left out of the inserted points, so it does not appear twice.
void StoryPainter::wall_with_opening(std::span<const Vec2> opening, Color tint, float texel) {
    if (opening.size() < 2) return;
    // The sides reach below the floor line, so no gap shows under a floor band.
    Vec2 left = opening.front(), right = opening.back();
    float bottom = std::max(left.y, right.y) + 60;
    std::vector<Vec2> wall{right,      {right.x, bottom}, {1300, bottom},  {1300, -20},
                           {-20, -20}, {-20, bottom},     {left.x, bottom}};
    // Around the opening from its left foot, over the top, to the right foot.
    wall.insert(wall.end(), opening.begin(), opening.end() - 1);  // from the left foot to before the right
    rock(wall, tint, texel);
}

void StoryPainter::rim(std::span<const Vec2> e, Color col, float width) {
    c.draw_polyline(e, col, width, false, LineCap::ROUND);
}

// Each mote takes four numbers from rng, so changing n or the draws per mote shifts whatever is
// drawn from the same generator afterwards.
void StoryPainter::motes(Random& rng, Rect2 area, int n, Color col, float r0, float r1) {
    for (int i = 0; i < n; ++i) {
        Vec2 p(area.pos.x + static_cast<float>(rng.next_double()) * area.size.x,
               area.pos.y + static_cast<float>(rng.next_double()) * area.size.y);
        float r = r0 + static_cast<float>(rng.next_double()) * (r1 - r0);
        float a = col.a * (0.35f + 0.65f * static_cast<float>(rng.next_double()));
        glow(p, r * 3.5f, col.with_alpha(a * 0.35f));
        c.draw_circle(p, r, col.with_alpha(a));
    }
}

// The texture is white, so the black comes from the tint, and strength scales its alpha.
void StoryPainter::vignette(float strength) {
    c.draw_texture_rect(_vignette.ref(), {{0, 0}, SIZE}, Color(0, 0, 0, strength));
}

// The first point is not repeated at the end. Rotation comes after the radii are applied, so the
// axes turn with the shape.
std::vector<Vec2> StoryPainter::ellipse(Vec2 centre, Vec2 radii, int n, float rotation) {
    std::vector<Vec2> out;
    float cs = std::cos(rotation), sn = std::sin(rotation);
    for (int i = 0; i < n; ++i) {
        float a = 2 * PI * i / n;
        Vec2 p(std::cos(a) * radii.x, std::sin(a) * radii.y);
        out.push_back(centre + Vec2(p.x * cs - p.y * sn, p.x * sn + p.y * cs));
    }
    return out;
}

// Returns n + 1 points with both feet included. The angle runs from PI to 2 PI, where the sine is
// negative, which is upward on screen: feet (100, 600) and (300, 600), height 150 and n = 2 give
// (100, 600), (200, 450), (300, 600). Feet at unequal heights both come out at their mean y.
std::vector<Vec2> StoryPainter::arch(Vec2 foot_left, Vec2 foot_right, float height, int n) {
    std::vector<Vec2> out;
    Vec2 mid = (foot_left + foot_right) * 0.5f;
    float rx = (foot_right.x - foot_left.x) * 0.5f;
    for (int i = 0; i <= n; ++i) {
        float a = PI + PI * i / n;  // left foot, over the top, right foot
        out.push_back({mid.x + std::cos(a) * rx, mid.y + std::sin(a) * height});
    }
    return out;
}

}  // namespace zumro::art
