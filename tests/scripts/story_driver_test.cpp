// The story driver on a fake shell: fake cutscenes (pages and their two
// callbacks), fake game nodes (the orders they were made with), deferred
// calls held until the test ends the frame, and a real progress record
// saved to a temporary file.
#include "scripts/story_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/node.h"
#include "scripts/progress.h"

using namespace zumro;

namespace {

class FakeShell : public StoryDriver::Shell, public AppHost {
public:
    struct Cut {
        std::vector<CutscenePage> pages;
        std::function<void()> finished, cancelled;
        std::unique_ptr<Node> node = std::make_unique<Node>();
        bool released = false;
    };
    struct Game {
        std::string kind;
        GameOrders orders;
        bool released = false;
    };

    std::string dir;
    Progress record;
    cave::CaveList caves = cave::Worlds::all_caves(cave::OriginalsFolders{});
    int cave_lists = 0, menu_hidden = 0, menus = 0;
    std::vector<std::string> music;
    std::vector<Cut> cuts;
    std::vector<Game> games;
    std::vector<std::pair<std::string, double>> toasts;
    std::vector<std::function<void()>> deferred;
    StoryDriver* driver = nullptr;

    FakeShell() {
        char pattern[] = "/tmp/zumro-story-XXXXXX";
        dir = std::string(mkdtemp(pattern)) + "/";
        record = Progress(dir + "dev_story.json");
    }
    ~FakeShell() override { std::filesystem::remove_all(dir); }

    // StoryDriver::Shell
    Progress& progress() override { return record; }
    cave::CaveList story_cave_list() override {
        ++cave_lists;
        return caves;
    }
    void hide_menu() override { ++menu_hidden; }
    void story_music(const std::string& key) override { music.push_back(key); }
    Node* show_cutscene(std::vector<CutscenePage> pages, std::function<void()> finished,
                        std::function<void()> cancelled) override {
        cuts.push_back({std::move(pages), std::move(finished), std::move(cancelled)});
        return cuts.back().node.get();
    }
    void release_cutscene(Node* cut) override {
        for (Cut& c : cuts)
            if (c.node.get() == cut) c.released = true;
    }
    void start_story_game(const std::string& kind, const GameOrders& orders) override {
        games.push_back({kind, orders});
    }
    void release_story_game() override {
        if (!games.empty()) games.back().released = true;
    }
    void back_to_menu() override {
        ++menus;
        if (driver) driver->left();  // as the shell does
    }
    void toast(const std::string& text, double seconds) override { toasts.push_back({text, seconds}); }
    void defer(std::function<void()> fn) override { deferred.push_back(std::move(fn)); }
    AppHost* story_host() override { return this; }

    // AppHost (only its address matters here)
    Audio* audio() override { return nullptr; }
    std::shared_ptr<Font> font() const override { return nullptr; }
    bool touch_ui() const override { return false; }
    void back_from_platformer() override {}
    void back_from_racing() override {}
    void toggle_fullscreen() override {}

    // The end of the frame: the deferred calls run.
    void end_frame() {
        auto batch = std::move(deferred);
        deferred.clear();
        for (auto& fn : batch) fn();
    }
    int saved_step() const {
        Progress p;
        return p.load_from(dir + "dev_story.json").ok ? p.story_step : -1;
    }
    bool live_cut() const { return !cuts.empty() && !cuts.back().released; }
    bool live_game() const { return !games.empty() && !games.back().released; }
};

// The driver over the fake shell, with the step the record starts from.
struct Journey {
    FakeShell shell;
    StoryDriver driver{shell};
    explicit Journey(int saved_step = 0) {
        shell.driver = &driver;
        shell.record.story_step = saved_step;
    }
    // Finishes whatever the current step shows, as the player would, and ends the frame.
    void finish_step() {
        if (shell.live_cut())
            shell.cuts.back().finished();
        else if (shell.live_game())
            shell.games.back().orders.story_done();
        shell.end_frame();
    }
};

}  // namespace

