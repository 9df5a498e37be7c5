// The cave game node in a real scene tree and main loop, headless under
// SDL_VIDEODRIVER=offscreen: a frame saved by --shot, a stored solution
// replayed to the open exit by the node's own loop, leaving stand-alone and
// through the shell, the pause panel's buttons, and a background build
// cancelled when the node is freed.
#include <gtest/gtest.h>

#include <set>

#include "classic/scripts/cave_screen_art.h"
#include "classic/scripts/game.h"
#include "classic/scripts/game_caves.h"
#include "engine/app_loop.h"
#include "engine/cmdline.h"
#include "engine/ui_button.h"
#include "engine/window.h"
#include "scripts/progress.h"
#include "tests/classic/cave_flow_fixture.h"

namespace zumro::cave::test {
namespace {

// Passed as app, it puts the game in its in-shell form: calls back to the shell are counted
// instead of acted on, and audio and font are null, so the game must run without either. Nodes
// keep a raw pointer to it, so a test declares it before its SceneTree; locals are destroyed in
// reverse order and the tree goes first.
struct FakeShell : AppHost {
    Progress record;
    int backs = 0, fullscreens = 0;
    Progress& progress() override { return record; }
    Audio* audio() override { return nullptr; }
    std::shared_ptr<Font> font() const override { return nullptr; }
    bool touch_ui() const override { return false; }
    void back_to_menu() override { ++backs; }
    void back_from_platformer() override {}
    void back_from_racing() override {}
    void toggle_fullscreen() override { ++fullscreens; }
};

// Each test gets a fresh fixture holding the window and a scratch directory, and builds its own
// tree, clock and loop as locals. Those locals die when the test body ends, before the fixture's
// window that the loop refers to.
class CaveGameNode : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment, so offscreen is only the
        // default. It has to be in place before open() makes the window.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        dir = temp_dir("node");
    }
    // Small windows draw fast; the picture test takes the design size.
    void open(int w = 320, int h = 180) {
        std::string why;
        win = Window::open({.title = "cave game", .width = w, .height = h, .vsync = false}, &why);
        ASSERT_TRUE(win) << why;
    }
    // The command line is process-wide, so the words of one test would otherwise be read by the
    // next game built.
    void TearDown() override { CmdLine::set(std::vector<std::string>{}); }

    // The words are set before the node is made, so it finds them whenever it reads them. A null
    // app means a stand-alone run. The tree owns the node, and the returned pointer is good only
    // while the node stays in it. Progress goes to the scratch directory.
    Game* add_game(SceneTree& tree, std::vector<std::string> words, AppHost* app = nullptr) {
        CmdLine::set(std::move(words));
        auto g = std::make_unique<Game>();
        g->app = app;
        g->save_path = dir + "progress.json";
        return tree.root()->add_child(std::move(g));
    }
    // A stand-alone developer run of the first own cave, past its intro.
    Game* play_in(SceneTree& tree, AppLoop& loop) {
        Game* g = add_game(tree, {"--level=3"});
        // One frame runs before flow() is first read; the tests below keep the same order.
        loop.step(1.0 / 60);
        while (g->flow()->state != CaveState::play) loop.step(1.0 / 30);
        return g;
    }
    // Only builds the event. The caller keeps it in a variable, because feed_input reports back
    // through the event's handled flag.
    static InputEvent key(Key k, bool pressed) {
        InputEvent e;
        e.type = InputEvent::Type::KEY;
        e.key = k;
        e.pressed = pressed;
        return e;
    }

