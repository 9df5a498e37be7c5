// The shell headless: start-up and its options, developer runs and their
// save files, hosting a play mode and taking it back, input after a return,
// the stand-in modes, fullscreen, the render level, the frame watchdog and
// the developer screenshot.
#include <gtest/gtest.h>

#include "scripts/stub_games.h"
#include "tests/scripts/app_fixture.h"

using namespace zumro;
using namespace zumro::test;

namespace {

// A run-mode page as the run pages lay it out: per world a header row and its
// star-grid row, worlds in table order, then the back row.
MenuPage grid_page(const char* title, int groups, int extra_rows) {
    MenuPage p{title, {}};
    for (int w = 0; w < groups; ++w) {
        p.items.push_back({.title = "w" + std::to_string(w), .enabled = false, .header = true});
        p.items.push_back({.title = "", .sub = ""});
    }
    for (int i = 0; i < extra_rows; ++i) p.items.push_back({.title = "x" + std::to_string(i)});
    return p;
}

std::string words_of(const std::vector<std::string>& w) {
    std::string s;
    for (const auto& x : w) s += x + " ";
    return s;
}

}  // namespace

// ---- start-up ----

struct StartupCase {
    std::vector<std::string> words;
    std::string maker;  // "" when no mode starts
    bool shell_ref = true;
    std::string game_mode{};
    int level_g = 0;
    std::string save_file = std::string(Progress::FILE_NAME);
    std::string page = "main";
};

TEST(AppStartup, OptionsDecideWhatStarts) {
    const std::vector<StartupCase> cases = {
        {{}, ""},
        {{"--touch"}, ""},
        {{"--classic"}, "classic", true, "", 0},
        {{"--classic", "--level=3"}, "classic", true, "", 0},
        {{"--level=3"}, "physics", false},
        {{"--result"}, "physics", false},
        {{"--result=1"}, ""},
        {{"--gas", "--plat=2"}, "physics", false},
        {{"--plat=0"}, "platformer", true, "", -1, "dev_plat.json"},
        {{"--plat=45"}, "platformer", true, "", 44, "dev_plat.json"},
        {{"--plat=abc"}, "platformer", true, "", -1, "dev_plat.json"},
        {{"--race=0"}, "racing", true, "", -1, "dev_race.json"},
        {{"--race=7"}, "racing", true, "", 6, "dev_race.json"},
        {{"--race=-2147483648"}, "racing", true, "", INT_MIN, "dev_race.json"},
        {{"--page=main", "--page=modes"}, "", true, "", 0, "physics_progress.json", "modes"},
        {{"--page=modes", "--page=main"}, ""},
    };
    for (const StartupCase& c : cases) {
        SCOPED_TRACE(words_of(c.words));
        ShellFixture f;
        App& app = f.start(c.words);
        if (c.maker.empty()) {
            EXPECT_TRUE(f.started.empty());
            EXPECT_EQ(app.game, nullptr);
            EXPECT_TRUE(f.menu().visible);
            EXPECT_EQ(f.menu().page, c.page);
        } else {
            ASSERT_EQ(f.started.size(), 1u);
            EXPECT_EQ(f.started[0].maker, c.maker);
            EXPECT_EQ(f.started[0].orders.app, c.shell_ref ? &app : nullptr);
            EXPECT_EQ(f.started[0].orders.game_mode, c.game_mode);
            EXPECT_EQ(f.started[0].orders.level_g, c.level_g);
            EXPECT_EQ(app.game_kind, c.maker);
            EXPECT_FALSE(f.menu().visible);
        }
        EXPECT_EQ(app.progress().save_path, f.save_file(c.save_file));
    }
}

TEST(AppStartup, RunModeStartRemembersItsWorld) {
    for (auto [word, world] : std::vector<std::pair<std::string, int>>{
             {"--plat=0", 0}, {"--plat=21", 1}, {"--plat=101", 5}, {"--plat=200", 24}, {"--plat=9999", 24}}) {
        ShellFixture f;
        EXPECT_EQ(f.start({word}).plat_world, world) << word;
    }
}

