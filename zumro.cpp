// The program's entry point: reads the program's words, opens the window and
// hands control to the shell until the player quits.
#include <cstdio>
#include <memory>
#include <string>

#include "classic/scripts/game.h"
#include "engine/app_loop.h"
#include "engine/cmdline.h"
#include "engine/files.h"
#include "engine/scene_tree.h"
#include "engine/window.h"
#include "platformer/game.h"
#include "racing/game.h"
#include "scripts/app.h"
#include "scripts/app_platform.h"
#include "scripts/main.h"
#include "scripts/splash.h"
#include "story3d/shaft_host.h"

// Returns 1 if the window cannot be opened, otherwise the code that the 3D shaft or the main loop
// hands back.
int main(int argc, char** argv) {
    using namespace zumro;
    // Comes first because the --shot= lookup below needs the stored words.
    CmdLine::set(argc, argv);
    std::string why;
    auto window = Window::open({.title = "الخلد زمرو"}, &why);
    if (!window) {
        std::fprintf(stderr, "zumro: cannot open the window: %s\n", why.c_str());
        return 1;
    }
    SceneTree tree;
    SystemClock clock;
    AppLoop loop(*window, tree, clock);
    // Both conditions must hold: a headless run without --shot=, or a windowed run with it, sets
    // this to false.
    loop.draw_only_captures = Window::is_headless() && CmdLine::value("--shot=").has_value();
    if (ShaftHost::wanted()) return ShaftHost::run(tree, loop);  // the 3D shaft stands apart from the shell
    WindowPlatform platform(*window, loop);
    // Starts from the stub set and replaces four entries, so any entry not assigned here keeps its
    // stub.
    GameFactory games = StubGames::factory();
    games.classic = make_game_node<cave::Game>;
    games.physics = make_game_node<dig::DigScene>;
    games.platformer = make_game_node<plat::Game>;
    games.racing = make_game_node<race::Game>;
    // The App receives raw pointers to platform and clock, which are locals of this function, so
    // it must not outlive them.
    tree.root()->add_child(std::make_unique<App>(AppDeps{.platform = &platform,
                                                         .data_dir = Files::data_dir(),
                                                         .clock = &clock,
                                                         .frame_clock = loop.fixed_step,
                                                         .games = std::move(games),
                                                         .make_splash = [](Audio* audio) {
                                                             auto splash = std::make_unique<Splash>();
                                                             splash->audio = audio;
                                                             return splash;
                                                         }}));
    int code = loop.run();
    // Locals are destroyed in reverse order, so platform would go before tree, and an App still in
    // the tree would be left with a dangling pointer. front() must still be the App added above.
    tree.root()->remove_child(tree.root()->children().front().get());  // the shell goes before the window
    return code;
}
