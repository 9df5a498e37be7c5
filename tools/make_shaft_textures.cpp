// make_shaft_textures: paints the shaft's stone, ice, wood and lava pictures
// and writes them as JPEG into story3d/tex: the colour, normal and roughness
// maps of rock030, ice003, rock022, onyx006, rock027 and planks037a, and the
// colour of lava004, each 512 x 512 and seamless when repeated.
//
//   build/tools/make_shaft_textures --out=story3d/tex
//
// Everything is drawn from the seeded generator (engine/random.h) and the
// gradient noise (engine/noise.h), so a run writes the same bytes every time;
// a test checks that the committed files are exactly what it writes. Broad
// shapes come from gradient noise on a lattice that wraps at the tile's
// edge; the finest grain from engine noise at frequencies whose period
// (256 / frequency) divides the tile. Run it again and commit the result
// after changing anything here.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/atomic_file.h"
#include "engine/cmdline.h"
#include "engine/noise.h"
#include "engine/random.h"

namespace {

using zumro::Noise;
using zumro::Random;

constexpr int N = 512;
constexpr double TAU = 6.283185307179586;

struct Rgb {
    double r, g, b;
};

Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(Rgb a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
double clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}
// Eases from 0 at a to 1 at b, with zero slope at both ends. a must differ from b, or this divides
// by zero. smooth(0, 0.022, 0.011) has t = 0.5 and gives 0.25 * 2 = 0.5.
double smooth(double a, double b, double x) {
    const double t = clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// Gradient noise on a lattice of cx by cy cells that wraps at the tile's
// edge, sampled at tile coordinates u, v in [0, 1).
class TileNoise {
public:
    // One unit gradient for each lattice corner, stored row by row. There are cx * cy of them, not
    // (cx + 1) * (cy + 1), since the last column and row are the first ones again.
    TileNoise(uint64_t seed, int cx, int cy) : _cx(cx), _cy(cy), _g(static_cast<size_t>(cx * cy)) {
        Random r(seed);
        for (auto& g : _g) {
            const double a = r.next_double() * TAU;
            g = {std::cos(a), std::sin(a)};
        }
    }
    double at(double u, double v) const {
        const double x = u * _cx, y = v * _cy;
        const double fx = std::floor(x), fy = std::floor(y);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const double dx = x - fx, dy = y - fy;
        auto corner = [&](int ox, int oy, double px, double py) {
            // Wraps the corner index, which is what makes the tile seamless. With _cx = 4 and u =
            // 0.9, x is 3.6, so the right-hand corner is 4 and wraps to column 0. The second
            // modulo keeps a negative index in range, as C++ gives -1 % 4 as -1.
            const int gx = ((ix + ox) % _cx + _cx) % _cx, gy = ((iy + oy) % _cy + _cy) % _cy;
            const auto& g = _g[static_cast<size_t>(gy * _cx + gx)];
            return g[0] * px + g[1] * py;
        };
        // This curve has zero first and second derivatives at 0 and 1, so no crease shows along
        // the lattice lines, where a normal map would bring it out.
        auto fade = [](double t) { return t * t * t * (t * (t * 6 - 15) + 10); };
        const double a = corner(0, 0, dx, dy), b = corner(1, 0, dx - 1, dy);
        const double c = corner(0, 1, dx, dy - 1), d = corner(1, 1, dx - 1, dy - 1);
        const double sx = fade(dx), sy = fade(dy);
        const double top = a + (b - a) * sx, bottom = c + (d - c) * sx;
        // Unit gradients keep the blend within about 0.707 of zero; the factor sqrt(2) stretches
        // that to -1..1.
        return (top + (bottom - top) * sy) * 1.41421356;
    }

private:
    int _cx, _cy;
    std::vector<std::array<double, 2>> _g;
};

// Octaves of TileNoise, each twice as fine and half as strong; about -1..1.
class TileFbm {
public:
    TileFbm(uint64_t seed, int cx, int cy, int octaves) {
        // The cell counts double with each octave, 4, 8, 16, 32, 64 for five octaves from 4, so
        // they stay whole numbers and wrap. The factor 131 keeps the octave seeds of neighbouring
        // seeds apart.
        for (int o = 0; o < octaves; ++o)
            _oct.emplace_back(seed * 131 + static_cast<uint64_t>(o), cx << o, cy << o);
    }
    double at(double u, double v) const {
        double sum = 0, amp = 1, norm = 0;
        for (const TileNoise& n : _oct) {
            sum += n.at(u, v) * amp;
            norm += amp;
            amp *= 0.5;
        }
        return std::clamp(sum / norm * 1.5, -1.0, 1.0);
    }

private:
    std::vector<TileNoise> _oct;
};

// Cells around seeded points, measured across the tile's edges.
class TileCells {
public:
    TileCells(uint64_t seed, int count) {
        Random r(seed);
        // Braces evaluate left to right, so the three draws land as x, y and tag in a fixed order;
        // as plain function arguments their order would be up to the compiler and the picture
        // could change.
        for (int i = 0; i < count; ++i) _pts.push_back({r.next_double(), r.next_double(), r.next_double()});
    }
    struct Hit {
        double f1, f2;  // nearest and second-nearest distance, tile units
        double tag;     // 0..1, the nearest point's own value
    };
    Hit at(double u, double v) const {
        // 9 is larger than a distance on the wrapped tile can be, at most about 0.71, so the first
        // point replaces it. With a single point f2 would stay 9.
        Hit h{9, 9, 0};
        for (const auto& p : _pts) {
            double dx = std::abs(u - p[0]), dy = std::abs(v - p[1]);
            // Takes the shorter way round the tile: 0.95 and 0.05 are 0.9 apart inside it but 0.1
            // across the edge. A coordinate warped slightly outside 0..1 works too: a dx of 1.02
            // becomes -0.02, and squaring drops the sign.
            dx = std::min(dx, 1 - dx);
            dy = std::min(dy, 1 - dy);
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < h.f1) {
                // The old nearest must move to f2 before f1 is overwritten. f2 - f1 is 0 on the
                // border between two cells and grows inward, which is how the painters find cracks
                // and seams.
                h.f2 = h.f1;
                h.f1 = d;
                h.tag = p[2];
            } else if (d < h.f2) {
                h.f2 = d;
            }
        }
        return h;
    }

private:
    std::vector<std::array<double, 3>> _pts;
};

// One painted material: height, colour and roughness for every pixel.
struct Painted {
    std::vector<double> height = std::vector<double>(N * N);
    std::vector<Rgb> color = std::vector<Rgb>(N * N);
    std::vector<double> rough = std::vector<double>(N * N);
    double bump = 4;  // normal map strength
};

using Painter = std::function<void(double u, double v, int x, int y, double& h, Rgb& c, double& r)>;

Painted paint(const Painter& p, double bump) {
    Painted out;
    out.bump = bump;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const size_t i = static_cast<size_t>(y * N + x);
            p((x + 0.5) / N, (y + 0.5) / N, x, y, out.height[i], out.color[i], out.rough[i]);
        }
    return out;
}

