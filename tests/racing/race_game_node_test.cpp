// The race scene's node in a real scene tree: its own loop under the
// autopilot, leaving stand-alone and through the shell, the panel's buttons
// under the pointer, the touch buttons, the sound manager's beds, and the
// pause and failure panels drawn headless under SDL_VIDEODRIVER=offscreen
// against their golden pictures.
//   ZUMRO_UPDATE_GOLDEN=1 ctest --test-dir build -R RaceGameNode
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

#include "engine/app_loop.h"
#include "engine/cmdline.h"
#include "engine/ui_button.h"
#include "engine/window.h"
#include "racing/game.h"
#include "racing/levels_data.h"
#include "scripts/audio.h"
#include "scripts/progress.h"
#include "scripts/touch_controls.h"
#include "tests/engine/golden.h"
#include "tests/scripts/fake_sound_backend.h"
#include "tests/scripts/input_events.h"

namespace zumro::race::test {
namespace {

// Stands in for the program's shell. It counts how often the race hands control back and, through
// read_level, takes down the game's race number at that very moment. The menu, platformer and
// fullscreen calls do nothing, and the font is null.
struct FakeShell : AppHost {
    Progress record;
    // Not owned: the audio test points this at a node that its scene tree owns.
    Audio* sound = nullptr;
    int backs = 0;
    // Lies outside the numbers the tests expect (99), so a hand-back that never came cannot pass
    // for a reading.
    int level_seen = -100;
    std::function<int()> read_level;
    Progress& progress() override { return record; }
    Audio* audio() override { return sound; }
    std::shared_ptr<Font> font() const override { return nullptr; }
    bool touch_ui() const override { return false; }
    void back_to_menu() override {}
    void back_from_platformer() override {}
    void back_from_racing() override {
        ++backs;
        // Read inside the call, so the test sees the number the shell would see. An empty
        // std::function throws when called, hence the check.
        if (read_level) level_seen = read_level();
    }
    void toggle_fullscreen() override {}
};

class RaceGameNode : public ::testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The test's name is part of the path, so tests running side by side in separate processes
        // keep their saves and pictures apart. The closing slash lets file names be appended
        // directly.
        dir = (std::filesystem::temp_directory_path() /
               ("race_node_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string() +
              "/";
        std::filesystem::create_directories(dir);
        // The touch settings are static and one test moves the gas button, so each test begins by
        // putting them back.
        TouchControls::reset_settings();
    }
    void TearDown() override {
        // The command line is shared by the whole process; emptying it keeps words such as
        // --race-bot out of the next test.
        CmdLine::set(std::vector<std::string>{});
        std::filesystem::remove_all(dir);
    }
    // Words, shell and race number are all set before add_child, so the node has them by the time
    // it enters the tree. The tree owns the game and the returned pointer only borrows it. A null
    // app means a stand-alone run.
    Game* add_game(SceneTree& tree, std::vector<std::string> words, int g = 0, AppHost* app = nullptr) {
        CmdLine::set(std::move(words));
        auto game = std::make_unique<Game>();
        game->app = app;
        game->level_g = g;
        return tree.root()->add_child(std::move(game));
    }
    // A frame of the tree without a window: the canvas records, nothing is rasterised.
    void frame(SceneTree& tree, double dt) {
        // Advancing comes before drawing, so the recorded commands show the state after dt.
        tree.advance(dt);
        canvas.begin_frame({1280, 720});
        tree.draw(canvas);
        tree.end_frame();
    }
    // Walks the tree depth first, a parent before its children and the children in order, so the
    // tests can rely on indices such as b[1]. A null node, as when no panel is open, gives an
    // empty list.
    static std::vector<Button*> buttons_of(Node* n) {
        std::vector<Button*> out;
        std::function<void(Node*)> find = [&](Node* x) {
            if (auto* b = dynamic_cast<Button*>(x)) out.push_back(b);
            for (auto& c : x->children()) find(c.get());
        };
        if (n) find(n);
        return out;
    }
    // Press and release arrive at the same point with no frame between them, so what the button
    // does can be checked straight after the call.
    static void click(SceneTree& tree, zumro::Vec2 at) {
        for (bool down : {true, false}) {
            InputEvent m = zumro::test::mouse_button_event(down, at);
            tree.feed_input(m);
        }
    }

    std::string dir;
    Canvas canvas;
};

TEST_F(RaceGameNode, TheScenesOwnLoopUnderTheAutopilotEndsWhereThePlainAutopilotDoes) {
    // Frames as they come: short, long, and stalls the accumulator caps.
    const double deltas[] = {1.0 / 60, 0.05, 0.004, 0.4, 1.0 / 30, 0.021};
    // For each race the scene is run first, then a bare Sim with its own Bot, and the two ends are
    // compared.
    for (const int g : {1, 7, 18, 34, 99}) {
        SceneTree tree;
        Game* game = add_game(tree, {"--race-bot=1000000"}, g);
        RaceFlow* flow = nullptr;
        // The limit turns a race that never ends into a failed assertion instead of a hang. The
        // six deltas add up to about 0.525 s, so before any capping 40000 frames offer roughly
        // 3500 s. A failed race leaves the loop too, and the assertion below then names it.
        for (int i = 0; i < 40000; ++i) {
            frame(tree, deltas[i % std::size(deltas)]);
            flow = game->flow();
            if (flow->mode == Mode::done || flow->mode == Mode::fail) break;
        }
        ASSERT_EQ(flow->mode, Mode::done) << "race " << g;

        auto track = std::make_shared<Track>();
        track->build(LevelsData::LEVELS[static_cast<size_t>(g)]);
        Sim plain;
        // The scene has no shell here and so no record of owned cars; the bare simulation gets the
        // "mine" car with an empty second argument to match it.
        plain.apply_car(Cars::stats("mine", {}));
        plain.load_track(track);
        Bot bot(plain);
        int64_t steps = 0;
        while (plain.state == State::play && steps < 100000) {
            // The bot holds a reference to the simulation and is asked anew before every step, so
            // its inputs answer the state the last step left.
            plain.step(bot.inputs());
            ++steps;
        }
        // The comparisons are exact, floats included. Both runs must go through the same steps
        // with the same inputs; one step more or less, or a frame's dt leaking into the physics,
        // would show here.
        EXPECT_EQ(flow->sim.state, plain.state) << "race " << g;
        EXPECT_EQ(flow->steps, steps) << "race " << g;
        EXPECT_EQ(flow->sim.pos.x, plain.pos.x) << "race " << g;
        EXPECT_EQ(flow->sim.pos.y, plain.pos.y) << "race " << g;
        EXPECT_EQ(flow->sim.fuel, plain.fuel) << "race " << g;
        EXPECT_EQ(flow->sim.coins_taken, plain.coins_taken) << "race " << g;
        EXPECT_EQ(game->level_g, g);
    }
}

TEST_F(RaceGameNode, LeavingQuitsStandAloneAndThroughTheShellGivesBackTheRacePlayed) {
    {
        SceneTree tree;
        Game* game = add_game(tree, {}, 3);
        // One long frame is enough to get past the intro, so that Escape finds a race to pause.
        frame(tree, 1.5);
        InputEvent esc = zumro::test::key_event(Key::ESCAPE);
        tree.feed_input(esc);
        EXPECT_TRUE(esc.handled) << "the shell must not act on the same key";
        ASSERT_EQ(game->flow()->mode, Mode::pause);
        // Escape changes the mode at once, but the panel's buttons are looked up only after a
        // frame has run.
        frame(tree, 1.0 / 60);
        std::vector<Button*> b = buttons_of(game->panel_node());
        ASSERT_EQ(b.size(), 3u);
        EXPECT_EQ(b[2]->text, "قائمة السباقات");
        click(tree, b[2]->position + b[2]->size * 0.5f);
        // With no shell to return to, leaving asks the tree itself to quit.
        EXPECT_TRUE(tree.quit_requested());
    }
    // Declared before the trees, so it is destroyed after them and outlives the games that hold
    // its address.
    FakeShell shell;
    shell.record.save_path = dir + "shell.json";
    SceneTree tree;
    Game* game = add_game(tree, {}, 250, &shell);
    // The lambda keeps the bare game pointer, so it may be called only while that game lives; it
    // is replaced below for the second game.
    shell.read_level = [game] { return game->level_g; };
    frame(tree, 1.0 / 60);
    EXPECT_EQ(game->level_g, 99) << "clamped to the last race";
    // No frame runs between the two presses, so the second one reaches a flow that has already
    // been told to leave.
    game->flow()->press(PanelAct::leave);
    game->flow()->press(PanelAct::leave);
    EXPECT_EQ(shell.backs, 1) << "once, though asked twice in a frame";
    EXPECT_EQ(shell.level_seen, 99);

    SceneTree endless_tree;
    Game* endless = add_game(endless_tree, {}, -5, &shell);
    shell.read_level = [endless] { return endless->level_g; };
    frame(endless_tree, 1.0 / 60);
    // Numbers below the range end at -1, the endless run, just as 250 ended at 99 above.
    EXPECT_EQ(endless->level_g, -1);
    InputEvent back;
    back.type = InputEvent::Type::BACK;
    endless_tree.feed_input(back);
    EXPECT_TRUE(back.handled) << "the phone's back request is the race's own";
}

TEST_F(RaceGameNode, APanelTakesThePointerAndItsButtonsClickThenAct) {
    SceneTree tree;
    Game* game = add_game(tree, {}, 0);
    frame(tree, 1.5);
    InputEvent esc = zumro::test::key_event(Key::ESCAPE);
    tree.feed_input(esc);
    frame(tree, 1.0 / 60);
    std::vector<Button*> b = buttons_of(game->panel_node());
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0]->text, "متابعة");
    // The panel's buttons are for the pointer and do not take the keyboard focus.
    EXPECT_FALSE(b[0]->focusable);
    // Laid out for three buttons: y0 = 360 - 120 - 110.
    EXPECT_EQ(b[0]->get_rect().pos, zumro::Vec2(380, 130 + 150));
    EXPECT_EQ(b[2]->get_rect().pos, zumro::Vec2(380, 130 + 150 + 180));
    // The width centres the buttons on the 1280 px screen: 380 + 520 / 2 = 640. They stand 90 px
    // apart, since the third is 180 below the first, which leaves 14 px between buttons 76 high.
    EXPECT_EQ(b[0]->get_rect().size, zumro::Vec2(520, 76));

