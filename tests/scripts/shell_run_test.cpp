// The real program, run headless with options: the main page's picture, a
// long page scrolled to its middle, the stand-in modes, a run that ends by itself, and a screenshot that
// cannot be written.
//
// To accept new pictures after looking at them:
//   ZUMRO_UPDATE_GOLDEN=1 ctest --test-dir build -R ShellRun
#include <gtest/gtest.h>

#include <filesystem>

#include "scripts/progress.h"
#include "tests/engine/golden.h"
#include "tests/scripts/run_game.h"

using namespace zumro;

namespace {
const char* GOLDEN_DIR = "tests/scripts/golden";
}

TEST(ShellRun, MainPagePicture) {
    test::GameRun r = test::shoot({}, 3);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.shot.width(), 1280);
    ASSERT_EQ(r.shot.height(), 720);
    EXPECT_FALSE(test::is_blank(r.shot));
    test::expect_matches_golden(r.shot_path, "shell_main.png", GOLDEN_DIR);
    // Looking at the menu saves nothing.
    EXPECT_FALSE(std::filesystem::exists(r.data_dir() + std::string(Progress::FILE_NAME)));
}

// A page longer than the screen, on a phone (touch UI), with a row near its
// end selected: the list has scrolled to it and stands between its ends, so
// both scroll buttons show; the selected row's accent border and the back
// button are there.
TEST(ShellRun, LongPageScrolledToItsMiddle) {
    test::GameRun r = test::shoot({"--touch", "--page=modes", "--sel=4"}, 10);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.shot.width(), 1280);
    test::expect_matches_golden(r.shot_path, "menu_modes_scrolled.png", GOLDEN_DIR);
}

// The same words give the same picture (a fixed frame step).
TEST(ShellRun, ShotsRepeat) {
    test::GameRun a = test::shoot({"--page=modes", "--sel=2"}, 4);
    test::GameRun b = test::shoot({"--page=modes", "--sel=2"}, 4);
    ASSERT_EQ(a.exit_code, 0) << a.err;
    ASSERT_FALSE(a.shot.empty());
    EXPECT_EQ(a.shot.bytes(), b.shot.bytes());
}

// A mode whose scene is not built hands back at once: the main page shows
// with a toast, and the picture differs from the plain main page.
TEST(ShellRun, StandInModeReturnsToTheMenu) {
    test::GameRun r = test::shoot({"--plat=1"}, 5);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_FALSE(r.shot.empty());
    EXPECT_FALSE(test::is_blank(r.shot));
    Image plain = test::load_golden("shell_main.png", GOLDEN_DIR);
    ASSERT_FALSE(plain.empty());
    EXPECT_NE(r.shot.bytes(), plain.bytes());
}

// Runs that end by themselves: the audio self-test, and developer starts of
// the dig adventure's screens, each saving its shot and quitting.
TEST(ShellRun, RunsThatEndByThemselves) {
    test::GameRun audio = test::run_game({"--selftest-audio"});
    EXPECT_EQ(audio.exit_code, 0) << audio.err;
    for (const char* word : {"--physics", "--play", "--shop", "--result"}) {
        test::GameRun r = test::shoot({word}, 4);
        EXPECT_EQ(r.exit_code, 0) << word << ": " << r.err;
        EXPECT_FALSE(r.shot.empty()) << word;
        EXPECT_FALSE(test::is_blank(r.shot)) << word;
    }
}

// The player's run opens on the main page and leaves cleanly when its window
// is closed, writing no save it did not change.
TEST(ShellRun, PlayersRunClosesCleanly) {
    test::GameRun r = test::run_game({}, {.close_after_ms = 800});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(r.data_dir() + std::string(Progress::FILE_NAME)));
}

TEST(ShellRun, UnwritableShotPathFailsClearly) {
    test::GameRun r = test::run_game({"--shot=/no/such/folder/shot.png", "--shot-frame=2"});
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find("cannot save the frame to /no/such/folder/shot.png"), std::string::npos) << r.err;
}