Painted rock030() {
    const TileCells stones(301, 34);
    const TileFbm broad(302, 4, 4, 5), fine(303, 16, 16, 3);
    const Noise grain(304, 0.5, 2);
    return paint(
        [&](double u, double v, int x, int y, double& h, Rgb& c, double& r) {
            // Shifting the lookup by noise bends the straight cell borders. The shift tiles by
            // itself, so the cells still meet at the edges. Swapping u and v gives a second
            // pattern without another noise.
            const auto s = stones.at(u + 0.03 * broad.at(u, v), v + 0.03 * broad.at(v, u));
            const double edge = s.f2 - s.f1;
            // The crack is gone at 0.022 while the bulge keeps rising to 0.12. Leaving the noise
            // out, the height is -0.5 on a border and 0.55 well inside a stone.
            const double crack = 1 - smooth(0.0, 0.022, edge);
            const double bulge = smooth(0.0, 0.12, edge);
            const double n = broad.at(u, v), f = fine.at(u, v), g = grain.get(x, y);
            h = 0.55 * bulge + 0.25 * n + 0.12 * f + 0.04 * g - 0.5 * crack;
            const Rgb dark{0.34, 0.28, 0.23}, light{0.60, 0.52, 0.43}, rust{0.55, 0.38, 0.25};
            c = mix(dark, light, clamp01(0.5 + 0.45 * n + 0.3 * (s.tag - 0.5) + 0.15 * f));
            c = mix(c, rust, clamp01(0.5 * fine.at(v, u) + 0.1) * 0.5);
            c = scale(c, 0.92 + 0.08 * g);
            c = mix(c, Rgb{0.13, 0.10, 0.08}, crack * 0.9);
            r = clamp01(0.86 + 0.08 * f - 0.1 * bulge * (1 - crack) + 0.1 * crack);
        },
        6);
}

