// The run scene's node in a real scene tree and main loop, headless under
// SDL_VIDEODRIVER=offscreen: its layers and chunks, the panel's widgets and
// buttons, leaving stand-alone and through the shell, the shell's sound
// service and save reached through the node, the touch overlay, the shot.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/app_loop.h"
#include "engine/cmdline.h"
#include "engine/mixer.h"
#include "engine/scene_tree.h"
#include "engine/ui_button.h"
#include "engine/window.h"
#include "platformer/chunk.h"
#include "platformer/game.h"
#include "platformer/levels_data.h"
#include "scripts/assets.h"
#include "scripts/audio.h"
#include "scripts/mixer_backend.h"
#include "scripts/progress.h"
#include "tests/engine/golden.h"
#include "tests/scripts/fake_sound_backend.h"
#include "tests/scripts/input_events.h"

namespace zumro::plat::test {
namespace {

using zumro::test::key_event;
using zumro::test::mouse_button_event;

struct FakeShell : AppHost {
    Progress record;
    std::shared_ptr<Font> face;
    Audio* sound = nullptr;
    bool touch = false;
    Game* game = nullptr;
    std::vector<int> backs;  // the level the shell read back, each time
    Progress& progress() override { return record; }
    Audio* audio() override { return sound; }
    std::shared_ptr<Font> font() const override { return face; }
    bool touch_ui() const override { return touch; }
    void back_to_menu() override {}
    void back_from_platformer() override { backs.push_back(game ? game->level_g : -1); }
    void back_from_racing() override {}
    void toggle_fullscreen() override {}
};

class RunGameNode : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        std::string why;
        win = Window::open({.title = "run scene", .width = 320, .height = 180, .vsync = false}, &why);
        ASSERT_TRUE(win) << why;
        loop = std::make_unique<AppLoop>(*win, tree, clock);
    }
    void TearDown() override { CmdLine::set(std::vector<std::string>{}); }
    void reopen(int w, int h) {
        loop.reset();
        win.reset();
        std::string why;
        win = Window::open({.title = "run scene", .width = w, .height = h, .vsync = false}, &why);
        ASSERT_TRUE(win) << why;
        loop = std::make_unique<AppLoop>(*win, tree, clock);
    }

    Game* add_game(std::vector<std::string> words, int g = 0, FakeShell* shell = nullptr) {
        CmdLine::set(std::move(words));
        auto n = std::make_unique<Game>();
        n->app = shell;
        n->level_g = g;
        Game* raw = tree.root()->add_child(std::move(n));
        if (shell) shell->game = raw;
        return raw;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) loop->step(1.0 / 60);
    }
    void fast_frame() {
        tree.advance(1.0 / 60);
        loop->canvas().begin_frame(win->viewport(), win->pixel_scale());
        tree.draw(loop->canvas());
        tree.end_frame();
    }
    // Frames until the mode is reached; the long waits (a bot playing a
    // whole level) record the drawing but leave out the rasteriser.
    void until(Game* g, RunMode m, int limit = 3000) {
        if (!g->flow()) loop->step(1.0 / 60);  // its ready step
        for (int i = 0; i < limit && g->flow()->mode != m; ++i) {
            fast_frame();
        }
        ASSERT_EQ(g->flow()->mode, m);
    }
    void press(Key k) {
        InputEvent down = key_event(k, true), up = key_event(k, false);
        tree.feed_input(down);
        tree.feed_input(up);
    }
    static std::vector<Button*> buttons(Node* n) {
        std::vector<Button*> out;
        std::function<void(Node*)> find = [&](Node* at) {
            if (auto* b = dynamic_cast<Button*>(at)) out.push_back(b);
            for (auto& c : at->children()) find(c.get());
        };
        find(n);
        return out;
    }
    void click(Button* b) {
        const Vec2 at = b->get_global_rect().pos + b->size * 0.5f;
        for (bool down : {true, false}) {
            InputEvent m = mouse_button_event(down, at);
            tree.feed_input(m);
        }
    }

    std::unique_ptr<Window> win;
    SceneTree tree;
    ManualClock clock;
    std::unique_ptr<AppLoop> loop;
};

TEST_F(RunGameNode, ItsLayersChunksAndCamera) {
    Game* g = add_game({}, 3);
    frames(2);
    const RunFlow& f = *g->flow();
    EXPECT_EQ(f.level_g, 3);
    EXPECT_EQ(g->chunks().size(), static_cast<size_t>((f.sim.w() + 9) / 10));
    EXPECT_EQ(g->world()->transform, f.world_xform());
    EXPECT_EQ(g->world()->layer, Canvas::WORLD_LAYER);
    // Only the chunks in view are shown; every one draws once.
    int shown = 0;
    for (Chunk* c : g->chunks()) {
        shown += c->visible;
        EXPECT_TRUE(c->keep_drawing);
        EXPECT_EQ(c->get_parent(), g->world());
    }
    EXPECT_GE(shown, 2);
    EXPECT_LE(shown, 3);
    EXPECT_TRUE(g->rig().loaded) << g->rig().reason;
    // A restart makes the chunks anew.
    until(g, RunMode::play);
    const Chunk* first = g->chunks()[0];
    press(Key::R);
    frames(1);
    EXPECT_NE(g->chunks()[0], first);
    EXPECT_EQ(g->chunks().size(), static_cast<size_t>((f.sim.w() + 9) / 10));
}