// The journey resumes at the option's step (negative: 0; past the end: 0),
// over the hidden menu, with the developer's own save.
TEST(AppStartup, StoryStepOption) {
    for (auto [word, step] : std::vector<std::pair<std::string, int>>{
             {"--story-step=5", 5}, {"--story-step=-2", 0}, {"--story-step=30", 0}, {"--story-step=x", 0}}) {
        ShellFixture f;
        App& app = f.start({word});
        EXPECT_EQ(app.progress().story_step, step) << word;
        EXPECT_EQ(app.progress().save_path, f.save_file(Progress::DEV_STORY_FILE));
        EXPECT_FALSE(f.menu().visible);
        EXPECT_EQ(app.game_kind, step == 5 ? "classic" : "") << word;  // step 5: world 1's caves
        EXPECT_EQ(app.story_cut() != nullptr, step != 5) << word;      // step 0: the prologue
    }
}

TEST(AppStartup, SelIsClampedToTheShownPage) {
    struct Case {
        std::vector<std::string> words;
        int sel;
    };
    const std::vector<Case> cases = {{{"--page=modes", "--sel=99"}, 5},
                                     {{"--page=modes", "--sel=-4"}, 0},
                                     {{"--page=modes", "--sel=3"}, 3},
                                     {{"--sel=2", "--sel=4"}, 4},
                                     {{"--sel=x"}, 0},
                                     {{"--page=nowhere", "--sel=3"}, 0}};
    for (const Case& c : cases) {
        ShellFixture f;
        f.start(c.words);
        EXPECT_EQ(f.menu().sel, c.sel) << words_of(c.words);
    }
}