Painted ice003() {
    const TileCells cracks(311, 18), chips(312, 70);
    const TileFbm cloud(313, 3, 3, 5), frost(314, 8, 8, 4);
    const Noise grain(315, 0.5, 2);
    return paint(
        [&](double u, double v, int x, int y, double& h, Rgb& c, double& r) {
            const auto a = cracks.at(u, v), b = chips.at(u, v);
            const double line = 1 - smooth(0.0, 0.008, a.f2 - a.f1);
            const double fine_line = 1 - smooth(0.0, 0.004, b.f2 - b.f1);
            const double n = cloud.at(u, v), fr = frost.at(u, v), g = grain.get(x, y);
            h = 0.35 * n + 0.1 * fr - 0.35 * line - 0.12 * fine_line + 0.02 * g;
            const Rgb deep{0.42, 0.64, 0.80}, pale{0.80, 0.91, 0.98}, white{0.95, 0.98, 1.0};
            c = mix(deep, pale, clamp01(0.55 + 0.5 * n + 0.2 * (a.tag - 0.5)));
            const double rime = smooth(0.25, 0.65, fr);
            // The strongest of the three wins instead of their sum, so the blend toward white
            // stays at or below 0.85 where lines and rime overlap.
            c = mix(c, white, std::max({line * 0.85, fine_line * 0.4, rime * 0.55}));
            c = scale(c, 0.97 + 0.03 * g);
            r = clamp01(0.14 + 0.1 * n + 0.45 * rime + 0.25 * line);
        },
        3);
}

Painted rock022() {
    const TileCells pores(321, 150), blocks(322, 20);
    const TileFbm broad(323, 5, 5, 5), ridge(324, 3, 3, 4);
    const Noise grain(325, 0.5, 2);
    return paint(
        [&](double u, double v, int x, int y, double& h, Rgb& c, double& r) {
            const auto p = pores.at(u, v), bl = blocks.at(u, v);
            // The tag scales the distance, giving pores of different size: at tag 0 the factor 0.7
            // ends the pore at 0.014 / 0.7 = 0.02 of the tile, about 10 pixels, and at tag 1 the
            // factor 1.3 ends it near 0.011, about 5.5.
            const double hole = 1 - smooth(0.004, 0.014, p.f1 * (0.7 + 0.6 * p.tag));
            const double seam = 1 - smooth(0.0, 0.012, bl.f2 - bl.f1);
            // 1 - |noise| peaks along the lines where the noise crosses zero, which makes ridges;
            // squaring it in the height narrows them.
            const double n = broad.at(u, v), rg = 1 - std::abs(ridge.at(u, v)), g = grain.get(x, y);
            h = 0.35 * n + 0.3 * rg * rg - 0.45 * hole - 0.35 * seam + 0.05 * g;
            const Rgb black{0.09, 0.08, 0.08}, ash{0.26, 0.22, 0.20}, ember{0.36, 0.16, 0.09};
            c = mix(black, ash, clamp01(0.45 + 0.5 * n + 0.2 * rg));
            c = mix(c, ember, clamp01(ridge.at(v, u) * 0.9 - 0.1) * 0.7);
            c = scale(c, (0.9 + 0.1 * g) * (1 - 0.6 * hole) * (1 - 0.5 * seam));
            r = clamp01(0.8 + 0.1 * n + 0.15 * hole);
        },
        5);
}

