// Arbitrary bytes as an originals file: reading never crashes, and every
// cave it gives lies within the bounds and is numbered in file order.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "classic/scripts/originals.h"

namespace {

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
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
        last = c.seed;
    }
    return 0;
}