// The player's run: fullscreen by the saved setting on a desktop, the splash
// unless the display is headless, the music of the story row's theme.
TEST(AppStartup, PlayersRunAndAnyWordAtAll) {
    struct Case {
        std::vector<std::string> words;
        bool mobile, headless, saved_fullscreen;
        bool fullscreen, splash;
    };
    const std::vector<Case> cases = {
        {{}, false, false, true, true, true},
        {{}, false, true, true, true, false},
        {{}, false, false, false, false, true},
        {{}, true, false, true, false, true},
        {{"--touch"}, false, false, true, false, false},
        {{"--splash"}, false, false, true, false, true},
        {{"--splash"}, false, true, true, false, false},
        {{"--fresh"}, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(words_of(c.words) + (c.mobile ? "mobile " : "") + (c.headless ? "headless " : ""));
        ShellFixture f;
        f.platform.mobile = c.mobile;
        f.platform.headless = c.headless;
        if (!c.saved_fullscreen) f.write_save(R"({"fullscreen":false})");
        App& app = f.start(c.words);
        EXPECT_EQ(f.platform.fullscreen_calls, c.fullscreen ? 1 : 0);
        EXPECT_EQ(f.splashes, c.splash ? 1 : 0);
        EXPECT_EQ(app.audio()->music_current, "m_menu_story");
        EXPECT_EQ(f.menu().page, "main");
    }
}

TEST(AppStartup, TouchInterfaceWhenMobileTouchScreenOrOption) {
    struct Case {
        bool mobile, screen;
        std::vector<std::string> words;
        bool touch;
    };
    for (const Case& c : std::vector<Case>{{false, false, {}, false},
                                           {true, false, {}, true},
                                           {false, true, {}, true},
                                           {false, false, {"--touch"}, true}}) {
        ShellFixture f;
        f.platform.mobile = c.mobile;
        f.platform.touch_screen = c.screen;
        EXPECT_EQ(f.start(c.words).touch_ui(), c.touch);
    }
}

TEST(AppStartup, SaveVolumesGoToTheSoundManager) {
    ShellFixture f;
    f.write_save(R"({"audio":{"Music":0.3,"Voice":0.5}})");
    App& app = f.start({"--touch"});
    EXPECT_DOUBLE_EQ(app.audio()->volumes["Music"], 0.3);
    EXPECT_DOUBLE_EQ(app.audio()->volumes["Voice"], 0.5);
    EXPECT_DOUBLE_EQ(app.audio()->volumes["SFX"], 1.0);
}

TEST(AppStartup, FreshKeepsDefaultsAndStillSavesToTheNormalFile) {
    ShellFixture f;
    f.write_save(R"({"coins":77,"fullscreen":true})");
    App& app = f.start({"--fresh"});
    EXPECT_EQ(app.progress().coins, 0);
    f.press(Key::F11);
    Progress back;
    ASSERT_TRUE(back.load_from(f.save_file()).ok);
    EXPECT_EQ(back.coins, 0);
}

// A save that could not be read is set aside by the first save over it, and
// the player hears of it once the menu shows, not while a game hides it.
TEST(AppStartup, UnreadableSaveIsSetAsideAndToldOnce) {
    ShellFixture f;
    f.write_save(R"({"coins":77,"fullscreen":tru)");
    App& app = f.start({"--classic"});
    f.running()->takes_all_input = true;
    f.press(Key::F11);  // the first save
    EXPECT_TRUE(std::filesystem::exists(f.save_file() + ".bad"));
    EXPECT_NE(f.toast_text(), Progress::SET_ASIDE_TOAST);
    app.back_to_menu();
    f.frame();
    EXPECT_EQ(f.toast_text(), Progress::SET_ASIDE_TOAST);
    f.frames(5 * 60);
    f.press(Key::F11);  // later saves go on quietly
    f.frame();
    EXPECT_NE(f.toast_text(), Progress::SET_ASIDE_TOAST);
}

// Render level: the saved one applies at start, every option word in turn
// replaces it (clamped), and nothing is saved for it.
TEST(AppStartup, RenderLevelOptionsApplyWithoutSaving) {
    struct Case {
        std::string saved;
        std::vector<std::string> words;
        int level;
    };
    const std::vector<Case> cases = {{"", {"--touch"}, 1},
                                     {R"({"render_level":0})", {"--touch"}, 0},
                                     {"", {"--render-level=0"}, 0},
                                     {R"({"render_level":0})", {"--render-level=9"}, 1},
                                     {"", {"--render-level=0", "--render-level=1"}, 1},
                                     {"", {"--render-level=x"}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved + " " + words_of(c.words));
        ShellFixture f;
        if (!c.saved.empty()) f.write_save(c.saved);
        App& app = f.start(c.words);
        EXPECT_EQ(app.progress().render_level, c.level);
        EXPECT_EQ(f.platform.sharp, c.level == 1);
        EXPECT_EQ(f.read_save(), c.saved);
    }
}

// The saved touch settings become the touch controls' class-wide settings;
// --touch-style=stick changes the style for this run only.
TEST(AppStartup, TouchSettingsGoToTheTouchControls) {
    const std::string saved =
        R"({"game_speed":100,"haptics":3,"touch_opacity":60,"touch_pos":{"jump":[4,-2]},)"
        R"("touch_size":120,"touch_style":"dpad"})";
    for (bool stick : {false, true}) {
        ShellFixture f;
        f.write_save(saved);
        f.start(stick ? std::vector<std::string>{"--touch-style=stick"}
                      : std::vector<std::string>{"--touch"});
        const TouchSettings& s = TouchControls::settings();
        EXPECT_EQ(s.style, stick ? "stick" : "dpad");
        EXPECT_EQ(s.size_pct, 120);
        EXPECT_EQ(s.opacity_pct, 60);
        EXPECT_EQ(s.haptics, 3);
        EXPECT_EQ(s.gear_no, 4);
        EXPECT_EQ(s.offsets.at("jump"), (TouchOffset{4, -2}));
        EXPECT_EQ(f.app->progress().touch_style, "dpad");
        EXPECT_EQ(f.read_save(), saved);
    }
}

TEST(AppStartup, SelftestAudioRunsInsteadOfTheMenuAndEnds) {
    ShellFixture f;
    App& app = f.start({"--selftest-audio"});
    EXPECT_EQ(app.menu, nullptr);
    EXPECT_EQ(app.stage, nullptr);
    f.frames(14);  // 0.25 s
    EXPECT_FALSE(f.tree->quit_requested());
    f.frames(6);
    EXPECT_TRUE(f.tree->quit_requested());
}

// The report goes to the output and, whole, to the data folder; an older
// report is replaced.
TEST(AppStartup, SelftestAudioWritesItsReport) {
    ShellFixture f;
    f.write_save("an older report\n", "selftest_audio.txt");
    testing::internal::CaptureStdout();
    f.start({"--selftest-audio"});
    std::string out = testing::internal::GetCapturedStdout();
    std::string report = f.read_save("selftest_audio.txt");
    EXPECT_EQ(report, out);
    std::vector<std::string> lines;
    std::istringstream in(report);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 5u) << report;
    const char* starts[] = {"s_ listed ", "m_ listed ", "a_ listed ", "vo_ listed ", "say ch1_intro1: "};
    for (size_t i = 0; i < 5; ++i) EXPECT_TRUE(lines[i].starts_with(starts[i])) << lines[i];
}