Painted onyx006() {
    const TileFbm warp(331, 2, 3, 4), wobble(332, 6, 6, 4), veins(333, 5, 5, 5);
    const Noise grain(334, 0.5, 2);
    return paint(
        [&](double u, double v, int x, int y, double& h, Rgb& c, double& r) {
            // Six bands down the tile (a whole number, so the edges meet).
            const double t = v * 6 + 0.9 * warp.at(u, v) + 0.15 * wobble.at(u, v);
            // Adding 1 to t is one full turn of the sine, so t may differ by 6 between the top and
            // bottom edges and still give the same band.
            const double band = 0.5 + 0.5 * std::sin(TAU * t);
            const double vein = 1 - smooth(0.0, 0.05, std::abs(veins.at(u, v)));
            const double g = grain.get(x, y);
            h = 0.15 * band + 0.05 * wobble.at(u, v) - 0.1 * vein;
            const Rgb deep{0.13, 0.06, 0.19}, mauve{0.44, 0.28, 0.56}, cream{0.88, 0.82, 0.92};
            c = mix(deep, mauve, smooth(0.2, 0.9, band));
            c = mix(c, cream, smooth(0.93, 1.0, band) * 0.8 + vein * 0.6);
            c = scale(c, 0.97 + 0.03 * g);
            r = clamp01(0.16 + 0.08 * wobble.at(v, u) + 0.1 * vein);
        },
        2);
}

Painted rock027() {
    constexpr int LAYERS = 9;
    const TileFbm warp(341, 3, 2, 4), erosion(342, 6, 6, 5), pits(343, 24, 24, 2);
    const Noise grain(344, 0.5, 2);
    Random r(345);
    double tones[LAYERS];
    // Each tone is a position on the five-colour ramp below. It has to stay under 4, since ramp[i
    // + 1] is read and 4 is the last index: 2.6 blends ramp[2] and ramp[3] at 0.6.
    for (double& t : tones) t = r.next_double() * 4;
    return paint(
        [&](double u, double v, int x, int y, double& h, Rgb& c, double& r) {
            const double t = v * LAYERS + 0.6 * warp.at(u, v);
            const double layer = t - std::floor(t);
            const double e = erosion.at(u, v), g = grain.get(x, y);
            // Zero at both ends of a layer, so this part of the height does not jump where
            // floor(t) steps to the next one.
            const double ledge = smooth(0.0, 0.08, layer) * (1 - smooth(0.85, 1.0, layer));
            h = 0.35 * ledge + 0.3 * e + 0.08 * pits.at(u, v) + 0.06 * g;
            static const Rgb ramp[5] = {{0.50, 0.23, 0.19},
                                        {0.74, 0.40, 0.31},
                                        {0.84, 0.55, 0.37},
                                        {0.91, 0.74, 0.56},
                                        {0.66, 0.33, 0.26}};
            // Each layer its own tone; the layer count wraps with the tile.
            const int layer_index = ((static_cast<int>(std::floor(t)) % LAYERS) + LAYERS) % LAYERS;
            // The warp can push t outside 0..9: t = -0.3 has floor -1 and uses layer 8, and t =
            // 9.2 uses layer 0.
            const double k = tones[layer_index];
            const int i = static_cast<int>(k);
            c = mix(ramp[i], ramp[i + 1], clamp01(k - i + 0.3 * e));
            c = scale(c, 0.88 + 0.12 * ledge + 0.06 * g);
            r = clamp01(0.86 + 0.08 * e);
        },
        5);
}

