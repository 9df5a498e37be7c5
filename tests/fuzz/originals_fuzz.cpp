// Arbitrary bytes as an originals file: reading never crashes, every cave it
// gives lies within the bounds and is numbered in file order, and each one
// sets up and plays (moves drawn from the input, then the time bonus) with
// its score, lives and clock in range, so the fuzzer reaches the
// simulator's arithmetic with every value a file can give.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "classic/scripts/originals.h"
#include "classic/scripts/sim.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// Cell steps one input may cost: a small cave plays for TICKS ticks, a large
// one for fewer, so an input stays quick.
constexpr int TICKS = 300;
constexpr int64_t CELL_TICKS = int64_t{1} << 20;

void play(const zumro::cave::CaveDef& cave, std::string_view input) {
    using namespace zumro::cave;
    Sim s;
    if (!s.setup(cave).ok) broken("a cave within the bounds was refused");
    const int64_t cells = int64_t{cave.width} * cave.height;
    const int ticks = static_cast<int>(std::clamp<int64_t>(CELL_TICKS / cells, 8, TICKS));
    for (int t = 0; t < ticks; ++t) {
        // The input's bytes, from the end, as the moves: 3 bits of direction, 1 of grab.
        const uint8_t b =
            input.empty() ? 0 : static_cast<uint8_t>(input[input.size() - 1 - t % input.size()]);
        const int dir = (b & 7) < 5 ? (b & 7) - 1 : -1;
        s.tick(TickInput{dir, (b & 8) != 0, t == ticks - 1 && (b & 16) != 0});
        if (s.events.size() > static_cast<size_t>(cells) * 16 + MAX_LIFE_EVENTS) broken("a flood of events");
    }
    for (int k = 0; s.bonus_step(); ++k) {
        if (k > Originals::MAX_SECONDS) broken("a time bonus longer than the clock");
    }
    // Scores start at 0 and only rise, by at most MAX_POINTS a diamond.
    if (s.score < 0 || s.score > int64_t{s.collected} * Originals::MAX_POINTS + Originals::MAX_SECONDS)
        broken("a score out of range");
    if (s.lives < 3 || s.lives > 3 + s.score / EXTRA_LIFE_EVERY) broken("lives out of range");
    if (s.time_left < 0 || s.time_left > Originals::MAX_SECONDS) broken("a clock out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zumro::cave::CaveDef;
    using zumro::cave::Originals;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::vector<CaveDef> caves = Originals::parse_all(input);
    if (caves.size() > static_cast<size_t>(Originals::MAX_CAVES)) broken("more caves than the bound");
    int64_t last = 0;
    for (const CaveDef& c : caves) {
        if (c.width < 1 || c.width > Originals::MAX_SIDE || c.height < 1 || c.height > Originals::MAX_SIDE) {
            broken("a size outside the bounds");
        }
        if (int64_t{c.width} * c.height > Originals::MAX_CELLS) broken("too many cells");
        if (c.world != Originals::WORLD || c.tutorial || c.modern || c.hunt)
            broken("not a classic cave of world 5");
        if (c.seed <= last) broken("caves out of file order");
        if (c.id != "orig" + std::to_string(c.seed)) broken("id and number disagree");
        if (c.tiles.find(';') != std::string::npos) broken("tiles ran past their part");
        if (c.quota < 0 || c.quota > Originals::MAX_CELLS || c.time < 0 || c.time > Originals::MAX_SECONDS ||
            c.dmval < 0 || c.dmval > Originals::MAX_POINTS || c.exval < 0 ||
            c.exval > Originals::MAX_POINTS || c.amoebaSpeed < 0 || c.amoebaSpeed > Originals::PER_THOUSAND ||
            c.amoebaGrowthMax < 0 || c.amoebaGrowthMax > Originals::MAX_CELLS || c.plasmaSpeed < 0 ||
            c.plasmaSpeed > Originals::PER_THOUSAND || c.magicWallTime < 0 ||
            c.magicWallTime > Originals::MAX_SECONDS)
            broken("a rule value outside what a cave can use");
        last = c.seed;
    }
    // The first few caves play; more would only repeat the same paths slower.
    for (size_t i = 0; i < caves.size() && i < 4; ++i) play(caves[i], input);
    return 0;
}
