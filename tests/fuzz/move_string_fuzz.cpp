// Arbitrary bytes as a move string: parsing never crashes and stays within
// its bound, and a replay of the moves on a busy little cave stops at its
// tick limit whatever the moves are.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "classic/scripts/replay.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

zumro::cave::CaveDef busy_cave() {
    zumro::cave::CaveDef c;
    c.width = 10;
    c.height = 6;
    c.tiles =
        "aaaaaaaaaa"
        "al0324b0ma"
        "a2i7W0d08a"
        "a5g00L3V2a"
        "aIIk{1010}h0600a"
        "aaaaaaaaaa";
    c.quota = 1;
    c.modern = true;
    c.hunt = true;
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zumro::cave::Replay;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const auto steps = Replay::parse(input);
    if (steps.size() > static_cast<size_t>(Replay::MAX_STEPS)) broken("more steps than the bound");
    for (const auto& s : steps) {
        if (s.dir < -1 || s.dir > 3) broken("a direction outside -1 to 3");
        if (s.dir == -1 && s.grab) broken("a grab without a direction");
    }

    static const zumro::cave::CaveDef cave = busy_cave();
    const auto r = Replay::run(cave, input, 300, false);
    if (r.ticks > 300) broken("ran past the tick limit");
    if (r.moves_used > r.moves_total || r.moves_total != static_cast<int>(steps.size()))
        broken("moves used and counted disagree");
    if (r.complete && r.dead) broken("both complete and dead");
    return 0;
}
