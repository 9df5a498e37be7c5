// The run scene inside the real program, started by the shell from its
// developer options and run headless: a level of each land and of an
// environment world, the hero running with the bot, and the pause panel,
// each against its golden picture.
#include <gtest/gtest.h>

#include "tests/engine/golden.h"
#include "tests/scripts/run_game.h"

namespace zumro::plat::test {
namespace {

const char* const GOLDEN_DIR = "tests/platformer/golden";

struct Shot {
    std::vector<std::string> words;
    int frame;
    const char* golden;
};

void expect_shots(const std::vector<Shot>& shots) {
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.golden);
        zumro::test::GameRun r = zumro::test::shoot(s.words, s.frame);
        ASSERT_EQ(r.exit_code, 0) << r.err;
        ASSERT_EQ(r.shot.width(), 1280);
        ASSERT_EQ(r.shot.height(), 720);
        zumro::test::expect_matches_golden(r.shot_path, s.golden, GOLDEN_DIR);
    }
}

// Each land's ground, sky, props and title under its level's time of day.
TEST(RunGameRun, TheFirstFramesOfALevelInEachLand) {
    expect_shots({{{"--plat=1"}, 40, "run_land0_day.png"},
                  {{"--plat=23"}, 40, "run_land1_night.png"},
                  {{"--plat=42"}, 40, "run_land2_dusk.png"},
                  {{"--plat=64"}, 40, "run_land3_day.png"},
                  {{"--plat=83"}, 40, "run_land4_night.png"},
                  {{"--plat=101"}, 40, "run_env_dawn.png"}});
}

// The bot running through the night forest: the camera following, dust,
// fireflies; then a pause under a cave roof.
TEST(RunGameRun, RunningAndThePausePanel) {
    expect_shots({{{"--plat=23", "--plat-bot=100000"}, 150, "run_play_night.png"},
                  {{"--plat=11", "--plat-bot=100000", "--plat-pause=140"}, 142, "run_pause.png"}});
}

}  // namespace
}  // namespace zumro::plat::test
