// Seeded 2D gradient noise with fractal octaves, our own algorithm, so that
// a seed gives the same values on every platform and in every release.
//
//   zumro::Noise n(seed, 0.02, 3);   // seed, base frequency, octaves
//   double v = n.get(x, y);          // about -1 .. 1, smooth in x and y
//   double h = n.get_1d(x);          // a one-dimensional line of the same field
//
// Each octave is classic lattice gradient noise: a permutation of 0..255
// shuffled by zumro::Random from the seed picks one of eight unit gradients
// at each lattice point, blended with the quintic fade 6t^5 - 15t^4 + 10t^3.
// Octave o samples at frequency * 2^o with amplitude 0.5^o and its own
// seeded offset. The sum is divided by the amplitudes' sum and stretched by
// a fixed factor per octave count so that the values really reach about -1
// and 1 (a single octave rarely gets near its bound, and fractal sums even
// less); results are clamped to [-1, 1]. The stretch factors are part of
// the output: changing them changes every generated world.
//
// The lattice repeats every 256 units of noise space (every 256/frequency
// input units). Immutable after construction; any number of threads may
// call get() on one object at once. Nothing fails: octaves are clamped to
// 1..8 and a non-finite input gives 0.
#pragma once

#include <cstdint>

namespace zumro {

class Noise {
public:
    static constexpr int MAX_OCTAVES = 8;

    explicit Noise(int64_t seed = 0, double frequency = 1.0, int octaves = 1);

    double get(double x, double y) const;
    double get_1d(double x) const { return get(x, 0.0); }

    int64_t get_seed() const { return _seed; }
    double get_frequency() const { return _frequency; }
    int get_octaves() const { return _octaves; }

    // One octave at noise-space coordinates, unstretched, within [-1, 1].
    double get_single(double x, double y) const;

private:
    int64_t _seed;
    double _frequency;
    int _octaves;
    double _norm;  // stretch / sum of amplitudes
    uint8_t _perm[512];
    double _off_x[MAX_OCTAVES];
    double _off_y[MAX_OCTAVES];
};

}  // namespace zumro