// A fresh save plays the prologue; finishing it saves step 1 and starts
// world 0's chapter in a cave-game node.
TEST(StoryDriver, FreshStartThenFirstAdvance) {
    Journey j;
    j.driver.start();
    EXPECT_EQ(j.shell.menu_hidden, 1);
    EXPECT_EQ(j.shell.music, std::vector<std::string>{"m_camp"});
    EXPECT_EQ(j.shell.cave_lists, 1);
    ASSERT_EQ(j.shell.cuts.size(), 1u);
    EXPECT_EQ(j.shell.cuts[0].pages, StoryMode::scene_pages("prologue"));
    EXPECT_EQ(j.driver.cut(), j.shell.cuts[0].node.get());
    EXPECT_EQ(j.shell.saved_step(), -1);  // nothing saved yet

    // The cutscene reports from inside its input handling: nothing moves
    // until the end of the frame.
    j.shell.cuts[0].finished();
    EXPECT_EQ(j.shell.record.story_step, 0);
    EXPECT_FALSE(j.shell.cuts[0].released);
    EXPECT_TRUE(j.shell.games.empty());
    j.shell.end_frame();

    EXPECT_EQ(j.shell.record.story_step, 1);
    EXPECT_EQ(j.shell.saved_step(), 1);
    EXPECT_TRUE(j.shell.cuts[0].released);
    EXPECT_EQ(j.driver.cut(), nullptr);
    ASSERT_EQ(j.shell.games.size(), 1u);
    const FakeShell::Game& g = j.shell.games[0];
    EXPECT_EQ(g.kind, "classic");
    EXPECT_EQ(g.orders.app, static_cast<AppHost*>(&j.shell));
    EXPECT_EQ(g.orders.story_caves, (std::vector<int>{0, 1, 2, 6, 7}));
    EXPECT_TRUE(g.orders.story_done);
    EXPECT_EQ(StoryMode::sub_text(j.shell.saved_step()), "متابعة الرحلة (الخطوة 2 من 21)");
}

// The whole journey, finishing every step: what each step ran, the step
// saved after each, and after the finale step 0 saved, the main page and
// the toast for 3 s.
TEST(StoryDriver, WholeJourneyToTheFinale) {
    Journey j;
    j.driver.start();
    std::vector<std::string> ran;
    for (int step = 0; step < StoryMode::STEP_COUNT; ++step) {
        SCOPED_TRACE(step);
        if (j.shell.live_cut()) {
            const auto& p = j.shell.cuts.back().pages;
            ASSERT_FALSE(p.empty());
            ran.push_back(p[0].img.empty() ? "ending:" + p[0].voice : "scene:" + p[0].img);
        } else {
            ASSERT_TRUE(j.shell.live_game());
            const FakeShell::Game& g = j.shell.games.back();
            ran.push_back(g.kind == "classic" ? "classic:" + std::to_string(g.orders.story_caves.front())
                                              : "physics:" + std::to_string(g.orders.story_level));
        }
        j.finish_step();
        if (step + 1 < StoryMode::STEP_COUNT) {
            EXPECT_EQ(j.shell.saved_step(), step + 1);
        }
    }
    const std::vector<std::string> expected = {"scene:st_p1", "classic:0",  "physics:0", "ending:ch1_outro1",
                                               "scene:st_t1", "classic:26", "physics:1", "ending:ch2_outro1",
                                               "scene:st_t2", "classic:46", "physics:2", "ending:ch3_outro1",
                                               "scene:st_t3", "classic:66", "physics:3", "ending:ch4_outro1",
                                               "scene:st_t4", "classic:86", "physics:4", "ending:ch5_outro1",
                                               "scene:st_f1"};
    EXPECT_EQ(ran, expected);
    EXPECT_EQ(j.shell.record.story_step, 0);
    EXPECT_EQ(j.shell.saved_step(), 0);
    EXPECT_EQ(j.shell.menus, 1);
    ASSERT_EQ(j.shell.toasts.size(), 1u);
    EXPECT_EQ(j.shell.toasts[0].first, "خلّصت القصة! مبروك يا بطل");
    EXPECT_EQ(j.shell.toasts[0].second, 3.0);
    EXPECT_FALSE(j.shell.live_cut());
    EXPECT_FALSE(j.driver.running());
    // Music started once, at the start; the steps start none of their own.
    EXPECT_EQ(j.shell.music.size(), 1u);
}