    // Press and release go in as two new events with no frame between them, so a handled flag on
    // the press can't carry over to the release. The point is in layout units, not window pixels:
    // the menu test clicks unscaled entry rectangles in a 320 by 180 window.
    static void click(SceneTree& tree, Vec2 at) {
        for (bool down : {true, false}) {
            InputEvent m;
            m.type = InputEvent::Type::MOUSE_BUTTON;
            m.button = MouseButton::LEFT;
            m.pressed = down;
            m.pos = at;
            tree.feed_input(m);
        }
    }
    // Vertices of the last frame on the screen layer in colour c (alpha ignored).
    static int drawn(const Canvas& canvas, Color c) {
        int n = 0;
        // A layer may be missing from the canvas; that counts as nothing drawn.
        const auto it = canvas.layers().find(Game::UI_LAYER);
        if (it == canvas.layers().end()) return 0;
        // The tolerance is just over one 8-bit colour step (1/255 is about 0.0039), so a colour
        // rounded to bytes still matches. The three tests are joined to one bool, which adds 0 or
        // 1 per vertex.
        for (const Vertex& v : it->second.vertices)
            n += std::abs(v.r - c.r) < 0.004f && std::abs(v.g - c.g) < 0.004f && std::abs(v.b - c.b) < 0.004f;
        return n;
    }
    // The screen layer's vertices inside r, as text, to tell two frames apart.
    static std::string vertices_in(const Canvas& canvas, Rect2 r) {
        std::string out;
        const auto it = canvas.layers().find(Game::UI_LAYER);
        if (it == canvas.layers().end()) return out;
        // Only positions are written, in drawing order, so a change of colour alone gives the same
        // text.
        for (const Vertex& v : it->second.vertices)
            if (r.has_point({v.x, v.y})) out += std::to_string(v.x) + "," + std::to_string(v.y) + ";";
        return out;
    }

    std::unique_ptr<Window> win;
    // Joined directly to file names, with no separator added.
    std::string dir;
};

