// Runs the real program with options, headless, and hands back what it
// did: its exit status, its output and the picture it saved. Every screen of
// the game is looked at this way from its developer options.
//
//   GameRun r = test::shoot({"--page=settings"}, 3);     // adds --shot= and --shot-frame=3
//   ASSERT_EQ(r.exit_code, 0) << r.err;
//   EXPECT_EQ(r.shot.width(), 1280);
//   EXPECT_FALSE(test::is_blank(r.shot));
//   test::expect_matches_golden(r.shot_path, "shell_main.png");   // tests/engine/golden.h
//
//   GameRun q = test::run_game({"--plat=3", "--shot=/no/dir/x.png", "--shot-frame=2"});
//
// Each run gets a fresh per-user data folder (XDG_DATA_HOME) unless one is
// given, the offscreen video driver, the dummy sound driver and a fixed frame
// step of 1/60 s (ZUMRO_FIXED_STEP=1), so the same words give the same
// picture. A run that has not ended after the time-out is killed and
// reported with exit_code -1.
#pragma once

#include <string>
#include <vector>

#include "engine/image.h"

namespace zumro::test {

struct GameRunOptions {
    std::string data_home{};  // XDG_DATA_HOME for the run; empty: a new temporary folder
    int timeout_s = 180;  // generous: a busy machine draws slowly; a hang still fails
    // Ask the program to close after this long, as closing its window does
    // (SIGTERM, which the video layer turns into a quit request); 0: never.
    int close_after_ms = 0;
};

struct GameRun {
    int exit_code = -1;     // -1: killed after the time-out, or could not start
    std::string out, err;   // what it printed
    std::string data_home;  // the XDG_DATA_HOME it ran with
    std::string shot_path;  // shoot(): where the picture was asked for
    Image shot;             // shoot(): the decoded picture (empty when none was written)
    // The game's own files: physics_progress.json and friends.
    std::string data_dir() const { return data_home + "/zumro/zumro/"; }
};

GameRun run_game(const std::vector<std::string>& words, const GameRunOptions& opt = {});
// The same with "--shot=<a file in the data folder's parent> --shot-frame=<frame>" added.
GameRun shoot(const std::vector<std::string>& words, int frame, const GameRunOptions& opt = {});
// Every pixel the same colour.
bool is_blank(const Image& img);

}  // namespace zumro::test