// ---- developer runs and the player's save ----

// A developer run of one mode starts from the player's save and afterwards
// writes only its own file; the player's file stays byte for byte.
TEST(AppDeveloperRuns, WriteOnlyTheirOwnFile) {
    struct Case {
        std::string word;
        std::string_view dev_file;
    };
    const std::string player = R"({"coins":77,"fullscreen":false,"plat_stars":{"p1":2}})";
    for (const Case& c : std::vector<Case>{{"--plat=3", Progress::DEV_PLAT_FILE},
                                           {"--race=2", Progress::DEV_RACE_FILE},
                                           {"--story-step=4", Progress::DEV_STORY_FILE}}) {
        SCOPED_TRACE(c.word);
        ShellFixture f;
        f.write_save(player);
        // The run-mode stand-in earns a star and saves, as a finished level does.
        f.next_on_ready = [](FakeGame& g) {
            g.app->progress().plat_stars["p4"] = 3;
            g.app->progress().save_to();
        };
        App& app = f.start({c.word});
        EXPECT_EQ(app.progress().coins, 77);
        f.press(Key::F11);  // toggles fullscreen and saves
        f.frames(3);
        if (app.game) app.back_to_menu();
        f.frames(3);
        EXPECT_EQ(f.read_save(), player);
        Progress dev;
        ASSERT_TRUE(dev.load_from(f.save_file(c.dev_file)).ok);
        EXPECT_EQ(dev.coins, 77);
        EXPECT_EQ(dev.plat_stars["p1"], 2);
        EXPECT_TRUE(dev.fullscreen);
        if (c.word != "--story-step=4") {
            EXPECT_EQ(dev.plat_stars["p4"], 3);  // the mode's own save went there too
        }
    }
}

// A player's run that only looks around and leaves writes nothing.
TEST(AppDeveloperRuns, LookingAroundSavesNothing) {
    for (bool had_save : {false, true}) {
        ShellFixture f;
        const std::string player = R"({"coins":5})";
        if (had_save) f.write_save(player);
        f.start({});
        f.press(Key::DOWN);
        f.press(Key::UP);
        f.frames(10);
        f.press(Key::ESCAPE);
        f.frame();
        EXPECT_FALSE(f.tree->quit_requested());
        f.press(Key::ESCAPE);
        EXPECT_TRUE(f.tree->quit_requested());
        EXPECT_EQ(f.has_save(), had_save);
        if (had_save) {
            EXPECT_EQ(f.read_save(), player);
        }
    }
}

// ---- hosting a play mode ----

TEST(AppHosting, FieldsAreWrittenBeforeReady) {
    ShellFixture f;
    App& app = f.start({"--plat=9"});
    FakeGame* g = f.running();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->readied);
    EXPECT_EQ(g->app_at_ready, &app);
    EXPECT_EQ(g->level_at_ready, 8);
    EXPECT_EQ(g->get_parent(), app.stage);

    ShellFixture m;
    m.start({"--touch"});
    m.menu().show_page("modes");
    m.menu().select(2);
    m.press(Key::ENTER);
    m.frame();
    ASSERT_TRUE(m.running());
    EXPECT_EQ(m.running()->mode_at_ready, "endless");
    EXPECT_EQ(m.app->last_game_row, 1);
}

