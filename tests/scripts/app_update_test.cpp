// The shell's start-up with the update checker and the title splash: the
// checker made at start-up, one check after the main page shows (none when
// a mode starts at once), its `changed` rebuilding the main page, and the
// splash shown on a headless display only when a picture is asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/scripts/app_fixture.h"
#include "tests/scripts/fake_update_transport.h"

using namespace zumro;
using namespace zumro::test;

namespace {

const std::string ADDR = "https://dl.example.org/zumro/check.json";

struct UpdateShell {
    ShellFixture f;
    FakeUpdateLog log;

    AppDeps deps() {
        std::ofstream(f.home + "build_info.json") << R"({"code":3,"name":"0.3"})";
        std::ofstream(f.home + "update_config.json") << "{\"url\":\"" + ADDR + "\"}";
        AppDeps d = f.deps();
        d.make_updater = [this] {
            return make_fake_updater(log, f.home + "build_info.json", f.home + "update_config.json");
        };
        return d;
    }
    App& start(const std::vector<std::string>& words) { return f.start(words, deps()); }
};

}  // namespace

TEST(AppUpdate, OneCheckAfterTheMainPageShows) {
    struct Case {
        std::vector<std::string> words;
        size_t checks;
    };
    const Case cases[] = {
        {{}, 1},           {{"--page=modes"}, 1}, {{"--classic"}, 0},
        {{"--plat=2"}, 0}, {{"--level=3"}, 0},    {{"--selftest-audio"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? "no words" : c.words[0]);
        UpdateShell s;
        App& app = s.start(c.words);
        ASSERT_TRUE(app.updater);
        EXPECT_EQ(app.updater->my_name, "0.3") << "its files are read as it is made";
        EXPECT_EQ(s.log.calls.size(), c.checks);
        s.f.frame();
        EXPECT_GE(s.log.polls, 1) << "polled every frame";
    }
}

TEST(AppUpdate, ChangedRebuildsTheMainPageKeepingItsRow) {
    UpdateShell s;
    App& app = s.start({});
    ASSERT_EQ(s.log.calls.size(), 1u);
    app.menu->select(2);
    const Button* before = app.menu->rows.at(0);
    s.log.calls[0].done({true, 200, R"({"code":4,"name":"0.4"})", ""});
    EXPECT_TRUE(app.updater->available());
    EXPECT_NE(app.menu->rows.at(0), before) << "the rows were made again";
    EXPECT_EQ(app.menu->sel, 2);

    app.menu->show_page("modes");
    const Button* modes_row = app.menu->rows.at(0);
    app.updater->check();
    EXPECT_EQ(app.menu->rows.at(0), modes_row) << "another page is left alone";
}

// A headless display shows no splash, unless a picture of it is asked for.
TEST(AppUpdate, SplashOnAHeadlessDisplayOnlyForAPicture) {
    struct Case {
        std::vector<std::string> words;
        bool headless, splash;
    };
    const Case cases[] = {
        {{"--splash"}, true, false},
        {{"--splash", "--shot=x.png", "--shot-frame=150"}, true, true},
        {{"--shot=x.png", "--shot-frame=150"}, true, false},
        {{}, true, false},
        {{}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.size());
        ShellFixture f;
        f.platform.headless = c.headless;
        f.start(c.words);
        EXPECT_EQ(f.splashes, c.splash ? 1 : 0);
    }
}
