// The run scene's rules, headless: modes and keys, the fixed steps, touch
// taps and arranging, the camera, the stars kept in the saved progress, the
// panels and their texts, and the scene's own loop against the plain bot.
#include "platformer/run_flow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platformer/bot.h"
#include "platformer/look.h"
#include "tests/platformer/run_fixture.h"

namespace zumro::plat::test {
namespace {

// One frame at 60 Hz and also the length of one fixed step: a frame of DT gives one step, a frame
// of DT / 2 gives none until a second half completes it.
constexpr double DT = 1.0 / 60;

bool file_exists(const std::string& path) {
    return std::filesystem::exists(path);
}

// Three levels: two of world 0, one of world 1.
std::vector<PlatLevel> three_levels() {
    // Each index has its own ending: 0 is followed by a level of the same world, 1 is the last of
    // world 0, and 2 is the last of the table. The result panel's title and first button depend on
    // this.
    return {flat_level(0, 0), flat_level(1, 0), flat_level(2, 1)};
}

// The rows bracket each limit. All gems and no death give three stars. With no death, 5 of 9 gems
// (0.56) gives one star, while 6 of 10 (0.6) gives two even after a death. A second death leaves
// one star however many gems were taken.
TEST(RunStars, FromGemsAndDeaths) {
    struct Case {
        int gems, got, deaths, stars;
    };
    // A level with no gems counts as fully collected, so its stars depend on deaths alone and no
    // share is taken of zero.
    for (const Case& c : std::vector<Case>{{0, 0, 0, 3},
                                           {0, 0, 1, 2},
                                           {0, 0, 2, 1},
                                           {10, 10, 0, 3},
                                           {10, 10, 1, 2},
                                           {10, 6, 1, 2},
                                           {10, 9, 0, 2},
                                           {9, 5, 0, 1},
                                           {10, 10, 2, 1},
                                           {3, 2, 0, 2}}) {
        SCOPED_TRACE(testing::Message() << c.got << " of " << c.gems << ", " << c.deaths << " deaths");
        EXPECT_EQ(RunFlow::star_rule(c.gems, c.got, c.deaths), c.stars);
    }
    EXPECT_EQ(RunFlow::star_text(2), "★★☆");
}

// The save key is "p" and the level's one-based number: table entry 0 has n = 1, hence "p1".
TEST(RunFlow, AFinishKeepsTheBestStarsAndAlwaysWritesTheSave) {
    // Two of the three gems: two stars.
    const std::string key = "p1";
    // Against a run worth two stars, these are no record, a worse one and a better one; the record
    // must end as 2, 2 and 3.
    for (int stored : {0, 1, 3}) {
        SCOPED_TRACE(stored);
        // The third gem hangs out of reach, so the run takes 2 of 3 without dying, which the star
        // rule turns into two stars.
        RunFixture f({level_of(0, 0, flat_rows(true))});
        if (stored) f.progress->plat_stars[key] = stored;
        RunFlow& fl = f.make();
        // Keys can be set during the intro: the held state lasts into play, and the hero sets off
        // without another key event.
        f.hold({.right = true});
        ASSERT_TRUE(f.until(RunMode::done));
        EXPECT_EQ(fl.stars_got, 2);
        EXPECT_EQ(f.progress->plat_stars[key], std::max(stored, 2));
        EXPECT_TRUE(file_exists(f.dir + "save.json")) << "saved even when nothing improved";
    }
    // Stand-alone nothing is stored or written.
    RunFixture f({flat_level(0, 0)});
    // Without a host the flow gets no progress, sound or bus, yet it must still count stars: both
    // gems and no death make three.
    f.make(false);
    f.hold({.right = true});
    ASSERT_TRUE(f.until(RunMode::done));
    EXPECT_EQ(f.flow->stars_got, 3);
    // Asked with empty(), since reading the map with [] would itself insert the key.
    EXPECT_TRUE(f.progress->plat_stars.empty());
    EXPECT_FALSE(file_exists(f.dir + "save.json"));
}

TEST(RunFlow, TheIntroStepsNothingForOneAndAHalfSeconds) {
    RunFixture f({flat_level(0, 0)});
    RunFlow& fl = f.make();
    f.hold({.right = true});
    // 89 frames are 1.483 s, just short of the limit, and two more make 1.517 s. Frame 90 lands on
    // 1.5 s itself, where the rounding of the summed sixtieths decides.
    f.frames(89);
    EXPECT_EQ(fl.mode, RunMode::intro);
    EXPECT_EQ(fl.sim.frame, 0);
    f.frames(2);
    EXPECT_EQ(fl.mode, RunMode::play);
    EXPECT_GT(fl.sim.frame, 0);
    EXPECT_GT(fl.mode_t, 1.5) << "the mode clock runs on from the intro into play";
}

TEST(RunFlow, StepsComeFromAnAccumulatorCappedAtAQuarterSecond) {
    RunFixture f({flat_level(0, 0)});
    RunFlow& fl = f.make();
    ASSERT_TRUE(f.until(RunMode::play));
    // One second is cut to 0.25 s, which is 15 steps of 1/60 with nothing left over; the other
    // 0.75 s is dropped, so a long stall can't cause a burst of catching up.
    fl.process(1.0);
    EXPECT_EQ(fl.steps_this_frame, 15);
    EXPECT_LT(fl.acc, 1e-6);
    fl.process(DT);
    EXPECT_EQ(fl.steps_this_frame, 1);
    // Half a step stays in the accumulator, and the next half frame completes it.
    fl.process(DT / 2);
    EXPECT_EQ(fl.steps_this_frame, 0);
    fl.process(DT / 2);
    EXPECT_EQ(fl.steps_this_frame, 1);
    // Paused, nothing steps and nothing piles up.
    f.press(Key::ESCAPE);
    const int at = fl.sim.frame;
    f.frames(30);
    EXPECT_EQ(fl.sim.frame, at);
}

TEST(RunFlow, ATouchTapBetweenTwoStepsIsSeenByExactlyOneStep) {
    RunFixture f({flat_level(0, 0)});
    f.touch = TouchView{.shown = true, .play = true};
    RunFlow& fl = f.make();
    ASSERT_TRUE(f.until(RunMode::play));
    f.frames(10);  // standing on the ground
    // Leaves the accumulator half full with no step taken, which opens the gap between steps that
    // the tap has to survive.
    fl.process(DT / 2);
    ASSERT_EQ(fl.steps_this_frame, 0);
    // The overlay the test holds never reports jump as held, so the step can learn of the tap only
    // from what touch_pressed stored.
    fl.touch_pressed("jump");  // pressed and released before the next step
    fl.process(DT / 2);
    ASSERT_EQ(fl.steps_this_frame, 1);
    // Exactly one jump event: the tap was neither lost in the frame without a step nor counted
    // twice.
    EXPECT_EQ(fl.sim.events, std::vector<PlatEvent>{PlatEvent::jump});
    EXPECT_TRUE(fl.sim.jump_was_down);
    fl.process(DT);
    EXPECT_FALSE(fl.sim.jump_was_down) << "the latch is cleared after its step";

    // A button held on an overlay that is arranging, or shows its menu, gives nothing.
    f.frames(60);
    for (TouchView v :
         {TouchView{.shown = true, .play = true, .arranging = true}, TouchView{.shown = true}}) {
        // The second of the four held flags is right, as the check on player_input() shows.
        v.held = {false, true, false, false};
        f.touch = v;
        EXPECT_FALSE(fl.player_input().right);
    }
    // f.touch still has the loop's last view, with right held and play off. Turning play on is
    // enough to make the same button count.
    f.touch->play = true;
    f.touch->arranging = false;
    EXPECT_TRUE(fl.player_input().right);
}

TEST(RunFlow, KeysByMode) {
    RunFixture f(three_levels());
    RunFlow& fl = f.make();
    // Intro: Escape, P and R do nothing.
    for (Key k : {Key::ESCAPE, Key::P, Key::R}) EXPECT_FALSE(f.press(k));
    EXPECT_EQ(fl.mode, RunMode::intro);
    ASSERT_TRUE(f.until(RunMode::play));
    // Play: P pauses with the pause panel; Escape resumes.
    EXPECT_TRUE(f.press(Key::P));
    EXPECT_EQ(fl.mode, RunMode::pause);
    ASSERT_TRUE(fl.panel);
    EXPECT_EQ(fl.panel->kind, RunPanel::Kind::pause);
    // The return value says whether the key was taken, so an ignored key must give false and not
    // merely leave the mode alone.
    EXPECT_FALSE(f.press(Key::R)) << "R does nothing while paused";
    EXPECT_TRUE(f.press(Key::ESCAPE));
    EXPECT_EQ(fl.mode, RunMode::play);
    EXPECT_FALSE(fl.panel);
    // R restarts the level.
    const int serial = fl.level_serial;
    // Moves the step counter off zero, so that finding it at zero after the restart proves a fresh
    // simulation.
    f.frames(20);
    EXPECT_TRUE(f.press(Key::R));
    EXPECT_EQ(fl.level_serial, serial + 1);
    EXPECT_EQ(fl.mode, RunMode::intro);
    EXPECT_EQ(fl.sim.frame, 0);
    // Done: Escape leaves.
    f.hold({.right = true});
    ASSERT_TRUE(f.until(RunMode::done));
    EXPECT_EQ(f.leaves, 0);
    EXPECT_TRUE(f.press(Key::ESCAPE));
    EXPECT_EQ(f.leaves, 1);
}

TEST(RunFlow, EnterPressesThePanelsFirstButton) {
    RunFixture f(three_levels());
    RunFlow& fl = f.make();
    EXPECT_FALSE(f.press(Key::ENTER)) << "no panel";
    ASSERT_TRUE(f.until(RunMode::play));
    f.press(Key::ESCAPE);
    EXPECT_TRUE(f.press(Key::KP_ENTER));
    EXPECT_EQ(fl.mode, RunMode::play) << "on the pause panel it resumes";
    // One click for two key presses: the Enter without a panel made no sound.
    EXPECT_EQ(f.sound.count("ui_click"), 1);

    f.hold({.right = true});
    ASSERT_TRUE(f.until(RunMode::done));
    EXPECT_TRUE(f.press(Key::ENTER));
    EXPECT_EQ(fl.level_g, 1) << "on the result panel it goes to the next level";
    EXPECT_EQ(fl.mode, RunMode::intro);

    // Right is still held from the previous level, since loading doesn't release keys, so this run
    // finishes without another hold.
    fl.load_level(2);
    ASSERT_TRUE(f.until(RunMode::done));
    const int serial = fl.level_serial;
    EXPECT_TRUE(f.press(Key::ENTER));
    // The last level's result panel has no "next" entry, which makes restart its first button.
    EXPECT_EQ(fl.level_g, 2) << "after the last level it restarts it";
    EXPECT_EQ(fl.level_serial, serial + 1);
}

TEST(RunFlow, TheBackRequest) {
    RunFixture f({flat_level(0, 0)});
    RunFlow& fl = f.make();
    fl.back_request();
    EXPECT_EQ(fl.mode, RunMode::intro) << "nothing during the intro";
    EXPECT_EQ(f.leaves, 0);
    ASSERT_TRUE(f.until(RunMode::play));
    fl.back_request();
    EXPECT_EQ(fl.mode, RunMode::pause);
    fl.back_request();
    EXPECT_EQ(f.leaves, 1) << "from the pause panel it leaves at once";
    // Leaving is only a call to the host: the flow stays paused and waits to be taken down.
    EXPECT_EQ(fl.mode, RunMode::pause);

    RunFixture g({flat_level(0, 0)});
    g.make();
    g.hold({.right = true});
    ASSERT_TRUE(g.until(RunMode::done));
    g.flow->back_request();
    EXPECT_EQ(g.leaves, 1);
}

TEST(RunFlow, GoingToTheBackgroundPausesAndLetsGoOfTheKeys) {
    RunFixture f({flat_level(0, 0)});
    RunFlow& fl = f.make();
    f.hold({.right = true});
    fl.app_paused();
    EXPECT_EQ(fl.mode, RunMode::intro);
    ASSERT_TRUE(f.until(RunMode::play));
    // Held again, so that the release checked below can't be left over from the app_paused()
    // during the intro.
    f.hold({.right = true});
    fl.app_paused();
    EXPECT_EQ(fl.mode, RunMode::pause);
    EXPECT_FALSE(fl.player_input().right);
}

TEST(RunFlow, PausePanelEntries) {
    struct Case {
        std::optional<TouchView> touch;
        std::vector<std::string> entries;
    };
    const std::vector<std::string> plain = {"متابعة", "إعادة المرحلة", "قائمة المراحل"};
    // The arrange entry depends on the overlay being shown, not merely present: the second case
    // has an overlay in play that is hidden and gets the plain list.
    for (const Case& c : std::vector<Case>{{std::nullopt, plain},
                                           {TouchView{.shown = false, .play = true}, plain},
                                           {TouchView{.shown = true, .play = true},
                                            {"متابعة", "ترتيب الأزرار", "إعادة المرحلة", "قائمة المراحل"}}}) {
        RunFixture f({level_of(0, 0, flat_rows(), "day", "صباح المرج")});
        f.touch = c.touch;
        RunFlow& fl = f.make();
        ASSERT_TRUE(f.until(RunMode::play));
        f.press(Key::ESCAPE);
        EXPECT_EQ(f.entry_texts(), c.entries);
        EXPECT_EQ(fl.panel->title, "متوقف مؤقتاً");
        EXPECT_EQ(fl.panel->subtitle, "صباح المرج");
    }
}

TEST(RunFlow, PanelButtonsAct) {
    RunFixture f(three_levels());
    f.touch = TouchView{.shown = true, .play = true};
    RunFlow& fl = f.make();
    ASSERT_TRUE(f.until(RunMode::play));
    f.press(Key::ESCAPE);
    // With the overlay shown the order is resume 0, arrange 1, restart 2, level list 3; without it
    // the last two would move up by one.
    fl.panel_press(1);  // arrange
    EXPECT_EQ(f.arranges, 1);
    // The fixture's begin_arrange only counts, so the pause panel is still open and takes a second
    // press.
    fl.panel_press(2);  // restart
    EXPECT_EQ(fl.mode, RunMode::intro);
    EXPECT_FALSE(fl.panel);
    ASSERT_TRUE(f.until(RunMode::play));
    f.press(Key::ESCAPE);
    fl.panel_press(3);  // the level list
    EXPECT_EQ(f.leaves, 1);
    fl.panel_press(9);  // no such button
    // Arrange, restart and level list click once each; the index outside the panel adds no sound.
    EXPECT_EQ(f.sound.count("ui_click"), 3);
}

TEST(RunFlow, ResultPanelTitlesAndEntries) {
    struct Case {
        int g;
        std::string title;
        std::vector<std::string> entries;
    };
    const std::vector<std::string> go_on = {"المرحلة التالية", "إعادة المرحلة", "قائمة المراحل"};
    // The title follows from what comes next: another level of the same world for 0, a new world
    // for 1, nothing for 2. Only the last case drops the "next" entry.
    for (const Case& c :
         std::vector<Case>{{0, "خلصت المرحلة! ★★★", go_on},
                           {1, "خلّصت مرج الشمس! ★★★", go_on},
                           {2, "مبروك! خلّصت كل المراحل ★★★", {"إعادة المرحلة", "قائمة المراحل"}}}) {
        SCOPED_TRACE(c.g);
        RunFixture f(three_levels());
        RunFlow& fl = f.make(true, c.g);
        f.hold({.right = true});
        ASSERT_TRUE(f.until(RunMode::done));
        ASSERT_TRUE(fl.panel);
        EXPECT_EQ(fl.panel->kind, RunPanel::Kind::result);
        EXPECT_EQ(fl.panel->title, c.title);
        EXPECT_EQ(f.entry_texts(), c.entries);
        // Each number sits between U+2066 and U+2069, which isolate it as left-to-right text so
        // that the Arabic line around it can't reorder it.
        EXPECT_EQ(fl.panel->subtitle,
                  "الألماس: \u20662\u2069 من \u20662\u2069      المحاولات الفاشلة: \u20660\u2069");
    }
}

TEST(RunFlow, TouchMenuAndArranging) {
    RunFixture f({flat_level(0, 0)});
    f.touch = TouchView{.shown = true, .play = true};
    RunFlow& fl = f.make();
    fl.touch_pressed("menu");
    EXPECT_EQ(fl.mode, RunMode::intro) << "the menu button does nothing in the intro";
    ASSERT_TRUE(f.until(RunMode::play));
    // The menu button toggles: it pauses from play and resumes from the pause panel.
    fl.touch_pressed("menu");
    EXPECT_EQ(fl.mode, RunMode::pause);
    fl.touch_pressed("menu");
    EXPECT_EQ(fl.mode, RunMode::play);

    // A long press in play: paused, the panel hidden; when it ends, play resumes.
    fl.arrange_changed(true);
    EXPECT_EQ(fl.mode, RunMode::pause);
    ASSERT_TRUE(fl.panel);
    EXPECT_TRUE(fl.panel->hidden);
    // Enter would otherwise press the hidden resume button and restart play in the middle of
    // arranging.
    EXPECT_FALSE(f.press(Key::ENTER)) << "a hidden panel takes no key";
    fl.arrange_changed(false);
    EXPECT_EQ(fl.mode, RunMode::play);
    EXPECT_FALSE(fl.panel);

    // Begun from the pause panel: the panel comes back when it ends.
    f.press(Key::ESCAPE);
    // The flow has to remember who paused. Here the player did, so ending the arranging shows the
    // panel again; above, the long press did, so ending it resumes play.
    fl.arrange_changed(true);
    EXPECT_TRUE(fl.panel->hidden);
    fl.arrange_changed(false);
    EXPECT_EQ(fl.mode, RunMode::pause);
    ASSERT_TRUE(fl.panel);
    EXPECT_FALSE(fl.panel->hidden);

    // The new places are saved with the shell only.
    TouchOffsets offsets;
    offsets["jump"] = TouchOffset{-40, 12};
    fl.arranged(offsets);
    EXPECT_EQ(f.progress->touch_pos.size(), 1u);
    EXPECT_TRUE(file_exists(f.dir + "save.json"));
    RunFixture g({flat_level(0, 0)});
    // Without a host there is no progress record, so the call must neither store the offsets nor
    // write a file.
    g.make(false).arranged(offsets);
    EXPECT_TRUE(g.progress->touch_pos.empty());
    EXPECT_FALSE(file_exists(g.dir + "save.json"));
}

TEST(RunFlow, AfterARespawnTheHeroIsShownAtTheCheckpointAtOnce) {
    // A pit three tiles from the start: holding right falls into it.
    RunFixture f({level_of(
        0, 0,
        {"....................", "....................", "S..........D........", "###...##############"})});
    RunFlow& fl = f.make();
    f.hold({.right = true});
    ASSERT_TRUE(f.until(RunMode::play));
    // One counter bounds both loops: up to 600 frames to fall and die, and 1200 in total to come
    // back, so a hero who never dies or never returns fails the test instead of hanging it.
    int guard = 0;
    while (fl.sim.state != PlatState::dead && ++guard < 600) fl.process(DT);
    ASSERT_EQ(fl.sim.state, PlatState::dead);
    while (fl.sim.state == PlatState::dead && ++guard < 1200) fl.process(DT);
    ASSERT_EQ(fl.sim.deaths, 1);
    // The last step moved the hero from the pit to the start. Blending those two places would draw
    // him in between, so the respawn must bring the previous position along.
    EXPECT_EQ(fl.shown_pos(), fl.sim.pos) << "no glide across the level";
    // The map has no checkpoint, so the respawn place is the level's start.
    EXPECT_EQ(fl.sim.pos, fl.sim.start());
    // In plain running the picture lies between the last two steps.
    fl.prev_pos = {fl.sim.pos.x - 10, fl.sim.pos.y};
    // Half a step is pending, so the picture lies halfway: from x - 10 to x, that is x - 5.
    fl.acc = DT / 2;
    EXPECT_NEAR(fl.shown_pos().x, fl.sim.pos.x - 5, 1e-3);
}

TEST(RunFlow, TheCameraLooksAheadAndStaysInsideTheLevel) {
    // 9.6 rows fill the height, whatever the width.
    RunFixture f(
        {level_of(0, 0, {std::string(60, '.'), "S" + std::string(58, '.') + "D", std::string(60, '#')})});
    RunFlow& fl = f.make();
    // 9.6 rows of 64 px are 614.4 px, and 720 / 614.4 = 1.171875.
    EXPECT_DOUBLE_EQ(fl.zoom, 1.171875);
    fl.resize({1600, 900});
    EXPECT_DOUBLE_EQ(fl.zoom, 900 / 614.4);
    fl.resize({1280, 720});
    const Vec2 half = fl.half_view();
    // At the left edge the camera stops at half the view.
    f.frames(30);
    // These 30 frames fall within the intro, so the camera already follows while the simulation
    // stands still. The hero is at the far left, where looking ahead would show space outside the
    // level.
    EXPECT_DOUBLE_EQ(fl.cam.x, half.x);
    // Three rows are 192 px against a view of 614.4 px, so the camera can't keep both edges and
    // the top one wins.
    EXPECT_DOUBLE_EQ(fl.cam.y, half.y) << "a level lower than the view is shown from its top";
    // In the middle of the level it settles 90 px ahead of the hero.
    ASSERT_TRUE(f.until(RunMode::play));
    f.hold({.right = true});
    // 2.5 s at up to 340 px/s is at most 850 px, which brings the hero well clear of both ends of
    // a level 3840 px wide, so no edge holds the camera.
    f.frames(150);
    f.hold({});
    // The camera eases towards its target and needs time to arrive. The 90 px stay on the right
    // after the hero stops, because he still faces that way.
    f.frames(240);
    EXPECT_NEAR(fl.cam.x, fl.sim.pos.x + 90, 0.5);
    const Xform2D xf = fl.world_xform();
    EXPECT_FLOAT_EQ(xf.a, static_cast<float>(fl.zoom));
    // 640 is half the view's width; a shake would show up as an extra offset here.
    EXPECT_NEAR(xf.tx, 640 - fl.cam.x * fl.zoom, 1e-2) << "no shake left";

    // A level narrower than the view keeps the camera half a view from its left edge.
    RunFixture n({level_of(0, 0, {"S.......D.", "##########"})});
    RunFlow& nl = n.make();
    n.hold({.right = true});
    n.frames(200);
    // Ten tiles are 640 px and the view is about 1092 px wide, so the left and right limits
    // contradict each other; the left one must win wherever the hero runs.
    EXPECT_DOUBLE_EQ(nl.cam.x, nl.half_view().x);
}

TEST(RunFlow, ALevelLoadResetsTheAttemptButNotTheEffects) {
    RunFixture f(three_levels());
    RunFlow& fl = f.make();
    ASSERT_TRUE(f.until(RunMode::play));
    f.frames(10);
    // Values a fresh flow would not have, so that the checks below can tell what the load cleared
    // from what it left alone.
    fl.fx.shake = 5;
    fl.fx.gem_chain = 3;
    fl.fx.gem_chain_t = 1;
    fl.fx.puff({0, 0}, 2);
    fl.cover_fade = 0.5;
    f.press(Key::ESCAPE);
    // Read straight before the load with no frame in between, so any difference afterwards would
    // come from load_level itself.
    const int frame = fl.frame;
    const double anim = fl.anim;
    fl.load_level(1);
    EXPECT_EQ(fl.mode, RunMode::intro);
    EXPECT_EQ(fl.mode_t, 0);
    EXPECT_EQ(fl.acc, 0);
    EXPECT_TRUE(fl.fx.particles.empty());
    EXPECT_EQ(fl.cover_fade, 0);
    EXPECT_FALSE(fl.panel);
    // The load puts the camera on the hero himself; looking ahead and stopping at the edges come
    // with the following frames.
    EXPECT_EQ(fl.cam.x, fl.sim.pos.x);
    EXPECT_EQ(fl.fx.shake, 5);
    EXPECT_EQ(fl.fx.gem_chain, 3);
    EXPECT_EQ(fl.frame, frame);
    EXPECT_EQ(fl.anim, anim);
    // Out of the table: clamped.
    fl.load_level(99);
    EXPECT_EQ(fl.level_g, 2);
    fl.load_level(-4);
    EXPECT_EQ(fl.level_g, 0);
}

TEST(RunFlow, EachLevelLoadSelectsItsEnvironment) {
    RunFixture f({flat_level(0, 5), flat_level(1, 2)});
    RunFlow& fl = f.make();
    ASSERT_NE(Look::env(), nullptr);
    EXPECT_EQ(Look::env()->id, "e001");
    fl.load_level(1);
    // Look's environment is shared state, so a load must also clear it when the new level has
    // none; otherwise the previous level's would stay on.
    EXPECT_EQ(Look::env(), nullptr);
}

TEST(RunFlow, TheHeadsUpLayerIsRedrawnOnlyWhenItChanges) {
    RunFixture f({flat_level(0, 0)});
    RunFlow& fl = f.make();
    int redraws = 0;
    for (int i = 0; i < 60; ++i) {
        // process() sets the flag but doesn't clear it, so the test clears it before each frame,
        // as a redraw would. Later it is left alone for 30 frames and catches a change in any of
        // them.
        fl.hud_dirty = false;
        fl.process(DT);
        redraws += fl.hud_dirty;
    }
    // A redraw on every second frame makes 30 in 60; one either way allows for rounding in the
    // clock.
    EXPECT_GE(redraws, 29) << "about 30 times a second during the intro";
    EXPECT_LE(redraws, 31);
    ASSERT_TRUE(f.until(RunMode::play));
    fl.hud_dirty = false;
    f.frames(30);
    EXPECT_FALSE(fl.hud_dirty) << "standing still in play";
    f.hold({.right = true});
    while (fl.sim.gems_taken == 0 && fl.frame < 1000) f.frames(1);
    EXPECT_TRUE(fl.hud_dirty) << "a gem was taken";
    fl.resize(fl.vp);
    // Even a resize to the same size forgets the last signature, so the layer can't be taken as
    // unchanged.
    EXPECT_TRUE(fl.hud_sig.empty());
}

TEST(RunFlow, ThePoseFollowsTheHero) {
    RunFixture f(
        {level_of(0, 0, {std::string(60, '.'), "S" + std::string(58, '.') + "D", std::string(60, '#')})});
    RunFlow& fl = f.make();
    ASSERT_TRUE(f.until(RunMode::play));
    f.frames(20);
    EXPECT_EQ(fl.rig_walk, 0);
    EXPECT_EQ(fl.rig_air, 0);
    f.hold({.right = true});
    // Long enough for the hero to reach full speed and for the walk weight to ease up to 1, so
    // that the phase below grows evenly.
    f.frames(60);
    EXPECT_EQ(fl.rig_walk, 1);
    const double phase = fl.rig_phase;
    f.frames(30);
    // The phase grows by a tenth of the distance run: 340 px/s gives 34 a second, so 17 in these
    // 30 frames.
    EXPECT_NEAR(fl.rig_phase - phase, 34 * 0.5, 1e-6) << "0.1 x 340 px/s";
    f.hold({.right = true, .jump = true});
    f.frames(12);
    // The weights ease instead of switching: 0.2 s into the jump the air pose has almost taken
    // over while the walk is fading.
    EXPECT_GT(fl.rig_air, 0.9);
    EXPECT_LT(fl.rig_walk, 1);
}

TEST(RunFlow, TheRoofCoverEasesInAndOut) {
    RunFixture f({level_of(
        0, 0,
        {"#####...............", "....................", "....................", "....................",
         "....................", "....................", "S..........D........", "####################"})});
    RunFlow& fl = f.make();
    f.frames(12);
    // The cover grows by 2.5 a second: 12 frames are 0.2 s and give 0.5. It is full after 24
    // frames and must then stop at 1.
    EXPECT_NEAR(fl.cover_fade, 12 * DT * 2.5, 1e-9);
    f.frames(30);
    EXPECT_EQ(fl.cover_fade, 1);
    ASSERT_TRUE(f.until(RunMode::play));
    f.hold({.right = true});
    // 1.67 s is enough to run out from under the five roof tiles (320 px) and for the 0.4 s fade
    // to finish.
    f.frames(100);  // out in the open
    EXPECT_EQ(fl.cover_fade, 0);
}

// The scene's loop with autoplay ends each level exactly where the bot does
// on a bare simulation, whatever the frame lengths: the scene adds no rule.
TEST(RunFlow, AutoplayReachesTheSameEndAsThePlainBot) {
    for (int g : {0, 7, 23, 44, 61, 86, 102, 151}) {
        SCOPED_TRACE(g);
        // The reference run has no scene around it and is limited to 20000 steps; its counts are
        // what the scene must reproduce.
        const BotRun plain = Bot::play_through(LEVELS[static_cast<size_t>(g)].rows, 20000);
        ASSERT_TRUE(plain.ok) << plain.reason;
        // No level table is given, so the flow plays the built-in LEVELS, the same rows the plain
        // bot ran.
        RunFlow::Env env;
        env.fx_seed = 1;
        RunFlow fl(std::move(env));
        // Over a billion frames, so autoplay can't run out before the level ends.
        fl.start(g, 1 << 30);
        // The mix covers frames with one step, with two, with none (1/144 s) and beyond the
        // quarter-second cap (0.3 s). Time lost to the cap doesn't matter, since the results are
        // compared in steps.
        const double lengths[] = {DT, 1.0 / 30, 1.0 / 144, 0.3};
        for (int i = 0; fl.mode != RunMode::done && i < 40000; ++i) fl.process(lengths[i % 4]);
        ASSERT_EQ(fl.mode, RunMode::done);
        // Equal step counts require the bot to be asked once per step: asked once per frame, it
        // would act late whenever a frame holds several steps.
        EXPECT_EQ(fl.sim.frame, plain.steps);
        EXPECT_EQ(fl.sim.deaths, plain.deaths);
        EXPECT_EQ(fl.sim.hits, plain.hits);
        EXPECT_EQ(fl.sim.gems_taken, plain.gems);
    }
}

TEST(RunFlow, TheAutoplayEndsAtItsFrameAndThePlayerTakesOver) {
    RunFixture f(
        {level_of(0, 0, {std::string(60, '.'), "S" + std::string(58, '.') + "D", std::string(60, '#')})});
    // The 120 frames include the intro, so the bot has only about 30 frames of play before the
    // player takes over.
    RunFlow& fl = f.make(true, 0, 120);
    ASSERT_NE(fl.bot, nullptr);
    f.frames(110);
    EXPECT_GT(fl.sim.vel.x, 0) << "the bot runs right";
    f.frames(11);
    EXPECT_EQ(fl.autoplay, 0);
    f.frames(30);
    EXPECT_EQ(fl.sim.vel.x, 0) << "no key held: the hero stops";
    const Bot* before = fl.bot.get();
    fl.load_level(0);
    EXPECT_NE(fl.bot.get(), before) << "a new bot over the new simulation";
    // The bot keeps a pointer to the simulation it steers, so after a load it must point at the
    // flow's own one.
    EXPECT_EQ(fl.bot->sim, &fl.sim);
}

}  // namespace
}  // namespace zumro::plat::test
