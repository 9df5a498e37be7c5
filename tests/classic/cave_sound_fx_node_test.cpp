// The cave game's sound and effects in the running game, headless: the
// node draws the effects over the cave, and with no sound file anywhere the
// game plays every sound it would and prints nothing.
#include <gtest/gtest.h>

#include "classic/scripts/game.h"
#include "engine/cmdline.h"
#include "engine/scene_tree.h"
#include "engine/window.h"
#include "tests/classic/cave_flow_fixture.h"
#include "tests/scripts/run_game.h"

namespace zumro::cave::test {
namespace {

size_t world_vertices(const Canvas& c) {
    const auto it = c.layers().find(Canvas::WORLD_LAYER);
    return it == c.layers().end() ? 0 : it->second.vertices.size();
}

TEST(CaveSoundFxNode, AStandAloneNodeDrawsItsEffectsAndSaysNothing) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    std::unique_ptr<Window> win =
        Window::open({.title = "cave fx", .width = 320, .height = 180, .vsync = false}, &why);
    ASSERT_TRUE(win) << why;
    const std::string dir = temp_dir("fx_node");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        CmdLine::set({"--level=7", "--demo"});
        SceneTree tree;
        auto g = std::make_unique<Game>();
        g->save_path = dir + "progress.json";
        Game* game = tree.root()->add_child(std::move(g));
        tree.advance(1.0 / 60);  // ready
        EXPECT_FALSE(game->sound().shell_route());
        Canvas canvas;
        bool drawn = false;
        // The start door's blast, then the demo walk digging its way.
        for (int f = 0; f < 600 && !drawn; ++f) {
            tree.advance(1.0 / 60);
            canvas.begin_frame(win->viewport(), win->pixel_scale());
            tree.draw(canvas);
            tree.end_frame();
            if (game->effects().fx.empty()) continue;
            const size_t with = world_vertices(canvas);
            const std::vector<Particle> keep = game->effects().fx;
            const std::vector<FxRing> rings = game->effects().rings;
            game->effects().fx.clear();
            game->effects().rings.clear();
            canvas.begin_frame(win->viewport(), win->pixel_scale());
            tree.draw(canvas);
            EXPECT_GT(with, world_vertices(canvas));
            game->effects().fx = keep;
            game->effects().rings = rings;
            drawn = true;
        }
        EXPECT_TRUE(drawn);
        EXPECT_GT(game->flow()->sim.ticks, 0);
        CmdLine::set(std::vector<std::string>{});
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    std::filesystem::remove_all(dir);
}

TEST(CaveSoundFxNode, TheGameInTheShellRunsSilentWithoutAnErrorLine) {
    // Past the start door's blast, some digging and the first falls.
    const zumro::test::GameRun r = zumro::test::shoot({"--classic", "--level=7", "--demo"}, 300);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.shot.width(), 1280);
}

}  // namespace
}  // namespace zumro::cave::test
