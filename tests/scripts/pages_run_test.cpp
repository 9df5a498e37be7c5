// The menu's pages in the real program, headless (--page= --sel=), each over
// a save that gives it something to show: the settings and controls pages,
// the run-mode page with stars, one run world's levels, the race page and
// the garage. Looking at a page writes nothing.
//
// To accept new pictures after looking at them:
//   ZUMRO_UPDATE_GOLDEN=1 ctest --test-dir build -R PagesRun
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "scripts/progress.h"
#include "tests/engine/golden.h"
#include "tests/scripts/run_game.h"

using namespace zumro;

namespace {

const char* GOLDEN_DIR = "tests/scripts/golden";

const char* SAVE =
    R"({"plat_stars":{"p1":3,"p2":1,"p3":3,"p7":2},"race_stars":{"r1":3,"r2":2,"r6":1},"race_best":1840,)"
    R"("race_coins":1250,"race_owned":["mine","beetle"],"race_car":"beetle",)"
    R"("race_up":{"beetle:engine":5,"beetle:tires":2},"audio":{"Music":0.6,"Voice":0.3}})";

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(PagesRun, EveryPageOverASave) {
    struct Case {
        std::vector<std::string> words;
        const char* golden;
    };
    const Case cases[] = {
        {{"--page=settings"}, "pages_settings.png"},
        {{"--touch", "--page=controls", "--sel=3"}, "pages_controls_touch.png"},
        {{"--page=plat", "--sel=1"}, "pages_plat.png"},
        {{"--page=plat_levels", "--sel=2"}, "pages_plat_levels.png"},
        {{"--page=race", "--sel=3"}, "pages_race.png"},
        {{"--page=garage", "--sel=2"}, "pages_garage.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        char pattern[] = "/tmp/zumro-pages-XXXXXX";
        std::string home = mkdtemp(pattern);
        std::string dir = home + "/zumro/zumro/";
        std::filesystem::create_directories(dir);
        std::string save = dir + std::string(Progress::FILE_NAME);
        std::ofstream(save, std::ios::binary) << SAVE;
        test::GameRun r = test::shoot(c.words, 40, {.data_home = home});  // the theme's fade is over
        ASSERT_EQ(r.exit_code, 0) << r.err;
        ASSERT_EQ(r.shot.width(), 1280);
        ASSERT_EQ(r.shot.height(), 720);
        test::expect_matches_golden(r.shot_path, c.golden, GOLDEN_DIR);
        EXPECT_EQ(read(save), SAVE) << "looking writes nothing";
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
}