    // Well clear of the buttons, which span x 380 to 900 and end at y 460 + 76 = 536.
    InputEvent off = zumro::test::mouse_button_event(true, {40, 700});
    tree.feed_input(off);
    EXPECT_TRUE(off.handled) << "the dimmed screen keeps the pointer from what lies behind";
    // The release is sent as well, so that no press is left open when the real click follows.
    InputEvent off_up = zumro::test::mouse_button_event(false, {40, 700});
    tree.feed_input(off_up);
    EXPECT_EQ(game->flow()->mode, Mode::pause);

    click(tree, b[1]->position + b[1]->size * 0.5f);  // "إعادة السباق"
    EXPECT_EQ(game->flow()->mode, Mode::intro);
    // The mode is back at the intro straight after the click; the panel is gone once the next
    // frame has run.
    frame(tree, 1.0 / 60);
    EXPECT_EQ(game->panel_node(), nullptr);
}

TEST_F(RaceGameNode, TheRaceTouchButtonsDriveAndArrangingIsSaved) {
    {
        SceneTree tree;
        Game* plain = add_game(tree, {}, 0);
        frame(tree, 1.0 / 60);
        EXPECT_EQ(plain->touch(), nullptr) << "a desktop run without --touch has none";
    }
    FakeShell shell;
    shell.record.save_path = dir + "shell.json";
    SceneTree tree;
    // The fake shell answers false to touch_ui, so it is the --touch word alone that brings the
    // buttons up.
    Game* game = add_game(tree, {"--touch"}, 0, &shell);
    frame(tree, 1.0 / 60);
    TouchControls* t = game->touch();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, "racing");
    EXPECT_TRUE(t->visible);
    // The controls sit under a parent on the HUD's layer, not on the layer that moves with the
    // camera.
    EXPECT_EQ(t->get_parent()->layer, RaceView::HUD_LAYER);
    frame(tree, 1.5);
    ASSERT_EQ(game->flow()->mode, Mode::play);

    // A finger on the gas button drives the car.
    const std::optional<Rect2> gas = t->rect_of("gas");
    // The rectangle is optional, so it must be known to exist before the finger's position is
    // worked out from it.
    ASSERT_TRUE(gas);
    InputEvent down = zumro::test::touch_event(0, true, gas->pos + gas->size * 0.5f);
    tree.feed_input(down);
    for (int i = 0; i < 30; ++i) frame(tree, 1.0 / 60);
    // The gas is a ramp and not a switch: it stands at its full 1 after half a second (30 frames)
    // of holding.
    EXPECT_EQ(game->flow()->gas_t, 1);
    EXPECT_GT(game->flow()->sim.vel.x, 50);
    // The same finger number as the press, so the release ends that touch.
    InputEvent up = zumro::test::touch_event(0, false, gas->pos + gas->size * 0.5f);
    tree.feed_input(up);
    frame(tree, 1.0 / 60);
    EXPECT_LT(game->flow()->gas_t, 1);

    // The menu button pauses; the pause panel offers arranging, which is saved.
    t->on_pressed("menu");
    frame(tree, 1.0 / 60);
    std::vector<Button*> b = buttons_of(game->panel_node());
    // Under touch the panel has four buttons instead of three. The arranging button comes second,
    // so the ones after it move down by one index.
    ASSERT_EQ(b.size(), 4u);
    EXPECT_EQ(b[1]->text, "ترتيب الأزرار");
    // Stands in for dragging the button: the offset is written to the shared settings, and
    // on_arranged then has to carry it into the shell's record and on to the disk.
    TouchControls::settings().offsets["gas"] = {-30, 10};
    t->on_arranged();
    ASSERT_TRUE(shell.record.touch_pos.count("gas"));
    EXPECT_EQ(shell.record.touch_pos["gas"][0], -30);
    // A second, fresh Progress reads the file, so a change held only in memory would not pass.
    Progress disk;
    EXPECT_TRUE(disk.load_from(shell.record.save_path).ok) << "saved at once";
    EXPECT_EQ(disk.touch_pos, shell.record.touch_pos);
}

