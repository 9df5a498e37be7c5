// The story journey inside the shell: the real cutscene over the hidden
// menu, fake mode nodes (or the stand-ins), a manual clock, the saves.
#include <gtest/gtest.h>

#include "classic/scripts/game_caves.h"
#include "scripts/cutscene.h"
#include "scripts/story_mode.h"
#include "tests/scripts/app_fixture.h"
#include "tests/scripts/input_events.h"

using namespace zumro;
using zumro::test::FakeGame;
using zumro::test::ShellFixture;

namespace {

Cutscene* shown(ShellFixture& f) {
    return dynamic_cast<Cutscene*>(f.app->story_cut());
}

int saved_step(ShellFixture& f, std::string_view file = Progress::FILE_NAME) {
    Progress p;
    return p.load_from(f.save_file(file)).ok ? p.story_step : -1;
}

void click(ShellFixture& f) {
    InputEvent down = test::mouse_button_event(true, {640, 300});
    f.tree->feed_input(down);
    InputEvent up = test::mouse_button_event(false, {640, 300});
    f.tree->feed_input(up);
}

// The main page's story row, as the player starts it.
void start_from_main_page(ShellFixture& f) {
    f.menu().select(0);
    f.press(Key::ENTER);
    f.frame();
}

}  // namespace

TEST(StoryShell, PrologueThenTheFirstChapter) {
    ShellFixture f;
    App& app = f.start({"--touch"});
    start_from_main_page(f);
    Cutscene* cut = shown(f);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->get_parent(), &app);  // over the menu layer, not under the stage
    EXPECT_EQ(cut->layer, Cutscene::LAYER);
    EXPECT_FALSE(f.menu().visible);
    EXPECT_EQ(app.audio()->music_current, "m_camp");
    EXPECT_EQ(cut->pages(), StoryMode::scene_pages("prologue"));
    EXPECT_EQ(cut->hint_label->text, "المس الشاشة ◂ 1 / 3");

    // The menu takes nothing meanwhile.
    EXPECT_TRUE(app.picture_scene_showing());
    f.press(Key::DOWN);
    EXPECT_EQ(f.menu().sel, 0);

    click(f);
    f.press(Key::SPACE);
    EXPECT_EQ(cut->idx(), 2);
    f.press(Key::ENTER);
    EXPECT_EQ(app.progress().story_step, 0);  // the advance waits for the end of the frame
    f.frame();
    EXPECT_EQ(saved_step(f), 1);
    EXPECT_EQ(app.story_cut(), nullptr);
    EXPECT_FALSE(app.picture_scene_showing());
    ASSERT_EQ(f.started.size(), 1u);
    EXPECT_EQ(f.started[0].maker, "classic");
    EXPECT_EQ(f.started[0].orders.app, static_cast<AppHost*>(&app));
    EXPECT_EQ(f.started[0].orders.story_caves, StoryMode::chapter_caves(cave::GameCaves::all(), 0));
    EXPECT_FALSE(f.menu().visible);

    // The chapter reports done from its own frame: it is released afterwards,
    // and the dig level of world 0 follows.
    bool freed = false;
    FakeGame* chapter = f.running();
    ASSERT_NE(chapter, nullptr);
    chapter->destroyed = &freed;
    chapter->on_process = [&](FakeGame& g) {
        g.story_done();
        EXPECT_FALSE(freed);
        g.on_process = nullptr;
    };
    f.frame();
    EXPECT_TRUE(freed);
    EXPECT_EQ(saved_step(f), 2);
    ASSERT_EQ(f.started.size(), 2u);
    EXPECT_EQ(f.started[1].maker, "physics");
    EXPECT_EQ(f.started[1].orders.story_level, 0);
    EXPECT_EQ(app.game_kind, "physics");
}

// Escape on a scene: the main page with the story row, the step unchanged
// (nothing written); starting again replays the scene from its first page.
TEST(StoryShell, EscapeBackToTheStoryRow) {
    ShellFixture f;
    f.write_save(R"({"story_step":4})");
    const std::string before = f.read_save();
    App& app = f.start({"--touch"});
    start_from_main_page(f);
    ASSERT_NE(shown(f), nullptr);
    EXPECT_EQ(shown(f)->pages(), StoryMode::scene_pages("t1"));
    f.press(Key::ESCAPE);
    f.frame();
    EXPECT_EQ(app.story_cut(), nullptr);
    EXPECT_TRUE(f.menu().visible);
    EXPECT_EQ(f.menu().page, "main");
    EXPECT_EQ(f.menu().sel, 0);
    EXPECT_EQ(f.menu().items[0].sub, "متابعة الرحلة (الخطوة 5 من 21)");
    EXPECT_EQ(f.read_save(), before);

    f.wait_ms(300);  // past the pause after a return
    start_from_main_page(f);
    ASSERT_NE(shown(f), nullptr);
    EXPECT_EQ(shown(f)->idx(), 0);
    EXPECT_EQ(shown(f)->pages(), StoryMode::scene_pages("t1"));
}

TEST(StoryShell, FinaleEndsOnTheMainPageWithAToast) {
    ShellFixture f;
    f.write_save(R"({"story_step":20})");
    App& app = f.start({"--touch"});
    start_from_main_page(f);
    ASSERT_NE(shown(f), nullptr);
    f.press(Key::ENTER);
    f.press(Key::ENTER);
    f.frame();
    EXPECT_EQ(app.story_cut(), nullptr);
    EXPECT_TRUE(f.menu().visible);
    EXPECT_EQ(f.menu().page, "main");
    EXPECT_EQ(f.toast_text(), "خلّصت القصة! مبروك يا بطل");
    EXPECT_NEAR(f.menu().toast_left(), 3.0, 0.05);
    EXPECT_EQ(saved_step(f), 0);
    EXPECT_EQ(f.menu().items[0].sub, StoryMode::sub_text(0));
}

// Until the cave game and the dig scene land, their stand-ins leave the
// journey by their own way out: back on the main page, the step kept.
TEST(StoryShell, StandInsLeaveTheJourneyAtTheirStep) {
    for (int step : {1, 2}) {
        SCOPED_TRACE(step);
        ShellFixture f;
        f.write_save(R"({"story_step":)" + std::to_string(step) + "}");
        auto d = f.deps();
        d.games = StubGames::factory();
        App& app = f.start({"--touch"}, std::move(d));
        start_from_main_page(f);
        f.frames(2);
        EXPECT_EQ(app.game, nullptr);
        EXPECT_TRUE(f.menu().visible);
        EXPECT_EQ(app.progress().story_step, step);
        EXPECT_EQ(f.toast_text(), StubGame::not_ready_text(step == 1 ? "كنوز المغارات" : "حفّار المنجم"));
    }
}

// The phone's back request is not the scene's: it acts on the hidden main
// page, where one arms the exit and a second quits.
TEST(StoryShell, BackRequestDuringAScene) {
    ShellFixture f;
    f.start({"--story-step=0"});
    ASSERT_NE(shown(f), nullptr);
    InputEvent back;
    back.type = InputEvent::Type::BACK;
    f.tree->feed_input(back);
    EXPECT_EQ(f.toast_text(), "اضغط رجوع مرة ثانية للخروج");
    EXPECT_TRUE(shown(f)->active());
    f.wait_ms(500);
    InputEvent again;
    again.type = InputEvent::Type::BACK;
    f.tree->feed_input(again);
    EXPECT_TRUE(f.tree->quit_requested());
}