// Entering hides the menu and fades the menu music out; a back call from
// the mode's own handler releases the node only at the end of the frame.
TEST(AppHosting, NodeIsReleasedAtTheEndOfTheFrame) {
    ShellFixture f;
    bool destroyed = false, alive_after_call = false;
    f.next_on_ready = [&](FakeGame& g) { g.destroyed = &destroyed; };
    App& app = f.start({"--classic"});
    EXPECT_FALSE(f.menu().visible);
    EXPECT_EQ(app.audio()->music_current, "");
    f.running()->on_process = [&](FakeGame& g) {
        g.app->back_to_menu();
        g.level_g = 5;  // still ours to touch
        alive_after_call = !destroyed && g.is_queued_for_deletion();
    };
    f.frame();
    EXPECT_TRUE(alive_after_call);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(app.game, nullptr);
    EXPECT_EQ(app.game_kind, "");
    EXPECT_TRUE(app.stage->children().empty());
    EXPECT_TRUE(f.menu().visible);
    EXPECT_EQ(f.menu().page, "main");
    EXPECT_EQ(app.audio()->music_current, "m_menu_story");
    EXPECT_EQ(f.platform.clear.r, App::CLEAR.r);
}

TEST(AppHosting, BackToMenuSelectsTheModesRow) {
    struct Case {
        std::string page;
        int row;  // selected before activating
        int want;
    };
    for (const Case& c : std::vector<Case>{{"main", 2, 2}, {"modes", 0, 1}, {"modes", 4, 1}}) {
        ShellFixture f;
        f.start({"--touch"});
        f.menu().show_page(c.page);
        f.menu().select(c.row);
        f.press(Key::ENTER);
        ASSERT_TRUE(f.running()) << c.page << c.row;
        f.running()->app->back_to_menu();
        f.frame();
        EXPECT_EQ(f.menu().page, "main");
        EXPECT_EQ(f.menu().sel, c.want) << c.page << c.row;
    }
}

// The level returns select the star-grid row of the level's world (2w + 1)
// or race place ((g / 5) * 2 + 1), the endless row third from the end, and
// clamp to the page's rows.
TEST(AppHosting, LevelReturnsSelectTheLevelsRow) {
    struct Case {
        std::string mode;
        int start_g, end_g;
        int page_groups;
        int want;
    };
    const std::vector<Case> cases = {
        {"plat", 0, 0, 25, 1},      {"plat", 45, 45, 25, 5},  {"plat", 19, 20, 25, 3},
        {"plat", 150, 150, 25, 31}, {"plat", 150, 150, 1, 2}, {"race", 6, 6, 20, 3},
        {"race", 0, 0, 20, 1},      {"race", 99, 99, 20, 39}, {"race", -1, -1, 20, 40},
        {"race", 4, 5, 20, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + " " + std::to_string(c.start_g) + " -> " + std::to_string(c.end_g));
        ShellFixture f;
        bool plat = c.mode == "plat";
        App& app = f.start({(plat ? "--plat=" : "--race=") + std::to_string(c.start_g + 1)});
        int groups = c.page_groups;
        f.menu().builders["plat"] = [groups] { return grid_page("plat", groups, 1); };
        f.menu().builders["race"] = [groups] { return grid_page("race", groups, 3); };
        ASSERT_TRUE(f.running());
        f.running()->level_g = c.end_g;  // played on to another level
        if (plat)
            app.back_from_platformer();
        else
            app.back_from_racing();
        f.frame();
        EXPECT_EQ(f.menu().page, c.mode);
        EXPECT_EQ(f.menu().sel, c.want);
        EXPECT_EQ(app.game, nullptr);
        if (plat) {
            EXPECT_EQ(app.plat_world,
                      std::clamp(c.end_g < 100 ? c.end_g / 20 : 5 + (c.end_g - 100) / 5, 0, 24));
        }
    }
    // No node at all: the level reads 0.
    ShellFixture f;
    App& app = f.start({"--touch"});
    f.menu().builders["race"] = [] { return grid_page("race", 20, 3); };
    app.back_from_racing();
    EXPECT_EQ(f.menu().sel, 1);
}