TEST_F(RunGameNode, ThePauseWidgetsAndTheirButtons) {
    Game* g = add_game({});
    until(g, RunMode::play);
    EXPECT_EQ(g->panel(), nullptr);
    press(Key::ESCAPE);
    frames(1);
    ASSERT_NE(g->panel(), nullptr);
    std::vector<Button*> bs = buttons(g->panel());
    ASSERT_EQ(bs.size(), 3u);
    EXPECT_EQ(bs[0]->text, "متابعة");
    EXPECT_EQ(bs[2]->text, "قائمة المراحل");
    // Laid out for three buttons on a 720-high view.
    EXPECT_EQ(bs[0]->get_rect().pos, Vec2((1280 - 460) / 2.0f, 720 / 2.0f - 120 - 110 + 150));
    EXPECT_EQ(bs[1]->get_rect().pos.y - bs[0]->get_rect().pos.y, 88);
    EXPECT_FALSE(bs[0]->focusable);
    click(bs[0]);
    EXPECT_EQ(g->flow()->mode, RunMode::play);
    frames(1);
    EXPECT_EQ(g->panel(), nullptr);
}

TEST_F(RunGameNode, LeavingStandAloneQuits) {
    Game* g = add_game({"--plat-bot=100000"});
    until(g, RunMode::done, 20000);
    ASSERT_NE(g->panel(), nullptr);
    InputEvent e = key_event(Key::ESCAPE);
    tree.feed_input(e);
    EXPECT_TRUE(e.handled);
    EXPECT_TRUE(tree.quit_requested());
}

TEST_F(RunGameNode, InTheShellItSavesSoundsAndHandsBackItsLevel) {
    zumro::test::FakeSoundBackend backend;
    Audio audio(
        backend, [] { return int64_t{0}; }, 1, [](const std::string&) { return std::string("/nowhere"); });
    audio.start();
    FakeShell shell;
    shell.sound = &audio;
    char pattern[] = "/tmp/zumro-runnode-XXXXXX";
    const std::string dir = mkdtemp(pattern);
    shell.record.save_path = dir + "/save.json";

    const int g0 = 19;  // the last level of the first land
    Game* g = add_game({"--plat-bot=100000"}, g0, &shell);
    frames(1);
    EXPECT_EQ(audio.music_current, "m_plat0");
    EXPECT_EQ(audio.amb_target["a_birds"], 0.2);
    until(g, RunMode::done, 30000);
    EXPECT_EQ(audio.music_current, "m_victory");
    EXPECT_GE(shell.record.plat_stars["p20"], 1);
    EXPECT_TRUE(std::filesystem::exists(shell.record.save_path));
    // On to the next level: the shell reads back the level reached.
    press(Key::ENTER);
    frames(1);
    EXPECT_EQ(g->level_g, g0 + 1);
    EXPECT_EQ(audio.music_current, "m_plat1");
    until(g, RunMode::play);
    for (int i = 0; i < 2; ++i) {  // pause, then leave
        InputEvent back;
        back.type = InputEvent::Type::BACK;
        tree.feed_input(back);
        EXPECT_TRUE(back.handled);
    }
    EXPECT_EQ(shell.backs, std::vector<int>{g0 + 1});
    tree.root()->remove_child(g);  // what the shell's free does
    EXPECT_EQ(audio.amb_target["a_birds"], 0);
    EXPECT_EQ(audio.amb_target["a_wind"], 0);
    std::filesystem::remove_all(dir);
}

// On our own mixer (no sound device): the music bus gets its low-pass on
// the first frame, it closes while paused, and it is gone once the node is.
TEST_F(RunGameNode, TheMusicBusFilterOnTheMixer) {
    audio::Mixer mixer({.open_device = false, .stream_thread = false});
    MixerBackend backend(mixer);
    Audio audio(
        backend, [] { return int64_t{0}; }, 1, [](const std::string&) { return std::string("/nowhere"); });
    audio.start();
    FakeShell shell;
    shell.sound = &audio;
    const int music = mixer.find_bus("Music");
    ASSERT_GE(music, 0);
    const size_t before = mixer.effects(music).size();
    Game* g = add_game({}, 0, &shell);
    until(g, RunMode::play);
    ASSERT_EQ(mixer.effects(music).size(), before + 1);
    const audio::EffectInfo lp = mixer.effects(music).back();
    EXPECT_EQ(lp.kind, audio::EffectKind::LowPass);
    EXPECT_EQ(lp.cutoff_hz, 20000);
    press(Key::ESCAPE);
    frames(1);
    EXPECT_EQ(mixer.effects(music).back().cutoff_hz, 900);
    frames(30);
    EXPECT_EQ(mixer.effects(music).size(), before + 1) << "made once";
    tree.root()->remove_child(g);
    EXPECT_EQ(mixer.effects(music).size(), before);
}