TEST_F(CaveGameNode, ShotOfFrameSixtyShowsTheCave) {
    open(1280, 720);
    const std::string shot = dir + "level7.png";
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    loop.fixed_step = true;
    Game* g = add_game(tree, {"--classic", "--level=7", "--shot=" + shot, "--shot-frame=60"});
    // The test asks for no quit itself: run() has to end on its own once the shot is taken. The
    // tree still owns the node afterwards, so g can be read.
    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(g->flow()->frame_no, 60);
    EXPECT_EQ(g->flow()->cave().id, "mine1");
    const Image img = Image::load(shot);
    ASSERT_EQ(img.width(), 1280);
    ASSERT_EQ(img.height(), 720);
    // Every eighth pixel both ways gives 160 x 90 = 14400 samples, packed as 24-bit colours
    // without alpha. A blank frame would leave a single entry in the set.
    std::set<uint32_t> colours;
    for (int y = 0; y < 720; y += 8)
        for (int x = 0; x < 1280; x += 8) {
            const uint8_t* p = img.pixel(x, y);
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    EXPECT_GT(colours.size(), 40u) << "a drawn cave, not a blank frame";
    EXPECT_LT(loop.last_stats().draw_calls, 12);
}

TEST_F(CaveGameNode, TheNodesLoopReplaysTheStoredSolutionToTheOpenExit) {
    open();
    FakeShell shell;
    // Put in the record before the node joins the tree, so the run has it from the first frame.
    shell.record.game_speed = 70;
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    Game* g = add_game(tree, {"--classic", "--level=7", "--replay"}, &shell);
    int frames = 0;
    // Frames as they come, some of them stalls that the loop caps.
    while (frames < 20000) {
        // Frames 0, 37, 74 and so on take 0.4 s and the rest 0.05 s: the outcome must not depend
        // on how time is cut into frames.
        ASSERT_TRUE(loop.step(frames % 37 == 0 ? 0.4 : 0.05));
        ++frames;
        if (g->flow()->state == CaveState::complete) break;
    }
    // The loop above also ends at its frame limit, so this tells a finished cave from a run that
    // got stuck.
    ASSERT_EQ(g->flow()->state, CaveState::complete);
    const CaveDef& cave = g->flow()->cave();
    // The reference result: the same solution run straight through Replay, with no node, flow or
    // frame timing involved.
    const ReplayResult want = Replay::run(cave, cave.solution, 20000, false);
    ASSERT_TRUE(want.complete);
    // A reference to the live simulation, so the comparisons have to come before the further steps
    // below.
    const Sim& s = g->flow()->sim;
    EXPECT_TRUE(s.level_complete);
    EXPECT_EQ(s.collected, want.collected);
    EXPECT_EQ(s.score, want.sim.score);
    EXPECT_EQ(s.time_left, want.time_left);
    // Completion is noticed per frame, and a frame can run more than one tick, so the node may be
    // a few ticks past the replay's end. Score, diamonds and time left must still agree exactly.
    EXPECT_LE(s.ticks - want.ticks, 3);
    // The exit holds the camera while the bonus is counted.
    const Vec2 held = g->camera().last_target;
    for (int i = 0; i < 10; ++i) loop.step(1.0 / 60);
    EXPECT_EQ(g->camera().last_target, held);
}

TEST_F(CaveGameNode, EscapeLeavesStandAloneByQuittingAndInTheShellByGoingBack) {
    open();
    {
        // The blocks keep the two runs apart: the first tree and loop are gone before the second
        // pair is built on the same window.
        SceneTree tree;
        ManualClock clock;
        AppLoop loop(*win, tree, clock);
        add_game(tree, {"--level=3"});
        loop.step(1.0 / 60);
        InputEvent e = key(Key::ESCAPE, true);
        tree.feed_input(e);
        EXPECT_TRUE(e.handled) << "the shell must not act on the same key";
        EXPECT_TRUE(tree.quit_requested());
    }
    {
        FakeShell shell;
        SceneTree tree;
        ManualClock clock;
        AppLoop loop(*win, tree, clock);
        // With no words and a shell present, the game opens on its menu, which the assertion below
        // confirms before Escape is sent.
        Game* g = add_game(tree, {}, &shell);
        loop.step(1.0 / 60);
        ASSERT_EQ(g->flow()->state, CaveState::menu);
        InputEvent e = key(Key::ESCAPE, true);
        tree.feed_input(e);  // on the world list: leave
        EXPECT_EQ(shell.backs, 1);
        EXPECT_FALSE(tree.quit_requested());
        CaveProgress disk;
        // Both checks are needed for a real save: the file must load, and it must hold some bytes.
        EXPECT_TRUE(disk.load_from(dir + "progress.json").ok);
        EXPECT_FALSE(read_file(dir + "progress.json").empty()) << "saved on leaving";
    }
}

TEST_F(CaveGameNode, ThePausePanelsButtonsActOnTheFlow) {
    open(1280, 720);
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    Game* g = play_in(tree, loop);
    InputEvent p = key(Key::P, true);
    tree.feed_input(p);
    // Gives the node a frame to follow the flow into pause before its buttons are looked for.
    loop.step(1.0 / 60);
    std::vector<Button*> buttons;
    // A std::function, because the lambda calls itself by name. It visits a parent before its
    // children and siblings in order, so the indexes used below follow the order of the buttons in
    // the tree.
    std::function<void(Node*)> find = [&](Node* n) {
        if (auto* b = dynamic_cast<Button*>(n)) buttons.push_back(b);
        for (auto& c : n->children()) find(c.get());
    };
    find(g);
    ASSERT_EQ(buttons.size(), 2u) << "stand-alone: resume and the cave menu";
    EXPECT_EQ(buttons[0]->text, "متابعة");
    EXPECT_EQ(buttons[1]->text, "قائمة المغارات");
    click(tree, buttons[0]->position + buttons[0]->size * 0.5f);
    // Read before any step: the click changes the flow inside feed_input, while the panel's nodes
    // are checked only after the next frame.
    EXPECT_EQ(g->flow()->state, CaveState::play);
    loop.step(1.0 / 60);
    // The old pointers may belong to freed buttons by now, so the list is emptied and filled anew
    // from the tree.
    buttons.clear();
    find(g);
    EXPECT_TRUE(buttons.empty()) << "the panel goes once the game runs again";
}

TEST_F(CaveGameNode, LosingTheFocusPausesAndSavesAndTheBackRequestIsTheGames) {
    open();
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    Game* g = play_in(tree, loop);
    InputEvent lost;
    lost.type = InputEvent::Type::FOCUS_LOST;
    tree.feed_input(lost);
    // No step runs after the event: pausing and saving both have to happen inside feed_input, as
    // an app that lost the focus may get no further frame.
    EXPECT_EQ(g->flow()->state, CaveState::paused);
    EXPECT_FALSE(read_file(dir + "progress.json").empty());
    InputEvent back;
    back.type = InputEvent::Type::BACK;
    tree.feed_input(back);
    EXPECT_TRUE(back.handled);
    EXPECT_EQ(g->flow()->state, CaveState::menu) << "paused: the back request opens the cave menu";
}

TEST_F(CaveGameNode, TheClassicTouchControlsDriveTheFlow) {
    open();
    // The settings are static and outlive any node. The gear check below expects 3 after one
    // press, which relies on starting from the defaults.
    TouchControls::reset_settings();
    {
        SceneTree tree;
        ManualClock clock;
        AppLoop loop(*win, tree, clock);
        Game* plain = add_game(tree, {"--level=3"});
        loop.step(1.0 / 60);
        EXPECT_EQ(plain->touch(), nullptr) << "a desktop run without --touch has none";
    }
    FakeShell shell;
    // The arranged button offsets are saved with the shell's record, so it needs a file in the
    // scratch directory.
    shell.record.save_path = dir + "shell.json";
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    Game* g = add_game(tree, {"--touch", "--level=3"}, &shell);
    loop.step(1.0 / 60);
    TouchControls* t = g->touch();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, "classic");
    EXPECT_TRUE(t->visible);
    EXPECT_EQ(g->flow()->_ok_word(), "موافق");
    EXPECT_EQ(t->mode(), "play");
    // The callbacks are called directly, without touch events. A press adds its direction to the
    // held list, where right is 0, and it stays until the release.
    t->on_pressed("right");
    EXPECT_EQ(g->flow()->input.held, std::vector<int>{0});
    t->on_released("right");
    t->on_pressed("gear");
    EXPECT_EQ(TouchControls::settings().gear_no, 3);
    EXPECT_EQ(t->note(), "جير 3: عادي");
    while (g->flow()->state != CaveState::play) loop.step(1.0 / 30);
    t->on_pressed("menu");
    EXPECT_EQ(g->flow()->state, CaveState::paused);
    t->on_arrange_changed(true);  // arranging hides the pause panel
    EXPECT_FALSE(g->flow()->pause_panel);
    t->on_arrange_changed(false);
    EXPECT_TRUE(g->flow()->pause_panel) << "entered from the pause: the panel shows again";
    // Changes the shared settings in place, as if a button had been dragged; on_arranged then has
    // to store them.
    TouchControls::settings().offsets["grab"] = {-30, 10};
    t->on_arranged();
    // A new record read from disk, so the check can't pass on values that are merely still in
    // memory.
    Progress saved;
    ASSERT_TRUE(saved.load_from(shell.record.save_path).ok);
    EXPECT_EQ(saved.touch_offsets().at("grab"), (TouchOffset{-30, 10}));
    // Keeps the gear and the moved button from reaching later tests in this process.
    TouchControls::reset_settings();
}