// A level return keeps the watchdog's note for the next return to the main
// page, and neither stops the voice nor the ambience.
TEST(AppHosting, WatchdogNoteWaitsForTheMainPage) {
    ShellFixture f;
    f.platform.mobile = true;
    App& app = f.start({"--plat=1"});
    EXPECT_EQ(app.progress().render_level, 1);
    f.frames(180 + 200, 0.030);  // grace, then slow windows
    EXPECT_EQ(app.progress().render_level, 0);
    EXPECT_FALSE(f.platform.sharp);
    Progress saved;
    ASSERT_TRUE(saved.load_from(f.save_file(Progress::DEV_PLAT_FILE)).ok);
    EXPECT_EQ(saved.render_level, 0);

    app.back_from_platformer();
    f.frame();
    EXPECT_EQ(f.toast_text(), "");
    app.start_classic("");
    f.frame();
    app.back_to_menu();
    f.frame();
    EXPECT_NE(f.toast_text().find("خفيف (أسرع)"), std::string::npos);
    f.frames(4 * 60);
    EXPECT_NE(f.toast_text(), "");  // 5 s
    f.frames(60);
    EXPECT_EQ(f.toast_text(), "");
    EXPECT_TRUE(app.watchdog.note.empty());
}

TEST(AppHosting, WatchdogRunsOnlyOnPhonesWhileAGameRuns) {
    for (bool mobile : {false, true}) {
        ShellFixture f;
        f.platform.mobile = mobile;
        App& app = f.start({"--touch"});
        f.frames(600, 0.030);  // the menu is never watched
        EXPECT_EQ(app.progress().render_level, 1);
        app.start_classic("");
        f.frames(600, 0.030);
        EXPECT_EQ(app.progress().render_level, mobile ? 0 : 1);
    }
}

// ---- menu input around a mode ----

TEST(AppInput, RefusedForAQuarterSecondAfterAReturnAndWhileAGameRuns) {
    ShellFixture f;
    App& app = f.start({"--classic"});
    f.press(Key::DOWN);
    EXPECT_EQ(f.menu().sel, 0);
    EXPECT_EQ(f.running()->inputs_seen, 2);  // the key went to the game
    app.back_to_menu();
    f.frame();
    EXPECT_EQ(f.menu().sel, 0);
    f.wait_ms(200);
    f.press(Key::DOWN);
    EXPECT_EQ(f.menu().sel, 0);
    f.wait_ms(60);
    f.press(Key::DOWN);
    EXPECT_EQ(f.menu().sel, 1);
    f.press(Key::DOWN, true);  // key repeats are not menu input
    EXPECT_EQ(f.menu().sel, 1);
}

TEST(AppInput, PhoneBackRequestsWithin300msCountOnce) {
    ShellFixture f;
    f.start({"--page=modes"});
    InputEvent back;
    back.type = InputEvent::Type::BACK;
    InputEvent b1 = back;
    f.tree->feed_input(b1);
    EXPECT_EQ(f.menu().page, "main");
    EXPECT_EQ(f.menu().sel, 1);
    f.wait_ms(100);
    InputEvent b2 = back;
    f.tree->feed_input(b2);
    EXPECT_EQ(f.toast_text(), "");  // not taken: no exit armed
    f.wait_ms(300);
    InputEvent b3 = back;
    f.tree->feed_input(b3);
    EXPECT_EQ(f.toast_text(), "اضغط رجوع مرة ثانية للخروج");
}

// Under a fixed frame step the shell's timers follow frame time, not the
// clock, so the same run gives the same frames.
TEST(AppInput, FrameClockFollowsFrames) {
    ShellFixture f;
    AppDeps d = f.deps();
    d.frame_clock = true;
    d.clock = nullptr;
    App& app = f.start({"--classic"}, d);
    app.back_to_menu();
    f.frames(10);  // 167 ms
    f.press(Key::DOWN);
    EXPECT_EQ(f.menu().sel, 0);
    f.frames(6);  // 267 ms
    f.press(Key::DOWN);
    EXPECT_EQ(f.menu().sel, 1);
    EXPECT_NEAR(static_cast<double>(app.now_ms()), 17 * 1000.0 / 60, 1.0);
}

// ---- the stand-ins ----