TEST_F(RaceGameNode, TheRaceStartsItsMusicAndBedsAndLeavingTheTreeSilencesThem) {
    // Declared before the tree, so it outlives the Audio node that uses it.
    zumro::test::FakeSoundBackend backend;
    FakeShell shell;
    shell.record.save_path = dir + "shell.json";
    SceneTree tree;
    auto* audio = tree.root()->add_child(std::make_unique<Audio>(
        backend, [] { return int64_t{0}; }, 7));
    shell.sound = audio;
    Game* game = add_game(tree, {}, 0, &shell);
    frame(tree, 1.0 / 60);
    EXPECT_EQ(audio->music_current, "m_race");
    EXPECT_EQ(audio->amb_target["a_birds"], 0.18);
    EXPECT_EQ(audio->amb_target["a_wind"], 0);
    // Only the game is freed. The sound manager stays in the tree, so its targets can still be
    // read after the frame that removes the race.
    game->queue_free();
    frame(tree, 1.0 / 60);
    EXPECT_EQ(audio->amb_target["a_birds"], 0);
    EXPECT_EQ(audio->amb_target["a_wind"], 0);
}

// The scene's panels and stages drawn at the design size. The frames before
// a picture run without the rasteriser; the picture's frame is drawn by GL.
class RaceGamePictures : public RaceGameNode {
protected:
    void SetUp() override {
        // The base comes first: the video driver must be chosen before the window opens, and the
        // save path below needs dir.
        RaceGameNode::SetUp();
        setenv("ZUMRO_FIXED_STEP", "1", 1);  // the effects' seed is fixed, so the pictures repeat
        std::string why;
        win = Window::open({.title = "race", .width = 1280, .height = 720, .vsync = false}, &why);
        ASSERT_TRUE(win) << why;
        loop = std::make_unique<AppLoop>(*win, tree, clock);
        shell.record.save_path = dir + "shell.json";
    }
    void TearDown() override {
        // Taken down from the inside out: first the game, while its shell and window still exist,
        // then the loop, which was built on the window, then the window. Each picture test adds
        // exactly one game, so the first child is that game.
        tree.root()->remove_child(tree.root()->children().front().get());
        loop.reset();
        win.reset();
        RaceGameNode::TearDown();
    }
    void fast(int frames) {
        for (int i = 0; i < frames; ++i) frame(tree, 1.0 / 60);
    }
    void expect_picture(const std::string& golden) {
        const std::string path = dir + golden;
        // The capture is asked for before the step that draws it. That step also moves the scene
        // on by 1/60 s, so the picture shows one frame more than the test has run, for example the
        // 21st after a fast(20).
        loop->save_frame_png(path);
        loop->step(1.0 / 60);
        ASSERT_TRUE(loop->last_capture().ok) << loop->last_capture().reason;
        zumro::test::expect_matches_golden(path, golden, "tests/racing/golden");
    }
    // The car on its roof at x: the next step ends the attempt.
    static void flip(RaceFlow& f, double x) {
        // Y grows downwards, so subtracting 30 puts the car above the track. With no speed and a
        // half turn it comes to rest on its roof.
        f.sim.pos = {static_cast<float>(x), static_cast<float>(f.track->height_at(x) - 30)};
        f.sim.vel = {0, 0};
        f.sim.angle = std::numbers::pi;
    }

