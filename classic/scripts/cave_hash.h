// CaveHash: the cave drawing's stable per-cell variation. The same cell and
// key give the same number in [0, 1] on every run and platform, so a still
// cave looks the same in every frame without any stored random state.
//
//   double h = CaveHash::hash(x, y, 7);   // cells outside the cave (negative x, y) are fine
//
// Signed 64-bit arithmetic that wraps (done on unsigned values), and an
// arithmetic right shift that copies the sign bit. Header-only, any thread.
#pragma once

#include <cstdint>

namespace zumro::cave {

class CaveHash {
public:
    static double hash(int64_t x, int64_t y, int64_t k = 0) {
        uint64_t n = (static_cast<uint64_t>(x) * 73856093u) ^ (static_cast<uint64_t>(y) * 19349663u) ^
                     (static_cast<uint64_t>(k) * 83492791u);
        const uint64_t shifted = static_cast<uint64_t>(static_cast<int64_t>(n) >> 13);
        n = (n ^ shifted) * 1274126177u;
        return static_cast<double>((static_cast<int64_t>(n) >> 8) & 65535) / 65535.0;
    }
};

}  // namespace zumro::cave