TEST(AppStubs, HandBackAtOnceWithAToast) {
    struct Case {
        std::vector<std::string> words;
        std::string title, page;
    };
    const std::vector<Case> cases = {{{"--classic"}, "كنوز المغارات", "main"},
                                     {{"--plat=2"}, "زمرو فوق الأرض", "plat"},
                                     {{"--race=0"}, "سباق التلال", "race"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(words_of(c.words));
        ShellFixture f;
        AppDeps d = f.deps();
        d.games = StubGames::factory();
        App& app = f.start(c.words, d);
        EXPECT_EQ(app.game, nullptr);
        EXPECT_TRUE(app.stage->children().empty());
        EXPECT_TRUE(f.menu().visible);
        EXPECT_EQ(f.menu().page, c.page);
        EXPECT_EQ(f.toast_text(), StubGame::not_ready_text(c.title));
        EXPECT_FALSE(f.tree->quit_requested());
    }
    // The dig row of the main page.
    ShellFixture f;
    AppDeps d = f.deps();
    d.games = StubGames::factory();
    f.start({"--touch"}, d);
    f.menu().select(2);
    f.press(Key::ENTER);
    f.frame();
    EXPECT_EQ(f.app->game, nullptr);
    EXPECT_EQ(f.menu().sel, 2);
    EXPECT_EQ(f.toast_text(), StubGame::not_ready_text("حفّار المنجم"));
}

// A developer start of the dig adventure has no shell to go back to: leaving
// quits the program.
TEST(AppStubs, StandAloneDigQuits) {
    ShellFixture f;
    AppDeps d = f.deps();
    d.games = StubGames::factory();
    f.start({"--level=2"}, d);
    EXPECT_TRUE(f.tree->quit_requested());
}

// ---- fullscreen ----

TEST(AppFullscreen, F11TogglesAtAnyTimeAndSaves) {
    ShellFixture f;
    f.write_save(R"({"fullscreen":false})");
    App& app = f.start({"--classic"});
    f.running()->takes_all_input = true;  // F11 is the shell's before the game sees it
    f.press(Key::F11);
    EXPECT_TRUE(f.platform.fullscreen);
    EXPECT_TRUE(app.progress().fullscreen);
    Progress saved;
    ASSERT_TRUE(saved.load_from(f.save_file()).ok);
    EXPECT_TRUE(saved.fullscreen);
    app.back_to_menu();
    f.frame();
    EXPECT_EQ(f.toast_text(), "ملء الشاشة: مفعّل");
    f.press(Key::F11);
    EXPECT_FALSE(f.platform.fullscreen);
    EXPECT_EQ(f.toast_text(), "ملء الشاشة: متوقف");
    f.press(Key::F11, true);  // a held key's repeats do nothing
    EXPECT_FALSE(f.platform.fullscreen);
}

TEST(AppFullscreen, NothingOnPhonesAndTheSavedFlagWhenHeadless) {
    ShellFixture phone;
    phone.platform.mobile = true;
    phone.start({"--touch"});
    phone.press(Key::F11);
    EXPECT_EQ(phone.platform.fullscreen_calls, 0);
    EXPECT_FALSE(phone.has_save());

    ShellFixture headless;
    headless.platform.headless = true;
    headless.platform.fullscreen = true;  // the window says so, the save does not
    headless.write_save(R"({"fullscreen":false})");
    App& app = headless.start({"--touch"});
    EXPECT_FALSE(app.is_fullscreen());
    headless.press(Key::F11);
    EXPECT_TRUE(app.progress().fullscreen);
    EXPECT_TRUE(app.is_fullscreen());
}

// On the settings page F11 rebuilds the page (its fullscreen row shows the
// new state) with the same row selected, instead of a toast.
TEST(AppFullscreen, SettingsPageIsRebuilt) {
    ShellFixture f;
    f.start({"--touch"});
    int builds = 0;
    f.menu().builders["settings"] = [&] {
        ++builds;
        MenuPage p{"الصوت والإعدادات", {}};
        for (int i = 0; i < 5; ++i)
            p.items.push_back({.title = std::string(f.app->is_fullscreen() ? "on" : "off")});
        return p;
    };
    f.menu().show_page("settings");
    f.menu().select(3);
    f.press(Key::F11);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(f.menu().sel, 3);
    EXPECT_EQ(f.menu().items[0].title, "on");
    EXPECT_EQ(f.toast_text(), "");
}

// ---- the developer screenshot ----

TEST(AppShot, SavedAtTheGivenFrameWhenNoGameRuns) {
    ShellFixture f;
    f.start({"--shot=menu.png", "--shot-frame=3"});
    EXPECT_TRUE(f.tree->capture_requested().empty());
    f.frame();
    EXPECT_TRUE(f.tree->capture_requested().empty());
    f.frame();
    EXPECT_EQ(f.tree->capture_requested(), "menu.png");
    EXPECT_TRUE(f.tree->capture_then_quit());

    ShellFixture g;
    g.start({"--plat=1", "--shot=run.png", "--shot-frame=2"});
    g.frames(3);
    EXPECT_TRUE(g.tree->capture_requested().empty());  // the mode takes its own shots

    ShellFixture n;
    n.start({"--shot=menu.png"});
    n.frames(5);
    EXPECT_TRUE(n.tree->capture_requested().empty());  // no frame given: no shot
}

// ---- the menu's own rules ----

TEST(AppMenu, KeysSkipDisabledRowsAndWrap) {
    ShellFixture f;
    f.start({"--touch"});
    f.menu().builders["t"] = [] {
        MenuPage p{"t", {}};
        for (bool on : {false, true, false, true, true, false})
            p.items.push_back({.title = "r", .enabled = on});
        return p;
    };
    f.menu().show_page("t");
    EXPECT_EQ(f.menu().sel, 1);  // the first enabled row
    struct Step {
        Key key;
        int sel;
    };
    for (Step s : std::vector<Step>{
             {Key::DOWN, 3}, {Key::S, 4}, {Key::DOWN, 1}, {Key::UP, 4}, {Key::W, 3}, {Key::UP, 1}}) {
        f.press(s.key);
        EXPECT_EQ(f.menu().sel, s.sel);
    }
    EXPECT_EQ(f.menu().next_enabled(2, 1), 3);
    f.menu().items.assign(3, MenuItem{.title = "x", .enabled = false});
    EXPECT_EQ(f.menu().next_enabled(1, 1), 1);  // none enabled: stays
    f.menu().items.clear();
    EXPECT_EQ(f.menu().next_enabled(0, -1), 0);
}

TEST(AppMenu, BackGoesToTheRowOfThePageLeft) {
    struct Case {
        std::string page;
        int sel;
    };
    for (const Case& c :
         std::vector<Case>{{"modes", 1}, {"plat", 3}, {"race", 4}, {"settings", 5}, {"nowhere", 5}}) {
        ShellFixture f;
        f.start({"--page=" + c.page});
        f.press(Key::ESCAPE);
        EXPECT_EQ(f.menu().page, "main");
        EXPECT_EQ(f.menu().sel, c.sel) << c.page;
    }
}

// Escape on the main page arms the exit for 2 s; a second one in that time
// quits, one after it arms again.
TEST(AppMenu, DoubleBackQuits) {
    ShellFixture f;
    f.start({"--touch"});
    f.press(Key::ESCAPE);
    EXPECT_EQ(f.toast_text(), "اضغط رجوع مرة ثانية للخروج");
    f.wait_ms(2100);
    f.press(Key::ESCAPE);
    EXPECT_FALSE(f.tree->quit_requested());
    f.wait_ms(1900);
    f.press(Key::ESCAPE);
    EXPECT_TRUE(f.tree->quit_requested());
}

TEST(AppMenu, MainPageRows) {
    for (bool mobile : {false, true}) {
        ShellFixture f;
        f.platform.mobile = mobile;
        f.write_save(R"({"story_step":5})");
        f.start({"--touch"});
        const auto& items = f.menu().items;
        ASSERT_EQ(items.size(), mobile ? 6u : 7u);
        EXPECT_EQ(items[0].sub, "متابعة الرحلة (الخطوة 6 من 21)");
        EXPECT_EQ(items[3].theme, "run");
        if (!mobile) {
            EXPECT_EQ(items[6].title, "خروج");
            f.menu().select(6);
            f.press(Key::ENTER);
            EXPECT_TRUE(f.tree->quit_requested());
        }
    }
    ShellFixture f;
    f.start({"--touch"});
    EXPECT_EQ(f.menu().items[0].sub, "رحلة زمرو ليلاقي خريطة أبوه: مغارات ومغامرات ومشاهد");
}
