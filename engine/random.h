// Seeded random numbers for every rule of the game.
//
// PCG32: 64-bit state, XSH-RR 32-bit output, the fixed default increment.
// The state is seeded from a 64-bit seed through splitmix64, so nearby seeds
// give unrelated streams. A copy continues the exact stream of its original.
//
//   Random r(1234);
//   uint32_t raw = r.next_u32();
//   int die = r.range(1, 6);      // inclusive
//   uint32_t k = r.below(10);     // raw draw mod 10
//   double f = r.next_double();   // [0, 1)
//
// Results are identical on every platform and standard library; game rules
// must use this and never a <random> distribution. Header-only, no
// dependencies, not thread-safe: each user owns its own generator.
#pragma once

#include <cstdint>

namespace zumro {

class Random {
public:
    Random() { seed(0); }
    explicit Random(uint64_t s) { seed(s); }

    static uint64_t splitmix64(uint64_t& x) {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    void seed(uint64_t s) {
        _seed = s;
        uint64_t x = s;
        _state = splitmix64(x);
    }

    uint32_t next_u32() {
        uint64_t old = _state;
        _state = old * MULTIPLIER + INCREMENT;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }

    // The raw draw mod m (m == 0 gives 0). Not bias-corrected on purpose:
    // stored solutions depend on exactly this mapping.
    uint32_t below(uint32_t m) {
        uint32_t raw = next_u32();
        return m == 0 ? 0u : raw % m;
    }

    // Inclusive a..b; a may be negative. b < a returns a after one draw.
    int64_t range(int64_t a, int64_t b) {
        if (b < a) {
            next_u32();
            return a;
        }
        uint64_t span = static_cast<uint64_t>(b - a) + 1u;
        if (span > 0xFFFFFFFFull) return a + static_cast<int64_t>(next_u32());
        return a + static_cast<int64_t>(below(static_cast<uint32_t>(span)));
    }

    double next_double() { return next_u32() / 4294967296.0; }

    uint64_t get_seed() const { return _seed; }
    uint64_t get_state() const { return _state; }
    void set_state(uint64_t st) { _state = st; }

    bool operator==(const Random&) const = default;

private:
    static constexpr uint64_t MULTIPLIER = 6364136223846793005ull;
    static constexpr uint64_t INCREMENT = 1442695040888963407ull;
    uint64_t _seed = 0;
    uint64_t _state = 0;
};

}  // namespace zumro
