// Arbitrary bytes as a save file: loading never crashes, and whatever it
// loads saves and loads back to the same record and the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scripts/progress.h"

namespace {

[[noreturn]] void broken(const char* what, const std::string& text) {
    std::fprintf(stderr, "%s\nsaved: %s\n", what, text.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using zumro::Progress;
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    Progress first;
    const bool loaded = first.load_text(input).ok;
    if (loaded != first.has_save) broken("load result and has_save disagree", "");
    if (!loaded && !(first == Progress())) broken("a refused file changed the record", "");

    const std::string saved = first.save_text();
    Progress second;
    if (!second.load_text(saved).ok) broken("a saved record does not load", saved);
    second.has_save = first.has_save;
    if (!(second == first)) broken("the record changed through a save and a load", saved);
    if (second.save_text() != saved) broken("the saved text changed through a load", saved);

    // The workshop never reads outside a price list.
    for (std::string_view id : Progress::ORDER) {
        const auto& costs = Progress::UPGRADES.find(id)->second.costs;
        const int lv = first.upgrades.at(std::string(id));
        if (lv < 0 || lv > static_cast<int>(costs.size())) broken("upgrade level out of its list", saved);
        const int cost = first.next_cost(id);
        if (cost != (lv == static_cast<int>(costs.size()) ? -1 : costs[static_cast<size_t>(lv)])) {
            broken("next_cost disagrees with the price list", saved);
        }
    }
    return 0;
}
