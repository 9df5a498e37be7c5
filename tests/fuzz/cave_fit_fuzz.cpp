// Arbitrary text as a cave for the fitter and the likeness score: the first
// line holds the width and height, the rest is the tile text. Neither may
// crash or read out of range whatever the size and tiles say, a fitted cave
// must be finished by its own moves, and a likeness score lies in -1..1.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "classic/scripts/cave_check.h"
#include "classic/scripts/cave_similarity.h"
#include "classic/scripts/replay.h"

namespace {

using zumro::cave::CaveCheck;
using zumro::cave::CaveDef;
using zumro::cave::CaveSimilarity;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void check_score(double s) {
    if (!std::isfinite(s) || s < -1.0 - 1e-9 || s > 1.0 + 1e-9) broken("a likeness score outside -1 to 1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t eol = input.find('\n');
    const std::string head(input.substr(0, eol));
    CaveDef cave;
    if (std::sscanf(head.c_str(), "%d %d", &cave.width, &cave.height) != 2) return 0;
    cave.tiles = eol == std::string_view::npos ? "" : std::string(input.substr(eol + 1));
    cave.quota = 3;
    cave.hunt = cave.tiles.size() % 2 == 1;

    const std::string plain = CaveSimilarity::plain_tiles(cave.tiles);
    if (plain.size() > cave.tiles.size()) broken("plain tiles longer than the tiles");
    if (cave.tiles.find('{') != std::string::npos && plain.find_first_of("{}") != std::string::npos)
        broken("a brace left in plain tiles");
    check_score(CaveSimilarity::overlap(cave, plain, cave.width, cave.height));
    check_score(CaveSimilarity::overlap(cave, cave.tiles, cave.height, cave.width));
    const double w = CaveSimilarity::worst(cave, {cave, CaveDef{}});
    if (w != -1.0) check_score(w);

    // A well-formed cave runs the bot up to six times; keep those small so
    // an input stays quick. Everything else is refused before any run.
    const int64_t cells = int64_t{cave.width} * cave.height;
    if ((cells > 0 && cells <= 600) || !CaveCheck::_malformed(cave).empty()) {
        const auto f = CaveCheck::fit(cave, 0.7);
        if (f.ok == !f.reason.empty()) broken("ok and reason disagree");
        if (f.ok) {
            if (f.cave.quota < 4 || f.cave.time < 150 || f.cave.time > 600)
                broken("quota or time out of range");
            if (!zumro::cave::Replay::run(f.cave, f.moves, 6000, false).complete)
                broken("a fitted cave its moves do not finish");
        }
    }
    return 0;
}
