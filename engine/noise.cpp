/*
 * Shuffles a lattice from the seed, then sums octaves of blended gradients into one clamped value.
 * The constructor fixes the permutation, offsets and scale. get() only reads them, shifting and
 * wrapping the coordinates for each octave before get_single() blends the four corners of a cell.
 */
#include "engine/noise.h"

#include <cmath>

#include "engine/random.h"

namespace zumro {

namespace {

constexpr double S = 0.70710678118654752;  // 1/sqrt(2)
constexpr double GRAD_X[8] = {1, -1, 0, 0, S, -S, S, -S};
constexpr double GRAD_Y[8] = {0, 0, 1, -1, S, S, -S, -S};

// Measured once over a large field so that about one sample in a thousand
// lies beyond +-0.9; index = octaves - 1.
constexpr double STRETCH[Noise::MAX_OCTAVES] = {1.06, 1.36, 1.53, 1.62, 1.67, 1.70, 1.71, 1.71};

// Gives 0, 0.5 and 1 at t = 0, 0.5 and 1, with zero slope at both ends, so neighbouring cells join
// without a crease.
inline double fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

}  // namespace

Noise::Noise(int64_t seed, double frequency, int octaves) : _seed(seed), _frequency(frequency) {
    _octaves = octaves < 1 ? 1 : (octaves > MAX_OCTAVES ? MAX_OCTAVES : octaves);
    Random r(static_cast<uint64_t>(seed) ^ 0x6E6F697365ull);  // "noise": apart from other users of the seed
    for (int i = 0; i < 256; ++i) _perm[i] = static_cast<uint8_t>(i);
    for (int i = 255; i > 0; --i) {
        uint32_t j = r.below(static_cast<uint32_t>(i + 1));
        uint8_t t = _perm[i];
        _perm[i] = _perm[j];
        _perm[j] = t;
    }
    // The second copy saves a wrap: the largest index in get_single() is 255 + 255 + 1 = 511.
    for (int i = 0; i < 256; ++i) _perm[256 + i] = _perm[i];
    for (int o = 0; o < MAX_OCTAVES; ++o) {
        _off_x[o] = r.next_double() * 256.0;
        _off_y[o] = r.next_double() * 256.0;
    }
    double amp = 1.0, sum = 0.0;
    for (int o = 0; o < _octaves; ++o) {
        sum += amp;
        amp *= 0.5;
    }
    // Three octaves: sum = 1.75, so _norm = 1.53 / 1.75, about 0.874.
    _norm = STRETCH[_octaves - 1] / sum;
}

double Noise::get_single(double x, double y) const {
    double fx = std::floor(x), fy = std::floor(y);
    // Negatives wrap too: x = -0.25 gives cell 255 with dx = 0.75.
    int ix = static_cast<int>(static_cast<int64_t>(fx) & 255);
    int iy = static_cast<int>(static_cast<int64_t>(fy) & 255);
    double dx = x - fx, dy = y - fy;
    auto corner = [&](int cx, int cy, double px, double py) {
        int g = _perm[_perm[ix + cx] + iy + cy] & 7;
        return GRAD_X[g] * px + GRAD_Y[g] * py;
    };
    double n00 = corner(0, 0, dx, dy);
    double n10 = corner(1, 0, dx - 1.0, dy);
    double n01 = corner(0, 1, dx, dy - 1.0);
    double n11 = corner(1, 1, dx - 1.0, dy - 1.0);
    double u = fade(dx), v = fade(dy);
    double a = n00 + u * (n10 - n00);
    double b = n01 + u * (n11 - n01);
    // With unit gradients one octave stays within +-1/sqrt(2).
    return (a + v * (b - a)) * 1.4142135623730951;
}

double Noise::get(double x, double y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.0;
    double sum = 0.0, amp = 1.0, f = _frequency;
    for (int o = 0; o < _octaves; ++o) {
        // 65536 is a multiple of the 256-unit period, so the remainder meets the same lattice
        // while staying small enough for get_single()'s integer cast.
        double px = std::fmod(x * f + _off_x[o], 65536.0);
        double py = std::fmod(y * f + _off_y[o], 65536.0);
        sum += amp * get_single(px, py);
        amp *= 0.5;
        f *= 2.0;
    }
    double v = sum * _norm;
    return v > 1.0 ? 1.0 : (v < -1.0 ? -1.0 : v);
}

}  // namespace zumro
