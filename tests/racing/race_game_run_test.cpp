// The race scene inside the real program, started by the shell from its
// developer options and run headless (a fixed frame step, so shots repeat).
//   ZUMRO_UPDATE_GOLDEN=1 ctest --test-dir build -R RaceGameRun
#include <gtest/gtest.h>

#include "engine/image.h"
#include "tests/engine/golden.h"
#include "tests/scripts/run_game.h"

namespace zumro::race::test {
namespace {

TEST(RaceGameRun, TheShellStartsARaceAndItsIntroShowsItsName) {
    zumro::test::GameRun r = zumro::test::shoot({"--race=1"}, 30);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.shot.width(), 1280);
    ASSERT_EQ(r.shot.height(), 720);
    zumro::test::expect_matches_golden(r.shot_path, "race_intro.png", "tests/racing/golden");
}

TEST(RaceGameRun, RaceZeroIsTheEndlessRunDrivenByTheAutopilot) {
    zumro::test::GameRun r = zumro::test::shoot({"--race=0", "--race-bot=100000"}, 150);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.shot.width(), 1280);
    zumro::test::expect_matches_golden(r.shot_path, "race_endless_run.png", "tests/racing/golden");
}

}  // namespace
}  // namespace zumro::race::test