TEST_F(CaveGameNode, FreeingTheNodeCancelsAndJoinsABuildInProgress) {
    open();
    // Shared with the builder, so it can still be read once the node and its builder are gone.
    auto log = std::make_shared<BuilderLog>();
    FakeShell shell;
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    CmdLine::set(std::vector<std::string>{});
    // Built by hand instead of through add_game, because the mode and the builder factory must be
    // set before the node joins the tree.
    auto node = std::make_unique<Game>();
    node->app = &shell;
    node->game_mode = "endless";
    node->save_path = dir + "progress.json";
    node->make_builder = [log] { return std::make_unique<FakeBuilder>(log); };
    Game* g = tree.root()->add_child(std::move(node));
    loop.step(1.0 / 60);
    ASSERT_EQ(g->flow()->state, CaveState::loading);
    ASSERT_EQ(log->started.size(), 1u);
    // The removal is deferred to the next step, after which g dangles and only the log may be
    // read. The test never marks the build ready, so the finish counted below comes from freeing
    // the node.
    g->queue_free();
    loop.step(1.0 / 60);
    EXPECT_EQ(log->finished, 1);
}

TEST_F(CaveGameNode, TheMenuScreenTakesClicksOverItsDrawnBackground) {
    open();
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    Game* g = add_game(tree, {"--menu"});
    loop.step(1.0 / 60);
    ASSERT_EQ(g->flow()->state, CaveState::menu);
    CaveMenuView* view = g->menu_view();
    ASSERT_TRUE(view->visible);
    EXPECT_EQ(view->get_rect().pos.x, 0);
    // One slot per world; opening a world replaces them with its 20 caves.
    ASSERT_EQ(view->slots().size(), 5u);
    // No title background or logo is shipped: the drawn ones stand in.
    EXPECT_EQ(g->_ui_tex("ui_title_bg.jpg"), nullptr);
    EXPECT_GT(drawn(loop.canvas(), CaveScreenArt::palette(0).top), 0);

    // A row opens its world's grid, a tile begins its cave.
    click(tree, g->menu().entries()[1].rect.pos + Vec2(200, 25));
    loop.step(1.0 / 60);
    ASSERT_EQ(view->slots().size(), 20u);
    EXPECT_GT(drawn(loop.canvas(), CaveScreenArt::palette(1).top), 0) << "the grid shows its world's cave";
    click(tree, g->menu().entries()[0].rect.pos + Vec2(35, 24));
    EXPECT_EQ(g->flow()->state, CaveState::story) << "the chapter intro of a world not yet seen";
    EXPECT_EQ(g->flow()->cave().id, "ice1");
    loop.step(1.0 / 60);
    EXPECT_FALSE(view->visible);
}

