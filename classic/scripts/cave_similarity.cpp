/*
 * Scores how far two cave grids agree, cell by cell, beyond what their symbol counts alone would
 * give. For each other cave, worst() strips the braced groups, skips grids that are out of range
 * or too short, and keeps the highest overlap(). The candidate's own tiles are not stripped, so
 * braces left in them would shift every later cell.
 */
#include "classic/scripts/cave_similarity.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zumro::cave {

namespace {

// Index of a symbol in FEATURES, or -1.
int feature_of(char ch) {
    const size_t k = CaveSimilarity::FEATURES.find(ch);
    return k == std::string_view::npos ? -1 : static_cast<int>(k);
}

char at_or_empty(std::string_view s, int64_t i) {
    return i >= 0 && static_cast<uint64_t>(i) < s.size() ? s[static_cast<size_t>(i)] : '0';
}

bool side_ok(int side) {
    return side >= MIN_SIDE && side <= MAX_SIDE;
}

}  // namespace

std::string CaveSimilarity::plain_tiles(std::string_view tiles) {
    if (tiles.find('{') == std::string_view::npos) return std::string(tiles);
    std::string out;
    out.reserve(tiles.size());
    int depth = 0;
    for (char ch : tiles) {
        if (ch == '{') {
            ++depth;
        } else if (ch == '}') {
            // A stray closing brace leaves the depth at 0, so the text after it is kept; an
            // unclosed opening brace drops everything to the end.
            depth = std::max(0, depth - 1);
        } else if (depth == 0) {
            out += ch;
        }
    }
    return out;
}

double CaveSimilarity::overlap(const CaveDef& a, std::string_view b, int bw, int bh) {
    // A side beyond the simulator's limits is no cave; it would also make the
    // walk below as long as the number says.
    if (!side_ok(a.width) || !side_ok(a.height) || !side_ok(bw) || !side_ok(bh)) return 0.0;
    // The outer ring is left out: heights of 40 and 30 give rows 1 to 28.
    const int ymax = std::min(a.height, bh) - 2;
    const int xmax = std::min(a.width, bw) - 2;
    std::array<int64_t, FEATURES.size()> tally_a{};
    std::array<int64_t, FEATURES.size()> density_b{};
    int64_t cells = 0, feature_cells = 0, matches = 0;
    for (int y = 1; y <= ymax; ++y) {
        for (int x = 1; x <= xmax; ++x) {
            ++cells;
            const char sb = at_or_empty(b, int64_t{y} * bw + x);
            const int fb = feature_of(sb);
            // Counted before the skip below, because b's density is taken over all compared cells,
            // not only those where a has a feature.
            if (fb >= 0) ++density_b[static_cast<size_t>(fb)];
            const char sa = at_or_empty(a.tiles, int64_t{y} * a.width + x);
            const int fa = feature_of(sa);
            if (fa < 0) continue;
            ++feature_cells;
            ++tally_a[static_cast<size_t>(fa)];
            if (sa == sb) ++matches;
        }
    }
    if (feature_cells == 0 || cells == 0) return 0.0;
    // Matches expected by chance: with 100 cells, 20 walls in a and 50 in b, 20 * 50 / 100 = 10.
    // If all 20 match, the score is (20 - 10) / 20 = 0.5.
    double expected = 0.0;
    for (size_t k = 0; k < FEATURES.size(); ++k)
        expected +=
            static_cast<double>(tally_a[k]) * static_cast<double>(density_b[k]) / static_cast<double>(cells);
    return (static_cast<double>(matches) - expected) / static_cast<double>(feature_cells);
}

double CaveSimilarity::worst(const CaveDef& a, const std::vector<CaveDef>& others) {
    double best = -1.0;
    for (const CaveDef& o : others) {
        const std::string plain = plain_tiles(o.tiles);
        if (!side_ok(o.width) || !side_ok(o.height)) continue;
        if (plain.size() < static_cast<size_t>(o.width) * static_cast<size_t>(o.height)) continue;
        best = std::max(best, overlap(a, plain, o.width, o.height));
    }
    return best;
}

}  // namespace zumro::cave