// Escape on a scene: the main page, the step unchanged; starting again
// plays that scene from its first page.
TEST(StoryDriver, EscapeKeepsTheStepAndResumesThere) {
    for (int step : {0, 3, 4, 19, 20}) {
        SCOPED_TRACE(step);
        Journey j(step);
        j.driver.start();
        ASSERT_TRUE(j.shell.live_cut());
        auto shown = j.shell.cuts.back().pages;
        j.shell.cuts.back().cancelled();
        EXPECT_TRUE(j.shell.cuts.back().released);
        EXPECT_EQ(j.driver.cut(), nullptr);
        EXPECT_EQ(j.shell.menus, 1);
        j.shell.end_frame();
        EXPECT_EQ(j.shell.record.story_step, step);
        EXPECT_EQ(j.shell.saved_step(), -1);  // nothing written

        j.driver.start();
        ASSERT_TRUE(j.shell.live_cut());
        EXPECT_EQ(j.shell.cuts.back().pages, shown);
        EXPECT_EQ(j.shell.cave_lists, 2);  // a fresh list at every start
    }
}

// A game left by its own way out (its quit calls back_to_menu) does not
// advance, even when it reported done in the same frame.
TEST(StoryDriver, GameLeftByItsOwnWayDoesNotAdvance) {
    for (int step : {1, 2}) {
        SCOPED_TRACE(step);
        Journey j(step);
        j.driver.start();
        ASSERT_TRUE(j.shell.live_game());
        EXPECT_EQ(j.shell.games.back().kind, step == 1 ? "classic" : "physics");
        j.shell.games.back().orders.story_done();
        j.shell.back_to_menu();
        j.shell.end_frame();
        EXPECT_EQ(j.shell.record.story_step, step);
        EXPECT_EQ(j.shell.games.size(), 1u);
        EXPECT_FALSE(j.driver.running());
    }
}

// One advance per finished step: reports twice in one frame move one step.
TEST(StoryDriver, OneAdvancePerStep) {
    Journey j(10);
    j.driver.start();
    ASSERT_TRUE(j.shell.live_game());
    EXPECT_EQ(j.shell.games.back().orders.story_level, 2);
    auto done = j.shell.games.back().orders.story_done;
    done();
    done();
    EXPECT_TRUE(j.driver.advance_pending());
    EXPECT_FALSE(j.shell.games.back().released);  // never released inside its own call
    j.shell.end_frame();
    EXPECT_EQ(j.shell.record.story_step, 11);
    EXPECT_TRUE(j.shell.games.back().released);
    ASSERT_TRUE(j.shell.live_cut());
    EXPECT_EQ(j.shell.cuts.back().pages, StoryMode::ending_pages(2));
}

// A saved step outside 0..20 starts at 0, unsaved until the first advance;
// a restart starts at 0 whatever was saved.
TEST(StoryDriver, StepOutsideTheJourneyStartsAtZero) {
    struct Case {
        int saved;
        bool restart;
    };
    for (Case c : {Case{21, false}, Case{99, false}, Case{-5, false}, Case{7, true}}) {
        SCOPED_TRACE(c.saved);
        Journey j(c.saved);
        j.driver.start(c.restart);
        EXPECT_EQ(j.shell.record.story_step, 0);
        EXPECT_EQ(StoryMode::sub_text(j.shell.record.story_step), StoryMode::sub_text(0));
        ASSERT_TRUE(j.shell.live_cut());
        EXPECT_EQ(j.shell.cuts.back().pages, StoryMode::scene_pages("prologue"));
        EXPECT_EQ(j.shell.saved_step(), -1);
        j.finish_step();
        EXPECT_EQ(j.shell.saved_step(), 1);
    }
}

// The finale's last page: the record holds 21 for a moment, then 0.
TEST(StoryDriver, FinaleFromItsStep) {
    Journey j(20);
    j.driver.start();
    ASSERT_TRUE(j.shell.live_cut());
    EXPECT_EQ(j.shell.cuts.back().pages, StoryMode::scene_pages("finale"));
    j.finish_step();
    EXPECT_EQ(j.shell.saved_step(), 0);
    EXPECT_EQ(j.shell.menus, 1);
    EXPECT_EQ(j.shell.toasts.size(), 1u);
    // A late report from the released scene changes nothing.
    j.shell.cuts.back().finished();
    j.shell.end_frame();
    EXPECT_EQ(j.shell.record.story_step, 0);
    EXPECT_EQ(j.shell.menus, 1);
}
