// The real program with the audio self-test and the test pages, and the
// pages with takes drawn in a window of their own (the game ships no sound
// file yet, so the program's own pages have every row dim).
//
// To accept new pictures after looking at them:
//   ZUMRO_UPDATE_GOLDEN=1 ctest --test-dir build -R SoundTest
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/image.h"
#include "scripts/app.h"
#include "scripts/audio.h"
#include "scripts/menu.h"
#include "tests/engine/golden.h"
#include "tests/scripts/run_game.h"
#include "tests/scripts/shell_window.h"

using namespace zumro;

namespace {

const char* GOLDEN_DIR = "tests/scripts/golden";

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The shell in a 1280 x 720 window; `setup` runs once it has started, and
// the 41st frame (the theme's cross-fade done) is saved as `name` in the
// test's build folder.
Image shoot_in_window(const std::string& name, const std::function<void(App&)>& setup) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return test::shoot_shell({1280, 720}, {"--fresh"}, std::string(ZUMRO_TEST_OUTPUT_DIR) + "/" + name, setup,
                             nullptr, 40);
}

// Index entries for takes whose files are not there: the rows show them,
// nothing plays.
void listed(App& app, const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
        std::string folder = k.starts_with("s_") ? "sfx" : k.starts_with("m_") ? "music" : "vo";
        app.audio()->entries[k] = "res://audio/" + folder + "/" + k + ".ogg";
    }
}

}  // namespace

// The program's own report, line by line on its output and in its file, and
// it ends by itself. No sound file ships, so there is nothing to count.
TEST(SoundTestRun, SelftestReportsAndQuits) {
    test::GameRun r = test::run_game({"--selftest-audio"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    const std::string report =
        "s_ listed 0, loaded 0, 0 s\n"
        "m_ listed 0, loaded 0, 0 s\n"
        "a_ listed 0, loaded 0, 0 s\n"
        "vo_ listed 0, loaded 0, 0 s\n"
        "say ch1_intro1: false () playing false\n";
    EXPECT_EQ(r.out, report);
    EXPECT_EQ(read_file(r.data_dir() + "selftest_audio.txt"), report);
}

// The rock group opened by the developer options, as the program draws it
// once the theme has faded in: three families without takes, dim, and the
// way back selected.
TEST(SoundTestRun, RockGroupPicture) {
    test::GameRun r = test::shoot({"--page=sounds_group", "--group=2"}, 40);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.shot.width(), 1280);
    test::expect_matches_golden(r.shot_path, "sound_test_rocks.png", GOLDEN_DIR);
}

// The pages with takes listed, after a few plays: sound_test_rocks_heard.png
// and sound_test_story_lines.png in the test's build folder, to be looked at.
TEST(SoundTestRun, PagesWithTakes) {
    Image rocks = shoot_in_window("sound_test_rocks_heard.png", [](App& app) {
        listed(app, {"s_rock_land", "s_rock_land_2", "s_rock_land_10", "s_rock_split"});
        app.sound_group = 2;
        app.menu->show_page("sounds_group");
        app.sound_test->sound_play("rock_land", 1, true);
        app.sound_test->sound_play("rock_land", 1, true);
    });
    ASSERT_EQ(rocks.width(), 1280);
    test::expect_matches_golden(std::string(ZUMRO_TEST_OUTPUT_DIR) + "/sound_test_rocks_heard.png",
                                "sound_test_rocks_heard.png", GOLDEN_DIR);

    Image story = shoot_in_window("sound_test_story_lines.png", [](App& app) {
        listed(app, {"vo_ch1_intro1", "vo_ch1_intro2", "vo_ch1_intro2_2", "vo_ch1_outro1"});
        app.voice_section = 0;
        app.menu->show_page("voices_group");
        app.sound_test->voice_play("ch1_intro2", -1, false);
    });
    ASSERT_EQ(story.width(), 1280);
    test::expect_matches_golden(std::string(ZUMRO_TEST_OUTPUT_DIR) + "/sound_test_story_lines.png",
                                "sound_test_story_lines.png", GOLDEN_DIR);
}
