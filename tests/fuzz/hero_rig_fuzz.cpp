// Arbitrary bytes as the puppet's definition (a developer may name any
// folder with --rig-dir=): loading never crashes, a refused definition
// leaves the rig empty, and a loaded one poses every state, however wild,
// into finite transforms with the feet on the ground.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>
#include <string_view>

#include "classic/scripts/hero_rig.h"

namespace {

using namespace zumro;
using namespace zumro::cave;

[[noreturn]] void broken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// One NaN or infinity in any of the six coefficients is enough to fail.
bool finite(const Xform2D& x) {
    return std::isfinite(x.a) && std::isfinite(x.b) && std::isfinite(x.c) && std::isfinite(x.d) &&
           std::isfinite(x.tx) && std::isfinite(x.ty);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, RigPicture, std::less<>> pics;
    uint32_t id = 1;
    // Both lists are filled in, optional names too. Braced initialisers run left to right, so id++
    // takes effect before id is read again: the first picture gets id 1 and 128 + 2 = 130.
    for (auto list : {std::span<const std::string_view>(HeroRig::REQUIRED),
                      std::span<const std::string_view>(HeroRig::OPTIONAL)})
        for (std::string_view n : list)
            pics[std::string(n)] = {{id++, 96, 128 + static_cast<int>(id), true}, nullptr};

    HeroRig rig;
    const bool ok = rig.load(text, pics);
    if (ok != rig.loaded) broken("load result and loaded disagree");
    if (!ok) {
        if (rig.reason.empty()) broken("a refused definition says no reason");
        // Solving must stay callable after a refusal and give an empty pose.
        if (rig.solve({}).count != 0) broken("a refused definition still poses");
        return 0;
    }
    const double inf = std::numeric_limits<double>::infinity();
    // State 0 keeps its defaults, so the plain pose is tried as well.
    RigState states[6];
    states[1].walk = 1;
    states[1].phase = 2.2;
    states[2].dig = 1;
    states[2].dig_dir = 1;
    states[2].dig_phase = 0.3;
    // Sets these four together, so their effects have to combine.
    states[3].happy = states[3].scared = states[3].air = states[3].push = 1;
    states[4].phase = inf;
    states[4].t = std::nan("");
    states[5].walk = 0.5;
    // Finite as a double but far beyond float range, so narrowing it before wrapping the phase
    // would not give a usable number.
    states[5].phase = 1e300;
    states[5].dig = 0.5;
    states[5].dig_phase = -1e300;
    for (const RigState& st : states) {
        HeroRig::Pose pose = rig.solve(st);
        if (pose.count < 12 || pose.count > HeroRig::MAX_ITEMS) broken("a pose without its parts");
        // y grows downward with the ground at 0, so the largest y is the lowest point. Starting at
        // minus infinity lets any finite corner replace it.
        float low = -std::numeric_limits<float>::infinity();
        for (const RigItem& it : pose.list()) {
            if (!finite(it.xf)) broken("a non-finite transform");
            if (it.id == "foot")
                for (Vec2 c : {it.rect.pos, it.rect.end()}) low = std::max(low, it.xf.apply(c).y);
        }
        // Comes before the ground test because an infinite shift would make that tolerance
        // infinite too.
        if (!std::isfinite(pose.points.shift) || !std::isfinite(pose.points.paw_near.x) ||
            !std::isfinite(pose.points.head.y))
            broken("a non-finite point");
        // Float rounding grows with the size of the shift, so the tolerance does too: 0.01 for
        // shifts up to 1, and 2 for a shift of 200.
        if (low > 1e-2f * std::max(1.0f, std::fabs(pose.points.shift))) broken("a foot below the ground");
    }
    return 0;
}
