// The real program shows the title card over the main page when asked,
// headless: `--splash --shot=… --shot-frame=150` gives the card's picture.
#include <gtest/gtest.h>

#include "tests/engine/golden.h"
#include "tests/scripts/run_game.h"

using namespace zumro;

TEST(SplashRun, TheProgramShowsTheTitleCard) {
    test::GameRun r = test::shoot({"--splash"}, 150, {});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.shot.width(), 1280);
    test::expect_matches_golden(r.shot_path, "splash_150.png", "tests/scripts/golden");
}