Painted planks037a() {
    constexpr int BOARDS = 5;
    const TileFbm grain_warp(351, 2, 10, 4), knots_n(352, 4, 4, 3), streaks(356, 3, 60, 3);
    const TileCells knots(353, 9);
    const Noise grain(354, 0.5, 2);
    Random r(355);
    double joint[BOARDS], tone[BOARDS], rings[BOARDS];
    for (int b = 0; b < BOARDS; ++b) {
        joint[b] = r.next_double();
        tone[b] = r.next_double();
        rings[b] = 18 + 10 * r.next_double();
    }
    return paint(
        [&](double u, double v, int x, int y, double& h, Rgb& c, double& rr) {
            // Boards run along u. The tile's top and bottom edges fall on a seam between boards,
            // which masks the jump in tone and rings there. min() guards the index should v reach
            // 1.
            const int b = std::min(BOARDS - 1, static_cast<int>(v * BOARDS));
            const double in = v * BOARDS - b;  // 0..1 across the board
            double du = u - joint[b];
            // Brings the distance to the joint into -0.5..0.5 around the tile: u = 0.95 with a
            // joint at 0.05 gives 0.9, then -0.1.
            du -= std::round(du);
            const double seam = std::max(1 - smooth(0.0, 0.012, in), smooth(0.988, 1.0, in));
            const double butt = 1 - smooth(0.0, 0.004, std::abs(du));
            const auto k = knots.at(u, v);
            const double knot = 1 - smooth(0.0, 0.05, k.f1);
            const double ring =
                0.5 + 0.5 * std::sin(TAU * (in * rings[b] * 0.3 + 3 * grain_warp.at(u, v) + 6 * knot));
            const double g = grain.get(x, y), st = streaks.at(u, v);
            h = 0.1 * ring + 0.08 * knots_n.at(u, v) + 0.06 * st - 0.9 * std::max(seam, butt) - 0.15 * knot;
            const Rgb dark{0.42, 0.27, 0.15}, light{0.76, 0.56, 0.35};
            c = mix(dark, light, clamp01(0.3 + 0.35 * tone[b] + 0.3 * ring + 0.2 * st - 0.35 * knot));
            c = scale(c, (0.94 + 0.06 * g) * (1 - 0.75 * std::max(seam, butt)));
            // Two nails a board at each end of its joint.
            for (double ny : {0.28, 0.72}) {
                // Measured in pixels in both directions, so the nails come out round; a board is N
                // / BOARDS = 102.4 pixels across. 0.018 puts a nail about 9 pixels to either side
                // of the joint.
                const double dx = (du > 0 ? du - 0.018 : du + 0.018) * N, dy = (in - ny) * N / BOARDS;
                const double nail = 1 - smooth(2.5, 4.0, std::sqrt(dx * dx + dy * dy));
                c = mix(c, Rgb{0.22, 0.21, 0.2}, nail);
                h += 0.15 * nail;
            }
            rr = clamp01(0.68 + 0.1 * ring + 0.2 * std::max(seam, butt));
        },
        4);
}

std::vector<Rgb> lava004() {
    const TileCells plates(361, 24);
    const TileFbm warp(362, 4, 4, 4), heat(363, 3, 3, 4), crust(364, 12, 12, 3);
    const Noise grain(365, 0.5, 2);
    std::vector<Rgb> out(N * N);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const double u = (x + 0.5) / N, v = (y + 0.5) / N;
            const auto p = plates.at(u + 0.04 * warp.at(u, v), v + 0.04 * warp.at(v, u));
            // Runs from 0.006 to 0.030, so it stays above zero as smooth() needs.
            const double width = 0.018 + 0.012 * heat.at(u, v);
            const double glow = 1 - smooth(0.0, width, p.f2 - p.f1);
            const double g = grain.get(x, y);
            Rgb c = mix(Rgb{0.07, 0.05, 0.045}, Rgb{0.22, 0.17, 0.15}, clamp01(0.4 + 0.5 * crust.at(u, v)));
            c = scale(c, 0.9 + 0.1 * g);
            const Rgb red{0.62, 0.10, 0.02}, orange{1.0, 0.45, 0.06}, yellow{1.0, 0.86, 0.36};
            // Two ramps that meet at orange when glow is 0.5: 0.25 is halfway from red to orange,
            // 0.75 halfway from orange to yellow.
            const Rgb hot = glow < 0.5 ? mix(red, orange, glow * 2) : mix(orange, yellow, glow * 2 - 1);
            out[static_cast<size_t>(y * N + x)] = mix(c, hot, smooth(0.0, 0.35, glow));
        }
    return out;
}