TEST_F(RunGameNode, TheTouchOverlay) {
    {
        Game* g = add_game({});
        frames(1);
        EXPECT_EQ(g->touch(), nullptr) << "no touch screen, no --touch";
        tree.root()->remove_child(g);
    }
    FakeShell shell;
    shell.touch = true;
    Game* g = add_game({}, 0, &shell);
    frames(1);
    ASSERT_NE(g->touch(), nullptr);
    EXPECT_EQ(g->touch()->kind, "platformer");
    EXPECT_FALSE(g->touch()->visible) << "a desktop's touch screen shows it at the first touch";
    tree.root()->remove_child(g);

    Game* t = add_game({"--touch"});
    until(t, RunMode::play);
    ASSERT_NE(t->touch(), nullptr);
    EXPECT_TRUE(t->touch()->visible);
    EXPECT_EQ(t->touch()->mode(), "play");
    // The menu button pauses, and the pause panel offers to arrange the buttons.
    const Rect2 menu = *t->touch()->rect_of("menu");
    for (bool down : {true, false}) {
        InputEvent e = zumro::test::touch_event(0, down, menu.pos + menu.size * 0.5f);
        tree.feed_input(e);
    }
    EXPECT_EQ(t->flow()->mode, RunMode::pause);
    ASSERT_TRUE(t->flow()->panel);
    EXPECT_EQ(t->flow()->panel->entries.size(), 4u);
}

TEST_F(RunGameNode, AShotOfTheAskedFrame) {
    char pattern[] = "/tmp/zumro-runshot-XXXXXX";
    const std::string dir = mkdtemp(pattern), path = dir + "/shot.png";
    Game* g = add_game({"--shot=" + path, "--shot-frame=5"});
    frames(4);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_FALSE(tree.quit_requested());
    frames(1);
    EXPECT_EQ(g->flow()->frame, 5);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(tree.quit_requested());
    std::filesystem::remove_all(dir);
}

TEST_F(RunGameNode, APauseAskedForOnTheCommandLine) {
    Game* g = add_game({"--plat-pause=120"});
    frames(119);
    EXPECT_EQ(g->flow()->mode, RunMode::play);
    frames(1);
    EXPECT_EQ(g->flow()->mode, RunMode::pause);
    frames(1);
    EXPECT_NE(g->panel(), nullptr);
    tree.root()->remove_child(g);

    // A value that is no frame number is said and ignored.
    testing::internal::CaptureStderr();
    Game* h = add_game({"--plat-pause=soon", "--plat-bot=-5"});
    frames(130);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(h->flow()->mode, RunMode::play);
    EXPECT_EQ(h->flow()->bot, nullptr);
    EXPECT_NE(said.find("--plat-pause=soon is not a frame number"), std::string::npos) << said;
    EXPECT_NE(said.find("--plat-bot=-5 is not a frame number"), std::string::npos) << said;
}

// The result panel after the last level of the first land, with the
// shell's font: the level is played by the bot without the rasteriser (a
// software renderer draws a frame in tens of milliseconds), and the frame
// a fifth of a second after the finish, sparkles still flying, is drawn and
// saved.
TEST_F(RunGameNode, TheResultPanelAfterTheLastLevelOfALand) {
    reopen(1280, 720);
    FakeShell shell;
    // The fonts the game finds beside its executable (the build folder).
    shell.face = Assets::arabic_font(700, {ZUMRO_SOURCE_DIR_FOR_TESTS, ZUMRO_BUILD_DIR_FOR_TESTS});
    char pattern[] = "/tmp/zumro-runresult-XXXXXX";
    const std::string dir = mkdtemp(pattern), path = dir + "/result.png";
    shell.record.save_path = dir + "/save.json";
    // A shot path makes the effects' random numbers the same on every run.
    Game* g = add_game({"--plat-bot=100000", "--shot=" + path, "--shot-frame=999999"}, 19, &shell);
    until(g, RunMode::done, 30000);
    g->flow()->shot_frame = g->flow()->frame + 12;
    while (g->flow()->frame < g->flow()->shot_frame - 1) fast_frame();
    loop->step(1.0 / 60);
    ASSERT_TRUE(std::filesystem::exists(path));
    zumro::test::expect_matches_golden(path, "run_result.png", "tests/platformer/golden");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zumro::plat::test