    std::unique_ptr<Window> win;
    SceneTree tree;
    ManualClock clock;
    std::unique_ptr<AppLoop> loop;
    FakeShell shell;
};

TEST_F(RaceGamePictures, ThePauseOfANightRace) {
    Game* game = add_game(tree, {"--race-bot=1000000"}, 3, &shell);
    fast(240);
    InputEvent esc = zumro::test::key_event(Key::ESCAPE);
    tree.feed_input(esc);
    ASSERT_EQ(game->flow()->mode, Mode::pause);
    // The panel needs a frame after the key before it can be in the picture.
    fast(1);
    expect_picture("race_pause.png");
}

TEST_F(RaceGamePictures, AFlippedCarFailsTheRace) {
    Game* game = add_game(tree, {"--race-bot=1000000"}, 0, &shell);
    fast(100);
    flip(*game->flow(), 2400);
    fast(20);
    ASSERT_EQ(game->flow()->mode, Mode::fail);
    expect_picture("race_fail.png");
}

TEST_F(RaceGamePictures, TheAutopilotWinsTheFirstRace) {
    Game* game = add_game(tree, {"--race-bot=1000000"}, 0, &shell);
    // One frame first, so that there is a flow for the loop's condition to read. The loop itself
    // gives up after 2000 frames, about 33 s of racing.
    fast(1);
    for (int i = 0; i < 2000 && game->flow()->mode != Mode::done; ++i) fast(1);
    ASSERT_EQ(game->flow()->mode, Mode::done);
    fast(8);  // the fireworks still flying
    expect_picture("race_done.png");
}

TEST_F(RaceGamePictures, AnEndlessRunEndsOnARecord) {
    // Set before the game is added, and low enough for five seconds of driving to beat it.
    shell.record.race_best = 40;
    Game* game = add_game(tree, {"--race-bot=1000000"}, -1, &shell);
    fast(300);
    // Flipped where it stands, so the distance covered is kept and the run ends on what was really
    // driven.
    flip(*game->flow(), game->flow()->sim.pos.x);
    fast(25);
    ASSERT_EQ(game->flow()->mode, Mode::fail);
    ASSERT_TRUE(game->flow()->record);
    expect_picture("race_endless_record.png");
}

TEST_F(RaceGamePictures, AForestRaceWithTheRocket) {
    // The car is both chosen and owned in the record, and this is done before the game enters the
    // tree.
    shell.record.race_car = "rocket";
    shell.record.race_owned = {"mine", "rocket"};
    add_game(tree, {"--race-bot=1000000"}, 55, &shell);
    fast(330);
    expect_picture("race_forest_rocket.png");
}

}  // namespace
}  // namespace zumro::race::test
