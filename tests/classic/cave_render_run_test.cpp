// The caves as the real program draws them, headless: a cave of each world
// and a dark cave against their golden pictures, and a stored solution
// played through to the open exit by a developer run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "classic/scripts/game_caves.h"
#include "classic/scripts/replay.h"
#include "tests/engine/golden.h"
#include "tests/scripts/run_game.h"

namespace zumro::cave::test {
namespace {

// A fresh data folder whose save runs the cave clock at full speed (8 ticks
// a second), so the runs are short.
std::string full_speed_home() {
    char buf[] = "/tmp/zumro_cave_render_XXXXXX";
    const std::string home = mkdtemp(buf) ? buf : "";
    std::filesystem::create_directories(home + "/zumro/zumro");
    std::ofstream(home + "/zumro/zumro/physics_progress.json") << R"({"game_speed": 100})";
    return home;
}

// 1-based --level= numbers: the fifth cave of each world, with its stored
// solution played, 60 frames after the hero comes out of the door; and the
// first mine cave in the dark mode.
struct Shot {
    const char* name;
    std::vector<std::string> words;
};

class CaveRenderShot : public testing::TestWithParam<Shot> {};

TEST_P(CaveRenderShot, LooksAsItsGolden) {
    const Shot& s = GetParam();
    zumro::test::GameRunOptions opt;
    opt.data_home = full_speed_home();
    opt.timeout_s = 240;
    const zumro::test::GameRun r = zumro::test::shoot(s.words, 200, opt);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.shot.width(), 1280);
    zumro::test::expect_matches_golden(r.shot_path, s.name, "tests/classic/golden");
}

INSTANTIATE_TEST_SUITE_P(Worlds, CaveRenderShot,
                         testing::Values(Shot{"cave_mine.png", {"--classic", "--level=26", "--replay"}},
                                         Shot{"cave_ice.png", {"--classic", "--level=44", "--replay"}},
                                         Shot{"cave_volcano.png", {"--classic", "--level=66", "--replay"}},
                                         Shot{"cave_crystal.png", {"--classic", "--level=85", "--replay"}},
                                         Shot{"cave_petra.png", {"--classic", "--level=106", "--replay"}},
                                         Shot{"cave_dark.png",
                                              {"--classic", "--level=7", "--mode=dark", "--replay"}}),
                         [](const testing::TestParamInfo<Shot>& info) {
                             const std::string n = info.param.name;  // "cave_<world>.png"
                             return n.substr(5, n.size() - 9);
                         });

TEST(CaveRenderRun, AStoredSolutionPlaysToTheExitHeadless) {
    // The shortest stored solution that leaves through the exit, as the
    // plain replayer plays it.
    const CaveList caves = GameCaves::all();
    int best = -1, best_ticks = 1 << 30;
    for (size_t i = 0; i < caves.size(); ++i) {
        if (caves[i].solution.empty()) continue;
        const ReplayResult r = Replay::run(caves[i], caves[i].solution, 20000, false);
        if (r.complete && r.ticks < best_ticks) best = static_cast<int>(i), best_ticks = r.ticks;
    }
    ASSERT_GE(best, 0);
    std::printf("%s: %d ticks\n", caves[static_cast<size_t>(best)].id.c_str(), best_ticks);
    // The intro's 1.2 s, then a tick every 7.5 frames, and a little over.
    const int frame = 72 + static_cast<int>(std::ceil(best_ticks * 7.5)) + 20;
    zumro::test::GameRunOptions opt;
    opt.data_home = full_speed_home();
    opt.timeout_s = 300;
    const zumro::test::GameRun r =
        zumro::test::shoot({"--classic", "--level=" + std::to_string(best + 1), "--replay"}, frame, opt);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string want =
        "cave game: replay of " + caves[static_cast<size_t>(best)].id + " complete at tick ";
    EXPECT_NE(r.out.find(want), std::string::npos) << r.out;
}

}  // namespace
}  // namespace zumro::cave::test