TEST_F(CaveGameNode, WithTouchButtonsTheMenuMakesRoomAtTheRight) {
    open();
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    Game* g = add_game(tree, {"--touch", "--menu"});
    loop.step(1.0 / 60);
    loop.step(1.0 / 60);
    // This comes to -364, so the view starts beyond the left edge, where the test above finds it
    // at 0 without touch buttons. The units are those of the 1280-wide layout, not of the
    // 320-pixel window.
    EXPECT_EQ(g->_menu_x(), 1280 - 1644);
    EXPECT_EQ(g->menu_view()->get_rect().pos.x, 1280 - 1644);
    EXPECT_EQ(g->menu_view()->hint()->text, "الأسهم للاختيار  •  موافق لفتح العالم  •  رجوع للخروج");
}

TEST_F(CaveGameNode, AChapterCardThatIsMissingIsDrawnInItsWorldsColours) {
    open();
    // Both options lead to the story state; card tells whether the drawn chapter card is expected
    // behind it.
    struct Case {
        std::vector<std::string> words;
        bool card;
    } cases[] = {{{"--story=1"}, true}, {{"--result=1"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0]);
        SceneTree tree;
        ManualClock clock;
        AppLoop loop(*win, tree, clock);
        Game* g = add_game(tree, c.words);
        loop.step(1.0 / 60);
        ASSERT_EQ(g->flow()->state, CaveState::story);
        EXPECT_EQ(g->_chapter_card(1), nullptr);
        // The stand-in is brightened for the darker shade of the story screen.
        const Color top = CaveScreenArt::palette(1).top;
        // The products are not clamped, as drawn() compares raw vertex colours: 0.3 becomes 0.54,
        // and a part above about 0.56 would pass 1.
        const Color lit(top.r * 1.8f, top.g * 1.8f, top.b * 1.8f);
        // Comparing two bools checks both ways: the colour must appear for the story and must be
        // absent for the result.
        EXPECT_EQ(drawn(loop.canvas(), lit) > 0, c.card);
    }
}

TEST_F(CaveGameNode, TheLoadingScreenMovesOnWhileTheBuildRuns) {
    open();
    auto log = std::make_shared<BuilderLog>();
    SceneTree tree;
    ManualClock clock;
    AppLoop loop(*win, tree, clock);
    CmdLine::set(std::vector<std::string>{});
    auto node = std::make_unique<Game>();
    node->game_mode = "daily";
    node->save_path = dir + "progress.json";
    node->make_builder = [log] { return std::make_unique<FakeBuilder>(log); };
    Game* g = tree.root()->add_child(std::move(node));
    // The loading mark's place: under the banner in the middle of the screen.
    const Rect2 mark{{540, 380}, {200, 120}};
    // Equal frames fall together in the set, so its size is the number of different pictures among
    // the 30 frames.
    std::set<std::string> pictures;
    for (int i = 0; i < 30; ++i) {
        loop.step(1.0 / 30);
        ASSERT_EQ(g->flow()->state, CaveState::loading);
        pictures.insert(vertices_in(loop.canvas(), mark));
    }
    EXPECT_GT(pictures.size(), 10u) << "the gems hop from frame to frame";
    EXPECT_EQ(g->flow()->frame_no, 30) << "every frame ran while the builder worked";
    EXPECT_GT(drawn(loop.canvas(), CaveScreenArt::palette(0).top), 0) << "no cave yet: the drawn one";
    // No step runs between these two lines, so the next one finds the flag and the cave together
    // and can leave the loading state.
    log->ready = true;
    log->cave = walk_cave("daily", 0, 5);
    loop.step(1.0 / 30);
    EXPECT_EQ(g->flow()->state, CaveState::intro);
}

}  // namespace
}  // namespace zumro::cave::test
