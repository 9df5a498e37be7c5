// The committed hero art is what tools/make_hero_art draws today: the tool
// runs into a folder of its own, the definition must match byte for byte and
// every picture within the golden tolerance (a maths library may round a
// step differently).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "classic/scripts/hero_rig.h"
#include "engine/image.h"
#include "tests/engine/golden.h"

namespace fs = std::filesystem;
using namespace zumro;
using namespace zumro::cave;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(HeroArt, CommittedArtIsWhatTheToolDraws) {
    const fs::path committed = fs::path(ZUMRO_SOURCE_DIR_FOR_TESTS) / "classic/art/hero";
    const fs::path fresh = fs::path(ZUMRO_TEST_OUTPUT_DIR) / "hero_art_regenerate";
    fs::remove_all(fresh);
    const std::string cmd =
        std::string("\"") + ZUMRO_HERO_ART_TOOL + "\" --out=\"" + fresh.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    // The same files, the definition byte for byte, the pictures within the tolerance.
    auto files_of = [](const fs::path& root) {
        std::set<fs::path> out;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file()) out.insert(fs::relative(e.path(), root));
        return out;
    };
    const std::set<fs::path> names = files_of(fresh);
    EXPECT_EQ(names, files_of(committed));
    EXPECT_EQ(names.size(), 1 + HeroRig::REQUIRED.size() + HeroRig::OPTIONAL.size() + 8)
        << "parts and pose pictures";
    EXPECT_EQ(slurp(fresh / "parts" / HeroRig::DEFINITION), slurp(committed / "parts" / HeroRig::DEFINITION));
    for (const fs::path& p : names) {
        if (p.extension() != ".png") continue;
        Image want = Image::load((committed / p).string()), got = Image::load((fresh / p).string());
        ASSERT_FALSE(got.empty()) << p;
        zumro::test::expect_near(got, want, (fresh / p).string());
    }
}
