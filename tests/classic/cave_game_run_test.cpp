// The cave game inside the real program, started by the shell from its
// developer options and run headless.
#include <gtest/gtest.h>

#include <set>

#include "tests/scripts/run_game.h"

namespace zumro::cave::test {
namespace {

TEST(CaveGameRun, TheShellStartsTheCaveGameAndItsShotShowsTheCave) {
    zumro::test::GameRun r = zumro::test::shoot({"--classic", "--level=7"}, 60);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.shot.width(), 1280);
    ASSERT_EQ(r.shot.height(), 720);
    std::set<uint32_t> colours;
    for (int y = 0; y < 720; y += 8)
        for (int x = 0; x < 1280; x += 8) {
            const uint8_t* p = r.shot.pixel(x, y);
            colours.insert(static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]));
        }
    EXPECT_GT(colours.size(), 40u) << "the cave, not the menu or a blank frame";
}

}  // namespace
}  // namespace zumro::cave::test
