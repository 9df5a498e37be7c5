// The dig scene's driver headless: start-up and the save rule, the install,
// the tick's order, keys and touch buttons, the descent's answers, the
// heads-up text and the screens' flow, over fakes and a flat world.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <sstream>

#include "scripts/levels.h"
#include "tests/scripts/dig_scene_fixture.h"

namespace zumro::dig::test {
namespace {

// Opened as binary so two reads compare byte for byte. A file that can't be opened gives an empty
// string, not an error, so a caller comparing two reads must first know that the file exists.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(DigFlowStart, LevelComesFromTheOptionTheStoryOrTheRecord) {
    struct Case {
        std::vector<std::string> words;
        int story_level;
        int saved_level;
        int want;
    };
    // Each row is options, story level, saved level, wanted index. The option beats the record
    // even at 0, a story level beats the record, and -1 means no story level. Indexes count from 0
    // and stop at 4, so 9, 7 and 99 all end as 4.
    const Case cases[] = {
        {{"--level=9"}, -1, 0, 4}, {{"--level=0"}, -1, 3, 0}, {{}, 7, 1, 4}, {{}, -1, 3, 3}, {{}, -1, 99, 4},
    };
    for (const Case& c : cases) {
        DigFixture f;
        f.shell = std::make_unique<Progress>();
        f.shell->level = c.saved_level;
        f.story_level = c.story_level;
        f.start(c.words);
        EXPECT_EQ(f.flow->state.level_index, c.want)
            << (c.words.empty() ? "" : c.words[0]) << " " << c.story_level;
    }
}

TEST(DigFlowStart, BadPairOptionIsIgnoredWithANote) {
    // A pair needs two numbers: "12" has one and the second half of "100,x" is no number. Each bad
    // pair leaves its field empty and adds one note, so the good --cam brings the count to 2, not
    // 3.
    const DigOptions o = DigOptions::read({"--at=12", "--pabo=100,x", "--cam=10,20"});
    EXPECT_FALSE(o.at);
    EXPECT_FALSE(o.pabo);
    ASSERT_TRUE(o.cam);
    EXPECT_EQ(*o.cam, (CellPair{10, 20}));
    EXPECT_EQ(o.notes.size(), 2u);
}

TEST(DigFlowSave, DeveloperRunNeverTouchesTheSaveFile) {
    DigFixture f;
    {
        // The 5000 coins are a marker: a run that read this file would start with them. The block
        // ends before the flow starts, so only the file carries them over.
        Progress p(f.save_path());
        p.coins = 5000;
        ASSERT_TRUE(p.save_to().ok);
    }
    const std::string before = slurp(f.save_path());
    f.start({"--play"});
    EXPECT_EQ(f.flow->progress->coins, 0);  // not read
    f.flow->show_shop(false);
    // Gives the run enough to buy with. The purchase, the quality change and the exit that follow
    // are each an occasion to write a save, and the file must keep its bytes through all three.
    f.flow->progress->coins = 1000;
    f.press(Key::ENTER);  // buys air
    f.press(Key::F4);
    f.flow->exit_game();
    EXPECT_EQ(slurp(f.save_path()), before);
}

TEST(DigFlowSave, PlainStandAloneRunReadsAndWritesThePlayersSave) {
    DigFixture f;
    {
        Progress p(f.save_path());
        p.coins = 500;
        p.lesson_done = true;
        ASSERT_TRUE(p.save_to().ok);
    }
    // This option does not make a developer run: unlike --play above, the save is both read and
    // written.
    f.start({"--physics"});
    EXPECT_EQ(f.flow->progress->coins, 500);
    f.press(Key::F4);
    Progress back;
    ASSERT_TRUE(back.load_from(f.save_path()).ok);
    // F4 steps the quality down from the record's default of 2, so 1 in the file shows that the
    // key press itself saved, without leaving the game.
    EXPECT_EQ(back.quality, 1);
}

TEST(DigFlowStart, PhoneWithoutASaveStartsAtMediumQualityAndKeepsTheRecord) {
    DigFixture f;
    f.mobile = true;
    f.start({});
    // The lower quality belongs to the running state only. The record keeps its default 2, so a
    // later save does not store the phone's choice as the player's.
    EXPECT_EQ(f.flow->state.quality, 1);
    EXPECT_EQ(f.flow->progress->quality, 2);
}

TEST(DigFlowInstall, SpawnFindsTheGroundOrTheLastRowOfAnOpenColumn) {
    DigFixture f;
    f.start({"--autostart"});
    // A cell is 4 px wide, so x = 160 is column 40. The flat ground starts at row 80, whose top
    // edge is y = 320, and the feet stand one pixel above it at 319.
    EXPECT_EQ(f.flow->state.spawn_pos, (Vec2{160, 4 * 80 - 1}));
    EXPECT_EQ(f.flow->rocks->bodies.size(), 3u);
    auto open = std::make_unique<World>();
    flat_world(*open, {});
    // Empties column 40, the spawn column, from row 0 through row 716. The search then meets no
    // ground on the way down and ends at row 717, with the feet at 4 * 717 - 1 = 2867.
    for (int y = 0; y < 717; ++y) open->cells[static_cast<size_t>(y) * open->W + 40] = World::AIR;
    // Hands over ownership of a finished world and installs it directly, so the spawn is worked
    // out again without a generation step.
    f.flow->new_game_finish(std::move(open));
    EXPECT_EQ(f.flow->state.spawn_pos, (Vec2{160, 4 * 717 - 1}));
}

TEST(DigFlowInstall, FirstScreenByRun) {
    struct Case {
        std::vector<std::string> words;
        std::string mode;
    };
    const Case cases[] = {{{}, "brief"},
                          {{"--autostart"}, "play"},
                          {{"--play"}, "play"},
                          {{"--shop"}, "shop"},
                          {{"--result"}, "result"}};
    for (const Case& c : cases) {
        DigFixture f;
        f.start(c.words);
        EXPECT_EQ(f.flow->state.mode, c.mode) << (c.words.empty() ? "" : c.words[0]);
    }
    DigFixture r;
    r.start({"--result"});
    EXPECT_EQ(r.flow->run->banked_gold, 24);
    EXPECT_EQ(r.flow->result_coins, 300);
}

TEST(DigFlowTick, PaboScenarioRunsOnceOnTheFourthTickOfPlay) {
    DigFixture f;
    f.start({"--pabo=150,150"});
    World& w = *f.flow->world;
    // Three ticks must leave the dirt as it was. The scene is carved on the fourth, so the two
    // checks of cell (150, 148) pin the exact tick.
    f.ticks(3);
    EXPECT_EQ(w.get_cell(150, 148), World::DIRT);
    f.ticks(1);
    EXPECT_EQ(w.get_cell(150, 148), World::AIR);
    // The ore alternates by the sum of the coordinates: 160 + 146 = 306 divides by 3, so this cell
    // is gold.
    EXPECT_EQ(w.get_cell(160, 146), (160 + 146) % 3 == 0 ? World::GOLD : World::DIAMOND);
    // Dug again later: the scenario does not repeat.
    w.set_cell(150, 145, World::ROCK);
    f.ticks(30);
    EXPECT_EQ(w.get_cell(150, 145), World::ROCK);
}

TEST(DigFlowTick, ScreensFreezeTheWorldAndAnimOnlyGrowsInPlay) {
    DigFixture f;
    f.start({});
    ASSERT_EQ(f.flow->state.mode, "brief");
    const int64_t t = f.flow->world->tick;
    f.ticks(10);
    EXPECT_EQ(f.flow->world->tick, t);
    EXPECT_EQ(f.flow->state.anim, 0.0);
    f.press(Key::ENTER);
    EXPECT_EQ(f.flow->state.mode, "play");
    f.ticks(10);
    // One tick of the flow in play is one tick of the world. The ten ticks spent on the brief add
    // nothing, to the world or to the animation clock below.
    EXPECT_EQ(f.flow->world->tick, t + 10);
    EXPECT_NEAR(f.flow->state.anim, 10 / 60.0, 1e-9);
}

TEST(DigFlowTick, SuffocationKillsEmptiesTheBagAndRespawnRefillsTheAir) {
    DigFixture f;
    f.shell = std::make_unique<Progress>();
    f.shell->lesson_done = true;
    f.start({"--autostart"});
    DigFlow& fl = *f.flow;
    // Row 200 is far below the ground at row 80. The camp flag is cleared by hand as well, since
    // the air is set to run out at once.
    fl.pabo->pos = {800, 4 * 200};
    fl.pabo->gold = 5;
    fl.run->in_camp = false;
    fl.run->air = 0;
    f.ticks(1);
    EXPECT_GT(fl.state.dead_t, 0.0);
    EXPECT_EQ(fl.pabo->gold, 0);
    EXPECT_EQ(fl.run->deaths, 1);
    // The air is already full again on the tick of the death, while the pause still counts down.
    // The digger is moved later: 100 ticks, about 1.67 s, outlast the pause and put him back at
    // the spawn column's x of 160.
    EXPECT_EQ(fl.run->air, fl.run->air_max);
    fl.update_hud();
    EXPECT_EQ(fl.ui.msg, "نفد الهواء — ضاع اللي كنت شايله");
    f.ticks(100);
    EXPECT_EQ(fl.state.dead_t, 0.0);
    EXPECT_EQ(fl.pabo->pos.x, 160);
}

TEST(DigFlowLoading, BackgroundGenerationHandsTheWorldOverOnAFrame) {
    // Declared before the flow so that it is destroyed after it: the flow holds a plain pointer to
    // the pool.
    WorkerPool pool(1);
    DigFixture f;
    DigFlow::Env env;
    env.save_path = f.save_path();
    env.sound = &f.sound;
    env.host = &f.host;
    env.pool = &pool;
    env.generate = [](World& w, int64_t, const std::optional<WorldOptions>&) { flat_world(w, {}); };
    DigFlow flow(std::move(env));
    flow.start(DigOptions::read({"--fresh"}));
    EXPECT_EQ(flow.state.mode, "loading");
    EXPECT_EQ(flow.ui.panel.title, DigFlow::LOADING_TITLE);
    flow.new_game();  // ignored while it runs
    flow.back_request();
    EXPECT_EQ(flow.state.mode, "loading");
    // A busy machine may start the worker late: poll for up to 20 s.
    for (int i = 0; i < 20000 && flow.state.loading; ++i) {
        // The finished world is taken over inside frame(), on the calling thread, so the loop has
        // to keep calling it; sleeping alone would never end the loading.
        flow.frame(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(flow.state.loading);
    EXPECT_TRUE(flow.world);
    EXPECT_FALSE(flow.pending_world);
    EXPECT_EQ(flow.state.mode, "brief");
    EXPECT_EQ(flow.state.frame, 0);  // the hand-over frame does nothing else
}

TEST(DigFlowInput, DigHeldAimsAndTheMouseDigsTowardThePointer) {
    DigFixture f;
    f.start({"--play"});
    DigFlow& fl = *f.flow;
    // While dig is held the arrows aim instead of walking, so right and down give dx = 1, dy = 1
    // and no movement. Once dig is released, the right key still held walks again.
    fl.key_event(Key::SPACE, true, false, true);
    fl.key_event(Key::RIGHT, true, false, true);
    fl.key_event(Key::DOWN, true, false, true);
    DigInput in = fl.input_dict();
    EXPECT_TRUE(in.dig);
    EXPECT_EQ(in.dx, 1);
    EXPECT_EQ(in.dy, 1);
    EXPECT_EQ(in.move, 0);
    fl.key_event(Key::SPACE, false, false, true);
    fl.key_event(Key::DOWN, false, false, true);
    in = fl.input_dict();
    EXPECT_FALSE(in.dig);
    EXPECT_EQ(in.move, 1);
    fl.key_event(Key::RIGHT, false, false, true);

    fl.mouse_left = true;
    // About 7 px from the digger's centre is too close to give a direction, so the held button
    // digs nothing. The next point, 30 px right and 30 px up, does; y grows downward, so up is dy
    // = -1.
    fl.mouse_world = fl.pabo->center() + Vec2{5, 5};
    EXPECT_FALSE(fl.input_dict().dig);
    fl.mouse_world = fl.pabo->center() + Vec2{30, -30};
    in = fl.input_dict();
    EXPECT_TRUE(in.dig);
    EXPECT_EQ(in.dx, 1);
    EXPECT_EQ(in.dy, -1);
    EXPECT_EQ(in.face, 1);
}

TEST(DigFlowKeys, QualityGearToolAndDynamite) {
    DigFixture f;
    f.shell = std::make_unique<Progress>();
    f.shell->quality = 0;
    f.shell->game_speed = 100;
    f.start({"--autostart"});
    DigFlow& fl = *f.flow;
    // Quality steps down and wraps: from 0 it goes to 2.
    f.press(Key::F4);
    EXPECT_EQ(fl.state.quality, 2);
    EXPECT_TRUE(fl.state.quality_locked);
    EXPECT_EQ(fl.ui.msg, "جودة الإضاءة: كاملة");
    f.press(Key::G);
    EXPECT_EQ(fl.progress->game_speed, 50);
    EXPECT_DOUBLE_EQ(fl.pabo->speed_scale, 0.6);
    f.press(Key::Q);
    EXPECT_EQ(fl.pabo->tool, Pabo::TOOL_PICK);
    EXPECT_EQ(fl.ui.msg, "المثقاب يُشترى من الورشة");
    // Three charges in hand show that the refusal comes from the level and not from an empty
    // stock. The body count staying at 3 shows that none was thrown.
    fl.run->tnt = 3;
    f.press(Key::E);
    EXPECT_EQ(fl.ui.msg, "الديناميت يفتح بالمستوى 2");
    EXPECT_EQ(fl.rocks->bodies.size(), 3u);
}

TEST(DigFlowKeys, TouchButtonsActAsTheirKeysAndGearShiftsOnlyInPlay) {
    DigFixture f;
    f.with_touch = true;
    f.start({});
    DigFlow& fl = *f.flow;
    // Opens the workshop from the brief, which gives the gear button a screen outside play on
    // which it must change nothing.
    fl.touch_pressed("tab");
    EXPECT_EQ(fl.state.mode, "shop");
    EXPECT_TRUE(f.touch.shown);  // a button's key never hides the overlay
    const int speed = fl.progress->game_speed;
    fl.touch_pressed("gear");
    EXPECT_EQ(fl.progress->game_speed, speed);
    fl.touch_pressed("dig");  // no key: ignored
    EXPECT_EQ(fl.state.mode, "shop");
    f.press(Key::DOWN);  // a real key on a desktop hides it
    EXPECT_FALSE(f.touch.shown);
}

TEST(DigFlowRun, BankMessageNamesTheDiamondsOnlyWhenCarried) {
    for (int diamonds : {0, 2}) {
        DigFixture f;
        f.shell = std::make_unique<Progress>();
        f.shell->lesson_done = true;
        // Indexes end at 4, so 5 lands on the last level.
        f.start({"--autostart", "--level=5"});
        DigFlow& fl = *f.flow;
        fl.pabo->pos = {160, 280};  // in the camp
        fl.pabo->gold = 12;
        fl.pabo->diamonds = diamonds;
        fl.run_tick(1.0 / 60);
        EXPECT_TRUE(f.sound.said("bank"));
        EXPECT_EQ(fl.ui.msg, diamonds ? "تم تسليم: 12 ذهب و2 ألماس" : "تم تسليم: 12 ذهب");
    }
}

TEST(DigFlowRun, GoalBankedSettlesOnceAndShowsTheResult) {
    DigFixture f;
    f.shell = std::make_unique<Progress>();
    f.shell->lesson_done = true;
    f.start({"--autostart"});
    DigFlow& fl = *f.flow;
    fl.pabo->pos = {160, 280};  // in the camp
    fl.pabo->gold = 22;
    fl.run->time = 100;
    fl.run_tick(1.0 / 60);
    EXPECT_EQ(fl.state.mode, "result");
    // 22 * 8 + 2 * 60 = 296. The record starts with no coins, so settling twice would leave 592
    // and fail the next check.
    EXPECT_EQ(fl.result_coins, 22 * 8 + 2 * 60);
    EXPECT_EQ(fl.progress->coins, fl.result_coins);
    EXPECT_EQ(fl.progress->level_stars(0), 2);
    EXPECT_TRUE(f.sound.said("level_done"));
    f.press(Key::ENTER);
    EXPECT_EQ(fl.state.mode, "shop");
    EXPECT_EQ(fl.shop_level, 1);  // the next level, unlocked by the star
}

TEST(DigFlowRun, HardRockHintWaitsSixSeconds) {
    DigFixture f;
    f.start({"--autostart", "--level=1"});
    DigFlow& fl = *f.flow;
    fl.hard_rock_hint();
    EXPECT_EQ(fl.ui.msg, "صخر صلب — المعول ما بيكسره. احفر حواليه");
    // Message and sounds are emptied so that leftovers of the first call can't be taken for a
    // second hint. No time passes between the calls, so the second falls within the wait.
    fl.ui.msg.clear();
    f.sound.effects.clear();
    fl.hard_rock_hint();
    EXPECT_TRUE(fl.ui.msg.empty());
    EXPECT_TRUE(f.sound.effects.empty());
}

TEST(DigFlowHud, NoDiamondPartWithoutADiamondQuotaButCarriedDiamondsShow) {
    DigFixture f;
    f.shell = std::make_unique<Progress>();
    f.shell->lesson_done = true;
    f.start({"--autostart"});
    DigFlow& fl = *f.flow;
    fl.pabo->diamonds = 1;
    fl.update_hud();
    const std::string& hud = fl.ui.hud;
    EXPECT_NE(hud.find(" + 1 ألماس"), std::string::npos) << hud;
    EXPECT_EQ(hud.find(" و "), std::string::npos) << hud;
    EXPECT_EQ(fl.ui.goal.label.find("ألماس"), std::string::npos);
    EXPECT_NE(hud.find("\n"), std::string::npos);
}

TEST(DigFlowLessonTick, RestartOfTheFirstLevelBeginsTheLessonAgainWithItsFirstLine) {
    DigFixture f;
    f.start({"--fresh", "--autostart"});
    DigFlow& fl = *f.flow;
    ASSERT_TRUE(fl.lesson);
    f.ticks(1);
    EXPECT_TRUE(f.sound.said("tut_walk"));
    // Moves the lesson off its first step, so that 0 after the restart can only come from a lesson
    // begun again.
    fl.lesson->step = 2;
    f.sound.lines.clear();
    fl.state.restart_to_play = true;
    fl.new_game();
    ASSERT_TRUE(fl.lesson);
    EXPECT_EQ(fl.lesson->step, 0);
    f.ticks(1);
    EXPECT_EQ(f.sound.lines, std::vector<std::string>{"tut_walk"});
}

TEST(DigFlowLessonTick, UndergroundTipShowsOncePerRecordOnTheFirstLevel) {
    DigFixture f;
    f.shell = std::make_unique<Progress>();
    f.shell->lesson_done = true;
    f.start({"--autostart"});
    DigFlow& fl = *f.flow;
    // Row 95, fifteen rows below the surface. With the lesson marked done, the tip comes from the
    // guide; the second call, from the same place, must stay silent.
    fl.pabo->pos = {800, 4 * 95};
    fl.guide_tick(0.4);
    EXPECT_EQ(fl.ui.msg, "تحت الأرض الهواء بينقص — راقب الشريط الأزرق");
    EXPECT_EQ(fl.state.guide_kind, "gold");  // level 1 leads to the gold
    fl.ui.msg.clear();
    fl.guide_tick(0.4);
    EXPECT_TRUE(fl.ui.msg.empty());
}

TEST(DigFlowScreens, BriefRowsWithAndWithoutTheLesson) {
    DigFixture pending;
    pending.start({"--fresh"});
    EXPECT_EQ(pending.flow->ui.panel.rows.size(), 4u);
    EXPECT_NE(pending.flow->ui.panel.rows[3].find("سلّم 22 ذهب"), std::string::npos);

    DigFixture done;
    done.shell = std::make_unique<Progress>();
    done.shell->lesson_done = true;
    done.start({});
    const std::vector<std::string>& rows = done.flow->ui.panel.rows;
    ASSERT_EQ(rows.size(), 4u);  // no news on the first level
    EXPECT_NE(rows[0].find("المطلوب تسليمه للمخيم: 22 ذهب"), std::string::npos);
    EXPECT_EQ(rows[0].find("ألماس"), std::string::npos);
    EXPECT_TRUE(done.sound.said("l1_intro"));
}

TEST(DigFlowScreens, WorkshopWrapsMaxedRowAndLockedLevel) {
    DigFixture f;
    f.shell = std::make_unique<Progress>();
    // 3 is the top level of the pick, which is row 2 of the workshop. Buying there must fail with
    // a sound and a spoken line.
    f.shell->upgrades["pick"] = 3;
    f.start({});
    DigFlow& fl = *f.flow;
    f.press(Key::TAB);
    ASSERT_EQ(fl.state.mode, "shop");
    EXPECT_NE(fl.ui.panel.rows[2].find("مستوى 3 من 3 — أعلى مستوى"), std::string::npos);
    // The cursor starts on row 0 and wraps both ways over six rows, 0 to 5. Row 5 picks the level,
    // where right moves on to one that is still locked.
    f.press(Key::UP);
    EXPECT_EQ(fl.shop_sel, 5);
    f.press(Key::DOWN);
    EXPECT_EQ(fl.shop_sel, 0);
    fl.shop_sel = 2;
    f.press(Key::ENTER);
    EXPECT_TRUE(f.sound.played("ui_fail"));
    EXPECT_TRUE(f.sound.said("shop_max"));
    fl.shop_sel = 5;
    f.press(Key::RIGHT);
    EXPECT_NE(fl.ui.panel.rows[5].find("(مقفل)"), std::string::npos);
    f.press(Key::ENTER);
    EXPECT_EQ(fl.ui.msg, "خلّص المستوى السابق أولاً (نجمة واحدة)");
    f.press(Key::ESCAPE);
    EXPECT_EQ(fl.state.mode, "brief");
}

TEST(DigFlowScreens, PauseRowsShopOutsideTheCampAndAudioSaves) {
    DigFixture f;
    f.start({"--fresh", "--autostart"});
    DigFlow& fl = *f.flow;
    f.press(Key::ESCAPE);
    ASSERT_EQ(fl.state.mode, "pause");
    EXPECT_EQ(fl.pause_ids().size(), 8u);  // the lesson runs
    EXPECT_EQ(fl.pause_ids().back(), "exit");
    fl.lesson->stop();
    EXPECT_EQ(fl.pause_ids().size(), 7u);
    fl.run->in_camp = false;
    // Entry 1 is the workshop, refused outside the camp without leaving the pause screen. Entry 2
    // is the audio screen, from which escape goes back one screen, to the pause.
    fl.pause_sel = 1;
    f.press(Key::ENTER);
    EXPECT_EQ(fl.state.mode, "pause");
    EXPECT_EQ(fl.ui.msg, "ارجع للمخيم أولاً");
    fl.pause_sel = 2;
    f.press(Key::ENTER);
    ASSERT_EQ(fl.state.mode, "audio");
    f.press(Key::ESCAPE);
    EXPECT_EQ(fl.state.mode, "pause");
    EXPECT_DOUBLE_EQ(fl.progress->audio_volumes["Music"], 0.8);
    f.press(Key::P);
    EXPECT_EQ(fl.state.mode, "play");
}

TEST(DigFlowScreens, StoryResultEndsTheStepInsteadOfTheWorkshop) {
    DigFixture f;
    int done = 0;
    // Set before the start. With this callback in place, leaving the result calls it once and the
    // mode stays "result", where a plain run would go on to the workshop.
    f.story_done = [&done] { ++done; };
    f.start({"--result"});
    f.press(Key::ESCAPE);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(f.flow->state.mode, "result");
}

TEST(DigFlowScreens, BackTwiceOnTheBriefQuitsOnlyWithinTwoSeconds) {
    DigFixture f;
    f.start({"--fresh"});
    f.flow->back_request();
    EXPECT_EQ(f.flow->ui.msg, "اضغط رجوع مرة ثانية للخروج");
    // The clock counts milliseconds. 200 ms after the first request is taken as the same one.
    // After 2500 more the first has lapsed, so that request only arms the exit anew, and the one
    // 1000 ms later leaves.
    f.now += 200;  // a second request this soon is one request
    f.flow->back_request();
    EXPECT_EQ(f.host.leaves, 0);
    f.now += 2500;
    f.flow->back_request();
    EXPECT_EQ(f.host.leaves, 0);
    f.now += 1000;
    f.flow->back_request();
    EXPECT_EQ(f.host.leaves, 1);
}

}  // namespace
}  // namespace zumro::dig::test