// --- Writing ------------------------------------------------------------

void put_bytes(void* ctx, void* data, int size) {
    // stb hands over the JPEG in pieces through repeated calls, so this appends; ctx is the string
    // given in write_jpg.
    static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// Clamps before the cast, since a value outside 0..255 would wrap to a wrong shade. 0.5 gives
// 127.5 and rounds to 128.
uint8_t byte(double v) {
    return static_cast<uint8_t>(std::lround(clamp01(v) * 255));
}

bool write_jpg(const std::string& path, const std::vector<uint8_t>& rgb, int quality) {
    std::string bytes;
    if (!stbi_write_jpg_to_func(&put_bytes, &bytes, N, N, 3, rgb.data(), quality)) return false;
    const zumro::FileResult r = zumro::write_file_atomic(path, bytes);
    if (!r.ok) std::fprintf(stderr, "make_shaft_textures: %s\n", r.reason.c_str());
    return r.ok;
}

std::vector<uint8_t> color_bytes(const std::vector<Rgb>& c) {
    std::vector<uint8_t> out;
    out.reserve(c.size() * 3);
    for (const Rgb& p : c) out.insert(out.end(), {byte(p.r), byte(p.g), byte(p.b)});
    return out;
}

// Normals from the height by wrapped central differences; +y of the map is
// up the picture, +z out of the surface.
std::vector<uint8_t> normal_bytes(const Painted& p) {
    std::vector<uint8_t> out;
    out.reserve(N * N * 3);
    auto h = [&](int x, int y) { return p.height[static_cast<size_t>(((y + N) % N) * N + (x + N) % N)]; };
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Half the difference of the two neighbours is the slope per pixel, scaled by bump. A
            // rise of 0.1 between them with bump 4 gives dx = 0.2 and, after normalising, a red
            // byte of 102; flat ground gives 128, 128, 255.
            const double dx = (h(x + 1, y) - h(x - 1, y)) * 0.5 * p.bump;
            const double dy = (h(x, y + 1) - h(x, y - 1)) * 0.5 * p.bump;
            // x is negated because the normal leans away from the rise. y is not, since rows count
            // downward while +y points up, and the two signs cancel.
            double nx = -dx, ny = dy, nz = 1;
            const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= len, ny /= len, nz /= len;
            out.insert(out.end(), {byte(nx * 0.5 + 0.5), byte(ny * 0.5 + 0.5), byte(nz * 0.5 + 0.5)});
        }
    return out;
}

std::vector<uint8_t> rough_bytes(const Painted& p) {
    std::vector<uint8_t> out;
    out.reserve(N * N * 3);
    for (double r : p.rough) out.insert(out.end(), {byte(r), byte(r), byte(r)});
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    zumro::CmdLine::set(argc, argv);
    const std::string out = zumro::CmdLine::value("--out=").value_or("story3d/tex");
    struct Job {
        const char* name;
        Painted (*make)();
    } jobs[] = {{"rock030", rock030}, {"ice003", ice003},   {"rock022", rock022},
                {"onyx006", onyx006}, {"rock027", rock027}, {"planks037a", planks037a}};
    bool ok = true;
    for (const Job& j : jobs) {
        const Painted p = j.make();
        const std::string base = out + "/" + j.name;
        // &= does not short-circuit, so a failed picture is remembered and the remaining ones are
        // still tried.
        ok &= write_jpg(base + "_color.jpg", color_bytes(p.color), 92);
        ok &= write_jpg(base + "_normal.jpg", normal_bytes(p), 95);
        ok &= write_jpg(base + "_rough.jpg", rough_bytes(p), 90);
    }
    ok &= write_jpg(out + "/lava004_color.jpg", color_bytes(lava004()), 92);
    if (!ok) {
        std::fprintf(stderr, "make_shaft_textures: could not write every picture into %s\n", out.c_str());
        return 1;
    }
    std::printf("wrote 19 pictures into %s\n", out.c_str());
    return 0;
}
